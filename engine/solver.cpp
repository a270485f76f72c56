#include "solver.h"

#include <algorithm>
#include <cstdlib>

namespace tessarind::engine {
namespace {

// No key of a real position: both players would hold every cell.
constexpr std::uint64_t kNoKey = ~std::uint64_t{0};
constexpr int kUnbounded = 64;
constexpr int kLateMoves = 14;
constexpr int kCanonicalMoves = 12;
constexpr int kPairingLines = 12;
constexpr int kPairingSteps = 64;
// Up to here, threat sequences of the opponent prune the moves that cannot
// spoil them; later they are rare and the search is cheap anyway.
constexpr int kThreatMoves = 12;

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
// none), and the lines still open to either side.
struct Survey {
    int own = 5;
    int their = 5;
    LineSet open = 0;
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
    return {stonesNeeded(openOwn, own), stonesNeeded(openTheir, their), openOwn | openTheir};
}

const std::array<Bits, 56>& kMasks = lineMasks();

const std::array<LineSet, kCells>& kLinesThrough = lineSetsThrough();

// Whether disjoint pairs of free cells can be chosen so that every line of
// `lines` holds both cells of one. Then the side those lines are open to
// never completes one: its opponent answers each cell of a pair with the
// other. Gives up, false, after `budget` steps.
bool pairable(LineSet lines, Bits free, int& budget)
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
        const Bits a = as & (~as + 1);
        for (Bits bs = as & (as - 1); bs; bs &= bs - 1) {
            const Bits b = bs & (~bs + 1);
            const LineSet covered = kLinesThrough[std::countr_zero(a)] & kLinesThrough[std::countr_zero(b)];
            if (pairable(lines & ~covered, free & ~a & ~b, budget))
                return true;
        }
    }
    return false;
}

// How promising a move is for the side to move, for ordering only: the lines
// on which it makes three (a threat the opponent must answer), then the
// opponent's lines it spoils, then the lines it keeps open. The lines are
// sorted once a position by what each side holds on them.
struct MoveWeights {
    // A line's weight: 1 if empty, 1 + 2 * (own stones) if only the mover's,
    // but 64 for two; 2 * (their stones) if only the opponent's; written in
    // binary, so that a cell's sum takes one count per bit.
    LineSet bit0, bit1, bit2, bit6;

    MoveWeights(const LineCounts& own, const LineCounts& their)
    {
        const LineSet ownOnly = own.any & ~their.any;
        const LineSet theirOnly = their.any & ~own.any;
        const LineSet emptyLines = kAllLines & ~own.any & ~their.any;
        const LineSet ownOne = ownOnly & own.one;
        const LineSet theirOne = theirOnly & their.one;
        const LineSet theirTwo = theirOnly & their.two;
        const LineSet theirThree = theirOnly & their.three;
        bit0 = emptyLines | ownOne;                 // 1, 3
        bit1 = ownOne | theirOne | theirThree;      // 3, 2, 6
        bit2 = theirTwo | theirThree;               // 4, 6
        bit6 = ownOnly & own.two;                   // 64
    }

    int priority(int cell) const
    {
        const LineSet lines = kLinesThrough[cell - 1];
        return std::popcount(lines & bit0) + 2 * std::popcount(lines & bit1) + 4 * std::popcount(lines & bit2)
            + 64 * std::popcount(lines & bit6);
    }
};

// A side's lines with two of its stones and two free cells. Playing one free
// cell of such a line threatens to complete it on the other, its partner; a
// cell with two or more partners makes a double threat.
struct TwoLines {
    std::array<Bits, kCells> partners;  // by cell - 1; set for makers only
    Bits makers = 0;   // cells that make a threat
    Bits doubles = 0;  // cells that make two at once
};

TwoLines twoLines(Bits stones, const LineCounts& own, const LineCounts& opponent)
{
    TwoLines t;
    for (LineSet rest = own.two & ~opponent.any; rest; rest &= rest - 1) {
        const Bits free = kMasks[std::countr_zero(rest)] & ~stones;
        const Bits a = free & (~free + 1);
        const Bits b = free ^ a;
        // A cell's partners are set only once it is a maker.
        Bits& pa = t.partners[std::countr_zero(a)];
        Bits& pb = t.partners[std::countr_zero(b)];
        if (!(t.makers & a))
            pa = 0;
        if (!(t.makers & b))
            pb = 0;
        t.doubles |= (pa & ~b ? a : 0) | (pb & ~a ? b : 0);
        pa |= b;
        pb |= a;
        t.makers |= free;
    }
    return t;
}

std::uint32_t orderKey(int priority, std::uint32_t history)
{
    return static_cast<std::uint32_t>(priority) << 20 | std::min(history, 0xFFFFFu);
}

} // namespace

