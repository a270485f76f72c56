// The built program on a private X display, driven from outside with real
// pointer and key input, checked from what the screen shows.
#include "x_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <unistd.h>

using namespace e2e;

namespace {

// Left and top of each cell in inches, as the board's layout tables give them.
constexpr double kCellPlaces[33][2] = {
    {0, 0},
    {5.810, 0.595}, {7.055, 1.840}, {7.055, 3.600}, {5.810, 4.845},
    {4.050, 4.845}, {2.805, 3.600}, {2.805, 1.840}, {4.050, 0.595},
    {5.523, 1.288}, {6.362, 2.127}, {6.362, 3.313}, {5.523, 4.152},
    {4.337, 4.152}, {3.498, 3.313}, {3.498, 2.127}, {4.337, 1.288},
    {5.255, 1.935}, {5.715, 2.395}, {5.715, 3.045}, {5.255, 3.505},
    {4.605, 3.505}, {4.145, 3.045}, {4.145, 2.395}, {4.605, 1.935},
    {5.056, 2.415}, {5.235, 2.594}, {5.235, 2.846}, {5.056, 3.025},
    {4.804, 3.025}, {4.625, 2.846}, {4.625, 2.594}, {4.804, 2.415}};

constexpr double twips(int t) { return t / 1440.0; }
constexpr double kButtonSide = twips(255);
constexpr double kLabelHeight = twips(375);

const std::vector<int> kSpokeWinForX = {25, 2, 17, 3, 9, 4, 1};
const std::vector<int> kDrawnRound = {3,  1,  5,  2,  7,  4,  9,  6,  10, 8,  11,
                                      12, 13, 16, 14, 17, 15, 18, 20, 19, 24, 21,
                                      25, 22, 27, 23, 29, 26, 30, 28, 31, 32};

bool isCyan(Rgb c) { return c == Rgb{0, 255, 255}; }
bool isRed(Rgb c) { return c.r > 180 && c.g < 80 && c.b < 80; }
bool isBlue(Rgb c) { return c.b > 180 && c.r < 80 && c.g < 80; }
bool isLightGrey(Rgb c)
{
    return c.r >= 200 && c.r < 255 && std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12;
}

std::vector<std::string> programEnvironment(const XSession& x, double scale)
{
    std::vector<std::string> env = {"DISPLAY=" + x.displayName(), "PATH=/usr/bin:/bin",
                                    "HOME=/tmp", "XDG_RUNTIME_DIR=/tmp/tessarind-e2e-runtime",
                                    "QT_QPA_PLATFORM=xcb",
                                    "QT_SCALE_FACTOR=" + std::to_string(scale)};
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* v = std::getenv(name))
            env.push_back(std::string(name) + "=" + v);
    return env;
}

// One window of the program as it stands on the screen: inches in the
// design become screen pixels through the window's corner and the scale.
struct OnScreen {
    XSession& x;
    Window window;
    double scale;

    int px(double inches) const { return static_cast<int>(std::lround(inches * 96 * scale)); }
    std::pair<int, int> at(double left, double top) const
    {
        const auto [ox, oy] = x.origin(window);
        return {ox + px(left), oy + px(top)};
    }
    void click(double left, double top) const
    {
        const auto [sx, sy] = at(left, top);
        x.click(sx, sy);
    }
    std::unique_ptr<Screenshot> shot() const
    {
        const auto [ox, oy] = x.origin(window);
        return std::make_unique<Screenshot>(x.display(), ox, oy, px(8.25), px(5.896));
    }
    // Any pixel in the box (inches) for which the test holds.
    bool anyIn(const Screenshot& s, double l, double t, double w, double h,
               const std::function<bool(Rgb)>& test) const
    {
        return s.anyIn(px(l), px(t), px(w), px(h), test);
    }
    int countIn(const Screenshot& s, double l, double t, double w, double h,
                const std::function<bool(Rgb)>& test) const
    {
        int n = 0;
        for (int j = px(t); j < px(t + h); ++j)
            for (int i = px(l); i < px(l + w); ++i)
                n += test(s.at(i, j));
        return n;
    }
};

class Game {
public:
    Game(XSession& x, double scale)
        : x_(x), scale_(scale), process_({TESSARIND_PROGRAM}, programEnvironment(x, scale))
    {
    }

    Process& process() { return process_; }

    OnScreen waitStartWindow()
    {
        auto w = x_.waitWindow("tessarind-start", 20s);
        if (!w)
            throw std::runtime_error("the start window did not come up");
        return {x_, *w, scale_};
    }

