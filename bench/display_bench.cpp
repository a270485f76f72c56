// Start-up, board-ready and click-to-paint times of the built program on a
// private Xvfb display, with a bare Qt window as the floor, driven with real
// X input, and the resident memory of each as a user's tools show it, read
// from outside the moment the window is on screen. Prints medians, extremes
// and ratios. Give it the program as installed and a floor built with the
// same flags, both stripped, for the figures a user would see.
#include <X11/Xlib.h>

#include "game_screen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <thread>

#include <poll.h>

using namespace e2e;

namespace {

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
    std::vector<double> values;
    double median() const
    {
        auto v = values;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
};


// The resident memory as a user's tools show it (VmRSS), and its parts:
// the process's own, the files it maps (libraries, fonts, the program), and
// the memory it shares with the X server, the window's pixels among it.
struct Resident {
    long total, anonymous, files, shared;
};

Resident resident(int pid)
{
    using tessarind::testing::statusKiB;
    const std::string p = std::to_string(pid);
    return {statusKiB("VmRSS", p), statusKiB("RssAnon", p), statusKiB("RssFile", p), statusKiB("RssShmem", p)};
}

struct StartUp {
    double mapped, painted;
    Resident shown;  // the moment its window is mapped and painted
    long later;      // one second after that
};

// From exec to the first top-level window being mapped, to its first pixel
// being painted; the resident memory once the window is on screen, mapped
// and painted, and one second later.
StartUp startUp(XSession& x, const std::string& program)
{
    Display* d = x.display();
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, True);  // drop what came before

    const auto start = Clock::now();
    Process p({program}, programEnvironment(x, 1.0));
    Window window = 0;
    Clock::time_point mapped{};
    while (!window) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && e.xmap.event == root && !window) {
                window = e.xmap.window;
                mapped = Clock::now();
            }
        }
        if (window)
            break;
        pollfd pfd{ConnectionNumber(d), POLLIN, 0};
        poll(&pfd, 1, 1);
        if (Clock::now() - start > 20s)
            throw std::runtime_error(program + " mapped no window");
    }
    XSelectInput(d, root, NoEventMask);
    const auto origin = x.origin(window);
    const int ox = origin.first, oy = origin.second;
    // Before its first paint the window shows the black root beneath it.
    if (!waitUntil([&] { return !(Screenshot(d, ox + 4, oy + 4, 1, 1).at(0, 0) == Rgb{0, 0, 0}); },
                   20s, 100us))
        throw std::runtime_error(program + " never painted");
    const auto painted = Clock::now();
    const Resident shown = resident(p.pid());
    std::this_thread::sleep_for(1s);
    return {ms(mapped - start), ms(painted - start), shown, tessarind::testing::residentKiB(std::to_string(p.pid()))};
}

void printRow(const char* what, const Figures& game, const Figures& floor, const char* unit)
{
    std::printf("%-34s game median %8.1f (min %8.1f, max %8.1f) %s | floor median %8.1f (min %8.1f, "
                "max %8.1f) | game/floor %.2f\n",
                what, game.median(), game.min(), game.max(), unit, floor.median(), floor.min(),
                floor.max(), game.median() / floor.median());
}

// From the Return that answers the second prompt to the board with its 32
// cells on screen, then a round of 32 real clicks, each to its painted mark.
void boardAndClicks(XSession& x, const std::string& program, Figures& ready, Figures& clicks)
{
    Game game(x, 1.0, program);
    const OnScreen start = game.waitStartWindow();
    start.click(kStartButton);
    auto first = x.waitWindow("tessarind-prompt", 10s);
    if (!first)
        throw std::runtime_error("no first prompt");
    x.typeText("Ann");
    x.key("Return");
    if (!x.waitWindow("tessarind-prompt", 10s, {*first}))
        throw std::runtime_error("no second prompt");
    x.typeText("Bob");
    const auto answered = Clock::now();
    x.key("Return");
    auto window = x.waitWindow("tessarind-game", 10s, {}, 200us);
    if (!window)
        throw std::runtime_error("no game window");
    const OnScreen board{x, *window, 1.0};
    if (!waitUntil([&] { return boardReady(board); }, 10s, 200us))
        throw std::runtime_error("the board never became ready");
    ready.values.push_back(ms(Clock::now() - answered));

    if (clicks.values.empty()) {
        const auto [ox, oy] = x.origin(*window);
        for (std::size_t i = 0; i < kDrawnRound.size(); ++i) {
            const int k = kDrawnRound[i];
            const auto test = i % 2 == 0 ? isRed : isBlue;
            const int l = ox + board.px(kCellPlaces[k][0]), t = oy + board.px(kCellPlaces[k][1]);
            const int w = board.px(kButtonSide), h = board.px(kLabelHeight);
            const auto clicked = Clock::now();
            board.click(kCellPlaces[k][0] + kButtonSide / 2, kCellPlaces[k][1] + kButtonSide / 2);
            if (!waitUntil([&] { return Screenshot(x.display(), l, t, w, h).anyIn(0, 0, w, h, test); },
                           5s, 50us))
                throw std::runtime_error("no mark painted in cell " + std::to_string(k));
            clicks.values.push_back(ms(Clock::now() - clicked));
        }
    }
    board.click(kQuitButton);
    game.process().waitExit(10s);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GAME FLOOR [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1], floorProgram = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 11;
    std::printf("cores: %u, runs: %d\n", std::thread::hardware_concurrency(), runs);

    // Index 0 the game, 1 the floor, run in turn.
    std::array<Figures, 2> map, paint, rss, anonymous, files, shared, later;
    {
        XSession bare(false);
        for (int i = 0; i < runs; ++i)
            for (int k : {0, 1}) {
                const StartUp s = startUp(bare, k == 0 ? program : floorProgram);
                map[k].values.push_back(s.mapped);
                paint[k].values.push_back(s.painted);
                rss[k].values.push_back(s.shown.total / 1024.0);
                anonymous[k].values.push_back(s.shown.anonymous / 1024.0);
                files[k].values.push_back(s.shown.files / 1024.0);
                shared[k].values.push_back(s.shown.shared / 1024.0);
                later[k].values.push_back(s.later / 1024.0);
            }
    }
    printRow("start window mapped", map[0], map[1], "ms");
    printRow("start window first painted", paint[0], paint[1], "ms");
    printRow("resident once on screen (VmRSS)", rss[0], rss[1], "MiB");
    printRow("  of it the process's own", anonymous[0], anonymous[1], "MiB");
    printRow("  of it mapped files", files[0], files[1], "MiB");
    printRow("  of it shared with X", shared[0], shared[1], "MiB");
    printRow("resident 1 s later", later[0], later[1], "MiB");

    Figures ready, clicks;
    XSession withWm;
    for (int i = 0; i < runs; ++i)
        boardAndClicks(withWm, program, ready, clicks);
    std::printf("%-34s median %.1f ms (min %.1f, max %.1f)\n", "board ready after second prompt",
                ready.median(), ready.min(), ready.max());
    std::printf("%-34s median %.2f ms, max %.2f ms over %zu clicks\n", "click to painted mark",
                clicks.median(), clicks.max(), clicks.values.size());
    return 0;
}
