/*
 * Moves a run of puzzles along on the session's round: next() lays out a puzzle, and the exact
 * solver's list of best moves comes back through judged(). A person's move can arrive before that
 * list; the run then holds it, and heldMoveJudged() follows once it is settled.
 */
#include "puzzle_flow.h"

#include <cassert>

namespace tessarind::ui {

PuzzleFlow::PuzzleFlow(Round& onBoard, QObject* parent) : QObject(parent), round_(onBoard)
{
    assert(round_.puzzle);
    connect(&judge_, &HintFinder::found, this, [this](const Hint& judgement) { judged(judgement.value.best); });
}

void PuzzleFlow::next()
{
    // solved() reads the match and the run, so it has to be evaluated before either is reset for
    // the new puzzle.
    const engine::Puzzle& puzzle = round_.puzzle->next(solved());
    judge_.cancel();
    // The person is to move, with whichever mark that is.
    round_.startMoves = puzzle.moves();
    round_.match.startPosition(puzzle.position().xToMove() ? 1 : 2, round_.startMoves);
}

void PuzzleFlow::personMoved(int cell) { round_.puzzle->personMoved(cell); }

void PuzzleFlow::takenBack()
{
    judge_.cancel();
    round_.puzzle->takeBack();
    judgeIfWanted();
}

bool PuzzleFlow::solved() const
{
    const PuzzleRun& puzzle = *round_.puzzle;
    return round_.match.winnerNumber() == 1 && puzzle.onTrack() && !puzzle.awaitingJudgement();
}

void PuzzleFlow::judged(const std::vector<int>& keeping)
{
    if (!round_.puzzle || keeping.empty())
        return;
    // Asked before the run's judged(), which settles the held move and so ends the waiting.
    const bool held = round_.puzzle->awaitingJudgement();
    round_.puzzle->judged(keeping);
    if (!held)
        return;
    // The computer may have answered the held move already: the person's
    // position then wants judging too.
    if (open() && round_.match.currentPlayerNumber() == 1)
        judgeIfWanted();
    emit heldMoveJudged();
}

void PuzzleFlow::judgeIfWanted()
{
    if (round_.puzzle && open() && round_.puzzle->wantsJudgement())
        judge_.find(round_.match.board(), round_.match.player1Mark(), true);
}

} // namespace tessarind::ui
