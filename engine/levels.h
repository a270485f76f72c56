// The computer opponent's levels.
//
// - perfect: a best move by exact value, chosen at random among the best.
// - medium: never misses a win in one or a forced block; otherwise mostly a
//   shallow search that sees double threats and judges the rest by the lines
//   left open, and now and then a loose move.
// - easy: wins in one and blocks a loss in one; otherwise plays at random.
#pragma once

#include "position.h"
#include "solver.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

namespace tessarind::engine {

enum class Level { Easy, Medium, Perfect };

std::optional<Level> levelFromName(std::string_view name);
std::string_view levelName(Level level);

class Opponent {
public:
    // The perfect level's table is allocated here, and only for it.
    Opponent(Level level, std::uint64_t seed);

    Level level() const { return level_; }

    // A move for the side to move. Caller guarantees the round is open (no
    // line complete, a cell free). A raised stop flag ends the choice with
    // SearchCancelled.
    int chooseMove(const Position& position, const std::atomic<bool>* stop = nullptr);

private:
    int easyMove(const Position& position);
    int mediumMove(const Position& position, const std::atomic<bool>* stop);
    int perfectMove(const Position& position, const std::atomic<bool>* stop);
    int pickFrom(Bits cells);

    Level level_;
    std::mt19937_64 random_;
    std::unique_ptr<Solver> solver_;
    // The perfect level's last answer: the position it left and that
    // position's score for it, which holds at least once the opponent has
    // replied.
    Position left_;
    std::optional<int> leftScore_;
};

} // namespace tessarind::engine
