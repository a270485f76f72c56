#include "cell_focus.h"

#include "board.h"
#include "game_text.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace tessarind::ui {

CellFocus::CellFocus(const GameSession& session, CoachView& coach, const CoachView::Buttons& buttons,
                     const CoachView::Labels& marks, Announcer* const& announcer, QObject* parent)
    : QObject(parent), session_(session), coach_(coach), buttons_(buttons), marks_(marks), announcer_(announcer)
{
}

QWidget* CellFocus::face(int k) const
{
    return session_.shownMatch().board()[k].empty() ? static_cast<QWidget*>(buttons_[k]) : marks_[k];
}

int CellFocus::cellOf(const QObject* object) const
{
    for (int k = 1; k <= kCells; ++k)
        if (object == buttons_[k] || object == marks_[k])
            return k;
    return 0;
}

void CellFocus::focusWith(QWidget* target, const QString& news, const QString& lead)
{
    if (target->hasFocus())
        announcer_->announce(lead + news);
    if (const int k = cellOf(target); k && target == buttons_[k])
        coach_.nameForFocus(k);
    if (const int k = cellOf(target); k && target == marks_[k]) {
        const QString name = lead + playedCellName(k, marks_[k]->text());
        const QString wanted = news.isEmpty() ? name : name + QStringLiteral(". ") + news;
        if (target->accessibleName() != wanted)
            target->setAccessibleName(wanted);
    } else if (target->accessibleDescription() != news) {
        target->setAccessibleDescription(news);
    }
    target->setFocus(Qt::OtherFocusReason);
}

void CellFocus::plainName(int k)
{
    const QString name = playedCellName(k, marks_[k]->text());
    if (marks_[k]->accessibleName() != name)
        marks_[k]->setAccessibleName(name);
}

bool CellFocus::eventFilter(QObject* watched, QEvent* event)
{
    // Only the cells' faces are watched; most of their events are none of these.
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::KeyPress)
        return false;
    const int k = cellOf(watched);
    if (!k)
        return false;
    auto* face = static_cast<QWidget*>(watched);
    const bool played = !session_.shownMatch().board()[k].empty();
    if (type == QEvent::FocusIn) {
        // Reached by Tab or a click, the cell tells the turn. The news that
        // focusWith() put in place stays, also when the focus comes back
        // with the window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool moved = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::MouseFocusReason;
        if (moved && face == buttons_[k]) {
            coach_.nameForFocus(k);
            if (const QString news = coach_.cellNews(); face->accessibleDescription() != news)
                face->setAccessibleDescription(news);
        }
        return false;
    }
    if (type == QEvent::FocusOut) {
        // Only the cell with the focus speaks of the turn, so nothing else
        // needs telling when it passes; a played cell says only its mark
        // and place when it is visited again. A button whose cell was just
        // played is about to go; it is told afresh when it comes back.
        if (face == marks_[k] && played) {
            plainName(k);
        } else if (face == buttons_[k] && !played) {
            if (!face->accessibleDescription().isEmpty())
                face->setAccessibleDescription({});
            if (face->accessibleName() != cellName(k))
                face->setAccessibleName(cellName(k));
        }
        return false;
    }
    return cellKey(k, static_cast<QKeyEvent*>(event)->key());
}

bool CellFocus::cellKey(int k, int key)
{
    Step step;
    switch (key) {
    case Qt::Key_Right: step = Step::Clockwise; break;
    case Qt::Key_Left: step = Step::CounterClockwise; break;
    case Qt::Key_Down: step = Step::Inwards; break;
    case Qt::Key_Up: step = Step::Outwards; break;
    default: return false;
    }
    if (const std::int16_t to = adjacentCell(static_cast<std::int16_t>(k), step)) {
        QWidget* next = face(to);
        if (next->isVisible() && next->isEnabled())
            focusWith(next, next == buttons_[to] ? coach_.cellNews() : QString());
    }
    return true;
}

} // namespace tessarind::ui
