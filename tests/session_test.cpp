// The game's flow without a window: the session's moves, take-backs, hints
// and puzzles, the puzzle run's judgement of the person's moves, a move made
// before its judgement among them, and the analysis and review of a round.
#include "analysis.h"
#include "game_text.h"
#include "analysis_run.h"
#include "computer_player.h"
#include "review_run.h"
#include "game_session.h"
#include "exact.h"
#include "positions.h"
#include "session_helpers.h"
#include "puzzle_run.h"
#include "puzzles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <set>

using namespace tessarind;
using namespace tessarind::ui;
using namespace tessarind::testing;

Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(tessarind::engine::MoveValue)

namespace {

using Change = GameSession::Change;

Change changeAt(const QSignalSpy& spy, qsizetype i) { return spy.at(i).at(0).value<Change>(); }

// A two-player session with coaching, begun, Ann with "X".
std::unique_ptr<GameSession> coachedPair()
{
    auto session = std::make_unique<GameSession>(coin(kPlayer1Begins), std::nullopt, std::nullopt, true);
    session->setUpMatch(QStringLiteral("Ann"), QStringLiteral("Bob"));
    session->begin();
    return session;
}

// Every free cell has its value.
bool analysed(const GameSession& session)
{
    for (int k = 1; k <= kCells; ++k)
        if (session.match().board()[k].empty() && !session.coach()->cellValue(k))
            return false;
    return true;
}

// Every "cell N" the result line names has a mark on the board: the move a
// review shows, the hinted cell, or the cell the line names; and a cell is
// named only while the line names it. Gives what is wrong, else nothing.
QString unmarkedCellOf(const GameSession& session)
{
    const QString line = resultLine(session);
    const int named = namedCell(session);
    const int reviewed = session.reviewing() && session.coach()->reviewStep() > 0
        ? session.coach()->review().moves()[std::size_t(session.coach()->reviewStep() - 1)].played.cell
        : 0;
    static const QRegularExpression cell(QStringLiteral("\\bcell (\\d+)\\b"));
    std::set<int> inLine;
    for (const QRegularExpressionMatch& m : cell.globalMatch(line))
        inLine.insert(m.captured(1).toInt());
    for (int k : inLine)
        if (k != named && k != reviewed && k != session.hintedCell())
            return line + QStringLiteral(": cell %1 has no mark").arg(k);
    if (named && !inLine.count(named))
        return line + QStringLiteral(": cell %1 is marked").arg(named);
    return {};
}

// Every kind of move, and a win on the last: kinds B S B S M M X X B B B.
const std::vector<int> kReviewedRound = {23, 12, 24, 32, 28, 21, 8, 2, 17, 22, 18};
// A coached pair after the round above, or none if a move of it was refused.
std::unique_ptr<GameSession> afterTheReviewedRound()
{
    auto session = coachedPair();
    for (int k : kReviewedRound)
        if (!session->play(k))
            return nullptr;
    return session;
}
// Its first mistake, Ann's move 5, tried again.
const QString kFirstTryPrompt =
    QStringLiteral("Mistake 1 of 4, move 5: find the move that keeps the win. Escape leaves");

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void twoPlayersTakeTurnsWithNothingElse();
    void refusedMovesChangeNothing_data();
    void refusedMovesChangeNothing();
    void theComputerAnswersAndATakeBackRemovesBoth();
    void aTakeBackDuringTheComputersPauseAbandonsItsTurn();
    void theComputersFirstMoveStays();
    void aHintIsABestMoveAndGoesWithTheNextMove();
    void hintTextsCountTheMoversOwnMoves_data();
    void hintTextsCountTheMoversOwnMoves();
    void aPersonNamedComputerIsToldApart();
    void aCoachedTwoPlayerGameHasHintsAndTakeBacksAMoveAtATime();
    void puzzleRunJudgesEachMove_data();
    void puzzleRunJudgesEachMove();
    void aPuzzleRoundCountsDownAndIsSolved();
    void theAnalysisAgreesWithTheSolver_data();
    void theAnalysisAgreesWithTheSolver();
    void noValueIsToldForAnotherPosition();
    void theReviewJudgesEachMove_data();
    void theReviewJudgesEachMove();
    void theReviewClosesForAMoveAndWaitsForTheRoundsEnd();
    void theCopiedMovesReadBackThroughTheSolver();
    void againstTheComputerOnlyThePersonsValuesExist_data();
    void againstTheComputerOnlyThePersonsValuesExist();
    void reviewLinesSayWhatTheMoveDid_data();
    void reviewLinesSayWhatTheMoveDid();
    void theRoundTurnedAtEveryMistake_data();
    void theRoundTurnedAtEveryMistake();
    void stepsBackFromTheSummaryReachEveryMove();
    void aRefusedMoveLeavesTheReviewOpen();
    void aReviewAskedAfterAHintIsNotClosedByIt();
    void notesStayUntilTheNextKeyOrMove();
    void analysisRunDropsALatePositionsValues();
    void reviewRunStepsThroughItsOwnBoard();
    void aPastedLineIsTheRoundOrSaysWhyNot_data();
    void aPastedLineIsTheRoundOrSaysWhyNot();
    void aClipboardThatDoesNotAnswerPastesNothing();
    void aPastedRoundIsThePersonsToMoveAndNotInAPuzzle();
    void theReviewsCurveIsTheRoundsValueForX_data();
    void theReviewsCurveIsTheRoundsValueForX();
    void aMistakeIsTriedAgainAgainstThePerfectComputer();
    void aTryShowsNoValueUntilItsFirstMove();
    void tInATryBringsTheNextMistakeOnceJudged();
    void tFromAnyStepTriesTheMistakeShownOrTheNext_data();
    void tFromAnyStepTriesTheMistakeShownOrTheNext();
    void againstTheComputerOnlyThePersonsMistakesAreTried();
    void everyCellALineNamesIsMarked();
    void playingSecondAgainstPerfectPlayLeavesNoMistakeAndSaysWhy();
    void theLineAfterAMistakeThenTheLineInstead();
    void theLineComesWhereTheCoachShowsAPosition();
};

void SessionTest::twoPlayersTakeTurnsWithNothingElse()
{
    GameSession session(coin(kPlayer1Begins), std::nullopt, std::nullopt);
    QSignalSpy changes(&session, &GameSession::changed);
    session.setUpMatch(QStringLiteral("Ann"), QStringLiteral("Bob"));
    QVERIFY(!session.play(1));  // the cells do not exist yet
    session.begin();
    QCOMPARE(changeAt(changes, 0), Change::RoundStart);
    for (int k : tessarind::testing::kSpokeWinForX)
        QVERIFY(session.play(k));
    QCOMPARE(session.match().winnerNumber(), 1);
    QCOMPARE(changes.size(), 8);
    QCOMPARE(changeAt(changes, 7), Change::PersonsMove);
    QCOMPARE(changes.at(7).at(1).toInt(), 1);
    // No computer, no hint, no take-back: asked for, nothing happens.
    session.takeBack();
    session.askHint();
    QCOMPARE(changes.size(), 8);
    QVERIFY(!session.canTakeBack());
    QVERIFY(!session.canHint());
    QVERIFY(session.playAgain());
    QCOMPARE(changeAt(changes, 8), Change::RoundStart);
    QCOMPARE(int(session.match().moveCount()), 0);
}

void SessionTest::refusedMovesChangeNothing_data()
{
    QTest::addColumn<std::vector<int>>("before");
    QTest::addColumn<int>("cell");
    QTest::newRow("played cell") << std::vector<int>{5} << 5;
    QTest::newRow("cell 0") << std::vector<int>{} << 0;
    QTest::newRow("cell 33") << std::vector<int>{} << 33;
    QTest::newRow("round over") << tessarind::testing::kSpokeWinForX << 32;
}

void SessionTest::refusedMovesChangeNothing()
{
    QFETCH(std::vector<int>, before);
    QFETCH(int, cell);
    GameSession session(coin(kPlayer1Begins), std::nullopt, std::nullopt);
    session.setUpMatch(QStringLiteral("Ann"), QStringLiteral("Bob"));
    session.begin();
    for (int k : before)
        QVERIFY(session.play(k));
    const OutputSlots shown = session.match().output();
    QSignalSpy changes(&session, &GameSession::changed);
    QVERIFY(!session.play(cell));
    QCOMPARE(changes.size(), 0);
    QVERIFY(session.match().output() == shown);
    // PLAY AGAIN only once the round is over.
    QCOMPARE(session.playAgain(), session.match().state() != RoundState::Open);
}

