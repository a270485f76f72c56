/*
 * Picks a judged mistake not yet tried, has run_ prepare the position before it, and swaps the
 * board's round for one starting there. start() or next() leads through prepare() to ready(),
 * after which begin() makes the swap. parked_ holds the original round from the first begin()
 * until end(), and the perfect computer passes between computer_ and the board's round.
 */
#include "try_flow.h"

#include <algorithm>
#include <cassert>
#include <random>
#include <utility>

namespace tessarind::ui {

TryFlow::TryFlow(std::function<void(int)> computerMoved, QObject* parent)
    : QObject(parent), computerMoved_(std::move(computerMoved))
{
    connect(&run_, &TryRun::ready, this, &TryFlow::ready);
}

TryFlow::~TryFlow() = default;

bool TryFlow::start(const Round& round, std::vector<engine::ReviewedMove> judged, int from)
{
    // The same cells keep the tally, so a review opened again after a try does not offer the
    // mistakes already tried.
    if (std::vector<int> cells = cellsFromEmpty(round); cells != roundCells_) {
        roundCells_ = std::move(cells);
        tried_.clear();
        found_.clear();
    }
    judged_ = std::move(judged);
    mistakes_.clear();
    for (int m = 0; m < static_cast<int>(judged_.size()); ++m) {
        const engine::MoveKind kind = judged_[static_cast<std::size_t>(m)].kind;
        // Against the computer the person tries only the person's own.
        const bool theirs = !round.computer || round.match.playerOfMove(static_cast<std::size_t>(m)) == 1;
        if ((kind == engine::MoveKind::Mistake || kind == engine::MoveKind::Blunder) && theirs)
            mistakes_.push_back(m);
    }
    return prepare(round, from);
}

bool TryFlow::next()
{
    assert(parked_);
    // Comes before prepare(), which gives run_ another move. found_ is a set, so end() counting
    // the same try again adds nothing.
    count();
    return prepare(*parked_, run_.move() + 1);
}

bool TryFlow::prepare(const Round& round, int from)
{
    // From `from` to the end, then from the start: the first one untried.
    const auto first = std::lower_bound(mistakes_.begin(), mistakes_.end(), from);
    // With mistakes 2, 5 and 9 and `from` 4, the order is 5, 9, 2.
    std::vector<int> order(first, mistakes_.end());
    order.insert(order.end(), mistakes_.begin(), first);
    const auto untried = std::find_if(order.begin(), order.end(), [this](int m) { return !tried_.count(m); });
    if (untried == order.end())
        return false;
    const int m = *untried;
    engine::Position position;
    for (int cell : round.startMoves)
        position.play(cell);
    for (int j = 0; j < m; ++j)
        position.play(round.match.moves()[static_cast<std::size_t>(j)]);
    run_.prepare(position, judged_[static_cast<std::size_t>(m)], m);
    return true;
}

int TryFlow::ordinal() const
{
    return static_cast<int>(std::lower_bound(mistakes_.begin(), mistakes_.end(), run_.move()) - mistakes_.begin()) + 1;
}

void TryFlow::count()
{
    if (active() && run_.state() == TryRun::State::Found)
        found_.insert(run_.move());
}

void TryFlow::begin(Round& onBoard)
{
    assert(run_.active());
    tried_.insert(run_.move());
    if (!parked_) {
        if (onBoard.computer)
            onBoard.computer->cancel();
        if (!computer_) {
            computer_ = std::make_unique<ComputerPlayer>(engine::Level::Perfect, std::random_device{}());
            connect(computer_.get(), &ComputerPlayer::movePlayed, this, computerMoved_);
        }
        // The perfect computer goes into the try's round here, leaving computer_ null until end().
        parked_.emplace(std::exchange(onBoard, Round{Match([] { return 0.0; }), std::move(computer_), {}, {}}));
    }
    onBoard.computer->cancel();
    const Match& round = parked_->match;
    const int m = run_.move();
    const int erred = round.playerOfMove(static_cast<std::size_t>(m));
    // Refers into parked_, so it stays valid while the board's match is replaced below.
    const std::string& name = erred == 1 ? round.player1Name() : round.player2Name();
    onBoard.match = Match([] { return 0.0; });
    onBoard.match.setUpMatch(name, computerNameAgainst(name));
    onBoard.startMoves = parked_->startMoves;
    onBoard.startMoves.insert(onBoard.startMoves.end(), round.moves().begin(), round.moves().begin() + m);
    // With two start moves and m = 3 the try starts from five cells: "O" is to move, so player 2
    // holds "X" and player 1 moves.
    onBoard.match.startPosition(onBoard.startMoves.size() % 2 == 0 ? 1 : 2, onBoard.startMoves);
}

std::optional<int> TryFlow::end(Round& onBoard)
{
    count();
    // Read before finish(): move 4, counted from 0, gives step 5, the position after it.
    const int step = run_.move() + 1;
    run_.finish();
    if (!parked_)
        return std::nullopt;
    onBoard.computer->cancel();
    // The round set aside comes back whole; the perfect computer waits for
    // the next try.
    computer_ = std::move(std::exchange(onBoard, std::move(*parked_)).computer);
    // A moved-from optional still holds a value, so without this the next begin() would take a
    // round as already set aside.
    parked_.reset();
    return step;
}

void TryFlow::dropPrepared()
{
    if (!active())
        run_.finish();
}

} // namespace tessarind::ui
