// The built program as a screen reader meets it: on a private X display and
// session bus, with the accessibility bus and registry that Debian's
// at-spi2-core starts there, an AT-SPI client records every event and, for
// each focus change, the name and description it reads at that moment:
// what a screen reader speaks. Rounds are played by keys only.
#include "game_screen.h"

#include <atspi/atspi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace e2e;

namespace {

struct Heard {
    std::string name, description;
    std::size_t eventsBefore;  // events of any kind recorded before this focus change
};

// The AT-SPI client: one per process, on the display's session bus.
class Listener {
public:
    static Listener& on(XSession& x)
    {
        static Listener listener(x);
        return listener;
    }

    std::vector<Heard> heard;
    std::size_t events = 0;
    std::vector<std::string> types;  // of every event, with its source's name

    // Dispatches the client's events for a while, or until `until` holds.
    bool pump(std::chrono::milliseconds timeout, const std::function<bool()>& until = {})
    {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            if (until && until())
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return until ? until() : true;
    }
    // Waits for the next focus change and gives it.
    std::optional<Heard> nextFocus(std::chrono::milliseconds timeout = 10s)
    {
        const std::size_t seen = heard.size();
        if (!pump(timeout, [&] { return heard.size() > seen; }))
            return std::nullopt;
        return heard[seen];
    }
    // Waits until no event has come for `quiet`.
    void settle(std::chrono::milliseconds quiet = 400ms)
    {
        std::size_t last = events;
        auto since = Clock::now();
        while (Clock::now() - since < quiet) {
            pump(20ms);
            if (events != last) {
                last = events;
                since = Clock::now();
            }
        }
    }

private:
    explicit Listener(XSession& x)
    {
        // The client finds the accessibility bus through the session bus.
        setenv("DBUS_SESSION_BUS_ADDRESS", x.busAddress().c_str(), 1);
        setenv("DISPLAY", x.displayName().c_str(), 1);
        atspi_init();
        listener_ = atspi_event_listener_new(&Listener::received, this, nullptr);
        for (const char* type : {"object:", "window:", "focus:"})
            atspi_event_listener_register(listener_, type, nullptr);
    }

    static void received(AtspiEvent* event, void* self)
    {
        auto* l = static_cast<Listener*>(self);
        const std::string type = event->type ? event->type : "";
        if (type == "object:state-changed:focused" && event->detail1 == 1 && event->source) {
            gchar* name = atspi_accessible_get_name(event->source, nullptr);
            gchar* description = atspi_accessible_get_description(event->source, nullptr);
            l->heard.push_back({name ? name : "", description ? description : "", l->events});
            g_free(name);
            g_free(description);
        }
        ++l->events;
        gchar* source = event->source ? atspi_accessible_get_name(event->source, nullptr) : nullptr;
        l->types.push_back(type + " " + std::to_string(event->detail1) + " [" + (source ? source : "") + "]");
        g_free(source);
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    }

    AtspiEventListener* listener_ = nullptr;
};

class ScreenReader : public ::testing::Test {
protected:
    static void SetUpTestSuite() { x_ = new XSession; }
    static void TearDownTestSuite()
    {
        delete x_;
        x_ = nullptr;
    }
    XSession& x() { return *x_; }
    Listener& listener() { return Listener::on(*x_); }

    static inline XSession* x_ = nullptr;
};

const std::vector<std::string> kAccessible = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};

std::string cellName(int k)
{
    return "Cell " + std::to_string(k) + ", ring " + std::to_string((k - 1) / 8 + 1) + ", spoke "
        + std::to_string((k - 1) % 8 + 1);
}

// Sends a key and gives the focus change it brings.
std::optional<Heard> keyAndHear(XSession& x, Listener& l, const char* key, bool shift = false)
{
    x.key(key, shift);
    return l.nextFocus();
}

