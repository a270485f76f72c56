#include "game_session.h"

#include <QThread>

#include <cassert>
#include <random>

namespace tessarind::ui {

GameSession::GameSession(Match::RandomSource random, std::optional<engine::Level> computer,
                         std::optional<int> puzzleWinIn, bool coach, QObject* parent)
    : QObject(parent), round_{Match(std::move(random)), nullptr, std::nullopt, {}}
{
    if (puzzleWinIn) {
        // The longest defence: the perfect level.
        computer = engine::Level::Perfect;
        round_.puzzle.emplace(*puzzleWinIn, std::random_device{}());
        puzzles_ = std::make_unique<PuzzleFlow>(round_);
        connect(puzzles_.get(), &PuzzleFlow::heldMoveJudged, this, [this] { tell(Change::Judged, 0); });
    }
    if (computer) {
        round_.computer = std::make_unique<ComputerPlayer>(*computer, std::random_device{}());
        connect(round_.computer.get(), &ComputerPlayer::movePlayed, this, [this](int cell) { apply(cell, true); });
    }
    if (computer || coach) {
        hints_ = std::make_unique<HintRun>();
        connect(hints_.get(), &HintRun::wantedFound, this, &GameSession::askHint);
        // Every core this program may use but one, which is left to the
        // window and the computer.
        analysis_ = std::make_unique<AnalysisRun>(QThread::idealThreadCount() - 1);
        connect(analysis_.get(), &AnalysisRun::valueFound, this, [this](int cell) { tell(Change::AnalysisValue, cell); });
        connect(analysis_.get(), &AnalysisRun::allFound, this,
                [this](bool first) { tell(first ? Change::AnalysisSummary : Change::AnalysisDone, 0); });
        reviews_ = std::make_unique<ReviewFlow>(round_, [this](int cell) { apply(cell, true); });
        connect(reviews_.get(), &ReviewFlow::opened, this, [this](int cell, const Note& note) {
            // A hint shown belongs to the round's position, not the review's.
            hints_->hide();
            tell(Change::ReviewShown, cell);
            if (!note.empty())
                say(note, Change::NothingToTry);
        });
        connect(reviews_.get(), &ReviewFlow::tryReady, this, &GameSession::beginTry);
        lines_ = std::make_unique<LineRun>();
        connect(lines_.get(), &LineRun::found, this, [this] { tell(Change::LineShown, 0); });
    }
}

GameSession::~GameSession() = default;

void GameSession::setUpMatch(const QString& player1, const QString& player2)
{
    const std::string person = player1.toStdString();
    round_.match.setUpMatch(person, round_.computer ? computerNameAgainst(person) : player2.toStdString());
}

void GameSession::begin()
{
    assert(!round_.match.player1Name().empty());
    begun_ = true;
    if (round_.puzzle)
        puzzles_->next();
    report(Change::RoundStart, 0);
}

bool GameSession::play(int cell)
{
    // On the computer's turn no click or key on a cell counts; a refused
    // move leaves everything as it was, a review included.
    if (!begun_ || computersTurn() || cell < 1 || cell > kCells || !round_.match.board()[cell].empty() || !roundOpen())
        return false;
    leaveReview();
    apply(cell, false);
    return true;
}

void GameSession::apply(int cell, bool byComputer)
{
    if (!roundOpen() || !round_.match.board()[cell].empty())
        return;
    clearHint();
    if (round_.puzzle && !byComputer)
        puzzles_->personMoved(cell);
    if (reviews_ && !byComputer)
        reviews_->judge(cell);
    round_.match.cmdPlay_Click(static_cast<std::int16_t>(cell));
    if (round_.puzzle && byComputer)
        puzzles_->computerMoved();
    report(byComputer ? Change::ComputersMove : Change::PersonsMove, cell);
}

bool GameSession::playAgain()
{
    // "PLAY AGAIN" is there only once a round is over.
    if (!begun_ || roundOpen())
        return false;
    leaveReview();
    if (trying()) {
        nextMistake();
        return true;
    }
    stopTurn();
    if (round_.puzzle) {
        puzzles_->next();
    } else {
        round_.match.playAgain();
        round_.startMoves.clear();
    }
    report(Change::RoundStart, 0);
    return true;
}

void GameSession::takeBack()
{
    leaveReview();
    if (!canTakeBack()) {
        if (coaching() && begun_) {
            say({Note::Kind::NothingToTakeBack, {}}, Change::NothingToTakeBack);
        }
        return;
    }
    stopTurn();
    takenBack_ = tessarind::ui::takeBack(round_);
    if (round_.puzzle)
        puzzles_->takenBack();
    if (trying() && round_.match.moves().empty())
        reviews_->unjudge();
    report(Change::TakenBack, takenBack_.cell);
}

void GameSession::report(Change change, int cell)
{
    // The position changed: no value of the last one outlives the news.
    const bool moved = movesPosition(change);
    if (moved && analysis_)
        analysis_->drop();
    tell(change, cell);
    if (!moved)
        return;
    const Turn now = turn();
    if (round_.computer)
        round_.computer->takeTurn(now);
    if (hints_)
        hints_->takeTurn(now);
    if (analysis_)
        analysis_->takeTurn(now);
}

Turn GameSession::turn() const
{
    return {round_.match.board(), moverMark(), begun_ && roundOpen(), computersTurn(), valuesHidden()};
}

const std::string& GameSession::moverMark() const
{
    return round_.match.currentPlayerNumber() == 1 ? round_.match.player1Mark() : round_.match.player2Mark();
}

void GameSession::askHint()
{
    leaveReview();
    if (canHint() && hints_->ask(round_.match.board(), moverMark()))
        report(Change::HintShown, hints_->shown()->cell);
}

void GameSession::clearHint()
{
    if (hints_)
        hints_->clear();
}

void GameSession::tell(Change change, int cell)
{
    if (endsNote(change))
        note_ = {};
    // The line goes before what hid it is told.
    if (endsLine(change) && lines_ && lines_->hide())
        emit changed(Change::LineHidden, 0);
    emit changed(change, cell);
}

void GameSession::say(const Note& note, Change change)
{
    note_ = note;
    tell(change, 0);
}

void GameSession::stopTurn()
{
    if (round_.computer)
        round_.computer->cancel();
    clearHint();
}

bool GameSession::clearNote()
{
    return !std::exchange(note_, Note{}).empty();
}

void GameSession::copyMoves(const std::function<void(const QString&)>& write)
{
    if (!coaching() || !begun_)
        return;
    const QString moves = movesText();
    assert(canCopy() == !moves.isEmpty());
    if (!moves.isEmpty())
        write(moves);
    say({moves.isEmpty() ? Note::Kind::NothingToCopy : Note::Kind::MovesCopied, moves}, Change::MovesCopied);
}

void GameSession::toggleAnalysis()
{
    if (!coaching() || !begun_)
        return;
    analysis_->setOn(!analysis_->on());
    if (!analysis_->on()) {
        tell(Change::AnalysisOff, 0);
        return;
    }
    note_ = {};
    analysis_->takeTurn(turn());
    if (!roundOpen())
        tell(Change::AnalysisSummary, 0);
}

const std::optional<engine::MoveValue>& GameSession::cellValue(int k) const
{
    static const std::optional<engine::MoveValue> none;
    return analysis_ ? analysis_->value(k) : none;
}

bool GameSession::canReview() const
{
    return coaching() && begun_ && !trying() && !round_.match.moves().empty() && (!roundOpen() || !round_.computer);
}

void GameSession::toggleReview()
{
    if (reviewing() || (reviews_ && reviews_->judging())) {
        closeReview();
        return;
    }
    if (!canReview()) {
        if (coaching() && begun_) {
            const bool untilTheEnd = round_.computer && roundOpen();
            const Note::Kind why = trying() ? Note::Kind::NotWhileTrying
                : untilTheEnd               ? Note::Kind::ReviewAfterTheRound
                                            : Note::Kind::NothingToReview;
            say({why, {}}, Change::NothingToReview);
        }
        return;
    }
    // Asked for last, the review wins over a hint still being looked for.
    hints_->dropWish();
    reviews_->start();
}

void GameSession::stepReview(int step)
{
    if (const auto cell = reviews_->step(step))
        tell(Change::ReviewShown, *cell);
}

void GameSession::stepReviewBy(int by)
{
    if (const auto cell = reviews_->stepBy(by))
        tell(Change::ReviewShown, *cell);
}

void GameSession::closeReview()
{
    if (reviews_ && reviews_->close())
        tell(Change::ReviewClosed, 0);
}

void GameSession::leaveReview()
{
    if (reviews_ && reviews_->close())
        tell(Change::ReviewLeft, 0);
}

void GameSession::pasteMoves(const ClipboardReader& read)
{
    if (!coaching() || !begun_)
        return;
    const PastedRound pasted = trying() ? PastedRound{{}, {Note::Kind::NotWhileTrying, {}}}
        : round_.puzzle                 ? PastedRound{{}, {Note::Kind::NotInAPuzzle, {}}}
                                        : readPasted(read());
    if (!pasted.refusal.empty()) {
        say(pasted.refusal, Change::PasteRefused);
        return;
    }
    leaveReview();
    stopTurn();
    putOnBoard(round_, pasted.cells);
    note_ = {Note::Kind::MovesPasted, movesText()};
    report(Change::MovesPasted, pasted.cells.back());
}

void GameSession::tryMistake()
{
    if (!canTry())
        return;
    if (trying()) {
        nextMistake();
    } else if (const std::optional<Note> none = reviews_->tryFromReview()) {
        say(*none, Change::NothingToTry);
    }
}

void GameSession::nextMistake()
{
    if (!reviews_->nextMistake())
        endTry();
}

void GameSession::beginTry()
{
    if (!reviews_->tries().roundSetAside())
        leaveReview();
    reviews_->beginTry();
    swapped();
}

void GameSession::endTry()
{
    if (!reviews_ || !reviews_->endTry())
        return;
    swapped();
    // Back to the review, at the move tried.
    reviews_->start();
}

bool GameSession::canShowLine() const
{
    if (!coaching() || !begun_)
        return false;
    if (reviewing())
        return reviews_->run().board().state() == RoundState::Open;
    return (analysing() || trying()) && personsTurn() && !valuesHidden();
}

void GameSession::toggleLine()
{
    if (!coaching() || !begun_)
        return;
    if (lines_->shown() || lines_->finding()) {
        if (!reviewing() || !lines_->insteadComesNext(reviews_->run())) {
            hideLine();
            return;
        }
        // The board goes back to the step before, where the line instead starts.
        const int step = reviewStep();
        hideLine();
        stepReview(step - 1);
        lines_->findInstead(round_, reviews_->run(), step);
        return;
    }
    if (!canShowLine())
        say({Note::Kind::NoLine, {}}, Change::NoLine);
    else if (reviewing())
        lines_->findAtStep(round_, reviews_->run());
    else
        lines_->find(ComputerPlayer::positionOf(round_.match.board(), moverMark()), {});
}

bool GameSession::hideLine()
{
    const std::optional<int> back = lines_ ? lines_->returnStep() : std::nullopt;
    if (!lines_ || !lines_->hide())
        return false;
    tell(Change::LineHidden, 0);
    if (back && reviewing())
        stepReview(*back);
    return true;
}

void GameSession::swapped()
{
    clearHint();
    takenBack_ = {};
    report(Change::RoundStart, 0);
}

} // namespace tessarind::ui
