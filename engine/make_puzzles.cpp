// Makes the puzzles of `tessarind --puzzle`: positions that play can reach
// (no line complete, the side to move's count of marks right) where the side
// to move forces a win with its N-th move from now, no sooner, by exactly one
// first move; N from 2 to 5. Random play from the empty board gives the
// candidates; the exact solver judges them; symmetric ones are kept once.
// Prints them as the rows of puzzles.inc:
//
//     build/engine/make_puzzles > engine/puzzles.inc
//
// One seed: the same puzzles every time. The time it took goes to standard
// error.
#include "puzzles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <tuple>
#include <vector>

using namespace tessarind::engine;

namespace {

constexpr std::size_t kPerLength = 100;

} // namespace

int main()
{
    std::mt19937_64 random(20261219);
    Solver solver;
    std::set<std::uint64_t> seen;
    std::vector<std::vector<Puzzle>> found(kMaxWinIn + 1);
    long candidates = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto full = [&] {
        for (int n = kMinWinIn; n <= kMaxWinIn; ++n)
            if (found[n].size() < kPerLength)
                return false;
        return true;
    };
    while (!full()) {
        ++candidates;
        const auto puzzle = judgeRandomPosition(solver, random);
        if (!puzzle || found[puzzle->winIn].size() >= kPerLength || !seen.insert(canonicalKey(puzzle->position())).second)
            continue;
        found[puzzle->winIn].push_back(*puzzle);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%ld candidates judged for %zu puzzles in %.3f s\n", candidates,
                 kPerLength * (kMaxWinIn - kMinWinIn + 1), seconds);
    std::printf("// Made by make_puzzles; do not edit. X's cells, O's cells, the win's\n"
                "// length in the mover's moves, the one first move that forces it.\n");
    for (int n = kMinWinIn; n <= kMaxWinIn; ++n) {
        std::sort(found[n].begin(), found[n].end(),
                  [](const Puzzle& a, const Puzzle& b) { return std::tie(a.x, a.o) < std::tie(b.x, b.o); });
        for (const Puzzle& p : found[n])
            std::printf("{0x%08xu, 0x%08xu, %d, %d},\n", p.x, p.o, p.winIn, p.firstMove);
    }
}
