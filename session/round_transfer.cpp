/*
 * Text comes in by two steps: readPasted() yields cells or a refusal and changes no round, then
 * putOnBoard() replays the cells.
 */
#include "round_transfer.h"

#include "round_text.h"

#include <cassert>
#include <cstdint>

namespace tessarind::ui {

QString movesText(const Round& round)
{
    return QString::fromStdString(engine::roundText(cellsFromEmpty(round)));
}

PastedRound readPasted(const std::optional<QString>& line)
{
    if (!line)
        return {{}, {Note::Kind::ClipboardSilent, {}}};
    engine::RoundReading round = engine::readRound(line->toStdString());
    if (!round.error.empty())
        return {{}, {Note::Kind::NotPasted, QString::fromStdString(round.error)}};
    if (round.cells.empty())
        return {{}, {Note::Kind::NoCellsPasted, {}}};
    return {std::move(round.cells), {}};
}

void putOnBoard(Round& round, const std::vector<int>& cells)
{
    assert(!cells.empty());
    // "X" moves first from the empty board: after an even count of moves it
    // is to move again.
    const bool xToMove = cells.size() % 2 == 0;
    // After three cells "O" is to move, so against the computer player 2 gets "X" and the person
    // moves next as "O".
    const int xPlayer = round.computer ? (xToMove ? 1 : 2) : (round.match.player1Mark() == "X" ? 1 : 2);
    round.match.startPosition(xPlayer, {});
    for (int cell : cells)
        round.match.cmdPlay_Click(static_cast<std::int16_t>(cell));
    // Left in place, the old start moves would be put before the pasted ones by cellsFromEmpty().
    round.startMoves.clear();
}

} // namespace tessarind::ui
