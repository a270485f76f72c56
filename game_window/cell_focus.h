// The board's cells as the keyboard and a screen reader meet them: which
// face of a cell holds the focus, the focus given with its news in place,
// the names a cell carries as the focus comes and goes, and the arrow keys
// from cell to cell. The window owns the cells; this part watches their
// faces.
#pragma once

#include "accessibility.h"
#include "coach_view.h"
#include "game_session.h"

#include <QObject>
#include <QString>
#include <QWidget>

namespace tessarind::ui {

class CellFocus : public QObject {
public:
    // The cells and the announcer are the window's, which outlive this part;
    // the announcer may be made after it, before the first focus is given.
    CellFocus(const GameSession& session, CoachView& coach, const CoachView::Buttons& buttons,
              const CoachView::Labels& marks, Announcer* const& announcer, QObject* parent);

    // The face of cell k that can hold the focus: its button while it is
    // free, else its mark label.
    QWidget* face(int k) const;
    // The cell whose button or label `object` is, else 0.
    int cellOf(const QObject* object) const;
    // Gives `target` the focus with `news` already in place, so the focus
    // change that a screen reader speaks carries it: in a button's
    // description, or in a played cell's name after `lead` and its own name.
    // A change on the control that has the focus already is not spoken, so
    // then the announcer speaks `lead` and `news`.
    void focusWith(QWidget* target, const QString& news, const QString& lead = {});

protected:
    // The arrow keys on a cell move the focus to the next cell that way,
    // played or free; a cell tells the turn where the focus is.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A played cell's name with nothing after it: what it says when the
    // focus comes back to it.
    void plainName(int k);
    // An arrow key on cell k's face: the focus to the next cell that way.
    bool cellKey(int k, int key);

    const GameSession& session_;
    CoachView& coach_;
    const CoachView::Buttons& buttons_;
    const CoachView::Labels& marks_;
    Announcer* const& announcer_;
};

} // namespace tessarind::ui
