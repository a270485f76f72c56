// Every sentence the game says beyond the design's fixed texts, on screen
// and to a screen reader: the cells' names, the news of the round, the
// hint, the puzzles, the analysis and the review. What a move is worth is
// counted as the hint counts, in the mover's own moves with the deciding one.
#pragma once

#include "analysis.h"
#include "line_run.h"
#include "match.h"
#include "note.h"
#include "review.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tessarind::ui {

class GameSession;
class PuzzleRun;
class ReviewRun;
class TryFlow;
struct Hint;

// "Turn: Ann, X" while the round is open, else empty.
QString accessibleTurn(const Match& match);
// "Ann plays X, Bob plays O."
QString accessibleMarks(const Match& match);
// "Ann wins with a spiral: cells 1, 10, 19, 28", or the draw's text.
// Caller guarantees the round is over.
QString accessibleResult(const Match& match);
// How the cells are named, said once a run, after the first turn.
QString boardExplanation();
// The coach's keys, on the result line until the first is used.
QString coachKeysText();

// The news of the session's state, in the words a screen reader says:
// "Turn: Ann, X", and in a puzzle ". Win in 2" or what was missed after it.
QString turnNews(const GameSession& session);
// The round's start: who has which mark, then the turn; a try's, its
// prompt first.
QString roundStartNews(const GameSession& session);
// After the computer's move, while the round is open: the turn, and with
// the round's first move the marks before it, as its start may not have
// been heard; the puzzle's or try's line unless it is `told`, as it was with
// the person's move.
QString computersMoveNews(const GameSession& session, const QString& told = {});
// "Taken back: your X on cell 5 and the computer's reply, O on cell 9. "
// and the turn.
QString takenBackNews(const GameSession& session);
// The round's end: "Solved: " in a puzzle won in time, the result, and a
// puzzle run's tally. Caller guarantees the round is over.
QString resultNews(const GameSession& session);

// A free cell's name, "Cell 12, ring 2, spoke 4", and a played cell's, which
// begins with its mark so that it is heard first: "X, cell 12, ring 2, spoke 4".
QString cellName(int k);
QString playedCellName(int k, const QString& mark);
// A free cell's name with its value after its number: "Cell 12: wins in 3
// moves, ring 2, spoke 4".
QString valuedCellName(int k, const QString& value);
// Before the computer's move, the played cell's name following.
QString computersMoveLead();
// The review closed by its own key, before the turn or the result.
QString reviewClosedLead();
QString analysisOffText();

// What the result line shows: a note; in a review, the review's line; the
// hint, the puzzle's state while its round is open, "Solved: " before the
// winner's line, the match's; in an open round with nothing else to say
// and the analysis on, its legend.
QString resultLine(const GameSession& session);
// The result line when it is the coach's (a note, a review's line, the
// analysis' legend), else empty.
QString coachLine(const GameSession& session);
// The cell the result line names that no other mark on the board shows: a
// review's better move, a try's move found or missed, a puzzle's missed
// winning move; else 0. The move a review shows and the hinted cell have
// marks of their own.
int namedCell(const GameSession& session);
// "Puzzles solved: 1 of 2"; empty outside puzzles.
QString puzzleTally(const GameSession& session);
// "Analysis: 3 cells win, 20 draw, 5 lose", once every value is in;
// "Analysis on: the round is over" after a round; else empty.
QString analysisSummary(const GameSession& session);

// "Hint: cell 13 wins in 3 moves", "... holds out 6 moves", "... draws":
// moves counted as the mover's own, the deciding one included.
QString hintText(const Hint& hint);
// The puzzle's state: "Win in 3" on track, else "Missed: cell 13 won in 3".
QString puzzleLine(const PuzzleRun& puzzle);
// "Puzzles solved: 1 of 2".
QString puzzleTallyText(int solved, int tried);
// Before the winner's line of a puzzle won in time.
QString solvedLead();

