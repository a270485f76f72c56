#include "coach_view.h"

#include "cell_widgets.h"
#include "controls.h"
#include "fonts.h"
#include "game_text.h"
#include "text_fit.h"

#include <algorithm>

namespace tessarind::ui {

CoachView::CoachView(const GameSession& session, QLabel* const& resultLine, const Buttons& buttons, const Labels& marks)
    : session_(session), resultLine_(resultLine), buttons_(buttons), marks_(marks)
{
}

void CoachView::showResultLine()
{
    // The coach's lines are longer than the round's result, and are read
    // in black whoever won: the winner's colour is too light on the cyan
    // for lines of small text.
    const QString coach = coachLine(session_);
    const QString text = coach.isEmpty() ? resultLine(session_) : coach;
    const double points = coach.isEmpty() ? 20.25 : 12;
    markNamed(tessarind::ui::namedCell(session_));
    if (valueKey_)
        valueKey_->setVisible(session_.analysing() && !session_.reviewing() && !session_.lineShown());
    const bool textChanged = resultLine_->text() != text;
    if (textChanged)
        resultLine_->setText(text);
    if (coach.isEmpty()) {
        if (resultLine_->font().pointSizeF() != points)
            resultLine_->setFont(designFont(kCalligraph, points));
        setTextColour(resultLine_, session_.shownMatch().output().lblWinner.colour);
        return;
    }
    if (textChanged || resultLine_->font().pointSizeF() > points) {
        resultLine_->setFont(designFont(kCalligraph, points));
        fitFixedText(resultLine_);
    }
    setTextColour(resultLine_, Rgb{0, 0, 0});
}

void CoachView::showValues()
{
    for (int k = 1; k <= kCells; ++k)
        showValue(k);
}

std::optional<engine::MoveValue> CoachView::shownValue(int k) const
{
    return !session_.coach() || session_.reviewing() || session_.lineShown() ? std::nullopt : session_.coach()->cellValue(k);
}

void CoachView::showLine()
{
    const LineRun::Shown* shown = session_.lineShown() ? &*session_.coach()->line().shown() : nullptr;
    const std::vector<int> none;
    const std::vector<int>& moves = shown ? shown->line.moves : none;
    // The last move made the closing line: X's when X made the first and
    // the count is odd.
    const bool xLast = shown && shown->xFirst == (moves.size() % 2 == 1);
    const QColor winner = xLast ? QColor(255, 0, 0) : QColor(0, 0, 255);
    for (int k = 1; k <= kCells; ++k) {
        const auto at = std::find(moves.begin(), moves.end(), k);
        const int number = at == moves.end() ? 0 : static_cast<int>(at - moves.begin()) + 1;
        const bool xMoves = shown && shown->xFirst == (number % 2 == 1);
        auto* button = static_cast<FocusButton*>(buttons_[k]);
        button->setLineMove(number, number ? (xMoves ? kLineX : kLineO) : QColor());
        const auto& closing = shown ? shown->line.closing : std::nullopt;
        const bool framed = closing && std::find(closing->begin(), closing->end(), k) != closing->end();
        button->setInLine(framed ? winner : QColor());
        static_cast<MarkLabel*>(marks_[k])->setInLine(framed ? winner : QColor());
    }
    showValues();
}

void CoachView::showValue(int k)
{
    const auto value = shownValue(k);
    static_cast<FocusButton*>(buttons_[k])->setValue(value);
    const QString tip = value ? cellValueText(*value) : QString();
    if (buttons_[k]->toolTip() != tip)
        buttons_[k]->setToolTip(tip);
    // The name tells the value on the board now, or none: the cell with the
    // focus is named afresh, any other has its plain name, also one whose
    // button was hidden with the value it had when it was played.
    if (buttons_[k]->hasFocus())
        nameForFocus(k);
    else if (buttons_[k]->accessibleName() != cellName(k))
        buttons_[k]->setAccessibleName(cellName(k));
}

void CoachView::markReviewed(int cell)
{
    if (marked_)
        static_cast<MarkLabel*>(marks_[marked_])->setMarked(false);
    marked_ = cell;
    if (marked_)
        static_cast<MarkLabel*>(marks_[marked_])->setMarked(true);
}

void CoachView::markNamed(int cell)
{
    if (named_ == cell)
        return;
    // Both faces: the named cell may be played while its line stands.
    for (const int k : {named_, cell}) {
        if (k == 0)
            continue;
        static_cast<FocusButton*>(buttons_[k])->setNamed(k == cell);
        static_cast<MarkLabel*>(marks_[k])->setNamed(k == cell);
    }
    named_ = cell;
}

bool CoachView::valuesTold() const
{
    return session_.analysing() && !session_.reviewing() && session_.personsTurn();
}

QString CoachView::cellNews()
{
    // With the values told, the turn is told with each move, not on every
    // cell.
    if (!valuesTold())
        return turnNews(session_);
    return std::exchange(countsToTell_, false) ? briefCounts(session_.coach()->analysis().found()) : QString();
}

void CoachView::nameForFocus(int k)
{
    // The value right after the cell's number, so that cells are compared
    // by ear without waiting for the rest.
    QString name = cellName(k);
    if (valuesTold()) {
        const auto value = shownValue(k);
        name = valuedCellName(k, value ? valueWords(*value) : valueComingText());
    }
    if (buttons_[k]->accessibleName() != name)
        buttons_[k]->setAccessibleName(name);
}

} // namespace tessarind::ui
