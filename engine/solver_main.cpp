// tessarind-solver: the exact value and best moves of Tessarind positions.
#include "console.h"
#include "solver.h"
#include "solver_text.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kProgram = "tessarind-solver";

constexpr const char* kUsage =
    "Usage: tessarind-solver [--analyse | --line] [--] [CELL...]\n"
    "Gives the value of the position reached by playing the cells (1..32) from\n"
    "the empty board, \"X\" first; without cells, answers one position per line\n"
    "of standard input (a blank line is the empty board).\n"
    "Answers: win|loss|draw N best C... for the side to move, N being the moves\n"
    "left under perfect play; over X|O|draw for a finished round; error: WHY.\n"
    "\n"
    "  --analyse      Answer instead the value of playing each free cell, in\n"
    "                 ascending cell order, counted as above from the position\n"
    "                 given, the move included: analyse 3 win 5, 4 draw 28, ...\n"
    "  --line         Answer instead the value and its line of perfect play to\n"
    "                 the end of the round, the side to move's move first, as\n"
    "                 many moves as N counts: win 5 line 12 3 20 4 28\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n"
    "  --             Everything after it is a cell.\n";

// Turns the result of a write into the exit status. It reads errno, so no call that could change
// errno may come between the failed write and this one.
int written(bool ok)
{
    if (ok)
        return 0;
    tessarind::engine::reportIoError(kProgram, "write", errno);
    return 1;
}

} // namespace

// Exits with 0 when every position was answered, 1 after an "error: " answer or a failed read or
// write, and 2 for wrong options. The whole command line is parsed before anything is answered, so
// an unrecognized option anywhere wins even over --help.
int main(int argc, char** argv)
{
    using namespace tessarind::engine;
    std::vector<std::string> cells;
    bool help = false, version = false, analyse = false, withLine = false, onlyCells = false;  // onlyCells: after "--"
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" or an empty argument is too short to be an option and is kept as a cell,
        // while "-5" is refused as an option unless "--" came before it.
        if (onlyCells || arg.size() < 2 || arg[0] != '-') {
            cells.push_back(arg);
        } else if (arg == "--") {
            onlyCells = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version" || arg == "-v") {
            version = true;
        } else if (arg == "--analyse") {
            analyse = true;
        } else if (arg == "--line") {
            withLine = true;
        } else {
            std::fprintf(stderr, "%s: unrecognized option '%s'\nTry '%s --help' for more information.\n",
                         kProgram, arg.c_str(), kProgram);
            return 2;
        }
    }
    if (help)
        return written(writeOut(kUsage));
    // With --version the clash does not matter, since no position will be answered; --help has
    // already returned.
    if (analyse && withLine && !version) {
        std::fprintf(stderr, "%s: options '--analyse' and '--line' cannot be used together\nTry '%s --help' for more "
                     "information.\n", kProgram, kProgram);
        return 2;
    }
    if (version)
        return written(writeOut("tessarind-solver " TESSARIND_VERSION "\n"));

    // Built only now because it allocates its table, which help and version do not need. One
    // solver serves all the input lines.
    Solver solver;
    bool allOk = true;
    // Returns whether the write succeeded, not whether the position was good: a bad line only
    // clears allOk, and the lines after it are still answered.
    const auto answer = [&](const std::string& text) {
        const auto a = analyse ? analyseLine(solver, text)
            : withLine         ? perfectLineAnswer(solver, text)
                               : answerLine(solver, text);
        allOk = allOk && a.ok;
        return writeOut(a.text + '\n');
    };

    if (!cells.empty()) {
        std::string line;
        // Joins the arguments into the text an input line would hold, so 3 and 12 become "3 12"
        // and both sources share one path.
        for (const std::string& cell : cells)
            line += (line.empty() ? "" : " ") + cell;
        if (!answer(line))
            return written(false);
    } else {
        std::string line;
        while (readLine(stdin, line))
            if (!answer(line))
                return written(false);
        // The loop ends alike at the end of input and on a read error; only ferror tells them
        // apart.
        if (std::ferror(stdin)) {
            reportIoError(kProgram, "read", errno);
            return 1;
        }
    }
    return allOk ? 0 : 1;
}
