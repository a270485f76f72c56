// The built program as a blind player meets it: on a private X display and
// session bus, with the accessibility bus and registry that Debian's
// at-spi2-core starts there, the real Orca speaks through a recording
// speech-dispatcher, and what it says is checked by meaning. Beside it an
// AT-SPI client records every event and, for each focus change, the name
// and description at that moment: where the focus goes, and how many events
// a move costs. Rounds are played by keys only.
#include "game_screen.h"
#include "orca_session.h"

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

// How long any wait here holds: on two busy cores, with the sanitizers'
// unwinding slowing every allocation, the computer's first move has once
// taken over 10 s to be heard. A wait that is met ends at once.
constexpr std::chrono::milliseconds kPatience = 30s;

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
    std::optional<Heard> nextFocus(std::chrono::milliseconds timeout = kPatience)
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
    static void SetUpTestSuite()
    {
        x_ = new XSession;
        orca_ = new OrcaSession(*x_, TESSARIND_ORCA_LAUNCHER);
    }
    static void TearDownTestSuite()
    {
        delete orca_;
        orca_ = nullptr;
        delete x_;
        x_ = nullptr;
    }
    XSession& x() { return *x_; }
    Listener& listener() { return Listener::on(*x_); }
    OrcaSession& orca() { return *orca_; }

    // What Orca says from `from` on, once it matches `pattern`; fails the
    // test with everything said since when it does not.
    std::string hear(const std::string& pattern, std::size_t from, std::chrono::milliseconds timeout = kPatience)
    {
        auto heard = orca().waitFor(std::regex(pattern), from, timeout);
        if (!heard) {
            ADD_FAILURE() << "not heard: " << pattern << "\nheard since: " << orca().spoken().substr(from);
            return {};
        }
        return *heard;
    }

    // Types the name into the prompt and presses Return, holding it until
    // the prompt has gone. While a screen reader listens for keys, Qt keeps
    // a copy of each key until the accessibility registry has answered for
    // it, and never frees the copy of a key whose widget has gone by then:
    // a release sent with the press reaches the prompt, which Return closes
    // before the registry answers for the release when it answers slowly. A
    // key held as a person holds it is released on the window that follows.
    // Gives where the speech stood before Return.
    std::size_t answerPrompt(Window prompt, const char* name)
    {
        x().typeText(name);
        const std::size_t from = orca().mark();
        x().keyDown("Return");
        EXPECT_TRUE(waitUntil([&] {
            const auto shown = x().findWindow("tessarind-prompt");
            return !shown || *shown != prompt;
        }, kPatience)) << "Return did not close the name prompt";
        x().keyUp("Return");
        return from;
    }

    // Starts a game for one person: "Start Game" by key, the one name
    // prompt answered; gives where the speech stood before the board came up.
    std::size_t startAs(Game& game, const char* name)
    {
        game.waitStartWindow();
        EXPECT_TRUE(listener().nextFocus());
        x().key("Return");
        const auto prompt = x().waitWindow("tessarind-prompt", kPatience);
        EXPECT_TRUE(prompt) << "no name prompt";
        if (!prompt)
            return 0;
        return answerPrompt(*prompt, name);
    }

    // "Start Game" by key, on the start window with the focus, and both
    // name prompts answered, "Ann" and "Bob"; gives where the speech stood
    // before the board came up.
    std::size_t startAsPair()
    {
        x().key("Return");
        const auto first = x().waitWindow("tessarind-prompt", kPatience);
        EXPECT_TRUE(first) << "no first name prompt";
        if (!first)
            return 0;
        answerPrompt(*first, "Ann");
        const auto second = x().waitWindow("tessarind-prompt", kPatience, {*first});
        EXPECT_TRUE(second) << "no second name prompt";
        if (!second)
            return 0;
        return answerPrompt(*second, "Bob");
    }

    // QUIT by the pointer, which ends the program with status 0. A key would
    // leave its release behind in Qt's queue for the screen reader, which
    // Qt does not free at exit.
    void quitByPointer(Game& game)
    {
        listener().settle();
        const auto window = x().findWindow("tessarind-game");
        ASSERT_TRUE(window);
        OnScreen{x(), *window, 1.0}.click(kQuitButton);
        const auto status = game.process().waitExit(kPatience);
        ASSERT_TRUE(status) << "QUIT did not end the program";
        EXPECT_EQ(*status, 0) << "the program said: " << game.output();
    }

    static inline XSession* x_ = nullptr;
    static inline OrcaSession* orca_ = nullptr;
};

