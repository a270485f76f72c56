#include "solver.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define TESSARIND_BIT_COUNTING __attribute__((target_clones("arch=x86-64-v3", "popcnt", "default")))
#else
#define TESSARIND_BIT_COUNTING
#endif

namespace tessarind::engine {
namespace {

constexpr int kUnbounded = TranspositionTable::kUnbounded;
constexpr int kLateMoves = 14;
constexpr int kCanonicalMoves = 8;
// Pairing is tried only where at most this many lines are open to the side:
// with more it seldom succeeds and costs more than it saves.
constexpr int kPairingLines = 8;
constexpr int kPairingSteps = 64;
// How far ahead a move that is not best in a drawn position is first
// looked for a loss: by move n + 16.
constexpr int kQuickLossMoves = 16;
// The most single threats in a chain of the opponent's that the search looks
// for: each one more costs more than it spares.
constexpr int kChainThreats = 2;

// Each line's stones of one side, read off its tally.
struct LineCounts {
    LineSet any = 0;      // lines holding at least one
    LineSet one = 0;      // exactly one
    LineSet two = 0;      // exactly two
    LineSet three = 0;    // exactly three

    explicit LineCounts(const LineTally& t) : any(t.any()), one(t.one()), two(t.two()), three(t.three()) {}
};

// What the lines still open say of a position: the fewest further stones
// each side needs to complete a line the other has not touched (5 when it has
// none).
struct Survey {
    int own = 5;
    int their = 5;
};

int stonesNeeded(LineSet open, const LineCounts& counts)
{
    if (!open)
        return 5;
    if (open & counts.three)
        return 1;
    if (open & counts.two)
        return 2;
    return open & counts.any ? 3 : 4;
}

Survey survey(const LineCounts& own, const LineCounts& their)
{
    const LineSet openOwn = kAllLines & ~their.any;
    const LineSet openTheir = kAllLines & ~own.any;
    return {stonesNeeded(openOwn, own), stonesNeeded(openTheir, their)};
}

const std::array<Bits, 56>& kMasks = lineMasks();

const std::array<LineSet, kCells>& kLinesThrough = lineSetsThrough();

// Whether disjoint pairs of free cells can be chosen so that every line of
// `lines` holds both cells of one. Then the side those lines are open to
// never completes one: its opponent answers each cell of a pair with the
// other. Gives up, false, after `budget` steps.
TESSARIND_BIT_COUNTING bool pairable(LineSet lines, Bits free, int& budget)
{
    if (!lines)
        return true;
    if (--budget < 0)
        return false;
    // The line with the fewest free cells has the fewest pairs to try.
    int fewest = 5;
    Bits pickFree = 0;
    for (LineSet rest = lines; rest; rest &= rest - 1) {
        const Bits f = kMasks[std::countr_zero(rest)] & free;
        if (std::popcount(f) < fewest) {
            fewest = std::popcount(f);
            pickFree = f;
        }
    }
    for (Bits as = pickFree; as; as &= as - 1) {
        const Bits a = lowestCellBit(as);
        for (Bits bs = as & (as - 1); bs; bs &= bs - 1) {
            const Bits b = lowestCellBit(bs);
            const LineSet covered = kLinesThrough[std::countr_zero(a)] & kLinesThrough[std::countr_zero(b)];
            if (pairable(lines & ~covered, free & ~a & ~b, budget))
                return true;
        }
    }
    return false;
}

// How promising a move is for the side to move, for ordering only: the lines
// on which it makes three (a threat the opponent must answer), then those on
// which it makes two, the opponent's lines it spoils and the empty lines it
// takes. The lines are sorted once a position by what each side holds on
// them.
struct MoveWeights {
    // A line's weight: 4 if empty; 10 with one of the mover's stones and
    // none of the opponent's, 28 with two; 3, 8 and 12 with one, two and
    // three of the opponent's and none of the mover's. Written in binary, so
    // that a cell's sum takes one count per bit. The weights are those that
    // left the fewest nodes to search over sets of positions of every length.
    LineSet bit0, bit1, bit2, bit3, bit4;

