// What a screen reader is told: the windows as windows, and the texts that
// the focused control carries when the focus lands on it. A screen reader
// reliably speaks a focus change: a button's name and description, but of a
// label only its name. So news goes into the button's description or the
// label's name before the focus moves there. News that moves no focus goes
// to the Announcer, which a screen reader speaks each time it is shown.
#pragma once

#include "game_session.h"
#include "match.h"

#include <QString>
#include <QWidget>

namespace tessarind::ui {

// Reports both windows with the window role and leaves the design-time
// templates of the cells (cmdPlay_0, lbl_0) out of what a screen reader
// sees. Safe to call more than once.
void installAccessibility();

// "Turn: Ann, X" while the round is open, else empty.
QString accessibleTurn(const Match& match);
// "Ann plays X, Bob plays O."
QString accessibleMarks(const Match& match);
// "Ann wins with a spiral: cells 1, 10, 19, 28", or the draw's text.
// Caller guarantees the round is over.
QString accessibleResult(const Match& match);
// How the cells are named, said once a run, after the first turn.
QString boardExplanation();

// The news of the session's state, in the words a screen reader says:
// "Turn: Ann, X", and in a puzzle ". Win in 2" or what was missed after it.
QString turnNews(const GameSession& session);
// The round's start: who has which mark, then the turn.
QString roundStartNews(const GameSession& session);
// After the computer's move, while the round is open: the turn, and with
// the round's first move the marks before it, as its start may not have
// been heard.
QString computersMoveNews(const GameSession& session);
// "Taken back: your X on cell 5 and the computer's reply, O on cell 9. "
// and the turn.
QString takenBackNews(const GameSession& session);
// The round's end: "Solved: " in a puzzle won in time, the result, and a
// puzzle run's tally. Caller guarantees the round is over.
QString resultNews(const GameSession& session);

// A free cell's name, "Cell 12, ring 2, spoke 4", and a played cell's, which
// begins with its mark so that it is heard first: "X, cell 12, ring 2, spoke 4".
QString cellName(int k);
QString playedCellName(int k, const QString& mark);
// A free cell's name with its value after its number: "Cell 12: wins in 3
// moves, ring 2, spoke 4".
QString valuedCellName(int k, const QString& value);
// The person's move, said again before the computer's reply to it: "Your X
// on cell 5. ".
QString yourMoveNews(int k, const QString& mark);

// Nothing on screen: one pixel that paints nothing and takes no input. To a
// screen reader it is a notification, spoken at once each time it is shown.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);
    // Speaks `news`, also when it is the same as the last.
    void announce(const QString& news);
};

} // namespace tessarind::ui
