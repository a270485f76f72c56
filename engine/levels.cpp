#include "levels.h"

#include "opening_table.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <limits>
#include <vector>

namespace tessarind::engine {
namespace {

constexpr int kWin = 10000;
constexpr int kMediumDepth = 2;
// How often medium, with no win or block to make, plays a loose move instead
// of its search's choice in the opening: the measured weakness that a
// careful player can exploit and a careless one does not.
constexpr double kMediumLooseMove = 0.6;
constexpr int kMediumOpening = 12;

// The side to move's open lines against the opponent's, weighted by how
// far along each is.
int openLines(const Position& position)
{
    static constexpr std::array<int, 5> weight{1, 3, 10, 40, 0};
    int total = 0;
    for (Bits mask : lineMasks()) {
        const int mine = std::popcount(position.current() & mask);
        const int theirs = std::popcount(position.other() & mask);
        if (theirs == 0)
            total += weight[mine];
        else if (mine == 0)
            total -= weight[theirs];
    }
    return total;
}

bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// Win and loss scores grow with how soon they come; the rest is the lines.
// As the solver does, a stopped search unwinds by plain returns, its result
// meaning nothing, and its caller throws.
int shallowSearch(const Position& position, int depth, int alpha, int beta,
                  const std::atomic<bool>* stop)
{
    if (stopped(stop))
        return 0;
    const int n = position.moves();
    if (n == kCells)
        return 0;
    const Bits empty = position.empty();
    if (completingCells(position.current(), empty))
        return kWin - n;
    const Bits forced = completingCells(position.other(), empty);
    if (std::popcount(forced) >= 2)
        return n + 1 - kWin;
    if (depth == 0)
        return openLines(position);
    int best = std::numeric_limits<int>::min() + 1;
    for (Bits rest = forced ? forced : empty; rest; rest &= rest - 1) {
        Position child = position;
        child.play(lowestCell(rest));
        best = std::max(best, -shallowSearch(child, depth - 1, -beta, -alpha, stop));
        alpha = std::max(alpha, best);
        if (alpha >= beta)
            break;
    }
    return best;
}

} // namespace

std::optional<Level> levelFromName(std::string_view name)
{
    for (Level level : {Level::Easy, Level::Medium, Level::Perfect})
        if (levelName(level) == name)
            return level;
    return std::nullopt;
}

std::string_view levelName(Level level)
{
    switch (level) {
    case Level::Easy: return "easy";
    case Level::Medium: return "medium";
    case Level::Perfect: break;
    }
    return "perfect";
}

Opponent::Opponent(Level level, std::uint64_t seed)
    : level_(level), random_(seed),
      solver_(level == Level::Perfect ? std::make_unique<Solver>() : nullptr)
{
}

int Opponent::pickFrom(Bits cells)
{
    std::uniform_int_distribution<int> pick(0, std::popcount(cells) - 1);
    for (int skip = pick(random_); skip > 0; --skip)
        cells &= cells - 1;
    return lowestCell(cells);
}

int Opponent::chooseMove(const Position& position, const std::atomic<bool>* stop)
{
    assert(position.open());
    switch (level_) {
    case Level::Easy: return easyMove(position);
    case Level::Medium: return mediumMove(position, stop);
    case Level::Perfect: break;
    }
    return perfectMove(position, stop);
}

int Opponent::easyMove(const Position& position)
{
    const Bits empty = position.empty();
    if (const Bits wins = completingCells(position.current(), empty))
        return pickFrom(wins);
    if (const Bits blocks = completingCells(position.other(), empty))
        return pickFrom(blocks);
    return pickFrom(empty);
}

int Opponent::mediumMove(const Position& position, const std::atomic<bool>* stop)
{
    const Bits empty = position.empty();
    if (const Bits wins = completingCells(position.current(), empty))
        return pickFrom(wins);
    const Bits blocks = completingCells(position.other(), empty);
    if (!blocks && position.moves() < kMediumOpening && std::bernoulli_distribution(kMediumLooseMove)(random_))
        return pickFrom(empty);
    int best = std::numeric_limits<int>::min();
    Bits bestCells = 0;
    for (Bits rest = blocks ? blocks : empty; rest; rest &= rest - 1) {
        const int cell = lowestCell(rest);
        Position child = position;
        child.play(cell);
        const int s = -shallowSearch(child, kMediumDepth - 1, -kWin, kWin, stop);
        if (stopped(stop))
            throw SearchCancelled{};
        if (s > best) {
            best = s;
            bestCells = 0;
        }
        if (s == best)
            bestCells |= cellBit(cell);
    }
    return pickFrom(bestCells);
}

int Opponent::perfectMove(const Position& position, const std::atomic<bool>* stop)
{
    // After a best move and one reply, the side to move still has at least
    // the score it had; usually exactly that.
    const Bits reply = position.other() & ~left_.current();
    const bool replied = leftScore_ && position.current() == left_.other()
        && (left_.current() & ~position.other()) == 0 && std::has_single_bit(reply);
    const std::optional<int> atLeast = replied ? leftScore_ : std::nullopt;
    leftScore_.reset();

    int move = 0;
    int score = 0;
    if (const auto v = tableValue(position)) {
        Bits best = 0;
        for (int cell : v->best)
            best |= cellBit(cell);
        move = pickFrom(best);
        score = scoreOfValue(*v, position.moves());
    } else {
        std::vector<int> order;
        for (Bits rest = position.empty(); rest; rest &= rest - 1)
            order.push_back(lowestCell(rest));
        std::shuffle(order.begin(), order.end(), random_);
        solver_->setStopFlag(stop);
        const auto choice = solver_->firstBestMove(position, order, atLeast);
        move = choice.move;
        score = choice.score;
    }
    left_ = position;
    left_.play(move);
    leftScore_ = score;
    return move;
}

} // namespace tessarind::engine
