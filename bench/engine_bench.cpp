// The engine's figures: the solver on the empty board, on the hardest
// five-mark positions and on positions after random moves,
// each level's time per move, a tournament between the levels and a random
// mover, and the memory each level holds.
#include "analysis.h"
#include "levels.h"
#include "exact.h"
#include "opening_table.h"
#include "positions.h"
#include "puzzles.h"
#include "perfect_line.h"
#include "review.h"
#include "solver.h"
#include "solver_text.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <mutex>
#include <condition_variable>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace tessarind::engine;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * v.size()))];
}

// The least time of three runs of `solve`, each given a fresh solver, and
// the nodes that solver searched.
struct Timed {
    double seconds;
    std::uint64_t nodes;
};

Timed leastOfThree(const std::function<void(Solver&)>& solve)
{
    Timed least{1e9, 0};
    for (int run = 0; run < 3; ++run) {
        Solver solver;
        const auto start = Clock::now();
        solve(solver);
        least.seconds = std::min(least.seconds, seconds(start));
        least.nodes = solver.nodes();
    }
    return least;
}

// The position after `marks` random moves, or nothing if one of them
// completed a line.
std::optional<Position> randomOpenPosition(std::mt19937_64& random, int marks)
{
    Position p;
    for (int m = 0; m < marks; ++m) {
        std::vector<int> free;
        for (int c = 1; c <= 32; ++c)
            if (p.empty() & cellBit(c))
                free.push_back(c);
        const int c = free[random() % free.size()];
        if (p.winsAt(c))
            return std::nullopt;
        p.play(c);
    }
    return p;
}

using Mover = std::function<int(const Position&)>;

struct Player {
    std::string name;
    std::function<Mover(std::uint64_t seed)> make;
};

struct Result {
    int winner;  // 0 draw, 1 the first player, 2 the second
    int length;
};

// The slowest move a player made, and the cells played before it.
struct Slowest {
    double seconds = 0;
    std::string before;
};

Result playGame(const Mover& first, const Mover& second, std::vector<double>* firstTimes,
                std::vector<double>* secondTimes, Slowest* firstSlowest, Slowest* secondSlowest)
{
    Position p;
    std::string played;
    for (;;) {
        const bool firstToMove = p.xToMove();
        const auto start = Clock::now();
        const int c = (firstToMove ? first : second)(p);
        const double took = seconds(start);
        (firstToMove ? firstTimes : secondTimes)->push_back(took);
        Slowest* slowest = firstToMove ? firstSlowest : secondSlowest;
        if (took > slowest->seconds)
            *slowest = {took, played.empty() ? "the empty board" : played};
        played += (played.empty() ? "" : " ") + std::to_string(c);
        const bool won = p.winsAt(c);
        p.play(c);
        if (won)
            return {firstToMove ? 1 : 2, p.moves()};
        if (p.moves() == 32)
            return {0, 32};
    }
}


// The hardest five-mark positions, each from a fresh solver (which never
// reads the opening table, though the game finds them there), every best
// move found: its nodes and the least time of three runs, so that a change
// to the search shows its effect position by position. False if a position
// is not open.
bool benchHard()
{
    const char* const hard[] = {
        // Slow to solve in the past.
        "30 12 32 31 4", "8 7 28 27 26", "19 30 29 20 21", "2 31 24 1 30",
        // The ten five-mark positions that took the most nodes, as
        // `engine_bench slowest` found them when the table held fewer.
        "1 2 9 10 11", "1 2 3 12 13", "1 2 18 27 20", "1 2 3 10 9", "1 2 11 28 29",
        "1 9 10 28 11", "1 3 11 10 12", "1 2 9 16 15", "9 1 10 11 12", "1 2 9 28 29",
    };
    std::printf("solver, the hardest five-mark positions (least of 3 runs):\n");
    double slowest = 0, total = 0;
    std::uint64_t nodes = 0;
    for (const char* cells : hard) {
        const Reading reading = readLine(cells);
        if (!reading.open)
            return false;
        const Timed t = leastOfThree([&](Solver& solver) { solver.value(reading.position); });
        slowest = std::max(slowest, t.seconds);
        total += t.seconds;
        nodes += t.nodes;
        std::printf("  %-22s %.3f s, %.2f M nodes\n", cells, t.seconds, t.nodes / 1e6);
    }
    std::printf("  all %zu: %.3f s, %.2f M nodes; slowest %.3f s\n", std::size(hard), total, nodes / 1e6, slowest);
    return true;
}

