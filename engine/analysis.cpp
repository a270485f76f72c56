#include "analysis.h"

#include "opening_table.h"

namespace tessarind::engine {

std::vector<MoveValue> analyseMoves(Solver& solver, const Position& position)
{
    std::vector<MoveValue> values;
    for (Bits rest = position.empty(); rest; rest &= rest - 1) {
        const int cell = lowestCell(rest);
        if (position.winsAt(cell)) {
            values.push_back({cell, Outcome::Win, 1});
            continue;
        }
        Position child = position;
        child.play(cell);
        if (child.moves() == kCells) {
            values.push_back({cell, Outcome::Draw, 1});
            continue;
        }
        // The opponent's value after the move, turned round.
        const auto table = tableValue(child);
        const Value theirs = table ? *table : valueOfScore(solver.score(child), child.moves());
        const Outcome outcome = theirs.outcome == Outcome::Win ? Outcome::Loss
            : theirs.outcome == Outcome::Loss                 ? Outcome::Win
                                                              : Outcome::Draw;
        values.push_back({cell, outcome, theirs.movesLeft + 1});
    }
    return values;
}

} // namespace tessarind::engine
