// What a search has proved of the positions it met, kept for when it meets
// them again: bounds on each one's score and the best move found, under its
// key. The table is bounded: a position is forgotten when another takes its
// place, which never makes an answer wrong, only a search longer.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tessarind::engine {

class TranspositionTable {
public:
    struct Entry {
        std::uint64_t key;
        std::int8_t lower;  // the score is at least this
        std::int8_t upper;  // and at most this
        std::int8_t move;   // the best move found, as the caller gave it; 0 if none
    };

    // The sizes the key's split supports: a bucket is two entries, and the
    // index is taken from the hashed key's top 24 bits.
    static constexpr int kMinBits = 1;
    static constexpr int kMaxBits = 24;

    // 2^bits entries of 16 bytes. Throws std::invalid_argument for bits
    // outside kMinBits..kMaxBits.
    explicit TranspositionTable(int bits)
        : entries_(checked(bits), kEmpty), mask_((std::uint64_t{1} << bits) - 1)
    {
    }

    // The entry held for `key`, or nullptr. Changes nothing.
    const Entry* find(std::uint64_t key) const { return held(&entries_[index(key)], key); }

    // Asks the processor for the bucket of `key` ahead of find or store.
    void prefetch(std::uint64_t key) const { __builtin_prefetch(&entries_[index(key)]); }

    // Records what a search proved of `key`'s position. An entry of the same
    // key is narrowed to both its bounds and the new ones, and takes the new
    // move. Otherwise, two entries a bucket: the first keeps the position
    // with the fewest marks, which stands for the most work, and the second
    // takes the rest: a new position with no more marks than the first's
    // moves that one to the second, evicting it; any other new position
    // replaces the second. A key's marks are the bits set in it.
    void store(std::uint64_t key, int lower, int upper, int move)
    {
        Entry* bucket = &entries_[index(key)];
        Entry* entry = held(bucket, key);
        if (!entry) {
            if (std::popcount(key) <= std::popcount(bucket[0].key)) {
                bucket[1] = bucket[0];
                entry = &bucket[0];
            } else {
                entry = &bucket[1];
            }
            *entry = Entry{key, kEmpty.lower, kEmpty.upper, 0};
        }
        entry->lower = static_cast<std::int8_t>(std::max<int>(entry->lower, lower));
        entry->upper = static_cast<std::int8_t>(std::min<int>(entry->upper, upper));
        entry->move = static_cast<std::int8_t>(move);
    }

    void clear() { std::fill(entries_.begin(), entries_.end(), kEmpty); }
    std::size_t bytes() const { return entries_.size() * sizeof(Entry); }

    // Bounds wide enough for every score: what an entry knows before a store.
    static constexpr int kUnbounded = 64;

private:
    // No key of a real position: both players would hold every cell.
    static constexpr Entry kEmpty{~std::uint64_t{0}, -kUnbounded, kUnbounded, 0};

    static std::size_t checked(int bits)
    {
        if (bits < kMinBits || bits > kMaxBits)
            throw std::invalid_argument("a transposition table holds 2^1 to 2^24 entries");
        return std::size_t{1} << bits;
    }

    // The entry of `key` in `bucket`, or nullptr.
    template <class E>
    static E* held(E* bucket, std::uint64_t key)
    {
        return bucket[0].key == key ? &bucket[0] : bucket[1].key == key ? &bucket[1] : nullptr;
    }

    // The first of the key's bucket of two.
    std::size_t index(std::uint64_t key) const
    {
        return ((key * 0x9E3779B97F4A7C15ull) >> 40 & mask_) & ~std::size_t{1};
    }

    std::vector<Entry> entries_;
    std::uint64_t mask_;
};

} // namespace tessarind::engine