// Every five-mark position, one of each symmetric set, solved from a fresh
// solver on every core: the ten that take the most nodes, as move lists for
// the list above.
void benchSlowest()
{
    std::vector<Position> positions;
    {
        std::set<std::uint64_t> seen;
        std::vector<Position> layer{Position{}};
        for (int marks = 1; marks <= 5; ++marks) {
            std::vector<Position> next;
            for (const Position& p : layer)
                for (Bits rest = p.empty(); rest; rest &= rest - 1) {
                    Position child = p;
                    child.play(lowestCell(rest));  // no line is complete this early
                    if (seen.insert(canonicalKey(child)).second)
                        next.push_back(child);
                }
            layer = std::move(next);
        }
        positions = std::move(layer);
    }
    std::vector<std::uint64_t> nodes(positions.size());
    std::atomic<std::size_t> next{0};
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        threads.emplace_back([&] {
            for (std::size_t i; (i = next++) < positions.size();) {
                Solver solver;
                solver.value(positions[i]);
                nodes[i] = solver.nodes();
            }
        });
    for (auto& t : threads)
        t.join();
    std::vector<std::size_t> order(positions.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::partial_sort(order.begin(), order.begin() + 10, order.end(),
                      [&](std::size_t a, std::size_t b) { return nodes[a] > nodes[b]; });
    std::printf("the %zu five-mark positions, solved in %.1f s; the ten with the most nodes:\n",
                positions.size(), seconds(start));
    for (std::size_t k = 0; k < 10; ++k) {
        // The other side made the last move: it is X, with three marks.
        const Position& p = positions[order[k]];
        std::vector<int> x, o;
        for (Bits rest = p.other(); rest; rest &= rest - 1)
            x.push_back(lowestCell(rest));
        for (Bits rest = p.current(); rest; rest &= rest - 1)
            o.push_back(lowestCell(rest));
        std::printf("  \"%d %d %d %d %d\": %.2f M nodes\n", x[0], o[0], x[1], o[1], x[2], nodes[order[k]] / 1e6);
    }
}

// What each search rule saves: the nodes and time of each standard set of
// positions with every rule, and with each rule switched off in turn. Each
// position from a fresh solver, the least time of three runs.
void benchRules()
{
    struct Set {
        const char* name;
        std::vector<Position> positions;
    };
    std::vector<Set> sets;
    sets.push_back({"empty board", {Position{}}});
    sets.push_back({"the draw 3 2 18 17 24", {readLine("3 2 18 17 24").position}});
    Set hard{"four hard five-mark positions", {}};
    for (const char* cells : {"8 7 28 27 26", "2 31 24 1 30", "19 30 29 20 21", "30 12 32 31 4"})
        hard.positions.push_back(readLine(cells).position);
    sets.push_back(hard);
    // As the batch below: random positions of six and seven marks.
    Set batch{"2,000 random positions of 6 and 7 marks", {}};
    std::mt19937_64 cells(7);
    while (batch.positions.size() < 2000)
        if (const auto p = randomOpenPosition(cells, 6 + static_cast<int>(batch.positions.size() % 2)))
            batch.positions.push_back(*p);
    sets.push_back(batch);
    // Later in a round, where the computer and the hints mostly search.
    Set late{"3,000 random positions of 10 to 20 marks", {}};
    while (late.positions.size() < 3000)
        if (const auto p = randomOpenPosition(cells, 10 + static_cast<int>(late.positions.size() % 11)))
            late.positions.push_back(*p);
    sets.push_back(late);

    const auto measure = [](const Set& set, Rules rules) {
        Timed total{0, 0};
        for (const Position& p : set.positions) {
            Timed least{1e9, 0};
            for (int run = 0; run < 3; ++run) {
                Solver solver(Solver::kDefaultTableBits, rules);
                const auto start = Clock::now();
                solver.value(p);
                least.seconds = std::min(least.seconds, seconds(start));
                least.nodes = solver.nodes();
            }
            total.seconds += least.seconds;
            total.nodes += least.nodes;
        }
        return total;
    };
    std::printf("search rules: nodes and time with every rule, and what each saves (the share of its set's\n"
                "nodes and time that switching it off adds):\n");
    for (const Set& set : sets) {
        const Timed all = measure(set, Rules::all());
        std::printf("  %s: %llu nodes, %.3f s with every rule\n", set.name,
                    static_cast<unsigned long long>(all.nodes), all.seconds);
        for (int r = 0; r < kRuleCount; ++r) {
            const auto rule = static_cast<Rule>(r);
            const Timed without = measure(set, Rules::all().without(rule));
            std::printf("    %-22s off: %11llu nodes, %7.3f s; saves %5.1f%% of nodes, %5.1f%% of time\n",
                        ruleName(rule), static_cast<unsigned long long>(without.nodes), without.seconds,
                        100.0 * (double(without.nodes) - double(all.nodes)) / double(without.nodes),
                        100.0 * (without.seconds - all.seconds) / without.seconds);
        }
    }
}

// The analysis of every free cell on the pool of every core, over the
// positions of rounds played medium against medium and perfect against
// perfect: the first value's time and all values', the memory the pool's
// tables add, a whole round's review (every position of it analysed in
// turn), and how soon a cancelled analysis stops.
// Twenty rounds, medium against medium and perfect against perfect: each
// round's open positions, and its moves.
struct BenchRounds {
    std::vector<std::vector<Position>> positions;
    std::vector<std::vector<int>> moves;
};
BenchRounds benchRounds()
{
    BenchRounds rounds;
    for (const Level level : {Level::Medium, Level::Perfect})
        for (int game = 0; game < 10; ++game) {
            Opponent first(level, 100 + game), second(level, 200 + game);
            std::vector<Position> round;
            std::vector<int> moves;
            Position p;
            while (p.moves() < kCells) {
                round.push_back(p);
                const int c = (p.moves() % 2 ? second : first).chooseMove(p);
                moves.push_back(c);
                if (p.winsAt(c))
                    break;
                p.play(c);
            }
            rounds.positions.push_back(round);
            rounds.moves.push_back(moves);
        }
    return rounds;
}

// The five five-mark positions that take the solver longest.
constexpr std::array<const char*, 5> kHardestFive = {"8 7 28 27 26", "2 31 24 1 30", "19 30 29 20 21",
                                                     "30 12 32 31 4", "1 2 3 12 13"};

// The line of perfect play for every position of the twenty rounds, as the
// game finds it on one thread with a solver that lives as long as the
// window, and for the hardest positions with a fresh solver each.
void benchLine()
{
    const BenchRounds bench = benchRounds();
    std::vector<double> times;
    std::size_t longest = 0;
    Solver solver;
    for (const auto& round : bench.positions)
        for (const Position& p : round) {
            const auto start = Clock::now();
            const PerfectLine line = perfectLine(solver, p);
            times.push_back(seconds(start));
            longest = std::max(longest, line.moves.size());
        }
    std::printf("the line of perfect play, on one thread, %zu positions of 20 rounds (up to %zu moves):\n",
                times.size(), longest);
    std::printf("  median %.2f ms, 99th percentile %.1f ms, max %.1f ms\n", percentile(times, 0.5) * 1e3,
                percentile(times, 0.99) * 1e3, percentile(times, 1.0) * 1e3);
    std::vector<double> hard;
    for (const char* cells : kHardestFive) {
        Solver fresh;
        const auto start = Clock::now();
        perfectLine(fresh, readLine(cells).position);
        hard.push_back(seconds(start));
    }
    std::printf("  the five hardest five-mark positions, a fresh solver each: max %.1f ms\n",
                percentile(hard, 1.0) * 1e3);
}

// The cores this process may run on, as the game's pool sees a machine.
std::vector<int> allowedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set))
                cores.push_back(c);
    return cores;
}