void SessionTest::theComputerAnswersAndATakeBackRemovesBoth()
{
    GameSession session(coin(kPlayer1Begins), engine::Level::Easy, std::nullopt);
    QSignalSpy changes(&session, &GameSession::changed);
    session.setUpMatch(QStringLiteral("Ann"), QString());
    QCOMPARE(session.match().player2Name(), std::string("Computer"));
    session.begin();
    QVERIFY(!session.canTakeBack());
    session.takeBack();
    QCOMPARE(changeAt(changes, changes.size() - 1), Change::NothingToTakeBack);

    QVERIFY(session.play(1));
    QVERIFY(session.computersTurn());
    QVERIFY(session.computer()->thinking());
    QVERIFY(!session.play(2));  // not on the computer's turn
    QTRY_COMPARE(marks(session.match()), 2);
    QCOMPARE(changeAt(changes, changes.size() - 1), Change::ComputersMove);
    const int reply = changes.last().at(1).toInt();
    QCOMPARE(session.match().board()[reply], std::string("O"));
    QCOMPARE(session.match().playerOfMove(1), 2);

    QVERIFY(session.canTakeBack());
    session.takeBack();
    QCOMPARE(changeAt(changes, changes.size() - 1), Change::TakenBack);
    QCOMPARE(changes.last().at(1).toInt(), 1);
    QCOMPARE(session.lastTakenBack().cell, 1);
    QCOMPARE(session.lastTakenBack().mark, std::string("X"));
    QCOMPARE(session.lastTakenBack().replyCell, reply);
    QCOMPARE(session.lastTakenBack().replyMark, std::string("O"));
    QCOMPARE(marks(session.match()), 0);
    QVERIFY(session.personsTurn());
}

void SessionTest::aTakeBackDuringTheComputersPauseAbandonsItsTurn()
{
    GameSession session(coin(kPlayer1Begins), engine::Level::Easy, std::nullopt);
    session.setUpMatch(QStringLiteral("Ann"), QString());
    session.begin();
    QVERIFY(session.play(9));
    QVERIFY(session.computer()->thinking());
    session.takeBack();
    QVERIFY(!session.computer()->thinking());
    QCOMPARE(session.lastTakenBack().replyCell, 0);
    QTest::qWait(2 * ComputerPlayer::kPause.count());
    QCOMPARE(marks(session.match()), 0);
}

void SessionTest::theComputersFirstMoveStays()
{
    GameSession session(coin(kPlayer2Begins), engine::Level::Easy, std::nullopt);
    QSignalSpy changes(&session, &GameSession::changed);
    session.setUpMatch(QStringLiteral("Ann"), QString());
    session.begin();
    QTRY_COMPARE(marks(session.match()), 1);
    QVERIFY(!session.canTakeBack());
    session.takeBack();
    QCOMPARE(changeAt(changes, changes.size() - 1), Change::NothingToTakeBack);
    QCOMPARE(marks(session.match()), 1);
    // After the person's move, back to the computer's first alone.
    QVERIFY(session.play(freeCell(session.match())));
    QTRY_COMPARE(marks(session.match()), 3);
    session.takeBack();
    QCOMPARE(marks(session.match()), 1);
    QVERIFY(session.personsTurn());
}

// Each of the person's turns, from the opening table and past it: the hint
// is one of the solver's best moves with its exact outcome; asked again it
// is told again; it goes with the move that follows it.
void SessionTest::aHintIsABestMoveAndGoesWithTheNextMove()
{
    GameSession session(coin(kPlayer1Begins), engine::Level::Easy, std::nullopt);
    QSignalSpy changes(&session, &GameSession::changed);
    session.setUpMatch(QStringLiteral("Ann"), QString());
    session.begin();
    QVERIFY(session.play(1));
    QVERIFY(!session.canHint());  // the computer's turn
    engine::Solver solver;
    for (int turn = 0; turn < 4 && session.roundOpen(); ++turn) {
        QTRY_VERIFY(session.personsTurn() || !session.roundOpen());
        if (!session.roundOpen())
            break;
        session.askHint();
        QTRY_VERIFY(session.hintedCell() != 0);
        QCOMPARE(changeAt(changes, changes.size() - 1), Change::HintShown);
        const int hinted = session.hintedCell();
        const engine::Value exact = engine::exactValue(solver, positionOf(session));
        QVERIFY(std::find(exact.best.begin(), exact.best.end(), hinted) != exact.best.end());
        QCOMPARE(resultLine(session), hintText({hinted, exact}));
        // Asked again: shown again, for a screen reader to hear.
        const auto told = changes.size();
        session.askHint();
        QCOMPARE(changes.size(), told + 1);
        QCOMPARE(changeAt(changes, changes.size() - 1), Change::HintShown);
        QVERIFY(session.play(hinted));
        QCOMPARE(session.hintedCell(), 0);
        QCOMPARE(resultLine(session), QString::fromStdString(session.match().output().lblWinner.text));
    }
}

// The hint's words for each outcome, in the mover's own moves.
void SessionTest::hintTextsCountTheMoversOwnMoves_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("movesLeft");
    QTest::addColumn<QString>("text");
    QTest::newRow("a win in 3") << int(engine::Outcome::Win) << 5 << QStringLiteral("Hint: cell 13 wins in 3 moves");
    QTest::newRow("a win in 1") << int(engine::Outcome::Win) << 1 << QStringLiteral("Hint: cell 13 wins in 1 move");
    QTest::newRow("a loss") << int(engine::Outcome::Loss) << 12 << QStringLiteral("Hint: cell 13 holds out 6 moves");
    QTest::newRow("a loss at once") << int(engine::Outcome::Loss) << 2 << QStringLiteral("Hint: cell 13 holds out 1 move");
    QTest::newRow("a draw") << int(engine::Outcome::Draw) << 20 << QStringLiteral("Hint: cell 13 draws");
}

void SessionTest::hintTextsCountTheMoversOwnMoves()
{
    QFETCH(int, outcome);
    QFETCH(int, movesLeft);
    QFETCH(QString, text);
    QCOMPARE(hintText({13, {static_cast<engine::Outcome>(outcome), movesLeft, {}}}), text);
}

void SessionTest::aPersonNamedComputerIsToldApart()
{
    GameSession session(coin(kPlayer1Begins), engine::Level::Easy, std::nullopt);
    session.setUpMatch(GameSession::kComputerName, QString());
    QCOMPARE(session.match().player1Name(), std::string("Computer"));
    QVERIFY(session.match().player2Name() != session.match().player1Name());
    // Two people may both be called so: they are told apart by number.
    GameSession people(coin(kPlayer1Begins), std::nullopt, std::nullopt);
    people.setUpMatch(GameSession::kComputerName, GameSession::kComputerName);
    QCOMPARE(people.match().player2Name(), std::string("Computer"));
}

// With --coach two people get what the computer game has: a hint for the
// player to move, and a take-back of the last move alone.
void SessionTest::aCoachedTwoPlayerGameHasHintsAndTakeBacksAMoveAtATime()
{
    GameSession session(coin(kPlayer1Begins), std::nullopt, std::nullopt, true);
    QSignalSpy changes(&session, &GameSession::changed);
    session.setUpMatch(QStringLiteral("Ann"), QStringLiteral("Bob"));
    QCOMPARE(session.match().player2Name(), std::string("Bob"));
    QVERIFY(session.coaching());
    session.begin();
    session.takeBack();
    QCOMPARE(changeAt(changes, changes.size() - 1), Change::NothingToTakeBack);
    for (int k : {1, 9, 2})
        QVERIFY(session.play(k));
    // Bob's turn: his hint, for "O".
    QVERIFY(session.canHint());
    session.askHint();
    QTRY_VERIFY(session.hintedCell() != 0);
    engine::Solver solver;
    const engine::Value exact =
        engine::exactValue(solver, ComputerPlayer::positionOf(session.match().board(), session.match().player2Mark()));
    QVERIFY(std::find(exact.best.begin(), exact.best.end(), session.hintedCell()) != exact.best.end());
    // One move back, Ann's 2; then Bob's 9.
    session.takeBack();
    QCOMPARE(session.lastTakenBack().cell, 2);
    QCOMPARE(session.lastTakenBack().replyCell, 0);
    QCOMPARE(session.match().currentPlayerNumber(), 1);
    session.takeBack();
    QCOMPARE(session.lastTakenBack().cell, 9);
    QCOMPARE(marks(session.match()), 1);
    QCOMPARE(changeAt(changes, changes.size() - 1), Change::TakenBack);
}

// Events on a puzzle run, one a word: "judge:5,7" (the keeping moves
// arrive), "move:5" (the person's move), "back" (taken back); then the line,
// whether a move is held, and whether the position wants judging.
void SessionTest::puzzleRunJudgesEachMove_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("wantsJudgement");
    // The first move is known with the puzzle.
    QTest::newRow("start") << QStringList{} << "Win in 3" << false << false;
    QTest::newRow("first move kept") << QStringList{"move:F"} << "Win in 2" << false << true;
    QTest::newRow("first move missed") << QStringList{"move:X"} << "Missed: cell F won in 3" << false << false;
    QTest::newRow("judged, kept") << QStringList{"move:F", "judge:4,6", "move:6"} << "Win in 1" << false << true;
    QTest::newRow("judged, missed") << QStringList{"move:F", "judge:4,6", "move:5"} << "Missed: cell 4 won in 2"
                                    << false << false;
    // The race: the move comes before its judgement and waits for it.
    QTest::newRow("held") << QStringList{"move:F", "move:5"} << "Win in 2" << true << false;
    QTest::newRow("held, then missed") << QStringList{"move:F", "move:5", "judge:4,6"} << "Missed: cell 4 won in 2"
                                       << false << false;
    QTest::newRow("held, then kept") << QStringList{"move:F", "move:6", "judge:4,6"} << "Win in 1" << false << true;
    QTest::newRow("held, taken back") << QStringList{"move:F", "move:5", "back"} << "Win in 2" << false << true;
    QTest::newRow("missed, taken back") << QStringList{"move:X", "back"} << "Win in 3" << false << false;
    QTest::newRow("kept twice, taken back once") << QStringList{"move:F", "judge:4", "move:4", "back"} << "Win in 2"
                                                 << false << false;
    QTest::newRow("a miss stays missed") << QStringList{"move:X", "judge:4", "move:4"} << "Missed: cell F won in 3"
                                         << false << false;
}

