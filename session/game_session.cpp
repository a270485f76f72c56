#include "game_session.h"

#include "round_text.h"

#include <QThread>

#include <cassert>
#include <random>

namespace tessarind::ui {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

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
        review_ = std::make_unique<ReviewRun>();
        connect(review_.get(), &ReviewRun::opened, this, [this](int cell) {
            // A hint shown belongs to the round's position, not the review's.
            hints_->hide();
            // Back from a try it opens at the move tried, with why, when it
            // was the last.
            if (const auto step = std::exchange(reviewAt_, std::nullopt))
                cell = review_->step(*step).value_or(cell);
            tell(Change::ReviewShown, cell);
            if (const Note note = std::exchange(noteAfterReview_, Note{}); !note.empty()) {
                note_ = note;
                tell(Change::NothingToTry, 0);
            }
        });
        tries_ = std::make_unique<TryFlow>([this](int cell) { apply(cell, true); });
        connect(tries_.get(), &TryFlow::ready, this, &GameSession::beginTry);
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

bool GameSession::computersTurn() const
{
    return round_.computer && round_.match.currentPlayerNumber() == 2 && roundOpen();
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
    if (trying() && !byComputer)
        tries_->judge(cell);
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
    if (round_.computer)
        round_.computer->cancel();
    clearHint();
    if (round_.puzzle) {
        puzzles_->next();
    } else {
        round_.match.playAgain();
        round_.startMoves.clear();
    }
    report(Change::RoundStart, 0);
    return true;
}

bool GameSession::canTakeBack() const
{
    if (!coaching() || !begun_)
        return false;
    const auto& moves = round_.match.moves();
    if (!round_.computer)
        return !moves.empty();
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (round_.match.playerOfMove(i) == 1)
            return true;
    return false;
}

void GameSession::takeBack()
{
    leaveReview();
    if (!canTakeBack()) {
        if (coaching() && begun_) {
            note_ = {Note::Kind::NothingToTakeBack, {}};
            report(Change::NothingToTakeBack, 0);
        }
        return;
    }
    if (round_.computer)
        round_.computer->cancel();
    clearHint();
    takenBack_ = {};
    while (round_.computer && round_.match.playerOfMove(round_.match.moves().size() - 1) == 2) {
        takenBack_.replyCell = round_.match.moves().back();
        takenBack_.replyMark = round_.match.board()[takenBack_.replyCell];
        round_.match.takeBack();
    }
    takenBack_.cell = round_.match.moves().back();
    takenBack_.mark = round_.match.board()[takenBack_.cell];
    round_.match.takeBack();
    if (round_.puzzle)
        puzzles_->takenBack();
    if (trying() && round_.match.moves().empty())
        tries_->unjudge();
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

bool GameSession::puzzleSolved() const
{
    return round_.puzzle && puzzles_->solved();
}

void GameSession::tell(Change change, int cell)
{
    if (endsNote(change))
        note_ = {};
    emit changed(change, cell);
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
    note_ = {moves.isEmpty() ? Note::Kind::NothingToCopy : Note::Kind::MovesCopied, moves};
    tell(Change::MovesCopied, 0);
}

std::optional<int> GameSession::puzzleIndex() const
{
    return round_.puzzle ? round_.puzzle->index() : std::nullopt;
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
    if (reviewing() || (review_ && review_->judging())) {
        closeReview();
        return;
    }
    if (!canReview()) {
        if (coaching() && begun_) {
            const bool untilTheEnd = round_.computer && roundOpen();
            note_ = {trying()          ? Note::Kind::NotWhileTrying
                     : untilTheEnd     ? Note::Kind::ReviewAfterTheRound
                                       : Note::Kind::NothingToReview,
                     {}};
            report(Change::NothingToReview, 0);
        }
        return;
    }
    // Asked for last, the review wins over a hint still being looked for.
    hints_->dropWish();
    review_->start(round_.match, round_.startMoves);
}

void GameSession::stepReview(int step)
{
    assert(reviewing());
    if (const auto cell = review_->step(step))
        tell(Change::ReviewShown, *cell);
}

void GameSession::stepReviewBy(int by)
{
    assert(reviewing());
    if (const auto cell = review_->stepBy(by))
        tell(Change::ReviewShown, *cell);
}

void GameSession::closeReview()
{
    dropPreparedTry();
    if (review_ && review_->close())
        tell(Change::ReviewClosed, 0);
}

void GameSession::dropPreparedTry()
{
    // A try asked for but not yet begun goes with the review it came from.
    if (tries_)
        tries_->dropPrepared();
}

void GameSession::leaveReview()
{
    dropPreparedTry();
    if (review_ && review_->close())
        tell(Change::ReviewLeft, 0);
}

void GameSession::pasteMoves(const ClipboardReader& read)
{
    if (!coaching() || !begun_)
        return;
    const std::optional<QString> line = canPaste() ? read() : std::nullopt;
    const engine::RoundReading round = engine::readRound(line.value_or(QString()).toStdString());
    const Note refusal = trying() ? Note{Note::Kind::NotWhileTrying, {}}
        : round_.puzzle           ? Note{Note::Kind::NotInAPuzzle, {}}
        : !line                   ? Note{Note::Kind::ClipboardSilent, {}}
        : !round.error.empty()    ? Note{Note::Kind::NotPasted, q(round.error)}
        : round.cells.empty()     ? Note{Note::Kind::NoCellsPasted, {}}
                                  : Note{};
    if (!refusal.empty()) {
        note_ = refusal;
        report(Change::PasteRefused, 0);
        return;
    }
    leaveReview();
    if (round_.computer)
        round_.computer->cancel();
    clearHint();
    // Two people keep their marks; against the computer the person, player
    // 1, places "X" when X is to move after the moves.
    const bool xToMove = round.cells.size() % 2 == 0;
    const int xPlayer = round_.computer ? (xToMove ? 1 : 2) : (round_.match.player1Mark() == "X" ? 1 : 2);
    round_.match.startPosition(xPlayer, {});
    for (int cell : round.cells)
        round_.match.cmdPlay_Click(static_cast<std::int16_t>(cell));
    round_.startMoves.clear();
    note_ = {Note::Kind::MovesPasted, movesText()};
    report(Change::MovesPasted, round.cells.back());
}

void GameSession::nextMistake()
{
    if (!tries_->next()) {
        endTry();
        noteAfterReview_ = noMoreMistakes();
    }
}

void GameSession::tryMistake()
{
    if (!canTry())
        return;
    if (trying()) {
        nextMistake();
        return;
    }
    // The mistake shown, or the next one after the step shown.
    const int from = review_->summaryShown() ? 0 : std::max(0, review_->shown() - 1);
    if (!tries_->start(round_, review_->moves(), from)) {
        note_ = noMoreMistakes();
        tell(Change::NothingToTry, 0);
    }
}

Note GameSession::noMoreMistakes() const
{
    return {Note::Kind::NoMoreMistakes, {}, tries_->foundCount(), tries_->mistakeCount()};
}

void GameSession::beginTry()
{
    if (!tries_->roundSetAside())
        leaveReview();
    clearHint();
    tries_->begin(round_);
    takenBack_ = {};
    report(Change::RoundStart, 0);
}

void GameSession::endTry()
{
    const std::optional<int> step = tries_->end(round_);
    if (!step)
        return;
    clearHint();
    takenBack_ = {};
    report(Change::RoundStart, 0);
    // Back to the review, at the move tried.
    reviewAt_ = *step;
    review_->start(round_.match, round_.startMoves);
}

QString GameSession::movesText() const
{
    std::vector<int> cells = round_.startMoves;
    cells.insert(cells.end(), round_.match.moves().begin(), round_.match.moves().end());
    return q(engine::roundText(cells));
}

} // namespace tessarind::ui
