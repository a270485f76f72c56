/*
 * Words the game's state in English, for the result line and for screen readers, and only reads
 * the session, match and runs it is given. Small builders phrase one value, move, hint or note,
 * and the larger ones join them. resultLine() and coachLine() choose a single speaker by testing
 * the session's states in a fixed order, with an empty string meaning that the next may speak.
 * namedCell() follows the same order, so its cell fits the line on show. Move counts in values
 * cover both sides, and ownMoves() turns them into the mover's own.
 */
#include "game_text.h"

#include "game_session.h"
#include "hint_finder.h"
#include "line_run.h"
#include "puzzle_run.h"
#include "review_run.h"
#include "try_flow.h"

#include <QStringList>

#include <algorithm>
#include <cassert>

namespace tessarind::ui {
namespace {

using engine::MoveKind;
using engine::Outcome;

QString q(const std::string& text) { return QString::fromStdString(text); }

// Only 1 takes the singular, so zero reads "0 moves".
QString moves(int n) { return n == 1 ? QStringLiteral("1 move") : QStringLiteral("%1 moves").arg(n); }

// What a best move did, in the past and in the hint's words: "cell 22 won
// in 3", "cell 10 held out 8 moves", "cell 17 drew".
QString alternative(const engine::MoveValue& best)
{
    const QString cell = QStringLiteral("cell %1 ").arg(best.cell);
    // A win with movesLeft 5 on cell 22 reads "cell 22 won in 3", a loss with movesLeft 16 on cell
    // 10 "cell 10 held out 8 moves". A draw leaves the switch for the last line and has no count.
    switch (best.outcome) {
    case Outcome::Win: return cell + QStringLiteral("won in %1").arg(ownMoves(best));
    case Outcome::Loss: return cell + QStringLiteral("held out ") + moves(ownMoves(best));
    case Outcome::Draw: break;
    }
    return cell + QStringLiteral("drew");
}

// What the summary counts a move as: a kept outcome that took longer is
// told apart by what it was, a slower win or a quicker loss.
enum class Verdict { Best, SlowerWin, QuickerLoss, Mistake, Blunder };

// The result is used as an index in playerSummary(), so the order of the enumerators must stay
// that of the words listed there.
Verdict verdictOf(const engine::ReviewedMove& move)
{
    switch (move.kind) {
    case MoveKind::Best: return Verdict::Best;
    // Only a win is told apart here; any other outcome of a slower move counts as a quicker loss.
    case MoveKind::Slower: return move.played.outcome == Outcome::Win ? Verdict::SlowerWin : Verdict::QuickerLoss;
    case MoveKind::Mistake: return Verdict::Mistake;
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

QString accessibleTurn(const Match& match)
{
    // Once the round is over nobody is to move, and the empty string says so to the callers.
    if (match.state() != RoundState::Open)
        return {};
    const std::string& mark = match.currentPlayerNumber() == 1 ? match.player1Mark() : match.player2Mark();
    return q(kTurnPrefix + match.currentPlayer() + ", " + mark);
}

QString accessibleMarks(const Match& match)
{
    // The arg() with several strings fills all the places in one pass, so a "%2" typed into a
    // player's name is not taken for a place to fill.
    return QStringLiteral("%1 plays %2, %3 plays %4.")
        .arg(q(match.player1Name()), q(match.player1Mark()), q(match.player2Name()), q(match.player2Mark()));
}

QString accessibleResult(const Match& match)
{
    // Only for a finished round: below, the lack of a winning line is read as a draw, which would
    // be wrong while the round is still open.
    assert(match.state() != RoundState::Open);
    const Line* line = match.winningLine();
    if (!line)
        return q(kDrawText);
    // A copy is sorted, which leaves the match's own line as it was. Cells held as 17, 1, 25, 9
    // are read out as 1, 9, 17, 25.
    std::array<std::int16_t, 4> sorted = line->cells;
    std::sort(sorted.begin(), sorted.end());
    QStringList cells;
    for (std::int16_t c : sorted)
        cells << QString::number(c);
    const QString kind = line->family == Family::Spiral ? QStringLiteral("a spiral")
        : line->family == Family::Spoke                ? QStringLiteral("a spoke line")
                                                        : QStringLiteral("a ring line");
    const std::string& winner = match.winnerNumber() == 1 ? match.player1Name() : match.player2Name();
    return QStringLiteral("%1 wins with %2: cells %3").arg(q(winner), kind, cells.join(QStringLiteral(", ")));
}

QString coachKeysText()
{
    return QStringLiteral("Coach keys: H hint, A analysis, R review, L line of perfect play, T try again, Ctrl+Z take back; "
                          "the Menu key or a right-click lists them");
}

QString boardExplanation()
{
    return QStringLiteral(
        "Ring 1 is the rim, ring 4 the centre. Spoke 1 is just right of straight up, the spokes go clockwise. "
        "Arrows: Right and Left round a ring, Down and Up along a spoke.");
}

QString turnNews(const GameSession& session)
{
    // Empty outside puzzles and tries and once the round is over; then the turn stands alone,
    // without a separator.
    const QString puzzle = puzzleLine(session);
    const QString turn = accessibleTurn(session.match());
    return puzzle.isEmpty() ? turn : turn + QStringLiteral(". ") + puzzle;
}

// turnNews() would put the prompt after the turn, so for a try the sentence is joined here in
// another order: prompt, marks, turn.
QString roundStartNews(const GameSession& session)
{
    // A try's prompt first: it is what the key was pressed for.
    if (session.trying())
        return puzzleLine(session) + QStringLiteral(". ") + accessibleMarks(session.match()) + QLatin1Char(' ')
            + accessibleTurn(session.match());
    return accessibleMarks(session.match()) + QLatin1Char(' ') + turnNews(session);
}

QString computersMoveNews(const GameSession& session, const QString& told)
{
    const QString puzzle = puzzleLine(session);
    const QString turn = accessibleTurn(session.match());
    // `told` is a puzzle line the caller has already given; when it has not changed since, it is
    // left out and only the turn is news.
    const QString news = puzzle.isEmpty() || puzzle == told ? turn : turn + QStringLiteral(". ") + puzzle;
    // A single move on the board means that this move opened the round, so the marks are explained
    // before the news.
    return session.match().moves().size() == 1 ? accessibleMarks(session.match()) + QLatin1Char(' ') + news : news;
}

QString takenBackNews(const GameSession& session)
{
    const GameSession::TakenBack& gone = session.lastTakenBack();
    // A replyCell of 0 means that no reply went with the move. With one, the whole reads like
    // "Taken back: your X on cell 5 and the computer's reply, O on cell 12. " and then the turn.
    const QString reply = gone.replyCell
        ? QStringLiteral(" and the computer's reply, %1 on cell %2").arg(q(gone.replyMark)).arg(gone.replyCell)
        : QString();
    const QString whose = session.againstComputer() ? QStringLiteral("your ") : QString();
    return QStringLiteral("Taken back: %1%2 on cell %3%4. ").arg(whose, q(gone.mark)).arg(gone.cell).arg(reply)
        + turnNews(session);
}

QString resultNews(const GameSession& session)
{
    // accessibleResult() asserts that the round is over, so this may be called only then;
    // puzzleTally() then counts the puzzle just finished too.
    const QString result = accessibleResult(session.match());
    if (!session.puzzles())
        return result;
    return (session.puzzleSolved() ? QStringLiteral("Solved: ") : QString()) + result + QStringLiteral(". ")
        + puzzleTally(session);
}

// Cells count from 1 along a ring, then on to the next ring inward, so k - 1 is split by the
// number of spokes. With 8 spokes, cell 22 gives 21 / 8 + 1 = ring 3 and 21 % 8 + 1 = spoke 6.
QString cellName(int k)
{
    return QStringLiteral("Cell %1, ring %2, spoke %3").arg(k).arg((k - 1) / kSpokes + 1).arg((k - 1) % kSpokes + 1);
}

// Numbered as in cellName(), but with the mark in front, so the first word tells a played cell
// from a free one.
QString playedCellName(int k, const QString& mark)
{
    return QStringLiteral("%1, cell %2, ring %3, spoke %4")
        .arg(mark)
        .arg(k)
        .arg((k - 1) / kSpokes + 1)
        .arg((k - 1) % kSpokes + 1);
}

QString valuedCellName(int k, const QString& value)
{
    // Begins as the cell's tooltip does, which a screen reader then does not
    // repeat as the description.
    return QStringLiteral("Cell %1: %2, ring %3, spoke %4").arg(k).arg(value).arg((k - 1) / kSpokes + 1).arg((k - 1) % kSpokes + 1);
}

// The first that applies speaks: a note, the line of perfect play, the review, then the analysis.
// An empty result means the coach has nothing to say, and both resultLine() and namedCell() rely
// on that.
QString coachLine(const GameSession& session)
{
    if (!session.note().empty())
        return noteText(session.note());
    // lineShown() has to hold before shown() is dereferenced here.
    if (session.lineShown())
        return lineText(*session.coach()->line().shown(), session.match());
    if (session.reviewing())
        return reviewShownLine(session.coach()->review());
    // The analysis gives way to hidden values, a hint, a finished round and a puzzle; the empty
    // string lets resultLine() show its own text for these.
    if (!session.analysing() || session.coach()->valuesHidden() || session.hintedCell() || !session.roundOpen()
        || session.puzzles())
        return {};
    if (session.computersTurn())
        return analysisWaitText();
    // Against the computer the values are always the person's own.
    const AnalysisRun& analysis = session.coach()->analysis();
    // Without a name the legend says "you" and "your"; between two people it names the player to
    // move.
    const std::optional<QString> mover =
        session.againstComputer() ? std::nullopt : std::optional(q(session.match().currentPlayer()));
    return analysisLegend(mover, analysis.found(), analysis.freeCells());
}

QString resultLine(const GameSession& session)
{
    // The coach's line goes before a hint, the hint before the prompt of a puzzle or try, and that
    // before the match's own result text. Changing this order means changing namedCell() as well.
    if (const QString coach = coachLine(session); !coach.isEmpty())
        return coach;
    if (const Hint* hint = session.shownHint())
        return hintText(*hint);
    // Only while the round is open, since puzzleLine() is empty afterwards and the result below
    // has to show instead.
    if ((session.puzzles() || session.trying()) && session.roundOpen())
        return puzzleLine(session);
    const QString result = q(session.match().output().lblWinner.text);
    return session.puzzleSolved() ? solvedLead() + result : result;
}

// Gives 0 when the line on show points at no cell, or at several.
int namedCell(const GameSession& session)
{
    // A line of perfect play numbers the cells it names.
    if (!session.note().empty() || session.lineShown())
        return 0;
    if (session.reviewing()) {
        const ReviewRun& review = session.coach()->review();
        if (review.summaryShown() || review.shown() == 0)
            return 0;
        // shown() counts steps from 1 and the moves are held from 0: step 3 reads moves()[2]. Step
        // 0, the start, was turned away above, or the index would wrap round to a huge number.
        const engine::ReviewedMove& move = review.moves()[static_cast<std::size_t>(review.shown() - 1)];
        // For a best move the line names no better cell; for other kinds it is the cell given in
        // brackets by reviewLine().
        return move.kind == MoveKind::Best ? 0 : move.best.cell;
    }
    // The note, line and review cases have returned by now, so a coach's line that is not empty is
    // the analysis speaking, and that names no single cell.
    if (!coachLine(session).isEmpty() || session.shownHint() || !session.roundOpen())
        return 0;
    if (session.trying()) {
        const TryRun& run = session.coach()->tryFlow().run();
        // A found try names the cell played, a missed one the cell that was best; while the person
        // is still looking, 0 keeps the answer from being given away.
        return run.state() == TryRun::State::Found ? run.played()
            : run.state() == TryRun::State::Missed ? run.best().cell
                                                   : 0;
    }
    const PuzzleRun* puzzle = session.puzzle();
    return puzzle && puzzle->missed() ? puzzle->missed()->cell : 0;
}

QString puzzleTally(const GameSession& session)
{
    const PuzzleRun* puzzle = session.puzzle();
    if (!puzzle)
        return {};
    // The puzzle on the board counts once it is over, not before.
    const bool over = !session.roundOpen();
    // tried() includes the puzzle on the board. With tried() 3 and two solved before, it reads "2
    // of 2" while the third is open, then "3 of 3" if it is solved or "2 of 3" if not.
    return puzzleTallyText(puzzle->solvedBefore() + (session.puzzleSolved() ? 1 : 0), puzzle->tried() - (over ? 0 : 1));
}

QString analysisSummary(const GameSession& session)
{
    if (!session.analysing())
        return {};
    if (!session.roundOpen())
        return QStringLiteral("Analysis on: the round is over");
    // Silent until the last value is in, so the counts cover the whole position; progress is told
    // by analysisLegend() instead.
    if (!session.coach()->analysis().complete())
        return {};
    return analysisSummary(session.coach()->analysis().found());
}

QString valueComingText() { return QStringLiteral("value still coming"); }

QString computersMoveLead() { return QStringLiteral("The computer's move: "); }

QString reviewClosedLead() { return QStringLiteral("Review closed. "); }

QString analysisOffText() { return QStringLiteral("Analysis off"); }

QString hintText(const Hint& hint)
{
    // The hint keeps its cell apart from its value; the two are put together as a MoveValue
    // because ownMoves() takes one.
    const engine::MoveValue value{hint.cell, hint.value.outcome, hint.value.movesLeft};
    const QString head = QStringLiteral("Hint: cell %1 ").arg(hint.cell);
    switch (value.outcome) {
    case engine::Outcome::Win: return head + QStringLiteral("wins in ") + moves(ownMoves(value));
    case engine::Outcome::Loss: return head + QStringLiteral("holds out ") + moves(ownMoves(value));
    case engine::Outcome::Draw: break;
    }
    return head + QStringLiteral("draws");
}

QString puzzleLine(const PuzzleRun& puzzle)
{
    // Once a win was missed, the cell that had it replaces the countdown, as in "Missed: cell 9
    // won in 2".
    if (const auto& missed = puzzle.missed())
        return QStringLiteral("Missed: cell %1 won in %2").arg(missed->cell).arg(missed->winIn);
    return QStringLiteral("Win in %1").arg(puzzle.movesLeft());
}

QString puzzleTallyText(int solved, int tried) { return QStringLiteral("Puzzles solved: %1 of %2").arg(solved).arg(tried); }

QString solvedLead() { return QStringLiteral("Solved: "); }

QString reviewStartText() { return QStringLiteral("The start of the round"); }

QString roundTurnedText(const std::vector<RoundTurn>& turns)
{
    if (turns.empty())
        return QStringLiteral("The round never turned");
    // The first three turns are spelt out and the others only counted. Five turns give three
    // descriptions and "2 more", joined as "a, b, c, and 2 more".
    constexpr std::size_t kNamed = 3;
    QStringList parts;
    for (std::size_t i = 0; i < std::min(turns.size(), kNamed); ++i) {
        const RoundTurn& t = turns[i];
        parts << QStringLiteral("at move %1, %2's %3, %4 to %5")
                     .arg(t.number)
                     .arg(t.mover, t.move.kind == MoveKind::Blunder ? QStringLiteral("blunder") : QStringLiteral("mistake"),
                          outcomeName(t.move.best.outcome), outcomeName(t.move.played.outcome));
    }
    if (turns.size() > kNamed)
        parts << QStringLiteral("%1 more").arg(turns.size() - kNamed);
    // "a, b and c", with "and" before the last.
    QString text = parts.takeLast();
    // takeLast() has removed the last part, so with a single turn nothing is left to join and no
    // "and" is added. The empty list, on which takeLast() would fail, returned at the top.
    if (!parts.isEmpty())
        text = parts.join(QStringLiteral(", ")) + QStringLiteral(", and ") + text;
    return QStringLiteral("The round turned ") + text;
}

// A win ends on the mover's own move, so 5 moves left are (5 + 1) / 2 = 3 of the mover's. A loss
// ends on the other side's move, so 6 left are 6 / 2 = 3. Rounding a win down would promise it a
// move too soon.
int ownMoves(const engine::MoveValue& value)
{
    // The mover makes the first, third, ... of the moves left.
    return value.outcome == Outcome::Loss ? value.movesLeft / 2 : (value.movesLeft + 1) / 2;
}

// Has no subject, so that cellValueText() can put the cell before it and reviewLine() the word
// "it".
QString valueWords(const engine::MoveValue& value)
{
    switch (value.outcome) {
    case Outcome::Win: return QStringLiteral("wins in ") + moves(ownMoves(value));
    case Outcome::Loss: return QStringLiteral("holds out ") + moves(ownMoves(value));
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
    // The places are fixed as wins, draws, losses; valueCounts() and briefCounts() both read them
    // by number.
    std::array<int, 3> counts{};
    for (const engine::MoveValue& v : values)
        ++counts[v.outcome == Outcome::Win ? 0 : v.outcome == Outcome::Draw ? 1 : 2];
    return counts;
}

// "21 cells win, 5 cells draw, 2 cells lose".
QString valueCounts(const std::vector<engine::MoveValue>& values)
{
    const std::array<int, 3> counts = countOutcomes(values);
    // Noun and verb both follow the number: 1 gives "1 cell wins", while 0 and 2 give "0 cells
    // win" and "2 cells win".
    const auto part = [](int n, const char* one, const char* many) {
        return QStringLiteral("%1 %2 %3").arg(n).arg(n == 1 ? "cell" : "cells").arg(n == 1 ? one : many);
    };
    return QStringLiteral("%1, %2, %3")
        .arg(part(counts[0], "wins", "win"), part(counts[1], "draws", "draw"), part(counts[2], "loses", "lose"));
}

} // namespace

// Counts whatever it is given; the overload for a session is the one that waits for the values to
// be complete.
QString analysisSummary(const std::vector<engine::MoveValue>& values)
{
    return QStringLiteral("Analysis: ") + valueCounts(values);
}

QString analysisLegend(const std::optional<QString>& mover, const std::vector<engine::MoveValue>& values,
                       int freeCells)
{
    const QString who = mover ? *mover : QStringLiteral("you");
    const QString head = QStringLiteral("Analysis for %1: ").arg(who);
    // Until there is a value for every free cell, only the progress is shown, such as "12 of 20
    // cells found", since counts of wins and losses would still change. The cast keeps the
    // comparison between signed numbers.
    if (static_cast<int>(values.size()) < freeCells)
        return head + QStringLiteral("%1 of %2 cells found").arg(values.size()).arg(freeCells);
    const QString whose = mover ? *mover + QStringLiteral("'s") : QStringLiteral("your");
    return head + valueCounts(values)
        + QStringLiteral(". Green: wins in its number of %1 moves; orange: holds out that many; =: draws.").arg(whose);
}

// The wording claims that all values are there, and nothing here checks it, so the caller must.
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

QString movesPastedText(const QString& moves) { return QStringLiteral("Moves pasted: ") + moves; }

QString notPastedText(const QString& why) { return QStringLiteral("Not pasted: ") + why; }

QString notInAPuzzleText() { return QStringLiteral("No pasting during a puzzle"); }

QString notWhileTryingText() { return QStringLiteral("Not while trying a mistake"); }

QString noMoreMistakesText(int found, int of)
{
    // With no mistakes at all, "Found 0 of 0" would say nothing, so this case has its own
    // sentence.
    if (of == 0)
        return QStringLiteral("No mistakes to try");
    return QStringLiteral("No more mistakes. Found %1 of %2").arg(found).arg(of);
}

QString noLineText()
{
    return QStringLiteral("No line here: it comes with the analysis, at a review's step or in a try");
}

QString lineText(const LineRun::Shown& shown, const Match& players, bool brief)
{
    const engine::PerfectLine& line = shown.line;
    QStringList cells;
    for (int cell : line.moves)
        cells << QString::number(cell);
    // For the ear, the first moves and how many follow.
    constexpr qsizetype kHeard = 6;
    // Cut only when at least three cells would be left out: 8 cells are read in full, 9 become six
    // cells and "and 3 more".
    if (brief && cells.size() > kHeard + 2) {
        const qsizetype more = cells.size() - kHeard;
        cells.resize(kHeard);
        cells << QStringLiteral("and %1 more").arg(more);
    }
    // `after` is the cell the line follows or replaces, and `instead` tells which of the two. With
    // 0 there is no such cell, and the line starts from the position itself.
    QString lead = shown.from.instead ? QStringLiteral("Instead of cell %1, ").arg(shown.from.after)
        : shown.from.after            ? QStringLiteral("After cell %1, ").arg(shown.from.after)
                                      : QStringLiteral("The line: ");
    // Returns before `closing` is dereferenced below: a draw has no winning cells to name.
    if (line.value.outcome == Outcome::Draw)
        return lead + QStringLiteral("a draw on the full board: ") + cells.join(QStringLiteral(", "));
    // The winner moves first in the line when it is a win, second when a loss.
    const bool firstWins = line.value.outcome == Outcome::Win;
    // The first to move wins in a win and the second in a loss. If O moves first and the value is
    // a loss, both sides of the comparison are false, so X wins.
    const bool xWins = shown.xFirst == firstWins;
    // The marks are not tied to player 1 or 2, so the winning mark is turned into a name by
    // looking at which mark player 1 has.
    const std::string& winner = players.player1Mark() == "X" ? (xWins ? players.player1Name() : players.player2Name())
                                                             : (xWins ? players.player2Name() : players.player1Name());
    const int n = static_cast<int>(line.moves.size());
    // n counts the moves of both sides. The first to move makes 4 of 7, and the second 4 of 8, the
    // same halving as in ownMoves().
    const int own = firstWins ? (n + 1) / 2 : n / 2;
    // Indexed by the number of the line's family, so the words must stand in the order of the
    // Family enumerators.
    static const std::array<const char*, 3> families{"spoke", "ring", "spiral"};
    QStringList closing;
    for (int cell : *line.closing)
        closing << QString::number(cell);
    return lead + QStringLiteral("%1 wins in %2: ").arg(q(winner), moves(own)) + cells.join(QStringLiteral(", "))
        + QStringLiteral(", the %1 ").arg(QString::fromLatin1(families[static_cast<std::size_t>(line.family)]))
        + closing.join(QStringLiteral(", "));
}

QString lostFromTheStartText()
{
    return QStringLiteral("No mistakes to try: you were lost from the start, as the first to move wins. "
                          "PLAY AGAIN draws who begins");
}

QString tryLine(const TryFlow& flow)
{
    const TryRun& run = flow.run();
    // A mistake gives up something better than a loss, so what can be kept is either the win or
    // the draw.
    const QString kept = run.best().outcome == engine::Outcome::Win ? QStringLiteral("the win") : QStringLiteral("the draw");
    // Where it stands among the round's mistakes, and the way on or out.
    const QString leave = QStringLiteral(". Escape leaves");
    // T is offered only while an untried mistake remains; otherwise the sentence ends with the way
    // out. While the person is still looking, the way out is shown in either case.
    const QString onward = flow.anyUntried() ? QStringLiteral(". T: the next mistake") : leave;
    switch (run.state()) {
    case TryRun::State::Finding:
        // move() counts from 0 and the text from 1, so the try of moves()[4] is announced as move
        // 5.
        return QStringLiteral("Mistake %1 of %2, move %3: find the move that keeps ")
                   .arg(flow.ordinal())
                   .arg(flow.mistakeCount())
                   .arg(run.move() + 1)
            + kept + leave;
    case TryRun::State::Found: return QStringLiteral("Found: cell %1 keeps ").arg(run.played()) + kept + onward;
    case TryRun::State::Missed: break;
    }
    // The best move is told in the past tense, as in "Missed: cell 22 won in 3".
    return QStringLiteral("Missed: ") + alternative(run.best()) + onward;
}

QString reviewLine(int number, const QString& mover, const engine::ReviewedMove& move, bool withCell)
{
    const QString head = withCell ? QStringLiteral("Move %1, %2, cell %3: ").arg(number).arg(mover).arg(move.played.cell)
                                  : QStringLiteral("Move %1, %2: ").arg(number).arg(mover);
    // What the best move would have done, added for each kind but the best: "Move 5, Ann, cell 17:
    // a slower win, in 4 moves (cell 22 won in 3)".
    const QString instead = QStringLiteral(" (") + alternative(move.best) + QStringLiteral(")");
    switch (move.kind) {
    case MoveKind::Best:
        // A best move of a lost position is the longest defence, not a loss.
        if (move.played.outcome == Outcome::Loss)
            return head + QStringLiteral("best, it holds out ") + moves(ownMoves(move.played));
        return head + QStringLiteral("best, it ") + valueWords(move.played);
    case MoveKind::Slower: {
        // The outcome was kept and only its length changed, so the count is that of the move
        // played, while the brackets give the best one's.
        const QString kind = move.played.outcome == Outcome::Win ? QStringLiteral("a slower win, in ")
                                                                 : QStringLiteral("a quicker loss, in ");
        return head + kind + moves(ownMoves(move.played)) + instead;
    }
    case MoveKind::Mistake:
    case MoveKind::Blunder: break;
    }
    const QString kind = move.kind == MoveKind::Mistake ? QStringLiteral("a mistake") : QStringLiteral("a blunder");
    // Goes from what the best move held to what the played one left, as in "a blunder, the win
    // became a loss".
    return head + kind + QStringLiteral(", the %1 became a %2").arg(outcomeName(move.best.outcome),
                                                                    outcomeName(move.played.outcome))
        + instead;
}

QString reviewSummary(const ReviewRun& review)
{
    std::array<std::vector<engine::ReviewedMove>, 2> byPlayer;
    std::vector<RoundTurn> turns;
    for (int i = 0; i < review.length(); ++i) {
        const engine::ReviewedMove& m = review.moves()[static_cast<std::size_t>(i)];
        // moverOf() gives player 1 or 2, hence the 1 taken off for the index. Each player's moves
        // stay in the order played, and a player without moves keeps an empty list, which
        // playerSummary() can word.
        byPlayer[static_cast<std::size_t>(review.moverOf(i) - 1)].push_back(m);
        // Where the round turned: every move that lost what the position held.
        if (m.kind == MoveKind::Mistake || m.kind == MoveKind::Blunder)
            turns.push_back({i + 1, review.playerName(review.moverOf(i)), m});
    }
    return playerSummary(review.playerName(1), byPlayer[0]) + QStringLiteral("; ")
        + playerSummary(review.playerName(2), byPlayer[1]) + QStringLiteral(". ") + roundTurnedText(turns);
}

QString reviewStepLine(const ReviewRun& review, int step, bool withCell)
{
    if (step == 0)
        return reviewStartText();
    // Step 1 shows the position after moves()[0]. Step 0 has no move behind it and returned above,
    // so the index is never negative.
    const int move = step - 1;
    return reviewLine(step, review.playerName(review.moverOf(move)), review.moves()[static_cast<std::size_t>(move)],
                      withCell);
}

QString reviewShownLine(const ReviewRun& review, bool withCell)
{
    return review.summaryShown() ? reviewSummary(review) : reviewStepLine(review, review.shown(), withCell);
}

QString playerSummary(const QString& name, const std::vector<engine::ReviewedMove>& moves)
{
    // One place for each Verdict, in the order of the enumerators. A verdict added there needs a
    // larger array and a pair of words below, or the index runs past the end.
    std::array<int, 5> counts{};
    for (const engine::ReviewedMove& move : moves)
        ++counts[static_cast<std::size_t>(verdictOf(move))];
    const std::array<std::pair<const char*, const char*>, 5> words{{{"best", "best"},
                                                                    {"slower win", "slower wins"},
                                                                    {"quicker loss", "quicker losses"},
                                                                    {"mistake", "mistakes"},
                                                                    {"blunder", "blunders"}}};
    QStringList parts;
    // Counts of zero are left out, so the text reads like "Ann: 4 best, 1 slower win, 2 mistakes";
    // when all are zero it says "no moves".
    for (std::size_t k = 0; k < counts.size(); ++k)
        if (counts[k])
            parts << QStringLiteral("%1 %2").arg(counts[k]).arg(counts[k] == 1 ? words[k].first : words[k].second);
    return name + QStringLiteral(": ") + (parts.isEmpty() ? QStringLiteral("no moves") : parts.join(QStringLiteral(", ")));
}

QString puzzleLine(const GameSession& session)
{
    // A try is asked about first and answers for itself: once its round is over the result is
    // empty, and no puzzle's line is put in its place.
    if (session.trying())
        return session.roundOpen() ? tryLine(session.coach()->tryFlow()) : QString();
    return session.puzzle() && session.roundOpen() ? puzzleLine(*session.puzzle()) : QString();
}

QString noteText(const Note& note)
{
    // Kinds with a fixed sentence ignore the note's other fields; `detail` is read for moves
    // copied or pasted and for a refused paste, `found` and `of` only for the end of the mistakes.
    // There is no default, so a compiler can warn when a new kind has no words.
    switch (note.kind) {
    case Note::Kind::None: return {};
    case Note::Kind::NothingToTakeBack: return nothingToTakeBackText();
    case Note::Kind::NothingToReview: return noReviewText(false);
    case Note::Kind::ReviewAfterTheRound: return noReviewText(true);
    case Note::Kind::NotWhileTrying: return notWhileTryingText();
    case Note::Kind::NotInAPuzzle: return notInAPuzzleText();
    case Note::Kind::NotPasted: return notPastedText(note.detail);
    case Note::Kind::ClipboardSilent: return notPastedText(QStringLiteral("the clipboard did not answer"));
    case Note::Kind::NoCellsPasted: return notPastedText(QStringLiteral("no cells"));
    case Note::Kind::MovesCopied: return movesCopiedText(note.detail);
    case Note::Kind::NothingToCopy: return QStringLiteral("No moves to copy yet");
    case Note::Kind::MovesPasted: return movesPastedText(note.detail);
    case Note::Kind::NoMoreMistakes: return noMoreMistakesText(note.found, note.of);
    case Note::Kind::LostFromTheStart: return lostFromTheStartText();
    case Note::Kind::NoLine: return noLineText();
    }
    return {};
}

} // namespace tessarind::ui