Solver::Solver(int tableBits)
    : table_(std::size_t{1} << tableBits, Entry{kNoKey, -kUnbounded, kUnbounded, 0}),
      mask_((std::uint64_t{1} << tableBits) - 1)
{
}

void Solver::clear()
{
    std::fill(table_.begin(), table_.end(), Entry{kNoKey, -kUnbounded, kUnbounded, 0});
}

std::size_t Solver::bucket(std::uint64_t key) const
{
    return ((key * 0x9E3779B97F4A7C15ull) >> 40 & mask_) & ~std::size_t{1};
}

Solver::Entry& Solver::slot(std::uint64_t key)
{
    // Two entries a bucket: the first keeps the position with the fewest
    // marks, which stands for the most work; the second takes the rest.
    const std::size_t i = bucket(key);
    if (table_[i].key == key)
        return table_[i];
    if (table_[i + 1].key == key)
        return table_[i + 1];
    Entry& first = table_[i];
    if (std::popcount(key) <= std::popcount(first.key)) {
        table_[i + 1] = first;
        return first;
    }
    return table_[i + 1];
}

// The search counts and scans bits at every node: where the processor has
// instructions for it, a copy built to use them is chosen at load time.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("arch=x86-64-v3", "popcnt", "default")))
#endif
int Solver::negamax(const Position& position, const LineTally& ownTally, const LineTally& theirTally,
                    int alpha, int beta)
{
    // A stopped search unwinds by plain returns, storing nothing: exceptions
    // do not pass through the processor-specific copies.
    if ((++nodes_ & 1023) == 0 && ((stop_ && stop_->load(std::memory_order_relaxed)) || nodes_ > nodeLimit_))
        stopped_ = true;
    if (stopped_)
        return 0;

    const int n = position.moves();
    if (n == kCells)
        return 0;
    const Bits empty = position.empty();
    // The table is asked late; its line is fetched while the lines are read.
    // Symmetric transpositions are common early in a round; late, the
    // position's own key serves and costs nothing. An entry under a
    // position's own key is as exact as one under its canonical form's.
    int symmetry = 0;
    const std::uint64_t key = n < kCanonicalMoves ? canonicalKey(position, &symmetry) : position.key();
    __builtin_prefetch(&table_[bucket(key)]);
    const LineCounts ownLines(ownTally);
    const LineCounts theirLines(theirTally);
    if (ownLines.three & ~theirLines.any)
        return 32 - n;
    // The opponent's threats: the free cell of each line it has three on.
    const LineSet threats = theirLines.three & ~ownLines.any;
    const Bits forced = !threats ? 0
        : std::has_single_bit(threats) ? kMasks[std::countr_zero(threats)] & empty
                                       : cellsOfLines(threats) & empty;
    if (!std::has_single_bit(forced) && forced)
        return n - 31;  // two threats: the opponent completes one on move n + 2

    // Bounds from the lines still open: the side to move needs `own` more
    // stones, on moves n + 1, n + 3, ...; the opponent `their` more on
    // moves n + 2, n + 4, ... A side that cannot finish in time cannot win.
    // Early in a round every side has lines two stones short and every cell
    // is live; the survey is made only where it can tell more.
    const Survey open = n >= kLateMoves ? survey(ownLines, theirLines) : Survey{2, 2, kAllLines};
    const TwoLines mine = twoLines(position.current(), ownLines, theirLines);
    // Two threats at once: the opponent, who has none to complete, blocks
    // one and the other is completed on move n + 3.
    if (n + 3 <= kCells && (mine.doubles & (forced ? forced : empty)))
        return 30 - n;
    // Without a move that makes two threats, the side to move wins on move
    // n + 5 at the soonest, and the opponent, without one either, on n + 6.
    const TwoLines theirs = twoLines(position.other(), theirLines, ownLines);
    const int own = open.own;
    const int their = std::max(2, open.their);
    const int ownWinMove = own <= 4 ? n + std::max(2 * own - 1, 5) : kCells + 1;
    const int theirWinMove = their <= 4 ? n + std::max(2 * their, theirs.doubles ? 4 : 6) : kCells + 1;
    const int most = ownWinMove <= kCells ? 33 - ownWinMove : 0;
    const int least = theirWinMove <= kCells ? theirWinMove - 33 : 0;
    if (beta > most && (beta = most) <= alpha)
        return most;
    if (alpha < least && (alpha = least) >= beta)
        return least;
    // A side whose open lines can all be paired off cannot win: the side to
    // move then scores at most 0, or, pairing the opponent's, at least 0.
    // Worth asking where it decides the search and few lines are open.
    if (alpha >= 0 && most > 0) {
        const LineSet lines = kAllLines & ~theirLines.any;
        int budget = kPairingSteps;
        if (std::popcount(lines) <= kPairingLines && pairable(lines, empty, budget))
            return 0;
    }
    if (beta <= 0 && least < 0) {
        const LineSet lines = kAllLines & ~ownLines.any;
        int budget = kPairingSteps;
        if (std::popcount(lines) <= kPairingLines && pairable(lines, empty, budget))
            return 0;
    }

    Entry& entry = slot(key);
    int hashMove = 0;
    if (entry.key == key) {
        if (entry.upper <= alpha)
            return entry.upper;
        if (entry.lower >= beta)
            return entry.lower;
        alpha = std::max<int>(alpha, entry.lower);
        beta = std::min<int>(beta, entry.upper);
        if (alpha >= beta)
            return alpha;
        if (entry.move)
            hashMove = transformCell(entry.move, inverseSymmetry(symmetry));
    }

    // A cell on no open line is never part of a win: which of them is filled
    // does not matter, so one stands for all.
    const Bits live = forced || open.open == kAllLines ? kAllCells : cellsOfLines(open.open);
    const Bits dead = empty & ~live;
    Bits candidates = forced ? forced : (empty & live) | (dead & (~dead + 1));

    // If the opponent could make two threats at once, a move that neither
    // makes a threat nor spoils every such chance loses on move n + 4, the
    // soonest there is: those moves are worth `least` unsearched.
    int best = -kUnbounded;
    if (!forced && n + 4 <= kCells && theirs.doubles) {
        Bits spoils = empty;
        for (Bits rest = theirs.doubles; rest; rest &= rest - 1) {
            const Bits partners = theirs.partners[std::countr_zero(rest)];
            spoils &= (rest & (~rest + 1)) | (std::popcount(partners) == 2 ? partners : 0);
        }
        const Bits kept = candidates & (spoils | mine.makers);
        if (kept != candidates) {
            best = least;
            candidates = kept;
            if (!candidates)
                return least;
        }
    } else if (!forced && n + 6 <= kCells && alpha >= n - 27 && n <= kThreatMoves) {
        // One threat, its forced block, then two threats at once: a move
        // that spoils none of the opponent's such sequences loses on move
        // n + 6 at the latest, which is worth no more than alpha. A move can
        // spoil one only on its lines, by a threat of its own, or by turning
        // the block into a threat.
        Bits kept = candidates;
        for (Bits rest = theirs.makers; rest && kept; rest &= rest - 1) {
            const int a = std::countr_zero(rest);
            const Bits block = theirs.partners[a];  // one cell: no move makes two threats
            const int b = std::countr_zero(block);
            const Bits opponentAfter = position.other() | Bits{1} << a;
            if (kLinesThrough[b] & ownLines.two & ~theirLines.any & ~kLinesThrough[a])
                continue;  // the block threatens in its turn
            const LineCounts opponentCounts(theirTally.plus(kLinesThrough[a]));
            const LineCounts moverCounts(ownTally.plus(kLinesThrough[b]));
            const TwoLines after = twoLines(opponentAfter, opponentCounts, moverCounts);
            if (!after.doubles)
                continue;
            const int d = std::countr_zero(after.doubles);
            const LineSet lines = (kLinesThrough[a] & kLinesThrough[b] & theirLines.two & ~ownLines.any)
                | (kLinesThrough[d] & opponentCounts.two & ~moverCounts.any)
                | (kLinesThrough[b] & ownLines.any & ~theirLines.any);
            kept &= cellsOfLines(lines) | mine.makers;
        }
        if (kept != candidates) {
            best = n - 27;
            candidates = kept;
            if (!candidates)
                return best;
        }
    }

    // Without a double-threat move now, the side to move wins on move n + 5
    // at the soonest, and only after a threat now or a move that leaves it a
    // cell making two threats at once: one on a line it holds a lone stone
    // on, whose other free cells hold a threat maker or cross another such
    // line through the move. Where no later win can raise alpha, the other
    // moves are worth no more than a win on move n + 7, unsearched.
    if (!forced && n + 7 <= kCells && alpha >= 26 - n) {
        const LineSet lone = ownLines.one & ~theirLines.any;
        Bits kept = mine.makers;
        std::array<Bits, kCells> reached{};  // by move: the free cells its lone lines share
        for (LineSet rest = lone; rest; rest &= rest - 1) {
            const Bits free = kMasks[std::countr_zero(rest)] & empty;
            for (Bits moves = free; moves; moves &= moves - 1) {
                const int m = std::countr_zero(moves);
                const Bits others = free & ~(Bits{1} << m);
                if ((others & mine.makers) || (reached[m] & others))
                    kept |= Bits{1} << m;
                reached[m] |= others;
            }
        }
        kept &= candidates;
        if (kept != candidates) {
            best = std::max(best, 26 - n);
            candidates = kept;
            if (!candidates)
                return best;
        }
    }

    const int alphaIn = alpha;
    int bestMove = 0;
    auto& history = history_[n & 1];
    // Searches one move; true when it refutes the opponent's last.
    const auto refutes = [&](int cell) {
        Position child = position;
        child.play(cell);
        const int s = -negamax(child, theirTally, ownTally.plus(kLinesThrough[cell - 1]), -beta, -alpha);
        if (!bestMove || s > best) {
            best = std::max(best, s);
            bestMove = cell;
        }
        if (s >= beta) {
            history[cell] += 1u << std::min(kCells - n, 16);
            return true;
        }
        alpha = std::max(alpha, s);
        return false;
    };

    // The table's move goes first, before the others are even ordered.
    bool refuted = false;
    if (hashMove && (candidates & cellBit(hashMove))) {
        refuted = refutes(hashMove);
        if (stopped_)
            return 0;
        candidates &= ~cellBit(hashMove);
    }
    if (!refuted) {
        // Most nodes are refuted by their first move, so the moves are not
        // sorted: each turn takes the most promising of those left.
        std::array<int, kCells> moves;
        std::array<std::uint32_t, kCells> priority;
        int count = 0;
        const MoveWeights weights(ownLines, theirLines);
        for (Bits rest = candidates; rest; rest &= rest - 1) {
            const int cell = lowestCell(rest);
            moves[count] = cell;
            priority[count++] = orderKey(weights.priority(cell), history[cell]);
        }
        for (int i = 0; i < count; ++i) {
            int pick = i;
            for (int j = i + 1; j < count; ++j)
                if (priority[j] > priority[pick])
                    pick = j;
            std::swap(moves[i], moves[pick]);
            std::swap(priority[i], priority[pick]);
            const bool done = refutes(moves[i]);
            if (stopped_)
                return 0;
            if (done)
                break;
        }
    }

    // What this search proves, merged with what the table knew of the same
    // position; another position's entry is replaced.
    if (entry.key != key)
        entry = Entry{key, -kUnbounded, kUnbounded, 0};
    if (best < beta)
        entry.upper = static_cast<std::int8_t>(std::min<int>(entry.upper, best));
    if (best > alphaIn)
        entry.lower = static_cast<std::int8_t>(std::max<int>(entry.lower, best));
    entry.move = static_cast<std::int8_t>(transformCell(bestMove, symmetry));
    return best;
}

