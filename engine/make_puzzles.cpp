// Makes the puzzles of `tessarind --puzzle`: positions that play can reach
// (no line complete, the side to move's count of marks right) where the side
// to move forces a win with its N-th move from now, no sooner, by exactly one
// first move; N from 2 to 5. Random play from the empty board gives the
// candidates; the exact solver judges them; symmetric ones are kept once.
// Prints them as the rows of puzzles.inc:
//
//     build/engine/make_puzzles > engine/puzzles.inc
//
// One thread, one seed: the same puzzles every time. The time it took goes to
// standard error.
#include "puzzles.h"
#include "solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

using namespace tessarind::engine;

namespace {

constexpr int kPerLength = 100;

// A random position with `marks` marks and no line, or nothing if play ran
// into one.
std::optional<Position> randomPosition(std::mt19937_64& random, int marks)
{
    Position p;
    for (int i = 0; i < marks; ++i) {
        Bits free = p.empty();
        // Moves that would end the round are not made.
        for (Bits rest = free; rest; rest &= rest - 1)
            if (p.winsAt(lowestCell(rest)))
                free &= ~(rest & -rest);
        if (!free)
            return std::nullopt;
        std::uniform_int_distribution<int> pick(0, std::popcount(free) - 1);
        for (int skip = pick(random); skip > 0; --skip)
            free &= free - 1;
        p.play(lowestCell(free));
    }
    return p;
}

} // namespace

int main()
{
    const unsigned workers = 1;
    std::mutex lock;
    std::set<std::uint64_t> seen;
    std::vector<std::vector<Puzzle>> found(kMaxWinIn + 1);
    std::atomic<bool> done{false};
    std::atomic<long> candidates{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            std::mt19937_64 random(20261219 + w);
            Solver solver;
            std::uniform_int_distribution<int> marks(6, 20);
            while (!done) {
                const auto p = randomPosition(random, marks(random));
                if (!p || completingCells(p->current(), p->empty()))
                    continue;  // a win in one is no puzzle
                ++candidates;
                const Value v = solver.value(*p);
                const int winIn = (v.movesLeft + 1) / 2;
                if (v.outcome != Outcome::Win || v.best.size() != 1 || winIn < kMinWinIn || winIn > kMaxWinIn)
                    continue;
                std::lock_guard guard(lock);
                if (found[winIn].size() >= kPerLength || !seen.insert(canonicalKey(*p)).second)
                    continue;
                const Bits x = p->xToMove() ? p->current() : p->other();
                const Bits o = p->xToMove() ? p->other() : p->current();
                found[winIn].push_back({x, o, static_cast<std::int8_t>(winIn), static_cast<std::int8_t>(v.best[0])});
                bool all = true;
                for (int n = kMinWinIn; n <= kMaxWinIn; ++n)
                    all = all && found[n].size() >= kPerLength;
                if (all)
                    done = true;
            }
        });
    for (auto& t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%ld candidates judged for %d puzzles in %.3f s\n", candidates.load(),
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
