// The solver program's language: one position a line, as the cells played
// from the empty board ("X" first), and one answer a line.
#pragma once

#include "position.h"
#include "round_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessarind::engine {

class Solver;

struct Answer {
    std::string text;  // the whole answer line, without its newline
    bool ok = true;    // false for an "error: " line
};

// An input line read: either a round still open, to be valued, or the
// whole answer already ("over ..." or "error: ...").
struct Reading {
    bool open = false;
    Position position;
    Answer answer;
};
Reading readLine(std::string_view line);


// Answers one input line: "win N best C...", "loss N best C...",
// "draw N best C...", "over X", "over O", "over draw", or "error: " and why.
// Never throws for any input.
Answer answerLine(Solver& solver, std::string_view line);
// The value of playing each free cell, in ascending cell order:
// "analyse 3 win 5, 4 draw 28, 5 loss 6"; a finished or bad line is
// answered as by answerLine. Never throws for any input.
Answer analyseLine(Solver& solver, std::string_view line);
// The value with its line of perfect play in place of the best moves:
// "win 5 line 12 3 20 4 28", the side to move's move first; a finished or
// bad line is answered as by answerLine. Never throws for any input.
Answer perfectLineAnswer(Solver& solver, std::string_view line);

} // namespace tessarind::engine
