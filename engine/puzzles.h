// The puzzles of `tessarind --puzzle`, made ahead by make_puzzles and
// compiled in: positions where the side to move forces a win with its
// winIn-th move from now, no sooner, and only by firstMove.
#pragma once

#include "position.h"
#include "solver.h"

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace tessarind::engine {

inline constexpr int kMinWinIn = 2;
inline constexpr int kMaxWinIn = 5;

struct Puzzle {
    Bits x;  // the cells of "X"
    Bits o;  // the cells of "O"
    std::int8_t winIn;
    std::int8_t firstMove;

    Position position() const;
    // A way play reaches the position from the empty board: "X" first, the
    // two marks in turn.
    std::vector<int> moves() const;
};

// One random position judged as a puzzle: play from the empty board to a
// random number of marks, no line completed on the way; a puzzle when the
// side to move has no win in one and wins with its N-th move from now, by
// exactly one first move, N from kMinWinIn to kMaxWinIn. make_puzzles keeps
// what this finds.
std::optional<Puzzle> judgeRandomPosition(Solver& solver, std::mt19937_64& random);

// Every puzzle, by length, then by cells.
std::span<const Puzzle> puzzles();
// The puzzles of one length. Caller guarantees kMinWinIn <= winIn <= kMaxWinIn.
std::span<const Puzzle> puzzles(int winIn);

} // namespace tessarind::engine
