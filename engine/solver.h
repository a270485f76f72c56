// The exact value of a position under perfect play.
//
// Scores are for the side to move and make the winner hurry: a win completed
// on the round's move t (1..32) scores 33 - t, a loss there t - 33, and a
// full board without a line 0. So the best move of a won position wins
// soonest, and of a lost one holds out longest. winOnMove and lossOnMove
// below are the only places that arithmetic is written.
#pragma once

#include "position.h"
#include "transposition_table.h"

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

// The score of a win completed on move t, and of a loss there, for the side
// to move; and the move on which a score's line is completed (0 for a draw).
constexpr int winOnMove(int t) { return kCells + 1 - t; }
constexpr int lossOnMove(int t) { return t - kCells - 1; }
constexpr int moveOfScore(int score) { return score > 0 ? kCells + 1 - score : score < 0 ? kCells + 1 + score : 0; }

// The rules by which the search leaves moves unsearched or settles a node
// early, in the order a node applies them, but for three: a lone threat's
// block is played before all the others are asked, and the last two wait
// until the node's first move has failed to refute it, since most nodes
// are refuted by their first. n is the number of marks on the
// board; the side to move plays on moves n + 1, n + 3, ..., the opponent on
// n + 2, n + 4, ... Each is exact: it drops only moves it has proved can
// change neither the node's score nor, where the score is inside the window,
// which bound is returned.
enum class Rule : unsigned {
    // The opponent has three on two open lines: it completes one on move
    // n + 2, whatever is played.
    TwoThreatsLose,
    // A move that makes three on two open lines at once (and blocks the
    // opponent's threat, if it has one) wins on move n + 3: the opponent,
    // with no line to complete, can block only one.
    DoubleThreatWins,
    // A side needing k more stones on its lines still open completes one on
    // its k-th move at the soonest, and without a move that makes two
    // threats at once no sooner than its third move from now (threat,
    // block, two threats, block, line): bounds on the score for the window.
    OpenLineBounds,
    // If the free cells can be paired so that every line still open to one
    // side holds a pair, that side never completes a line: its opponent
    // answers each cell of a pair with the other. The score is then at most,
    // or at least, a draw.
    Pairing,
    // The rules above settle a node or narrow its window before the table
    // is asked; those below drop moves.
    //
    // The opponent has three on one open line: any move but its free cell
    // lets the opponent complete it on move n + 2, the soonest loss there is.
    // Where that is its only threat, the block is the node's one move, and
    // the node is worth what the block's position is.
    ForcedBlock,
    // When the opponent has a cell that makes two threats at once, a move
    // that neither makes a threat nor spoils every such cell loses on move
    // n + 4, the soonest loss there is without a threat now: its score is
    // known unsearched.
    SpoilDoubleThreat,
    // When the opponent has no such cell: one or two threats, each with its
    // forced block, then two threats at once beat any move that spoils none
    // of those chains by move n + 6 or n + 8, and where a loss that soon
    // cannot raise alpha, those moves are not searched. A move spoils a
    // chain only on its lines, by a threat of its own, or by making a block
    // a threat.
    SpoilThreatSequence,
    // Where only a win before move n + 7 could raise alpha: a move that
    // neither makes a threat nor leaves a cell that makes two threats at
    // once leaves the side to move with no double threat on move n + 3, so
    // it wins on move n + 7 at the soonest, and is not searched.
    SlowMovesCapped,
};
inline constexpr int kRuleCount = static_cast<int>(Rule::SlowMovesCapped) + 1;  // the last one's

// A set of rules, one bit each.
class Rules {
public:
    static constexpr Rules all() { return Rules((1u << kRuleCount) - 1); }
    constexpr bool has(Rule rule) const { return bits_ >> static_cast<unsigned>(rule) & 1u; }
    constexpr Rules without(Rule rule) const { return Rules(bits_ & ~(1u << static_cast<unsigned>(rule))); }

private:
    constexpr explicit Rules(unsigned bits) : bits_(bits) {}
    unsigned bits_;
};

const char* ruleName(Rule rule);

class Solver {
public:
    // 2^17 entries of 16 bytes: a 2 MiB table, allocated here.
    static constexpr int kDefaultTableBits = 17;
    // The proof of a move that firstBestMove tries before the costlier ones.
    static constexpr std::uint64_t kCheapProof = 5'000;

    // A search with fewer rules gives the same answers, only slower: the
    // program always uses all of them; fewer are for checking each one.
    explicit Solver(int tableBits = kDefaultTableBits, Rules rules = Rules::all());

    // A raised flag ends the running search promptly with SearchCancelled.
    // The flag must outlive every search made while it is set.
    void setStopFlag(const std::atomic<bool>* stop) { stopFlag_ = stop; }

    // Caller guarantees the round is open: no line is complete and a cell is
    // free. Throws SearchCancelled when stopped.
    // `atLeast`, when given, is a score the position is known to reach and
    // expected to hold, such as the one it had two moves before when the
    // side to move then made a best move: one probe then settles it unless
    // the opponent erred.
    // `probes` is the order in which the window is narrowed: each deadline
    // in turn, the soonest first, cheap where the round is decided soon; or
    // first whether the side to move wins, draws or loses, cheaper where a
    // draw is likely, as it is proved by two probes instead of one for each
    // deadline still open.
    enum class Probes { SoonestFirst, SignFirst };
    int score(const Position& position, std::optional<int> atLeast = std::nullopt,
              Probes probes = Probes::SoonestFirst);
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
    std::size_t tableBytes() const { return table_.bytes(); }
    // Forgets what the table holds.
    void clear();

private:
    // What the search reads off a node's position, and the node's window;
    // both are the search's own, defined with it.
    struct Facts;
    struct Node;
    // Why the running search is unwinding.
    enum class Stop { None, Cancelled, OverBudget };

    int search(const Position& position, int alpha, int beta);
    // Fail-soft alpha-beta over [alpha, beta), alpha < beta: a result s <= alpha
    // is an upper bound on the position's score, s >= beta a lower bound, and
    // one in between the exact score. The tallies are those of the
    // position's current and other stones. When the search is stopped, the
    // result means nothing and nothing further is stored.
    int negamax(const Position& position, const LineTally& ownTally, const LineTally& theirTally, int alpha,
                int beta);
    // Step 8 of negamax: searches the node's candidates, raising node.best
    // and node.alpha, until one refutes the node or the search stops; gives
    // the best move searched.
    int searchMoves(const Facts& f, Node& node, int hashMove);
    // Called every so many nodes: sets stop_ once the flag is raised or the
    // budget spent.
    void pollStop();
    bool isBest(const Position& position, int cell, int score);
    // Nothing when the proof would take more than `budget` nodes.
    std::optional<bool> isBestWithin(const Position& position, int cell, int score, std::uint64_t budget);
    void throwIfStopped();

    // Its moves are in the canonical form's cells where the key is canonical.
    TranspositionTable table_;
    std::uint64_t nodes_ = 0;
    // Moves that refuted others, by the mover's parity and cell: tried early.
    std::array<std::array<std::uint32_t, kCells + 1>, 2> history_{};
    const std::atomic<bool>* stopFlag_ = nullptr;
    std::uint64_t nodeLimit_ = ~std::uint64_t{0};
    Stop stop_ = Stop::None;
    Rules rules_;
};

// The value that a score gives for a position with `moves` marks on it, and
// the score of a value.
Value valueOfScore(int score, int moves);
int scoreOfValue(const Value& value, int moves);

} // namespace tessarind::engine