    MoveWeights(const LineCounts& own, const LineCounts& their)
    {
        const LineSet ownOnly = own.any & ~their.any;
        const LineSet theirOnly = their.any & ~own.any;
        const LineSet emptyLines = kAllLines & ~own.any & ~their.any;
        const LineSet ownOne = ownOnly & own.one;
        const LineSet theirOne = theirOnly & their.one;
        const LineSet theirTwo = theirOnly & their.two;
        const LineSet theirThree = theirOnly & their.three;
        const LineSet ownTwo = ownOnly & own.two;
        bit0 = theirOne;                                 // 3
        bit1 = ownOne | theirOne;                        // 10, 3
        bit2 = emptyLines | theirThree | ownTwo;         // 4, 12, 28
        bit3 = ownOne | theirTwo | theirThree | ownTwo;  // 10, 8, 12, 28
        bit4 = ownTwo;                                   // 28
    }

    int priority(int cell) const
    {
        const LineSet lines = kLinesThrough[cell - 1];
        return std::popcount(lines & bit0) + 2 * std::popcount(lines & bit1) + 4 * std::popcount(lines & bit2)
            + 8 * std::popcount(lines & bit3) + 16 * std::popcount(lines & bit4);
    }
};

// A side's lines with two of its stones and two free cells. Playing one free
// cell of such a line threatens to complete it on the other, its partner; a
// cell with two or more partners makes a double threat.
struct TwoLines {
    LineSet lines = 0;
    Bits stones = 0;   // the side's
    Bits makers = 0;   // cells that make a threat
    Bits doubles = 0;  // cells that make two at once

    // The partners of the maker at bit `index`: worked out when asked, since
    // most nodes ask for few or none.
    Bits partners(int index) const
    {
        Bits cells = 0;
        for (LineSet rest = lines & kLinesThrough[index]; rest; rest &= rest - 1)
            cells |= kMasks[std::countr_zero(rest)];
        return cells & ~stones & ~(Bits{1} << index);
    }
};

// A maker's partners lie in places of their own: on its spoke, on either of
// its spirals, or on its ring 1, 2 or 3 spokes ahead or behind; no two
// places hold the same cell, and lines through the maker in one place share
// its partner there, as ring windows can. So a maker is a double one where
// it has a partner in two places, which is read for every cell at once, one
// place after another.
TwoLines twoLines(Bits stones, const LineCounts& own, const LineCounts& opponent)
{
    TwoLines t{own.two & ~opponent.any, stones};
    const Bits empty = ~stones;  // on these lines, a cell not the side's is free
    const auto place = [&t](Bits makers) {
        t.doubles |= t.makers & makers;
        t.makers |= makers;
    };
    place(static_cast<Bits>(t.lines & 0xFFu) * 0x01010101u & empty);
    // A spiral's cells, as those of any lines, are looked up by its byte.
    place(detail::kCellsOfLineBytes[5][t.lines >> 40 & 0xFFu] & empty);
    place(detail::kCellsOfLineBytes[6][t.lines >> 48 & 0xFFu] & empty);
    // A ring window holds both a free cell and the free cell `gap` spokes on
    // when it begins on the cell or up to 3 - gap spokes back: those are
    // then its two free cells, the one's partner ahead, the other's behind.
    const auto windows = static_cast<Bits>(t.lines >> 8);
    const Bits back1 = turnSpokes(windows, 1), back2 = turnSpokes(windows, 2);
    const Bits ahead1 = empty & turnSpokes(empty, 7) & (windows | back1 | back2);
    const Bits ahead2 = empty & turnSpokes(empty, 6) & (windows | back1);
    const Bits ahead3 = empty & turnSpokes(empty, 5) & windows;
    place(ahead1);
    place(turnSpokes(ahead1, 1));
    place(ahead2);
    place(turnSpokes(ahead2, 2));
    place(ahead3);
    place(turnSpokes(ahead3, 3));
    return t;
}

std::uint32_t orderKey(int priority, std::uint32_t history)
{
    return static_cast<std::uint32_t>(priority) << 20 | std::min(history, 0xFFFFFu);
}

// The move on which a side completes a line at the soonest: it plays first
// on move `first` and needs `stones` more on a line still open to it (5 when
// none is). Its stones go down two moves apart; a single threat is blocked,
// so without a move that makes two threats at once its third move from now
// is the soonest: threat, block, two threats, block, line.
int soonestWin(int first, int stones, bool doubleThreatMove)
{
    if (stones > 4)
        return kCells + 1;
    return first + std::max(2 * (stones - 1), doubleThreatMove ? 2 : 4);
}

// The score of a line completed on move t, or a draw when t is past the board.
int scoreOfWin(int t) { return t <= kCells ? winOnMove(t) : 0; }
int scoreOfLoss(int t) { return t <= kCells ? lossOnMove(t) : 0; }

// The opponent's threats: the free cell of each of `threats`, the lines it
// has three on and the mover none.
Bits threatCells(LineSet threats, Bits empty)
{
    if (!threats)
        return 0;
    return (std::has_single_bit(threats) ? kMasks[std::countr_zero(threats)] : cellsOfLines(threats)) & empty;
}

// The free cell of the opponent's threat where it has one alone, else 0.
int loneBlock(const LineTally& own, const LineTally& their, Bits empty)
{
    const Bits block = threatCells(their.three() & ~own.any(), empty);
    return std::has_single_bit(block) ? lowestCell(block) : 0;
}

} // namespace

namespace detail {

// What a node's rules read of its position, all of it read at once: the
// tallies are the side to move's (own) and its opponent's (their).
struct Facts {
    Facts(const Position& p, const LineTally& moverTally_, const LineTally& opponentTally_)
        : position(p), moverTally(moverTally_), opponentTally(opponentTally_), n(p.moves()), empty(p.empty()),
          moverLines(moverTally_), opponentLines(opponentTally_),
          forced(threatCells(opponentLines.three & ~moverLines.any, empty)),
          // Early in a round every side has lines two stones short and every
          // cell is live; the survey is made only where it can tell more.
          open(n >= kLateMoves ? survey(moverLines, opponentLines) : Survey{2, 2}),
          moverTwos(twoLines(p.current(), moverLines, opponentLines)),
          opponentTwos(twoLines(p.other(), opponentLines, moverLines))
    {
    }

