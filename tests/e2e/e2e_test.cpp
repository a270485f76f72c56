// The built program on a private X display, driven from outside with real
// pointer and key input, checked from what the screen shows.
#include "game_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

using namespace e2e;

namespace {

// Plays the cells in order, the first mover placing "X"; after each click
// waits for the mark to be painted where the button was.
void playRound(const OnScreen& g, const std::vector<int>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int k = cells[i];
        const bool x = i % 2 == 0;
        {
            auto s = g.shot();
            ASSERT_TRUE(buttonShown(g, *s, k)) << "cell " << k << " before its move";
            ASSERT_FALSE(playAgainShown(g, *s)) << "before move " << i + 1;
        }
        g.click(kCellPlaces[k][0] + kButtonSide / 2, kCellPlaces[k][1] + kButtonSide / 2);
        ASSERT_TRUE(waitUntil(
            [&] {
                auto s = g.shot();
                return markShown(g, *s, k, x) && !markShown(g, *s, k, !x) && !buttonShown(g, *s, k);
            },
            5s))
            << "no " << (x ? "red X" : "blue O") << " in cell " << k;
    }
}

class RealDisplay : public ::testing::TestWithParam<double> {
protected:
    XSession x;
};

TEST_P(RealDisplay, WholeSessionFromStartWindowToQuit)
{
    const double scale = GetParam();
    Game game(x, scale, TESSARIND_PROGRAM);
    const OnScreen start = game.waitStartWindow();
    EXPECT_TRUE(waitUntil(
        [&] {
            auto s = start.shot();
            return isCyan(s->at(start.px(0.2), start.px(5.7)))
                && start.anyIn(*s, kStartButton.l(), kStartButton.t(), kStartButton.w(),
                               kStartButton.h(), isLightGrey);
        },
        5s))
        << "the start window is not cyan with its button";
    EXPECT_FALSE(x.findWindow("tessarind-game"));
    EXPECT_FALSE(x.findWindow("tessarind-prompt"));

    const OnScreen board = game.startGame(start, {"Ann", "Bob"});
    ASSERT_TRUE(waitUntil([&] { return boardReady(board); }, 5s)) << "figure or cells missing";
    {
        auto s = board.shot();
        EXPECT_TRUE(isCyan(s->at(board.px(7.9), board.px(5.6))));
        // Points on the four circles are black.
        for (double r : {2.65, 1.9, 1.15, 0.55}) {
            const double a = 100 * M_PI / 180;
            const double cx = 5.0 + r * std::cos(a), cy = 2.8 - r * std::sin(a);
            EXPECT_TRUE(board.anyIn(*s, cx - 0.015, cy - 0.015, 0.03, 0.03,
                                    [](Rgb c) { return c == Rgb{0, 0, 0}; }))
                << "circle " << r;
        }
        // The horizontal diameter is crisp: only pure black where it runs,
        // one logical pixel wide at any scale.
        const int column = board.px(3.5), row = board.px(2.8);
        int line = 0;
        for (int y = row - 8; y <= row + 8; ++y) {
            const Rgb c = s->at(column, y);
            EXPECT_TRUE(isCyan(c) || (c == Rgb{0, 0, 0})) << "row " << y;
            line += c == Rgb{0, 0, 0};
        }
        EXPECT_GE(line, 1);
        EXPECT_LE(line, static_cast<int>(std::ceil(scale)));
    }

    playRound(board, kSpokeWinForX);
    ASSERT_TRUE(waitUntil([&] { return playAgainShown(board, *board.shot()); }, 5s));

    board.click(kPlayAgainButton);
    ASSERT_TRUE(waitUntil([&] { return boardReady(board) && !playAgainShown(board, *board.shot()); }, 5s));

    playRound(board, kDrawnRound);
    ASSERT_TRUE(waitUntil([&] { return playAgainShown(board, *board.shot()); }, 5s));

    // The disabled start window refuses the close request: the game goes on.
    x.requestClose(start.window);
    board.click(kPlayAgainButton);
    ASSERT_TRUE(waitUntil([&] { return boardReady(board); }, 5s));
    EXPECT_TRUE(x.viewable(start.window));
    // Nor does it take a click.
    start.click(kStartButton);
    EXPECT_FALSE(x.waitWindow("tessarind-prompt", 300ms));

    board.click(kQuitButton);
    const auto status = game.process().waitExit(10s);
    ASSERT_TRUE(status) << "QUIT did not end the program";
    EXPECT_EQ(*status, 0) << "the program said: " << game.output();
    EXPECT_TRUE(game.process().groupEmpty());
}

TEST_P(RealDisplay, CancelledPromptsStillStartTheGameAndTheCloseBoxEndsIt)
{
    Game game(x, GetParam(), TESSARIND_PROGRAM);
    const OnScreen start = game.waitStartWindow();
    const OnScreen board = game.startGame(start, {});
    ASSERT_TRUE(waitUntil([&] { return boardReady(board); }, 5s));
    // Task bars show the game's icon for every window, the name prompts too.
    EXPECT_TRUE(carriesTheGameIcon(x, start.window));
    EXPECT_TRUE(carriesTheGameIcon(x, board.window));
    EXPECT_EQ(game.promptIcons(), (std::vector<bool>{true, true})) << "the name prompts";
    // Docks match the windows to the desktop entry org.tessarind.Tessarind.desktop.
    EXPECT_EQ(x.windowClass(start.window), "tessarind/org.tessarind.Tessarind");
    EXPECT_EQ(x.windowClass(board.window), "tessarind/org.tessarind.Tessarind");
    playRound(board, {5, 6});
    x.requestClose(board.window);
    const auto status = game.process().waitExit(10s);
    ASSERT_TRUE(status) << "closing the game window did not end the program";
    EXPECT_EQ(*status, 0) << "the program said: " << game.output();
    EXPECT_TRUE(game.process().groupEmpty());
}

