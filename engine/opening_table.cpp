/*
 * Looks positions up in a compiled-in array of solved ones. A position is reduced to the key its
 * symmetric forms share, the key is found by binary search, and the stored best cells are turned
 * back into cells of the caller's board. secondPlayerPositions() runs the same search on a table
 * passed in, so the generator can work out from its first batch which positions to solve next.
 */
#include "opening_table.h"

#include <algorithm>
#include <array>
#include <set>

namespace tessarind::engine {
namespace {

constexpr TableEntry kEntries[] = {
#include "opening_table.inc"
};

// The table was made for this program's format.
static_assert(TESSARIND_TABLE_MOVES == kTableMoves && TESSARIND_TABLE_SECOND_PLAYER_MOVES == kSecondPlayerMoves,
              "opening_table.inc holds other positions: make it again with make_opening_table");
static_assert(TESSARIND_TABLE_SYMMETRIES == kSymmetries && TESSARIND_TABLE_KEY_LAYOUT == kTableKeyLayout,
              "opening_table.inc has keys of another form: make it again with make_opening_table");

} // namespace

std::span<const TableEntry> openingTable() { return kEntries; }

namespace {

// A binary search, so the table must be in ascending key order. Null when the key is absent.
const TableEntry* find(std::span<const TableEntry> table, std::uint64_t key)
{
    const auto found = std::lower_bound(table.begin(), table.end(), key,
                                        [](const TableEntry& e, std::uint64_t k) { return e.key < k; });
    return found == table.end() || found->key != key ? nullptr : &*found;
}

} // namespace

std::vector<Position> secondPlayerPositions(std::span<const TableEntry> table)
{
    // Cells of `best` (in the canonical form's cells) as the position's own.
    const auto bestOf = [table](const Position& position) {
        int symmetry = 0;
        const TableEntry* e = find(table, canonicalKey(position, &symmetry));
        Bits best = 0;
        // Without an entry the set stays empty, and extend() drops that line of play.
        if (e)
            for (Bits rest = e->best; rest; rest &= rest - 1)
                best |= cellBit(transformCell(lowestCell(rest), inverseSymmetry(symmetry)));
        return best;
    };
    std::set<std::uint64_t> seen;
    std::vector<Position> out;
    const auto extend = [&](auto& self, const Position& position) -> void {
        if (position.moves() == kSecondPlayerMoves) {
            // Different move orders reach the same position, so only the first of each symmetric
            // set is kept, turned as it was reached.
            if (seen.insert(canonicalKey(position)).second)
                out.push_back(position);
            return;
        }
        // The first player may play anywhere; the second plays a best move.
        const Bits moves = position.xToMove() ? position.empty() : bestOf(position);
        for (Bits rest = moves; rest; rest &= rest - 1) {
            Position child = position;
            child.play(lowestCell(rest));  // no line can be complete this early
            self(self, child);
        }
    };
    extend(extend, Position{});
    std::sort(out.begin(), out.end(), [](const Position& a, const Position& b) { return canonicalKey(a) < canonicalKey(b); });
    return out;
}

std::optional<Value> tableValue(const Position& position)
{
    // No entry has more marks than this, so the key need not be computed.
    if (position.moves() > kSecondPlayerMoves)
        return std::nullopt;
    int symmetry = 0;
    const std::uint64_t key = canonicalKey(position, &symmetry);
    const TableEntry* found = find(openingTable(), key);
    if (!found)
        return std::nullopt;
    Value v = valueOfScore(found->score, position.moves());
    // The stored cells belong to the canonical form; the inverse of the symmetry that led there
    // leads back to this position.
    const int back = inverseSymmetry(symmetry);
    for (Bits rest = found->best; rest; rest &= rest - 1)
        v.best.push_back(transformCell(lowestCell(rest), back));
    // Turning the cells breaks their ascending order, and cheapestBestMove() takes the first.
    std::sort(v.best.begin(), v.best.end());
    return v;
}

} // namespace tessarind::engine
