#include "game_session.h"

#include "game_text.h"
#include "solver_text.h"

#include <QStringList>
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
        judge_ = std::make_unique<HintFinder>();
        connect(judge_.get(), &HintFinder::found, this, [this](const Hint& judgement) { judged(judgement.value.best); });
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
            if (const QString note = std::exchange(noteAfterReview_, QString()); !note.isEmpty()) {
                note_ = note;
                tell(Change::NothingToTry, 0);
            }
        });
        try_ = std::make_unique<TryRun>();
        connect(try_.get(), &TryRun::ready, this, &GameSession::beginTry);
    }
}

GameSession::~GameSession() = default;

QString GameSession::computerNameAgainst(const QString& person)
{
    return person == kComputerName ? QStringLiteral("Tessarind") : kComputerName;
}

void GameSession::setUpMatch(const QString& player1, const QString& player2)
{
    const QString opponent = round_.computer ? computerNameAgainst(player1) : player2;
    round_.match.setUpMatch(player1.toStdString(), opponent.toStdString());
}

void GameSession::begin()
{
    assert(!round_.match.player1Name().empty());
    begun_ = true;
    if (round_.puzzle)
        startPuzzle();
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
        round_.puzzle->personMoved(cell);
    if (trying() && !byComputer)
        try_->judge(cell);
    round_.match.cmdPlay_Click(static_cast<std::int16_t>(cell));
    if (byComputer)
        judgeIfWanted();
    report(byComputer ? Change::ComputersMove : Change::PersonsMove, cell);
}

bool GameSession::playAgain()
{
    // "PLAY AGAIN" is there only once a round is over.
    if (!begun_ || roundOpen())
        return false;
    leaveReview();
    if (trying()) {
        // The next mistake to try, or the round back.
        if (!prepareTry(try_->move() + 1)) {
            endTry();
            noteAfterReview_ = noMoreMistakesText();
        }
        return true;
    }
    if (round_.computer)
        round_.computer->cancel();
    clearHint();
    if (round_.puzzle)
        startPuzzle();
    else
        round_.match.playAgain();
    if (!round_.puzzle)
        round_.startMoves.clear();
    report(Change::RoundStart, 0);
    return true;
}

void GameSession::startPuzzle()
{
    const engine::Puzzle& puzzle = round_.puzzle->next(puzzleSolved());
    if (judge_)
        judge_->cancel();
    // The person is to move, with whichever mark that is.
    round_.startMoves = puzzle.moves();
    round_.match.startPosition(puzzle.position().xToMove() ? 1 : 2, round_.startMoves);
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
            note_ = nothingToTakeBackText();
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
    if (round_.puzzle) {
        judge_->cancel();
        round_.puzzle->takeBack();
        judgeIfWanted();
    }
    if (trying() && round_.match.moves().empty())
        try_->unjudge();
    report(Change::TakenBack, takenBack_.cell);
}

void GameSession::judged(const std::vector<int>& keeping)
{
    if (!round_.puzzle || keeping.empty())
        return;
    const bool held = round_.puzzle->awaitingJudgement();
    round_.puzzle->judged(keeping);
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
    if (round_.puzzle && roundOpen() && round_.puzzle->wantsJudgement())
        judge_->find(round_.match.board(), round_.match.player1Mark(), true);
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
    if (computersTurn())
        round_.computer->startTurn(round_.match.board(), round_.match.player2Mark());
    prepareHint();
    restartAnalysis();
}

void GameSession::prepareHint()
{
    if (canHint())
        hints_->prepare(round_.match.board(), moverMark());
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
    const auto& puzzle = round_.puzzle;
    return puzzle && round_.match.winnerNumber() == 1 && puzzle->onTrack() && !puzzle->awaitingJudgement();
}

QString GameSession::puzzleLine() const
{
    if (trying())
        return roundOpen() ? tryLine(*try_) : QString();
    return round_.puzzle && roundOpen() ? tessarind::ui::puzzleLine(*round_.puzzle) : QString();
}

void GameSession::tell(Change change, int cell)
{
    if (endsNote(change))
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
    note_.clear();
    restartAnalysis();
    if (!roundOpen())
        tell(Change::AnalysisSummary, 0);
}