TEST_F(ScreenReader, TwoPlayersHearEveryMoveTheCursorAndTheResult)
{
    Listener& l = listener();
    Game game(x(), 1.0, TESSARIND_PROGRAM, {}, kAccessible);
    game.waitStartWindow();
    // The start window is read in full: "Start Game" carries the rules.
    auto start = l.nextFocus();
    ASSERT_TRUE(start) << "no focus event: is the program on the accessibility bus?";
    EXPECT_EQ(start->name, "Start Game");
    EXPECT_NE(start->description.find("4 in a row within a \"pizza slice\""), std::string::npos) << start->description;
    EXPECT_NE(start->description.find("Please e-mail any bugs to:"), std::string::npos) << start->description;

    // The program's windows are frames with their titles.
    std::vector<std::string> frames;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    for (int a = 0; a < atspi_accessible_get_child_count(desktop, nullptr); ++a) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, a, nullptr);
        if (!app)
            continue;
        for (int w = 0; w < atspi_accessible_get_child_count(app, nullptr); ++w) {
            AtspiAccessible* window = atspi_accessible_get_child_at_index(app, w, nullptr);
            if (!window)
                continue;
            gchar* name = atspi_accessible_get_name(window, nullptr);
            if (atspi_accessible_get_role(window, nullptr) == ATSPI_ROLE_FRAME)
                frames.push_back(name ? name : "");
            g_free(name);
            g_object_unref(window);
        }
        g_object_unref(app);
    }
    g_object_unref(desktop);
    EXPECT_NE(std::find(frames.begin(), frames.end(), "Tessarind"), frames.end());

    x().key("Return");
    ASSERT_TRUE(x().waitWindow("tessarind-prompt", 10s));
    x().typeText("Ann");
    x().key("Return");
    ASSERT_TRUE(waitUntil([&] { return x().findWindow("tessarind-prompt").has_value(); }, 10s));
    std::this_thread::sleep_for(200ms);
    x().typeText("Bob");
    x().key("Return");

    // The board comes up explained, with who has which mark.
    std::optional<Heard> first;
    ASSERT_TRUE(l.pump(10s, [&] {
        for (const Heard& h : l.heard)
            if (h.name == cellName(1))
                first = h;
        return first.has_value();
    }));
    EXPECT_NE(first->description.find("Ring 1 is the rim and ring 4 the centre"), std::string::npos);
    std::smatch marks;
    ASSERT_TRUE(std::regex_search(first->description, marks, std::regex("Ann plays (X|O), Bob plays (X|O)\\.")))
        << first->description;
    const std::string annMark = marks[1], bobMark = marks[2];
    const std::string xPlayer = annMark == "X" ? "Ann" : "Bob", oPlayer = annMark == "X" ? "Bob" : "Ann";
    EXPECT_NE(first->description.find("Turn: " + xPlayer + ", X"), std::string::npos) << first->description;
    l.settle();

    // X wins along spoke 1 (cells 25, 17, 9, 1) while O takes 2, 3 and 4.
    struct Step {
        std::vector<const char*> keys;  // to the cell, from where the focus is
        int cell;
    };
    const std::vector<Step> round = {
        {{"Down", "Down", "Down"}, 25}, {{"Up", "Up", "Up", "Right"}, 2}, {{"Left", "Down", "Down"}, 17},
        {{"Up", "Up", "Right", "Right"}, 3}, {{"Left", "Left", "Down"}, 9},
        {{"Up", "Right", "Right", "Right"}, 4}, {{"Left", "Left", "Left"}, 1},
    };
    std::vector<int> played;
    int heardPlayedCells = 0;
    for (std::size_t i = 0; i < round.size(); ++i) {
        const bool xMoves = i % 2 == 0;
        const std::string mark = xMoves ? "X" : "O";
        for (const char* key : round[i].keys) {
            auto h = keyAndHear(x(), l, key);
            ASSERT_TRUE(h) << "no focus change for " << key << " before move " << i + 1;
            // The cursor visits played cells too: their mark is in the name.
            if (h->name.find(": X") != std::string::npos || h->name.find(": O") != std::string::npos)
                ++heardPlayedCells;
        }
        ASSERT_EQ(l.heard.back().name, cellName(round[i].cell)) << "move " << i + 1;
        l.settle();
        const std::size_t before = l.events;
        auto h = keyAndHear(x(), l, "space");
        ASSERT_TRUE(h) << "move " << i + 1 << " was not heard";
        if (i + 1 < round.size()) {
            EXPECT_EQ(h->name, cellName(round[i].cell) + ": " + mark);
            EXPECT_EQ(h->description, "Turn: " + (xMoves ? oPlayer : xPlayer) + ", " + (xMoves ? "O" : "X"));
            l.settle();
            EXPECT_LE(l.events - before, 10u) << "events for move " << i + 1 << ":" << [&] {
                std::string all;
                for (std::size_t e = before; e < l.types.size(); ++e)
                    all += "\n  " + l.types[e];
                return all;
            }();
        } else {
            // The result: the winner, the kind of line and its four cells.
            EXPECT_EQ(h->name, "PLAY AGAIN");
            EXPECT_NE(h->description.find(xPlayer + " wins with a spoke line: cells 1, 9, 17, 25"), std::string::npos)
                << h->description;
            EXPECT_LE(h->eventsBefore - before, 50u) << "events before the result";
            // Nothing after it takes the focus away.
            l.settle();
            EXPECT_EQ(l.heard.back().name, "PLAY AGAIN");
        }
        played.push_back(round[i].cell);
    }
    // The moves to 4 and to 1 pass played cells: 2 once, then 2 and 3, then 3 and 2.
    EXPECT_EQ(heardPlayedCells, 6);
    x().key("Escape");
    game.process().kill();
}