// Runs `work` on the first `count` of `cores` only, as on a machine with
// that many, then on all of them again.
void onCores(const std::vector<int>& cores, std::size_t count, const std::function<void()>& work)
{
    const auto pin = [](const std::vector<int>& use) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int c : use)
            CPU_SET(c, &set);
        sched_setaffinity(0, sizeof set, &set);
    };
    pin({cores.begin(), cores.begin() + static_cast<std::ptrdiff_t>(std::min(count, cores.size()))});
    work();
    pin(cores);
}

void benchAnalysisWith(int threads);

// What the player waits for after a move, beyond the analysis, at every
// position of the twenty rounds: the perfect computer's reply, one computer
// for each side kept for the round as the game keeps it, and a hint from a
// solver kept for them all.
void benchReplies()
{
    const BenchRounds bench = benchRounds();
    std::vector<double> replies, hints;
    Solver hinter;
    for (std::size_t r = 0; r < bench.positions.size(); ++r) {
        Opponent sides[2] = {Opponent(Level::Perfect, 300 + r), Opponent(Level::Perfect, 400 + r)};
        for (const Position& p : bench.positions[r]) {
            auto start = Clock::now();
            sides[p.moves() % 2].chooseMove(p);
            replies.push_back(seconds(start));
            start = Clock::now();
            cheapestBestMove(hinter, p);
            hints.push_back(seconds(start));
        }
    }
    std::printf("the perfect computer's reply, %zu positions of 20 rounds: median %.2f ms, 99th percentile %.1f ms, "
                "max %.1f ms\n",
                replies.size(), percentile(replies, 0.5) * 1e3, percentile(replies, 0.99) * 1e3,
                percentile(replies, 1.0) * 1e3);
    std::printf("a hint, the same positions: median %.2f ms, 99th percentile %.1f ms, max %.1f ms\n",
                percentile(hints, 0.5) * 1e3, percentile(hints, 0.99) * 1e3, percentile(hints, 1.0) * 1e3);
}