void SessionTest::puzzleRunJudgesEachMove()
{
    QFETCH(QStringList, events);
    QFETCH(QString, line);
    QFETCH(bool, held);
    QFETCH(bool, wantsJudgement);
    PuzzleRun run(3, 1);
    const engine::Puzzle& puzzle = run.next(false);
    // F is the puzzle's first move, X a cell that is not.
    const QString first = QString::number(puzzle.firstMove);
    const int other = puzzle.firstMove == 1 ? 2 : 1;
    for (QString event : events) {
        event.replace(QLatin1Char('F'), first).replace(QLatin1Char('X'), QString::number(other));
        if (event == QLatin1String("back")) {
            run.takeBack();
        } else if (event.startsWith(QLatin1String("move:"))) {
            run.personMoved(event.mid(5).toInt());
        } else {
            std::vector<int> keeping;
            for (const QString& c : event.mid(6).split(QLatin1Char(',')))
                keeping.push_back(c.toInt());
            run.judged(keeping);
        }
    }
    line.replace(QLatin1Char('F'), first);
    QCOMPARE(puzzleLine(run), line);
    QCOMPARE(run.awaitingJudgement(), held);
    QCOMPARE(run.wantsJudgement(), wantsJudgement);
}

// A whole puzzle round against the perfect computer, by its keeping moves:
// the count-down, the solved round and the tally, and the next puzzle
// another one.
void SessionTest::aPuzzleRoundCountsDownAndIsSolved()
{
    GameSession session(coin(kPlayer1Begins), std::nullopt, 2);
    session.setUpMatch(QStringLiteral("Ann"), QString());
    QVERIFY(session.againstComputer());
    session.begin();
    const auto index = session.puzzleIndex();
    QVERIFY(index);
    const engine::Puzzle& puzzle = engine::puzzles(2)[*index];
    QCOMPARE(resultLine(session), QStringLiteral("Win in 2"));
    QCOMPARE(puzzleTally(session), QStringLiteral("Puzzles solved: 0 of 0"));
    QVERIFY(!session.canTakeBack());
    QVERIFY(session.play(puzzle.firstMove));
    QCOMPARE(resultLine(session), QStringLiteral("Win in 1"));
    QTRY_VERIFY(session.personsTurn());
    engine::Solver solver;
    const engine::Value value = engine::exactValue(
        solver, ComputerPlayer::positionOf(session.match().board(), session.match().player1Mark()));
    QCOMPARE(value.outcome, engine::Outcome::Win);
    QCOMPARE(value.movesLeft, 1);
    QVERIFY(session.play(value.best.front()));
    // Solved once the move is judged, which may come after it.
    QTRY_VERIFY(session.puzzleSolved());
    QVERIFY(resultLine(session).startsWith(QStringLiteral("Solved: ")));
    QCOMPARE(puzzleTally(session), QStringLiteral("Puzzles solved: 1 of 1"));
    // Its review starts from the puzzle's position, and its moves are copied
    // from the empty board.
    session.coach()->toggleReview();
    QTRY_VERIFY(session.reviewing());
    QCOMPARE(session.coach()->review().length(), 3);
    QVERIFY(resultLine(session).startsWith(QStringLiteral("Ann: 2 best; Computer: 1 best")));
    session.coach()->stepReview(0);
    QCOMPARE(marks(session.shownMatch()), static_cast<int>(puzzle.moves().size()));
    QStringList all;
    for (int cell : puzzle.moves())
        all << QString::number(cell);
    for (int cell : session.match().moves())
        all << QString::number(cell);
    QCOMPARE(session.movesText(), all.join(QLatin1Char(' ')));
    QVERIFY(session.playAgain());
    QVERIFY(!session.reviewing());
    QVERIFY(session.puzzleIndex() != index);
    // The new puzzle counts once it is over.
    QCOMPARE(puzzleTally(session), QStringLiteral("Puzzles solved: 1 of 1"));
}


void SessionTest::theAnalysisAgreesWithTheSolver_data()
{
    QTest::addColumn<std::vector<int>>("moves");
    QTest::newRow("the empty board") << std::vector<int>{};
    QTest::newRow("in the opening table") << std::vector<int>{1, 9, 2};
    QTest::newRow("just past it") << std::vector<int>{3, 2, 18, 17, 24};
    QTest::newRow("ten marks") << std::vector<int>{8, 7, 28, 27, 26, 1, 2, 3, 4, 9};
    QTest::newRow("a win at hand") << std::vector<int>{25, 2, 17, 3, 9, 4};
}

// Switched on, the analysis gives every free cell the solver's value, then
// one summary; switched off, none is left.
void SessionTest::theAnalysisAgreesWithTheSolver()
{
    QFETCH(std::vector<int>, moves);
    auto session = coachedPair();
    for (int k : moves)
        QVERIFY(session->play(k));
    QSignalSpy changes(session.get(), &GameSession::changed);
    session->coach()->toggleAnalysis();
    QTRY_VERIFY_WITH_TIMEOUT(analysed(*session), 60000);
    engine::Solver solver;
    for (const engine::MoveValue& expected : engine::analyseMoves(solver, positionOf(*session)))
        QCOMPARE(*session->coach()->cellValue(expected.cell), expected);
    QTRY_VERIFY(!analysisSummary(*session).isEmpty());
    QVERIFY(analysisSummary(*session).startsWith(QStringLiteral("Analysis: ")));
    const auto summaries = std::count_if(changes.begin(), changes.end(), [](const QList<QVariant>& c) {
        return c.at(0).value<Change>() == Change::AnalysisSummary;
    });
    QCOMPARE(summaries, 1);
    // On the result line, the counts and what the numbers mean.
    const QString counts = analysisSummary(*session).mid(QStringLiteral("Analysis: ").size());
    QVERIFY2(resultLine(*session).startsWith(QStringLiteral("Analysis for %1: %2. Green: wins in its number of ")
                                                  .arg(QString::fromStdString(session->match().currentPlayer()), counts)),
             qPrintable(resultLine(*session)));
    QCOMPARE(coachLine(*session), resultLine(*session));
    session->coach()->toggleAnalysis();
    for (int k = 1; k <= kCells; ++k)
        QVERIFY(!session->coach()->cellValue(k));
}

// While values come in, moves, a take-back and a new round change the
// position: every value told is the current position's, and each change
// is told with none of the last position's values left.
void SessionTest::noValueIsToldForAnotherPosition()
{
    auto session = coachedPair();
    engine::Solver solver;
    int checked = 0;
    QString wrong;
    connect(session.get(), &GameSession::changed, this, [&](Change change, int cell) {
        if (change == Change::AnalysisValue) {
            const engine::MoveValue truth = engine::moveValue(solver, positionOf(*session), cell);
            if (*session->coach()->cellValue(cell) != truth)
                wrong = QStringLiteral("cell %1 after %2 marks").arg(cell).arg(marks(session->match()));
            ++checked;
            return;
        }
        for (int k = 1; k <= kCells; ++k)
            if (session->coach()->cellValue(k) && change != Change::AnalysisSummary && change != Change::AnalysisDone)
                wrong = QStringLiteral("cell %1 kept its value through a change").arg(k);
    });
    session->coach()->toggleAnalysis();
    // Each step comes as soon as some values of the last position are in.
    const auto someValues = [&] {
        QTRY_VERIFY_WITH_TIMEOUT(checked > 0, 30000);
        checked = 0;
    };
    for (int k : {8, 7, 28, 27}) {
        QVERIFY(session->play(k));
        someValues();
    }
    session->takeBack();
    someValues();
    for (int k : {27, 26, 1})
        QVERIFY(session->play(k));
    session->takeBack();
    session->takeBack();
    someValues();
    // To the round's end, then a new one.
    session = coachedPair();
    solver.clear();
    session->coach()->toggleAnalysis();
    for (int k : testing::kSpokeWinForX)
        QVERIFY(session->play(k));
    QVERIFY(session->playAgain());
    QTRY_VERIFY_WITH_TIMEOUT(analysed(*session), 60000);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void SessionTest::theReviewJudgesEachMove_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("line");
    QTest::newRow("best") << 3 << QStringLiteral("Move 3, Ann, cell 24: best, it wins in 7 moves");
    QTest::newRow("a quicker loss") << 4 << QStringLiteral("Move 4, Bob, cell 32: a quicker loss, in 2 moves (cell 17 held out 6 moves)");
    QTest::newRow("a win became a draw") << 5 << QStringLiteral("Move 5, Ann, cell 28: a mistake, the win became a draw (cell 17 won in 2)");
    QTest::newRow("a draw became a loss") << 6 << QStringLiteral("Move 6, Bob, cell 21: a mistake, the draw became a loss (cell 17 drew)");
    QTest::newRow("a blunder") << 8 << QStringLiteral("Move 8, Bob, cell 2: a blunder, the win became a loss (cell 30 won in 3)");
    QTest::newRow("the winning move") << 11 << QStringLiteral("Move 11, Ann, cell 18: best, it wins in 1 move");
    QTest::newRow("the start") << 0 << QStringLiteral("The start of the round");
}

