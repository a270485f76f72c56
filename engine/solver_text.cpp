/*
 * Turns one line of text into one line of answer. The words become cell numbers, the numbers are
 * replayed on a board to check that they form a legal round, and only a round still open is handed
 * to the solver. A finished or bad round gets its answer without a search. Each stage reports
 * failure as a non-empty error text, which the next one tests before it uses the cells.
 */
#include "solver_text.h"

#include "analysis.h"
#include "exact.h"
#include "solver.h"

#include <vector>

namespace tessarind::engine {
namespace {

// '\r' is a blank so that lines ending in "\r\n" read like the others.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The cells of a line, or the reason it holds none.
struct Parsed {
    std::vector<int> cells;
    std::string error;
};

// Makes input fit to repeat in an answer: bytes outside printable ASCII become '?', and a word
// over 20 bytes is cut and marked with "...". The loop takes unsigned char so that bytes from 0x80
// up do not compare as negative.
std::string quoted(std::string_view word)
{
    std::string out = "\"";
    for (unsigned char c : word.substr(0, 20))
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    return out + (word.size() > 20 ? "...\"" : "\"");
}

// Stops at the first bad word. The cells read before it stay in the result, so check error first.
Parsed parse(std::string_view line)
{
    Parsed p;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        const std::string_view word = line.substr(i, end - i);
        i = end;
        long value = 0;
        for (char c : word) {
            if (c < '0' || c > '9') {
                p.error = quoted(word) + " is not a cell number";
                return p;
            }
            // Capping at 1000 keeps a long run of digits from overflowing: no step exceeds 1000 *
            // 10 + 9, and a capped value stays at 1000, outside the range. Leading zeros do no
            // harm: "007" is cell 7.
            value = std::min(value * 10 + (c - '0'), 1000L);
        }
        if (value < 1 || value > kCells) {
            p.error = "cell " + std::string(word.size() > 6 ? "number " + quoted(word) : std::string(word))
                + " is outside 1..32";
            return p;
        }
        p.cells.push_back(static_cast<int>(value));
    }
    return p;
}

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

RoundReading readRound(std::string_view line)
{
    Parsed parsed = parse(line);
    if (!parsed.error.empty())
        return {{}, parsed.error, false};
    Position position;
    bool won = false;
    for (std::size_t m = 0; m < parsed.cells.size(); ++m) {
        const int cell = parsed.cells[m];
        // Tested before the cell itself, so a repeated cell after a win is reported as coming too
        // late, not as played twice.
        if (won || position.moves() == kCells)
            return {{}, "move " + std::to_string(m + 1) + " (cell " + std::to_string(cell) + ") comes after the round has ended",
                    false};
        if (!(position.empty() & cellBit(cell)))
            return {{}, "cell " + std::to_string(cell) + " is played twice", false};
        // Asked before play, while the mover still has the turn and the cell is still free.
        won = position.winsAt(cell);
        position.play(cell);
    }
    return {std::move(parsed.cells), {}, won};
}

Reading readLine(std::string_view line)
{
    const RoundReading round = readRound(line);
    if (!round.error.empty())
        return {false, {}, {"error: " + round.error, false}};
    Position position;
    // No checks are needed here: readRound has already accepted these cells in this order.
    for (int cell : round.cells)
        position.play(cell);
    // Comes before the full-board test, because the 32nd move can complete a line and is then a
    // win, not a draw.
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
    const char* separator = " ";
    for (const MoveValue& m : analyseMoves(solver, reading.position)) {
        text += separator + std::to_string(m.cell) + " " + outcomeName(m.outcome) + " " + std::to_string(m.movesLeft);
        separator = ", ";
    }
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
