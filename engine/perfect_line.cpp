#include "perfect_line.h"

#include "exact.h"

#include <cassert>

namespace tessarind::engine {

const tessarind::Line* closingLine(const Position& position)
{
    // The side that moved last is "other" now.
    const std::array<Bits, 56>& masks = lineMasks();
    for (std::size_t i = 0; i < masks.size(); ++i)
        if ((position.other() & masks[i]) == masks[i])
            return &tessarind::winningLines()[i];
    return nullptr;
}

PerfectLine perfectLine(Solver& solver, const Position& position)
{
    assert(position.open());
    PerfectLine line;
    Position at = position;
    // Each step: a best move of the position reached, as the hint finds it.
    // The round ends within the value's count, as each best move keeps it.
    while (at.open()) {
        const BestMove step = cheapestBestMove(solver, at);
        if (line.moves.empty())
            line.value = step.value;
        line.moves.push_back(step.cell);
        at.play(step.cell);
    }
    if (const tessarind::Line* closing = closingLine(at)) {
        const auto& cells = closing->cells;
        line.closing = std::array<int, 4>{cells[0], cells[1], cells[2], cells[3]};
        line.family = closing->family;
    }
    assert(static_cast<int>(line.moves.size()) == line.value.movesLeft);
    assert(line.closing.has_value() == (line.value.outcome != Outcome::Draw));
    return line;
}

} // namespace tessarind::engine
