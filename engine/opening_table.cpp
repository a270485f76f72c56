/*
 * Answers known positions from two arrays of generated rows compiled into the program, so that
 * each costs a binary search instead of a solver run. Both lookups check the number of marks
 * first, then search for the position's canonical key. tableValue() also carries the stored best
 * moves back onto the caller's board, which hardScore() needn't do, as a score is the same in all
 * symmetric forms.
 */
#include "opening_table.h"

#include <algorithm>

namespace tessarind::engine {
namespace {

constexpr TableEntry kEntries[] = {
#include "opening_table.inc"
};

constexpr ScoreEntry kHardEntries[] = {
#include "hard_table.inc"
};

// The table was made for this program's format.
static_assert(TESSARIND_TABLE_MOVES == kTableMoves,
              "opening_table.inc holds other positions: make it again with make_opening_table");
static_assert(TESSARIND_TABLE_SYMMETRIES == kSymmetries && TESSARIND_TABLE_KEY_LAYOUT == kTableKeyLayout,
              "opening_table.inc has keys of another form: make it again with make_opening_table");
static_assert(TESSARIND_HARD_MARKS == kHardMarks && TESSARIND_HARD_NODES == kHardNodes
                  && TESSARIND_HARD_TABLE_BITS == kHardTableBits,
              "hard_table.inc holds other positions: make it again with make_opening_table hard");
static_assert(TESSARIND_HARD_SYMMETRIES == kSymmetries && TESSARIND_HARD_KEY_LAYOUT == kTableKeyLayout,
              "hard_table.inc has keys of another form: make it again with make_opening_table hard");

} // namespace

std::span<const TableEntry> openingTable() { return kEntries; }
std::span<const ScoreEntry> hardTable() { return kHardEntries; }

namespace {

template <typename Entry>
const Entry* find(std::span<const Entry> table, std::uint64_t key)
{
    // Relies on rows in ascending key order. A missing key lands on the next larger row or on the
    // end, so the end is ruled out before the row is read.
    const auto found = std::lower_bound(table.begin(), table.end(), key,
                                        [](const Entry& e, std::uint64_t k) { return e.key < k; });
    return found == table.end() || found->key != key ? nullptr : &*found;
}

} // namespace

std::optional<Value> tableValue(const Position& position)
{
    if (position.moves() > kTableMoves)
        return std::nullopt;
    int symmetry = 0;
    const std::uint64_t key = canonicalKey(position, &symmetry);
    const TableEntry* found = find(openingTable(), key);
    if (!found)
        return std::nullopt;
    Value v = valueOfScore(found->score, position.moves());
    // The row's cells belong to the canonical form: if a turn by 3 spokes led there, a turn by 5
    // leads back.
    const int back = inverseSymmetry(symmetry);
    for (Bits rest = found->best; rest; rest &= rest - 1)
        v.best.push_back(transformCell(lowestCell(rest), back));
    // Mapping back can upset the order: cells 1 and 8 turned by one spoke become 2 and 1.
    std::sort(v.best.begin(), v.best.end());
    return v;
}

std::optional<int> hardScore(const Position& position)
{
    if (position.moves() != kHardMarks)
        return std::nullopt;
    const ScoreEntry* found = find(hardTable(), canonicalKey(position));
    return found ? std::optional<int>(found->score) : std::nullopt;
}

} // namespace tessarind::engine
