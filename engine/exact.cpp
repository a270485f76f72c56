/*
 * Both functions ask the opening table first and search with the caller's solver only when it
 * lacks the position.
 */
#include "exact.h"

#include "opening_table.h"

#include <cassert>
#include <vector>

namespace tessarind::engine {

Value exactValue(Solver& solver, const Position& position)
{
    assert(position.open());
    if (auto v = tableValue(position))
        return *std::move(v);
    return solver.value(position);
}

BestMove cheapestBestMove(Solver& solver, const Position& position)
{
    if (const auto known = tableValue(position))
        return {known->best.front(), *known};
    std::vector<int> order;
    // Ascending cell order, so the lowest of several equally good cells is returned.
    for (Bits rest = position.empty(); rest; rest &= rest - 1)
        order.push_back(lowestCell(rest));
    const auto choice = solver.firstBestMove(position, order);
    // The mark count is needed to turn the score into moves left.
    return {choice.move, valueOfScore(choice.score, position.moves())};
}

} // namespace tessarind::engine