const std::vector<std::string> kAccessible = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};

std::string place(int k)
{
    return "ring " + std::to_string((k - 1) / 8 + 1) + ", spoke " + std::to_string((k - 1) % 8 + 1);
}
std::string cellName(int k) { return "Cell " + std::to_string(k) + ", " + place(k); }
// A played cell: its mark first.
std::string playedName(int k, const std::string& mark) { return mark + ", cell " + std::to_string(k) + ", " + place(k); }

// About 15 characters a second: Orca's default rate.
constexpr std::size_t kCharactersPerSecond = 15;
constexpr std::size_t kCharactersIn20s = 20 * kCharactersPerSecond;

// The seconds of speech, at that rate, from the start of `heard` to the end
// of `pattern`'s first match in it (or to its start, with `toStart`): an upper
// bound, as news that comes sooner may cut speech short.
double speechSecondsTo(const std::string& heard, const std::string& pattern, bool toStart = false)
{
    std::smatch m;
    if (!std::regex_search(heard, m, std::regex(pattern)))
        return 1e9;
    const auto end = m.position(0) + (toStart ? 0 : m.length(0));
    return static_cast<double>(end) / kCharactersPerSecond;
}

int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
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
    const std::size_t atStart = orca().mark();
    Game game(x(), 1.0, TESSARIND_PROGRAM, {}, kAccessible);
    game.waitStartWindow();
    // The start window is read in full: "Start Game" carries the rules, one
    // sentence each.
    auto start = l.nextFocus();
    ASSERT_TRUE(start) << "no focus event: is the program on the accessibility bus?";
    EXPECT_EQ(start->name, "Start Game");
    hear("Start Game push button\\. To win: 4 in a row within a \"pizza slice\"\\. 4 in a row within a concentric "
         "circle\\. 4 in a \"spiral\": starting at the innermost circle, move out and over 1 cell each time\\. "
         "Please e-mail any bugs to: \\S+@",
         atStart);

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

    std::size_t beforeBoard = 0;
    ASSERT_NO_FATAL_FAILURE(beforeBoard = startAsPair());

    // The board comes up with who has which mark and whose turn it is, heard
    // within 20 seconds of speech; how the cells are named comes after.
    const std::string board = hear("Ann plays (X|O), Bob plays (X|O)\\. Turn: (Ann|Bob), X\\. .*Ring 1 is the rim", beforeBoard);
    std::smatch marks;
    ASSERT_TRUE(std::regex_search(board, marks, std::regex("Ann plays (X|O), Bob plays (X|O)\\. Turn: (Ann|Bob), X")))
        << board;
    EXPECT_LE(std::size_t(marks.position(0) + marks.length(0)), kCharactersIn20s) << board;
    const std::string xPlayer = marks[1] == "X" ? "Ann" : "Bob", oPlayer = marks[1] == "X" ? "Bob" : "Ann";
    EXPECT_EQ(marks[3], xPlayer);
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
    int heardPlayedCells = 0;
    for (std::size_t i = 0; i < round.size(); ++i) {
        const bool xMoves = i % 2 == 0;
        const std::string mark = xMoves ? "X" : "O";
        for (const char* key : round[i].keys) {
            auto h = keyAndHear(x(), l, key);
            ASSERT_TRUE(h) << "no focus change for " << key << " before move " << i + 1;
            // The cursor visits played cells too: their mark comes first.
            if (h->name.rfind("X, ", 0) == 0 || h->name.rfind("O, ", 0) == 0) {
                ++heardPlayedCells;
                EXPECT_EQ(h->name.find("Turn"), std::string::npos) << "stale news on a played cell: " << h->name;
            }
        }
        ASSERT_EQ(l.heard.back().name, cellName(round[i].cell)) << "move " << i + 1;
        l.settle();
        const std::size_t before = l.events;
        const std::size_t spokenBefore = orca().mark();
        auto h = keyAndHear(x(), l, "space");
        ASSERT_TRUE(h) << "move " << i + 1 << " was not heard";
        if (i + 1 < round.size()) {
            // The cell with its mark, then whose turn it is with their mark.
            const std::string next = (xMoves ? oPlayer : xPlayer) + ", " + (xMoves ? "O" : "X");
            EXPECT_EQ(h->name, playedName(round[i].cell, mark) + ". Turn: " + next);
            hear(playedName(round[i].cell, mark) + "\\. Turn: " + next, spokenBefore);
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
            hear("PLAY AGAIN push button\\. " + playedName(1, "X") + "\\. " + xPlayer
                     + " wins with a spoke line: cells 1, 9, 17, 25",
                 spokenBefore);
            EXPECT_LE(h->eventsBefore - before, 50u) << "events before the result";
            // Nothing after it takes the focus away.
            l.settle();
            EXPECT_EQ(l.heard.back().name, "PLAY AGAIN");
        }
    }
    // The moves to 4 and to 1 pass played cells: 2 once, then 2 and 3, then 3 and 2.
    EXPECT_EQ(heardPlayedCells, 6);

    // The next round tells its marks and turn, but not again how the cells
    // are named; a played cell visited again says its mark and place only.
    const std::size_t beforeNext = orca().mark();
    x().key("Return");
    hear("Ann plays (X|O), Bob plays (X|O)\\. Turn: (Ann|Bob), X", beforeNext);
    EXPECT_EQ(count(orca().spoken().substr(atStart), "Ring 1 is the rim"), 1) << orca().spoken().substr(atStart);

    quitByPointer(game);
}