int Solver::search(const Position& position, int alpha, int beta)
{
    return negamax(position, tallyLines(position.current()), tallyLines(position.other()), alpha, beta);
}

void Solver::throwIfStopped()
{
    if (stopped_) {
        stopped_ = false;
        throw SearchCancelled{};
    }
}

int Solver::score(const Position& position, std::optional<int> atLeast)
{
    // The scores a round can still reach: the side to move winning on move
    // n + 1, n + 3, ..., losing on n + 2, n + 4, ..., or a draw.
    const int n = position.moves();
    const auto reachable = [n](int s) {
        const int t = s > 0 ? 33 - s : 33 + s;
        return s == 0 || (t > n && t <= kCells && ((t - n) % 2 == 1) == (s > 0));
    };
    // Null-window probes, the soonest deadline first: does the side to move
    // win by move t, or lose by it? A near deadline is cheap to answer, and
    // each answer narrows [low, high] until one reachable score is left.
    int low = n - 31;
    int high = 32 - n;
    if (atLeast) {
        low = std::max(low, *atLeast);
        const int r = search(position, low, low + 1);
        throwIfStopped();
        if (r <= low)
            return low;
        low = r;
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
        return s == 32 - n;
    if (n + 1 == kCells)
        return s == 0;
    Position child = position;
    child.play(cell);
    // The move is best when the child is worth at most -s to the opponent.
    nodeLimit_ = budget > ~std::uint64_t{0} - nodes_ ? ~std::uint64_t{0} : nodes_ + budget;
    const bool best = search(child, -s, -s + 1) <= -s;
    nodeLimit_ = ~std::uint64_t{0};
    if (stopped_ && !(stop_ && stop_->load(std::memory_order_relaxed))) {
        stopped_ = false;  // over budget: nothing was stored, nothing is known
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
    case Outcome::Win: return 33 - value.movesLeft - moves;
    case Outcome::Loss: return value.movesLeft + moves - 33;
    case Outcome::Draw: break;
    }
    return 0;
}

Value valueOfScore(int score, int moves)
{
    if (score > 0)
        return {Outcome::Win, 33 - score - moves, {}};
    if (score < 0)
        return {Outcome::Loss, 33 + score - moves, {}};
    return {Outcome::Draw, kCells - moves, {}};
}

} // namespace tessarind::engine
