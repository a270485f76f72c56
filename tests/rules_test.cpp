/*
 * Checks the rules of a game on four rings of eight cells, first on boards filled by hand and then
 * on whole rounds played through Match. The lines that win are written out here as plain lists,
 * and both the program's line table and its three scans are held against them. The Match tests
 * feed a scripted coin, call setUpMatch before the first click, click the cells in turn order and
 * read the state and the output slots afterwards. Take-backs are checked by comparing full
 * snapshots, and the last test plays random rounds with an observer checking each move.
 */
#include "board.h"
#include "match.h"
#include "match_helpers.h"
#include "positions.h"
#include "round_observer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

using namespace tessarind;

namespace {

using Cells = std::vector<int>;

// Puts one mark on the given cells of an otherwise empty board. The braces on the board matter:
// they value-initialise it, so a cell not listed compares as empty.
Board boardWith(const Cells& cells, const std::string& mark)
{
    Board b{};
    for (int c : cells)
        b[c] = mark;
    return b;
}

// The lines as the board's design writes them out, family by family.
const std::vector<Cells> kSpokeLines = {
    {25, 17, 9, 1}, {26, 18, 10, 2}, {27, 19, 11, 3}, {28, 20, 12, 4},
    {29, 21, 13, 5}, {30, 22, 14, 6}, {31, 23, 15, 7}, {32, 24, 16, 8}};

// Derives the 32 ring lines from the eight of ring 1 by adding 8 for each ring further in. The
// wrap past spoke 8 is already in the written lines, so it survives the shift: {8, 1, 2, 3} with r
// = 2 becomes {24, 17, 18, 19}.
std::vector<Cells> ringLines()
{
    const std::vector<Cells> ring1 = {{1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5, 6}, {4, 5, 6, 7},
                                      {5, 6, 7, 8}, {6, 7, 8, 1}, {7, 8, 1, 2}, {8, 1, 2, 3}};
    std::vector<Cells> all;
    for (int r = 0; r < 4; ++r)
        for (Cells line : ring1) {
            // The line is a copy taken by the loop, so shifting it leaves ring1 as it was for the
            // next ring.
            for (int& c : line)
                c += 8 * r;
            all.push_back(line);
        }
    return all;
}

// Each line runs from the centre outwards and moves one spoke per ring. The first eight go down in
// spoke number, as {25, 24, 15, 6} on spokes 1, 8, 7, 6; the other eight go up, as {25, 18, 11, 4}
// on spokes 1, 2, 3, 4.
const std::vector<Cells> kSpiralLines = {
    {25, 24, 15, 6}, {26, 17, 16, 7}, {27, 18, 9, 8},  {28, 19, 10, 1},
    {29, 20, 11, 2}, {30, 21, 12, 3}, {31, 22, 13, 4}, {32, 23, 14, 5},
    {25, 18, 11, 4}, {26, 19, 12, 5}, {27, 20, 13, 6}, {28, 21, 14, 7},
    {29, 22, 15, 8}, {30, 23, 16, 1}, {31, 24, 9, 2},  {32, 17, 10, 3}};

// Widens a table line's 16-bit cells to the int vector used here and keeps their order, so a
// comparison also checks the order of the cells within a line.
Cells cellsOf(const Line& line) { return {line.cells.begin(), line.cells.end()}; }

} // namespace

// The number is 8 * (ring - 1) + spoke with both counted from 1, so ring 3, spoke 5 gives 16 + 5 =
// 21. Ring 1 is the rim and ring 4 the centre.
TEST(Board, CellIndexFollowsRingThenSpoke)
{
    EXPECT_EQ(cellIndex(1, 1), 1);
    EXPECT_EQ(cellIndex(1, 8), 8);
    EXPECT_EQ(cellIndex(2, 1), 9);
    EXPECT_EQ(cellIndex(3, 5), 21);
    EXPECT_EQ(cellIndex(4, 8), 32);
}

// The order of the table is part of the contract, not just its content: where several lines of a
// family are complete, the one met first is reported.
TEST(Board, LineTableMatchesTheWrittenOutLinesInScanOrder)
{
    std::vector<Cells> expected = kSpokeLines;
    for (const Cells& l : ringLines())
        expected.push_back(l);
    expected.insert(expected.end(), kSpiralLines.begin(), kSpiralLines.end());

    const auto& table = winningLines();
    // Has to stop the test on a mismatch, as the loop below indexes both lists with the same i.
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(cellsOf(table[i]), expected[i]) << "line " << i;
        // The families lie in blocks: 0 to 7 are the 8 spokes, 8 to 39 the 32 ring lines, 40 to 55
        // the 16 spirals.
        const Family family = i < 8 ? Family::Spoke : i < 40 ? Family::Ring : Family::Spiral;
        EXPECT_EQ(table[i].family, family) << "line " << i;
    }
    EXPECT_EQ(linesOf(Family::Spoke).size(), 8u);
    EXPECT_EQ(linesOf(Family::Ring).size(), 32u);
    EXPECT_EQ(linesOf(Family::Spiral).size(), 16u);
}

