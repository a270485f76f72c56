// The analysis of every free cell, without a widget: the values of the
// position it was last started on, found by a pool of threads and brought
// to the GUI thread one at a time. A value found for a position the run has
// since dropped never arrives.
#pragma once

#include "analysis.h"
#include "match.h"
#include "turn.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tessarind::ui {

class AnalysisRun : public QObject {
    Q_OBJECT

public:
    // `threads` workers for the pool, made when the first analysis starts.
    explicit AnalysisRun(int threads, QObject* parent = nullptr);
    ~AnalysisRun() override;

    // Switched on, the owner starts it on each position; switched off, it
    // forgets its values.
    bool on() const { return on_; }
    void setOn(bool on);

    // Stops the search under way and forgets the values: from here on no
    // value of the last position arrives. Called before each change of
    // position is told.
    void drop();
    // Looks for the value of every free cell of `board`, `moverMark` to
    // move. Caller guarantees on(), the round open, and drop() since the
    // last position.
    void start(const Board& board, const std::string& moverMark);
    // A new turn, or the analysis switched on: the values are looked for
    // while it is on and a person is to move. Against the computer only the
    // person's own options are: while the computer is to move no cell has a
    // value; nor while a try's first move is to find, as the values would
    // give it away. Caller guarantees drop() since the last position.
    void takeTurn(const Turn& turn)
    {
        if (on() && turn.personToMove() && !turn.valuesHidden)
            start(turn.board, turn.moverMark);
    }

    // Cell k's value, once found; else nothing.
    const std::optional<engine::MoveValue>& value(int k) const { return values_[static_cast<std::size_t>(k)]; }
    // The values found so far, in ascending cell order.
    std::vector<engine::MoveValue> found() const;
    // Every free cell of the position started on has its value.
    bool complete() const { return started_ && foundCount_ == freeCells_; }
    int freeCells() const { return freeCells_; }
    // Values are looked for, or found, for the position on the board.
    bool started() const { return started_; }

signals:
    // Cell `cell`'s value was found for the position started on.
    void valueFound(int cell);
    // The last of them; `first` after the analysis was switched on.
    void allFound(bool first);

private:
    void arrived(std::uint64_t generation, const engine::MoveValue& value);

    int threads_;
    bool on_ = false;
    bool firstWanted_ = false;  // the first position's values since switched on
    bool started_ = false;
    int freeCells_ = 0;
    int foundCount_ = 0;
    // Counts the positions started on; a value carries its own, and one of
    // an earlier position is dropped.
    std::uint64_t generation_ = 0;
    std::array<std::optional<engine::MoveValue>, kCells + 1> values_{};
    std::unique_ptr<engine::ParallelAnalysis> pool_;
};

} // namespace tessarind::ui
