/*
 * Keeps the state of one round and judges it move by move. A move saves a snapshot of the turn,
 * the result and the output slots, marks the cell, looks for a win, then for a draw, and passes
 * the turn; a take-back pops that snapshot and puts it back. The move list and the snapshots grow
 * and shrink together, so one index serves both. Set-up and a fresh round toss a coin for who
 * begins, while a given position names its first player and replays its moves through the same
 * path as a click.
 */
#include "match.h"

#include <cassert>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>

namespace tessarind {

Rgb markColour(const std::string& mark) { return mark == kMarkX ? kRed : kBlue; }

Match::RandomSource Match::clockSeededSource()
{
    // Held by a shared pointer because std::function copies its target: copies of the source go on
    // drawing from one sequence instead of each repeating it.
    auto engine = std::make_shared<std::mt19937_64>(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // 53 random bits scaled by 2^-53: uniform over [0, 1), never 1.
    return [engine] { return static_cast<double>((*engine)() >> 11) * 0x1.0p-53; };
}

Match::Match(RandomSource random) : random_(std::move(random)) {}

void Match::clearBoard()
{
    for (int k = 1; k <= kCells; ++k)
        board_[k].clear();
    moveCount_ = 0;
    moves_.clear();
    before_.clear();
}

void Match::takeBack()
{
    assert(!moves_.empty());
    const std::int16_t cell = moves_.back();
    // A reference into the vector, so the entry is popped only after its strings and slots have
    // been moved out.
    Before& before = before_.back();
    board_[cell].clear();
    --moveCount_;
    currentNumber_ = before.currentNumber;
    currentPlayer_ = std::move(before.currentPlayer);
    won_ = before.won;
    winningLine_ = before.winningLine;
    slots_ = std::move(before.output);
    moves_.pop_back();
    before_.pop_back();
}

void Match::setUpMatch(std::string typedName1, std::string typedName2)
{
    clearBoard();
    won_ = false;
    winningLine_ = nullptr;
    player1Name_ = typedName1.empty() ? kDefaultPlayer1 : std::move(typedName1);
    player2Name_ = typedName2.empty() ? kDefaultPlayer2 : std::move(typedName2);
    startRound();
}

void Match::startRound()
{
    // Values between 0.25 and 0.75 round to 1, half of the range: 0.6 gives 1.2, then 1, and
    // player 1 begins; 0.8 gives 1.6, then 2, and player 2 begins.
    const double r = random_();
    // Round half to even: 0.25 and 0.75 give 0 and 2, so player 2 begins.
    const double coin = std::nearbyint(2.0 * r);
    beginRound(coin == 1.0 ? 1 : 2);
}

void Match::startPosition(int firstNumber, const std::vector<int>& moves)
{
    clearRound();
    beginRound(firstNumber);
    for (int cell : moves)
        cmdPlay_Click(static_cast<std::int16_t>(cell));
    // The board and moveCount_ keep the position: after three set-up moves the count is 3 while
    // the move list is empty, so the two sizes may differ.
    moves_.clear();
    before_.clear();
}

void Match::beginRound(int firstNumber)
{
    currentNumber_ = firstNumber;
    currentPlayer_ = currentNumber_ == 1 ? player1Name_ : player2Name_;
    // The marks follow whoever begins, not the player number: with firstNumber 2, player 2 holds
    // "X" and the first name line shows player 2.
    player1Mark_ = currentNumber_ == 1 ? kMarkX : kMarkO;
    player2Mark_ = currentNumber_ == 1 ? kMarkO : kMarkX;

    slots_.lblTurn = kTurnPrefix + currentPlayer_;
    auto& [xLine, oLine] = slots_.lblPlayers;
    xLine.top = 2.0;
    oLine.top = 2.3;
    const bool player1First = currentNumber_ == 1;
    xLine.text = "X  " + (player1First ? player1Name_ : player2Name_);
    oLine.text = "O  " + (player1First ? player2Name_ : player1Name_);
    xLine.colour = kRed;
    oLine.colour = kBlue;
}

const std::string& Match::currentMark() const
{
    return currentNumber_ == 1 ? player1Mark_ : player2Mark_;
}

void Match::passTurn()
{
    currentNumber_ = currentNumber_ == 1 ? 2 : 1;
    currentPlayer_ = currentNumber_ == 1 ? player1Name_ : player2Name_;
    slots_.lblTurn = kTurnPrefix + currentPlayer_;
}

void Match::cmdPlay_Click(std::int16_t Index)
{
    assert(Index >= 1 && Index <= kCells && board_[Index].empty() && state() == RoundState::Open);
    moves_.push_back(Index);
    // Saved before the count, the slots or the board change, since takeBack() restores exactly
    // what is stored here.
    before_.push_back({currentNumber_, currentPlayer_, won_, winningLine_, slots_});
    ++moveCount_;
    CellSlot& cell = slots_.cells[Index];
    cell.buttonVisible = false;
    cell.labelVisible = true;
    const std::string& mark = currentMark();
    board_[Index] = mark;
    cell.label = {mark, markColour(mark)};
    // The order matters: checkDraw() reads the won_ that checkWin() sets, and checkWin() takes
    // name and colour from the player still to move, so the turn passes last.
    checkWin();
    checkDraw();
    passTurn();
}

void Match::checkWin()
{
    const bool spiral = spiralWin(board_);
    const bool ring = circleWin(board_);
    const bool spoke = sliceWin(board_);
    // One move can complete lines of several families; the text names just one, spiral before
    // spoke before ring, and the choice of winningLine_ below keeps the same order.
    if (spiral)
        slots_.lblWinner.text = currentPlayer_ + " wins with a spiral";
    else if (spoke)
        slots_.lblWinner.text = currentPlayer_ + " wins with 4 in a row";
    else if (ring)
        slots_.lblWinner.text = currentPlayer_ + " wins with 4 inside a concentric circle";
    if (!(spiral || ring || spoke))
        return;
    // The line the winner text names.
    winningLine_ = completeLine(board_, spiral ? Family::Spiral : spoke ? Family::Spoke : Family::Ring);
    won_ = true;
    slots_.cmdResetVisible = true;
    for (int k = 1; k <= kCells; ++k)
        slots_.cells[k].buttonEnabled = false;
    slots_.lblWinner.colour = markColour(currentMark());
}

void Match::checkDraw()
{
    // A 32nd move that completes a line is a win, not a draw.
    if (!boardFull(moveCount_) || won_)
        return;
    slots_.lblWinner.text = kDrawText;
    slots_.cmdResetVisible = true;
}

void Match::playAgain()
{
    clearRound();
    startRound();
}

void Match::clearRound()
{
    slots_.cmdResetVisible = false;
    clearBoard();
    won_ = false;
    winningLine_ = nullptr;
    slots_.lblWinner.text.clear();
    for (int k = 1; k <= kCells; ++k) {
        slots_.cells[k].buttonVisible = true;
        slots_.cells[k].labelVisible = false;
        slots_.cells[k].buttonEnabled = true;
    }
}

int Match::winnerNumber() const
{
    if (!winningLine_)
        return 0;
    // The turn has passed even after a winning move, so the winner is read from the line's mark,
    // which is the same on all its cells.
    return board_[winningLine_->cells[0]] == player1Mark_ ? 1 : 2;
}

RoundState Match::state() const
{
    // Tested before the count, so a win on the last free cell reports Won and not Full.
    if (won_)
        return RoundState::Won;
    return boardFull(moveCount_) ? RoundState::Full : RoundState::Open;
}

} // namespace tessarind