// The analysis as the game runs it, every core but one for the pool, and
// the computer's reply and a hint: on every core this process may use, then
// on two of them.
void benchAnalysis()
{
    const std::vector<int> cores = allowedCores();
    std::printf("on every core (%zu):\n", cores.size());
    benchAnalysisWith(std::max(1, static_cast<int>(cores.size()) - 1));
    benchReplies();
    if (cores.size() > 2) {
        std::printf("on two cores:\n");
        onCores(cores, 2, [] {
            benchAnalysisWith(1);
            benchReplies();
        });
    }
}

void benchAnalysisWith(int threads)
{
    ParallelAnalysis pool(threads);
    const BenchRounds bench = benchRounds();
    const std::vector<std::vector<Position>>& rounds = bench.positions;
    const std::vector<std::vector<int>>& roundMoves = bench.moves;
    std::vector<double> firsts, alls, reviews;
    for (const auto& round : rounds) {
        const auto reviewStart = Clock::now();
        for (const Position& p : round) {
            std::mutex mutex;
            std::condition_variable done;
            std::size_t found = 0;
            double first = 0;
            const std::size_t cells = static_cast<std::size_t>(kCells - p.moves());
            const auto start = Clock::now();
            pool.start(p, [&](const MoveValue&) {
                std::lock_guard lock(mutex);
                if (found++ == 0)
                    first = seconds(start);
                if (found == cells)
                    done.notify_one();
            });
            std::unique_lock lock(mutex);
            done.wait(lock, [&] { return found == cells; });
            alls.push_back(seconds(start));
            firsts.push_back(first);
        }
        reviews.push_back(seconds(reviewStart));
    }
    std::printf("analysis on %d thread%s, %zu positions of 20 rounds (medium and perfect play):\n", pool.threads(),
                pool.threads() == 1 ? "" : "s", alls.size());
    std::printf("  first value: median %.2f ms, max %.1f ms\n", percentile(firsts, 0.5) * 1e3,
                percentile(firsts, 1.0) * 1e3);
    std::printf("  all values: median %.2f ms, 99th percentile %.1f ms, max %.1f ms\n", percentile(alls, 0.5) * 1e3,
                percentile(alls, 0.99) * 1e3, percentile(alls, 1.0) * 1e3);
    std::printf("  the pool's tables: %.1f MiB\n", pool.tableBytes() / 1048576.0);
    std::printf("review of a whole round: median %.3f s, max %.3f s\n", percentile(reviews, 0.5),
                percentile(reviews, 1.0));
    // The game's review: each move and a best one, on one thread beside the
    // window, with a solver of its own that lives as long as the window.
    std::vector<double> judged;
    Solver reviewer;
    for (const auto& moves : roundMoves) {
        const auto start = Clock::now();
        reviewRound(reviewer, {}, moves);
        judged.push_back(seconds(start));
    }
    std::printf("the game's review of a round, on one thread: median %.3f s, max %.3f s\n",
                percentile(judged, 0.5), percentile(judged, 1.0));
    // Cancelled a few milliseconds into the hardest positions.
    std::vector<double> stops;
    for (const char* cells : kHardestFive) {
        pool.start(readLine(cells).position, [](const MoveValue&) {});
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto start = Clock::now();
        pool.cancel();
        stops.push_back(seconds(start));
    }
    std::printf("a cancelled analysis stops within %.2f ms (max of 5)\n", percentile(stops, 1.0) * 1e3);
}