// Lines are compared as sets, so the same four cells listed in another order would count as a
// duplicate. Seven per cell follows from 56 lines * 4 cells / 32 cells: one spoke, four ring lines
// and two spirals.
TEST(Board, LinesAreDistinctAndEveryCellLiesOnSevenOfThem)
{
    std::set<std::set<int>> distinct;
    // Has 33 slots so that a cell's number is its index; slot 0 stays unused.
    std::array<int, 33> onLines{};
    for (const Line& line : winningLines()) {
        distinct.insert({line.cells.begin(), line.cells.end()});
        for (int c : line.cells)
            ++onLines[c];
    }
    EXPECT_EQ(distinct.size(), 56u);
    for (int c = 1; c <= 32; ++c)
        EXPECT_EQ(onLines[c], 7) << "cell " << c;
}

// Pairs a family's written-out lines with the scan that must find them. The name becomes part of
// the test's name, where GoogleTest accepts letters, digits and underscores.
struct FamilyCase {
    const char* name;
    std::vector<Cells> lines;
    bool (*scan)(const Board&);
};

class EveryLineWins : public ::testing::TestWithParam<FamilyCase> {};

// Puts each line alone on the board, once per mark. The family's own scan must see it and the
// other two must not, which catches a line filed under the wrong family.
TEST_P(EveryLineWins, ForXAndForOAndOnlyInItsOwnFamily)
{
    const FamilyCase& fc = GetParam();
    bool (*const scans[])(const Board&) = {sliceWin, circleWin, spiralWin};
    for (const Cells& line : fc.lines)
        for (const std::string& mark : {kMarkX, kMarkO}) {
            const Board b = boardWith(line, mark);
            EXPECT_TRUE(fc.scan(b)) << mark << " on " << ::testing::PrintToString(line);
            for (auto other : scans) {
                // The scans are told apart by function address, so the case's own scan is skipped
                // here.
                if (other != fc.scan) {
                    EXPECT_FALSE(other(b)) << ::testing::PrintToString(line);
                }
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Families, EveryLineWins,
                         ::testing::Values(FamilyCase{"spoke", kSpokeLines, sliceWin},
                                           FamilyCase{"ring", ringLines(), circleWin},
                                           FamilyCase{"spiral", kSpiralLines, spiralWin}),
                         [](const auto& info) { return info.param.name; });

// Marks that come close to a line without completing one. The two lists must share no cell, as the
// "O" marks are written last and would replace an "X".
struct NearMiss {
    const char* name;
    Cells x;
    Cells o;
};

class NearMisses : public ::testing::TestWithParam<NearMiss> {};

TEST_P(NearMisses, CompleteNoLine)
{
    Board b = boardWith(GetParam().x, kMarkX);
    for (int c : GetParam().o)
        b[c] = kMarkO;
    EXPECT_FALSE(sliceWin(b));
    EXPECT_FALSE(circleWin(b));
    EXPECT_FALSE(spiralWin(b));
}

// Three cases aim at arithmetic slips. {7, 8, 9, 10} has consecutive numbers but crosses from ring
// 1 into ring 2; {25, 19, 13, 7} lies on spokes 1, 3, 5, 7, two apart instead of one; {25, 18, 9,
// 2} lies on spokes 1, 2, 1, 2 and so turns back halfway.
INSTANTIATE_TEST_SUITE_P(
    Board, NearMisses,
    ::testing::Values(NearMiss{"empty_board", {}, {}},
                      NearMiss{"three_and_a_gap", {1, 2, 3}, {}},
                      NearMiss{"three_and_an_O", {1, 2, 3}, {4}},
                      NearMiss{"ring_1_into_ring_2", {7, 8, 9, 10}, {}},
                      NearMiss{"two_spokes_per_ring", {25, 19, 13, 7}, {}},
                      NearMiss{"spiral_changes_sense", {25, 18, 9, 2}, {}},
                      NearMiss{"spoke_with_mixed_marks", {25, 17, 9}, {1}}),
    [](const auto& info) { return info.param.name; });

TEST(Board, TwoFamiliesAtOnceAndScansLeaveTheBoardAlone)
{
    Board b = boardWith({8, 1, 2, 3}, kMarkX);  // ring line across spoke 8 to 1
    for (int c : {26, 19, 12, 5})               // a clockwise spiral of "O"
        b[c] = kMarkO;
    const Board before = b;
    // Runs the scans twice, so a result that depended on an earlier scan would show in the second
    // pass.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(circleWin(b));
        EXPECT_TRUE(spiralWin(b));
        EXPECT_FALSE(sliceWin(b));
    }
    EXPECT_EQ(b, before);
}

// An expected value of 0 means there is no neighbour that way; cells count from 1, so 0 cannot be
// mistaken for one.
struct StepCase {
    const char* name;
    Cells taken;
    int from;
    Step step;
    int expected;
};

class AdjacentCell : public ::testing::TestWithParam<StepCase> {};

TEST_P(AdjacentCell, WrapsRoundTheRingAndStopsAtTheEdges)
{
    const StepCase& c = GetParam();
    EXPECT_EQ(adjacentCell(static_cast<std::int16_t>(c.from), c.step), c.expected);
}

// The wraps are where plain adding or subtracting fails: clockwise from 8 is 1 and not 9, and
// counter-clockwise from 9 is 16 and not 8. Inwards adds 8, so 3 leads to 11, until the centre
// ring ends it.
INSTANTIATE_TEST_SUITE_P(Cases, AdjacentCell, ::testing::Values(
    StepCase{"clockwise", {}, 1, Step::Clockwise, 2},
    StepCase{"clockwiseWrapsFrom8To1", {}, 8, Step::Clockwise, 1},
    StepCase{"counterClockwiseWrapsFrom9To16", {}, 9, Step::CounterClockwise, 16},
    StepCase{"counterClockwiseInTheCentre", {}, 30, Step::CounterClockwise, 29},
    StepCase{"inwards", {}, 3, Step::Inwards, 11},
    StepCase{"inwardsStopsAtTheCentre", {}, 29, Step::Inwards, 0},
    StepCase{"outwards", {}, 25, Step::Outwards, 17},
    StepCase{"outwardsStopsAtTheRim", {}, 6, Step::Outwards, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Board, CompleteLineIsTheFirstOfItsFamilyInScanOrder)
{
    Board b = boardWith({8, 1, 2, 3}, kMarkX);
    for (int c : {26, 19, 12, 5})
        b[c] = kMarkO;
    // The pointer is dereferenced on the next line, so a null result has to end the test here.
    ASSERT_NE(completeLine(b, Family::Ring), nullptr);
    EXPECT_EQ(completeLine(b, Family::Ring)->cells, (std::array<std::int16_t, 4>{8, 1, 2, 3}));
    ASSERT_NE(completeLine(b, Family::Spiral), nullptr);
    EXPECT_EQ(completeLine(b, Family::Spiral)->family, Family::Spiral);
    EXPECT_EQ(completeLine(b, Family::Spoke), nullptr);
    // Of two complete rings, the one the scan meets first.
    for (int c : {9, 10, 11, 12})
        b[c] = kMarkX;
    // In the table {8, 1, 2, 3} is entry 15 and {9, 10, 11, 12} entry 16. The "X" just put on cell
    // 12 also breaks the "O" spiral, so the checks on that family have to come before this step.
    EXPECT_EQ(completeLine(b, Family::Ring)->cells, (std::array<std::int16_t, 4>{8, 1, 2, 3}));
}

// The count is tested for equality with 32, not as a threshold, hence the false for 33.
TEST(Board, FullOnlyAtExactlyThirtyTwoMoves)
{
    EXPECT_FALSE(boardFull(0));
    EXPECT_FALSE(boardFull(31));
    EXPECT_TRUE(boardFull(32));
    EXPECT_FALSE(boardFull(33));
}

// ---------------------------------------------------------------------------
// The match

namespace {

// Plays back the given numbers, one per call, then repeats the last.
Match::RandomSource scripted(std::vector<double> values)
{
    // The position sits behind a shared pointer so that copies of the callable advance together,
    // and so that the lambda can change it without being mutable.
    auto next = std::make_shared<std::size_t>(0);
    return [values = std::move(values), next] {
        // Clamps the index to the last value: two values a, b give a, b, b and so on. The list
        // must hold at least one value, since size() - 1 wraps round on an empty vector.
        const double r = values[std::min(*next, values.size() - 1)];
        ++*next;
        return r;
    };
}

using tessarind::testing::kPlayer1Begins;
using tessarind::testing::kPlayer2Begins;

using tessarind::testing::kDrawnRound;
using tessarind::testing::kWinOnLastMove;

} // namespace

// One round from the coin to its expected end. The moves alternate between the players, starting
// with the one the coin r picks, who has "X" and red. The turn text still passes on after a
// winning move, so it names the loser.
struct RoundCase {
    const char* name;
    double r;
    std::string typed1, typed2;
    Cells moves;
    std::string winnerText;
    std::optional<Rgb> winnerColour;
    RoundState state;
    std::string turnText;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class Rounds : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Rounds, EndAsJudged)
{
    const RoundCase& rc = GetParam();
    Match m(scripted({rc.r}));
    m.setUpMatch(rc.typed1, rc.typed2);
    for (int c : rc.moves)
        m.cmdPlay_Click(static_cast<std::int16_t>(c));

    const OutputSlots& out = m.output();
    EXPECT_EQ(out.lblWinner.text, rc.winnerText);
    EXPECT_EQ(out.lblWinner.colour, rc.winnerColour);
    EXPECT_EQ(m.state(), rc.state);
    EXPECT_EQ(out.lblTurn, rc.turnText);
    EXPECT_EQ(out.cmdResetVisible, rc.state != RoundState::Open);
    // Winning disables all the buttons, including those of free cells; a full board leaves them
    // enabled.
    for (int k = 1; k <= 32; ++k)
        EXPECT_EQ(out.cells[k].buttonEnabled, rc.state != RoundState::Won) << k;
    EXPECT_EQ(m.moveCount(), rc.moves.size());
    // The winning line is complete, holds the last move and is of the
    // family the winner text names.
    const Line* line = m.winningLine();
    // Compares two conditions, so it fails both for a win without a line and for a line without a
    // win.
    ASSERT_EQ(line != nullptr, rc.state == RoundState::Won);
    if (line) {
        EXPECT_TRUE(lineComplete(m.board(), *line));
        EXPECT_NE(std::find(line->cells.begin(), line->cells.end(), rc.moves.back()), line->cells.end());
        // Reads the family back from the text: "spiral" and "in a row" are looked for, and the
        // remaining wording is the ring's. The three winner texts must stay distinguishable in
        // this way.
        const Family named = rc.winnerText.find("spiral") != std::string::npos ? Family::Spiral
            : rc.winnerText.find("in a row") != std::string::npos             ? Family::Spoke
                                                                              : Family::Ring;
        EXPECT_EQ(line->family, named);
        const std::string& winner = m.winnerNumber() == 1 ? m.player1Name() : m.player2Name();
        // Compares the name together with the space after it, so a longer name that merely starts
        // the same does not pass.
        EXPECT_EQ(rc.winnerText.substr(0, winner.size() + 1), winner + " ");
        // This draws a second coin although the script holds one value; scripted repeats its last.
        m.playAgain();
        EXPECT_EQ(m.winningLine(), nullptr);
        EXPECT_EQ(m.winnerNumber(), 0);
    }
}

// A move that completes several lines is named spiral first, then spoke, then ring, which is not
// the order of the line table. In "spoke_before_ring" X holds 25, 17, 9, 2, 3, 4, and cell 1
// completes both {25, 17, 9, 1} and {1, 2, 3, 4}; the text names the spoke. In "O_wins_a_ring" X
// takes 29 instead of 28, as 25 to 28 would win first.
INSTANTIATE_TEST_SUITE_P(
    Match, Rounds,
    ::testing::Values(
        RoundCase{"first_move_passes_the_turn", kPlayer1Begins, "Ann", "Bob", {5},
                  "", std::nullopt, RoundState::Open, "Turn: Bob"},
        RoundCase{"X_wins_a_spoke", kPlayer1Begins, "Ann", "Bob", {25, 2, 17, 3, 9, 4, 1},
                  "Ann wins with 4 in a row", kRed, RoundState::Won, "Turn: Bob"},
        RoundCase{"O_wins_a_ring", kPlayer2Begins, "Ann", "Bob", {25, 1, 26, 2, 27, 3, 29, 4},
                  "Ann wins with 4 inside a concentric circle", kBlue, RoundState::Won,
                  "Turn: Bob"},
        RoundCase{"O_wins_a_spiral", kPlayer1Begins, "Ann", "Bob", {1, 26, 3, 19, 8, 12, 30, 5},
                  "Bob wins with a spiral", kBlue, RoundState::Won, "Turn: Ann"},
        RoundCase{"spiral_before_spoke", kPlayer1Begins, "Ann", "Bob",
                  {17, 2, 9, 3, 1, 5, 24, 10, 15, 12, 6, 20, 25},
                  "Ann wins with a spiral", kRed, RoundState::Won, "Turn: Bob"},
        RoundCase{"spoke_before_ring", kPlayer1Begins, "Ann", "Bob",
                  {25, 10, 17, 12, 9, 14, 2, 20, 3, 22, 4, 30, 1},
                  "Ann wins with 4 in a row", kRed, RoundState::Won, "Turn: Bob"},
        RoundCase{"all_three_families_at_once", kPlayer1Begins, "Ann", "Bob",
                  {17, 2, 9, 4, 1, 7, 26, 10, 27, 13, 28, 19, 24, 22, 15, 29, 6, 32, 25},
                  "Ann wins with a spiral", kRed, RoundState::Won, "Turn: Bob"},
        RoundCase{"full_board_without_a_line", kPlayer2Begins, "Ann", "Bob", kDrawnRound,
                  "You're both winners", std::nullopt, RoundState::Full, "Turn: Bob"},
        RoundCase{"a_32nd_move_that_wins_stays_a_win", kPlayer1Begins, "Ann", "Bob",
                  kWinOnLastMove, "Bob wins with a spiral", kBlue, RoundState::Won,
                  "Turn: Ann"},
        RoundCase{"equal_names_still_alternate", kPlayer2Begins, "Ann", "Ann",
                  {25, 1, 26, 2, 27, 3, 29, 4},
                  "Ann wins with 4 inside a concentric circle", kBlue, RoundState::Won,
                  "Turn: Ann"},
        RoundCase{"empty_name_meets_the_other_default", kPlayer1Begins, "", "George",
                  {1, 26, 3, 19, 8, 12, 30, 5},
                  "George wins with a spiral", kBlue, RoundState::Won, "Turn: George"}),
    [](const auto& info) { return info.param.name; });

// A single space counts as a name and stays. The defaults belong to the seat, so an empty second
// name becomes Martha whatever the first one is.
TEST(Match, NamesTakeDefaultsOnlyWhenEmptyAndAreKeptAsTyped)
{
    struct Case { std::string typed1, typed2, name1, name2; };
    for (const Case& c : {Case{"", "", "George", "Martha"},
                          Case{" ", "ann", " ", "ann"},
                          Case{"Ann", "", "Ann", "Martha"},
                          Case{"<b>Ann</b>", "  Bob  ", "<b>Ann</b>", "  Bob  "}}) {
        Match m(scripted({kPlayer1Begins}));
        m.setUpMatch(c.typed1, c.typed2);
        EXPECT_EQ(m.player1Name(), c.name1);
        EXPECT_EQ(m.player2Name(), c.name2);
    }
}

// With equal names the mover can be told by number alone, so a turn, mark or colour chosen by
// comparing names would go wrong here.
TEST(Match, EqualNamesPlaceAlternatingMarksAndColourTheMover)
{
    Match m(scripted({kPlayer1Begins}));
    m.setUpMatch("Ann", "Ann");
    m.cmdPlay_Click(1);
    m.cmdPlay_Click(2);
    EXPECT_EQ(m.board()[1], "X");
    EXPECT_EQ(m.board()[2], "O");
    EXPECT_EQ(m.output().cells[2].label.colour, kBlue);
    EXPECT_EQ(m.currentPlayerNumber(), 1);
}

// The coin gives player 1 when 2r rounds to 1, and player 2 when it rounds to 0 or 2. The ties go
// to the even side: 0.25 gives 0.5 and rounds to 0, 0.75 gives 1.5 and rounds to 2, so both mean
// player 2, while 0.2500001 already means player 1.
TEST(Match, CoinIsTwiceRRoundedHalfToEven)
{
    struct Case { double r; int first; };
    for (const Case& c : {Case{0.0, 2}, Case{0.2, 2}, Case{0.25, 2}, Case{0.2500001, 1},
                          Case{0.5, 1}, Case{0.7499999, 1}, Case{0.75, 2},
                          Case{0.9999999, 2}}) {
        Match m(scripted({c.r}));
        m.setUpMatch("Ann", "Bob");
        EXPECT_EQ(m.currentPlayerNumber(), c.first) << "r = " << c.r;
        EXPECT_EQ(m.currentPlayer(), c.first == 1 ? "Ann" : "Bob") << "r = " << c.r;
    }
}

// The upper line belongs to whoever begins, with "X" in red, and not to player 1; the marks of the
// two players swap accordingly.
TEST(Match, PlayerLinesNameTheBeginnerFirst)
{
    Match m(scripted({kPlayer2Begins}));
    m.setUpMatch("Ann", "Bob");
    const auto& lines = m.output().lblPlayers;
    EXPECT_EQ(lines[0].text, "X  Bob");
    EXPECT_EQ(lines[0].colour, kRed);
    EXPECT_EQ(lines[0].top, 2.0);
    EXPECT_EQ(lines[1].text, "O  Ann");
    EXPECT_EQ(lines[1].colour, kBlue);
    EXPECT_EQ(lines[1].top, 2.3);
    EXPECT_EQ(m.output().lblTurn, "Turn: Bob");
    EXPECT_EQ(m.player1Mark(), "O");
    EXPECT_EQ(m.player2Mark(), "X");
}

TEST(Match, FirstMoveShowsRedXInPlaceOfTheButton)
{
    Match m(scripted({kPlayer1Begins}));
    m.setUpMatch("Ann", "Bob");
    m.cmdPlay_Click(5);
    const CellSlot& cell = m.output().cells[5];
    EXPECT_FALSE(cell.buttonVisible);
    EXPECT_TRUE(cell.labelVisible);
    EXPECT_EQ(cell.label.text, "X");
    EXPECT_EQ(cell.label.colour, kRed);
    EXPECT_EQ(m.board()[5], "X");
    EXPECT_EQ(m.moveCount(), 1);
}

// Everything a move can change, for comparing a match with an earlier self.
struct Seen {
    Board board;
    int moveCount, number;
    std::string player;
    RoundState state;
    // Compared by address, so equality means the same line object and not merely the same cells.
    const Line* line;
    OutputSlots slots;
    std::vector<std::int16_t> moves;
    // Compares member by member, so a field added to the struct is covered as soon as seen() fills
    // it.
    bool operator==(const Seen&) const = default;
};

// Copies the board, the slots and the move list, so a snapshot stays fixed while the match goes
// on. The values must follow the order of the fields: moveCount and number are both int, and
// swapping them would still compile.
Seen seen(const Match& m)
{
    return {m.board(), m.moveCount(), m.currentPlayerNumber(), m.currentPlayer(), m.state(), m.winningLine(),
            m.output(), m.moves()};
}

struct TakeBackCase {
    const char* name;
    // Must hold at least one round, as the test takes the last with back().
    std::vector<Cells> rounds;  // earlier rounds played out, then the one taken back
};

void PrintTo(const TakeBackCase& c, std::ostream* os) { *os << c.name; }

class TakeBack : public ::testing::TestWithParam<TakeBackCase> {};

// Taking back move by move passes through every state the round had, in
// reverse, down to its start; the move list grows and shrinks with it.
TEST_P(TakeBack, UnwindsTheRoundExactly)
{
    // One value for each round started: the first for setUpMatch, the next for the first
    // playAgain.
    Match m(scripted({kPlayer1Begins, kPlayer2Begins, kPlayer1Begins}));
    m.setUpMatch("Ann", "Bob");
    const auto& rounds = GetParam().rounds;
    for (std::size_t r = 0; r + 1 < rounds.size(); ++r) {
        for (int c : rounds[r])
            m.cmdPlay_Click(static_cast<std::int16_t>(c));
        m.playAgain();
    }
    // states[i] is the match after i moves of this round, with the untouched start at index 0.
    std::vector<Seen> states{seen(m)};
    for (int c : rounds.back()) {
        // Read before the click, because the click passes the turn.
        const int mover = m.currentPlayerNumber();
        m.cmdPlay_Click(static_cast<std::int16_t>(c));
        states.push_back(seen(m));
        EXPECT_EQ(m.moves().back(), c);
        EXPECT_EQ(m.playerOfMove(m.moves().size() - 1), mover);
    }
    // For {25, 2, 17} there are four snapshots, and i runs 3, 2, 1. The comparison covers the
    // winner's colour too, so undoing a win must bring back the colour from before it, which is
    // empty in a first round.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        m.takeBack();
        ASSERT_EQ(seen(m), states[i - 1]) << "after taking back move " << i;
    }
    EXPECT_TRUE(m.moves().empty());
    // Played again, the round ends as before.
    for (int c : rounds.back())
        m.cmdPlay_Click(static_cast<std::int16_t>(c));
    EXPECT_EQ(seen(m), states.back());
}

INSTANTIATE_TEST_SUITE_P(Match, TakeBack, ::testing::Values(
    TakeBackCase{"open_round", {{25, 2, 17}}},
    TakeBackCase{"spoke_win", {tessarind::testing::kSpokeWinForX}},
    TakeBackCase{"full_board", {kDrawnRound}},
    TakeBackCase{"win_on_the_last_move", {kWinOnLastMove}},
    TakeBackCase{"after_a_won_round_whose_colour_stays", {{25, 1, 26, 2, 27, 3, 29, 4}, {5, 6, 7}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A round from a position: the chosen first player has "X", the position's
// marks are on the board, its moves cannot be taken back, and the round goes
// on from there as any other.
TEST(Match, StartsFromAPositionAsIfPlayed)
{
    Match m(scripted({kPlayer1Begins}));
    m.setUpMatch("Ann", "Bob");
    // A finished round comes first, so that starting from the position has to clear the winner's
    // text, hide the reset button and enable the cells again.
    for (int c : tessarind::testing::kSpokeWinForX)
        m.cmdPlay_Click(static_cast<std::int16_t>(c));
    // Player 2 gets "X", so the marks alternate as 25 X, 2 O, 17 X, and with three of them on the
    // board player 1 is to move.
    m.startPosition(2, {25, 2, 17});
    EXPECT_EQ(m.state(), RoundState::Open);
    EXPECT_EQ(m.player2Mark(), kMarkX);
    EXPECT_EQ(m.board()[25], kMarkX);
    EXPECT_EQ(m.board()[2], kMarkO);
    EXPECT_EQ(m.board()[17], kMarkX);
    // The count includes the position's marks while the move list leaves them out, so the two
    // differ by three for the rest of this round.
    EXPECT_EQ(int(m.moveCount()), 3);
    EXPECT_TRUE(m.moves().empty());
    EXPECT_EQ(m.currentPlayerNumber(), 1);
    EXPECT_EQ(m.output().lblTurn, "Turn: Ann");
    EXPECT_EQ(m.output().lblWinner.text, "");
    EXPECT_FALSE(m.output().cmdResetVisible);
    for (int k = 1; k <= kCells; ++k) {
        const bool played = k == 25 || k == 2 || k == 17;
        EXPECT_EQ(m.output().cells[k].buttonVisible, !played) << k;
        EXPECT_EQ(m.output().cells[k].labelVisible, played) << k;
        EXPECT_TRUE(m.output().cells[k].buttonEnabled) << k;
    }
    // Ann plays 3 and 4, Bob 9 and 1; with 25 and 17 from the position Bob completes the spoke
    // {25, 17, 9, 1}.
    for (int c : {3, 9, 4, 1})
        m.cmdPlay_Click(static_cast<std::int16_t>(c));
    EXPECT_EQ(m.output().lblWinner.text, "Bob wins with 4 in a row");
    // The list starts after the position: Ann, who has "O", made its first.
    EXPECT_EQ(m.playerOfMove(0), 1);
    // Indexes count from the first move after the position, so index 3 is Bob's winning move
    // although it is the seventh mark on the board.
    EXPECT_EQ(m.playerOfMove(3), 2);
    m.takeBack();
    m.takeBack();
    m.takeBack();
    m.takeBack();
    EXPECT_EQ(int(m.moveCount()), 3);
    EXPECT_EQ(m.output().lblTurn, "Turn: Ann");
}

// Neither a new round nor a draw touches the winner's colour, so the blue of Bob's win still
// stands under the text of the draw.
TEST(Match, DrawAfterAWonRoundKeepsTheLastWinnersColour)
{
    Match m(scripted({kPlayer1Begins, kPlayer2Begins}));
    m.setUpMatch("Ann", "Bob");
    for (int c : {1, 26, 3, 19, 8, 12, 30, 5})  // Bob wins in blue
        m.cmdPlay_Click(static_cast<std::int16_t>(c));
    m.playAgain();
    for (int c : kDrawnRound)
        m.cmdPlay_Click(static_cast<std::int16_t>(c));
    EXPECT_EQ(m.output().lblWinner.text, "You're both winners");
    EXPECT_EQ(m.output().lblWinner.colour, kBlue);
    EXPECT_EQ(m.output().lblTurn, "Turn: Bob");  // the player who began
}

// Player 2 begins the second round by the second scripted value, which shows that playAgain draws
// again and hands out the marks anew.
TEST(Match, PlayAgainRestoresAnOpenRoundWithAFreshCoin)
{
    Match m(scripted({kPlayer1Begins, kPlayer2Begins}));
    m.setUpMatch("Ann", "Bob");
    for (int c : {25, 2, 17, 3, 9, 4, 1})
        m.cmdPlay_Click(static_cast<std::int16_t>(c));
    ASSERT_EQ(m.state(), RoundState::Won);

    m.playAgain();
    const OutputSlots& out = m.output();
    EXPECT_EQ(m.state(), RoundState::Open);
    EXPECT_EQ(m.moveCount(), 0);
    EXPECT_FALSE(out.cmdResetVisible);
    EXPECT_EQ(out.lblWinner.text, "");
    EXPECT_EQ(out.lblWinner.colour, kRed);  // the colour is left as it was
    for (int k = 1; k <= 32; ++k) {
        EXPECT_EQ(m.board()[k], "") << k;
        EXPECT_TRUE(out.cells[k].buttonVisible) << k;
        EXPECT_TRUE(out.cells[k].buttonEnabled) << k;
        EXPECT_FALSE(out.cells[k].labelVisible) << k;
    }
    EXPECT_EQ(out.lblTurn, "Turn: Bob");
    // The slots are read through the reference taken above, so the checks that follow rely on it
    // showing the state after this click.
    m.cmdPlay_Click(25);
    EXPECT_EQ(out.cells[25].label.text, "X");
    EXPECT_EQ(m.board()[25], "X");
    EXPECT_EQ(m.player2Mark(), "X");
}

// Slot 0 belongs to no cell, as they run from 1 to 32. After a won round and a restart it must
// still equal a default-built slot, so a loop that started at 0 would be caught here.
TEST(Match, TemplateSlotsAreNeverWritten)
{
    Match m(scripted({kPlayer1Begins}));
    m.setUpMatch("Ann", "Bob");
    for (int c : {25, 2, 17, 3, 9, 4, 1})
        m.cmdPlay_Click(static_cast<std::int16_t>(c));
    m.playAgain();
    const CellSlot untouched;
    const CellSlot& t = m.output().cells[0];
    EXPECT_EQ(t.buttonVisible, untouched.buttonVisible);
    EXPECT_EQ(t.buttonEnabled, untouched.buttonEnabled);
    EXPECT_EQ(t.labelVisible, untouched.labelVisible);
    EXPECT_EQ(t.label.text, "");
    EXPECT_FALSE(t.label.colour.has_value());
}

TEST(Match, ClockSeededSourceStaysInsideTheUnitInterval)
{
    auto source = Match::clockSeededSource();
    // Starts with the bounds the wrong way round, so that the first value drawn sets both.
    double lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        const double r = source();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    // The seed differs from run to run, so these two bounds rest on chance. For even draws the
    // odds of 100000 values all missing the lowest hundredth are 0.99 to the power 100000, which
    // is practically nil.
    EXPECT_LT(lo, 0.01);
    EXPECT_GT(hi, 0.99);
}

// Random complete rounds, choosing only cells the window would let a player
// click, checked after every move.
TEST(MatchProperty, RandomRoundsKeepTheInvariants)
{
    // A fixed seed repeats the same rounds on each run with the same standard library, so a
    // failing round number can be found again.
    std::mt19937 gen(20261218);
    std::uniform_real_distribution<double> coin(0.0, 1.0);
    // The coin and the choice of cells draw from one generator. The lambda holds references, so
    // gen and coin must be declared before the match and outlive it.
    Match m([&] { return coin(gen); });
    m.setUpMatch("Ann", "Bob");
    tessarind::testing::RoundObserver observer;

    int wins = 0, draws = 0;
    for (int round = 0; round < 20000; ++round) {
        // The observer has to be told of each new round before its first move; afterwards it
        // returns an empty string as long as it finds nothing wrong.
        observer.roundStarted(m);
        while (m.state() == RoundState::Open) {
            Cells clickable;
            for (int k = 1; k <= 32; ++k)
                if (m.output().cells[k].buttonVisible && m.output().cells[k].buttonEnabled)
                    clickable.push_back(k);
            // Guards the modulo below, which would divide by zero on an empty list. An open round
            // must therefore offer at least one cell to click.
            ASSERT_FALSE(clickable.empty());
            const int cell = clickable[gen() % clickable.size()];
            m.cmdPlay_Click(static_cast<std::int16_t>(cell));
            ASSERT_EQ(observer.afterMove(m, cell), "") << "round " << round;
        }
        (m.state() == RoundState::Won ? wins : draws)++;
        m.playAgain();
    }
    // Makes sure that both endings came up, since otherwise the checks above would have covered
    // just one of them.
    EXPECT_GT(wins, 0);
    EXPECT_GT(draws, 0);
}