void GameSession::restartAnalysis()
{
    // Against the computer only the person's own options are looked for:
    // while the computer is to move no cell has a value.
    if (analysing() && begun_ && roundOpen() && !computersTurn())
        analysis_->start(round_.match.board(), moverMark());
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
            note_ = trying() ? notWhileTryingText() : noReviewText(round_.computer && roundOpen());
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
    if (try_ && !trying())
        try_->finish();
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
    const QString refusal = trying() ? notWhileTryingText()
        : round_.puzzle                   ? notInAPuzzleText()
        : !line                     ? notPastedText(QStringLiteral("the clipboard did not answer"))
        : !round.error.empty()      ? notPastedText(q(round.error))
        : round.cells.empty()       ? notPastedText(QStringLiteral("no cells"))
                                    : QString();
    if (!refusal.isEmpty()) {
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
    note_ = movesPastedText(movesText());
    report(Change::MovesPasted, round.cells.back());
}

void GameSession::tryMistake()
{
    if (!canTry())
        return;
    // The mistake shown, or the next one after the step shown.
    tried_ = review_->moves();
    const int from = review_->summaryShown() ? 0 : std::max(0, review_->shown() - 1);
    if (!prepareTry(from)) {
        note_ = noMoreMistakesText();
        tell(Change::NothingToTry, 0);
    }
}

bool GameSession::prepareTry(int from)
{
    const Round& round = parked_ ? *parked_ : round_;
    const auto& moves = tried_;
    for (int m = from; m < static_cast<int>(moves.size()); ++m) {
        const engine::MoveKind kind = moves[static_cast<std::size_t>(m)].kind;
        // Against the computer the person tries only the person's own.
        const bool theirs = !round.computer || round.match.playerOfMove(static_cast<std::size_t>(m)) == 1;
        if ((kind == engine::MoveKind::Mistake || kind == engine::MoveKind::Blunder) && theirs) {
            engine::Position position;
            for (int cell : round.startMoves)
                position.play(cell);
            for (int i = 0; i < m; ++i)
                position.play(round.match.moves()[static_cast<std::size_t>(i)]);
            try_->prepare(position, moves[static_cast<std::size_t>(m)], m);
            return true;
        }
    }
    return false;
}

void GameSession::beginTry()
{
    if (!parked_) {
        // The round and its players are set aside for the try.
        leaveReview();
        if (round_.computer)
            round_.computer->cancel();
        if (!tryComputer_) {
            tryComputer_ = std::make_unique<ComputerPlayer>(engine::Level::Perfect, std::random_device{}());
            connect(tryComputer_.get(), &ComputerPlayer::movePlayed, this, [this](int cell) { apply(cell, true); });
        }
        parked_.emplace(std::exchange(round_, Round{Match([] { return 0.0; }), std::move(tryComputer_), {}, {}}));
    }
    clearHint();
    round_.computer->cancel();
    // The player who erred is player 1, to move, against the perfect
    // computer, from the position before the move.
    const Match& round = parked_->match;
    const int m = try_->move();
    const int erred = round.playerOfMove(static_cast<std::size_t>(m));
    const std::string& name = erred == 1 ? round.player1Name() : round.player2Name();
    round_.match = Match([] { return 0.0; });
    round_.match.setUpMatch(name, computerNameAgainst(q(name)).toStdString());
    round_.startMoves = parked_->startMoves;
    round_.startMoves.insert(round_.startMoves.end(), round.moves().begin(), round.moves().begin() + m);
    round_.match.startPosition(round_.startMoves.size() % 2 == 0 ? 1 : 2, round_.startMoves);
    takenBack_ = {};
    report(Change::RoundStart, 0);
}

void GameSession::endTry()
{
    const int step = try_->move() + 1;
    try_->finish();
    if (!parked_)
        return;
    round_.computer->cancel();
    clearHint();
    // The round set aside comes back whole; the perfect computer waits for
    // the next try.
    tryComputer_ = std::move(std::exchange(round_, std::move(*parked_)).computer);
    parked_.reset();
    takenBack_ = {};
    report(Change::RoundStart, 0);
    // Back to the review, at the move tried.
    reviewAt_ = step;
    review_->start(round_.match, round_.startMoves);
}

QString GameSession::movesText() const
{
    QStringList cells;
    for (int cell : round_.startMoves)
        cells << QString::number(cell);
    for (int cell : round_.match.moves())
        cells << QString::number(cell);
    return cells.join(QLatin1Char(' '));
}

} // namespace tessarind::ui
