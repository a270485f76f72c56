// What changed in the session, and so what the window is to tell: the one
// kind of news the session gives, with a cell where the change has one.
#pragma once

#include <QObject>

namespace tessarind::ui::news {
Q_NAMESPACE

enum class Change {
    RoundStart,         // a new round is on the board
    PersonsMove,        // a move by a player at the window; cell: its cell
    ComputersMove,      // cell: the computer's
    TakenBack,          // cell: the person's move taken back, now free
    NothingToTakeBack,  // a take-back asked for with none to make
    HintShown,          // cell: the hinted cell
    Judged,             // a puzzle move made before its judgement is judged
    AnalysisValue,      // cell: its value was found for the position shown
    AnalysisSummary,    // every free cell's value is in, after the analysis was switched on
    AnalysisOff,        // the analysis was switched off; no cell has a value
    ReviewShown,        // the review opened or stepped; cell: the move's, 0 at the start
    ReviewClosed,       // by its own key: the board is the round's own again
    ReviewLeft,         // for a move, take-back, hint or new round, told next
    AnalysisDone,       // every free cell's value is in, after a change of position
    NothingToReview,    // a review asked for with no move to review
    MovesCopied,        // the round's moves were copied; the note says so
    MovesPasted,        // a round pasted in is on the board; the note says so
    PasteRefused,       // what was pasted is no round, or not here; the note says why
    NothingToTry,       // no mistake is left to try; the note says so
    LineShown,          // the line of perfect play is on the board
    LineHidden,         // it went, told before the change that hid it
    NoLine,             // a line asked for where there is none; the note says so
};
Q_ENUM_NS(Change)

// The changes after which the position is another: the analysis, the
// computer's turn and the hint start again from it.
constexpr bool movesPosition(Change change)
{
    return change == Change::RoundStart || change == Change::PersonsMove || change == Change::ComputersMove
        || change == Change::TakenBack || change == Change::MovesPasted;
}

// The changes that end a note on the result line: all but the notes
// themselves and what comes without a key, click or move (values found,
// a puzzle move's judgement).
constexpr bool endsNote(Change change)
{
    switch (change) {
    case Change::AnalysisValue:
    case Change::AnalysisSummary:
    case Change::AnalysisDone:
    case Change::Judged:
    case Change::NothingToTakeBack:
    case Change::NothingToReview:
    case Change::MovesCopied:
    case Change::MovesPasted:
    case Change::PasteRefused:
    case Change::NothingToTry:
    case Change::NoLine: return false;
    default: return true;
    }
}

// The changes that hide the line of perfect play shown: every key, click
// or move but the line's own, and the notes; not what comes without one
// (values found, a puzzle move's judgement).
constexpr bool endsLine(Change change)
{
    switch (change) {
    case Change::LineShown:
    case Change::LineHidden:
    case Change::NoLine:
    case Change::AnalysisValue:
    case Change::AnalysisSummary:
    case Change::AnalysisDone:
    case Change::Judged: return false;
    default: return true;
    }
}

} // namespace tessarind::ui::news

namespace tessarind::ui {
using news::Change;
}
