// The search engine against an independent brute force, the board's
// symmetries, the opening table, the levels and the solver's language.
#include "analysis.h"
#include "board.h"
#include "levels.h"
#include "exact.h"
#include "opening_table.h"
#include "perfect_line.h"
#include "position.h"
#include "puzzles.h"
#include "review.h"
#include "solver.h"
#include "solver_text.h"
#include "transposition_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <mutex>
#include <future>
#include <bit>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace tessarind;
using namespace tessarind::engine;

namespace {

// Plain minimax over a board of marks, with no pruning and no table, judged
// only through the rules' line table: the oracle the engine must agree with.
struct Oracle {
    std::array<int, 33> board{};  // 0 empty, 1 the side that moved first, 2 the other
    // The rules' lines through each cell.
    std::array<std::vector<Line>, 33> through = [] {
        std::array<std::vector<Line>, 33> t;
        for (const Line& line : winningLines())
            for (int c : line.cells)
                t[c].push_back(line);
        return t;
    }();

    bool completes(int cell, int mark) const
    {
        return std::any_of(through[cell].begin(), through[cell].end(), [&](const Line& line) {
            return std::all_of(line.cells.begin(), line.cells.end(),
                               [&](int c) { return c == cell || board[c] == mark; });
        });
    }

    // The score of playing `cell`, for the side to move.
    int scoreOfMove(int cell, int moves)
    {
        const int mark = moves % 2 + 1;
        if (completes(cell, mark))
            return 33 - (moves + 1);
        board[cell] = mark;
        const int s = -minimax(moves + 1);
        board[cell] = 0;
        return s;
    }

    // Score for the side to move, as the engine defines it.
    int minimax(int moves)
    {
        if (moves == 32)
            return 0;
        int best = -100;
        for (int c = 1; c <= 32; ++c)
            if (!board[c])
                best = std::max(best, scoreOfMove(c, moves));
        return best;
    }

    Value value(int moves)
    {
        std::array<int, 33> scores{};
        int best = -100;
        for (int c = 1; c <= 32; ++c)
            if (!board[c])
                best = std::max(best, scores[c] = scoreOfMove(c, moves));
        Value v = valueOfScore(best, moves);
        for (int c = 1; c <= 32; ++c)
            if (!board[c] && scores[c] == best)
                v.best.push_back(c);
        return v;
    }
};

// A round of random moves that stops before any move completes a line.
std::vector<int> randomOpenRound(std::mt19937_64& random, int length)
{
    std::vector<int> cells;
    Position p;
    while (static_cast<int>(cells.size()) < length) {
        std::vector<int> quiet;
        for (int c = 1; c <= 32; ++c)
            if ((p.empty() & cellBit(c)) && !p.winsAt(c))
                quiet.push_back(c);
        if (quiet.empty())
            return randomOpenRound(random, length);
        const int c = quiet[random() % quiet.size()];
        p.play(c);
        cells.push_back(c);
    }
    return cells;
}

Position positionOf(const std::vector<int>& cells)
{
    Position p;
    for (int c : cells)
        p.play(c);
    return p;
}

std::string textOf(const Value& v)
{
    std::string t = std::to_string(static_cast<int>(v.outcome)) + "/" + std::to_string(v.movesLeft) + ":";
    for (int c : v.best)
        t += " " + std::to_string(c);
    return t;
}

} // namespace

// The table holds only the sizes its key split supports, and a bucket's
// two entries: the first keeps the position with the fewest marks.
TEST(EngineTable, SizesAndTheBucketsReplacementPolicy)
{
    EXPECT_THROW(TranspositionTable(0), std::invalid_argument);
    EXPECT_THROW(TranspositionTable(25), std::invalid_argument);
    EXPECT_EQ(TranspositionTable(1).bytes(), 2 * sizeof(TranspositionTable::Entry));
    TranspositionTable table(1);  // one bucket: every key shares it
    const std::uint64_t few = 0b11, more = 0b111, most = 0b1111;
    table.store(more, -3, 5, 7);
    ASSERT_NE(table.find(more), nullptr);
    EXPECT_EQ(table.find(more)->move, 7);
    table.store(more, -1, 9, 8);  // narrowed to both bounds
    EXPECT_EQ(table.find(more)->lower, -1);
    EXPECT_EQ(table.find(more)->upper, 5);
    table.store(few, 0, 0, 1);    // fewer marks: first, the other moves on
    table.store(most, 0, 0, 2);   // more: evicts the second
    EXPECT_NE(table.find(few), nullptr);
    EXPECT_NE(table.find(most), nullptr);
    EXPECT_EQ(table.find(more), nullptr);
}

TEST(EnginePosition, LineMasksAreTheRulesLines)
{
    const auto& masks = lineMasks();
    ASSERT_EQ(masks.size(), winningLines().size());
    for (std::size_t i = 0; i < masks.size(); ++i) {
        Bits expected = 0;
        for (int c : winningLines()[i].cells)
            expected |= cellBit(c);
        EXPECT_EQ(masks[i], expected) << "line " << i;
    }
    for (int c = 1; c <= 32; ++c) {
        const auto& through = linesThrough()[c - 1];
        EXPECT_EQ(std::count_if(masks.begin(), masks.end(), [c](Bits m) { return m & cellBit(c); }), 7);
        for (Bits m : through)
            EXPECT_TRUE(m & cellBit(c)) << "cell " << c;
        EXPECT_EQ(std::set<Bits>(through.begin(), through.end()).size(), 7u) << "cell " << c;
    }
}

TEST(EnginePosition, CompletingCellsAreThoseThatFinishALine)
{
    std::mt19937_64 random(7);
    for (int trial = 0; trial < 5000; ++trial) {
        const Bits stones = static_cast<Bits>(random()) & static_cast<Bits>(random());
        const Bits empty = ~stones & static_cast<Bits>(random());
        Bits expected = 0;
        for (int c = 1; c <= 32; ++c)
            if (empty & cellBit(c))
                for (Bits m : lineMasks())
                    if ((m & cellBit(c)) && ((stones | cellBit(c)) & m) == m)
                        expected |= cellBit(c);
        ASSERT_EQ(completingCells(stones, empty), expected) << std::hex << stones << " " << empty;
    }
}

