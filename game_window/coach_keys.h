// The keys and the menu of a coached game (the computer's, puzzles, and two
// people's with coaching): H, Ctrl+Z, A, R, L, T, Ctrl+C and Ctrl+V with their
// menu entries, Escape, and the keys that step through a review, active
// only in one. Each reaches the session directly; what it changes comes
// back as the session's news.
#pragma once

#include "accessibility.h"
#include "game_session.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QWidget>

#include <functional>

namespace tessarind::ui {

class CoachKeys : public QObject {
    Q_OBJECT

public:
    // The actions belong to `window`, where they act. `noteGone` is called
    // when a key or click ended the session's note, `firstUsed` when the
    // first of the coach's keys or entries is used.
    CoachKeys(QWidget* window, GameSession* session, Announcer* announcer, std::function<void()> noteGone,
              std::function<void()> firstUsed);

    void setReviewKeys(bool enabled);
    // Escape for a line of perfect play shown outside a review and a try,
    // whose own Escape hides it first.
    void setLineKey(bool enabled);
    // Escape ends a try while one is on.
    void setTryKeys(bool enabled);
    // The menu at `at`, its entries enabled as the session allows them.
    void popUp(const QPoint& at);

private:
    void makeReviewKeys(QWidget* window);

    GameSession* session_;
    Coach* coach_;  // the session's, which has one where there are hints
    Announcer* announcer_;
    QAction* hint_ = nullptr;
    QAction* takeBack_ = nullptr;
    QAction* analysis_ = nullptr;
    QAction* review_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
    QAction* tryAgain_ = nullptr;
    QAction* endTry_ = nullptr;
    QAction* line_ = nullptr;
    bool used_ = false;  // a coach's key or entry has been used
    QAction* hideLine_ = nullptr;
    QList<QAction*> reviewKeys_;
    // Made once: a menu made afresh on each opening leaves its entries out
    // of what a screen reader is handed from the second opening on.
    QMenu* menu_ = nullptr;
};

} // namespace tessarind::ui
