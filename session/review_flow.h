// The review of the round on the board and the tries of its mistakes, as
// one flow: the review opens, steps and closes; a try sets the round aside,
// and at its end the round comes back with its review open at the move
// tried. The session conducts it: it leaves the review before a move of the
// round, tells what is shown, and puts a try's round on the board when the
// try is ready.
#pragma once

#include "note.h"
#include "review_run.h"
#include "round.h"
#include "try_flow.h"

#include <QObject>

#include <functional>
#include <optional>

namespace tessarind::ui {

class ReviewFlow : public QObject {
    Q_OBJECT

public:
    // `onBoard` is the round on the board, which outlives the flow; the
    // perfect computer's moves in a try go to `computerMoved`.
    ReviewFlow(Round& onBoard, std::function<void(int)> computerMoved, QObject* parent = nullptr);
    ~ReviewFlow() override;

    const ReviewRun& run() const { return review_; }
    const TryFlow& tries() const { return tries_; }
    bool open() const { return review_.open(); }
    // The moves are being judged for a review asked for.
    bool judging() const { return review_.judging(); }
    bool trying() const { return tries_.active(); }
    // A try's first move is still to find: no cell has a value, which would
    // give the answer away; the analysis comes back once it is judged.
    bool valuesHidden() const { return trying() && tries_.run().state() == TryRun::State::Finding; }
    // A mistake can be asked for: in a review, or in a try once its first
    // move is judged, for the next one without playing the try out.
    bool canTry() const { return (open() && !trying()) || (trying() && !valuesHidden()); }

    // Judges the round's moves after those it began with, off this thread;
    // opened() follows. Caller guarantees a move was made.
    void start();
    // Closes the review, and a try asked for but not yet begun; gives
    // whether a review was open.
    bool close();
    // Caller guarantees open() for both: the step shown, as ReviewRun's.
    std::optional<int> step(int to);
    std::optional<int> stepBy(int by);

    // In a review: the mistake or blunder shown, or the next one after the
    // step shown, wrapping to the first, is made ready; tryReady() follows.
    // Gives the note when none is left to try. Caller guarantees canTry()
    // outside a try.
    std::optional<Note> tryFromReview();
    // In a try: the next mistake not yet tried is made ready; false when
    // none is left, and endTry() then brings the review back with the tally.
    bool nextMistake();
    // On tryReady(): the try's round on the board, the round set aside the
    // first time.
    void beginTry();
    // Ends the try: the round comes back into the board's and its review is
    // judged again, to open at the move tried. False without a try.
    bool endTry();
    // The person's move in a try, and its take-back to the empty try.
    void judge(int cell);
    void unjudge() { tries_.unjudge(); }

signals:
    // The review is open at `cell`'s move: the round's last, or the move
    // after the one tried; `note` says why it opened there, if it does.
    void opened(int cell, const tessarind::ui::Note& note);
    // A try is ready to go on the board.
    void tryReady();

private:
    Note noMoreMistakes() const;
    void reopened(int cell);

    Round& onBoard_;
    ReviewRun review_;
    TryFlow tries_;
    std::optional<int> reopenAt_;  // the step the review opens at, back from a try
    Note reopenNote_;              // and the note it then shows
};

} // namespace tessarind::ui
