/*
 * Keeps its own record of a round, the cells played and who played them, and holds the match's
 * board and output slots against it; the first mismatch comes back as a message. roundStarted
 * empties the record and notes who is to move. afterMove credits the move to that player, notes
 * the next one and runs the shared check, which unchanged runs without recording anything. A move
 * not reported through afterMove makes later checks fail on the count.
 */
#include "round_observer.h"

#include <algorithm>

namespace tessarind::testing {

void RoundObserver::roundStarted(const Match& match)
{
    cells_.clear();
    movers_.clear();
    nextMover_ = match.currentPlayer();
    nextNumber_ = match.currentPlayerNumber();
}

std::string RoundObserver::afterMove(const Match& match, int cell)
{
    if (std::find(cells_.begin(), cells_.end(), cell) != cells_.end())
        return "cell " + std::to_string(cell) + " was played twice";
    cells_.push_back(cell);
    // The match already names the next player here, so the mover is the one noted before the move.
    movers_.push_back(nextMover_);
    // Numbers are compared because both players may have the same name. The turn must pass even on
    // the move that ends the round.
    if (match.currentPlayerNumber() == nextNumber_)
        return "the turn did not pass";
    nextMover_ = match.currentPlayer();
    nextNumber_ = match.currentPlayerNumber();
    return check(match);
}

std::string RoundObserver::unchanged(const Match& match) const
{
    if (match.moveCount() != cells_.size())
        return "a move was made by an input that should make none";
    return check(match);
}

std::string RoundObserver::check(const Match& match) const
{
    const Board& board = match.board();
    const OutputSlots& out = match.output();
    const int n = static_cast<int>(cells_.size());
    if (match.moveCount() != n)
        return "moveCount " + std::to_string(match.moveCount()) + " after " + std::to_string(n) + " moves";

    int filled = 0;
    for (int k = 1; k <= kCells; ++k) {
        const std::string& mark = board[k];
        if (!(mark.empty() || mark == kMarkX || mark == kMarkO))
            return "cell " + std::to_string(k) + " holds \"" + mark + "\"";
        filled += !mark.empty();
        const CellSlot& slot = out.cells[k];
        // Both flags are tested, so a cell showing both controls or neither fails.
        if (slot.labelVisible != !mark.empty() || slot.buttonVisible != mark.empty())
            return "cell " + std::to_string(k) + " shows the wrong control";
        if (!mark.empty() && (slot.label.text != mark || slot.label.colour != markColour(mark)))
            return "cell " + std::to_string(k) + " shows another mark than it holds";
    }
    if (filled != n)
        return std::to_string(filled) + " marks on the board after " + std::to_string(n) + " moves";
    // Even indexes belong to the first mover: the third move, i = 2, must hold X. As the marks
    // number n and no cell repeats, this also rules out a mark on an unplayed cell.
    for (int i = 0; i < n; ++i)
        if (board[cells_[i]] != (i % 2 == 0 ? kMarkX : kMarkO))
            return "move " + std::to_string(i + 1) + " does not hold its mark";

    const bool anyLine = sliceWin(board) || circleWin(board) || spiralWin(board);
    const bool over = match.state() != RoundState::Open;
    if (out.cmdResetVisible != over)
        return "PLAY AGAIN is shown in an open round, or missing after its end";
    if (match.state() == RoundState::Won) {
        if (!anyLine)
            return "a round was won without a line";
        if (out.lblWinner.text.rfind(movers_.back() + " wins with ", 0) != 0)
            return "the winner text does not name the last mover: " + out.lblWinner.text;
        if (out.lblWinner.colour != markColour(board[cells_.back()]))
            return "the winner text is not in the winner's colour";
        for (int k = 1; k <= kCells; ++k)
            if (out.cells[k].buttonEnabled)
                return "a cell of a won round is still enabled";
    } else {
        if (anyLine)
            return "a line stands but the round is not won";
        // Played cells count too: their slots stay enabled, though hidden, until a win.
        for (int k = 1; k <= kCells; ++k)
            if (!out.cells[k].buttonEnabled)
                return "a cell is disabled in a round that is not won";
        if (match.state() == RoundState::Full && out.lblWinner.text != kDrawText)
            return "a full board without a line is not announced as a draw";
        if (match.state() == RoundState::Open && !out.lblWinner.text.empty())
            return "an open round shows a result";
    }
    return {};
}

} // namespace tessarind::testing