// Opened after the round, the review tells each player's moves; each step
// shows the position after its move, with what the move was.
void SessionTest::theReviewJudgesEachMove()
{
    QFETCH(int, step);
    QFETCH(QString, line);
    auto session = afterTheReviewedRound();
    QVERIFY(session);
    QSignalSpy changes(session.get(), &GameSession::changed);
    session->coach()->toggleReview();
    QTRY_VERIFY(session->reviewing());
    QCOMPARE(changeAt(changes, 0), Change::ReviewShown);
    QCOMPARE(changes.at(0).at(1).toInt(), 18);
    QCOMPARE(resultLine(*session),
             QStringLiteral("Ann: 4 best, 1 mistake, 1 blunder; Bob: 1 best, 2 quicker losses, 1 mistake, 1 blunder. "
                            "The round turned at move 5, Ann's mistake, win to draw, at move 6, Bob's mistake, "
                            "draw to loss, at move 7, Ann's blunder, win to loss, and 1 more"));
    QCOMPARE(session->coach()->reviewStep(), 11);
    session->coach()->stepReview(step);
    QCOMPARE(resultLine(*session), line);
    QCOMPARE(marks(session->shownMatch()), step);
    QCOMPARE(session->match().moves().size(), kReviewedRound.size());
    const int played = step ? kReviewedRound[static_cast<std::size_t>(step - 1)] : 0;
    QCOMPARE(changes.last().at(1).toInt(), played);
    // Kept within the round.
    session->coach()->stepReview(-1);
    QCOMPARE(session->coach()->reviewStep(), 0);
    session->coach()->stepReview(99);
    QCOMPARE(session->coach()->reviewStep(), 11);
    QCOMPARE(session->shownMatch().output(), session->match().output());
    session->coach()->toggleReview();
    QVERIFY(!session->reviewing());
    QCOMPARE(changeAt(changes, changes.size() - 1), Change::ReviewClosed);
    QCOMPARE(resultLine(*session), QString::fromStdString(session->match().output().lblWinner.text));
}

// Between two people with coaching, a review mid-round closes for the next
// move; against the computer there is none before the round's end; without
// coaching there is nothing at all.
void SessionTest::theReviewClosesForAMoveAndWaitsForTheRoundsEnd()
{
    auto pair = coachedPair();
    QSignalSpy changes(pair.get(), &GameSession::changed);
    pair->coach()->toggleReview();
    QCOMPARE(changeAt(changes, 0), Change::NothingToReview);
    for (int k : {1, 9, 2})
        QVERIFY(pair->play(k));
    pair->coach()->toggleReview();
    QTRY_VERIFY(pair->reviewing());
    pair->coach()->stepReview(1);
    changes.clear();
    QVERIFY(pair->play(3));
    QCOMPARE(changeAt(changes, 0), Change::ReviewLeft);
    QCOMPARE(changeAt(changes, 1), Change::PersonsMove);
    QCOMPARE(marks(pair->shownMatch()), 4);

    GameSession computer(coin(kPlayer1Begins), engine::Level::Easy, std::nullopt);
    computer.setUpMatch(QStringLiteral("Ann"), {});
    computer.begin();
    QVERIFY(computer.play(1));
    QSignalSpy computerChanges(&computer, &GameSession::changed);
    computer.coach()->toggleReview();
    QCOMPARE(changeAt(computerChanges, 0), Change::NothingToReview);
    QVERIFY(!computer.coach()->canReview());

    GameSession plain(coin(kPlayer1Begins), std::nullopt, std::nullopt);
    plain.setUpMatch(QStringLiteral("Ann"), QStringLiteral("Bob"));
    plain.begin();
    for (int k : testing::kSpokeWinForX)
        QVERIFY(plain.play(k));
    // Without coaching there is no coach to review or analyse.
    QCOMPARE(plain.coach(), nullptr);
    QVERIFY(!plain.reviewing() && !plain.analysing());
}

// The round's moves, as copied, are a position the solver program reads:
// over after the winning move, a value one move before.
void SessionTest::theCopiedMovesReadBackThroughTheSolver()
{
    auto session = afterTheReviewedRound();
    QVERIFY(session);
    const auto answer = [](const QString& moves) {
        QProcess solver;
        solver.start(QStringLiteral(TESSARIND_SOLVER_PROGRAM), moves.split(QLatin1Char(' ')));
        solver.waitForFinished(60000);
        return QString::fromUtf8(solver.readAllStandardOutput()).trimmed();
    };
    QCOMPARE(session->movesText(), QStringLiteral("23 12 24 32 28 21 8 2 17 22 18"));
    QCOMPARE(answer(session->movesText()), QStringLiteral("over X"));
    session->takeBack();
    QCOMPARE(answer(session->movesText()), QStringLiteral("win 1 best 18"));
}

void SessionTest::againstTheComputerOnlyThePersonsValuesExist_data()
{
    QTest::addColumn<bool>("puzzle");
    QTest::addColumn<double>("coinValue");
    QTest::newRow("the person begins") << false << kPlayer1Begins;
    QTest::newRow("the computer begins") << false << kPlayer2Begins;
    QTest::newRow("a puzzle") << true << kPlayer1Begins;
}

