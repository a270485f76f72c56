/*
 * Turns the argument list into a ParsedOptions in two passes. The first walks the arguments with a
 * Reader: the game's own options are recorded in a Seen, Qt's are rewritten into the toolkit list,
 * and the first error stops the walk. The second, settle(), runs only when no argument failed and
 * decides how the recorded options go together, so their order on the command line does not matter
 * there. Errors travel as an optional text, empty meaning success.
 */
#include "options.h"

#include "puzzles.h"

#include <array>

namespace tessarind::ui {
namespace {

// The default length, the default level and the allowed lengths are written out here as text, so a
// change to settle() or to the limits must be repeated here.
constexpr const char* kHelp =
    "Usage: tessarind [options]\n"
    "Four in a row on a round board. Without options, two people play at one window.\n"
    "\n"
    "Options:\n"
    "  -h, --help       Show this help and exit.\n"
    "  -v, --version    Show the version and exit.\n"
    "  --computer       Play against the computer (medium level unless --level says).\n"
    "  --level <level>  The computer's level: easy, medium or perfect.\n"
    "  --puzzle         Solve puzzles against the perfect computer: a forced win\n"
    "                   to find, in 3 moves unless --win-in says.\n"
    "  --win-in <n>     The puzzles' length in your own moves: 2, 3, 4 or 5.\n"
    "  --coach          Hints (H), take-backs (Ctrl+Z), the analysis of every\n"
    "                   free cell (A), the review of the round (R) and a\n"
    "                   round pasted in (Ctrl+V) in the two-player game, as\n"
    "                   against the computer; with --computer or --puzzle it\n"
    "                   changes nothing.\n"
    "\n"
    "Keys in every game:\n"
    "  Arrow keys       Move among the cells: round the ring, or along the spoke.\n"
    "  Space, Return    Play the cell with the focus.\n"
    "  Ctrl+Q           Quit, from either window.\n"
    "Keys with the computer, in puzzles and with --coach (also in the game menu:\n"
    "the Menu key or a right-click):\n"
    "  H                A hint for the player to move.\n"
    "  Ctrl+Z           Take back the last move (with the computer's reply).\n"
    "  A                The analysis: each free cell's value, on or off.\n"
    "  R                The review of the round; Left, Right, Home and End step\n"
    "                   through it, Escape closes it.\n"
    "  T                In the review: try a mistake again against the perfect\n"
    "                   computer; in a try, the next mistake; Escape ends it.\n"
    "  L                The line of perfect play from the position shown, in\n"
    "                   the analysis, a review or a try; L or Escape hides it.\n"
    "  Ctrl+C           Copy the round's moves so far.\n"
    "  Ctrl+V           Put a round's moves, as copied, on the board.\n"
    "\n"
    "The options every Qt program takes (-style, -stylesheet, -platform, -reverse,\n"
    "-qwindowgeometry, -display, ...) are passed to Qt.\n";

// How Qt reads an option's value: as the next argument, only after '=', or
// not at all.
enum class Value { Next, Joined, None };

// The name is kept without dashes, because readToolkitOption() strips them before it looks the
// name up.
struct ToolkitOption {
    const char* name;
    Value value;
};

// The options that QApplication, QGuiApplication and the X11 platform read
// from the command line. They may be typed with one dash or two, and a value
// as the next argument or after '='; each reaches Qt in the one form Qt reads.
constexpr std::array kToolkitOptions{
    ToolkitOption{"style", Value::Next},         ToolkitOption{"stylesheet", Value::Next},
    ToolkitOption{"platform", Value::Next},      ToolkitOption{"platformpluginpath", Value::Next},
    ToolkitOption{"platformtheme", Value::Next}, ToolkitOption{"plugin", Value::Next},
    ToolkitOption{"qwindowgeometry", Value::Next}, ToolkitOption{"qwindowicon", Value::Next},
    ToolkitOption{"qwindowtitle", Value::Next},  ToolkitOption{"session", Value::Next},
    ToolkitOption{"display", Value::Next},       ToolkitOption{"geometry", Value::Next},
    ToolkitOption{"qmljsdebugger", Value::Joined}, ToolkitOption{"fontengine", Value::Joined},
    ToolkitOption{"dialogs", Value::Joined},     ToolkitOption{"reverse", Value::None},
    ToolkitOption{"widgetcount", Value::None},   ToolkitOption{"nograb", Value::None},
    ToolkitOption{"dograb", Value::None},        ToolkitOption{"sync", Value::None},
};

// Only the full name matches, in the same case; an abbreviation gives nullptr.
const ToolkitOption* toolkitOption(const QString& name)
{
    for (const ToolkitOption& option : kToolkitOptions)
        if (name == QLatin1String(option.name))
            return &option;
    return nullptr;
}

// What the game's own options said, checked one by one; how they go
// together is settled after the last.
struct Seen {
    bool help = false, version = false, computer = false, puzzle = false, coach = false;
    // Kept as text, already checked by the option's take function. When the option is repeated,
    // the last value overwrites the earlier ones.
    std::optional<QString> level;
    std::optional<int> winIn;
};

using Error = std::optional<QString>;

// Records an option; a value it cannot take is the error.
using Take = Error (*)(Seen& seen, const QString& value);

// A plain function pointer is enough for take, since the lambdas in the table capture nothing and
// write only to the Seen they are given.
struct GameOption {
    const char* name;       // "--level"
    const char* shortName;  // "-h", or nullptr
    bool takesValue;
    Take take;
};

// A further option needs its entry here, a field in Seen, its effect in settle() and its lines in
// kHelp.
const std::array kGameOptions{
    GameOption{"--help", "-h", false, [](Seen& s, const QString&) -> Error { s.help = true; return {}; }},
    GameOption{"--version", "-v", false, [](Seen& s, const QString&) -> Error { s.version = true; return {}; }},
    GameOption{"--computer", nullptr, false, [](Seen& s, const QString&) -> Error { s.computer = true; return {}; }},
    GameOption{"--puzzle", nullptr, false, [](Seen& s, const QString&) -> Error { s.puzzle = true; return {}; }},
    GameOption{"--coach", nullptr, false, [](Seen& s, const QString&) -> Error { s.coach = true; return {}; }},
    GameOption{"--win-in", nullptr, true,
               [](Seen& s, const QString& value) -> Error {
                   bool number = false;
                   const int n = value.toInt(&number);
                   // Text that is no whole number, such as "three", fails on the flag, and 6 fails
                   // on the range. The message spells the lengths out, so it has to follow
                   // kMinWinIn and kMaxWinIn.
                   if (!number || n < engine::kMinWinIn || n > engine::kMaxWinIn)
                       return QStringLiteral("invalid length '%1' for '--win-in' (choose 2, 3, 4 or 5)").arg(value);
                   s.winIn = n;
                   return {};
               }},
    GameOption{"--level", nullptr, true,
               [](Seen& s, const QString& value) -> Error {
                   // Every value given is checked, not only the one that counts.
                   if (!engine::levelFromName(value.toStdString()))
                       return QStringLiteral("invalid level '%1' (choose easy, medium or perfect)").arg(value);
                   s.level = value;
                   return {};
               }},
};

// The command line being read: the arguments and where reading stands.
struct Reader {
    // A reference, so the list must outlive the reader.
    const QStringList& arguments;
    // Starts past the program name. arg() may only be called while i is below the list's size.
    qsizetype i = 1;

