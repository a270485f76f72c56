/*
 * Turns one line of cells into one line of answer. Each of the three answer functions first calls
 * readLine, which either replays the cells into an open position or already holds the whole
 * answer, and that is returned unchanged. Only open positions reach the solver, which requires a
 * round that is not over.
 */
#include "solver_text.h"

#include "analysis.h"
#include "exact.h"
#include "perfect_line.h"
#include "solver.h"

#include <vector>

namespace tessarind::engine {
namespace {

const char* outcomeName(Outcome outcome)
{
    return outcome == Outcome::Win ? "win" : outcome == Outcome::Loss ? "loss" : "draw";
}

std::string describe(const Value& v)
{
    std::string text = outcomeName(v.outcome);
    text += " " + std::to_string(v.movesLeft) + " best";
    for (int cell : v.best)
        text += " " + std::to_string(cell);
    return text;
}

} // namespace

Reading readLine(std::string_view line)
{
    const RoundReading round = readRound(line);
    // Returns before any cell is played; the false makes the program exit with 1, though a
    // finished round counts as answered.
    if (!round.error.empty())
        return {false, {}, {"error: " + round.error, false}};
    Position position;
    for (int cell : round.cells)
        position.play(cell);
    // Tested before the full board, so a line completed on move 32 is a win and not a draw. After
    // a win by "X" it is O's turn, hence the swapped letters.
    if (round.won)
        // The winner made the last move.
        return {false, {}, {std::string("over ") + (position.xToMove() ? "O" : "X"), true}};
    if (position.moves() == kCells)
        return {false, {}, {"over draw", true}};
    return {true, position, {}};
}

Answer analyseLine(Solver& solver, std::string_view line)
{
    Reading reading = readLine(line);
    if (!reading.open)
        return reading.answer;
    std::string text = "analyse";
    // Only the first value follows a plain space; the later ones follow a comma, as in "analyse 3
    // win 5, 4 draw 28".
    const char* separator = " ";
    for (const MoveValue& m : analyseMoves(solver, reading.position)) {
        text += separator + std::to_string(m.cell) + " " + outcomeName(m.outcome) + " " + std::to_string(m.movesLeft);
        separator = ", ";
    }
    return {text, true};
}

Answer perfectLineAnswer(Solver& solver, std::string_view line)
{
    Reading reading = readLine(line);
    if (!reading.open)
        return reading.answer;
    const PerfectLine perfect = perfectLine(solver, reading.position);
    std::string text = std::string(outcomeName(perfect.value.outcome)) + " " + std::to_string(perfect.value.movesLeft)
        + " line";
    for (int cell : perfect.moves)
        text += " " + std::to_string(cell);
    return {text, true};
}

Answer answerLine(Solver& solver, std::string_view line)
{
    Reading reading = readLine(line);
    if (!reading.open)
        return reading.answer;
    return {describe(exactValue(solver, reading.position)), true};
}

} // namespace tessarind::engine