TEST(EnginePosition, LinePlanesFollowTheRulesTable)
{
    // Single cells first, so that a wrong turn shows as a wrong line and cell.
    for (int c = 1; c <= 32; ++c) {
        const auto planes = linePlanes(cellBit(c));
        for (int k = 0; k < 4; ++k)
            for (std::size_t i = 0; i < 56; ++i)
                ASSERT_EQ(planes[k] >> i & 1, winningLines()[i].cells[k] == c ? 1u : 0u)
                    << "cell " << c << ", line " << i << ", place " << k;
    }
    std::mt19937_64 random(11);
    for (int trial = 0; trial < 2000; ++trial) {
        const Bits stones = static_cast<Bits>(random());
        const LineSet lines = random() & kAllLines & random();
        const auto planes = linePlanes(stones);
        Bits cells = 0;
        for (std::size_t i = 0; i < 56; ++i) {
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(planes[k] >> i & 1, (stones & cellBit(winningLines()[i].cells[k])) ? 1u : 0u);
            if (lines >> i & 1)
                cells |= lineMasks()[i];
        }
        ASSERT_EQ(cellsOfLines(lines), cells) << std::hex << lines;
    }
}

// A tally raised stone by stone, as the search raises it, counts what the
// rules' lines hold.
TEST(EnginePosition, LineTallyCountsEachLinesStones)
{
    std::mt19937_64 random(12);
    for (int trial = 0; trial < 200; ++trial) {
        Bits stones = 0;
        LineTally tally;
        // The first player's stones of an open round: no line holds four.
        const auto cells = randomOpenRound(random, 1 + trial % 24);
        for (std::size_t i = 0; i < cells.size(); i += 2) {
            stones |= cellBit(cells[i]);
            tally = tally.plus(lineSetsThrough()[cells[i] - 1]);
        }
        const LineTally fresh = tallyLines(stones);
        for (std::size_t i = 0; i < 56; ++i) {
            const int held = std::popcount(stones & lineMasks()[i]);
            ASSERT_EQ((tally.any() >> i & 1) == 1, held > 0) << "line " << i;
            ASSERT_EQ((tally.two() >> i & 1) == 1, held == 2) << "line " << i;
            ASSERT_EQ((tally.three() >> i & 1) == 1, held == 3) << "line " << i;
            ASSERT_EQ(fresh.any() >> i & 1, tally.any() >> i & 1) << "line " << i;
            ASSERT_EQ(fresh.two() >> i & 1, tally.two() >> i & 1) << "line " << i;
            ASSERT_EQ(fresh.three() >> i & 1, tally.three() >> i & 1) << "line " << i;
        }
    }
}

TEST(EnginePosition, ThirtyTwoSymmetriesMapLinesOntoLines)
{
    const std::set<Bits> lines(lineMasks().begin(), lineMasks().end());
    const std::set<Bits> spiralsOneWay(lineMasks().begin() + 40, lineMasks().begin() + 48);
    std::set<std::vector<int>> images;
    for (int s = 0; s < kSymmetries; ++s) {
        std::vector<int> image;
        for (int c = 1; c <= 32; ++c)
            image.push_back(transformCell(c, s));
        images.insert(image);
        for (Bits m : lineMasks()) {
            const Bits t = static_cast<Bits>(transform(m, s));
            EXPECT_TRUE(lines.count(t)) << "symmetry " << s;
        }
        // A reflection swaps the two senses of spiral, and so does the flip
        // of the rings; both together keep them.
        const Bits firstSpiral = static_cast<Bits>(transform(lineMasks()[40], s));
        EXPECT_EQ(spiralsOneWay.count(firstSpiral) == 1, ((s & 8) != 0) == ((s & 16) != 0)) << "symmetry " << s;
        // The flip turns ring 1 into ring 4 and keeps the spoke.
        EXPECT_EQ(transformCell(1, s) > 24, s >= 16) << "symmetry " << s;
        for (int c = 1; c <= 32; ++c)
            EXPECT_EQ(transformCell(transformCell(c, s), inverseSymmetry(s)), c);
    }
    EXPECT_EQ(images.size(), 32u);
}

TEST(EngineSearch, AgreesWithPlainMinimaxOnLatePositions)
{
    std::mt19937_64 random(2026);
    Solver solver;
    int decided = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const auto cells = randomOpenRound(random, 21 + trial % 6);
        Oracle oracle;
        for (std::size_t i = 0; i < cells.size(); ++i)
            oracle.board[cells[i]] = static_cast<int>(i % 2 + 1);
        const Value expected = oracle.value(static_cast<int>(cells.size()));
        const Value got = solver.value(positionOf(cells));
        ASSERT_EQ(textOf(got), textOf(expected)) << "after " << ::testing::PrintToString(cells);
        decided += expected.outcome != Outcome::Draw;
    }
    // The sample holds wins and losses as well as draws.
    EXPECT_GT(decided, 30);
}

// Every free cell's value, against the plain minimax's score of that move.
TEST(EngineAnalysis, EveryMoveAgreesWithPlainMinimaxOnLatePositions)
{
    std::mt19937_64 random(26);
    Solver solver;
    for (int trial = 0; trial < 60; ++trial) {
        const auto cells = randomOpenRound(random, 21 + trial % 6);
        const int n = static_cast<int>(cells.size());
        Oracle oracle;
        for (int i = 0; i < n; ++i)
            oracle.board[cells[i]] = i % 2 + 1;
        std::vector<MoveValue> expected;
        for (int c = 1; c <= 32; ++c)
            if (!oracle.board[c]) {
                const Value v = valueOfScore(oracle.scoreOfMove(c, n), n);
                expected.push_back({c, v.outcome, v.movesLeft});
            }
        ASSERT_EQ(analyseMoves(solver, positionOf(cells)), expected) << "after " << ::testing::PrintToString(cells);
    }
}

// On and past the opening table: the best moves' entries are the
// position's own value, every other move's is worse.
TEST(EngineAnalysis, BestMovesCarryThePositionsValue)
{
    Solver solver;
    for (const std::vector<int>& cells : std::vector<std::vector<int>>{
             {}, {1}, {1, 9, 2}, {3, 2, 18, 17, 24}, {1, 9, 2, 10, 3, 11}}) {
        const Position position = positionOf(cells);
        const Value value = exactValue(solver, position);
        const int n = position.moves();
        const int score = scoreOfValue(value, n);
        const auto moves = analyseMoves(solver, position);
        ASSERT_EQ(moves.size(), static_cast<std::size_t>(32 - n));
        for (const MoveValue& m : moves) {
            const bool best = std::find(value.best.begin(), value.best.end(), m.cell) != value.best.end();
            const int s = scoreOfValue({m.outcome, m.movesLeft, {}}, n);
            EXPECT_EQ(s == score, best) << "cell " << m.cell << " after " << ::testing::PrintToString(cells);
            EXPECT_LE(s, score) << "cell " << m.cell << " after " << ::testing::PrintToString(cells);
        }
    }
}

