#include "try_flow.h"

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
    judged_ = std::move(judged);
    return prepare(round, from);
}

bool TryFlow::next()
{
    assert(parked_);
    return prepare(*parked_, run_.move() + 1);
}

bool TryFlow::prepare(const Round& round, int from)
{
    for (int m = from; m < static_cast<int>(judged_.size()); ++m) {
        const engine::ReviewedMove& move = judged_[static_cast<std::size_t>(m)];
        // Against the computer the person tries only the person's own.
        const bool theirs = !round.computer || round.match.playerOfMove(static_cast<std::size_t>(m)) == 1;
        if ((move.kind == engine::MoveKind::Mistake || move.kind == engine::MoveKind::Blunder) && theirs) {
            engine::Position position;
            for (int cell : round.startMoves)
                position.play(cell);
            for (int i = 0; i < m; ++i)
                position.play(round.match.moves()[static_cast<std::size_t>(i)]);
            run_.prepare(position, move, m);
            return true;
        }
    }
    return false;
}

void TryFlow::begin(Round& onBoard)
{
    assert(run_.active());
    if (!parked_) {
        if (onBoard.computer)
            onBoard.computer->cancel();
        if (!computer_) {
            computer_ = std::make_unique<ComputerPlayer>(engine::Level::Perfect, std::random_device{}());
            connect(computer_.get(), &ComputerPlayer::movePlayed, this, computerMoved_);
        }
        parked_.emplace(std::exchange(onBoard, Round{Match([] { return 0.0; }), std::move(computer_), {}, {}}));
    }
    onBoard.computer->cancel();
    const Match& round = parked_->match;
    const int m = run_.move();
    const int erred = round.playerOfMove(static_cast<std::size_t>(m));
    const std::string& name = erred == 1 ? round.player1Name() : round.player2Name();
    onBoard.match = Match([] { return 0.0; });
    onBoard.match.setUpMatch(name, computerNameAgainst(name));
    onBoard.startMoves = parked_->startMoves;
    onBoard.startMoves.insert(onBoard.startMoves.end(), round.moves().begin(), round.moves().begin() + m);
    onBoard.match.startPosition(onBoard.startMoves.size() % 2 == 0 ? 1 : 2, onBoard.startMoves);
}

std::optional<int> TryFlow::end(Round& onBoard)
{
    const int step = run_.move() + 1;
    run_.finish();
    if (!parked_)
        return std::nullopt;
    onBoard.computer->cancel();
    // The round set aside comes back whole; the perfect computer waits for
    // the next try.
    computer_ = std::move(std::exchange(onBoard, std::move(*parked_)).computer);
    parked_.reset();
    return step;
}

void TryFlow::dropPrepared()
{
    if (!active())
        run_.finish();
}

} // namespace tessarind::ui