    const QString& arg() const { return arguments[i]; }
    // An option's value: what follows '=' at `equals`, else the next
    // argument, which it then uses up.
    std::optional<QString> valueAfter(qsizetype equals)
    {
        if (equals >= 0)
            return arg().mid(equals + 1);
        // With "--level easy" at 1 and 2, i moves to 2 here and the loop in parseOptions() goes on
        // at 3. The next argument is taken even if it starts with a dash, so "--level --computer"
        // gives the level "--computer", which is then refused.
        if (i + 1 < arguments.size())
            return arguments[++i];
        return std::nullopt;
    }
};

// The game's option the argument names, if any: a long name alone, or with
// "=value" when it takes one; a short one alone.
const GameOption* gameOption(const QString& arg)
{
    for (const GameOption& option : kGameOptions) {
        const QLatin1String name(option.name);
        // "--computer=x" matches nothing here, as that option takes no value; it goes on to
        // readToolkitOption() and is refused there as unrecognized.
        if (arg == name || (option.shortName && arg == QLatin1String(option.shortName))
            || (option.takesValue && arg.startsWith(name + QLatin1Char('='))))
            return &option;
    }
    return nullptr;
}

// Qt's own option, passed on in the one form Qt reads.
Error readToolkitOption(Reader& r, QStringList& toolkit)
{
    // Bound to the string in the list, not to the position, so it still names the option in the
    // messages below after valueAfter() has moved on.
    const QString& arg = r.arg();
    // readArgument() has already dealt with "-" and "--" alone and with anything lacking a dash,
    // so at least one dash is there to strip.
    const QString bare = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = bare.indexOf(QLatin1Char('='));
    // Without '=' the index is -1, and left() then returns the whole text.
    const QString name = bare.left(equals);
    const ToolkitOption* option = toolkitOption(name);
    if (!option || (option->value == Value::None && equals >= 0))
        return QStringLiteral("unrecognized option '%1'").arg(arg);
    const QString qtName = QLatin1Char('-') + name;
    if (option->value == Value::None) {
        toolkit << qtName;
        return {};
    }
    // The index was found in the text without dashes, but valueAfter() cuts the full argument, so
    // the dashes are added back. For "--style=fusion" that is 5 + 14 - 12 = 7, and the value
    // starts at 8.
    const auto value = r.valueAfter(equals >= 0 ? equals + arg.size() - bare.size() : -1);
    if (!value)
        return QStringLiteral("option '%1' requires an argument").arg(arg);
    // "--dialogs x" is passed on as the single "-dialogs=x", while "--style=fusion" becomes the
    // two arguments "-style" and "fusion".
    if (option->value == Value::Joined)
        toolkit << qtName + QLatin1Char('=') + *value;
    else
        toolkit << qtName << *value;
    return {};
}

// One argument, and its value when it takes one.
Error readArgument(Reader& r, Seen& seen, QStringList& toolkit)
{
    const QString& arg = r.arg();
    // Ends the options. The game takes no plain arguments, so whatever follows is an error; with
    // nothing after it, the position is set to the end, which stops the loop.
    if (arg == QLatin1String("--")) {
        if (r.i + 1 < r.arguments.size())
            return QStringLiteral("unexpected argument '%1'").arg(r.arguments[r.i + 1]);
        r.i = r.arguments.size();
        return {};
    }
    if (!arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-"))
        return QStringLiteral("unexpected argument '%1'").arg(arg);
    // The game's table is asked first. "-computer" with one dash is not in it, and Qt's table does
    // not know it either, so it is refused.
    const GameOption* option = gameOption(arg);
    if (!option)
        return readToolkitOption(r, toolkit);
    if (!option->takesValue)
        return option->take(seen, {});
    // For "--level=easy" this is 7; for "--level" it is -1, which makes valueAfter() use the next
    // argument.
    const auto value = r.valueAfter(arg.indexOf(QLatin1Char('=')));
    if (!value)
        return QStringLiteral("option '%1' requires an argument").arg(QLatin1String(option->name));
    return option->take(seen, *value);
}

// What the options ask for together, once all are read.
Error settle(const Seen& seen, ParsedOptions& result)
{
    // Help comes before version, and both before the checks on combinations, so "--computer
    // --puzzle --help" shows the help. A bad argument anywhere on the line still wins, since
    // settle() is then not reached.
    if (seen.help) {
        result.outcome = ParsedOptions::Outcome::Help;
        result.text = QString::fromLatin1(kHelp);
        return {};
    }
    if (seen.version) {
        result.outcome = ParsedOptions::Outcome::Version;
        // The pieces are joined at compile time, so TESSARIND_VERSION must be a string literal.
        result.text = QStringLiteral("tessarind " TESSARIND_VERSION "\n");
        return {};
    }
    // The refusals come before any write to result.options, which therefore keeps its defaults on
    // an error.
    if (seen.puzzle && seen.computer)
        return QStringLiteral("options '--puzzle' and '--computer' cannot be used together");
    if (seen.winIn && !seen.puzzle)
        return QStringLiteral("option '--win-in' needs '--puzzle'");
    if (seen.level && !seen.computer)
        return QStringLiteral("option '--level' needs '--computer'");
    if (seen.puzzle)
        result.options.puzzleWinIn = seen.winIn.value_or(3);
    result.options.coach = seen.coach;
    // The level's name was checked when it was read, so the conversion gives a value here;
    // "medium" stands in when no level was given.
    if (seen.computer)
        result.options.computer = engine::levelFromName(seen.level.value_or(QStringLiteral("medium")).toStdString());
    return {};
}

} // namespace

ParsedOptions parseOptions(const QStringList& arguments)
{
    ParsedOptions result;
    Seen seen;
    Reader reader{arguments};
    Error error;
    // The step also runs after an argument that used up its value, which is why valueAfter() stops
    // on the value and not behind it. A list with only the program name skips the loop and ends as
    // a plain Run.
    for (; !error && reader.i < arguments.size(); ++reader.i)
        error = readArgument(reader, seen, result.toolkitArguments);
    if (!error)
        error = settle(seen, result);
    // Toolkit arguments collected before the error stay in the result, so the caller has to look
    // at the outcome first.
    if (error) {
        result.outcome = ParsedOptions::Outcome::Error;
        result.text = *error;
    }
    return result;
}

} // namespace tessarind::ui
