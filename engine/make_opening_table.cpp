// Solves every opening position with at most kTableMoves marks, one of each
// symmetric set, and prints them as the rows of opening_table.inc:
//
//     build/engine/make_opening_table > engine/opening_table.inc
//
// Uses every core; progress goes to standard error.
#include "opening_table.h"
#include "solver.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace tessarind::engine;

namespace {

void collect(const Position& position, std::set<std::uint64_t>& seen, std::vector<Position>& out)
{
    if (!seen.insert(canonicalKey(position)).second)
        return;
    out.push_back(position);
    if (position.moves() == kTableMoves)
        return;
    for (Bits rest = position.empty(); rest; rest &= rest - 1) {
        Position child = position;
        child.play(lowestCell(rest));  // no line can be complete this early
        collect(child, seen, out);
    }
}

// Solves `positions`, every core at work, into entries in the same order.
std::vector<TableEntry> solveAll(const std::vector<Position>& positions)
{
    std::vector<TableEntry> entries(positions.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex progress;
    auto work = [&] {
        Solver solver;
        for (std::size_t i; (i = next++) < positions.size();) {
            int symmetry = 0;
            const std::uint64_t key = canonicalKey(positions[i], &symmetry);
            const Position canonical(static_cast<Bits>(key >> 32), static_cast<Bits>(key));
            const Value v = solver.value(canonical);
            Bits best = 0;
            for (int cell : v.best)
                best |= cellBit(cell);
            entries[i] = {key, static_cast<std::int8_t>(solver.score(canonical)), best};
            const std::size_t n = ++done;
            if (n % 5000 == 0) {
                std::lock_guard lock(progress);
                std::fprintf(stderr, "%zu of %zu\n", n, positions.size());
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        threads.emplace_back(work);
    for (auto& t : threads)
        t.join();
    return entries;
}

} // namespace

int main()
{
    std::set<std::uint64_t> seen;
    std::vector<Position> positions;
    collect(Position{}, seen, positions);
    std::vector<TableEntry> entries = solveAll(positions);
    std::sort(entries.begin(), entries.end(),
              [](const TableEntry& a, const TableEntry& b) { return a.key < b.key; });
    std::printf("// Made by make_opening_table: %zu positions, every one with at most %d marks.\n",
                entries.size(), kTableMoves);
    // The format the rows were made in, checked where they are compiled in.
    std::printf("#define TESSARIND_TABLE_MOVES %d\n#define TESSARIND_TABLE_SYMMETRIES %d\n"
                "#define TESSARIND_TABLE_KEY_LAYOUT %d\n",
                kTableMoves, kSymmetries, kTableKeyLayout);
    for (const TableEntry& e : entries)
        std::printf("{0x%016llxull, %d, 0x%08xu},\n", static_cast<unsigned long long>(e.key), e.score,
                    static_cast<unsigned>(e.best));
}
