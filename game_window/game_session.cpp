#include "game_session.h"

#include "coach_text.h"

#include <QStringList>
#include <QThread>

#include <random>

namespace tessarind::ui {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

GameSession::GameSession(Match::RandomSource random, std::optional<engine::Level> computer,
                         std::optional<int> puzzleWinIn, bool coach, QObject* parent)
    : QObject(parent), match_(std::move(random))
{
    if (puzzleWinIn) {
        // The longest defence: the perfect level.
        computer = engine::Level::Perfect;
        puzzle_.emplace(*puzzleWinIn, std::random_device{}());
        judge_ = std::make_unique<HintFinder>();
        connect(judge_.get(), &HintFinder::found, this, [this](const Hint& judgement) { judged(judgement.value.best); });
    }
    if (computer) {
        computer_ = std::make_unique<ComputerPlayer>(*computer, std::random_device{}());
        connect(computer_.get(), &ComputerPlayer::movePlayed, this, [this](int cell) { apply(cell, true); });
    }
    if (computer || coach) {
        hints_ = std::make_unique<HintFinder>();
        connect(hints_.get(), &HintFinder::found, this, [this](const Hint& hint) {
            readyHint_ = hint;
            if (std::exchange(hintWanted_, false))
                askHint();
        });
        reviewSearch_ = std::make_unique<SearchThread>(this);
    }
}

GameSession::~GameSession() = default;

void GameSession::setUpMatch(const QString& player1, const QString& player2)
{
    // Against the computer a person who takes its name is still told apart
    // from it: the computer then goes by the game's.
    const QString computerName = player1 == kComputerName ? QStringLiteral("Tessarind") : kComputerName;
    match_.setUpMatch(player1.toStdString(), (computer_ ? computerName : player2).toStdString());
}

void GameSession::begin()
{
    begun_ = true;
    if (puzzle_)
        startPuzzle();
    report(Change::RoundStart, 0);
}

bool GameSession::computersTurn() const
{
    return computer_ && match_.currentPlayerNumber() == 2 && roundOpen();
}

bool GameSession::play(int cell)
{
    // On the computer's turn no click or key on a cell counts; a refused
    // move leaves everything as it was, a review included.
    if (!begun_ || computersTurn() || cell < 1 || cell > kCells || !match_.board()[cell].empty() || !roundOpen())
        return false;
    closeReview();
    apply(cell, false);
    return true;
}

void GameSession::apply(int cell, bool byComputer)
{
    if (!roundOpen() || !match_.board()[cell].empty())
        return;
    clearHint();
    if (puzzle_ && !byComputer)
        puzzle_->personMoved(cell);
    match_.cmdPlay_Click(static_cast<std::int16_t>(cell));
    if (byComputer)
        judgeIfWanted();
    report(byComputer ? Change::ComputersMove : Change::PersonsMove, cell);
}

bool GameSession::playAgain()
{
    // "PLAY AGAIN" is there only once a round is over.
    if (!begun_ || roundOpen())
        return false;
    closeReview();
    if (computer_)
        computer_->cancel();
    clearHint();
    if (puzzle_)
        startPuzzle();
    else
        match_.playAgain();
    if (!puzzle_)
        startMoves_.clear();
    report(Change::RoundStart, 0);
    return true;
}

void GameSession::startPuzzle()
{
    const engine::Puzzle& puzzle = puzzle_->next(puzzleSolved());
    if (judge_)
        judge_->cancel();
    // The person is to move, with whichever mark that is.
    startMoves_ = puzzle.moves();
    match_.startPosition(puzzle.position().xToMove() ? 1 : 2, startMoves_);
}

bool GameSession::canTakeBack() const
{
    if (!coaching() || !begun_)
        return false;
    const auto& moves = match_.moves();
    if (!computer_)
        return !moves.empty();
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (match_.playerOfMove(i) == 1)
            return true;
    return false;
}

void GameSession::takeBack()
{
    closeReview();
    if (!canTakeBack()) {
        if (coaching() && begun_) {
            note_ = nothingToTakeBackText();
            report(Change::NothingToTakeBack, 0);
        }
        return;
    }
    if (computer_)
        computer_->cancel();
    clearHint();
    takenBack_ = {};
    while (computer_ && match_.playerOfMove(match_.moves().size() - 1) == 2) {
        takenBack_.replyCell = match_.moves().back();
        takenBack_.replyMark = match_.board()[takenBack_.replyCell];
        match_.takeBack();
    }
    takenBack_.cell = match_.moves().back();
    takenBack_.mark = match_.board()[takenBack_.cell];
    match_.takeBack();
    if (puzzle_) {
        judge_->cancel();
        puzzle_->takeBack();
        judgeIfWanted();
    }
    report(Change::TakenBack, takenBack_.cell);
}

void GameSession::judged(const std::vector<int>& keeping)
{
    if (!puzzle_ || keeping.empty())
        return;
    const bool held = puzzle_->awaitingJudgement();
    puzzle_->judged(keeping);
    if (!held)
        return;
    // The computer may have answered the held move already: its position
    // then wants judging too.
    if (personsTurn())
        judgeIfWanted();
    tell(Change::Judged, 0);
}

void GameSession::judgeIfWanted()
{
    if (puzzle_ && roundOpen() && puzzle_->wantsJudgement())
        judge_->find(match_.board(), match_.player1Mark(), true);
}

void GameSession::report(Change change, int cell)
{
    // The position changed: no value of the last one outlives the news.
    const bool moved = movesPosition(change);
    if (moved)
        dropAnalysis();
    tell(change, cell);
    if (!moved)
        return;
    if (computersTurn())
        computer_->startTurn(match_.board(), match_.player2Mark());
    prepareHint();
    restartAnalysis();
}

void GameSession::prepareHint()
{
    // At the person's turn the hint is looked for at once, so that asking
    // shows it without waiting for its proof.
    if (!canHint())
        return;
    readyHint_.reset();
    hints_->find(match_.board(), moverMark());
}

const std::string& GameSession::moverMark() const
{
    return match_.currentPlayerNumber() == 1 ? match_.player1Mark() : match_.player2Mark();
}

void GameSession::askHint()
{
    closeReview();
    if (!canHint())
        return;
    if (!readyHint_) {
        hintWanted_ = true;
        if (!hints_->searching())
            hints_->find(match_.board(), moverMark());
        return;
    }
    if (!match_.board()[readyHint_->cell].empty())
        return;
    shownHint_ = readyHint_;
    report(Change::HintShown, shownHint_->cell);
}

void GameSession::clearHint()
{
    if (hints_)
        hints_->cancel();
    readyHint_.reset();
    shownHint_.reset();
    hintWanted_ = false;
}

bool GameSession::puzzleSolved() const
{
    return puzzle_ && match_.winnerNumber() == 1 && puzzle_->onTrack() && !puzzle_->awaitingJudgement();
}

QString GameSession::puzzleLine() const
{
    return puzzle_ && roundOpen() ? q(puzzle_->line()) : QString();
}

void GameSession::tell(Change change, int cell)
{
    // A note stays until the next key, click or move: values coming in and
    // a judgement are none of those.
    const bool passing = change == Change::AnalysisValue || change == Change::AnalysisSummary
        || change == Change::AnalysisDone
        || change == Change::Judged || change == Change::NothingToTakeBack || change == Change::NothingToReview
        || change == Change::MovesCopied;
    if (!passing)
        note_.clear();
    emit changed(change, cell);
}

bool GameSession::clearNote()
{
    return !std::exchange(note_, QString()).isEmpty();
}

void GameSession::copiedMoves()
{
    note_ = movesCopiedText(movesText());
    tell(Change::MovesCopied, 0);
}

QString GameSession::coachLine() const
{
    if (!note_.isEmpty())
        return note_;
    if (review_)
        return review_->line;
    if (analysing_ && !shownHint_ && roundOpen() && !puzzle_)
        return analysisLegend();
    return {};
}

QString GameSession::resultLine() const
{
    if (const QString coach = coachLine(); !coach.isEmpty())
        return coach;
    if (shownHint_)
        return hintText(*shownHint_);
    if (puzzle_ && roundOpen())
        return puzzleLine();
    const QString result = q(match_.output().lblWinner.text);
    return puzzleSolved() ? QStringLiteral("Solved: ") + result : result;
}

QString GameSession::puzzleTally() const
{
    if (!puzzle_)
        return {};
    return QStringLiteral("Puzzles solved: %1 of %2")
        .arg(puzzle_->solvedBefore() + (puzzleSolved() ? 1 : 0))
        .arg(puzzle_->tried());
}

std::optional<int> GameSession::puzzleIndex() const
{
    return puzzle_ ? puzzle_->index() : std::nullopt;
}

void GameSession::toggleAnalysis()
{
    if (!coaching() || !begun_)
        return;
    analysing_ = !analysing_;
    summaryWanted_ = analysing_;
    if (!analysing_) {
        dropAnalysis();
        tell(Change::AnalysisOff, 0);
        return;
    }
    note_.clear();
    restartAnalysis();
    if (!roundOpen())
        tell(Change::AnalysisSummary, 0);
}

void GameSession::dropAnalysis()
{
    ++generation_;
    if (analysis_)
        analysis_->cancel();
    values_.fill(std::nullopt);
}

void GameSession::restartAnalysis()
{
    // Against the computer only the person's own options are looked for:
    // while the computer is to move no cell has a value.
    if (!analysing_ || !begun_ || !roundOpen() || computersTurn())
        return;
    if (!analysis_) {
        // Every core this program may use but one, which is left to the
        // window and the computer.
        analysis_ = std::make_unique<engine::ParallelAnalysis>(std::max(1, QThread::idealThreadCount() - 1));
    }
    const std::uint64_t generation = generation_;
    analysis_->start(ComputerPlayer::positionOf(match_.board(), moverMark()),
                     [this, generation](const engine::MoveValue& value) {
                         QMetaObject::invokeMethod(this, [this, generation, value] { analysisFound(generation, value); },
                                                   Qt::QueuedConnection);
                     });
}

void GameSession::analysisFound(std::uint64_t generation, const engine::MoveValue& value)
{
    // A value found for an earlier position arrives after the change.
    if (generation != generation_)
        return;
    values_[value.cell] = value;
    tell(Change::AnalysisValue, value.cell);
    if (analysisComplete())
        tell(std::exchange(summaryWanted_, false) ? Change::AnalysisSummary : Change::AnalysisDone, 0);
}

bool GameSession::analysisComplete() const
{
    if (computersTurn())
        return false;
    for (int k = 1; k <= kCells; ++k)
        if (match_.board()[k].empty() && !values_[k])
            return false;
    return true;
}

QString GameSession::analysisSummary() const
{
    if (!analysing_)
        return {};
    if (!roundOpen())
        return QStringLiteral("Analysis on: the round is over");
    if (!analysisComplete())
        return {};
    return tessarind::ui::analysisSummary(foundValues());
}

std::vector<engine::MoveValue> GameSession::foundValues() const
{
    std::vector<engine::MoveValue> values;
    for (const auto& value : values_)
        if (value)
            values.push_back(*value);
    return values;
}

QString GameSession::analysisLegend() const
{
    if (computersTurn())
        return analysisWaitText();
    int free = 0;
    for (int k = 1; k <= kCells; ++k)
        free += match_.board()[k].empty() ? 1 : 0;
    // Against the computer the values are always the person's own.
    const std::optional<QString> mover = computer_ ? std::nullopt : std::optional(q(match_.currentPlayer()));
    return tessarind::ui::analysisLegend(mover, foundValues(), free);
}

bool GameSession::canReview() const
{
    return coaching() && begun_ && !match_.moves().empty() && (!roundOpen() || !computer_);
}

void GameSession::toggleReview()
{
    if (review_ || (reviewSearch_ && reviewSearch_->running())) {
        closeReview();
        return;
    }
    if (!canReview()) {
        if (coaching() && begun_) {
            note_ = noReviewText(computer_ && roundOpen());
            report(Change::NothingToReview, 0);
        }
        return;
    }
    // Asked for last, the review wins over a hint still being looked for.
    hintWanted_ = false;
    if (!reviewSolver_) {
        reviewSolver_ = std::make_unique<engine::Solver>();
        reviewSolver_->setStopFlag(reviewSearch_->stopFlag());
    }
    const std::vector<int> moves(match_.moves().begin(), match_.moves().end());
    reviewSearch_->start([this, start = startMoves_, moves] {
        auto judged = engine::reviewRound(*reviewSolver_, start, moves);
        return std::function<void()>([this, judged = std::move(judged)]() mutable { reviewed(std::move(judged)); });
    });
}

void GameSession::reviewed(std::vector<engine::ReviewedMove> moves)
{
    Review review{std::move(moves), {}, 0, Match([] { return 0.0; }), {}, {}, true};
    std::array<std::vector<engine::ReviewedMove>, 2> byPlayer;
    for (std::size_t i = 0; i < review.moves.size(); ++i) {
        const int player = match_.playerOfMove(i);
        review.movers.push_back(q(player == 1 ? match_.player1Name() : match_.player2Name()));
        byPlayer[static_cast<std::size_t>(player - 1)].push_back(review.moves[i]);
    }
    review.board.setUpMatch(match_.player1Name(), match_.player2Name());
    review_ = std::move(review);
    // A hint shown belongs to the round's position, not the review's.
    shownHint_.reset();
    // Opened where the round stands, it tells each player's moves first.
    const int last = showReviewPosition(reviewLength());
    review_->line = playerSummary(q(match_.player1Name()), byPlayer[0]) + QStringLiteral("; ")
        + playerSummary(q(match_.player2Name()), byPlayer[1]);
    review_->spoken = review_->line;
    tell(Change::ReviewShown, last);
}

int GameSession::showReviewPosition(int step)
{
    Review& review = *review_;
    review.step = step;
    // The position after `step` moves, made as the round made it.
    review.board.startPosition(match_.player1Mark() == "X" ? 1 : 2, startMoves_);
    for (int i = 0; i < step; ++i)
        review.board.cmdPlay_Click(static_cast<std::int16_t>(review.moves[static_cast<std::size_t>(i)].played.cell));
    return step ? review.moves[static_cast<std::size_t>(step - 1)].played.cell : 0;
}

void GameSession::stepReview(int step)
{
    const int to = std::clamp(step, 0, reviewLength());
    // The summary gives way to the move's own line at any step.
    if (to == review_->step && !review_->summary)
        return;
    review_->summary = false;
    const int cell = showReviewPosition(to);
    const auto i = static_cast<std::size_t>(to - 1);
    review_->line = to ? reviewLine(to, review_->movers[i], review_->moves[i]) : QStringLiteral("The start of the round");
    review_->spoken = to ? reviewLine(to, review_->movers[i], review_->moves[i], false) : review_->line;
    tell(Change::ReviewShown, cell);
}

void GameSession::stepReviewBy(int by)
{
    // From the summary, a step back first shows the verdict of the move the
    // review opened on, so every move is reached by stepping back alone.
    stepReview(review_->summary && by < 0 ? review_->step : review_->step + by);
}

void GameSession::closeReview()
{
    if (reviewSearch_)
        reviewSearch_->cancel();
    if (!review_)
        return;
    review_.reset();
    tell(Change::ReviewClosed, 0);
}

QString GameSession::movesText() const
{
    QStringList cells;
    for (int cell : startMoves_)
        cells << QString::number(cell);
    for (int cell : match_.moves())
        cells << QString::number(cell);
    return cells.join(QLatin1Char(' '));
}

} // namespace tessarind::ui
