#include "game_session.h"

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
    // On the computer's turn no click or key on a cell counts.
    if (!begun_ || computersTurn() || cell < 1 || cell > kCells || !match_.board()[cell].empty() || !roundOpen())
        return false;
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
    if (computer_)
        computer_->cancel();
    clearHint();
    if (puzzle_)
        startPuzzle();
    else
        match_.playAgain();
    report(Change::RoundStart, 0);
    return true;
}

void GameSession::startPuzzle()
{
    const engine::Puzzle& puzzle = puzzle_->next(puzzleSolved());
    if (judge_)
        judge_->cancel();
    // The person is to move, with whichever mark that is.
    match_.startPosition(puzzle.position().xToMove() ? 1 : 2, puzzle.moves());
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
    if (!canTakeBack()) {
        if (coaching() && begun_)
            report(Change::NothingToTakeBack, 0);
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
    emit changed(Change::Judged, 0);
}

void GameSession::judgeIfWanted()
{
    if (puzzle_ && roundOpen() && puzzle_->wantsJudgement())
        judge_->find(match_.board(), match_.player1Mark(), true);
}

void GameSession::report(Change change, int cell)
{
    emit changed(change, cell);
    if (change == Change::NothingToTakeBack || change == Change::HintShown)
        return;
    if (computersTurn())
        computer_->startTurn(match_.board(), match_.player2Mark());
    prepareHint();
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

QString GameSession::resultLine() const
{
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

} // namespace tessarind::ui
