// The exact value of a position under perfect play.
//
// Scores are for the side to move and make the winner hurry: a win completed
// on the round's move t (1..32) scores 33 - t, a loss there t - 33, and a
// full board without a line 0. So the best move of a won position wins
// soonest, and of a lost one holds out longest.
#pragma once

#include "position.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessarind::engine {

enum class Outcome { Win, Loss, Draw };

struct Value {
    Outcome outcome = Outcome::Draw;
    int movesLeft = 0;       // moves still to be made, the deciding one included
    std::vector<int> best;   // every best move, ascending cell numbers
    friend bool operator==(const Value&, const Value&) = default;
};

// Thrown out of a search whose stop flag was raised.
struct SearchCancelled {};

class Solver {
public:
    // 2^17 entries of 16 bytes: a 2 MiB table, allocated here.
    static constexpr int kDefaultTableBits = 17;
    // The proof of a move that firstBestMove tries before the costlier ones.
    static constexpr std::uint64_t kCheapProof = 5'000;

    explicit Solver(int tableBits = kDefaultTableBits);

    // A raised flag ends the running search promptly with SearchCancelled.
    // The flag must outlive every search made while it is set.
    void setStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }

    // Caller guarantees the round is open: no line is complete and a cell is
    // free. Throws SearchCancelled when stopped.
    // `atLeast`, when given, is a score the position is known to reach and
    // expected to hold, such as the one it had two moves before when the
    // side to move then made a best move: one probe then settles it unless
    // the opponent erred.
    int score(const Position& position, std::optional<int> atLeast = std::nullopt);
    Value value(const Position& position);
    // A best move with the position's score: the first of `order` that is
    // best and proved so within kCheapProof nodes, or if none is, the first
    // that is best. `order` must hold every free cell, so there is one.
    // Taken in a random order, it is a best move at random, found without
    // proving all the others.
    struct Choice {
        int move;
        int score;
    };
    Choice firstBestMove(const Position& position, std::span<const int> order,
                         std::optional<int> atLeast = std::nullopt);

    std::uint64_t nodes() const { return nodes_; }
    std::size_t tableBytes() const { return table_.size() * sizeof(Entry); }
    // Forgets what the table holds.
    void clear();

private:
    struct Entry {
        std::uint64_t key;
        std::int8_t lower;
        std::int8_t upper;
        std::int8_t move;  // the best move found, in the canonical form's cells; 0 if none
    };

    int search(const Position& position, int alpha, int beta);
    // The tallies are those of the position's current and other stones.
    int negamax(const Position& position, const LineTally& ownTally, const LineTally& theirTally, int alpha,
                int beta);
    bool isBest(const Position& position, int cell, int score);
    // Nothing when the proof would take more than `budget` nodes.
    std::optional<bool> isBestWithin(const Position& position, int cell, int score, std::uint64_t budget);
    void throwIfStopped();
    std::size_t bucket(std::uint64_t key) const;
    Entry& slot(std::uint64_t key);

    std::vector<Entry> table_;
    std::uint64_t mask_;
    std::uint64_t nodes_ = 0;
    // Moves that refuted others, by the mover's parity and cell: tried early.
    std::array<std::array<std::uint32_t, kCells + 1>, 2> history_{};
    const std::atomic<bool>* stop_ = nullptr;
    std::uint64_t nodeLimit_ = ~std::uint64_t{0};
    bool stopped_ = false;
};

// The value that a score gives for a position with `moves` marks on it, and
// the score of a value.
Value valueOfScore(int score, int moves);
int scoreOfValue(const Value& value, int moves);

} // namespace tessarind::engine