TEST_F(ScreenReader, AgainstTheComputerEveryMoveIsHeardAndAHeldQuitHolds)
{
    Listener& l = listener();
    l.heard.clear();
    Game game(x(), 1.0, TESSARIND_PROGRAM, {"--computer", "--level", "easy"}, kAccessible);
    game.waitStartWindow();
    ASSERT_TRUE(l.nextFocus());
    x().key("Return");
    ASSERT_TRUE(x().waitWindow("tessarind-prompt", 10s));
    x().typeText("Ann");
    x().key("Return");
    ASSERT_TRUE(l.pump(10s, [&] { return !l.heard.empty() && l.heard.back().name == cellName(1); }));
    std::smatch marks;
    const std::string firstDescription = l.heard.back().description;
    ASSERT_TRUE(std::regex_search(firstDescription, marks, std::regex("Ann plays (X|O), Computer plays (X|O)\\.")));
    const std::string ann = marks[1], computer = marks[2];

    const std::regex computersMove("Cell ([0-9]+), ring [1-4], spoke [1-8]: " + computer);
    int computerMoves = 0, personMoves = 0;
    std::vector<bool> taken(33, false);
    const auto heardComputer = [&](const Heard& h) {
        std::smatch m;
        if (!std::regex_match(h.name, m, computersMove))
            return false;
        EXPECT_EQ(h.description, "The computer's move. Turn: Ann, " + ann);
        taken[std::stoi(m[1])] = true;
        ++computerMoves;
        return true;
    };
    std::string result;
    // The computer may begin: its move is then the first thing heard.
    if (computer == "X") {
        auto h = l.nextFocus();
        ASSERT_TRUE(h);
        ASSERT_TRUE(heardComputer(*h)) << h->name;
    }
    for (int turn = 0; turn < 20 && result.empty(); ++turn) {
        // Right from wherever the focus is to the next free cell.
        int at = 0;
        for (int tries = 0; tries < 40; ++tries) {
            const Heard& now = l.heard.back();
            std::smatch m;
            if (std::regex_match(now.name, m, std::regex("Cell ([0-9]+), ring [1-4], spoke [1-8]"))) {
                at = std::stoi(m[1]);
                break;
            }
            // A full ring, or the focus elsewhere: Tab goes on to a free cell.
            auto h = keyAndHear(x(), l, tries % 8 == 7 ? "Tab" : "Right");
            ASSERT_TRUE(h);
        }
        ASSERT_NE(at, 0) << "no free cell reached";
        auto h = keyAndHear(x(), l, "space");
        ASSERT_TRUE(h);
        ++personMoves;
        taken[at] = true;
        if (h->name == "PLAY AGAIN") {
            result = h->description;
            break;
        }
        EXPECT_EQ(h->name, cellName(at) + ": " + ann);
        EXPECT_EQ(h->description, "Turn: Computer, " + computer);
        auto c = l.nextFocus();
        ASSERT_TRUE(c) << "the computer's move was not heard";
        if (c->name == "PLAY AGAIN") {
            result = c->description;
            break;
        }
        ASSERT_TRUE(heardComputer(*c)) << c->name;
    }
    EXPECT_GE(personMoves, 4);
    EXPECT_GE(computerMoves, 3);
    EXPECT_TRUE(std::regex_search(result, std::regex("(Ann|Computer) wins with (a spiral|a spoke line|a ring line): "
                                                     "cells [0-9]+, [0-9]+, [0-9]+, [0-9]+$"))
                || result.find("You're both winners") != std::string::npos)
        << result;

    // A new round: once the person has moved, QUIT pressed in the
    // computer's pause and held until its mark is on screen keeps the focus
    // and, released, still ends the program.
    l.settle();
    x().key("Return");
    auto up = l.nextFocus();
    ASSERT_TRUE(up);
    ASSERT_EQ(up->name, cellName(1));
    const auto window = x().findWindow("tessarind-game");
    ASSERT_TRUE(window);
    const OnScreen board{x(), *window, 1.0};
    const bool computerIsX = up->description.find("Computer plays X") != std::string::npos;
    const auto computersMarks = [&] {
        auto shot = board.shot();
        int n = 0;
        for (int k = 1; k <= 32; ++k)
            n += markShown(board, *shot, k, computerIsX);
        return n;
    };
    if (computerIsX) {
        // The marks are drawn afresh each round: now the computer begins.
        auto h = l.nextFocus();
        ASSERT_TRUE(h);
        EXPECT_TRUE(std::regex_match(h->name, std::regex("Cell [0-9]+, ring [1-4], spoke [1-8]: X"))) << h->name;
        EXPECT_EQ(h->description, "The computer's move. Turn: Ann, O");
        // The next cell round the ring is free: the computer has one mark.
        auto next = keyAndHear(x(), l, "Right");
        ASSERT_TRUE(next);
        ASSERT_EQ(next->name.find(": "), std::string::npos) << next->name;
    }
    const int before = computersMarks();
    auto moved = keyAndHear(x(), l, "space");
    ASSERT_TRUE(moved);
    const auto [qx, qy] = board.at(kQuitButton.centreX(), kQuitButton.centreY());
    x().press(qx, qy);
    auto quit = l.nextFocus();
    ASSERT_TRUE(quit);
    ASSERT_EQ(quit->name, "QUIT");
    const std::size_t focusChanges = l.heard.size();
    ASSERT_TRUE(l.pump(10s, [&] { return computersMarks() > before; })) << "the computer did not move";
    l.settle();
    EXPECT_EQ(l.heard.size(), focusChanges) << "the computer's move took the focus: " << l.heard.back().name;
    x().release();
    const auto status = game.process().waitExit(10s);
    ASSERT_TRUE(status) << "the held QUIT did not end the program";
    EXPECT_EQ(*status, 0) << "the program said: " << game.output();
}

} // namespace