// The mover's own moves to the end of the round, this one included.
int ownMoves(const engine::MoveValue& value);
// "wins in 3 moves", "draws", "holds out 5 moves" (a loss).
QString valueWords(const engine::MoveValue& value);
// In a free cell's name while its value is not found yet.
QString valueComingText();
// "Cell 13: wins in 3 moves".
QString cellValueText(const engine::MoveValue& value);
// "Analysis: 3 cells win, 20 draw, 5 lose". Caller guarantees every free
// cell's value is in `values`.
QString analysisSummary(const std::vector<engine::MoveValue>& values);
// The analysis on the result line, for `mover` (none: the person against
// the computer): "Analysis for Ann: 21 cells win, 5 cells draw, 2 cells
// lose." and what the shades and numbers say; while values are still coming, how
// many of the `freeCells` are in.
QString analysisLegend(const std::optional<QString>& mover, const std::vector<engine::MoveValue>& values,
                       int freeCells);
// "All values in: 21 win, 5 draw, 2 lose", said once after a move.
QString briefCounts(const std::vector<engine::MoveValue>& values);
// While the computer is to move, when the person's values will come.
QString analysisWaitText();

// The notes of keys that found nothing to do, and of a copy.
QString nothingToTakeBackText();
// `untilTheEnd`: against the computer, whose rounds are reviewed once over.
QString noReviewText(bool untilTheEnd);
QString movesCopiedText(const QString& moves);
QString movesPastedText(const QString& moves);
// `why`: the solver's words for a line that is no round.
QString notPastedText(const QString& why);
QString notInAPuzzleText();
QString notWhileTryingText();
// Every mistake of the round tried: "No more mistakes. Found 2 of 3"; a
// round without one: "No mistakes to try".
QString noMoreMistakesText(int found, int of);
// Against the computer, a round without a mistake of the person's, lost
// from its start: why, and how to begin a round.
QString lostFromTheStartText();
// Where a line of perfect play comes, for L where none does.
QString noLineText();
// The line of perfect play as text: "After cell 10, Bob wins in 2 moves:
// 14, 22, 30, the spiral 6, 14, 22, 30", "Instead of cell 10, Ann wins in 3
// moves: ...", "The line: a draw on the full board: 7, 25, ..."; names as
// `players` gives them. `brief`, for the ear: of a long line, the first six
// moves and how many more follow.
QString lineText(const LineRun::Shown& shown, const Match& players, bool brief = false);
// A try's state: "Mistake 2 of 3, move 11: find the move that keeps the win
// (or the draw). Escape leaves", then "Found: cell 9 keeps the win" or
// "Missed: cell 22 won in 3", with ". T: the next mistake" while one is left
// to try, else ". Escape leaves".
QString tryLine(const TryFlow& flow);
// The puzzle's or the try's state for news of the turn: "Win in 2",
// "Find the move that keeps the win", or what was found or missed; empty
// outside the open round of either.
QString puzzleLine(const GameSession& session);
// A note's words: "Nothing to take back", "Moves copied: 1 9 2", ...;
// empty for none.
QString noteText(const Note& note);

// "Move 9, Ann, cell 14: a mistake, the win became a draw (cell 22 won in 3)",
// "Move 4, Ann, cell 20: a quicker loss, in 2 moves (cell 10 held out 8
// moves)"; a best move of a lost position "holds out 2 moves".
// Without `withCell`, for the ear on the move's own cell, which names it
// already: "Move 9, Ann: a mistake, ...".
QString reviewLine(int number, const QString& mover, const engine::ReviewedMove& move, bool withCell = true);
QString reviewStartText();
// The review's lines: the players' summary with where the round turned; the
// line of step `step` (0: the start), with the move's cell or, for the ear
// on the move's own cell, without; and the one shown, as the screen or the
// ear has it. Caller guarantees the review is open.
QString reviewSummary(const ReviewRun& review);
QString reviewStepLine(const ReviewRun& review, int step, bool withCell = true);
QString reviewShownLine(const ReviewRun& review, bool withCell = true);
// A move that lost what its position held: its number, 1 first, and mover.
struct RoundTurn {
    int number;
    QString mover;
    engine::ReviewedMove move;
};
// Every such move, briefly, the first three named: "The round turned at
// move 11, Ann's mistake, win to draw, and at move 25, Ann's blunder, draw
// to loss"; "The round never turned" without one.
QString roundTurnedText(const std::vector<RoundTurn>& turns);
// "Ann: 10 best, 1 slower win, 2 quicker losses, 1 mistake"; "Ann: no
// moves" without any.
QString playerSummary(const QString& name, const std::vector<engine::ReviewedMove>& moves);

} // namespace tessarind::ui