// The hint: a best move of a position met in play, from the table or the
// solver; positions of perfect against random play, every length. False
// when a hint names a played cell.
bool benchHint()
{
    std::vector<double> times;
    Solver solver;
    Opponent perfect(Level::Perfect, 7), easy(Level::Easy, 8);
    for (int game = 0; game < 20; ++game) {
        Position p;
        for (int m = 0; m < 24; ++m) {
            const auto start = Clock::now();
            const BestMove best = cheapestBestMove(solver, p);
            times.push_back(seconds(start));
            if (!(p.empty() & cellBit(best.cell)))
                return false;
            const int c = (m + game) % 2 ? perfect.chooseMove(p) : easy.chooseMove(p);
            if (p.winsAt(c))
                break;
            p.play(c);
        }
    }
    std::printf("hint, %zu positions of 0 to 23 marks: median %.2f ms, max %.1f ms\n", times.size(),
                percentile(times, 0.5) * 1e3, percentile(times, 1.0) * 1e3);
    return true;
}

// Making a puzzle: random positions judged until one of each length turns
// up, as make_puzzles does ahead.
void benchPuzzleMaking()
{
    std::vector<std::vector<double>> times(kMaxWinIn + 1);
    Solver solver;
    std::mt19937_64 positions(11);
    for (int made = 0; made < 50; ++made) {
        std::vector<bool> have(kMaxWinIn + 1, false);
        auto start = Clock::now();
        for (int left = kMaxWinIn - kMinWinIn + 1; left > 0;) {
            const auto puzzle = judgeRandomPosition(solver, positions);
            if (puzzle && !have[puzzle->winIn]) {
                have[puzzle->winIn] = true;
                times[puzzle->winIn].push_back(seconds(start));
                --left;
            }
        }
    }
    for (int n = kMinWinIn; n <= kMaxWinIn; ++n)
        std::printf("puzzle, win in %d: found in median %.2f ms, max %.1f ms (50 searches)\n", n,
                    percentile(times[n], 0.5) * 1e3, percentile(times[n], 1.0) * 1e3);
}

// The solver alone, on the empty board, the hard positions, many easy ones
// and after random moves. False when an answer is not the known one.
bool benchSolver(std::mt19937_64& random)
{
    // The solver alone, with no opening table.
    {
        std::vector<double> times;
        std::uint64_t nodes = 0;
        for (int run = 0; run < 3; ++run) {
            Solver solver;
            const auto start = Clock::now();
            const Value v = solver.value(Position{});
            times.push_back(seconds(start));
            nodes = solver.nodes();
            if (v.movesLeft != 19)
                return false;
        }
        std::printf("solver, empty board with every best move: median %.2f s, %llu nodes, table %.1f MiB\n",
                    percentile(times, 0.5), static_cast<unsigned long long>(nodes), Solver().tableBytes() / 1048576.0);
        Solver solver;
        solver.value(readLine("3 2 18 17 24").position);
        std::printf("solver, the draw after 3 2 18 17 24 with every best move: %llu nodes\n",
                    static_cast<unsigned long long>(solver.nodes()));
    }
    if (!benchHard())
        return false;
    // Many easy positions: random six- and seven-mark positions answered in
    // turn by one solver, as the solver program answers its lines.
    {
        std::mt19937_64 cells(7);
        std::vector<Position> positions;
        while (positions.size() < 2000)
            if (const auto p = randomOpenPosition(cells, 6 + static_cast<int>(positions.size() % 2)))
                positions.push_back(*p);
        const Timed t = leastOfThree([&](Solver& solver) {
            for (const Position& p : positions)
                exactValue(solver, p);
        });
        std::printf("solver, %zu random positions of 6 and 7 marks in turn: %.3f ms a position, %.0f nodes a "
                    "position (least of 3 runs)\n",
                    positions.size(), t.seconds / positions.size() * 1e3, double(t.nodes) / positions.size());
    }
    for (int marks : {4, 8, 12, 16}) {
        std::vector<double> times;
        Solver solver;
        while (times.size() < 40)
            if (const auto p = randomOpenPosition(random, marks)) {
                const auto start = Clock::now();
                solver.value(*p);
                times.push_back(seconds(start));
            }
        std::printf("solver, after %2d random moves: median %.3f ms, max %.3f ms (40 positions)\n", marks,
                    percentile(times, 0.5) * 1e3, *std::max_element(times.begin(), times.end()) * 1e3);
    }
    return true;
}

