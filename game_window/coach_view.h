// What the coach shows on the window's controls, for the eye and the ear:
// the result line in the coach's face and colour, each free cell's value as
// its shade, number, tooltip and name, and the review's marked cell. It
// changes only how the window's own controls look and are named; the focus
// and the news that goes with it stay the window's.
#pragma once

#include "game_session.h"

#include <QLabel>
#include <QPushButton>

#include <array>
#include <optional>

namespace tessarind::ui {

class CoachView {
public:
    using Buttons = std::array<QPushButton*, kCells + 1>;
    using Labels = std::array<QLabel*, kCells + 1>;

    // The controls are the window's, which outlives this; they are read
    // through the window's own members, as they are made after this is.
    CoachView(const GameSession& session, QLabel* const& resultLine, const Buttons& buttons, const Labels& marks);

    // The result line: the match's in its own face and colour, the coach's
    // smaller, in black and fitted to the box.
    void showResultLine();
    // Every free cell's value, as far as found; none in a review. Caller
    // guarantees the cells exist.
    void showValues();
    void showValue(int k);
    // The line of perfect play shown, or none: its moves numbered on their
    // cells in the movers' colours, the closing line of four framed in the
    // winner's. No value is shown meanwhile.
    void showLine();
    // The review's marked cell, 0 for none.
    void markReviewed(int cell);
    // The analysis' key, shown with the result line while the analysis is
    // on outside a review; the window's, which outlives this.
    void setValueKey(QWidget* key) { valueKey_ = key; }
    // The cell the result line names, marked as the line is shown.
    int namedCell() const { return named_; }

    // The analysis is on, for a person to move, and the cells tell their
    // values in their names.
    bool valuesTold() const;
    // Cell k's button named for the focus coming to it: with its value
    // while the values are told.
    void nameForFocus(int k);
    // What a free cell says after its name when the focus comes to it: the
    // turn, unless the values are told; then, once after a position's
    // values are all in, how many win, draw and lose.
    QString cellNews();
    // Every value of the position is in; or the position changed, and
    // nothing is left to tell of the last.
    void allValuesIn() { countsToTell_ = true; }
    void positionChanged() { countsToTell_ = false; }

private:
    // Cell k's value as the board shows it: none in a review.
    std::optional<engine::MoveValue> shownValue(int k) const;

    const GameSession& session_;
    QLabel* const& resultLine_;
    const Buttons& buttons_;
    const Labels& marks_;
    void markNamed(int cell);

    QWidget* valueKey_ = nullptr;
    int marked_ = 0;
    int named_ = 0;
    bool countsToTell_ = false;  // a position's values are all in, not yet told
};

} // namespace tessarind::ui