// Against the computer the analysis is the person's alone: while the
// computer is to move no cell has a value, and after its move the
// person's values come, each the solver's.
void SessionTest::againstTheComputerOnlyThePersonsValuesExist()
{
    QFETCH(bool, puzzle);
    QFETCH(double, coinValue);
    GameSession session(coin(coinValue), engine::Level::Easy, puzzle ? std::optional(3) : std::nullopt);
    session.setUpMatch(QStringLiteral("Ann"), {});
    engine::Solver solver;
    QString wrong;
    const auto anyValue = [&] {
        for (int k = 1; k <= kCells; ++k)
            if (session.coach()->cellValue(k))
                return true;
        return false;
    };
    connect(&session, &GameSession::changed, this, [&](Change change, int cell) {
        if (session.computersTurn() && anyValue())
            wrong = QStringLiteral("a value on the computer's turn, told with %1").arg(QVariant::fromValue(change).toString());
        if (change == Change::AnalysisValue) {
            if (*session.coach()->cellValue(cell) != engine::moveValue(solver, positionOf(session), cell))
                wrong = QStringLiteral("cell %1 is not the person's value").arg(cell);
        }
    });
    session.begin();
    session.coach()->toggleAnalysis();
    if (session.computersTurn())
        QCOMPARE(resultLine(session), puzzle ? puzzleLine(session) : QStringLiteral("Analysis: your cells' values come with your turn"));
    for (int move = 0; move < 3 && session.roundOpen(); ++move) {
        QTRY_VERIFY_WITH_TIMEOUT(session.personsTurn() || !session.roundOpen(), 30000);
        if (!session.roundOpen())
            break;
        QTRY_VERIFY_WITH_TIMEOUT(analysed(session), 30000);
        QVERIFY(session.play(freeCell(session.match())));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void SessionTest::reviewLinesSayWhatTheMoveDid_data()
{
    using engine::Outcome;
    using engine::MoveKind;
    QTest::addColumn<engine::MoveValue>("played");
    QTest::addColumn<engine::MoveValue>("best");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("summary");
    const auto row = [](const char* name, engine::MoveValue played, engine::MoveValue best, const char* line,
                        const char* spoken, const char* summary) {
        QTest::newRow(name) << played << best << QString::fromUtf8(line) << QString::fromUtf8(spoken)
                            << QString::fromUtf8(summary);
    };
    row("best win", {20, Outcome::Win, 1}, {20, Outcome::Win, 1}, "Move 4, Ann, cell 20: best, it wins in 1 move",
        "Move 4, Ann: best, it wins in 1 move", "Ann: 1 best");
    // The longest defence of a lost position is no loss of its own.
    row("best loss", {20, Outcome::Loss, 4}, {20, Outcome::Loss, 4}, "Move 4, Ann, cell 20: best, it holds out 2 moves",
        "Move 4, Ann: best, it holds out 2 moves", "Ann: 1 best");
    row("a slower win", {20, Outcome::Win, 9}, {10, Outcome::Win, 5},
        "Move 4, Ann, cell 20: a slower win, in 5 moves (cell 10 won in 3)",
        "Move 4, Ann: a slower win, in 5 moves (cell 10 won in 3)", "Ann: 1 slower win");
    row("a quicker loss", {20, Outcome::Loss, 4}, {10, Outcome::Loss, 16},
        "Move 4, Ann, cell 20: a quicker loss, in 2 moves (cell 10 held out 8 moves)",
        "Move 4, Ann: a quicker loss, in 2 moves (cell 10 held out 8 moves)", "Ann: 1 quicker loss");
    row("a win became a draw", {20, Outcome::Draw, 29}, {10, Outcome::Win, 5},
        "Move 4, Ann, cell 20: a mistake, the win became a draw (cell 10 won in 3)",
        "Move 4, Ann: a mistake, the win became a draw (cell 10 won in 3)", "Ann: 1 mistake");
    row("a draw became a loss", {20, Outcome::Loss, 6}, {10, Outcome::Draw, 29},
        "Move 4, Ann, cell 20: a mistake, the draw became a loss (cell 10 drew)",
        "Move 4, Ann: a mistake, the draw became a loss (cell 10 drew)", "Ann: 1 mistake");
    row("a blunder", {20, Outcome::Loss, 2}, {10, Outcome::Win, 1},
        "Move 4, Ann, cell 20: a blunder, the win became a loss (cell 10 won in 1)",
        "Move 4, Ann: a blunder, the win became a loss (cell 10 won in 1)", "Ann: 1 blunder");
}

// Each kind of move, in the lines a sighted player reads and the one heard
// on the move's own cell, and as the summary counts it.
void SessionTest::reviewLinesSayWhatTheMoveDid()
{
    QFETCH(engine::MoveValue, played);
    QFETCH(engine::MoveValue, best);
    QFETCH(QString, line);
    QFETCH(QString, spoken);
    QFETCH(QString, summary);
    const engine::ReviewedMove move{played, best, engine::kindOf(played, best)};
    QCOMPARE(reviewLine(4, QStringLiteral("Ann"), move), line);
    QCOMPARE(reviewLine(4, QStringLiteral("Ann"), move, false), spoken);
    QCOMPARE(playerSummary(QStringLiteral("Ann"), {move}), summary);
}

void SessionTest::theRoundTurnedAtEveryMistake_data()
{
    using engine::Outcome;
    QTest::addColumn<int>("turns");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << "The round never turned";
    QTest::newRow("one") << 1 << "The round turned at move 11, Ann's mistake, win to draw";
    QTest::newRow("two") << 2
                         << "The round turned at move 11, Ann's mistake, win to draw, and at move 25, Ann's blunder, "
                            "draw to loss";
    QTest::newRow("five") << 5
                          << "The round turned at move 11, Ann's mistake, win to draw, at move 25, Ann's blunder, "
                             "draw to loss, at move 26, Bob's mistake, win to draw, and 2 more";
}

// Every change of outcome named, the first three in full.
void SessionTest::theRoundTurnedAtEveryMistake()
{
    using engine::Outcome;
    using engine::MoveKind;
    QFETCH(int, turns);
    QFETCH(QString, text);
    const std::vector<RoundTurn> all = {
        {11, QStringLiteral("Ann"), {{20, Outcome::Draw, 9}, {10, Outcome::Win, 5}, MoveKind::Mistake}},
        {25, QStringLiteral("Ann"), {{3, Outcome::Loss, 4}, {4, Outcome::Draw, 7}, MoveKind::Blunder}},
        {26, QStringLiteral("Bob"), {{5, Outcome::Draw, 6}, {6, Outcome::Win, 3}, MoveKind::Mistake}},
        {27, QStringLiteral("Ann"), {{7, Outcome::Draw, 5}, {8, Outcome::Win, 3}, MoveKind::Mistake}},
        {28, QStringLiteral("Bob"), {{9, Outcome::Draw, 4}, {12, Outcome::Win, 1}, MoveKind::Mistake}},
    };
    QCOMPARE(roundTurnedText({all.begin(), all.begin() + turns}), text);
}

// From the summary the review opens on, each step back shows the verdict
// of one move, the last first, down to the round's start.
void SessionTest::stepsBackFromTheSummaryReachEveryMove()
{
    auto session = afterTheReviewedRound();
    QVERIFY(session);
    session->coach()->toggleReview();
    QTRY_VERIFY(session->reviewing());
    const int length = session->coach()->review().length();
    for (int step = length; step >= 1; --step) {
        session->coach()->stepReviewBy(-1);
        QCOMPARE(session->coach()->reviewStep(), step);
        QVERIFY2(resultLine(*session).startsWith(QStringLiteral("Move %1, ").arg(step)), qPrintable(resultLine(*session)));
    }
    session->coach()->stepReviewBy(-1);
    QCOMPARE(resultLine(*session), QStringLiteral("The start of the round"));
    session->coach()->stepReviewBy(1);
    QVERIFY(resultLine(*session).startsWith(QStringLiteral("Move 1, Ann, cell 23: ")));
}

// A click on a cell the review shows free but the round has taken is
// refused, and the review stays as it was; a free cell's move closes it.
void SessionTest::aRefusedMoveLeavesTheReviewOpen()
{
    auto session = coachedPair();
    for (int k : {1, 9, 2})
        QVERIFY(session->play(k));
    session->coach()->toggleReview();
    QTRY_VERIFY(session->reviewing());
    session->coach()->stepReview(1);
    const QString line = resultLine(*session);
    QSignalSpy changes(session.get(), &GameSession::changed);
    QVERIFY(session->shownMatch().board()[9].empty());
    QVERIFY(!session->play(9));
    QVERIFY(changes.isEmpty());
    QVERIFY(session->reviewing());
    QCOMPARE(session->coach()->reviewStep(), 1);
    QCOMPARE(resultLine(*session), line);
    QVERIFY(session->play(3));
    QVERIFY(!session->reviewing());
    QCOMPARE(changeAt(changes, 0), Change::ReviewLeft);
}

// H, then R before the hint is found: the review opens and stays open when
// the hint's search ends, as the review was asked for last.
void SessionTest::aReviewAskedAfterAHintIsNotClosedByIt()
{
    auto session = coachedPair();
    for (int k : {8, 7, 28, 27, 26})
        QVERIFY(session->play(k));
    session->askHint();
    session->coach()->toggleReview();
    QTRY_VERIFY(session->reviewing());
    QTRY_VERIFY(!session->hints()->searching());
    QTest::qWait(0);
    QVERIFY(session->reviewing());
    QCOMPARE(session->hintedCell(), 0);
    // Asked for again, the hint is shown and the review goes.
    session->askHint();
    QTRY_VERIFY(session->hintedCell() != 0);
    QVERIFY(!session->reviewing());
}

// The keys that find nothing to do say so on the result line, as the copy
// does, until the next key, click or move; values coming in leave it.
void SessionTest::notesStayUntilTheNextKeyOrMove()
{
    auto pair = coachedPair();
    pair->coach()->toggleAnalysis();
    pair->takeBack();
    QCOMPARE(resultLine(*pair), QStringLiteral("Nothing to take back"));
    QTRY_VERIFY_WITH_TIMEOUT(analysed(*pair), 30000);
    QCOMPARE(resultLine(*pair), QStringLiteral("Nothing to take back"));
    QVERIFY(pair->clearNote());
    QVERIFY(!pair->clearNote());
    QVERIFY(resultLine(*pair).startsWith(QStringLiteral("Analysis for Ann: ")));
    pair->coach()->toggleReview();
    QCOMPARE(resultLine(*pair), QStringLiteral("Nothing to review"));
    // Copy Moves in a round: nothing to copy before the first move, then the
    // moves so far.
    bool written = false;
    pair->coach()->copyMoves([&written](const QString&) { written = true; });
    QVERIFY(!written);
    QCOMPARE(resultLine(*pair), QStringLiteral("No moves to copy yet"));
    QVERIFY(pair->play(1));
    QVERIFY(resultLine(*pair).startsWith(QStringLiteral("Analysis for Bob: ")));
    QString copied;
    pair->coach()->copyMoves([&copied](const QString& moves) { copied = moves; });
    QCOMPARE(copied, QStringLiteral("1"));
    QCOMPARE(resultLine(*pair), QStringLiteral("Moves copied: 1"));

    GameSession computer(coin(kPlayer1Begins), engine::Level::Easy, std::nullopt);
    computer.setUpMatch(QStringLiteral("Ann"), {});
    computer.begin();
    QVERIFY(computer.play(1));
    computer.coach()->toggleReview();
    QCOMPARE(resultLine(computer), QStringLiteral("The review comes once the round is over"));
    QTRY_COMPARE(marks(computer.match()), 2);
    QCOMPARE(resultLine(computer), QString());
}

// The analysis run on its own: each position's values are the solver's, a
// dropped position's never arrive, even when its search was under way, and
// only the first position after switching on says so.
void SessionTest::analysisRunDropsALatePositionsValues()
{
    AnalysisRun run(2);
    QSignalSpy values(&run, &AnalysisRun::valueFound);
    QSignalSpy all(&run, &AnalysisRun::allFound);
    Match match(coin(kPlayer1Begins));
    match.setUpMatch("Ann", "Bob");
    const auto mover = [&] { return match.currentPlayerNumber() == 1 ? match.player1Mark() : match.player2Mark(); };
    run.setOn(true);
    for (int k : {8, 7, 28, 27, 26})
        match.cmdPlay_Click(static_cast<std::int16_t>(k));
    // Started and dropped at once: nothing of it comes, however long.
    run.start(match.board(), mover());
    run.drop();
    match.cmdPlay_Click(1);
    run.start(match.board(), mover());
    QTRY_VERIFY_WITH_TIMEOUT(run.complete(), 60000);
    QCOMPARE(values.size(), run.freeCells());
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().first().toBool(), true);
    engine::Solver solver;
    const engine::Position position = ComputerPlayer::positionOf(match.board(), mover());
    QCOMPARE(run.found(), engine::analyseMoves(solver, position));
    // The next position: its values only, and not the first any more.
    run.drop();
    QVERIFY(!run.value(2) && !run.complete());
    match.cmdPlay_Click(2);
    run.start(match.board(), mover());
    QTRY_VERIFY_WITH_TIMEOUT(run.complete(), 60000);
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.last().first().toBool(), false);
    QTest::qWait(50);
    QCOMPARE(values.size(), 26 + 25);
}

