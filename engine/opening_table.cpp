#include "opening_table.h"

#include <algorithm>
#include <array>

namespace tessarind::engine {
namespace {

constexpr TableEntry kEntries[] = {
#include "opening_table.inc"
};

} // namespace

std::span<const TableEntry> openingTable() { return kEntries; }

std::optional<Value> tableValue(const Position& position)
{
    if (position.moves() > kTableMoves)
        return std::nullopt;
    int symmetry = 0;
    const std::uint64_t key = canonicalKey(position, &symmetry);
    const auto table = openingTable();
    const auto found = std::lower_bound(table.begin(), table.end(), key,
                                        [](const TableEntry& e, std::uint64_t k) { return e.key < k; });
    if (found == table.end() || found->key != key)
        return std::nullopt;
    Value v = valueOfScore(found->score, position.moves());
    const int back = inverseSymmetry(symmetry);
    for (Bits rest = found->best; rest; rest &= rest - 1)
        v.best.push_back(transformCell(lowestCell(rest), back));
    std::sort(v.best.begin(), v.best.end());
    return v;
}

Value exactValue(Solver& solver, const Position& position)
{
    if (auto v = tableValue(position))
        return *std::move(v);
    return solver.value(position);
}

} // namespace tessarind::engine