    // Presses "Start Game" and answers both prompts: with the given names
    // and Return, or with Escape when `names` is empty.
    OnScreen startGame(const OnScreen& start, const std::vector<std::string>& names)
    {
        start.click(twips(4080 + 3375 / 2), twips(2640 + 1815 / 2));
        std::vector<Window> seen;
        for (int i = 0; i < 2; ++i) {
            auto prompt = x_.waitWindow("tessarind-prompt", 10s, seen);
            if (!prompt)
                throw std::runtime_error("name prompt " + std::to_string(i + 1) + " did not come up");
            seen.push_back(*prompt);
            if (x_.findWindow("tessarind-game"))
                throw std::runtime_error("the game window came up before the prompts were answered");
            if (names.empty()) {
                x_.key("Escape");
            } else {
                x_.typeText(names[i]);
                x_.key("Return");
            }
        }
        auto w = x_.waitWindow("tessarind-game", 10s);
        if (!w)
            throw std::runtime_error("the game window did not come up");
        return {x_, *w, scale_};
    }

private:
    XSession& x_;
    double scale_;
    Process process_;
};

bool buttonShown(const OnScreen& g, const Screenshot& s, int k)
{
    const int inside = g.countIn(s, kCellPlaces[k][0] + 0.03, kCellPlaces[k][1] + 0.03,
                                 kButtonSide - 0.06, kButtonSide - 0.06, isLightGrey);
    const int area = g.px(kButtonSide - 0.06) * g.px(kButtonSide - 0.06);
    return inside * 10 >= area * 3;
}

bool markShown(const OnScreen& g, const Screenshot& s, int k, bool x)
{
    return g.anyIn(s, kCellPlaces[k][0], kCellPlaces[k][1], kButtonSide, kLabelHeight,
                   x ? isRed : isBlue);
}

bool playAgainShown(const OnScreen& g, const Screenshot& s)
{
    return g.anyIn(s, twips(1680), twips(360), twips(2055), twips(975),
                   [](Rgb c) { return !isCyan(c); });
}

bool boardReady(const OnScreen& g)
{
    auto s = g.shot();
    if (!g.anyIn(*s, 5.0 - 0.02, 0.15 - 0.02, 0.04, 0.04, [](Rgb c) { return c == Rgb{0, 0, 0}; }))
        return false;
    for (int k = 1; k <= 32; ++k)
        if (!buttonShown(g, *s, k))
            return false;
    return true;
}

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
    Game game(x, scale);
    const OnScreen start = game.waitStartWindow();
    EXPECT_TRUE(waitUntil(
        [&] {
            auto s = start.shot();
            return isCyan(s->at(start.px(0.2), start.px(5.7)))
                && start.anyIn(*s, twips(4080), twips(2640), twips(3375), twips(1815), isLightGrey);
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

    board.click(twips(1680 + 2055 / 2), twips(360 + 975 / 2));
    ASSERT_TRUE(waitUntil([&] { return boardReady(board) && !playAgainShown(board, *board.shot()); }, 5s));

    playRound(board, kDrawnRound);
    ASSERT_TRUE(waitUntil([&] { return playAgainShown(board, *board.shot()); }, 5s));

    // The disabled start window refuses the close request: the game goes on.
    x.requestClose(start.window);
    board.click(twips(1680 + 2055 / 2), twips(360 + 975 / 2));
    ASSERT_TRUE(waitUntil([&] { return boardReady(board); }, 5s));
    EXPECT_TRUE(x.viewable(start.window));
    // Nor does it take a click.
    start.click(twips(4080 + 3375 / 2), twips(2640 + 1815 / 2));
    EXPECT_FALSE(x.waitWindow("tessarind-prompt", 300ms));

    board.click(twips(600 + 975 / 2), twips(360 + 375 / 2));  // QUIT
    const auto status = game.process().waitExit(10s);
    ASSERT_TRUE(status) << "QUIT did not end the program";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(game.process().groupEmpty());
}

TEST_P(RealDisplay, CancelledPromptsStillStartTheGameAndTheCloseBoxEndsIt)
{
    Game game(x, GetParam());
    const OnScreen board = game.startGame(game.waitStartWindow(), {});
    ASSERT_TRUE(waitUntil([&] { return boardReady(board); }, 5s));
    playRound(board, {5, 6});
    x.requestClose(board.window);
    const auto status = game.process().waitExit(10s);
    ASSERT_TRUE(status) << "closing the game window did not end the program";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(game.process().groupEmpty());
}

TEST_P(RealDisplay, ClosingTheStartWindowBeforeStartEndsTheProgram)
{
    Game game(x, GetParam());
    const OnScreen start = game.waitStartWindow();
    x.requestClose(start.window);
    const auto status = game.process().waitExit(10s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
}

struct NoDisplayCase {
    const char* name;
    std::vector<std::string> env;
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
    std::remove(output.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Program, WithoutADisplay,
    ::testing::Values(NoDisplayCase{"no_DISPLAY_set", {}},
                      NoDisplayCase{"DISPLAY_names_no_server", {"DISPLAY=:4242"}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Scale, RealDisplay, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return info.param == 1.0 ? "x1" : "x2"; });

} // namespace