// The review run on its own: opened at the last move with the summary,
// stepped on its own board while the round's stays as it was; a step that
// shows what is shown changes nothing; closed, it is gone.
void SessionTest::reviewRunStepsThroughItsOwnBoard()
{
    ReviewRun run;
    QSignalSpy opened(&run, &ReviewRun::opened);
    Match round(coin(kPlayer1Begins));
    round.setUpMatch("Ann", "Bob");
    for (int k : kReviewedRound)
        round.cmdPlay_Click(static_cast<std::int16_t>(k));
    run.start(round, {});
    QVERIFY(run.judging());
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().toInt(), 18);
    QVERIFY(run.open());
    QCOMPARE(run.board().output(), round.output());
    QVERIFY(reviewShownLine(run).startsWith(QStringLiteral("Ann: 4 best")));
    QCOMPARE(run.step(5), std::optional<int>(28));
    QCOMPARE(marks(run.board()), 5);
    QCOMPARE(reviewShownLine(run), QStringLiteral("Move 5, Ann, cell 28: a mistake, the win became a draw (cell 17 won in 2)"));
    QCOMPARE(reviewShownLine(run, false), QStringLiteral("Move 5, Ann: a mistake, the win became a draw (cell 17 won in 2)"));
    QCOMPARE(run.step(5), std::nullopt);
    QCOMPARE(run.stepBy(-5), std::optional<int>(0));
    QCOMPARE(reviewShownLine(run), QStringLiteral("The start of the round"));
    QCOMPARE(marks(round), int(kReviewedRound.size()));
    QVERIFY(run.close());
    QVERIFY(!run.open());
    QVERIFY(!run.close());
}

void SessionTest::aPastedLineIsTheRoundOrSaysWhyNot_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("note");
    QTest::newRow("an open round") << "23 12 24 32" << "Moves pasted: 23 12 24 32";
    QTest::newRow("blanks around") << "  1\t9 2 " << "Moves pasted: 1 9 2";
    // As a terminal, an editor's line copy or a pipe leave it.
    QTest::newRow("a line break after") << "1 9 2\n" << "Moves pasted: 1 9 2";
    QTest::newRow("a Windows line break") << "1 9 2\r\n" << "Moves pasted: 1 9 2";
    QTest::newRow("a line break before") << "\n1 9 2" << "Moves pasted: 1 9 2";
    QTest::newRow("over two lines") << "1 9\n2" << "Moves pasted: 1 9 2";
    QTest::newRow("won on its last move") << "25 2 17 3 9 4 1" << "Moves pasted: 25 2 17 3 9 4 1";
    QTest::newRow("a bad cell") << "1 33" << "Not pasted: cell 33 is outside 1..32";
    QTest::newRow("not a number") << "1 two" << "Not pasted: \"two\" is not a cell number";
    QTest::newRow("a character not shown") << QStringLiteral("1 2\u00A0") << "Not pasted: \"2<U+00A0>\" is not a cell number";
    QTest::newRow("a repeated cell") << "5 9 5" << "Not pasted: cell 5 is played twice";
    QTest::newRow("after a line") << "25 2 17 3 9 4 1 5"
                                  << "Not pasted: move 8 (cell 5) comes after the round has ended";
    QTest::newRow("nothing") << "   " << "Not pasted: no cells";
}

// A line in the solver's form is the round on the board, its moves the
// round's own, said on the result line; any other line changes nothing and
// says why in the solver's words.
void SessionTest::aPastedLineIsTheRoundOrSaysWhyNot()
{
    QFETCH(QString, line);
    QFETCH(QString, note);
    auto session = coachedPair();
    for (int k : {8, 7})
        QVERIFY(session->play(k));
    const OutputSlots before = session->match().output();
    QSignalSpy changes(session.get(), &GameSession::changed);
    session->coach()->pasteMoves(line);
    QCOMPARE(resultLine(*session), note);
    if (note.startsWith(QStringLiteral("Not pasted"))) {
        QCOMPARE(changeAt(changes, 0), Change::PasteRefused);
        QVERIFY(session->match().output() == before);
        return;
    }
    QCOMPARE(changeAt(changes, changes.size() - 1), Change::MovesPasted);
    QCOMPARE(session->movesText(), line.simplified());
    QCOMPARE(marks(session->match()), int(line.simplified().split(QLatin1Char(' ')).size()));
    // Ann keeps "X"; the moves are the round's, to review and take back.
    QCOMPARE(session->match().player1Mark(), std::string("X"));
    const std::vector<std::int16_t>& moves = session->match().moves();
    QCOMPARE(moves.size(), std::size_t(line.simplified().split(QLatin1Char(' ')).size()));
    QCOMPARE(session->match().board()[moves.front()], std::string("X"));
    QVERIFY(session->coach()->canReview());
    session->coach()->toggleReview();
    QTRY_VERIFY(session->reviewing());
    QCOMPARE(session->coach()->review().length(), int(moves.size()));
}

// A clipboard whose owner never answered leaves the round as it stood and
// says so, not that the line held no cells.
void SessionTest::aClipboardThatDoesNotAnswerPastesNothing()
{
    auto session = coachedPair();
    QVERIFY(session->play(8));
    const OutputSlots before = session->match().output();
    QSignalSpy changes(session.get(), &GameSession::changed);
    session->coach()->pasteMoves([] { return std::optional<QString>(); });
    QCOMPARE(resultLine(*session), QStringLiteral("Not pasted: the clipboard did not answer"));
    QCOMPARE(changeAt(changes, 0), Change::PasteRefused);
    QVERIFY(session->match().output() == before);
}

// Against the computer the person takes the side to move, whichever mark
// that is; in a puzzle nothing is pasted; the two-player game has no paste.
void SessionTest::aPastedRoundIsThePersonsToMoveAndNotInAPuzzle()
{
    GameSession computer(coin(kPlayer1Begins), engine::Level::Easy, std::nullopt);
    computer.setUpMatch(QStringLiteral("Ann"), {});
    computer.begin();
    computer.coach()->pasteMoves(QStringLiteral("1 9 2"));
    QCOMPARE(computer.match().player1Mark(), std::string("O"));
    QVERIFY(computer.personsTurn());
    QVERIFY(!computer.computer()->thinking());
    computer.coach()->pasteMoves(QStringLiteral("1 9"));
    QCOMPARE(computer.match().player1Mark(), std::string("X"));
    QVERIFY(computer.personsTurn());

    GameSession puzzle(coin(kPlayer1Begins), std::nullopt, 3);
    puzzle.setUpMatch(QStringLiteral("Ann"), {});
    puzzle.begin();
    const OutputSlots before = puzzle.match().output();
    puzzle.coach()->pasteMoves(QStringLiteral("1 9 2"));
    QCOMPARE(resultLine(puzzle), QStringLiteral("No pasting during a puzzle"));
    QVERIFY(puzzle.match().output() == before);
    // Nor is the clipboard asked, which may keep the player waiting.
    bool asked = false;
    puzzle.coach()->pasteMoves([&asked] {
        asked = true;
        return std::optional<QString>(QStringLiteral("1 9 2"));
    });
    QVERIFY(!asked);
    QCOMPARE(resultLine(puzzle), QStringLiteral("No pasting during a puzzle"));

    // The two-player game has no coach, and so nothing that pastes.
    GameSession plain(coin(kPlayer1Begins), std::nullopt, std::nullopt);
    plain.setUpMatch(QStringLiteral("Ann"), QStringLiteral("Bob"));
    plain.begin();
    QVERIFY(plain.coach() == nullptr);
    QCOMPARE(marks(plain.match()), 0);
}

void SessionTest::theReviewsCurveIsTheRoundsValueForX_data()
{
    QTest::addColumn<std::vector<int>>("start");
    QTest::addColumn<std::vector<int>>("moves");
    QTest::newRow("every kind of move, won on the last")
        << std::vector<int>{} << kReviewedRound;
    QTest::newRow("a full board") << std::vector<int>{} << tessarind::testing::kDrawnRound;
    QTest::newRow("O wins on the 32nd move") << std::vector<int>{} << tessarind::testing::kWinOnLastMove;
    QTest::newRow("after a start of three") << std::vector<int>{8, 7, 28} << std::vector<int>{27, 26, 1, 2, 3};
}

