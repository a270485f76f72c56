#include "review_run.h"

#include <algorithm>
#include <cassert>
#include <array>

namespace tessarind::ui {

ReviewRun::ReviewRun(QObject* parent) : QObject(parent), search_(this) {}

ReviewRun::~ReviewRun() = default;

void ReviewRun::start(const Match& round, const std::vector<int>& startMoves)
{
    assert(!round.moves().empty());
    close();
    if (!solver_) {
        solver_ = std::make_unique<engine::Solver>();
        solver_->setStopFlag(search_.stopFlag());
    }
    round_ = {round.player1Name(), round.player2Name(), round.player1Mark() == "X" ? 1 : 2, startMoves, {}};
    for (std::size_t i = 0; i < round.moves().size(); ++i)
        round_.movers.push_back(round.playerOfMove(i));
    const std::vector<int> moves(round.moves().begin(), round.moves().end());
    search_.start([this, start = startMoves, moves] {
        auto judged = engine::reviewRound(*solver_, start, moves);
        return std::function<void()>([this, judged = std::move(judged)]() mutable { this->judged(std::move(judged)); });
    });
}

bool ReviewRun::close()
{
    search_.cancel();
    return std::exchange(review_, std::nullopt).has_value();
}

QString ReviewRun::playerName(int number) const
{
    return QString::fromStdString(number == 1 ? round_.player1 : round_.player2);
}

void ReviewRun::judged(std::vector<engine::ReviewedMove> moves)
{
    review_.emplace(Review{std::move(moves), 0, Match([] { return 0.0; }), true, {}});
    review_->board.setUpMatch(round_.player1, round_.player2);
    // Opened where the round stands, with each player's moves told first.
    const int last = showPosition(length());
    review_->curve = makeCurve();
    emit opened(last);
}

bool ReviewRun::byX(int move) const { return (round_.startMoves.size() + static_cast<std::size_t>(move)) % 2 == 0; }

std::vector<ReviewRun::Point> ReviewRun::makeCurve() const
{
    using engine::Outcome;
    // A value for the mover, seen from X's side.
    const auto forX = [](Outcome outcome, bool x) {
        return x || outcome == Outcome::Draw ? outcome : outcome == Outcome::Win ? Outcome::Loss : Outcome::Win;
    };
    std::vector<Point> curve;
    const auto& moves = review_->moves;
    // The start is worth what a best first move is; each move leaves what
    // it was worth to its mover, one move nearer the end.
    curve.push_back({forX(moves.front().best.outcome, byX(0)), moves.front().best.movesLeft, engine::MoveKind::Best});
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const engine::MoveValue& played = moves[i].played;
        curve.push_back({forX(played.outcome, byX(static_cast<int>(i))), played.movesLeft - 1, moves[i].kind});
    }
    return curve;
}

int ReviewRun::showPosition(int step)
{
    Review& review = *review_;
    review.step = step;
    review.board.startPosition(round_.firstPlayer, round_.startMoves);
    for (int i = 0; i < step; ++i)
        review.board.cmdPlay_Click(static_cast<std::int16_t>(review.moves[static_cast<std::size_t>(i)].played.cell));
    return step ? review.moves[static_cast<std::size_t>(step - 1)].played.cell : 0;
}

std::optional<int> ReviewRun::step(int to)
{
    assert(open());
    to = std::clamp(to, 0, length());
    // The summary gives way to the move's own line at any step.
    if (to == review_->step && !review_->summary)
        return std::nullopt;
    review_->summary = false;
    return showPosition(to);
}

std::optional<int> ReviewRun::stepBy(int by)
{
    // From the summary, a step back first shows the verdict of the move the
    // review opened on, so every move is reached by stepping back alone.
    return step(review_->summary && by < 0 ? review_->step : review_->step + by);
}

} // namespace tessarind::ui
