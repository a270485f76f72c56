/*
 * Binds keys and menu entries to slots of the session and its coach, so one QAction serves both
 * the shortcut and the entry. The constructor makes the actions once and popUp() adjusts them to
 * the session's state for as long as the menu is open. Three separate actions share Escape: ending
 * a try, leaving a review and hiding a line. They start disabled, and the caller must keep at most
 * one enabled through the setters, since Qt treats two enabled shortcuts on one key as ambiguous
 * and triggers neither.
 */
#include "coach_keys.h"

#include "clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <cassert>
#include <utility>

namespace tessarind::ui {
namespace {

// Sees every key and press on its window's widgets before they do, and hands
// them on unchanged.
class PressWatcher : public QObject {
public:
    // As the window's child, the watcher is deleted with it, which also takes it off the
    // application's filters.
    PressWatcher(QWidget* window, std::function<void()> pressed)
        : QObject(window), window_(window), pressed_(std::move(pressed))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // The application's filter sees events for every object, so the cast drops those that are
        // not widgets. An open menu is a window of its own, so presses in it do not count. A press
        // that a widget ignores goes on to its parent and is seen again, so `pressed_` must bear
        // repeated calls.
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == window_)
                pressed_();
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> pressed_;
};

} // namespace

CoachKeys::CoachKeys(QWidget* window, GameSession* session, Announcer* announcer, std::function<void()> noteGone,
                     std::function<void()> firstUsed)
    : QObject(window), session_(session), coach_(session->coach()), announcer_(announcer)
{
    // The connections below use the coach without a check, so the session must have one.
    assert(coach_);
    const auto action = [window](const QString& text, const QKeySequence& key) {
        auto* made = new QAction(text, window);
        made->setShortcut(key);
        return made;
    };
    hint_ = action(QStringLiteral("Hint"), Qt::Key_H);
    connect(hint_, &QAction::triggered, session_, &GameSession::askHint);
    takeBack_ = action(QStringLiteral("Take Back"), QKeySequence::Undo);
    connect(takeBack_, &QAction::triggered, session_, &GameSession::takeBack);
    analysis_ = action(QStringLiteral("Analysis"), Qt::Key_A);
    analysis_->setCheckable(true);
    connect(analysis_, &QAction::triggered, coach_, &Coach::toggleAnalysis);
    review_ = action(QStringLiteral("Review Round"), Qt::Key_R);
    review_->setCheckable(true);
    connect(review_, &QAction::triggered, coach_, &Coach::toggleReview);
    copy_ = action(QStringLiteral("Copy Moves"), QKeySequence::Copy);
    connect(copy_, &QAction::triggered, this,
            [this] { coach_->copyMoves([](const QString& moves) { QGuiApplication::clipboard()->setText(moves); }); });
    paste_ = action(QStringLiteral("Paste Moves"), QKeySequence::Paste);
    // The reader itself is handed over, not its result: the clipboard, whose owner may be slow to
    // answer, is not read until the coach calls it.
    connect(paste_, &QAction::triggered, this, [this] { coach_->pasteMoves(clipboardText); });
    tryAgain_ = action(QStringLiteral("Try Again"), Qt::Key_T);
    connect(tryAgain_, &QAction::triggered, coach_, &Coach::tryMistake);
    endTry_ = action(QStringLiteral("End Try"), Qt::Key_Escape);
    endTry_->setEnabled(false);
    // Escape hides a line shown first.
    connect(endTry_, &QAction::triggered, this, [this] {
        if (!coach_->hideLine())
            coach_->endTry();
    });
    line_ = action(QStringLiteral("Show the Line"), Qt::Key_L);
    connect(line_, &QAction::triggered, coach_, &Coach::toggleLine);
    // Left out of the menu below, so it needs no text.
    hideLine_ = action(QString(), Qt::Key_Escape);
    hideLine_->setEnabled(false);
    connect(hideLine_, &QAction::triggered, coach_, &Coach::hideLine);
    window->addActions({hint_, takeBack_, analysis_, review_, line_, copy_, paste_, tryAgain_, endTry_, hideLine_});
    menu_ = new QMenu(window);
    menu_->setObjectName(QStringLiteral("gameMenu"));
    menu_->setTitle(QStringLiteral("Game menu"));
    menu_->setAccessibleName(menu_->title());
    menu_->addActions({hint_, takeBack_, analysis_, review_, line_, copy_, paste_, tryAgain_, endTry_});
    // Connected after each action's own slot, so `firstUsed` runs once that slot has returned. The
    // lambdas share `used_`, so one call is made in all, whichever action comes first.
    for (QAction* coach : {hint_, takeBack_, analysis_, review_, line_, copy_, paste_, tryAgain_})
        connect(coach, &QAction::triggered, this, [this, firstUsed] {
            if (!std::exchange(used_, true))
                firstUsed();
        });
    makeReviewKeys(window);
    // A note on the result line stays until the next key or click.
    qApp->installEventFilter(new PressWatcher(window, [this, noteGone = std::move(noteGone)] {
        if (session_->clearNote())
            noteGone();
    }));
}