// Moves the focus right from wherever it is to the next free cell, and
// gives that cell; 0 if none is reached.
int toFreeCell(XSession& x, Listener& l)
{
    for (int tries = 0; tries < 40; ++tries) {
        std::smatch m;
        const std::string name = l.heard.empty() ? std::string() : l.heard.back().name;
        if (std::regex_match(name, m, std::regex("Cell ([0-9]+), ring [1-4], spoke [1-8]")))
            return std::stoi(m[1]);
        // A full ring, or the focus elsewhere: Tab goes on to a free cell.
        if (!keyAndHear(x, l, tries % 8 == 7 ? "Tab" : "Right"))
            return 0;
    }
    return 0;
}

TEST_F(ScreenReader, AgainstTheComputerEveryMoveIsHeardAndAHeldQuitHolds)
{
    Listener& l = listener();
    l.heard.clear();
    Game game(x(), 1.0, TESSARIND_PROGRAM, {"--computer", "--level", "easy"}, kAccessible);
    std::size_t roundStart = 0;
    ASSERT_NO_FATAL_FAILURE(roundStart = startAs(game, "Ann"));

    // Rounds until one has been begun by each side: the first player is drawn.
    bool personBegan = false, computerBegan = false, menuHeard = false;
    for (int round = 0; round < 10; ++round) {
        // Who has which mark, before or with the computer's first move.
        std::smatch marks;
        const std::string opening = hear("Ann plays (X|O), Computer plays (X|O)\\.", roundStart);
        ASSERT_TRUE(std::regex_search(opening, marks, std::regex("Ann plays (X|O), Computer plays (X|O)\\.")));
        const std::string ann = marks[1], computer = marks[2];
        const std::string computersMove = "The computer's move: " + computer + ", cell ([0-9]+), ring [1-4], spoke [1-8]";
        if (computer == "X") {
            computerBegan = true;
            hear(computersMove + "\\. (Ann plays O, Computer plays X\\. )?Turn: Ann, O", roundStart);
        } else {
            personBegan = true;
            hear("Turn: Ann, X", roundStart);
        }
        // The person's turn has come to the board.
        ASSERT_TRUE(l.pump(kPatience, [&] {
            const Heard& last = l.heard.empty() ? Heard{} : l.heard.back();
            return (last.name + last.description).find("Turn: Ann") != std::string::npos;
        }));
        l.settle();
        if (!menuHeard && computer == "O") {
            // Nothing to take back yet; and the menu is named each time it opens.
            menuHeard = true;
            std::size_t from = orca().mark();
            x().chord("Control_L", "z");
            hear("Nothing to take back", from);
            for (int opening = 0; opening < 2; ++opening) {
                from = orca().mark();
                x().key("Menu");
                hear("Game menu\\. .*Hint", from);
                x().key("Escape");
                l.settle();
            }
        }

        std::string result;
        int computerMoves = 0, personMoves = 0;
        for (int turn = 0; turn < 20 && result.empty(); ++turn) {
            const int at = toFreeCell(x(), l);
            ASSERT_NE(at, 0) << "no free cell reached";
            l.settle();
            const std::size_t beforeMove = orca().mark();
            auto h = keyAndHear(x(), l, "space");
            ASSERT_TRUE(h);
            ++personMoves;
            if (h->name == "PLAY AGAIN") {
                result = hear("(Ann|Computer) wins with (a spiral|a spoke line|a ring line): cells [0-9]+, [0-9]+, [0-9]+, "
                              "[0-9]+|You're both winners",
                              beforeMove);
                break;
            }
            // The person's move: the cell and mark; the computer's move
            // tells the turn.
            EXPECT_EQ(h->name, playedName(at, ann));
            auto c = l.nextFocus();
            ASSERT_TRUE(c) << "the computer's move took no focus";
            if (c->name == "PLAY AGAIN") {
                // The computer's move ended the round: it counts too.
                result = hear("The computer's move: .*Computer wins with|You're both winners", beforeMove);
                ++computerMoves;
                break;
            }
            // The computer's: that it is the computer's, the cell and mark,
            // and the person's turn, after the person's move said once.
            const std::string replied = hear(playedName(at, ann) + ".*" + computersMove + "\\. Turn: Ann, " + ann,
                                             beforeMove);
            EXPECT_EQ(count(replied, "cell " + std::to_string(at) + ","), 1) << replied;
            // The person's turn again within 8 s of their key.
            EXPECT_LE(speechSecondsTo(replied, "Turn: Ann, " + ann, true), 8.0) << replied;
            ++computerMoves;
        }
        // A line takes four marks of one side, by which the other has three.
        EXPECT_GE(personMoves + computerMoves + (computer == "X" ? 1 : 0), 7)
            << "round " << round + 1 << ": " << personMoves << " and " << computerMoves << " moves; heard: "
            << orca().spoken().substr(roundStart);
        EXPECT_FALSE(result.empty());
        if (personBegan && computerBegan)
            break;
        l.settle();
        roundStart = orca().mark();
        x().key("Return");
    }
    EXPECT_TRUE(personBegan && computerBegan) << "ten rounds and one side always began";
    EXPECT_EQ(count(orca().spoken().substr(roundStart), "Ring 1 is the rim"), 0);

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
        EXPECT_TRUE(std::regex_match(h->name, std::regex("The computer's move: X, cell [0-9]+, ring [1-4], spoke [1-8]\\. "
                                                         "Ann plays O, Computer plays X\\. Turn: Ann, O")))
            << h->name;
        // The next cell round the ring is free: the computer has one mark.
        auto next = keyAndHear(x(), l, "Right");
        ASSERT_TRUE(next);
        ASSERT_EQ(next->name.rfind("Cell ", 0), 0u) << next->name;
    }
    const int before = computersMarks();
    auto moved = keyAndHear(x(), l, "space");
    ASSERT_TRUE(moved);
    const auto [qx, qy] = board.at(kQuitButton.centreX(), kQuitButton.centreY());
    const std::size_t beforeQuit = orca().mark();
    x().press(qx, qy);
    auto quit = l.nextFocus();
    ASSERT_TRUE(quit);
    ASSERT_EQ(quit->name, "QUIT");
    const std::size_t focusChanges = l.heard.size();
    ASSERT_TRUE(l.pump(kPatience, [&] { return computersMarks() > before; })) << "the computer did not move";
    l.settle();
    EXPECT_EQ(l.heard.size(), focusChanges) << "the computer's move took the focus: " << l.heard.back().name;
    // It is heard all the same.
    hear("The computer's move: " + std::string(computerIsX ? "X" : "O") + ", cell [0-9]+, ring [1-4], spoke [1-8]\\. "
         "Turn: Ann, " + (computerIsX ? "O" : "X"),
         beforeQuit);
    x().release();
    const auto status = game.process().waitExit(kPatience);
    ASSERT_TRUE(status) << "the held QUIT did not end the program";
    EXPECT_EQ(*status, 0) << "the program said: " << game.output();
}

