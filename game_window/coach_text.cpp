#include "coach_text.h"

#include <QStringList>

namespace tessarind::ui {
namespace {

using engine::MoveKind;
using engine::Outcome;

QString moves(int n) { return n == 1 ? QStringLiteral("1 move") : QStringLiteral("%1 moves").arg(n); }

// What a best move did, in the past: "cell 22 won in 3".
QString alternative(const engine::MoveValue& best)
{
    const QString cell = QStringLiteral("cell %1 ").arg(best.cell);
    switch (best.outcome) {
    case Outcome::Win: return cell + QStringLiteral("won in %1").arg(ownMoves(best));
    case Outcome::Loss: return cell + QStringLiteral("lost in %1").arg(ownMoves(best));
    case Outcome::Draw: break;
    }
    return cell + QStringLiteral("drew");
}

QString outcomeName(Outcome outcome)
{
    return outcome == Outcome::Win ? QStringLiteral("win") : outcome == Outcome::Loss ? QStringLiteral("loss")
                                                                                      : QStringLiteral("draw");
}

} // namespace

int ownMoves(const engine::MoveValue& value)
{
    // The mover makes the first, third, ... of the moves left.
    return value.outcome == Outcome::Loss ? value.movesLeft / 2 : (value.movesLeft + 1) / 2;
}

QString valueWords(const engine::MoveValue& value)
{
    switch (value.outcome) {
    case Outcome::Win: return QStringLiteral("wins in ") + moves(ownMoves(value));
    case Outcome::Loss: return QStringLiteral("loses in ") + moves(ownMoves(value));
    case Outcome::Draw: break;
    }
    return QStringLiteral("draws");
}

QString cellValueText(const engine::MoveValue& value)
{
    return QStringLiteral("Cell %1: ").arg(value.cell) + valueWords(value);
}

QString analysisSummary(const std::vector<engine::MoveValue>& values)
{
    std::array<int, 3> counts{};  // wins, draws, losses
    for (const engine::MoveValue& v : values)
        ++counts[v.outcome == Outcome::Win ? 0 : v.outcome == Outcome::Draw ? 1 : 2];
    const auto part = [](int n, const char* one, const char* many) {
        return QStringLiteral("%1 %2 %3").arg(n).arg(n == 1 ? "cell" : "cells").arg(n == 1 ? one : many);
    };
    return QStringLiteral("Analysis: %1, %2, %3")
        .arg(part(counts[0], "wins", "win"), part(counts[1], "draws", "draw"), part(counts[2], "loses", "lose"));
}

QString reviewLine(int number, const QString& mover, const engine::ReviewedMove& move)
{
    const QString head = QStringLiteral("Move %1, %2, cell %3: ").arg(number).arg(mover).arg(move.played.cell);
    const QString instead = QStringLiteral(" (") + alternative(move.best) + QStringLiteral(")");
    switch (move.kind) {
    case MoveKind::Best: return head + QStringLiteral("best, it ") + valueWords(move.played);
    case MoveKind::Slower: return head + QStringLiteral("slower, it ") + valueWords(move.played) + instead;
    case MoveKind::Mistake:
    case MoveKind::Blunder: break;
    }
    const QString kind = move.kind == MoveKind::Mistake ? QStringLiteral("a mistake") : QStringLiteral("a blunder");
    return head + kind + QStringLiteral(", the %1 became a %2").arg(outcomeName(move.best.outcome),
                                                                    outcomeName(move.played.outcome))
        + instead;
}

QString playerSummary(const QString& name, const std::vector<MoveKind>& kinds)
{
    std::array<int, 4> counts{};
    for (MoveKind kind : kinds)
        ++counts[static_cast<std::size_t>(kind)];
    const std::array<std::pair<const char*, const char*>, 4> words{
        {{"best", "best"}, {"slower", "slower"}, {"mistake", "mistakes"}, {"blunder", "blunders"}}};
    QStringList parts;
    for (std::size_t k = 0; k < counts.size(); ++k)
        if (counts[k])
            parts << QStringLiteral("%1 %2").arg(counts[k]).arg(counts[k] == 1 ? words[k].first : words[k].second);
    return name + QStringLiteral(": ") + (parts.isEmpty() ? QStringLiteral("no moves") : parts.join(QStringLiteral(", ")));
}

} // namespace tessarind::ui