void CoachKeys::makeReviewKeys(QWidget* window)
{
    const auto key = [this, window](const QKeySequence& sequence, const std::function<void()>& act) {
        auto* action = new QAction(window);
        action->setShortcut(sequence);
        // An enabled shortcut takes its key before the focused widget does, so outside a review
        // these must be off for the arrow keys to reach the cells.
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, act);
        window->addAction(action);
        reviewKeys_ << action;
    };
    const auto step = [this](int by) { return [this, by] { coach_->stepReviewBy(by); }; };
    key(Qt::Key_Left, step(-1));
    key(Qt::Key_Right, step(1));
    key(Qt::Key_Home, [this] { coach_->stepReview(0); });
    // The length is asked for at the key press, as the review may differ each time.
    key(Qt::Key_End, [this] { coach_->stepReview(coach_->review().length()); });
    key(Qt::Key_Escape, [this] {
        if (!coach_->hideLine())
            coach_->closeReview();
    });
}

void CoachKeys::setReviewKeys(bool enabled)
{
    for (QAction* action : reviewKeys_)
        action->setEnabled(enabled);
}

// Blocks in exec() until the menu closes. Entries are disabled just for that time, because a
// disabled action's shortcut does not fire either.
void CoachKeys::popUp(const QPoint& at)
{
    hint_->setEnabled(session_->canHint());
    takeBack_->setEnabled(session_->canTakeBack());
    // setChecked() does not emit triggered(), so matching the tick to the session toggles nothing.
    analysis_->setChecked(session_->analysing());
    review_->setEnabled(coach_->canReview() || session_->reviewing());
    review_->setChecked(session_->reviewing());
    copy_->setEnabled(coach_->canCopy());
    paste_->setEnabled(coach_->canPaste());
    tryAgain_->setEnabled(coach_->canTry());
    // A line on screen keeps the entry enabled even when no new one could be shown, so that it can
    // be hidden.
    line_->setEnabled(coach_->canShowLine() || session_->lineShown());
    line_->setText(session_->lineShown() ? QStringLiteral("Hide the Line") : QStringLiteral("Show the Line"));
    // Once the menu is up, a screen reader is told its name, then the first
    // entry that can be chosen comes under the cursor, and is named too.
    const QList<QAction*> entries = menu_->actions();
    // With no hint and nothing to take back this finds Analysis, which is never disabled here.
    const auto first = std::find_if(entries.begin(), entries.end(), [](QAction* a) { return a->isEnabled(); });
    menu_->setActiveAction(nullptr);
    // Queued before exec() so that it runs in the menu's own event loop; after exec() the menu
    // would already be closed.
    QTimer::singleShot(0, menu_, [this, entry = first != entries.end() ? *first : nullptr] {
        announcer_->announce(menu_->title());
        menu_->setActiveAction(entry);
    });
    menu_->exec(at);
    // The keys act whatever the menu showed; each action checks for itself.
    hint_->setEnabled(true);
    takeBack_->setEnabled(true);
    review_->setEnabled(true);
    copy_->setEnabled(true);
    paste_->setEnabled(true);
    tryAgain_->setEnabled(true);
    line_->setEnabled(true);
}

void CoachKeys::setTryKeys(bool enabled) { endTry_->setEnabled(enabled); }

void CoachKeys::setLineKey(bool enabled) { hideLine_->setEnabled(enabled); }

} // namespace tessarind::ui
