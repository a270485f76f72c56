/*
 * Turns the window's commands into work for the analysis, the review with its tries, and the line
 * of perfect play, and reports every outcome through the conductor's callbacks. Results found
 * later come back as signals, connected in the constructor. A command that cannot be carried out
 * mostly ends in a note giving the reason, and before begin() the toggles, copy and paste do
 * nothing. Where one view gives way to another, the old one is closed and told first.
 */
#include "coach.h"

#include "round_transfer.h"

#include <QThread>

#include <cassert>

namespace tessarind::ui {

Coach::Coach(Round& round, HintRun& hints, Conductor conductor, QObject* parent)
    : QObject(parent), round_(round), hints_(hints), conductor_(std::move(conductor)),
      // Every core this program may use but one, which is left to the
      // window and the computer.
      analysis_(QThread::idealThreadCount() - 1), reviews_(round, conductor_.computerMoved)
{
    connect(&analysis_, &AnalysisRun::valueFound, this, [this](int cell) { conductor_.tell(Change::AnalysisValue, cell); });
    connect(&analysis_, &AnalysisRun::allFound, this,
            [this](bool first) { conductor_.tell(first ? Change::AnalysisSummary : Change::AnalysisDone, 0); });
    connect(&reviews_, &ReviewFlow::opened, this, [this](int cell, const Note& note) {
        // A hint shown belongs to the round's position, not the review's.
        hints_.hide();
        conductor_.tell(Change::ReviewShown, cell);
        if (!note.empty())
            conductor_.say(note, Change::NothingToTry);
    });
    connect(&reviews_, &ReviewFlow::tryReady, this, &Coach::beginTry);
    connect(&lines_, &LineRun::found, this, [this] { conductor_.tell(Change::LineShown, 0); });
}

Coach::~Coach() = default;

void Coach::toggleAnalysis()
{
    if (!begun_)
        return;
    analysis_.setOn(!analysis_.on());
    if (!analysis_.on()) {
        conductor_.tell(Change::AnalysisOff, 0);
        return;
    }
    conductor_.endNote();
    analysis_.takeTurn(turn());
    // A round that is over has no values to wait for, so the summary is told at once.
    if (!isOpen(round_))
        conductor_.tell(Change::AnalysisSummary, 0);
}

bool Coach::canReview() const
{
    // Against the computer a review waits for the end of the round; between two people one move is
    // enough.
    return begun_ && !trying() && !round_.match.moves().empty() && (!isOpen(round_) || !round_.computer);
}

void Coach::toggleReview()
{
    // Also true while the moves are still being judged, so a second press calls off a review that
    // has not opened yet.
    if (reviewing() || reviews_.judging()) {
        closeReview();
        return;
    }
    if (!canReview()) {
        if (begun_) {
            const bool untilTheEnd = round_.computer && isOpen(round_);
            const Note::Kind why = trying() ? Note::Kind::NotWhileTrying
                : untilTheEnd               ? Note::Kind::ReviewAfterTheRound
                                            : Note::Kind::NothingToReview;
            conductor_.say({why, {}}, Change::NothingToReview);
        }
        return;
    }
    // Asked for last, the review wins over a hint still being looked for.
    hints_.dropWish();
    reviews_.start();
}

void Coach::stepReview(int step)
{
    if (const auto cell = reviews_.step(step))
        conductor_.tell(Change::ReviewShown, *cell);
}

void Coach::stepReviewBy(int by)
{
    if (const auto cell = reviews_.stepBy(by))
        conductor_.tell(Change::ReviewShown, *cell);
}

void Coach::closeReview()
{
    // Tells nothing when there was no review to close, so callers need not ask first.
    if (reviews_.close())
        conductor_.tell(Change::ReviewClosed, 0);
}

void Coach::leaveReview()
{
    if (reviews_.close())
        conductor_.tell(Change::ReviewLeft, 0);
}

void Coach::tryMistake()
{
    if (!canTry())
        return;
    if (trying()) {
        nextMistake();
    } else if (const std::optional<Note> none = reviews_.tryFromReview()) {
        conductor_.say(*none, Change::NothingToTry);
    }
}

void Coach::nextMistake()
{
    if (!reviews_.nextMistake())
        endTry();
}

void Coach::beginTry()
{
    // Just the first try comes from the review, which must close while its own round is still on
    // the board. Later tries find that round already set aside.
    if (!reviews_.tries().roundSetAside())
        leaveReview();
    reviews_.beginTry();
    conductor_.swapped();
}

void Coach::endTry()
{
    if (!reviews_.endTry())
        return;
    // The round is back on the board before the review starts, since the review reads it from
    // there.
    conductor_.swapped();
    // Back to the review, at the move tried.
    reviews_.start();
}

bool Coach::canShowLine() const
{
    if (!begun_)
        return false;
    // In a review the position shown decides, not the round's, which may be over while an earlier
    // step is still open.
    if (reviewing())
        return reviews_.run().board().state() == RoundState::Open;
    return (analysing() || trying()) && turn().personToMove() && !valuesHidden();
}

void Coach::toggleLine()
{
    if (!begun_)
        return;
    if (lines_.shown() || lines_.finding()) {
        if (!reviewing() || !lines_.insteadComesNext(reviews_.run())) {
            hideLine();
            return;
        }
        // The board goes back to the step before, where the line instead starts.
        const int step = reviewStep();
        hideLine();
        stepReview(step - 1);
        lines_.findInstead(round_, reviews_.run(), step);
        return;
    }
    if (!canShowLine())
        conductor_.say({Note::Kind::NoLine, {}}, Change::NoLine);
    else if (reviewing())
        lines_.findAtStep(round_, reviews_.run());
    else
        lines_.find(ComputerPlayer::positionOf(round_.match.board(), moverMarkOf(round_)), {});
}

bool Coach::hideLine()
{
    // Read while the line is still there. The hiding is told before the review steps back, so the
    // window drops the line before it shows another position.
    const std::optional<int> back = lines_.returnStep();
    if (!lines_.hide())
        return false;
    conductor_.tell(Change::LineHidden, 0);
    if (back && reviewing())
        stepReview(*back);
    return true;
}

void Coach::copyMoves(const std::function<void(const QString&)>& write)
{
    if (!begun_)
        return;
    const QString moves = movesText(round_);
    assert(canCopy() == !moves.isEmpty());
    if (!moves.isEmpty())
        write(moves);
    conductor_.say({moves.isEmpty() ? Note::Kind::NothingToCopy : Note::Kind::MovesCopied, moves}, Change::MovesCopied);
}

void Coach::pasteMoves(const ClipboardReader& read)
{
    if (!begun_)
        return;
    // The clipboard is read only in the last branch, so a try or a puzzle refuses without touching
    // it.
    const PastedRound pasted = trying() ? PastedRound{{}, {Note::Kind::NotWhileTrying, {}}}
        : round_.puzzle                 ? PastedRound{{}, {Note::Kind::NotInAPuzzle, {}}}
                                        : readPasted(read());
    // A refusal returns before the review is left, so a bad paste changes neither the round nor
    // the view.
    if (!pasted.refusal.empty()) {
        conductor_.say(pasted.refusal, Change::PasteRefused);
        return;
    }
    leaveReview();
    conductor_.pasted(pasted.cells);
}

} // namespace tessarind::ui
