// The exact value of every move on the board: what playing each free cell
// leads to under perfect play, for the side to move.
#pragma once

#include "position.h"
#include "solver.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tessarind::engine {

// Counted from the position given, the move itself included: a move that
// completes a line is a win in 1, the 32nd move without a line a draw in 1,
// and a best move's value is the position's own.
struct MoveValue {
    int cell;  // 1..32
    Outcome outcome;
    int movesLeft;
    friend bool operator==(const MoveValue&, const MoveValue&) = default;
};

// The value of playing `cell`: from the opening table where it holds the
// position after the move, else from `solver`. Caller guarantees the round
// is open and the cell free. Throws SearchCancelled when stopped.
MoveValue moveValue(Solver& solver, const Position& position, int cell);
// Every free cell's value, in ascending cell order. Caller guarantees the
// round is open. Throws SearchCancelled when stopped.
std::vector<MoveValue> analyseMoves(Solver& solver, const Position& position);

// The same over a pool of threads, each with a solver of its own, for a
// window that shows the values as they are found: the cells the table
// answers come first, then each free worker takes the next.
class ParallelAnalysis {
public:
    // Called on a worker thread with each cell's value as it is found.
    using Found = std::function<void(const MoveValue&)>;

    // `threads` workers (at least one), each solver's table of 2^tableBits
    // entries allocated here.
    explicit ParallelAnalysis(int threads = static_cast<int>(std::thread::hardware_concurrency()),
                              int tableBits = 16);
    // Stops the analysis under way and waits for the workers.
    ~ParallelAnalysis();
    ParallelAnalysis(const ParallelAnalysis&) = delete;
    ParallelAnalysis& operator=(const ParallelAnalysis&) = delete;

    // Cancels the analysis under way, then analyses `position`, handing
    // each free cell's value to `found` once. Caller guarantees the round
    // is open; `found` must not call start() or cancel().
    void start(const Position& position, Found found);
    // Stops the analysis under way: once this returns, its `found` is not
    // called again.
    void cancel();

    int threads() const { return static_cast<int>(workers_.size()); }
    std::size_t tableBytes() const;

private:
    void work(Solver& solver);

    std::vector<std::unique_ptr<Solver>> solvers_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a cell to analyse, or the end
    std::condition_variable idle_;  // no worker is busy
    Position position_;
    Found found_;
    std::vector<int> cells_;  // in the order they are handed out
    std::size_t next_ = 0;
    int busy_ = 0;
    bool quit_ = false;
    std::atomic<bool> stop_{false};
};

} // namespace tessarind::engine
