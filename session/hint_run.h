// The hint of a person's turn, without a widget: looked for as soon as the
// turn comes, so that asking shows it without waiting for its proof; asked
// for before it was found, it is shown when it comes, unless something else
// was asked for since.
#pragma once

#include "hint_finder.h"
#include "turn.h"

#include <QObject>

#include <optional>

namespace tessarind::ui {

class HintRun : public QObject {
    Q_OBJECT

public:
    explicit HintRun(QObject* parent = nullptr);

    // A person's turn: its hint is looked for now. Caller guarantees the
    // round is open.
    void prepare(const Board& board, const std::string& moverMark);
    // A new turn: its hint is looked for when a person is to move.
    void takeTurn(const Turn& turn)
    {
        if (turn.personToMove())
            prepare(turn.board, turn.moverMark);
    }
    // Asked for: true when the hint is ready and shown; else it is looked
    // for and wantedFound() follows once it is.
    bool ask(const Board& board, const std::string& moverMark);
    // A hint still wanted is no longer: a review was asked for since.
    void dropWish() { wanted_ = false; }
    // Hides the hint shown; the ready one stays for the same position.
    void hide() { shown_.reset(); }
    // The position changed: nothing of the last one's hint stays.
    void clear();

    // The hint shown until the next move, else nothing.
    const std::optional<Hint>& shown() const { return shown_; }
    bool searching() const { return finder_.searching(); }

signals:
    // The hint asked for before it was found is ready: ask again.
    void wantedFound();

private:
    HintFinder finder_;
    std::optional<Hint> ready_;  // found for the turn, not shown yet
    std::optional<Hint> shown_;
    bool wanted_ = false;  // asked for before it was found
};

} // namespace tessarind::ui