int marksShown(const OnScreen& g)
{
    auto s = g.shot();
    int n = 0;
    for (int k = 1; k <= 32; ++k)
        n += markShown(g, *s, k, true) || markShown(g, *s, k, false);
    return n;
}

TEST_P(RealDisplay, RoundAgainstTheComputerPlayedToItsEnd)
{
    Game game(x, GetParam(), TESSARIND_PROGRAM, {"--computer", "--level", "easy"});
    const OnScreen board = game.startGame(game.waitStartWindow(), {"Ann"}, 1);
    ASSERT_TRUE(waitUntil([&] { return boardReady(board); }, 5s));
    // When the coin gives the computer the first move, it comes after a
    // short pause.
    waitUntil([&] { return marksShown(board) == 1; }, 2s);

    for (int turn = 0; turn < 17 && !playAgainShown(board, *board.shot()); ++turn) {
        const int before = marksShown(board);
        int free = 0;
        {
            auto s = board.shot();
            for (int k = 1; k <= 32 && !free; ++k)
                if (buttonShown(board, *s, k))
                    free = k;
        }
        ASSERT_NE(free, 0);
        board.click(kCellPlaces[free][0] + kButtonSide / 2, kCellPlaces[free][1] + kButtonSide / 2);
        ASSERT_TRUE(waitUntil([&] { return marksShown(board) == before + 1; }, 5s)) << "turn " << turn;
        ASSERT_TRUE(waitUntil(
            [&] { return playAgainShown(board, *board.shot()) || marksShown(board) == before + 2; }, 5s))
            << "the computer did not answer on turn " << turn;
    }
    ASSERT_TRUE(playAgainShown(board, *board.shot())) << "the round did not end";

    board.click(kQuitButton);
    const auto status = game.process().waitExit(10s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0) << "the program said: " << game.output();
    EXPECT_TRUE(game.process().groupEmpty());
}

TEST_P(RealDisplay, ClosingTheStartWindowBeforeStartEndsTheProgram)
{
    Game game(x, GetParam(), TESSARIND_PROGRAM);
    const OnScreen start = game.waitStartWindow();
    x.requestClose(start.window);
    const auto status = game.process().waitExit(10s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0) << "the program said: " << game.output();
}

// Ctrl+Q, the desktop's quit key, ends the program from the start window
// and from the game window alike.
TEST_P(RealDisplay, CtrlQEndsTheProgramFromEitherWindow)
{
    {
        Game game(x, GetParam(), TESSARIND_PROGRAM);
        game.waitStartWindow();
        x.chord("Control_L", "q");
        const auto status = game.process().waitExit(10s);
        ASSERT_TRUE(status) << "Ctrl+Q on the start window did not end the program";
        EXPECT_EQ(*status, 0) << "the program said: " << game.output();
    }
    {
        Game game(x, GetParam(), TESSARIND_PROGRAM);
        const OnScreen board = game.startGame(game.waitStartWindow(), {"Ann", "Bob"});
        ASSERT_TRUE(waitUntil([&] { return boardReady(board); }, 10s));
        x.chord("Control_L", "q");
        const auto status = game.process().waitExit(10s);
        ASSERT_TRUE(status) << "Ctrl+Q on the game window did not end the program";
        EXPECT_EQ(*status, 0) << "the program said: " << game.output();
    }
    // Once the game runs, the start window beside it is disabled; clicked,
    // it has the focus, and Ctrl+Q there ends the program all the same.
    Game game(x, GetParam(), TESSARIND_PROGRAM);
    const OnScreen start = game.waitStartWindow();
    const OnScreen board = game.startGame(start, {"Ann", "Bob"});
    ASSERT_TRUE(waitUntil([&] { return boardReady(board); }, 10s));
    const auto [sx, sy] = x.origin(start.window);
    const auto [sw, sh] = x.size(start.window);
    const auto [gx, gy] = x.origin(board.window);
    const auto [gw, gh] = x.size(board.window);
    std::optional<std::pair<int, int>> clear;
    for (int j = sy + 2; j < sy + sh - 2 && !clear; j += 4)
        for (int i = sx + 2; i < sx + sw - 2 && !clear; i += 4)
            if (i < gx || i >= gx + gw || j < gy || j >= gy + gh)
                clear = std::pair{i, j};
    ASSERT_TRUE(clear) << "the game window covers the start window";
    x.click(clear->first, clear->second);
    ASSERT_TRUE(waitUntil([&] { return x.hasFocus(start.window); }, 10s)) << "the start window took no focus";
    x.chord("Control_L", "q");
    const auto status = game.process().waitExit(10s);
    ASSERT_TRUE(status) << "Ctrl+Q on the start window did not end the running game";
    EXPECT_EQ(*status, 0) << "the program said: " << game.output();
}

struct NoDisplayCase {
    const char* name;
    std::vector<std::string> env;
    const char* cause;  // what the line must name
};

void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

class WithoutADisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(WithoutADisplay, ExitsAtOnceWithOneClearLine)
{
    const std::string output = ::testing::TempDir() + "tessarind-" + GetParam().name + "-"
        + std::to_string(getpid()) + ".txt";
    std::vector<std::string> env = GetParam().env;
    env.push_back("PATH=/usr/bin:/bin");
    env.push_back("XDG_RUNTIME_DIR=/tmp/tessarind-e2e-runtime");
    Process program({TESSARIND_PROGRAM}, env, -1, output);
    const auto status = program.waitExit(20s);
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_EQ(*status, 1) << "a status of 128 or more is a signal, such as an abort";
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    const std::string said = text.str();
    EXPECT_EQ(said.rfind("tessarind: ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(GetParam().cause), std::string::npos) << said;
    std::remove(output.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Program, WithoutADisplay,
    ::testing::Values(NoDisplayCase{"no_DISPLAY_set", {}, "no display to open"},
                      NoDisplayCase{"DISPLAY_names_no_server", {"DISPLAY=:4242"}, "cannot open the display"},
                      NoDisplayCase{"platform_plugin_missing", {"QT_QPA_PLATFORM=bogus"},
                                    "platform plugin cannot be loaded: Could not find the Qt platform plugin \"bogus\""}),
    [](const auto& info) { return info.param.name; });

struct CommandLineCase {
    const char* name;
    std::vector<std::string> options;
    int status;
    const char* firstLine;
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

// Options are read before any display is needed: none is set here.
TEST_P(CommandLine, AnsweredWithoutADisplay)
{
    const std::string output = ::testing::TempDir() + "tessarind-options-" + GetParam().name + "-"
        + std::to_string(getpid()) + ".txt";
    std::vector<std::string> argv{TESSARIND_PROGRAM};
    argv.insert(argv.end(), GetParam().options.begin(), GetParam().options.end());
    Process program(argv, {"PATH=/usr/bin:/bin"}, -1, output);
    const auto status = program.waitExit(20s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, GetParam().status);
    std::ifstream in(output);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, GetParam().firstLine);
    if (GetParam().status == 2) {
        EXPECT_EQ(second, "Try 'tessarind --help' for more information.");
    }
    std::remove(output.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Program, CommandLine,
    ::testing::Values(
        CommandLineCase{"help", {"--help"}, 0, "Usage: tessarind [options]"},
        CommandLineCase{"version", {"--version"}, 0, "tessarind 1.0.0"},
        // --coach goes with either mode; help says so first.
        CommandLineCase{"coachWithTheOthers", {"--coach", "--computer", "--puzzle", "--help"}, 0,
                        "Usage: tessarind [options]"},
        CommandLineCase{"unknownOption", {"--bogus"}, 2, "tessarind: unrecognized option '--bogus'"},
        CommandLineCase{"longOptionWithOneDash", {"-computer"}, 2,
                        "tessarind: unrecognized option '-computer'"},
        CommandLineCase{"unknownLevel", {"--computer", "--level", "hard"}, 2,
                        "tessarind: invalid level 'hard' (choose easy, medium or perfect)"},
        CommandLineCase{"everyLevelIsChecked", {"--computer", "--level", "bogus", "--level=easy"}, 2,
                        "tessarind: invalid level 'bogus' (choose easy, medium or perfect)"},
        CommandLineCase{"levelWithoutValue", {"--computer", "--level"}, 2,
                        "tessarind: option '--level' requires an argument"},
        CommandLineCase{"levelAlone", {"--level", "easy"}, 2, "tessarind: option '--level' needs '--computer'"},
        CommandLineCase{"argument", {"foo"}, 2, "tessarind: unexpected argument 'foo'"},
        CommandLineCase{"winInWithoutPuzzle", {"--win-in", "3"}, 2, "tessarind: option '--win-in' needs '--puzzle'"},
        CommandLineCase{"winInTooLong", {"--puzzle", "--win-in=6"}, 2,
                        "tessarind: invalid length '6' for '--win-in' (choose 2, 3, 4 or 5)"},
        CommandLineCase{"winInTooShort", {"--puzzle", "--win-in", "1"}, 2,
                        "tessarind: invalid length '1' for '--win-in' (choose 2, 3, 4 or 5)"},
        CommandLineCase{"winInNotANumber", {"--puzzle", "--win-in", "three"}, 2,
                        "tessarind: invalid length 'three' for '--win-in' (choose 2, 3, 4 or 5)"},
        CommandLineCase{"puzzleWithComputer", {"--puzzle", "--computer"}, 2,
                        "tessarind: options '--puzzle' and '--computer' cannot be used together"},
        CommandLineCase{"toolkitOptionWithoutValue", {"-style"}, 2,
                        "tessarind: option '-style' requires an argument"},
        // Qt's own options reach Qt, in either spelling: here its platform
        // plugin is asked for one that does not exist.
        CommandLineCase{"toolkitOptionsReachQt", {"-style", "fusion", "-reverse", "-platform", "bogus"}, 1,
                        "tessarind: the platform plugin cannot be loaded: "
                        "Could not find the Qt platform plugin \"bogus\" in \"\""},
        CommandLineCase{"toolkitOptionsWithTwoDashes", {"--style=fusion", "--platform=bogus"}, 1,
                        "tessarind: the platform plugin cannot be loaded: "
                        "Could not find the Qt platform plugin \"bogus\" in \"\""}),
    [](const auto& info) { return std::string(info.param.name); });

// With TESSARIND_SCREENSHOT_DIR set, the shots are kept there (the project's
// screenshots are made so); after a failure, in the test's temporary folder.
void keepScreenshot(const Screenshot& s, double scale, const std::string& name)
{
    const char* dir = std::getenv("TESSARIND_SCREENSHOT_DIR");
    const std::string suffix = scale == 1.0 ? "" : "-" + std::to_string(int(scale * 100));
    if (dir && *dir) {
        EXPECT_TRUE(s.savePng(std::string(dir) + "/" + name + suffix + ".png"));
    }
    if (::testing::Test::HasFailure()) {
        const std::string path = ::testing::TempDir() + "tessarind-" + name + suffix + ".png";
        if (s.savePng(path))
            std::fprintf(stderr, "the screen is in %s\n", path.c_str());
    }
}

bool isFocusFrame(Rgb c) { return c == Rgb{200, 0, 200}; }

// Pixels of the focus frame in cell k's box (its button's, or its mark's
// when played).
int focusFrameAt(const OnScreen& g, const Screenshot& s, int k)
{
    return g.countIn(s, kCellPlaces[k][0], kCellPlaces[k][1], kButtonSide, kLabelHeight, isFocusFrame);
}

// The focused cell is marked on screen from the moment the board is up,
// after every arrow key and after a move, on a played cell's mark too.
TEST_P(RealDisplay, FocusIsVisibleFromTheFirstKey)
{
    const double scale = GetParam();
    Game game(x, scale, TESSARIND_PROGRAM);
    const OnScreen board = game.startGame(game.waitStartWindow(), {"Ann", "Bob"});
    ASSERT_TRUE(waitUntil([&] { return boardReady(board); }, 5s));
    // Two logical pixels round the box, at least.
    const int enough = static_cast<int>(4 * kButtonSide * 96 * scale);
    const auto only = [&](int k) {
        return waitUntil([&] {
            auto s = board.shot();
            for (int c = 1; c <= 32; ++c)
                if ((focusFrameAt(board, *s, c) >= enough) != (c == k))
                    return false;
            return true;
        }, 5s);
    };
    EXPECT_TRUE(only(1)) << "when the board comes up";
    x.key("Right");
    EXPECT_TRUE(only(2)) << "after Right";
    x.key("Down");
    EXPECT_TRUE(only(10)) << "after Down";
    x.key("space");
    EXPECT_TRUE(only(10)) << "on the mark just played";
    x.key("Left");
    EXPECT_TRUE(only(9)) << "after Left";
    auto s = board.shot();
    if (::testing::Test::HasFailure())
        keepScreenshot(*s, scale, "focus");
}

bool isHintColour(Rgb c) { return c == Rgb{255, 190, 0}; }

// Near-black pixels in cell k's box: the coach's frames and rings, and the
// draw's sign; a plain cell, free or played, has none.
int blackAt(const OnScreen& g, const Screenshot& s, int k)
{
    return g.countIn(s, kCellPlaces[k][0], kCellPlaces[k][1], kButtonSide, kLabelHeight,
                     [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; });
}

// A puzzle by real input: H fills the one winning cell, a wrong move is taken
// back with Ctrl+Z, and following the hints wins in the promised two moves.
TEST_P(RealDisplay, APuzzleSolvedWithAHintAndATakeBack)
{
    const double scale = GetParam();
    Game game(x, scale, TESSARIND_PROGRAM, {"--puzzle", "--win-in", "2"});
    const OnScreen board = game.startGame(game.waitStartWindow(), {"Ann"}, 1);
    const auto marked = [&](const Screenshot& s, int k) {
        return markShown(board, s, k, true) || markShown(board, s, k, false);
    };
    const auto count = [&](const std::function<bool(const Screenshot&, int)>& test) {
        auto s = board.shot();
        int n = 0;
        for (int k = 1; k <= 32; ++k)
            n += test(*s, k);
        return n;
    };
    ASSERT_TRUE(waitUntil([&] { return count(marked) >= 4 && count([&](const Screenshot& s, int k) {
        return buttonShown(board, s, k);
    }) + count(marked) == 32; }, 5s)) << "the puzzle's position is not on the board";
    const auto hinted = [&] {
        auto s = board.shot();
        std::vector<int> cells;
        for (int k = 1; k <= 32; ++k)
            if (board.anyIn(*s, kCellPlaces[k][0], kCellPlaces[k][1], kButtonSide, kButtonSide, isHintColour))
                cells.push_back(k);
        return cells;
    };
    x.key("h");
    ASSERT_TRUE(waitUntil([&] { return hinted().size() == 1; }, 5s)) << "no hinted cell";
    const int first = hinted().front();
    // Framed in black as well, not told by its hue alone.
    EXPECT_GE(blackAt(board, *board.shot(), first), 2 * board.px(kButtonSide)) << "no frame round the hint";
    keepScreenshot(*board.shot(), scale, "hint");

    // Another free cell, clicked, then taken back.
    const int marks = count(marked);
    int other = 0;
    {
        auto s = board.shot();
        for (int k = 1; k <= 32 && !other; ++k)
            if (k != first && buttonShown(board, *s, k))
                other = k;
    }
    board.click(kCellPlaces[other][0] + kButtonSide / 2, kCellPlaces[other][1] + kButtonSide / 2);
    ASSERT_TRUE(waitUntil([&] { return count(marked) == marks + 1; }, 5s));
    EXPECT_TRUE(hinted().empty()) << "the hint outlived the move";
    x.chord("Control_L", "z");
    ASSERT_TRUE(waitUntil([&] {
        auto s = board.shot();
        return count(marked) == marks && buttonShown(board, *s, other);
    }, 5s)) << "Ctrl+Z did not take the move back";

    // The hints, followed with Space: a win in two of the person's moves.
    for (int move = 0; move < 2; ++move) {
        x.key("h");
        ASSERT_TRUE(waitUntil([&] { return hinted().size() == 1; }, 5s)) << "no hint for move " << move + 1;
        if (move == 0) {
            EXPECT_EQ(hinted().front(), first);
        }
        const int before = count(marked);
        x.key("space");
        if (move == 0) {
            ASSERT_TRUE(waitUntil([&] { return count(marked) == before + 2; }, 20s)) << "no reply";
        }
    }
    ASSERT_TRUE(waitUntil([&] { return playAgainShown(board, *board.shot()); }, 5s)) << "not solved in two";
    if (::testing::Test::HasFailure())
        keepScreenshot(*board.shot(), scale, "puzzle");
}

// The analysis' shade on cell k's button: 'W' dark green, 'D' white, 'L'
// light orange hatched, or 0 for none.
char shadeAt(const OnScreen& g, const Screenshot& s, int k)
{
    const double l = kCellPlaces[k][0] + 0.03, t = kCellPlaces[k][1] + 0.03, side = kButtonSide - 0.06;
    const int area = g.px(side) * g.px(side);
    // A number covers much of a winning or losing cell's face, none of a
    // drawing one's.
    const auto covers = [&](int part, const std::function<bool(Rgb)>& test) {
        return g.countIn(s, l, t, side, side, test) * part >= area;
    };
    if (covers(4, [](Rgb c) { return c == Rgb{0, 100, 60}; }))
        return 'W';
    if (covers(2, [](Rgb c) { return c == Rgb{255, 255, 255}; }))
        return 'D';
    if (covers(4, [](Rgb c) { return c == Rgb{255, 200, 150} || c == Rgb{205, 120, 40}; }))
        return 'L';
    return 0;
}

constexpr Rgb kReviewMark{255, 235, 170};


// The review's played cell: a light amber behind its mark, a quarter of
// the cell's box within its frames.
bool markedAt(const OnScreen& g, const Screenshot& s, int k)
{
    return g.countIn(s, kCellPlaces[k][0], kCellPlaces[k][1], kButtonSide, kLabelHeight,
                     [](Rgb c) { return c == kReviewMark; }) * 4 >= g.px(kButtonSide) * g.px(kLabelHeight);
}

// The contrast ratio of two colours as WCAG defines it, 1 to 21.
double contrast(Rgb a, Rgb b)
{
    const auto luminance = [](Rgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The result line's box.
inline constexpr TwipsBox kResultLine{360, 5160, 2295, 2655};
// In a review it makes room below it for the round's chart.
inline constexpr TwipsBox kReviewLine{360, 5160, 2295, 2220};

bool resultLineEmpty(const OnScreen& g, const Screenshot& s)
{
    const TwipsBox& b = kResultLine;
    return !g.anyIn(s, b.l(), b.t(), b.w(), b.h(), [](Rgb c) { return !isCyan(c); });
}

// The text drawn on the result line: every pixel that is not the cyan,
// the fully inked ones all of at least 4.5:1 contrast on it. Gives the
// least contrast of a text pixel of full ink, or 0 without text.
double resultLineContrast(const OnScreen& g, const Screenshot& s, const TwipsBox& b = kResultLine)
{
    double least = 21, inked = 0;
    for (int y = g.px(b.t()); y < g.px(b.t() + b.h()); ++y)
        for (int x = g.px(b.l()); x < g.px(b.l() + b.w()); ++x) {
            const Rgb c = s.at(x, y);
            // The text's own colour, not the softened edges of its strokes:
            // edges blend towards the cyan, and so lie nearer it in green.
            if (isCyan(c) || c.g > 60)
                continue;
            ++inked;
            least = std::min(least, contrast(c, Rgb{0, 255, 255}));
        }
    return inked > 20 ? least : 0;
}

// The marked cell as a person sees it: the least contrast of its mark's
// pixels of full colour against the amber, and whether any touches the
// focus frame's colour.
struct MarkSeen {
    double contrast = 0;
    bool touchesFrame = false;
};

MarkSeen markOnReviewMark(const OnScreen& g, const Screenshot& s, int k, bool x)
{
    const int left = g.px(kCellPlaces[k][0]), top = g.px(kCellPlaces[k][1]);
    const int w = g.px(kButtonSide), h = g.px(kLabelHeight);
    const auto frame = [](Rgb c) { return c.r > 150 && c.g < 60 && c.b > 150; };
    // The strokes' own colour, not their edges softened towards the amber.
    const auto mark = [x](Rgb c) { return x ? c.r > 200 && c.g < 40 && c.b < 40 : c.b > 200 && c.r < 40 && c.g < 40; };
    MarkSeen seen{21, false};
    int count = 0;
    for (int y = top; y < top + h; ++y)
        for (int xx = left; xx < left + w; ++xx) {
            const Rgb c = s.at(xx, y);
            if (!mark(c))
                continue;
            ++count;
            seen.contrast = std::min(seen.contrast, contrast(c, kReviewMark));
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    seen.touchesFrame = seen.touchesFrame || frame(s.at(xx + dx, y + dy));
        }
    if (count == 0)
        seen.contrast = 0;
    return seen;
}

// Two people with --coach, by real input: A shades every free cell with its
// value and a number, a move brings the next position's values and A takes
// them away; R opens the review at the last move, marked, Left and Home step
// back through the round, and Escape gives it back.
TEST_P(RealDisplay, AnalysisAndReviewByRealInput)
{
    const double scale = GetParam();
    Game game(x, scale, TESSARIND_PROGRAM, {"--coach"});
    const OnScreen board = game.startGame(game.waitStartWindow(), {"Ann", "Bob"});
    ASSERT_TRUE(waitUntil([&] { return boardReady(board); }, 10s));
    // Keys that find nothing to do say so on screen until the next key.
    for (const char* key : {"z", "r"}) {
        if (*key == 'z')
            x.chord("Control_L", "z");
        else
            x.key(key);
        ASSERT_TRUE(waitUntil([&] { return resultLineContrast(board, *board.shot()) >= 4.5; }, 5s))
            << "no note on screen for " << key;
        x.key("Shift_L");
        ASSERT_TRUE(waitUntil([&] { return resultLineEmpty(board, *board.shot()); }, 5s))
            << "the note for " << key << " stayed after the next key";
    }
    playRound(board, {1, 2, 10, 18});
    const auto shaded = [&](const std::vector<int>& played) {
        auto s = board.shot();
        for (int k = 1; k <= 32; ++k) {
            const bool isPlayed = std::find(played.begin(), played.end(), k) != played.end();
            if ((shadeAt(board, *s, k) != 0) == isPlayed)
                return false;
        }
        return true;
    };
    x.key("a");
    const bool allShaded = waitUntil([&] { return shaded({1, 2, 10, 18}); }, 30s);
    if (!allShaded)
        keepScreenshot(*board.shot(), scale, "analysis");
    ASSERT_TRUE(allShaded) << "not every free cell shaded";
    {
        // Every kind of shade in this position, a winning cell's number
        // in white on it.
        auto s = board.shot();
        std::string kinds;
        for (int k = 1; k <= 32; ++k)
            if (const char c = shadeAt(board, *s, k); c && kinds.find(c) == std::string::npos)
                kinds += c;
        std::sort(kinds.begin(), kinds.end());
        EXPECT_EQ(kinds, "DLW");
        int inked = 0;
        for (int k = 1; k <= 32; ++k)
            if (shadeAt(board, *s, k) == 'W')
                inked += board.anyIn(*s, kCellPlaces[k][0], kCellPlaces[k][1], kButtonSide, kButtonSide,
                                     [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; });
        EXPECT_GT(inked, 0) << "no number on a winning cell";
        // A drawing cell has its black sign, which a cell without value,
        // white as well, has not.
        for (int k = 1; k <= 32; ++k)
            if (shadeAt(board, *s, k) == 'D') {
                EXPECT_GE(blackAt(board, *s, k), board.px(kButtonSide) / 2) << "no sign on drawing cell " << k;
            }
        keepScreenshot(*s, scale, "analysis");
    }
    // L: the line of perfect play numbered on free cells in the movers'
    // light colours, the values gone meanwhile; Escape brings them back.
    const auto lineNumbers = [&](const Screenshot& s) {
        int cells = 0;
        for (int k = 1; k <= 32; ++k)
            cells += board.anyIn(s, kCellPlaces[k][0], kCellPlaces[k][1], kButtonSide, kButtonSide, [](Rgb c) {
                const auto near = [&](Rgb t) {
                    return std::abs(c.r - t.r) < 30 && std::abs(c.g - t.g) < 30 && std::abs(c.b - t.b) < 30;
                };
                return near(Rgb{230, 90, 90}) || near(Rgb{90, 90, 235});
            });
        return cells;
    };
    x.key("l");
    const bool lineShown = waitUntil([&] {
        auto s = board.shot();
        int valued = 0;
        for (int k = 1; k <= 32; ++k)
            valued += shadeAt(board, *s, k) == 'W' || shadeAt(board, *s, k) == 'L';
        return lineNumbers(*s) >= 5 && valued == 0;
    }, 10s);
    keepScreenshot(*board.shot(), scale, "line");
    ASSERT_TRUE(lineShown) << "no line numbered on the board: " << lineNumbers(*board.shot()) << " cells";
    x.key("Escape");
    ASSERT_TRUE(waitUntil([&] { return lineNumbers(*board.shot()) == 0 && shaded({1, 2, 10, 18}); }, 10s))
        << "Escape did not hide the line";
    board.click(kCellPlaces[3][0] + kButtonSide / 2, kCellPlaces[3][1] + kButtonSide / 2);
    ASSERT_TRUE(waitUntil([&] { return markShown(board, *board.shot(), 3, true); }, 5s)) << "no X on cell 3";
    ASSERT_TRUE(waitUntil([&] { return shaded({1, 2, 10, 18, 3}); }, 30s)) << "the next position not shaded";
    x.key("a");
    ASSERT_TRUE(waitUntil([&] {
        auto s = board.shot();
        for (int k = 1; k <= 32; ++k)
            if (shadeAt(board, *s, k))
                return false;
        return true;
    }, 5s)) << "shades left after the analysis was switched off";

    for (int k : {3, 4})
        EXPECT_EQ(blackAt(board, *board.shot(), k), 0) << "black on plain cell " << k;
    x.key("r");
    ASSERT_TRUE(waitUntil([&] { return markedAt(board, *board.shot(), 3); }, 10s)) << "the last move not marked";
    // The reviewed move is framed in black, seen on the cyan and the amber
    // alike, not only by its hue.
    EXPECT_GE(blackAt(board, *board.shot(), 3), 3 * board.px(kButtonSide)) << "no frame round the reviewed move";
    // The first Left tells the last move's own verdict, the next steps back.
    x.key("Left");
    x.key("Left");
    ASSERT_TRUE(waitUntil([&] {
        auto s = board.shot();
        return markedAt(board, *s, 18) && !markedAt(board, *s, 3) && buttonShown(board, *s, 3);
    }, 5s)) << "Left did not step back a move";
    x.key("Home");
    ASSERT_TRUE(waitUntil([&] {
        auto s = board.shot();
        for (int k : {1, 2, 10, 18, 3})
            if (!buttonShown(board, *s, k))
                return false;
        return true;
    }, 5s)) << "Home did not show the round's start";
    x.key("Escape");
    ASSERT_TRUE(waitUntil([&] {
        auto s = board.shot();
        for (int k : {1, 2, 10, 18, 3})
            if (buttonShown(board, *s, k) || markedAt(board, *s, k))
                return false;
        return markShown(board, *s, 3, true);
    }, 5s)) << "Escape did not give back the round";

    // Won by X on spoke 1: the review's lines are not in the winner's red,
    // and its marked cell keeps the X legible, clear of the focus frame.
    const std::vector<std::pair<int, bool>> toTheEnd = {{4, false}, {9, true}, {5, false}, {17, true}, {6, false}, {25, true}};
    for (const auto& [k, isX] : toTheEnd) {
        board.click(kCellPlaces[k][0] + kButtonSide / 2, kCellPlaces[k][1] + kButtonSide / 2);
        ASSERT_TRUE(waitUntil([&, k = k, isX = isX] { return markShown(board, *board.shot(), k, isX); }, 5s))
            << "no mark on cell " << k;
    }
    ASSERT_TRUE(waitUntil([&] { return playAgainShown(board, *board.shot()); }, 5s)) << "the round did not end";
    x.key("r");
    ASSERT_TRUE(waitUntil([&] { return markedAt(board, *board.shot(), 25); }, 10s)) << "the last move not marked";
    keepScreenshot(*board.shot(), scale, "review-summary");
    x.key("Left");
    ASSERT_TRUE(waitUntil([&] {
        auto s = board.shot();
        return markedAt(board, *s, 25) && resultLineContrast(board, *s, kReviewLine) >= 4.5;
    }, 5s)) << "the review's line is not of 4.5:1 on the cyan: "
            << resultLineContrast(board, *board.shot(), kReviewLine);
    {
        auto s = board.shot();
        const MarkSeen seen = markOnReviewMark(board, *s, 25, true);
        EXPECT_GE(seen.contrast, 3.0) << "the X on the review's mark";
        EXPECT_FALSE(seen.touchesFrame) << "the focus frame touches the X";
        keepScreenshot(*s, scale, "review");
    }

    // The chart below the result line: a click on move 2's point steps there.
    // The chart's plot: 20 px in from its left edge, its 336 px less that,
    // the key's 92 and 8 px of room, for a round of 32 moves.
    const auto chartPoint = [](int i) { return 0.25 + (20 + (336.0 - 20 - 92 - 8) * i / 32) / 96; };
    // On the curve where it passes the point: the first black pixel down
    // the point's column.
    double pointY = (7440 + 450) / 1440.0;
    {
        auto s = board.shot();
        const double pixel = 1.0 / (96 * scale);
        for (double y = 7440 / 1440.0; y < (7440 + 900) / 1440.0; y += pixel)
            if (board.countIn(*s, chartPoint(2), y, pixel, pixel, [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; })) {
                pointY = y + pixel / 2;
                break;
            }
    }
    board.click(chartPoint(2), pointY);
    ASSERT_TRUE(waitUntil([&] {
        auto s = board.shot();
        return markedAt(board, *s, 2) && !markedAt(board, *s, 25) && buttonShown(board, *s, 25);
    }, 5s)) << "a click on the chart did not step to move 2";

    // The round copied, a new round begun, and the copy pasted back: the
    // marks as the moves made them.
    x.chord("Control_L", "c");
    x.key("Escape");
    ASSERT_TRUE(waitUntil([&] { return markShown(board, *board.shot(), 25, true); }, 5s));
    board.click(kPlayAgainButton);
    ASSERT_TRUE(waitUntil([&] { return boardReady(board); }, 5s)) << "no new round";
    x.chord("Control_L", "v");
    ASSERT_TRUE(waitUntil([&] {
        auto s = board.shot();
        for (const auto& [k, isX] : std::vector<std::pair<int, bool>>{{1, true}, {2, false}, {25, true}, {6, false}})
            if (!markShown(board, *s, k, isX))
                return false;
        return playAgainShown(board, *s);
    }, 5s)) << "the pasted round is not on the board";
}

// A clipboard whose owner never answers holds Ctrl+V for one of the
// toolkit's waits, about 5 s, not one for each form of text it could ask
// for (three, 15 s); then the result line says why nothing was pasted, and
// the board takes moves again.
TEST_P(RealDisplay, ASilentClipboardHoldsAPasteForOneWait)
{
    Game game(x, GetParam(), TESSARIND_PROGRAM, {"--coach"});
    const OnScreen board = game.startGame(game.waitStartWindow(), {"Ann", "Bob"});
    ASSERT_TRUE(waitUntil([&] { return boardReady(board); }, 10s));
    x.holdClipboardSilently();
    x.chord("Control_L", "v");
    EXPECT_TRUE(waitUntil([&] { return resultLineContrast(board, *board.shot()) >= 4.5; }, 10s))
        << "no note within two of the toolkit's waits";
    board.click(kCellPlaces[1][0] + kButtonSide / 2, kCellPlaces[1][1] + kButtonSide / 2);
    EXPECT_TRUE(waitUntil([&] { return markShown(board, *board.shot(), 1, true); }, 5s)) << "no X on cell 1";
}

// The fixed texts as a person sees them at every common scale: no ink of a
// text within 2 device pixels of its control's frame or edge, so nothing of
// it is cut off, the calligraphic face's swashes included.
class FixedTexts : public ::testing::TestWithParam<double> {
protected:
    XSession x;
};

// Dark pixels of text, not the lighter grey of a button's frame or the
// softened edges of a stroke.
bool isInk(Rgb c) { return std::max({c.r, c.g, c.b}) < 110; }

// The ink of the text in a control's box (inches); the failure names the
// first ink pixel within 2 pixels of the box's inside edge, which for a
// button is its frame, `frame` pixels wide. A label's text starts at its
// box's left and top edges, as the design places it, so there only the
// outermost pixels must be free (`fromCorner`).
std::string inkTooClose(const OnScreen& w, const Screenshot& s, double l, double t, double width, double h,
                        int frame, const std::string& what, bool fromCorner = false)
{
    const int margin = 2, leading = fromCorner ? 1 : margin;
    const int left = w.px(l) + frame, top = w.px(t) + frame;
    const int right = w.px(l + width) - 1 - frame, bottom = w.px(t + h) - 1 - frame;
    int inkSeen = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (!isInk(s.at(x, y)))
                continue;
            ++inkSeen;
            if (x < left + leading || x > right - margin || y < top + leading || y > bottom - margin)
                return what + ": ink at " + std::to_string(x - w.px(l)) + "," + std::to_string(y - w.px(t))
                    + " of its " + std::to_string(w.px(l + width) - w.px(l)) + "x"
                    + std::to_string(w.px(t + h) - w.px(t)) + " box";
        }
    if (inkSeen < 20)
        return what + ": no text seen";
    return {};
}

TEST_P(FixedTexts, KeepClearOfTheirEdgesOnScreen)
{
    const double scale = GetParam();
    Game game(x, scale, TESSARIND_PROGRAM);
    const OnScreen start = game.waitStartWindow();
    // Painted: cyan where the window and each label begin, and the button's
    // grey face with its text.
    ASSERT_TRUE(waitUntil([&] {
        auto s = start.shot();
        bool painted = isCyan(s->at(start.px(0.2), start.px(5.7)))
            && start.anyIn(*s, kStartButton.l(), kStartButton.t(), kStartButton.w(), kStartButton.h(), isLightGrey)
            && start.anyIn(*s, kStartButton.l(), kStartButton.t(), kStartButton.w(), kStartButton.h(), isInk);
        for (const TwipsBox& label : kStartLabels)
            painted = painted && isCyan(s->at(start.px(label.l()), start.px(label.t())));
        return painted;
    }, 5s));
    {
        auto s = start.shot();
        keepScreenshot(*s, scale, "start-window");
        const int frame = static_cast<int>(std::ceil(2 * scale));
        EXPECT_EQ(inkTooClose(start, *s, kStartButton.l(), kStartButton.t(), kStartButton.w(),
                              kStartButton.h(), frame, "Start Game"), "");
        for (const TwipsBox& label : kStartLabels)
            EXPECT_EQ(inkTooClose(start, *s, label.l(), label.t(), label.w(), label.h(), 0,
                                  "start window label at " + std::to_string(label.top), true), "");
    }
    const OnScreen board = game.startGame(start, {"Ann", "Bob"});
    ASSERT_TRUE(waitUntil([&] { return boardReady(board); }, 5s));
    playRound(board, kSpokeWinForX);
    ASSERT_TRUE(waitUntil([&] { return playAgainShown(board, *board.shot()); }, 5s));
    auto s = board.shot();
    keepScreenshot(*s, scale, "game-window");
    const int frame = static_cast<int>(std::ceil(2 * scale));
    EXPECT_EQ(inkTooClose(board, *s, kPlayAgainButton.l(), kPlayAgainButton.t(), kPlayAgainButton.w(),
                          kPlayAgainButton.h(), frame, "PLAY AGAIN"), "");
    EXPECT_EQ(inkTooClose(board, *s, kQuitButton.l(), kQuitButton.t(), kQuitButton.w(), kQuitButton.h(), frame,
                          "QUIT"), "");
}

INSTANTIATE_TEST_SUITE_P(Scale, FixedTexts, ::testing::Values(1.0, 1.25, 1.5, 2.0),
                         [](const auto& info) { return "x" + std::to_string(int(info.param * 100)); });

// Output that cannot be written is an error with the system's reason.
TEST(CommandLine, AFailedWriteIsAnError)
{
    const std::string errors = ::testing::TempDir() + "tessarind-write-" + std::to_string(getpid()) + ".txt";
    for (const char* redirect : {">/dev/full", ">&-"}) {
        for (const char* option : {"--help", "--version"}) {
            const std::string command = std::string(TESSARIND_PROGRAM) + " " + option + " " + redirect
                + " 2>" + errors;
            const int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status)) << command;
            EXPECT_EQ(WEXITSTATUS(status), 1) << command;
            std::ifstream in(errors);
            std::string line;
            std::getline(in, line);
            EXPECT_EQ(line, std::string("tessarind: write error: ")
                          + (redirect[1] == '/' ? "No space left on device" : "Bad file descriptor"))
                << command;
        }
    }
    std::remove(errors.c_str());
}

INSTANTIATE_TEST_SUITE_P(Scale, RealDisplay, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return info.param == 1.0 ? "x1" : "x2"; });

} // namespace