    const Position& position;
    const LineTally& moverTally;     // the side to move's stones on each line
    const LineTally& opponentTally;  // its opponent's
    int n;
    Bits empty;
    LineCounts moverLines;     // the lines by how many of the mover's stones they hold
    LineCounts opponentLines;  // and of the opponent's
    Bits forced;               // the free cells of the opponent's threats
    Survey open;
    TwoLines moverTwos;     // the mover's lines two stones short, and where they cross
    TwoLines opponentTwos;  // the opponent's
};

// A node's window and what its rules have settled so far.
struct Node {
    int alpha;
    int beta;
    Bits candidates;           // the moves still to be searched
    int best = -kUnbounded;    // what the dropped moves are worth, then the best searched
};

} // namespace detail

// The solver's own names for them, which its header declares without
// showing what they hold.
struct Solver::Facts : detail::Facts {
    using detail::Facts::Facts;
};
struct Solver::Node : detail::Node {};

namespace {

using detail::Facts;
using detail::Node;

// Narrows the window to what the position can reach, [least, most]: a
// score when that settles the node.
std::optional<int> clampWindow(Node& node, int most, int least)
{
    if (node.beta > most) {
        node.beta = most;
        if (node.beta <= node.alpha)
            return most;
    }
    if (node.alpha < least) {
        node.alpha = least;
        if (node.alpha >= node.beta)
            return least;
    }
    return std::nullopt;
}

// What a rule that drops moves proves: the moves it keeps, and a score that
// every dropped move is worth at most, which is either exactly their score or
// no more than alpha, so that the node's result keeps its meaning.
struct Narrowing {
    Bits kept;
    int bound;
};

// Applies a rule's result to the node: true when no move is left, the
// node's score then being its `best`.
bool narrow(Node& node, const Narrowing& rule)
{
    if (rule.kept == node.candidates)
        return false;
    node.best = std::max(node.best, rule.bound);
    node.candidates = rule.kept;
    return !node.candidates;
}

bool twoThreatsLose(const Facts& f) { return f.forced && !std::has_single_bit(f.forced); }

// Caller guarantees the opponent has at most one threat.
bool doubleThreatWins(const Facts& f)
{
    assert(std::popcount(f.forced) <= 1);
    return f.n + 3 <= kCells && (f.moverTwos.doubles & (f.forced ? f.forced : f.empty));
}

// Where the side to move and its opponent can complete a line at the
// soonest. Caller guarantees the opponent has at most one threat.
struct WinBounds {
    int most;   // the side to move's score is at most this
    int least;  // and at least this
};

WinBounds winBounds(const Facts& f)
{
    assert(std::popcount(f.forced) <= 1);
    const bool doubleThreatMove = doubleThreatWins(f);
    return {scoreOfWin(soonestWin(f.n + 1, f.open.own, doubleThreatMove)),
            scoreOfLoss(soonestWin(f.n + 2, f.open.their, f.opponentTwos.doubles))};
}

// Whether the lines of `lines` can all be paired off among the free cells;
// asked only where few lines are open, and given up on when costly.
bool pairsOff(LineSet lines, Bits empty)
{
    int budget = kPairingSteps;
    return std::popcount(lines) <= kPairingLines && pairable(lines, empty, budget);
}

// A draw bound that settles the node, if one does: the side to move cannot
// win where only a win would lift the score above alpha, or the opponent
// cannot where only its win would keep the score below beta.
std::optional<int> pairingBound(const Facts& f, const Node& node, const WinBounds& bounds)
{
    if (node.alpha >= 0 && bounds.most > 0 && pairsOff(kAllLines & ~f.opponentLines.any, f.empty))
        return 0;
    if (node.beta <= 0 && bounds.least < 0 && pairsOff(kAllLines & ~f.moverLines.any, f.empty))
        return 0;
    return std::nullopt;
}

// A move spoils a double-threat cell of the opponent's by taking it, or,
// where the cell makes exactly two threats, by taking the other free cell of
// one of them.
Narrowing spoilDoubleThreat(const Facts& f, const Node& node)
{
    const Bits candidates = node.candidates;
    if (f.forced || f.n + 4 > kCells || !f.opponentTwos.doubles)
        return {candidates, 0};
    Bits spoils = f.empty;
    for (Bits rest = f.opponentTwos.doubles; rest; rest &= rest - 1) {
        const Bits partners = f.opponentTwos.partners(std::countr_zero(rest));
        spoils &= lowestCellBit(rest) | (std::popcount(partners) == 2 ? partners : 0);
    }
    return {candidates & (spoils | f.moverTwos.makers), lossOnMove(f.n + 4)};
}

// A chain of the opponent's, to move: up to some number of single threats,
// each block forced and making no threat of the mover's, then two threats
// at once, which wins it the line two moves later.
struct Chain {
    LineSet lines;  // the lines a move must touch to spoil it
    int threats;    // the single threats before the double one
};

// `fresh` holds the opponent's lines of two that its last threat made: a
// cell makes two threats at once only on one of them, since none did before.
std::optional<Chain> threatChain(Bits opponent, const LineTally& theirTally, const LineTally& moverTally,
                                 int threats, LineSet fresh);

// The chain that begins with the opponent's threat on `a`, given its threat
// makers `t` and the counts of both: the first one found of at most
// `threats` single threats, or nothing. Caller guarantees bit `a` is one of
// t.makers and that no cell makes two threats.
std::optional<Chain> chainFrom(int a, const TwoLines& t, Bits opponent, const LineTally& theirTally,
                               const LineTally& moverTally, int threats)
{
    assert(((t.makers >> a) & 1) && !t.doubles);
    const LineCounts their(theirTally);
    const LineCounts mover(moverTally);
    const int b = std::countr_zero(t.partners(a));  // one cell: no cell makes two threats
    if (kLinesThrough[b] & mover.two & ~their.any & ~kLinesThrough[a])
        return std::nullopt;  // the block threatens in its turn
    const LineSet fresh = kLinesThrough[a] & their.one & ~mover.any & ~kLinesThrough[b];
    const auto rest = threatChain(opponent | Bits{1} << a, theirTally.plus(kLinesThrough[a]),
                                  moverTally.plus(kLinesThrough[b]), threats - 1, fresh);
    if (!rest)
        return std::nullopt;
    // The threat's line, and the lines on which the mover's stones could make
    // the block a threat.
    const LineSet lines = (kLinesThrough[a] & kLinesThrough[b] & their.two & ~mover.any)
        | (kLinesThrough[b] & mover.any & ~their.any);
    return Chain{lines | rest->lines, rest->threats + 1};
}

std::optional<Chain> threatChain(Bits opponent, const LineTally& theirTally, const LineTally& moverTally,
                                 int threats, LineSet fresh)
{
    if (threats == 0 && !fresh)
        return std::nullopt;
    const LineCounts their(theirTally);
    const LineCounts mover(moverTally);
    const TwoLines t = twoLines(opponent, their, mover);
    if (t.doubles) {
        const int d = std::countr_zero(t.doubles);
        return Chain{kLinesThrough[d] & their.two & ~mover.any, 0};
    }
    if (threats == 0)
        return std::nullopt;
    for (Bits rest = t.makers; rest; rest &= rest - 1)
        if (const auto chain = chainFrom(std::countr_zero(rest), t, opponent, theirTally, moverTally, threats))
            return chain;
    return std::nullopt;
}

Narrowing spoilThreatSequence(const Facts& f, const Node& node)
{
    // The longest chain worth looking for: one whose loss is no more than alpha.
    int threats = 0;
    while (threats < kChainThreats && f.n + 2 * threats + 6 <= kCells
           && node.alpha >= lossOnMove(f.n + 2 * threats + 6))
        ++threats;
    if (f.forced || f.opponentTwos.doubles || threats == 0)
        return {node.candidates, 0};
    // A chain for each of the opponent's threats, while a move is left that
    // spoils every one found.
    Bits kept = node.candidates;
    int longest = 1;
    for (Bits rest = f.opponentTwos.makers; rest && kept; rest &= rest - 1)
        if (const auto chain =
                chainFrom(std::countr_zero(rest), f.opponentTwos, f.position.other(), f.opponentTally, f.moverTally, threats)) {
            kept &= cellsOfLines(chain->lines) | f.moverTwos.makers;
            longest = std::max(longest, chain->threats);
        }
    return {kept, lossOnMove(f.n + 2 * longest + 4)};
}

// A cell that makes two threats once the move is made lies on a line the
// side holds a lone stone on, with the move on it too, and either another
// free cell of that line makes a threat already or the line crosses another
// such line through the move.
Narrowing slowMovesCapped(const Facts& f, const Node& node)
{
    const Bits candidates = node.candidates;
    const int slowWin = soonestWin(f.n + 3, 2, false);
    if (f.forced || slowWin > kCells || f.moverTwos.doubles || node.alpha < winOnMove(slowWin))
        return {candidates, 0};
    const LineSet lone = f.moverLines.one & ~f.opponentLines.any;
    Bits kept = f.moverTwos.makers;
    std::array<Bits, kCells> reached{};  // by move: the free cells its lone lines share
    for (LineSet rest = lone; rest; rest &= rest - 1) {
        const Bits free = kMasks[std::countr_zero(rest)] & f.empty;
        for (Bits moves = free; moves; moves &= moves - 1) {
            const int m = std::countr_zero(moves);
            const Bits others = free & ~(Bits{1} << m);
            if ((others & f.moverTwos.makers) || (reached[m] & others))
                kept |= Bits{1} << m;
            reached[m] |= others;
        }
    }
    return {kept & candidates, winOnMove(slowWin)};
}

// The rules that drop moves and wait until a node's first move has been
// searched: true when they leave no move.
bool narrowLate(const Facts& f, Node& node, Rules rules)
{
    return (rules.has(Rule::SpoilThreatSequence) && narrow(node, spoilThreatSequence(f, node)))
        || (rules.has(Rule::SlowMovesCapped) && narrow(node, slowMovesCapped(f, node)));
}

// The order a node's moves are searched in: the table's move first, before
// the others are even ordered; then, since most nodes are refuted by their
// first move, not a sort but each turn the most promising of those left, by
// what the move does on its lines and how often it refuted others.
class MovePicker {
public:
    MovePicker(Bits candidates, int hashMove, const Facts& f, const std::array<std::uint32_t, kCells + 1>& history)
        : rest_(candidates), hashMove_(hashMove && (candidates & cellBit(hashMove)) ? hashMove : 0), facts_(f),
          history_(history)
    {
    }

