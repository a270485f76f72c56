/*
 * Carries out the flow of a round: it takes the window's clicks and keys and the computer's moves,
 * changes the round, and sends each piece of news out through tell(). Moves by either side meet in
 * apply(), and what changes the position ends in report(), which tells the window first and then
 * hands the new turn to the computer, the hints and the coach. The puzzle, the computer, the hints
 * and the coach are optional, so calls on them stand behind a check that they exist.
 */
#include "game_session.h"

#include <cassert>
#include <random>

namespace tessarind::ui {

GameSession::GameSession(Match::RandomSource random, std::optional<engine::Level> computer,
                         std::optional<int> puzzleWinIn, bool coach, QObject* parent)
    : QObject(parent), round_{Match(std::move(random)), nullptr, std::nullopt, {}}
{
    // Must come before the computer is built: it replaces the level given, and makes the next
    // block build a computer even when none was asked for.
    if (puzzleWinIn) {
        // The longest defence: the perfect level.
        computer = engine::Level::Perfect;
        round_.puzzle.emplace(*puzzleWinIn, std::random_device{}());
        puzzles_ = std::make_unique<PuzzleFlow>(round_);
        connect(puzzles_.get(), &PuzzleFlow::heldMoveJudged, this, [this] { tell(Change::Judged, 0); });
    }
    if (computer) {
        round_.computer = std::make_unique<ComputerPlayer>(*computer, std::random_device{}());
        connect(round_.computer.get(), &ComputerPlayer::movePlayed, this, [this](int cell) { apply(cell, true); });
    }
    // The coach is constructed from *hints_, so the hints are made first, and under the same
    // condition: the two exist together or not at all.
    if (computer || coach) {
        hints_ = std::make_unique<HintRun>();
        connect(hints_.get(), &HintRun::wantedFound, this, &GameSession::askHint);
        coach_ = std::make_unique<Coach>(round_, *hints_,
                                         Coach::Conductor{[this](Change change, int cell) { tell(change, cell); },
                                                          [this](const Note& note, Change change) { say(note, change); },
                                                          [this] { note_ = {}; }, [this] { swapped(); },
                                                          [this](int cell) { apply(cell, true); },
                                                          [this](const std::vector<int>& cells) { putPasted(cells); }});
    }
}

GameSession::~GameSession() = default;

void GameSession::setUpMatch(const QString& player1, const QString& player2)
{
    const std::string person = player1.toStdString();
    round_.match.setUpMatch(person, round_.computer ? computerNameAgainst(person) : player2.toStdString());
}

void GameSession::begin()
{
    assert(!round_.match.player1Name().empty());
    // Set before anything is told or handed on, since turn() passes it along and play() refuses
    // moves while it is false.
    begun_ = true;
    if (coach_)
        coach_->begin();
    // The puzzle's position has to be on the board before report() hands the turn to the computer
    // and the coach.
    if (round_.puzzle)
        puzzles_->next();
    report(Change::RoundStart, 0);
}

bool GameSession::play(int cell)
{
    // On the computer's turn no click or key on a cell counts; a refused
    // move leaves everything as it was, a review included.
    if (!begun_ || computersTurn() || cell < 1 || cell > kCells || !round_.match.board()[cell].empty() || !roundOpen())
        return false;
    leaveReview();
    apply(cell, false);
    return true;
}

void GameSession::apply(int cell, bool byComputer)
{
    // Tested again here, as the computer's moves and the coach's callback arrive without passing
    // through play().
    if (!roundOpen() || !round_.match.board()[cell].empty())
        return;
    clearHint();
    // The puzzle and the coach hear of a person's move while the board still shows the position it
    // was chosen in; the computer's move is told to the puzzle only after it is on the board.
    if (round_.puzzle && !byComputer)
        puzzles_->personMoved(cell);
    if (coach_ && !byComputer)
        coach_->judge(cell);
    round_.match.cmdPlay_Click(static_cast<std::int16_t>(cell));
    if (round_.puzzle && byComputer)
        puzzles_->computerMoved();
    report(byComputer ? Change::ComputersMove : Change::PersonsMove, cell);
}

bool GameSession::playAgain()
{
    // "PLAY AGAIN" is there only once a round is over.
    if (!begun_ || roundOpen())
        return false;
    leaveReview();
    // During a try the key leads to the next mistake, and the restart of the round below is
    // skipped.
    if (trying()) {
        coach_->nextMistake();
        return true;
    }
    // Cancelled before the board changes, so that no move chosen for the old position is handed
    // back on the new one.
    stopTurn();
    if (round_.puzzle) {
        puzzles_->next();
    } else {
        round_.match.playAgain();
        round_.startMoves.clear();
    }
    report(Change::RoundStart, 0);
    return true;
}

void GameSession::takeBack()
{
    leaveReview();
    if (!canTakeBack()) {
        if (coaching() && begun_) {
            say({Note::Kind::NothingToTakeBack, {}}, Change::NothingToTakeBack);
        }
        return;
    }
    stopTurn();
    // The qualified name reaches the free function, which this method's own name hides. The result
    // is stored before report(), so a listener finds it in lastTakenBack().
    takenBack_ = tessarind::ui::takeBack(round_);
    if (round_.puzzle)
        puzzles_->takenBack();
    if (trying() && round_.match.moves().empty())
        coach_->unjudge();
    report(Change::TakenBack, takenBack_.cell);
}

void GameSession::report(Change change, int cell)
{
    // The position changed: no value of the last one outlives the news.
    const bool moved = movesPosition(change);
    if (moved && coach_)
        coach_->drop();
    tell(change, cell);
    if (!moved)
        return;
    // Built once, after the window was told, so the computer, the hints and the coach all receive
    // the same turn.
    const Turn now = turn();
    if (round_.computer)
        round_.computer->takeTurn(now);
    if (hints_)
        hints_->takeTurn(now);
    if (coach_)
        coach_->takeTurn(now);
}

// When ask() answers false nothing is told. HintRun::wantedFound is connected to this method, so a
// hint found later passes through here again, with canHint() tested afresh.
void GameSession::askHint()
{
    leaveReview();
    if (canHint() && hints_->ask(round_.match.board(), moverMarkOf(round_)))
        report(Change::HintShown, hints_->shown()->cell);
}

void GameSession::clearHint()
{
    if (hints_)
        hints_->clear();
}

void GameSession::tell(Change change, int cell)
{
    if (endsNote(change))
        note_ = {};
    // The line goes before what hid it is told.
    if (endsLine(change) && coach_ && coach_->dropLine())
        emit changed(Change::LineHidden, 0);
    emit changed(change, cell);
}

void GameSession::say(const Note& note, Change change)
{
    // Stored before it is told, so a listener can read it; it stays only if endsNote() is false
    // for this change.
    note_ = note;
    tell(change, 0);
}

void GameSession::stopTurn()
{
    if (round_.computer)
        round_.computer->cancel();
    clearHint();
}

bool GameSession::clearNote()
{
    return !std::exchange(note_, Note{}).empty();
}

void GameSession::leaveReview()
{
    if (coach_)
        coach_->leaveReview();
}

void GameSession::putPasted(const std::vector<int>& cells)
{
    assert(!cells.empty());
    stopTurn();
    putOnBoard(round_, cells);
    // Taken after putOnBoard(), so movesText() spells out the pasted round and not the one it
    // replaced.
    note_ = {Note::Kind::MovesPasted, movesText()};
    report(Change::MovesPasted, cells.back());
}

void GameSession::swapped()
{
    clearHint();
    // The last take-back belonged to the other round.
    takenBack_ = {};
    report(Change::RoundStart, 0);
}

} // namespace tessarind::ui
