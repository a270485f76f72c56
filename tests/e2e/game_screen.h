// The game as it stands on a real X display: where its controls are on the
// screen, worked out from the design's inch and twip figures, and what the
// pixels there say.
#pragma once

#include "positions.h"
#include "x_session.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace e2e {

using tessarind::testing::kCellPlaces;
using tessarind::testing::kDrawnRound;
using tessarind::testing::kSpokeWinForX;

constexpr double twips(int t) { return t / 1440.0; }

// A control's design-time box in twips.
struct TwipsBox {
    int left, top, width, height;
    double l() const { return twips(left); }
    double t() const { return twips(top); }
    double w() const { return twips(width); }
    double h() const { return twips(height); }
    double centreX() const { return twips(left) + twips(width) / 2; }
    double centreY() const { return twips(top) + twips(height) / 2; }
};

inline constexpr TwipsBox kStartButton{4080, 2640, 3375, 1815};
inline constexpr TwipsBox kPlayAgainButton{1680, 360, 2055, 975};
inline constexpr TwipsBox kQuitButton{600, 360, 975, 375};
// The start window's labels: the rules, "To win:" and the contact line.
inline constexpr TwipsBox kStartLabels[] = {
    {3720, 720, 4815, 375}, {3720, 1080, 4815, 375}, {4560, 360, 4815, 375}, {3720, 1440, 4815, 615},
    {3000, 5280, 5895, 375}};
constexpr double kButtonSide = twips(255);
constexpr double kLabelHeight = twips(375);



inline bool isCyan(Rgb c) { return c == Rgb{0, 255, 255}; }
inline bool isRed(Rgb c) { return c.r > 180 && c.g < 80 && c.b < 80; }
inline bool isBlue(Rgb c) { return c.b > 180 && c.r < 80 && c.g < 80; }
inline bool isLightGrey(Rgb c)
{
    return c.r >= 200 && c.r < 255 && std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12;
}

inline std::vector<std::string> programEnvironment(const XSession& x, double scale)
{
    std::vector<std::string> env = {"DISPLAY=" + x.displayName(), "PATH=/usr/bin:/bin",
                                    "HOME=/tmp", "XDG_RUNTIME_DIR=/tmp/tessarind-e2e-runtime",
                                    "QT_QPA_PLATFORM=xcb", "DBUS_SESSION_BUS_ADDRESS=" + x.busAddress(),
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
    void click(const TwipsBox& box) const { click(box.centreX(), box.centreY()); }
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

// True when the window's icon, at some size, holds the board's cyan: the
// game's icon, not the toolkit's or the window manager's.
inline bool carriesTheGameIcon(XSession& x, Window w)
{
    const std::vector<unsigned long> data = x.iconData(w);
    for (std::size_t i = 0; i + 2 <= data.size();) {
        const std::size_t size = data[i] * data[i + 1];
        for (std::size_t p = i + 2; p < i + 2 + size && p < data.size(); ++p)
            if ((data[p] & 0xFFFFFFFF) == 0xFF00FFFF)
                return true;
        i += 2 + size;
    }
    return false;
}

class Game {
public:
    // The program's own output goes to a file, shown when a step fails.
    // `environment` is added to what every run of the program gets.
    Game(XSession& x, double scale, const std::string& program, std::vector<std::string> options = {},
         const std::vector<std::string>& environment = {})
        : x_(x), scale_(scale), log_(logPath()),
          process_(commandLine(program, std::move(options)), withMore(programEnvironment(x, scale), environment),
                   -1, log_)
    {
    }
    ~Game() { std::remove(log_.c_str()); }

    std::string output() const
    {
        std::ifstream in(log_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    Process& process() { return process_; }
    // For each name prompt that came up, in order: whether it carried the
    // game's icon.
    const std::vector<bool>& promptIcons() const { return promptIcons_; }

    OnScreen waitStartWindow()
    {
        auto w = x_.waitWindow("tessarind-start", 20s);
        if (!w)
            throw std::runtime_error("the start window did not come up; the program said: " + output()
                                     + "; its state: " + processState() + "; the windows:"
                                     + x_.describeWindows() + "; the window manager: "
                                     + x_.describeWindowManager());
        return {x_, *w, scale_};
    }

    // Presses "Start Game" and answers the prompts (two, or one against the
    // computer): with the given names and Return, or with Escape when
    // `names` is empty.
    OnScreen startGame(const OnScreen& start, const std::vector<std::string>& names, int prompts = 2)
    {
        start.click(kStartButton);
        std::vector<Window> seen;
        for (int i = 0; i < prompts; ++i) {
            auto prompt = x_.waitWindow("tessarind-prompt", 10s, seen);
            if (!prompt)
                throw std::runtime_error("name prompt " + std::to_string(i + 1) + " did not come up");
            seen.push_back(*prompt);
            promptIcons_.push_back(carriesTheGameIcon(x_, *prompt));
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
    static std::vector<std::string> withMore(std::vector<std::string> env, const std::vector<std::string>& more)
    {
        env.insert(env.end(), more.begin(), more.end());
        return env;
    }

    static std::vector<std::string> commandLine(const std::string& program, std::vector<std::string> options)
    {
        options.insert(options.begin(), program);
        return options;
    }

    std::string processState() const
    {
        std::ifstream stat("/proc/" + std::to_string(process_.pid()) + "/stat");
        std::ifstream wchan("/proc/" + std::to_string(process_.pid()) + "/wchan");
        std::string s, w;
        std::getline(stat, s);
        std::getline(wchan, w);
        return s.substr(0, 60) + " waiting in " + w;
    }

    static std::string logPath()
    {
        static int n = 0;
        return "/tmp/tessarind-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++n) + ".log";
    }

    XSession& x_;
    double scale_;
    std::string log_;
    Process process_;
    std::vector<bool> promptIcons_;
};



inline bool buttonShown(const OnScreen& g, const Screenshot& s, int k)
{
    const int inside = g.countIn(s, kCellPlaces[k][0] + 0.03, kCellPlaces[k][1] + 0.03,
                                 kButtonSide - 0.06, kButtonSide - 0.06, isLightGrey);
    const int area = g.px(kButtonSide - 0.06) * g.px(kButtonSide - 0.06);
    return inside * 10 >= area * 3;
}

inline bool markShown(const OnScreen& g, const Screenshot& s, int k, bool x)
{
    return g.anyIn(s, kCellPlaces[k][0], kCellPlaces[k][1], kButtonSide, kLabelHeight,
                   x ? isRed : isBlue);
}

inline bool playAgainShown(const OnScreen& g, const Screenshot& s)
{
    const TwipsBox& b = kPlayAgainButton;
    return g.anyIn(s, b.l(), b.t(), b.w(), b.h(),
                   [](Rgb c) { return !isCyan(c); });
}

inline bool boardReady(const OnScreen& g)
{
    auto s = g.shot();
    if (!g.anyIn(*s, 5.0 - 0.02, 0.15 - 0.02, 0.04, 0.04, [](Rgb c) { return c == Rgb{0, 0, 0}; }))
        return false;
    for (int k = 1; k <= 32; ++k)
        if (!buttonShown(g, *s, k))
            return false;
    return true;
}

} // namespace e2e
