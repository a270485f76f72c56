// The words of the analysis and the review: what a move is worth, counted
// as the hint counts, in the mover's own moves with the deciding one.
#pragma once

#include "analysis.h"
#include "review.h"

#include <QString>

#include <array>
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
// "Move 9, Ann, cell 14: a mistake, the win became a draw (cell 22 won in 3)".
QString reviewLine(int number, const QString& mover, const engine::ReviewedMove& move);
// "Ann: 10 best, 1 slower, 1 mistake"; "Ann: no moves" without any.
QString playerSummary(const QString& name, const std::vector<engine::MoveKind>& kinds);

} // namespace tessarind::ui