// A puzzle by ear: its start with the moves left, a hint asked twice on the
// cell it names, a missed move told at once, the take-back of the move and
// the reply, then the win followed through to "Solved" and the tally.
TEST_F(ScreenReader, APuzzleIsHeardThroughToSolved)
{
    Listener& l = listener();
    l.heard.clear();
    Game game(x(), 1.0, TESSARIND_PROGRAM, {"--puzzle", "--win-in", "2"}, kAccessible);
    std::size_t from = 0;
    ASSERT_NO_FATAL_FAILURE(from = startAs(game, "Ann"));
    std::smatch m;
    const std::string opening = hear("Ann plays (X|O), Computer plays (X|O)\\. Turn: Ann, (X|O)\\. Win in 2", from);
    ASSERT_TRUE(std::regex_search(opening, m, std::regex("Ann plays (X|O), Computer plays (X|O)")));
    const std::string ann = m[1], computer = m[2];
    l.settle();

    const auto askHint = [&](const std::string& moves) {
        const std::size_t at = orca().mark();
        x().key("h");
        const std::string heard = hear("Hint: cell ([0-9]+) wins in " + moves, at);
        std::smatch hint;
        return std::regex_search(heard, hint, std::regex("Hint: cell ([0-9]+)")) ? std::stoi(hint[1]) : 0;
    };
    const int keeping = askHint("2 moves");
    ASSERT_NE(keeping, 0);
    ASSERT_TRUE(l.pump(kPatience, [&] { return !l.heard.empty() && l.heard.back().name == cellName(keeping); }));
    l.settle();
    // Asked again where the focus already is: heard all the same.
    EXPECT_EQ(askHint("2 moves"), keeping);

    // Any other cell misses the only forced win.
    ASSERT_TRUE(keyAndHear(x(), l, "Right"));
    const int other = toFreeCell(x(), l);
    ASSERT_NE(other, 0);
    ASSERT_NE(other, keeping);
    l.settle();
    from = orca().mark();
    x().key("space");
    // The miss is told with the move, and with the reply's turn when the
    // round goes on; a reply that ends the round tells the loss instead.
    hear("Missed: cell " + std::to_string(keeping) + " won in 2|Computer wins", from);
    const std::string reply = hear(playedName(other, ann) + ".*The computer's move: " + computer
                                       + ", cell ([0-9]+), ring [1-4], spoke [1-8]\\.",
                                   from);
    ASSERT_TRUE(std::regex_search(reply, m, std::regex("The computer's move: [XO], cell ([0-9]+),")));
    const int replied = std::stoi(m[1]);
    // When the round goes on, the person's turn begins within 8 s of the key.
    const std::string turn = "Turn: Ann, " + ann;
    const std::string missTurn = hear("The computer's move: .*(" + turn + "|Computer wins)", from);
    if (missTurn.find("Computer wins") == std::string::npos) {
        EXPECT_LE(speechSecondsTo(missTurn, turn, true), 8.0) << missTurn;
    }
    l.settle();

    // The take-back names both moves it removes.
    from = orca().mark();
    x().chord("Control_L", "z");
    hear("Taken back: your " + ann + " on cell " + std::to_string(other) + " and the computer's reply, " + computer
             + " on cell " + std::to_string(replied) + "\\. Turn: Ann, " + ann + "\\. Win in 2",
         from);
    l.settle();

    // The forced win, followed by hints.
    EXPECT_EQ(askHint("2 moves"), keeping);
    l.settle();
    from = orca().mark();
    x().key("space");
    // The count-down is told once, with the move; the reply tells the turn.
    hear(playedName(keeping, ann) + "\\. Win in 1", from);
    const std::string forced =
        hear("The computer's move: " + computer + ", cell [0-9]+, ring [1-4], spoke [1-8]\\. Turn: Ann, " + ann, from);
    EXPECT_LE(speechSecondsTo(forced, "Turn: Ann, " + ann, true), 8.0) << forced;  // as after the miss
    l.settle();
    const std::string afterReply = orca().spoken().substr(from);
    EXPECT_EQ(afterReply.find("Win in 1", afterReply.find("The computer's move")), std::string::npos) << afterReply;
    ASSERT_TRUE(l.pump(kPatience, [&] {
        return !l.heard.empty() && l.heard.back().name.find("The computer's move") != std::string::npos;
    }));
    l.settle();
    const int last = askHint("1 move");
    ASSERT_NE(last, 0);
    l.settle();
    from = orca().mark();
    x().key("space");
    hear("PLAY AGAIN push button\\. " + playedName(last, ann) + "\\. Solved: Ann wins with (a spiral|a spoke line|a ring "
         "line): cells [0-9, ]+\\. Puzzles solved: 1 of 1",
         from);
    quitByPointer(game);
}

