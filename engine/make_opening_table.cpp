// Solves every opening position with at most kTableMoves marks, one of each
// symmetric set, and prints them as the rows of opening_table.inc; with
// "hard", solves every open position of kHardMarks marks the same way and
// prints those that cost more than kHardNodes as the rows of hard_table.inc:
//
//     build/engine/make_opening_table > engine/opening_table.inc
//     build/engine/make_opening_table hard > engine/hard_table.inc
//
// Uses every core; progress goes to standard error. The rows are sorted by
// key, so the output is the same however the work was shared.
#include "opening_table.h"
#include "solver.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace tessarind::engine;

namespace {

unsigned workers() { return std::max(1u, std::thread::hardware_concurrency()); }

// Calls work(worker, i) for every i below `count`, on every core.
void onEveryCore(std::size_t count, const std::function<void(unsigned, std::size_t)>& work)
{
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < workers(); ++t)
        threads.emplace_back([&, t] {
            for (std::size_t i; (i = next++) < count;)
                work(t, i);
        });
    for (auto& thread : threads)
        thread.join();
}

void progress(std::size_t done, std::size_t of)
{
    static std::mutex mutex;
    if (done % 100'000 == 0) {
        std::lock_guard lock(mutex);
        std::fprintf(stderr, "%zu of %zu\n", done, of);
    }
}

// The canonical keys of the open positions one mark on from `layer`'s,
// sorted, each once.
std::vector<std::uint64_t> nextLayer(const std::vector<std::uint64_t>& layer)
{
    std::vector<std::vector<std::uint64_t>> found(workers());
    onEveryCore(layer.size(), [&](unsigned worker, std::size_t i) {
        const Position position = positionOfKey(layer[i]);
        for (Bits rest = position.empty(); rest; rest &= rest - 1) {
            const int cell = lowestCell(rest);
            if (position.winsAt(cell))
                continue;
            Position child = position;
            child.play(cell);
            found[worker].push_back(canonicalKey(child));
        }
    });
    std::vector<std::uint64_t> keys;
    for (const auto& some : found)
        keys.insert(keys.end(), some.begin(), some.end());
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// Every open position's canonical key, layer by layer: layers[m] holds
// those with m marks, up to `marks`.
std::vector<std::vector<std::uint64_t>> layersTo(int marks)
{
    std::vector<std::vector<std::uint64_t>> layers{{canonicalKey(Position{})}};
    while (static_cast<int>(layers.size()) <= marks)
        layers.push_back(nextLayer(layers.back()));
    return layers;
}

void printOpeningTable()
{
    std::vector<std::uint64_t> keys;
    for (const auto& layer : layersTo(kTableMoves))
        keys.insert(keys.end(), layer.begin(), layer.end());
    std::sort(keys.begin(), keys.end());
    std::vector<TableEntry> entries(keys.size());
    std::vector<Solver> solvers(workers());
    std::atomic<std::size_t> done{0};
    onEveryCore(keys.size(), [&](unsigned worker, std::size_t i) {
        Solver& solver = solvers[worker];
        const Position canonical = positionOfKey(keys[i]);
        const Value v = solver.value(canonical);
        Bits best = 0;
        for (int cell : v.best)
            best |= cellBit(cell);
        entries[i] = {keys[i], static_cast<std::int8_t>(solver.score(canonical)), best};
        progress(++done, keys.size());
    });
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

void printHardTable()
{
    const std::vector<std::uint64_t> keys = std::move(layersTo(kHardMarks).back());
    // Each position from an empty table of its own, so that its cost is the
    // same whichever worker meets it, and after whichever others.
    std::vector<std::optional<ScoreEntry>> costly(keys.size());
    std::atomic<std::size_t> done{0};
    onEveryCore(keys.size(), [&](unsigned, std::size_t i) {
        Solver solver(kHardTableBits);
        const int score = solver.score(positionOfKey(keys[i]), std::nullopt, Solver::Probes::SignFirst);
        if (solver.nodes() > kHardNodes)
            costly[i] = ScoreEntry{keys[i], static_cast<std::int8_t>(score)};
        progress(++done, keys.size());
    });
    const auto held = static_cast<std::size_t>(std::count_if(costly.begin(), costly.end(), [](const auto& e) {
        return e.has_value();
    }));
    std::printf("// Made by make_opening_table hard: %zu of the %zu positions with %d marks, those that took\n"
                "// the solver more than %llu nodes.\n",
                held, keys.size(), kHardMarks, static_cast<unsigned long long>(kHardNodes));
    std::printf("#define TESSARIND_HARD_MARKS %d\n#define TESSARIND_HARD_NODES %llu\n"
                "#define TESSARIND_HARD_TABLE_BITS %d\n#define TESSARIND_HARD_SYMMETRIES %d\n"
                "#define TESSARIND_HARD_KEY_LAYOUT %d\n",
                kHardMarks, static_cast<unsigned long long>(kHardNodes), kHardTableBits, kSymmetries,
                kTableKeyLayout);
    for (const auto& e : costly)
        if (e)
            std::printf("{0x%016llxull, %d},\n", static_cast<unsigned long long>(e->key), e->score);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "hard") == 0)
        printHardTable();
    else
        printOpeningTable();
}