// The chart's points: before the first move and after each, the value that
// the solver gives that position, seen from X's side, with what the move
// that led there was; a finished round ends on its result.
void SessionTest::theReviewsCurveIsTheRoundsValueForX()
{
    QFETCH(std::vector<int>, start);
    QFETCH(std::vector<int>, moves);
    Match round(coin(kPlayer1Begins));
    round.setUpMatch("Ann", "Bob");
    round.startPosition(start.size() % 2 == 0 ? 1 : 2, start);
    for (int k : moves)
        round.cmdPlay_Click(static_cast<std::int16_t>(k));
    ReviewRun run;
    run.start(round, start);
    QTRY_VERIFY_WITH_TIMEOUT(run.open(), 60000);
    const auto& curve = run.curve();
    QCOMPARE(curve.size(), moves.size() + 1);
    engine::Solver solver;
    engine::Position position;
    for (int k : start)
        position.play(k);
    engine::MoveKind led = engine::MoveKind::Best;
    for (std::size_t i = 0; i <= moves.size(); ++i) {
        const ReviewRun::Point& point = curve[i];
        QCOMPARE(point.kind, led);
        if (i == moves.size() && round.state() != RoundState::Open) {
            const engine::Outcome result = round.winnerNumber() == 0 ? engine::Outcome::Draw
                : round.board()[moves.back()] == "X"                 ? engine::Outcome::Win
                                                                     : engine::Outcome::Loss;
            QCOMPARE(point.forX, result);
            QCOMPARE(point.movesLeft, 0);
            break;
        }
        const engine::Value value = engine::exactValue(solver, position);
        // The side to move's value, turned to X's.
        const engine::Outcome forX = position.xToMove() || value.outcome == engine::Outcome::Draw ? value.outcome
            : value.outcome == engine::Outcome::Win ? engine::Outcome::Loss
                                                    : engine::Outcome::Win;
        QCOMPARE(point.forX, forX);
        QCOMPARE(point.movesLeft, value.movesLeft);
        if (i == moves.size())
            break;
        // What the next move was, from its value against the position's.
        const engine::MoveValue played = engine::moveValue(solver, position, moves[i]);
        led = engine::kindOf(played, {0, value.outcome, value.movesLeft});
        position.play(moves[i]);
    }
}

// T on a mistake: the position before it, its player to move against the
// perfect computer; the first move judged by whether it keeps what the
// position held, again after a take-back; PLAY AGAIN at the try's end
// brings the next mistake, and after the last the round and its review come
// back, exactly as they were.
void SessionTest::aMistakeIsTriedAgainAgainstThePerfectComputer()
{
    auto session = afterTheReviewedRound();
    QVERIFY(session);
    const OutputSlots round = session->match().output();
    session->coach()->toggleReview();
    QTRY_VERIFY(session->reviewing());
    // Move 5, Ann's: the win became a draw, where cell 17 won in 2.
    session->coach()->stepReview(5);
    session->coach()->tryMistake();
    QTRY_VERIFY(session->trying());
    QVERIFY(!session->reviewing());
    QCOMPARE(session->movesText(), QStringLiteral("23 12 24 32"));
    QCOMPARE(session->match().player1Name(), std::string("Ann"));
    QCOMPARE(session->match().player2Name(), std::string("Computer"));
    QVERIFY(session->personsTurn());
    QCOMPARE(resultLine(*session), kFirstTryPrompt);
    // The round's own move misses; taken back, a move that keeps it is found.
    QVERIFY(session->play(28));
    QCOMPARE(resultLine(*session), QStringLiteral("Missed: cell 17 won in 2. T: the next mistake"));
    QVERIFY(session->computersTurn());
    session->takeBack();
    QCOMPARE(resultLine(*session), kFirstTryPrompt);
    QVERIFY(session->play(17));
    QCOMPARE(resultLine(*session), QStringLiteral("Found: cell 17 keeps the win. T: the next mistake"));
    // Played out: the perfect computer defends; then the next mistake, Bob's
    // move 6, from the position before it, Bob to move.
    const auto playOut = [&] {
        while (session->roundOpen()) {
            QTRY_VERIFY_WITH_TIMEOUT(session->personsTurn() || !session->roundOpen(), 30000);
            if (session->roundOpen())
                QVERIFY(session->play(freeCell(session->match())));
        }
    };
    playOut();
    QVERIFY(session->playAgain());
    QTRY_COMPARE(session->coach()->tryFlow().run().move(), 5);
    QCOMPARE(session->movesText(), QStringLiteral("23 12 24 32 28"));
    QCOMPARE(session->match().player1Name(), std::string("Bob"));
    QVERIFY(session->personsTurn());
    // Escape ends it: the round and its review at the move tried.
    session->coach()->endTry();
    QVERIFY(!session->trying());
    QCOMPARE(session->match().output(), round);
    QTRY_VERIFY(session->reviewing());
    QCOMPARE(session->coach()->reviewStep(), 6);
    // The last mistake, Bob's move 8; after it the one not yet tried,
    // Ann's move 7, wrapping round; then no more, with the tally: of the
    // four, the first try found a move that kept the win.
    session->coach()->stepReview(8);
    session->coach()->tryMistake();
    QTRY_VERIFY(session->trying());
    QCOMPARE(session->coach()->tryFlow().run().move(), 7);
    playOut();
    QVERIFY(session->playAgain());
    QTRY_COMPARE(session->coach()->tryFlow().run().move(), 6);
    QCOMPARE(session->match().player1Name(), std::string("Ann"));
    playOut();
    QVERIFY(session->playAgain());
    QVERIFY(!session->trying());
    QCOMPARE(session->movesText(), QStringLiteral("23 12 24 32 28 21 8 2 17 22 18"));
    QTRY_VERIFY(session->reviewing());
    QCOMPARE(session->coach()->reviewStep(), 7);
    QTRY_COMPARE(resultLine(*session), QStringLiteral("No more mistakes. Found 1 of 4"));
    // Asked again, T says the same.
    session->coach()->tryMistake();
    QCOMPARE(resultLine(*session), QStringLiteral("No more mistakes. Found 1 of 4"));
}

// Once a try's first move is judged, T brings the next mistake at once: the
// try's round need not be played out against the perfect computer. Before
// that, T does nothing.
void SessionTest::tInATryBringsTheNextMistakeOnceJudged()
{
    auto session = afterTheReviewedRound();
    QVERIFY(session);
    session->coach()->toggleReview();
    QTRY_VERIFY(session->reviewing());
    session->coach()->stepReview(5);
    session->coach()->tryMistake();
    QTRY_VERIFY(session->trying());
    QVERIFY(!session->coach()->canTry());
    session->coach()->tryMistake();
    QVERIFY(!session->coach()->tryFlow().run().preparing());
    QVERIFY(session->play(17));
    QVERIFY(session->coach()->canTry());
    session->coach()->tryMistake();
    QTRY_COMPARE(session->coach()->tryFlow().run().move(), 5);
    QCOMPARE(session->match().player1Name(), std::string("Bob"));
    QCOMPARE(resultLine(*session),
             QStringLiteral("Mistake 2 of 4, move 6: find the move that keeps the draw. Escape leaves"));
}

void SessionTest::tFromAnyStepTriesTheMistakeShownOrTheNext_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("tried");  // the move tried, 0 first
    QTest::newRow("the start") << 0 << 4;
    QTest::newRow("before the first mistake") << 3 << 4;
    QTest::newRow("on a mistake") << 6 << 5;
    QTest::newRow("on the last mistake") << 8 << 7;
    QTest::newRow("after the last, wrapping round") << 9 << 4;
    QTest::newRow("the last move") << 11 << 4;
}

// T tries the mistake the review shows, else the next one, and past the
// last one the first: never "No more mistakes" while one is untried.
void SessionTest::tFromAnyStepTriesTheMistakeShownOrTheNext()
{
    QFETCH(int, step);
    QFETCH(int, tried);
    auto session = afterTheReviewedRound();
    QVERIFY(session);
    session->coach()->toggleReview();
    QTRY_VERIFY(session->reviewing());
    session->coach()->stepReview(step);
    session->coach()->tryMistake();
    QTRY_VERIFY(session->trying());
    QCOMPARE(session->coach()->tryFlow().run().move(), tried);
}

// With the analysis on, a try shows its prompt and no cell's value until its
// first move is judged, as the values would give the answer away; they come
// back with the next turn, and go again when that move is taken back.
void SessionTest::aTryShowsNoValueUntilItsFirstMove()
{
    auto session = afterTheReviewedRound();
    QVERIFY(session);
    session->coach()->toggleAnalysis();
    session->coach()->toggleReview();
    QTRY_VERIFY(session->reviewing());
    session->coach()->stepReview(5);
    session->coach()->tryMistake();
    QTRY_VERIFY(session->trying());
    QVERIFY(session->personsTurn());
    QVERIFY(session->analysing());
    QVERIFY(!session->coach()->analysis().started());
    QCOMPARE(resultLine(*session), kFirstTryPrompt);
    // Switched off and on again, it still waits.
    session->coach()->toggleAnalysis();
    session->coach()->toggleAnalysis();
    QVERIFY(!session->coach()->analysis().started());
    QCOMPARE(resultLine(*session), kFirstTryPrompt);
    QVERIFY(session->play(28));
    QTRY_VERIFY(session->personsTurn());
    QTRY_VERIFY(session->coach()->analysis().complete());
    session->takeBack();
    QVERIFY(!session->coach()->analysis().started());
    QCOMPARE(resultLine(*session), kFirstTryPrompt);
    for (int k = 1; k <= kCells; ++k)
        QVERIFY(!session->coach()->cellValue(k));
}