// Two people with --coach, by ear: the analysis' summary when it is switched
// on and a cell's value where the focus comes; the review's summary, a step
// back, the start, the copied moves, and the round given back.
TEST_F(ScreenReader, TheAnalysisAndTheReviewAreHeard)
{
    Listener& l = listener();
    l.heard.clear();
    Game game(x(), 1.0, TESSARIND_PROGRAM, {"--coach"}, kAccessible);
    game.waitStartWindow();
    ASSERT_TRUE(l.nextFocus());
    std::size_t from = 0;
    ASSERT_NO_FATAL_FAILURE(from = startAsPair());
    std::smatch m;
    const std::string opening = hear("Turn: (Ann|Bob), X", from);
    ASSERT_TRUE(std::regex_search(opening, m, std::regex("Turn: (Ann|Bob), X")));
    const std::string xPlayer = m[1];
    l.settle();
    // X 1, O 2, X 10, O 18: X to move, with cells that win, draw and lose.
    for (const char* key : {"space", "Right", "space", "Down", "space", "Down", "space"}) {
        ASSERT_TRUE(keyAndHear(x(), l, key)) << key;
        l.settle(200ms);
    }
    l.settle();
    from = orca().mark();
    x().key("a");
    hear("Analysis: 21 cells win, 5 cells draw, 2 cells lose", from);
    l.settle();
    // A cell's value right after its number, and no turn on every cell.
    from = orca().mark();
    x().key("Right");
    const std::string value = hear("Cell 19: draws, ring 3, spoke 3 push button", from);
    EXPECT_EQ(value.find("Turn:"), std::string::npos) << value;
    l.settle();

    const std::string verdict = "(best|a slower win|a quicker loss|a mistake|a blunder)";
    const std::string oPlayer = xPlayer == "Ann" ? "Bob" : "Ann";
    // X plays it: a draw where X had a win, the round's one mistake.
    from = orca().mark();
    x().key("space");
    hear(playedName(19, "X"), from);
    l.settle();
    from = orca().mark();
    x().key("r");
    // Each player's moves, and where the round turned, told where the
    // focus is already.
    hear(std::string("Ann: [0-9]+ (best|slower win|quicker loss|mistake).*; Bob: [0-9]+ ")
             + "(best|slower win|quicker loss|mistake).*\\. The round turned at move 5, " + xPlayer + "'s mistake",
         from);
    l.settle();
    // Left gives the last move's own verdict first, where the focus is
    // already, then the one before; each names its cell once.
    from = orca().mark();
    x().key("Left");
    hear("Move 5, " + xPlayer + ", cell 19: a mistake, the win became a draw", from);
    l.settle();
    from = orca().mark();
    x().key("Left");
    hear(playedName(18, "O") + "\\. Move 4, " + oPlayer + ": " + verdict, from);
    l.settle();
    from = orca().mark();
    x().key("Home");
    hear(cellName(1) + " push button\\. The start of the round", from);
    l.settle();
    // The mistake tried again: its player against the computer, told what
    // to find; Escape brings the review back at it.
    from = orca().mark();
    x().key("t");
    const std::string tried = hear("Mistake 1 of [0-9]+, move 5: find the move that keeps the win\\. Escape leaves\\. "
                                       + xPlayer + " plays X, Computer plays O\\. Turn: " + xPlayer + ", X",
                                   from);
    // The prompt first, within 3 s of the key.
    EXPECT_LE(speechSecondsTo(tried, "Mistake 1 of", true), 3.0) << tried;
    l.settle();
    from = orca().mark();
    x().key("Escape");
    hear(playedName(19, "X") + "\\. Move 5, " + xPlayer + ": a mistake", from);
    l.settle();
    // L: the line of perfect play after the mistake, told once; Escape
    // hides it and the review stays.
    from = orca().mark();
    x().key("l");
    hear("After cell 19, (a draw on the full board|(Ann|Bob) wins in [0-9]+ moves?): [0-9, ]+( and [0-9]+ more)?", from);
    l.settle();
    x().key("Escape");
    l.settle();
    from = orca().mark();
    x().chord("Control_L", "c");
    hear("Moves copied: 1 2 10 18 19", from);
    l.settle();
    from = orca().mark();
    x().key("Escape");
    hear("Review closed\\. Turn: " + oPlayer + ", O", from);
    quitByPointer(game);
}

} // namespace