// Six-mark positions whose costliest children the analysis reads from the
// table of seven-mark positions: every value is the one the solver gives
// the child, those read and those searched alike.
TEST(EngineAnalysis, ReadsTheCostlyChildrenAsTheSolverScoresThem)
{
    Solver analyser, checker;
    for (const char* line : {"23 15 7 22 8 1", "29 4 7 30 1 8", "32 31 27 26 19 11"}) {
        const Position position = readLine(line).position;
        const int n = position.moves();
        int read = 0;
        for (const MoveValue& m : analyseMoves(analyser, position)) {
            Position child = position;
            child.play(m.cell);
            read += hardScore(child).has_value();
            EXPECT_EQ(scoreOfValue({m.outcome, m.movesLeft, {}}, n), -checker.score(child))
                << "cell " << m.cell << " after " << line;
        }
        EXPECT_GE(read, 3) << line;
    }
}

// A move's kind from its value and the best one's, the mover's view.
struct KindCase {
    const char* name;
    MoveValue played, best;
    MoveKind kind;
};

class EngineReviewKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(EngineReviewKinds, FollowFromTheOutcomeAndItsDistance)
{
    EXPECT_EQ(kindOf(GetParam().played, GetParam().best), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(, EngineReviewKinds, ::testing::Values(
    KindCase{"sameCell", {4, Outcome::Win, 3}, {4, Outcome::Win, 3}, MoveKind::Best},
    KindCase{"anotherCellAsGood", {5, Outcome::Win, 3}, {4, Outcome::Win, 3}, MoveKind::Best},
    KindCase{"draw", {5, Outcome::Draw, 9}, {4, Outcome::Draw, 9}, MoveKind::Best},
    KindCase{"longestLoss", {5, Outcome::Loss, 6}, {4, Outcome::Loss, 6}, MoveKind::Best},
    KindCase{"slowerWin", {5, Outcome::Win, 7}, {4, Outcome::Win, 3}, MoveKind::Slower},
    KindCase{"quickerLoss", {5, Outcome::Loss, 2}, {4, Outcome::Loss, 6}, MoveKind::Slower},
    KindCase{"winToDraw", {5, Outcome::Draw, 9}, {4, Outcome::Win, 3}, MoveKind::Mistake},
    KindCase{"drawToLoss", {5, Outcome::Loss, 8}, {4, Outcome::Draw, 9}, MoveKind::Mistake},
    KindCase{"winToLoss", {5, Outcome::Loss, 2}, {4, Outcome::Win, 11}, MoveKind::Blunder}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole rounds: each move's kind, as a letter (Best, Slower, Mistake,
// blunder X), and where a move was not best, a best one's value.
struct RoundCase {
    const char* name;
    std::vector<int> moves;
    std::string kinds;
};

class EngineReviewRounds : public ::testing::TestWithParam<RoundCase> {};

TEST_P(EngineReviewRounds, JudgeEachMoveAgainstTheBestOne)
{
    const RoundCase& c = GetParam();
    Solver solver;
    const auto reviewed = reviewRound(solver, {}, c.moves);
    ASSERT_EQ(reviewed.size(), c.moves.size());
    std::string kinds;
    Position position;
    for (std::size_t i = 0; i < reviewed.size(); ++i) {
        const ReviewedMove& r = reviewed[i];
        kinds += "BSMX"[static_cast<int>(r.kind)];
        EXPECT_EQ(r.played.cell, c.moves[i]);
        // The played move's value and the best one's are the analysis' own.
        const auto all = analyseMoves(solver, position);
        const auto valueOf = [&](int cell) {
            return *std::find_if(all.begin(), all.end(), [cell](const MoveValue& m) { return m.cell == cell; });
        };
        EXPECT_EQ(r.played, valueOf(r.played.cell)) << "move " << i + 1;
        EXPECT_EQ(r.best, valueOf(r.best.cell)) << "move " << i + 1;
        const Value exact = exactValue(solver, position);
        EXPECT_EQ(r.best.outcome, exact.outcome) << "move " << i + 1;
        EXPECT_EQ(r.best.movesLeft, exact.movesLeft) << "move " << i + 1;
        position.play(c.moves[i]);
    }
    EXPECT_EQ(kinds, c.kinds);
}

INSTANTIATE_TEST_SUITE_P(, EngineReviewRounds, ::testing::Values(
    // Every kind, the round won on its last move.
    RoundCase{"everyKindWonOnTheLastMove", {23, 12, 24, 32, 28, 21, 8, 2, 17, 22, 18}, "BSBSMMXXBBB"},
    // A full board: the draw's moves are all best.
    RoundCase{"fullBoard", {32, 8, 22, 24, 18, 12, 27, 1, 25, 26, 16, 6, 7, 31, 11, 4, 9, 10, 14, 15, 5, 23, 28, 21, 3, 19, 29,
               30, 17, 2, 13, 20},
              "BSSSSSSSBBXSBMBBBBBBBBBBBBBBBBBB"}),
    [](const auto& info) { return std::string(info.param.name); });

// The pool finds what one solver finds, each cell once; cancelled, it hands
// back nothing more, and starts afresh.
TEST(EngineAnalysis, ThePoolFindsEachCellOnceAndStopsWhenCancelled)
{
    Solver solver;
    ParallelAnalysis pool(3, 12);
    for (const std::vector<int>& cells : std::vector<std::vector<int>>{
             {1, 9, 2}, {3, 2, 18, 17, 24}, {1, 9, 2, 10, 3, 11}, {8, 7, 28, 27, 26, 1, 2, 3, 4, 9}}) {
        const Position position = positionOf(cells);
        std::mutex mutex;
        std::vector<MoveValue> found;
        std::promise<void> all;
        const std::size_t expected = static_cast<std::size_t>(32 - position.moves());
        pool.start(position, [&](const MoveValue& m) {
            std::lock_guard lock(mutex);
            found.push_back(m);
            if (found.size() == expected)
                all.set_value();
        });
        ASSERT_EQ(all.get_future().wait_for(std::chrono::seconds(120)), std::future_status::ready);
        pool.cancel();
        std::sort(found.begin(), found.end(), [](const MoveValue& a, const MoveValue& b) { return a.cell < b.cell; });
        EXPECT_EQ(found, analyseMoves(solver, position)) << ::testing::PrintToString(cells);
    }
    // A hard position, cancelled at once: cancel() returns without waiting
    // for the search (a worker deaf to the stop would hold it), and nothing
    // of it arrives after, though the workers then analyse a position in
    // full: every value that comes is the new one's.
    std::atomic<int> after{0};
    std::atomic<bool> cancelled{false};
    pool.start(readLine("30 12 32 31 4").position, [&](const MoveValue&) {
        if (cancelled)
            ++after;
    });
    const auto asked = std::chrono::steady_clock::now();
    pool.cancel();
    const auto took = std::chrono::steady_clock::now() - asked;
    cancelled = true;
    EXPECT_LT(took, std::chrono::seconds(5));
    std::promise<void> all;
    std::mutex mutex;
    std::vector<MoveValue> next;
    const Position easy = positionOf({1, 9, 2});
    pool.start(easy, [&](const MoveValue& m) {
        std::lock_guard lock(mutex);
        next.push_back(m);
        if (next.size() == static_cast<std::size_t>(32 - easy.moves()))
            all.set_value();
    });
    ASSERT_EQ(all.get_future().wait_for(std::chrono::seconds(120)), std::future_status::ready);
    pool.cancel();
    EXPECT_EQ(after, 0);
    std::sort(next.begin(), next.end(), [](const MoveValue& a, const MoveValue& b) { return a.cell < b.cell; });
    EXPECT_EQ(next, analyseMoves(solver, easy));
}

// Positions whose value turns on one of the search's shortcuts, each
// against the plain minimax.
struct HardCase {
    const char* name;
    std::vector<int> cells;
};

class EngineHardCases : public ::testing::TestWithParam<HardCase> {};

TEST_P(EngineHardCases, AgreeWithPlainMinimax)
{
    const auto& cells = GetParam().cells;
    Oracle oracle;
    for (std::size_t i = 0; i < cells.size(); ++i)
        oracle.board[cells[i]] = static_cast<int>(i % 2 + 1);
    Solver solver;
    EXPECT_EQ(textOf(solver.value(positionOf(cells))), textOf(oracle.value(static_cast<int>(cells.size()))));
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineHardCases, ::testing::Values(
    // "X" wins on move 29 only by a quiet 2 or 3, each leaving two cells
    // that make two threats at once.
    HardCase{"quietWinOnMoveNPlus5", {12, 21, 31, 14, 15, 28, 18, 8, 29, 10, 32, 23, 22, 16, 17, 30, 9, 6, 7, 26,
                                      1, 25, 27, 24}},
    // "O" loses on move 29 at the latest by 19 or 24; 24 leads to the
    // position above.
    HardCase{"delayAgainstAQuietWin", {12, 21, 31, 14, 15, 28, 18, 8, 29, 10, 32, 23, 22, 16, 17, 30, 9, 6, 7, 26,
                                       1, 25, 27}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every rule of the search is exact on its own: without it the solver
// gives the same value, distance and best moves, only by searching more.
// The positions are random rounds, the same for every rule.
class EngineRules : public ::testing::TestWithParam<Rule> {
protected:
    // Rounds between two medium players, 8 to 16 moves in: balanced enough
    // that many are decided only far ahead.
    static const std::vector<std::vector<int>>& middlePositions()
    {
        static const auto positions = [] {
            std::vector<std::vector<int>> rounds;
            std::uint64_t seed = 1912;
            while (rounds.size() < 270) {
                Opponent first(Level::Medium, seed++), second(Level::Medium, seed++);
                const int length = 8 + static_cast<int>(rounds.size() % 9);
                std::vector<int> cells;
                Position p;
                while (static_cast<int>(cells.size()) < length) {
                    const int c = (cells.size() % 2 ? second : first).chooseMove(p);
                    if (p.winsAt(c))
                        break;
                    p.play(c);
                    cells.push_back(c);
                }
                if (static_cast<int>(cells.size()) == length)
                    rounds.push_back(cells);
            }
            return rounds;
        }();
        return positions;
    }

    // Late rounds, 22 to 25 marks, with the plain minimax's value of each.
    static const std::vector<std::pair<std::vector<int>, std::string>>& latePositions()
    {
        static const auto positions = [] {
            std::mt19937_64 random(1913);
            std::vector<std::pair<std::vector<int>, std::string>> rounds;
            for (int trial = 0; trial < 40; ++trial) {
                const auto cells = randomOpenRound(random, 22 + trial % 4);
                Oracle oracle;
                for (std::size_t i = 0; i < cells.size(); ++i)
                    oracle.board[cells[i]] = static_cast<int>(i % 2 + 1);
                rounds.emplace_back(cells, textOf(oracle.value(static_cast<int>(cells.size()))));
            }
            return rounds;
        }();
        return positions;
    }
};

TEST_P(EngineRules, SwitchedOffChangesNoAnswer)
{
    Solver all;
    Solver without(Solver::kDefaultTableBits, Rules::all().without(GetParam()));
    int searchedMore = 0;
    for (const auto& cells : middlePositions()) {
        const Position p = positionOf(cells);
        const std::uint64_t allBefore = all.nodes(), withoutBefore = without.nodes();
        all.clear();
        without.clear();
        ASSERT_EQ(textOf(without.value(p)), textOf(all.value(p))) << "after " << ::testing::PrintToString(cells);
        searchedMore += without.nodes() - withoutBefore != all.nodes() - allBefore;
    }
    // The rule has work to do on these positions: without it the search differs.
    EXPECT_GT(searchedMore, 0);
    std::printf("without %s: %llu nodes, %llu with every rule, on %d of %zu positions a different search\n",
                ruleName(GetParam()), static_cast<unsigned long long>(without.nodes()),
                static_cast<unsigned long long>(all.nodes()), searchedMore, middlePositions().size());
}

TEST_P(EngineRules, SwitchedOffAgreesWithPlainMinimaxOnLatePositions)
{
    Solver without(Solver::kDefaultTableBits, Rules::all().without(GetParam()));
    for (const auto& [cells, expected] : latePositions())
        ASSERT_EQ(textOf(without.value(positionOf(cells))), expected) << "after " << ::testing::PrintToString(cells);
}

std::vector<Rule> everyRule()
{
    std::vector<Rule> rules;
    for (int i = 0; i < kRuleCount; ++i)
        rules.push_back(static_cast<Rule>(i));
    return rules;
}

INSTANTIATE_TEST_SUITE_P(EachRule, EngineRules, ::testing::ValuesIn(everyRule()), [](const auto& info) {
    std::string name;
    bool capital = true;
    for (char c : std::string(ruleName(info.param))) {
        if (c == ' ')
            capital = true;
        else
            name += capital ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        capital = capital && c == ' ';
    }
    return name;
});

// A best move and any reply leave the side to move at least its score: with
// that score as the floor the search must still find the exact one, also
// when the reply was a mistake and the score is higher, and a best move.
TEST(EngineSearch, AScoreKnownToBeReachedStillGivesTheExactScore)
{
    std::mt19937_64 random(404);
    Solver solver;
    int raised = 0;
    for (int trial = 0; trial < 200; ++trial) {
        auto cells = randomOpenRound(random, 21 + trial % 5);
        const Position before = positionOf(cells);
        Oracle oracle;
        for (std::size_t i = 0; i < cells.size(); ++i)
            oracle.board[cells[i]] = static_cast<int>(i % 2 + 1);
        const Value v = oracle.value(static_cast<int>(cells.size()));
        const int floor = scoreOfValue(v, before.moves());
        const int best = v.best[random() % v.best.size()];
        Position after = before;
        if (after.winsAt(best))
            continue;
        after.play(best);
        std::vector<int> replies;
        for (int c = 1; c <= 32; ++c)
            if ((after.empty() & cellBit(c)) && !after.winsAt(c))
                replies.push_back(c);
        if (replies.empty() || after.moves() + 1 == 32)
            continue;
        const int reply = replies[random() % replies.size()];
        cells.push_back(best);
        cells.push_back(reply);
        Oracle later;
        for (std::size_t i = 0; i < cells.size(); ++i)
            later.board[cells[i]] = static_cast<int>(i % 2 + 1);
        const Value laterValue = later.value(static_cast<int>(cells.size()));
        const int exact = scoreOfValue(laterValue, static_cast<int>(cells.size()));
        ASSERT_GE(exact, floor);
        raised += exact > floor;
        ASSERT_EQ(solver.score(positionOf(cells), floor), exact) << ::testing::PrintToString(cells);
        ASSERT_EQ(solver.score(positionOf(cells), floor, Solver::Probes::SignFirst), exact)
            << ::testing::PrintToString(cells);
        // The move the perfect level would take from there, in a random order.
        std::vector<int> order;
        for (int c = 1; c <= 32; ++c)
            if (positionOf(cells).empty() & cellBit(c))
                order.push_back(c);
        std::shuffle(order.begin(), order.end(), random);
        const auto choice = solver.firstBestMove(positionOf(cells), order, floor);
        EXPECT_EQ(choice.score, exact);
        EXPECT_TRUE(std::count(laterValue.best.begin(), laterValue.best.end(), choice.move))
            << choice.move << " after " << ::testing::PrintToString(cells);
    }
    // Some replies were mistakes.
    EXPECT_GT(raised, 5);
}

// Where the plain minimax cannot reach, the two orders of probes check each
// other: the sign first gives every score the deadlines give, wins, draws
// and losses alike.
TEST(EngineSearch, TheSignFirstGivesTheSameScores)
{
    std::mt19937_64 random(77);
    Solver soonest, sign;
    std::set<int> signs;
    for (int trial = 0; trial < 150; ++trial) {
        const Position p = positionOf(randomOpenRound(random, 7 + trial % 8));
        const int expected = soonest.score(p);
        ASSERT_EQ(sign.score(p, std::nullopt, Solver::Probes::SignFirst), expected) << p.moves() << " marks";
        signs.insert((expected > 0) - (expected < 0));
    }
    EXPECT_EQ(signs.size(), 3u);
}

TEST(EngineSearch, ValueIsTheSameUnderEverySymmetry)
{
    std::mt19937_64 random(99);
    for (int trial = 0; trial < 12; ++trial) {
        const auto cells = randomOpenRound(random, 12 + trial % 6);
        Solver reference;
        const Value original = reference.value(positionOf(cells));
        for (int s = 1; s < kSymmetries; ++s) {
            std::vector<int> image;
            for (int c : cells)
                image.push_back(transformCell(c, s));
            Solver fresh(12);
            const Value v = fresh.value(positionOf(image));
            Value expected = original;
            for (int& c : expected.best)
                c = transformCell(c, s);
            std::sort(expected.best.begin(), expected.best.end());
            ASSERT_EQ(textOf(v), textOf(expected)) << "symmetry " << s << " of "
                                                   << ::testing::PrintToString(cells);
        }
    }
}

TEST(EngineSearch, RaisedStopFlagEndsTheSearch)
{
    std::atomic<bool> stop{true};
    Solver solver;
    solver.setStopFlag(&stop);
    EXPECT_THROW(solver.value(positionOf({3, 2, 18, 17, 24})), SearchCancelled);
    EXPECT_LT(solver.nodes(), 5000u);
    stop = false;
    EXPECT_EQ(solver.value(positionOf({1, 9, 2, 10, 3, 11})).best, (std::vector<int>{4, 8}));
}

// The whole game, searched with no table: the first player wins with the
// round's 19th move, whatever the first move.
TEST(EngineSlow, EmptyBoardIsAWinForTheFirstPlayerAtMove19)
{
    Solver solver;
    const Value v = solver.value(Position{});
    EXPECT_EQ(v.outcome, Outcome::Win);
    EXPECT_EQ(v.movesLeft, 19);
    EXPECT_EQ(v.best.size(), 32u);
}

TEST(EngineSlow, OpeningTableHoldsEveryOpeningOnceAndSolvedRight)
{
    // Every position with at most kTableMoves marks, one per symmetric set.
    std::set<std::uint64_t> keys;
    std::vector<Position> frontier{Position{}};
    keys.insert(canonicalKey(Position{}));
    for (int m = 0; m < kTableMoves; ++m) {
        std::vector<Position> next;
        for (const Position& p : frontier)
            for (int c = 1; c <= 32; ++c)
                if (p.empty() & cellBit(c)) {
                    Position child = p;
                    child.play(c);
                    if (keys.insert(canonicalKey(child)).second)
                        next.push_back(child);
                }
        frontier = std::move(next);
    }

    const auto table = openingTable();
    ASSERT_EQ(table.size(), keys.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        ASSERT_TRUE(keys.count(table[i].key));
        if (i > 0) {
            ASSERT_LT(table[i - 1].key, table[i].key);
        }
    }

    // A sample of entries solved again, looked up through a symmetric form.
    std::mt19937_64 random(5);
    Solver solver;
    int sampled = 0;
    for (const TableEntry& e : table) {
        const Position canonical = positionOfKey(e.key);
        if (canonical.moves() < 2 || random() % 400 != 0)
            continue;
        ++sampled;
        Position image(static_cast<Bits>(transform(canonical.current(), 11)),
                       static_cast<Bits>(transform(canonical.other(), 11)));
        const auto fromTable = tableValue(image);
        ASSERT_TRUE(fromTable);
        EXPECT_EQ(textOf(*fromTable), textOf(solver.value(image))) << std::hex << e.key;
    }
    EXPECT_GE(sampled, 20);
}

// The table of costly seven-mark positions holds each once, in canonical
// form, with the solver's score; and a sample of all seven-mark positions
// is in it exactly when the solver, from an empty table, takes more than
// kHardNodes over it.
TEST(EngineSlow, HardTableHoldsTheCostlySevenMarkPositionsSolvedRight)
{
    const auto fresh = [](const Position& canonical) {
        Solver solver(kHardTableBits);
        const int score = solver.score(canonical, std::nullopt, Solver::Probes::SignFirst);
        return std::pair{score, solver.nodes()};
    };
    const auto table = hardTable();
    ASSERT_GT(table.size(), 50'000u);
    std::mt19937_64 random(12);
    int sampled = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Position canonical = positionOfKey(table[i].key);
        ASSERT_EQ(canonical.moves(), kHardMarks) << std::hex << table[i].key;
        ASSERT_TRUE(canonical.open()) << std::hex << table[i].key;
        ASSERT_EQ(canonicalKey(canonical), table[i].key);
        if (i > 0) {
            ASSERT_LT(table[i - 1].key, table[i].key);
        }
        if (random() % 1000 != 0)
            continue;
        ++sampled;
        const auto [score, nodes] = fresh(canonical);
        EXPECT_EQ(table[i].score, score) << std::hex << table[i].key;
        EXPECT_GT(nodes, kHardNodes) << std::hex << table[i].key;
        const Position image(static_cast<Bits>(transform(canonical.current(), 11)),
                             static_cast<Bits>(transform(canonical.other(), 11)));
        EXPECT_EQ(hardScore(image), std::optional<int>(score)) << std::hex << table[i].key;
    }
    EXPECT_GE(sampled, 50);

    int costly = 0;
    for (int trial = 0; trial < 800; ++trial) {
        const Position p = positionOf(randomOpenRound(random, kHardMarks));
        const std::uint64_t key = canonicalKey(p);
        const auto [score, nodes] = fresh(positionOfKey(key));
        costly += nodes > kHardNodes;
        EXPECT_EQ(hardScore(p), nodes > kHardNodes ? std::optional<int>(score) : std::nullopt) << std::hex << key;
    }
    EXPECT_GE(costly, 5);
}

namespace {

// The round number `move` (1..32) on which a game ends, and who won.
struct GameResult {
    int lastMove;
    int winner;  // 1 for "X", 2 for "O", 0 for a full board
};

// A random mover is an Opponent-like function too.
using Mover = std::function<int(const Position&)>;

GameResult play(const Mover& x, const Mover& o)
{
    Position p;
    for (;;) {
        const int c = (p.xToMove() ? x : o)(p);
        EXPECT_TRUE(p.empty() & cellBit(c));
        const bool won = p.winsAt(c);
        const int mover = p.xToMove() ? 1 : 2;
        p.play(c);
        if (won || p.moves() == 32)
            return {p.moves(), won ? mover : 0};
    }
}

Mover moverOf(Opponent& opponent)
{
    return [&opponent](const Position& p) { return opponent.chooseMove(p); };
}

Mover randomMover(std::mt19937_64& random)
{
    return [&random](const Position& p) {
        std::vector<int> free;
        for (int c = 1; c <= 32; ++c)
            if (p.empty() & cellBit(c))
                free.push_back(c);
        return free[random() % free.size()];
    };
}

} // namespace

TEST(EngineLevels, PerfectAsFirstPlayerWinsByMove19AgainstEveryLevel)
{
    std::mt19937_64 random(3);
    for (Level level : {Level::Easy, Level::Medium, Level::Perfect}) {
        for (int game = 0; game < 6; ++game) {
            Opponent perfect(Level::Perfect, 100 + game);
            Opponent other(level, 200 + game);
            const GameResult r = play(moverOf(perfect), moverOf(other));
            EXPECT_EQ(r.winner, 1) << levelName(level) << " game " << game;
            EXPECT_LE(r.lastMove, 19) << levelName(level) << " game " << game;
            // Against itself the loser holds out to the last: move 19 exactly.
            if (level == Level::Perfect) {
                EXPECT_EQ(r.lastMove, 19);
            }
        }
    }
    for (int game = 0; game < 6; ++game) {
        Opponent perfect(Level::Perfect, 300 + game);
        const GameResult r = play(moverOf(perfect), randomMover(random));
        EXPECT_EQ(r.winner, 1);
        EXPECT_LE(r.lastMove, 19);
    }
}

struct TacticCase {
    const char* name;
    std::vector<int> moves;
    std::vector<int> only;  // the moves a level must choose among
};

class EngineTactics : public ::testing::TestWithParam<TacticCase> {};

TEST_P(EngineTactics, EveryLevelTakesAWinInOneAndBlocksALossInOne)
{
    const TacticCase& c = GetParam();
    for (Level level : {Level::Easy, Level::Medium, Level::Perfect})
        for (std::uint64_t seed = 0; seed < 8; ++seed) {
            Opponent opponent(level, seed);
            const int move = opponent.chooseMove(positionOf(c.moves));
            EXPECT_NE(std::find(c.only.begin(), c.only.end(), move), c.only.end())
                << levelName(level) << " chose " << move;
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineTactics, ::testing::Values(
    // "X" has 1, 2, 3 of ring 1: cells 4 and 8 win.
    TacticCase{"winInOne", {1, 9, 2, 10, 3, 20}, {4, 8}},
    // "O" threatens the spoke 26, 18, 10, 2 on 2; "X" has nothing to complete.
    TacticCase{"blockTheSpoke", {1, 26, 12, 18, 31, 10}, {2}},
    // Both threaten: winning comes first.
    TacticCase{"winBeforeBlock", {25, 26, 17, 18, 9, 10}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EngineLevels, NamesRoundTrip)
{
    for (Level level : {Level::Easy, Level::Medium, Level::Perfect})
        EXPECT_EQ(levelFromName(levelName(level)), level);
    EXPECT_FALSE(levelFromName("hard"));
    EXPECT_FALSE(levelFromName("Perfect"));
    EXPECT_FALSE(levelFromName(""));
}

struct PerfectLineCase {
    const char* name;
    std::vector<int> moves;
};

class EnginePerfectLine : public ::testing::TestWithParam<PerfectLineCase> {};

// Move by move, the line is one of the solver's best moves, each position keeping the value with one move fewer to go; it ends where
// the value says, on the winner's line of four or on the full board.
TEST_P(EnginePerfectLine, IsTheValuesCountOfBestMovesToTheEnd)
{
    Solver solver;
    Position at;
    for (int cell : GetParam().moves)
        at.play(cell);
    const Value start = exactValue(solver, at);
    const PerfectLine line = perfectLine(solver, at);
    EXPECT_EQ(line.value.outcome, start.outcome);
    EXPECT_EQ(line.value.movesLeft, start.movesLeft);
    ASSERT_EQ(static_cast<int>(line.moves.size()), start.movesLeft);
    const bool startXToMove = at.xToMove();
    for (std::size_t i = 0; i < line.moves.size(); ++i) {
        ASSERT_TRUE(at.open()) << "move " << i + 1;
        const Value v = exactValue(solver, at);
        // The side to move alternates; the outcome seen from it with it.
        const Outcome expected = i % 2 == 0 ? start.outcome
            : start.outcome == Outcome::Win ? Outcome::Loss
            : start.outcome == Outcome::Loss ? Outcome::Win
                                             : Outcome::Draw;
        EXPECT_EQ(v.outcome, expected) << "move " << i + 1;
        EXPECT_EQ(v.movesLeft, start.movesLeft - static_cast<int>(i)) << "move " << i + 1;
        EXPECT_TRUE(std::find(v.best.begin(), v.best.end(), line.moves[i]) != v.best.end()) << "move " << i + 1;
        at.play(line.moves[i]);
    }
    EXPECT_FALSE(at.open());
    if (start.outcome == Outcome::Draw) {
        EXPECT_EQ(at.moves(), engine::kCells);
        EXPECT_FALSE(line.closing);
        return;
    }
    ASSERT_TRUE(line.closing);
    // The winner made the last move; X moved last when the count is odd.
    const bool xWon = !at.xToMove();
    EXPECT_EQ(xWon, startXToMove == (start.outcome == Outcome::Win));
    const std::vector<int> closing(line.closing->begin(), line.closing->end());
    EXPECT_TRUE(std::find(closing.begin(), closing.end(), line.moves.back()) != closing.end());
    for (int cell : closing)
        EXPECT_TRUE(at.other() & cellBit(cell)) << "cell " << cell << " is not the winner's";
}

INSTANTIATE_TEST_SUITE_P(Cases, EnginePerfectLine, ::testing::Values(
    PerfectLineCase{"emptyBoardFromTheTable", {}},
    PerfectLineCase{"winInOne", {1, 9, 2, 10, 3, 11}},
    PerfectLineCase{"winInThree", {1, 9, 2, 10}},
    PerfectLineCase{"lossPastTheTable", {30, 12, 32, 31, 4}},
    // Lost in 2 whatever the move: every cell but three holds out as long.
    PerfectLineCase{"lossWithManyEqualDelays", {23, 12, 24, 32, 28, 21, 8, 2, 17}},
    PerfectLineCase{"drawToTheFullBoard", {3, 2, 18, 17, 24}},
    PerfectLineCase{"drawOnTheLastCell", {3, 1, 5, 2, 7, 4, 9, 6, 10, 8, 11, 12, 13, 16, 14, 17, 15, 18, 20, 19, 24, 21,
                                          25, 22, 27, 23, 29, 26, 30, 28, 31}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SolverLines, TheLineInPlaceOfTheBestMoves)
{
    Solver solver;
    EXPECT_EQ(perfectLineAnswer(solver, "1 9 2 10 3 11").text, "win 1 line 4");
    EXPECT_EQ(perfectLineAnswer(solver, "23 12 24 32 28 21 8 2").text, "win 3 line 17 1 18");
    EXPECT_EQ(perfectLineAnswer(solver, "1 9 2 10 3 11 4").text, "over X");
    const Answer bad = perfectLineAnswer(solver, "1 1");
    EXPECT_EQ(bad.text, "error: cell 1 is played twice");
    EXPECT_FALSE(bad.ok);
}

struct SolverLineCase {
    const char* name;
    const char* input;
    const char* output;
};

class SolverLines : public ::testing::TestWithParam<SolverLineCase> {};

TEST_P(SolverLines, AnswerOrError)
{
    Solver solver;
    const auto a = answerLine(solver, GetParam().input);
    EXPECT_EQ(a.text, GetParam().output);
    EXPECT_EQ(a.ok, std::string(GetParam().output).rfind("error: ", 0) != 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SolverLines, ::testing::Values(
    SolverLineCase{"emptyBoard", "",
                   "win 19 best 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32"},
    SolverLineCase{"blanksOnly", " \t \r", "win 19 best 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32"},
    SolverLineCase{"winInOne", "1 9 2 10 3 11", "win 1 best 4 8"},
    SolverLineCase{"overX", "1 9 2 10 3 11 4", "over X"},
    SolverLineCase{"overO", "2 25 3 17 12 9 30 1", "over O"},
    SolverLineCase{"playedTwice", "1 25 2 25", "error: cell 25 is played twice"},
    SolverLineCase{"fullBoardDraw", "3 1 5 2 7 4 9 6 10 8 11 12 13 16 14 17 15 18 20 19 24 21 25 22 27 23 29 26 30 28 31 32", "over draw"},
    SolverLineCase{"lastCellDraws", "3 1 5 2 7 4 9 6 10 8 11 12 13 16 14 17 15 18 20 19 24 21 25 22 27 23 29 26 30 28 31", "draw 1 best 32"},
    SolverLineCase{"afterTheEnd", "1 9 2 10 3 11 4 12", "error: move 8 (cell 12) comes after the round has ended"},
    SolverLineCase{"zero", "0", "error: cell 0 is outside 1..32"},
    SolverLineCase{"tooHigh", "5 33", "error: cell 33 is outside 1..32"},
    SolverLineCase{"huge", "99999999999999999999999", "error: cell number \"99999999999999999999...\" is outside 1..32"},
    SolverLineCase{"signed", "+5", "error: \"+5\" is not a cell number"},
    SolverLineCase{"word", "1 two", "error: \"two\" is not a cell number"},
    SolverLineCase{"control", "1\x01", "error: \"1<U+0001>\" is not a cell number"},
    SolverLineCase{"accented", "1 9\xC3\xA9", "error: \"9<U+00E9>\" is not a cell number"},
    SolverLineCase{"notUtf8", "1 9\xE9 2", "error: \"9<0xE9>\" is not a cell number"},
    SolverLineCase{"cutShort", "1 9\xE2\x82", "error: \"9<0xE2><0x82>\" is not a cell number"},
    // A round copied with its line break, or over lines, is the same round.
    SolverLineCase{"lineBreaks", "\n1 9\r\n2\n\v\f", "loss 22 best 3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SolverLines, LeadingZerosAndBlanksDoNotChangeTheCells)
{
    Solver solver;
    EXPECT_EQ(answerLine(solver, " 01\t009  017 ").text, answerLine(solver, "1 9 17").text);
}

// Every puzzle solved again: a position play can reach, no line on it, the
// side to move winning with its N-th move and no sooner, by one first move
// only; none of them twice, even up to the board's symmetries.
TEST(Puzzles, AreWhatTheyPromise)
{
    Solver solver;
    std::set<std::uint64_t> keys;
    for (int n = kMinWinIn; n <= kMaxWinIn; ++n) {
        ASSERT_GE(puzzles(n).size(), 50u) << n;
        for (const Puzzle& puzzle : puzzles(n)) {
            ASSERT_EQ(puzzle.winIn, n);
            ASSERT_EQ(puzzle.x & puzzle.o, 0u);
            const int xs = std::popcount(puzzle.x), os = std::popcount(puzzle.o);
            ASSERT_TRUE(xs == os || xs == os + 1);
            const Position p = puzzle.position();
            EXPECT_EQ(p.xToMove(), xs == os);
            // Replayed move by move from the empty board, no line on the way.
            Position replay;
            for (int cell : puzzle.moves()) {
                ASSERT_FALSE(replay.winsAt(cell));
                replay.play(cell);
            }
            ASSERT_EQ(replay, p);
            const Value v = solver.value(p);
            EXPECT_EQ(v.outcome, Outcome::Win);
            EXPECT_EQ(v.movesLeft, 2 * n - 1);
            EXPECT_EQ(v.best, std::vector<int>{puzzle.firstMove});
            EXPECT_TRUE(keys.insert(canonicalKey(p)).second) << "a puzzle twice";
        }
    }
    EXPECT_EQ(puzzles().size(), keys.size());
}

#ifdef TESSARIND_SOLVER_PROGRAM
TEST(SolverProgram, AnswersEveryLineInTurnAndFailsOnABadOne)
{
    struct Run {
        std::string input, output;
        int status;
    };
    const auto run = [](const std::string& args, const std::string& input) {
        const std::string in = ::testing::TempDir() + "/solver_input.txt";
        std::FILE* f = std::fopen(in.c_str(), "w");
        std::fputs(input.c_str(), f);
        std::fclose(f);
        std::FILE* p = popen((std::string(TESSARIND_SOLVER_PROGRAM) + " " + args + " < " + in).c_str(), "r");
        std::string out;
        for (int ch; (ch = std::fgetc(p)) != EOF;)
            out += static_cast<char>(ch);
        const int status = pclose(p);
        return Run{input, out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    };
    const Run good = run("", "1 9 2 10 3 11\n1 9 2 10 3 11 4\n");
    EXPECT_EQ(good.output, "win 1 best 4 8\nover X\n");
    EXPECT_EQ(good.status, 0);
    const Run bad = run("", "1 1\n1 9 2 10 3 11\nx");
    EXPECT_EQ(bad.output, "error: cell 1 is played twice\nwin 1 best 4 8\nerror: \"x\" is not a cell number\n");
    EXPECT_EQ(bad.status, 1);
    const Run args = run("1 9 2 10 3 11", "");
    EXPECT_EQ(args.output, "win 1 best 4 8\n");
    EXPECT_EQ(args.status, 0);
    EXPECT_EQ(run("1 40", "").status, 1);
    const Run help = run("--help", "");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Usage: tessarind-solver", 0), 0u);
    // Each free cell's value; a finished or bad line as without the option.
    // Four cells left of the drawn round: only 30 holds the draw.
    const Run analysed = run("--analyse", "3 1 5 2 7 4 9 6 10 8 11 12 13 16 14 17 15 18 20 19 24 21 25 22 27 23 29 26\n"
                                          "1 1\n1 9 2 10 3 11 4\n");
    EXPECT_EQ(analysed.output, "analyse 28 loss 2, 30 draw 4, 31 loss 2, 32 loss 2\n"
                               "error: cell 1 is played twice\nover X\n");
    EXPECT_EQ(analysed.status, 1);
    const Run win = run("--analyse 1 9 2 10 3 11", "");
    EXPECT_EQ(win.output.rfind("analyse 4 win 1, 5 loss 2, 6 loss 2, 7 loss 2, 8 win 1, 12 loss 2,", 0), 0u) << win.output;
}

// Options, "--", and input or output that fails: the shell's redirection
// gives the program a full disk, a closed output or a folder to read.
TEST(SolverProgram, OptionsAndFailedInputOrOutput)
{
    struct Case {
        const char* command;  // after the program's name
        int status;
        const char* output;
        const char* firstError;
    };
    const Case cases[] = {
        {"-- 1 9 2 10 3 11", 0, "win 1 best 4 8\n", ""},
        {"--line 1 9 2 10", 0, "win 3 line 3 4 8\n", ""},
        {"--line --analyse 1 9", 2, "", "tessarind-solver: options '--analyse' and '--line' cannot be used together"},
        {"-h", 0, nullptr, ""},
        {"--version", 0, "tessarind-solver " TESSARIND_VERSION_TEXT "\n", ""},
        {"--foo 1 9", 2, "", "tessarind-solver: unrecognized option '--foo'"},
        {"-v", 0, "tessarind-solver " TESSARIND_VERSION_TEXT "\n", ""},
        {"-x", 2, "", "tessarind-solver: unrecognized option '-x'"},
        {"1 9 2 >/dev/full", 1, nullptr, "tessarind-solver: write error: No space left on device"},
        {"1 9 2 >&-", 1, nullptr, "tessarind-solver: write error: Bad file descriptor"},
        {"--help >/dev/full", 1, nullptr, "tessarind-solver: write error: No space left on device"},
        {"< /tmp", 1, "", "tessarind-solver: read error: Is a directory"},
    };
    const std::string out = ::testing::TempDir() + "/solver_out.txt";
    const std::string err = ::testing::TempDir() + "/solver_err.txt";
    const auto slurp = [](const std::string& path) {
        std::string text;
        if (std::FILE* f = std::fopen(path.c_str(), "r")) {
            for (int ch; (ch = std::fgetc(f)) != EOF;)
                text += static_cast<char>(ch);
            std::fclose(f);
        }
        return text;
    };
    for (const Case& c : cases) {
        std::remove(out.c_str());
        // The test's own redirections come first, so the case's override them.
        const std::string command = std::string(TESSARIND_SOLVER_PROGRAM) + " >" + out + " 2>" + err
            + " </dev/null " + c.command;
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.command;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.command;
        if (c.output) {
            EXPECT_EQ(slurp(out), c.output) << c.command;
        }
        const std::string errors = slurp(err);
        EXPECT_EQ(errors.substr(0, errors.find('\n')), c.firstError) << c.command;
    }
}
#endif
