// What a screen reader is told: the windows as windows, and where the texts
// go that the focused control carries when the focus lands on it. A screen reader
// reliably speaks a focus change: a button's name and description, but of a
// label only its name. So news goes into the button's description or the
// label's name before the focus moves there. News that moves no focus goes
// to the Announcer, which a screen reader speaks each time it is shown.
#pragma once

#include <QString>
#include <QWidget>

namespace tessarind::ui {

// Reports both windows with the window role and leaves the design-time
// templates of the cells (cmdPlay_0, lbl_0) out of what a screen reader
// sees. Safe to call more than once.
void installAccessibility();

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
