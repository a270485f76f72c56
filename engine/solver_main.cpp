// tessarind-solver: the exact value and best moves of Tessarind positions.
#include "solver.h"
#include "solver_text.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: tessarind-solver [CELL...]\n"
    "Gives the value of the position reached by playing the cells (1..32) from\n"
    "the empty board, \"X\" first; without cells, answers one position per line\n"
    "of standard input.\n"
    "Answers: win|loss|draw N best C... for the side to move, N being the moves\n"
    "left under perfect play; over X|O|draw for a finished round; error: WHY.\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("tessarind-solver " TESSARIND_VERSION);
        return 0;
    }

    tessarind::engine::Solver solver;
    bool allOk = true;
    const auto answer = [&](const std::string& line) {
        const auto a = tessarind::engine::answerLine(solver, line);
        allOk = allOk && a.ok;
        std::fputs((a.text + '\n').c_str(), stdout);
        std::fflush(stdout);
    };

    if (argc > 1) {
        std::string line;
        for (int i = 1; i < argc; ++i)
            line += std::string(i > 1 ? " " : "") + argv[i];
        answer(line);
    } else {
        for (std::string line; std::getline(std::cin, line);)
            answer(line);
    }
    return allOk ? 0 : 1;
}