// A tournament of `games` games for each pair of levels and a random mover,
// and each one's time per move.
void benchTournament(int games, std::mt19937_64& random)
{
    const auto levelPlayer = [](Level level) {
        return Player{std::string(levelName(level)), [level](std::uint64_t seed) {
                          auto o = std::make_shared<Opponent>(level, seed);
                          return Mover([o](const Position& p) { return o->chooseMove(p); });
                      }};
    };
    const Player randomMover{"random", [](std::uint64_t seed) {
                                 auto r = std::make_shared<std::mt19937_64>(seed);
                                 return Mover([r](const Position& p) {
                                     std::vector<int> free;
                                     for (int c = 1; c <= 32; ++c)
                                         if (p.empty() & cellBit(c))
                                             free.push_back(c);
                                     return free[(*r)() % free.size()];
                                 });
                             }};
    const std::vector<Player> players{levelPlayer(Level::Perfect), levelPlayer(Level::Medium),
                                      levelPlayer(Level::Easy), randomMover};

    std::map<std::string, std::vector<double>> moveTimes;
    std::map<std::string, Slowest> slowest;
    std::printf("\ntournament, %d games a pair, the first player drawn at random each game\n", games);
    std::printf("%-8s vs %-8s  %6s %6s %6s  %s\n", "player", "other", "wins", "losses", "draws", "mean length");
    for (std::size_t a = 0; a < players.size(); ++a)
        for (std::size_t b = a + 1; b < players.size(); ++b) {
            int wins = 0, losses = 0, draws = 0, length = 0;
            for (int g = 0; g < games; ++g) {
                const Mover pa = players[a].make(random());
                const Mover pb = players[b].make(random());
                const bool aFirst = random() & 1;
                auto& ta = moveTimes[players[a].name];
                auto& tb = moveTimes[players[b].name];
                auto& sa = slowest[players[a].name];
                auto& sb = slowest[players[b].name];
                const Result r = aFirst ? playGame(pa, pb, &ta, &tb, &sa, &sb) : playGame(pb, pa, &tb, &ta, &sb, &sa);
                length += r.length;
                if (r.winner == 0)
                    ++draws;
                else if ((r.winner == 1) == aFirst)
                    ++wins;
                else
                    ++losses;
            }
            std::printf("%-8s vs %-8s  %6d %6d %6d  %.1f  (%.1f%% won)\n", players[a].name.c_str(),
                        players[b].name.c_str(), wins, losses, draws, double(length) / games,
                        100.0 * wins / games);
        }

    std::printf("\ntime per move over every tournament game (the move must show within 0.5 s; 0.4 s of it is the pause)\n");
    for (const Player& p : players) {
        const auto& t = moveTimes[p.name];
        std::printf("%-8s %7zu moves: median %.3f ms, 99th percentile %.3f ms, max %.3f ms (after %s)\n",
                    p.name.c_str(), t.size(), percentile(t, 0.5) * 1e3, percentile(t, 0.99) * 1e3,
                    *std::max_element(t.begin(), t.end()) * 1e3, slowest[p.name].before.c_str());
    }
}

// What the levels and the analysis hold in memory.
void benchMemory()
{
    const long before = tessarind::testing::residentKiB();
    {
        Opponent perfect(Level::Perfect, 1);
        perfect.chooseMove(Position{});
        std::printf("\nresident memory: %ld KiB before a perfect opponent exists, %ld KiB with one "
                    "(its table %.1f MiB; easy and medium hold none; the opening table is %.0f KiB in "
                    "the program, and the analysis's costly seven-mark positions %.0f KiB)\n",
                    before, tessarind::testing::residentKiB(), Solver().tableBytes() / 1048576.0,
                    openingTable().size() * sizeof(TableEntry) / 1024.0,
                    hardTable().size() * sizeof(ScoreEntry) / 1024.0);
    }
    {
        const long poolBefore = tessarind::testing::residentKiB();
        benchAnalysis();
        std::printf("resident memory the analysis added: %ld KiB\n", tessarind::testing::residentKiB() - poolBefore);
    }
    benchLine();
}

} // namespace

int main(int argc, char** argv)
{
    // "rules", "analysis", "line", "hard" or "slowest" alone: only those figures.
    if (argc > 1 && std::string(argv[1]) == "rules") {
        benchRules();
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "analysis") {
        benchAnalysis();
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "line") {
        benchLine();
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "hard")
        return benchHard() ? 0 : 1;
    if (argc > 1 && std::string(argv[1]) == "slowest") {
        benchSlowest();
        return 0;
    }
    const int games = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::mt19937_64 random(20261218);
    if (!benchHint())
        return 1;
    benchPuzzleMaking();
    if (!benchSolver(random))
        return 1;
    benchTournament(games, random);
    benchMemory();
    benchRules();
}
