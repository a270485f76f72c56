/*
 * Turns engine values into the English phrases of the analysis and the review, keeping no state,
 * so its functions may be called in any order. Lengths pass through ownMoves, which reduces the
 * moves of both sides to the mover's alone, so a cell's value and a review line count alike. A
 * position is tallied by countOutcomes and a player's moves by verdictOf; in both tallies the
 * index order has to match the words set beside the numbers.
 */
#include "coach_text.h"

#include <QStringList>

namespace tessarind::ui {
namespace {

using engine::MoveKind;
using engine::Outcome;

QString moves(int n) { return n == 1 ? QStringLiteral("1 move") : QStringLiteral("%1 moves").arg(n); }

// What a best move did, in the past and in the hint's words: "cell 22 won
// in 3", "cell 10 held out 8", "cell 17 drew".
QString alternative(const engine::MoveValue& best)
{
    // Ends in a blank, as each return below appends its verb directly.
    const QString cell = QStringLiteral("cell %1 ").arg(best.cell);
    switch (best.outcome) {
    case Outcome::Win: return cell + QStringLiteral("won in %1").arg(ownMoves(best));
    case Outcome::Loss: return cell + QStringLiteral("held out %1").arg(ownMoves(best));
    case Outcome::Draw: break;
    }
    return cell + QStringLiteral("drew");
}

// What the summary counts a move as: a kept outcome that took longer is
// told apart by what it was, a slower win or a quicker loss.
enum class Verdict { Best, SlowerWin, QuickerLoss, Mistake, Blunder };

Verdict verdictOf(const engine::ReviewedMove& move)
{
    switch (move.kind) {
    case MoveKind::Best: return Verdict::Best;
    // Whatever is not a win is read as a loss here, so a draw marked Slower would be counted among
    // the quicker losses.
    case MoveKind::Slower: return move.played.outcome == Outcome::Win ? Verdict::SlowerWin : Verdict::QuickerLoss;
    case MoveKind::Mistake: return Verdict::Mistake;
    // Blunder leaves the switch for the return below it. Without a default label, a compiler can
    // still warn when a new MoveKind is left out.
    case MoveKind::Blunder: break;
    }
    return Verdict::Blunder;
}

QString outcomeName(Outcome outcome)
{
    return outcome == Outcome::Win ? QStringLiteral("win") : outcome == Outcome::Loss ? QStringLiteral("loss")
                                                                                      : QStringLiteral("draw");
}

} // namespace

// A win ends on the mover's own move, so its count is odd and is rounded up: 5 moves left are 3 of
// the mover's. A loss ends on the other side's move: 4 left are 2.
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

namespace {

// How many of the values are wins, draws and losses.
std::array<int, 3> countOutcomes(const std::vector<engine::MoveValue>& values)
{
    // The slots run win, draw, loss, whatever the enum's own order; valueCounts and briefCounts
    // read them by these positions.
    std::array<int, 3> counts{};
    for (const engine::MoveValue& v : values)
        ++counts[v.outcome == Outcome::Win ? 0 : v.outcome == Outcome::Draw ? 1 : 2];
    return counts;
}

// "21 cells win, 5 cells draw, 2 cells lose".
QString valueCounts(const std::vector<engine::MoveValue>& values)
{
    const std::array<int, 3> counts = countOutcomes(values);
    // Noun and verb take their endings the opposite way round: 1 gives "1 cell wins", while 0 and
    // 5 give "0 cells win" and "5 cells win".
    const auto part = [](int n, const char* one, const char* many) {
        return QStringLiteral("%1 %2 %3").arg(n).arg(n == 1 ? "cell" : "cells").arg(n == 1 ? one : many);
    };
    return QStringLiteral("%1, %2, %3")
        .arg(part(counts[0], "wins", "win"), part(counts[1], "draws", "draw"), part(counts[2], "loses", "lose"));
}

} // namespace

QString analysisSummary(const std::vector<engine::MoveValue>& values)
{
    return QStringLiteral("Analysis: ") + valueCounts(values);
}

QString analysisLegend(const std::optional<QString>& mover, const std::vector<engine::MoveValue>& values,
                       int freeCells)
{
    const QString who = mover ? *mover : QStringLiteral("you");
    const QString head = QStringLiteral("Analysis for %1: ").arg(who);
    // Counts of a part of the cells could be taken for the whole position's, so only the progress
    // is told until all are in: 12 values for 28 free cells give "12 of 28 cells found". With no
    // free cell and no values the test fails, and the counts are told as zeros.
    if (static_cast<int>(values.size()) < freeCells)
        return head + QStringLiteral("%1 of %2 cells found").arg(values.size()).arg(freeCells);
    const QString whose = mover ? *mover + QStringLiteral("'s") : QStringLiteral("your");
    return head + valueCounts(values)
        + QStringLiteral(". A cell's number counts %1 moves to the win, or those a loss holds out; a draw has none.")
              .arg(whose);
}

QString briefCounts(const std::vector<engine::MoveValue>& values)
{
    const std::array<int, 3> counts = countOutcomes(values);
    return QStringLiteral("All values in: %1 win, %2 draw, %3 lose").arg(counts[0]).arg(counts[1]).arg(counts[2]);
}

QString analysisWaitText() { return QStringLiteral("Analysis: your cells' values come with your turn"); }

QString nothingToTakeBackText() { return QStringLiteral("Nothing to take back"); }

QString noReviewText(bool untilTheEnd)
{
    return untilTheEnd ? QStringLiteral("The review comes once the round is over") : QStringLiteral("Nothing to review");
}

QString movesCopiedText(const QString& moves) { return QStringLiteral("Moves copied: ") + moves; }

QString reviewLine(int number, const QString& mover, const engine::ReviewedMove& move, bool withCell)
{
    const QString head = withCell ? QStringLiteral("Move %1, %2, cell %3: ").arg(number).arg(mover).arg(move.played.cell)
                                  : QStringLiteral("Move %1, %2: ").arg(number).arg(mover);
    // Built ahead of the switch for the three kinds that name a better move; a best move returns
    // without it.
    const QString instead = QStringLiteral(" (") + alternative(move.best) + QStringLiteral(")");
    switch (move.kind) {
    case MoveKind::Best: return head + QStringLiteral("best, it ") + valueWords(move.played);
    case MoveKind::Slower: {
        // The outcome was kept, so only the length is told against the best one. A loss with 4
        // moves left, where the best had 16, reads "a quicker loss, in 2 moves" and then "held out
        // 8" for the best cell.
        const QString kind = move.played.outcome == Outcome::Win ? QStringLiteral("a slower win, in ")
                                                                 : QStringLiteral("a quicker loss, in ");
        return head + kind + moves(ownMoves(move.played)) + instead;
    }
    case MoveKind::Mistake:
    case MoveKind::Blunder: break;
    }
    // For both kinds the outcome itself changed, so the sentence names the best move's outcome
    // first and the played one's second, with no length for the played move; the length of a lost
    // win or loss stands in the brackets.
    const QString kind = move.kind == MoveKind::Mistake ? QStringLiteral("a mistake") : QStringLiteral("a blunder");
    return head + kind + QStringLiteral(", the %1 became a %2").arg(outcomeName(move.best.outcome),
                                                                    outcomeName(move.played.outcome))
        + instead;
}

QString playerSummary(const QString& name, const std::vector<engine::ReviewedMove>& moves)
{
    // Indexed by Verdict in its declared order, as `words` below is. A new verdict needs its place
    // in both arrays, and their size raised, or the count is written past the end.
    std::array<int, 5> counts{};
    for (const engine::ReviewedMove& move : moves)
        ++counts[static_cast<std::size_t>(verdictOf(move))];
    const std::array<std::pair<const char*, const char*>, 5> words{{{"best", "best"},
                                                                    {"slower win", "slower wins"},
                                                                    {"quicker loss", "quicker losses"},
                                                                    {"mistake", "mistakes"},
                                                                    {"blunder", "blunders"}}};
    // Verdicts that never occurred are left out: two best moves and one blunder give "2 best, 1
    // blunder". The list stays empty only when there were no moves, as each move raises one count.
    QStringList parts;
    for (std::size_t k = 0; k < counts.size(); ++k)
        if (counts[k])
            parts << QStringLiteral("%1 %2").arg(counts[k]).arg(counts[k] == 1 ? words[k].first : words[k].second);
    return name + QStringLiteral(": ") + (parts.isEmpty() ? QStringLiteral("no moves") : parts.join(QStringLiteral(", ")));
}

} // namespace tessarind::ui