// Against the computer the person tries only the person's own mistakes:
// the round pasted in gives the computer X, whose mistake comes first.
// Through a review step by step, a try's prompt, miss and find, a hint and
// a missed puzzle: the cells the lines name are marked, and no others.
void SessionTest::everyCellALineNamesIsMarked()
{
    const auto expectMarked = [](const GameSession& session) {
        const QString fault = unmarkedCellOf(session);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    };
    auto session = afterTheReviewedRound();
    QVERIFY(session);
    session->coach()->toggleReview();
    QTRY_VERIFY(session->reviewing());
    int namedSteps = 0;
    for (int step = 0; step <= int(kReviewedRound.size()); ++step) {
        session->coach()->stepReview(step);
        expectMarked(*session);
        namedSteps += namedCell(*session) != 0;
    }
    // The slower wins, quicker loss, mistakes and blunders: 6 of 11 moves.
    QCOMPARE(namedSteps, 6);
    session->coach()->stepReview(5);
    session->coach()->tryMistake();
    QTRY_VERIFY(session->trying());
    expectMarked(*session);
    QCOMPARE(namedCell(*session), 0);
    QVERIFY(session->play(28));
    QCOMPARE(namedCell(*session), 17);
    expectMarked(*session);
    session->takeBack();
    QVERIFY(session->play(17));
    QCOMPARE(namedCell(*session), 17);
    expectMarked(*session);
    // A hint in the try's round names its own marked cell.
    QTRY_VERIFY(session->personsTurn());
    session->askHint();
    QTRY_VERIFY(session->hintedCell() != 0);
    QCOMPARE(namedCell(*session), 0);
    expectMarked(*session);

    // A puzzle's miss names the winning move.
    GameSession puzzle(coin(kPlayer1Begins), std::nullopt, 2);
    puzzle.setUpMatch(QStringLiteral("Ann"), {});
    puzzle.begin();
    const int first = engine::puzzles(2)[std::size_t(*puzzle.puzzleIndex())].firstMove;
    int other = 1;
    while (other == first || !puzzle.match().board()[other].empty())
        ++other;
    QVERIFY(puzzle.play(other));
    QCOMPARE(namedCell(puzzle), first);
    expectMarked(puzzle);
}

// The perfect computer begins and wins: no move of the person's lost
// anything, and T says why there is nothing to try, and how to begin.
void SessionTest::playingSecondAgainstPerfectPlayLeavesNoMistakeAndSaysWhy()
{
    GameSession session(coin(kPlayer2Begins), engine::Level::Perfect, std::nullopt);
    session.setUpMatch(QStringLiteral("Ann"), {});
    session.begin();
    while (session.roundOpen()) {
        QTRY_VERIFY_WITH_TIMEOUT(session.personsTurn() || !session.roundOpen(), 30000);
        if (session.roundOpen())
            QVERIFY(session.play(freeCell(session.match())));
    }
    QCOMPARE(session.match().player1Mark(), std::string("O"));
    session.coach()->toggleReview();
    QTRY_VERIFY(session.reviewing());
    session.coach()->tryMistake();
    QVERIFY(!session.trying());
    QCOMPARE(session.note().kind, Note::Kind::LostFromTheStart);
    QCOMPARE(resultLine(session), lostFromTheStartText());
    QVERIFY(resultLine(session).contains(QStringLiteral("PLAY AGAIN")));
}

// At Ann's mistake, move 5 on cell 28: L shows how Bob then holds the draw
// to the full board, L again how cell 17 would have won from the step
// before, L again hides it and the review is back at the mistake.
void SessionTest::theLineAfterAMistakeThenTheLineInstead()
{
    auto session = afterTheReviewedRound();
    QVERIFY(session);
    session->coach()->toggleReview();
    QTRY_VERIFY(session->reviewing());
    session->coach()->stepReview(5);
    QVERIFY(session->coach()->canShowLine());
    QSignalSpy changes(session.get(), &GameSession::changed);
    session->coach()->toggleLine();
    QTRY_VERIFY(session->lineShown());
    const LineRun::Shown* after = &*session->coach()->line().shown();
    QCOMPARE(after->from.after, 28);
    QVERIFY(!after->from.instead);
    QCOMPARE(after->line.value.outcome, engine::Outcome::Draw);
    QCOMPARE(int(after->line.moves.size()), 27);
    QVERIFY(!after->xFirst);
    QVERIFY2(resultLine(*session).startsWith(QStringLiteral("After cell 28, a draw on the full board: ")),
             qPrintable(resultLine(*session)));
    QCOMPARE(changeAt(changes, changes.size() - 1), Change::LineShown);
    // For the ear, briefly: the first six moves and how many follow.
    const QString heard = lineText(*after, session->match(), true);
    QVERIFY2(heard.endsWith(QStringLiteral(", and 21 more")) && heard.count(QLatin1Char(',')) == 7, qPrintable(heard));

    session->coach()->toggleLine();
    QTRY_VERIFY(session->lineShown());
    QCOMPARE(session->coach()->reviewStep(), 4);
    const LineRun::Shown& instead = *session->coach()->line().shown();
    QVERIFY(instead.from.instead);
    QCOMPARE(instead.line.value.outcome, engine::Outcome::Win);
    QCOMPARE(instead.line.moves.size(), std::size_t(3));
    QVERIFY(instead.line.moves.front() == 17 || instead.line.moves.front() == 22);
    QVERIFY(instead.line.closing);
    QVERIFY2(resultLine(*session).startsWith(QStringLiteral("Instead of cell 28, Ann wins in 2 moves: ")),
             qPrintable(resultLine(*session)));
    QVERIFY(resultLine(*session).contains(QStringLiteral(", the ")));

    session->coach()->toggleLine();
    QVERIFY(!session->lineShown());
    QCOMPARE(session->coach()->reviewStep(), 5);
    // A step of the review hides it too, told before the step.
    session->coach()->toggleLine();
    QTRY_VERIFY(session->lineShown());
    changes.clear();
    session->coach()->stepReviewBy(1);
    QVERIFY(!session->lineShown());
    QCOMPARE(changeAt(changes, 0), Change::LineHidden);
    QCOMPARE(changeAt(changes, 1), Change::ReviewShown);
}

// Outside the review the line is of the board: with the analysis on, a
// move hides it; in a try only once the first move is judged; nowhere in
// the game of two people without coaching.
void SessionTest::theLineComesWhereTheCoachShowsAPosition()
{
    auto session = coachedPair();
    QVERIFY(session->play(1));
    session->coach()->toggleLine();
    QVERIFY(!session->lineShown());
    QCOMPARE(session->note().kind, Note::Kind::NoLine);
    session->coach()->toggleAnalysis();
    session->coach()->toggleLine();
    QTRY_VERIFY(session->lineShown());
    const LineRun::Shown& shown = *session->coach()->line().shown();
    QVERIFY(!shown.xFirst);
    QCOMPARE(shown.from.after, 0);
    const engine::Value value = [] {
        engine::Solver solver;
        engine::Position p;
        p.play(1);
        return engine::exactValue(solver, p);
    }();
    QCOMPARE(int(shown.line.moves.size()), value.movesLeft);
    QVERIFY(resultLine(*session).startsWith(QStringLiteral("The line: ")));
    QVERIFY(session->play(2));
    QVERIFY(!session->lineShown());

    auto tried = afterTheReviewedRound();
    QVERIFY(tried);
    tried->coach()->toggleReview();
    QTRY_VERIFY(tried->reviewing());
    tried->coach()->stepReview(5);
    tried->coach()->tryMistake();
    QTRY_VERIFY(tried->trying());
    QVERIFY(!tried->coach()->canShowLine());
    tried->coach()->toggleLine();
    QVERIFY(!tried->lineShown());
    QVERIFY(tried->play(28));
    QTRY_VERIFY(tried->personsTurn());
    QVERIFY(tried->coach()->canShowLine());

    GameSession plain(coin(kPlayer1Begins), std::nullopt, std::nullopt);
    plain.setUpMatch(QStringLiteral("Ann"), QStringLiteral("Bob"));
    plain.begin();
    QVERIFY(plain.play(1));
    // Without coaching there is no coach, and so no line to ask for.
    QCOMPARE(plain.coach(), nullptr);
    QVERIFY(!plain.lineShown());
}

void SessionTest::againstTheComputerOnlyThePersonsMistakesAreTried()
{
    GameSession session(coin(kPlayer1Begins), engine::Level::Easy, std::nullopt);
    session.setUpMatch(QStringLiteral("Ann"), {});
    session.begin();
    session.coach()->pasteMoves(QStringLiteral("23 12 24 32 28 21 8 2 17 22 18"));
    // Eleven moves: O is to move, so the person is O.
    QCOMPARE(session.match().player1Mark(), std::string("O"));
    QVERIFY(!session.roundOpen());
    session.coach()->toggleReview();
    QTRY_VERIFY(session.reviewing());
    session.coach()->tryMistake();
    QTRY_VERIFY(session.trying());
    // Move 5 was X's, the computer's: the first of the person's is move 6.
    QCOMPARE(session.coach()->tryFlow().run().move(), 5);
    QCOMPARE(session.match().player1Name(), std::string("Ann"));
    QVERIFY(session.personsTurn());
}

QTEST_MAIN(SessionTest)
#include "session_test.moc"