    // The next move to search, 0 when none is left.
    int next()
    {
        if (hashMove_) {
            const int cell = hashMove_;
            hashMove_ = 0;
            rest_ &= ~cellBit(cell);
            return cell;
        }
        if (rest_) {
            const MoveWeights weights(facts_.moverLines, facts_.opponentLines);
            for (; rest_; rest_ &= rest_ - 1) {
                const int cell = lowestCell(rest_);
                moves_[count_] = cell;
                priority_[count_++] = orderKey(weights.priority(cell), history_[cell]);
            }
        }
        if (picked_ == count_)
            return 0;
        int pick = picked_;
        for (int j = picked_ + 1; j < count_; ++j)
            if (priority_[j] > priority_[pick])
                pick = j;
        std::swap(moves_[picked_], moves_[pick]);
        std::swap(priority_[picked_], priority_[pick]);
        return moves_[picked_++];
    }

    // Leaves only the moves of `kept` to come.
    void keepOnly(Bits kept)
    {
        rest_ &= kept;
        int to = picked_;
        for (int j = picked_; j < count_; ++j)
            if (kept & cellBit(moves_[j])) {
                moves_[to] = moves_[j];
                priority_[to++] = priority_[j];
            }
        count_ = to;
    }

private:
    Bits rest_;      // the moves not yet listed
    int hashMove_;   // the table's move, until it is handed out
    const Facts& facts_;
    const std::array<std::uint32_t, kCells + 1>& history_;
    std::array<int, kCells> moves_;
    std::array<std::uint32_t, kCells> priority_;
    int count_ = 0;
    int picked_ = 0;
};

// Step 6's table probe: an entry's bounds narrow the window or settle the
// node, and its move is searched first, turned back from the canonical
// form's cells where the key is canonical.
std::optional<int> probeTable(const TranspositionTable::Entry* entry, Node& node, int symmetry, int& hashMove)
{
    if (!entry)
        return std::nullopt;
    if (entry->upper <= node.alpha)
        return entry->upper;
    if (entry->lower >= node.beta)
        return entry->lower;
    node.alpha = std::max<int>(node.alpha, entry->lower);
    node.beta = std::min<int>(node.beta, entry->upper);
    if (node.alpha >= node.beta)
        return node.alpha;
    if (entry->move)
        hashMove = symmetry ? transformCell(entry->move, inverseSymmetry(symmetry)) : entry->move;
    return std::nullopt;
}

} // namespace

const char* ruleName(Rule rule)
{
    switch (rule) {
    case Rule::TwoThreatsLose: return "two threats lose";
    case Rule::DoubleThreatWins: return "double threat wins";
    case Rule::OpenLineBounds: return "open line bounds";
    case Rule::Pairing: return "pairing";
    case Rule::ForcedBlock: return "forced block";
    case Rule::SpoilDoubleThreat: return "spoil double threat";
    case Rule::SpoilThreatSequence: return "spoil threat sequence";
    case Rule::SlowMovesCapped: return "slow moves capped";
    }
    return "";
}

Solver::Solver(int tableBits, Rules rules) : table_(tableBits), rules_(rules) {}

void Solver::clear() { table_.clear(); }

void Solver::pollStop()
{
    if (stopFlag_ && stopFlag_->load(std::memory_order_relaxed))
        stop_ = Stop::Cancelled;
    else if (nodes_ > nodeLimit_)
        stop_ = Stop::OverBudget;
}

// The search counts and scans bits at every node, in its own body and in
// the helpers built into it: where the processor has instructions for that,
// a copy built to use them is chosen at load time.
TESSARIND_BIT_COUNTING __attribute__((flatten))
int Solver::negamax(const Position& position, const LineTally& ownTally, const LineTally& theirTally,
                    int alpha, int beta)
{
    // Step 1. A stopped search unwinds by plain returns, storing nothing:
    // exceptions do not pass through the processor-specific copies.
    if ((++nodes_ & 1023) == 0)
        pollStop();
    if (stop_ != Stop::None)
        return 0;

    // Step 2. A full board is a draw; a line the mover completes wins now.
    const int n = position.moves();
    if (n == kCells)
        return 0;
    const Bits empty = position.empty();
    if (ownTally.three() & ~theirTally.any())
        return winOnMove(n + 1);

    // Step 3. A lone threat against the mover leaves it one move, the block:
    // it is played at once, and the node is worth what its child is. The
    // node neither asks the table nor fills it, since the child's entry
    // says the same; a block that makes two threats is the child's two
    // threats against it.
    if (const int cell = rules_.has(Rule::ForcedBlock) ? loneBlock(ownTally, theirTally, empty) : 0) {
        Position child = position;
        child.play(cell);
        return -negamax(child, theirTally, ownTally.plus(kLinesThrough[cell - 1]), -beta, -alpha);
    }
    // The table is asked late; its line is fetched while the lines are read.
    // Symmetric transpositions are common early in a round; late, the
    // position's own key serves and costs nothing. An entry under a
    // position's own key is as exact as one under its canonical form's.
    int symmetry = 0;
    const std::uint64_t key = n < kCanonicalMoves ? canonicalKey(position, &symmetry) : position.key();
    table_.prefetch(key);

    // Step 4. Threats that settle the node.
    const Facts f(position, ownTally, theirTally);
    if (twoThreatsLose(f)) {
        if (rules_.has(Rule::TwoThreatsLose))
            return lossOnMove(n + 2);
    } else if (rules_.has(Rule::DoubleThreatWins) && doubleThreatWins(f)) {
        return winOnMove(n + 3);
    }

    // Step 5. Bounds on what the open lines let either side reach.
    Node node{{alpha, beta, empty}};
    if (!twoThreatsLose(f)) {
        const WinBounds bounds = winBounds(f);
        if (rules_.has(Rule::OpenLineBounds))
            if (const auto settled = clampWindow(node, bounds.most, bounds.least))
                return *settled;
        if (rules_.has(Rule::Pairing))
            if (const auto settled = pairingBound(f, node, bounds))
                return *settled;
    }

    // Step 6. The table.
    int hashMove = 0;
    if (const auto settled = probeTable(table_.find(key), node, symmetry, hashMove))
        return *settled;

    // Step 7. The one rule that drops moves before any is searched. A lone
    // threat's block was played in step 3; the costlier two rules wait for
    // step 8, since most nodes are refuted by their first move, which is
    // seldom one they would drop. Each is called by name, not through a
    // table, so that it is built into the search.
    if (rules_.has(Rule::SpoilDoubleThreat) && narrow(node, spoilDoubleThreat(f, node)))
        return node.best;

    // Step 8. The moves left, best first; a refutation ends the loop.
    const int alphaIn = node.alpha;
    const int bestMove = searchMoves(f, node, hashMove);
    if (stop_ != Stop::None)
        return 0;

    // Step 9. What was learnt, for the next visit.
    const int best = node.best;
    table_.store(key, best > alphaIn ? best : -kUnbounded, best < node.beta ? best : kUnbounded,
                 symmetry ? transformCell(bestMove, symmetry) : bestMove);
    return best;
}

int Solver::searchMoves(const Facts& f, Node& node, int hashMove)
{
    const Position& position = f.position;
    const int n = f.n;
    auto& history = history_[n & 1];
    MovePicker picker(node.candidates, hashMove, f, history);
    int bestMove = 0;
    bool lateRulesApplied = false;
    while (const int cell = picker.next()) {
        Position child = position;
        child.play(cell);
        const int s =
            -negamax(child, f.opponentTally, f.moverTally.plus(kLinesThrough[cell - 1]), -node.beta, -node.alpha);
        if (!bestMove || s > node.best) {
            node.best = std::max(node.best, s);
            bestMove = cell;
        }
        const bool refuted = s >= node.beta;
        if (refuted)
            history[cell] += 1u << std::min(kCells - n, 16);
        else
            node.alpha = std::max(node.alpha, s);
        if (stop_ != Stop::None || refuted)
            break;
        if (!lateRulesApplied) {
            // Past the first move, the rules that drop moves and cost the
            // most look at the rest, in the window that move left.
            lateRulesApplied = true;
            node.candidates &= ~cellBit(cell);
            if (narrowLate(f, node, rules_))
                break;
            picker.keepOnly(node.candidates);
        }
    }
    return bestMove;
}

int Solver::search(const Position& position, int alpha, int beta)
{
    return negamax(position, tallyLines(position.current()), tallyLines(position.other()), alpha, beta);
}

void Solver::throwIfStopped()
{
    if (stop_ != Stop::None) {
        stop_ = Stop::None;
        throw SearchCancelled{};
    }
}

int Solver::score(const Position& position, std::optional<int> atLeast, Probes probes)
{
    assert(position.open());
    // The scores a round can still reach: the side to move winning on move
    // n + 1, n + 3, ..., losing on n + 2, n + 4, ..., or a draw.
    const int n = position.moves();
    const auto reachable = [n](int s) {
        const int t = moveOfScore(s);
        return s == 0 || (t > n && t <= kCells && ((t - n) % 2 == 1) == (s > 0));
    };
    // Null-window probes, the soonest deadline first: does the side to move
    // win by move t, or lose by it? A near deadline is cheap to answer, and
    // each answer narrows [low, high] until one reachable score is left.
    int low = lossOnMove(n + 2);
    int high = winOnMove(n + 1);
    if (atLeast) {
        low = std::max(low, *atLeast);
        const int r = search(position, low, low + 1);
        throwIfStopped();
        if (r <= low)
            return low;
        low = r;
    }
    // The sign first, if asked: a win, a draw or a loss? A draw is then
    // proved by these two probes alone, where the deadlines take one each.
    if (probes == Probes::SignFirst && low <= 0 && high > 0) {
        const int r = search(position, 0, 1);
        throwIfStopped();
        (r > 0 ? low : high) = r;
        if (low < 0 && high == 0) {
            const int q = search(position, -1, 0);
            throwIfStopped();
            (q >= 0 ? low : high) = q;
        }
    }
    for (;;) {
        int soonest = 0;
        int count = 0;
        for (int s = low; s <= high; ++s)
            if (reachable(s)) {
                ++count;
                if (std::abs(s) > std::abs(soonest))
                    soonest = s;
            }
        if (count <= 1)
            return soonest;
        const int probe = soonest > 0 ? soonest - 1 : soonest;
        const int r = search(position, probe, probe + 1);
        throwIfStopped();
        if (r <= probe)
            high = r;
        else
            low = r;
    }
}

bool Solver::isBest(const Position& position, int cell, int s)
{
    return isBestWithin(position, cell, s, ~std::uint64_t{0}).value();
}

std::optional<bool> Solver::isBestWithin(const Position& position, int cell, int s, std::uint64_t budget)
{
    const int n = position.moves();
    if (position.winsAt(cell))
        return s == winOnMove(n + 1);
    if (n + 1 == kCells)
        return s == 0;
    Position child = position;
    child.play(cell);
    // The move is best when the child is worth at most -s to the opponent.
    // In a drawn position most of the other moves lose, and most of those
    // soon: whether the opponent wins by a deadline is cheaper to answer
    // than whether it wins at all, and settles them first.
    nodeLimit_ = budget > ~std::uint64_t{0} - nodes_ ? ~std::uint64_t{0} : nodes_ + budget;
    const int deadline = n + kQuickLossMoves;
    const bool losesSoon = s == 0 && deadline <= kCells
        && search(child, winOnMove(deadline) - 1, winOnMove(deadline)) >= winOnMove(deadline);
    const bool best = !losesSoon && search(child, -s, -s + 1) <= -s;
    nodeLimit_ = ~std::uint64_t{0};
    if (stop_ == Stop::OverBudget) {
        stop_ = Stop::None;  // what the unfinished nodes found was not stored: nothing is known
        return std::nullopt;
    }
    throwIfStopped();
    return best;
}

Value Solver::value(const Position& position)
{
    const int s = score(position);
    Value v = valueOfScore(s, position.moves());
    // Symmetric children are worth the same: each is probed once.
    std::array<std::pair<std::uint64_t, bool>, kCells> probed{};
    int probedCount = 0;
    for (Bits rest = position.empty(); rest; rest &= rest - 1) {
        const int cell = lowestCell(rest);
        Position child = position;
        child.play(cell);
        const std::uint64_t key = canonicalKey(child);
        const auto seen = std::find_if(probed.begin(), probed.begin() + probedCount,
                                       [key](const auto& p) { return p.first == key; });
        const bool best = seen != probed.begin() + probedCount ? seen->second : isBest(position, cell, s);
        if (seen == probed.begin() + probedCount)
            probed[probedCount++] = {key, best};
        if (best)
            v.best.push_back(cell);
    }
    return v;
}

Solver::Choice Solver::firstBestMove(const Position& position, std::span<const int> order,
                                     std::optional<int> atLeast)
{
    const int s = score(position, atLeast);
    // A best move whose proof is cheap comes first: the one the score's own
    // search proved always is, and most are. The others wait, in order.
    std::vector<int> costly;
    for (int cell : order) {
        const auto best = isBestWithin(position, cell, s, kCheapProof);
        if (best && *best)
            return {cell, s};
        if (!best)
            costly.push_back(cell);
    }
    for (int cell : costly)
        if (isBest(position, cell, s))
            return {cell, s};
    return {0, s};
}

int scoreOfValue(const Value& value, int moves)
{
    switch (value.outcome) {
    case Outcome::Win: return winOnMove(moves + value.movesLeft);
    case Outcome::Loss: return lossOnMove(moves + value.movesLeft);
    case Outcome::Draw: break;
    }
    return 0;
}

Value valueOfScore(int score, int moves)
{
    if (score > 0)
        return {Outcome::Win, moveOfScore(score) - moves, {}};
    if (score < 0)
        return {Outcome::Loss, moveOfScore(score) - moves, {}};
    return {Outcome::Draw, kCells - moves, {}};
}

} // namespace tessarind::engine
