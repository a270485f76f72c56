// The words of the analysis and the review: what a move is worth, counted
// as the hint counts, in the mover's own moves with the deciding one.
#pragma once

#include "analysis.h"
#include "review.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tessarind::ui {

// The mover's own moves to the end of the round, this one included.
int ownMoves(const engine::MoveValue& value);
// "wins in 3 moves", "draws", "loses in 5 moves".
QString valueWords(const engine::MoveValue& value);
// "Cell 13: wins in 3 moves".
QString cellValueText(const engine::MoveValue& value);
// "Analysis: 3 cells win, 20 draw, 5 lose". Caller guarantees every free
// cell's value is in `values`.
QString analysisSummary(const std::vector<engine::MoveValue>& values);
// The analysis on the result line, for `mover` (none: the person against
// the computer): "Analysis for Ann: 21 cells win, 5 cells draw, 2 cells
// lose." and what the numbers count; while values are still coming, how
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

// "Move 9, Ann, cell 14: a mistake, the win became a draw (cell 22 won in 3)",
// "Move 4, Ann, cell 20: a quicker loss, in 2 moves (cell 10 held out 8)".
// Without `withCell`, for the ear on the move's own cell, which names it
// already: "Move 9, Ann: a mistake, ...".
QString reviewLine(int number, const QString& mover, const engine::ReviewedMove& move, bool withCell = true);
// "Ann: 10 best, 1 slower win, 2 quicker losses, 1 mistake"; "Ann: no
// moves" without any.
QString playerSummary(const QString& name, const std::vector<engine::ReviewedMove>& moves);

} // namespace tessarind::ui
