#include "options.h"

#include "puzzles.h"

#include <array>

namespace tessarind::ui {
namespace {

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
    "\n"
    "The options every Qt program takes (-style, -stylesheet, -platform, -reverse,\n"
    "-qwindowgeometry, -display, ...) are passed to Qt.\n";

// How Qt reads an option's value: as the next argument, only after '=', or
// not at all.
enum class Value { Next, Joined, None };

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

const ToolkitOption* toolkitOption(const QString& name)
{
    for (const ToolkitOption& option : kToolkitOptions)
        if (name == QLatin1String(option.name))
            return &option;
    return nullptr;
}

} // namespace

ParsedOptions parseOptions(const QStringList& arguments)
{
    ParsedOptions result;
    const auto fail = [&result](const QString& why) {
        result.outcome = ParsedOptions::Outcome::Error;
        result.text = why;
        return result;
    };
    bool help = false, version = false, computer = false, puzzle = false;
    std::optional<QString> level;
    std::optional<int> winIn;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // An option's value: after '=', else the next argument.
        const auto valueOf = [&](qsizetype equals) -> std::optional<QString> {
            if (equals >= 0)
                return arg.mid(equals + 1);
            if (i + 1 < arguments.size())
                return arguments[++i];
            return std::nullopt;
        };
        if (arg == QLatin1String("--")) {
            if (i + 1 < arguments.size())
                return fail(QStringLiteral("unexpected argument '%1'").arg(arguments[i + 1]));
            break;
        }
        if (!arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-"))
            return fail(QStringLiteral("unexpected argument '%1'").arg(arg));
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            help = true;
            continue;
        }
        if (arg == QLatin1String("-v") || arg == QLatin1String("--version")) {
            version = true;
            continue;
        }
        if (arg == QLatin1String("--computer")) {
            computer = true;
            continue;
        }
        if (arg == QLatin1String("--puzzle")) {
            puzzle = true;
            continue;
        }
        if (arg == QLatin1String("--win-in") || arg.startsWith(QLatin1String("--win-in="))) {
            const auto value = valueOf(arg.indexOf(QLatin1Char('=')));
            if (!value)
                return fail(QStringLiteral("option '--win-in' requires an argument"));
            bool number = false;
            const int n = value->toInt(&number);
            if (!number || n < engine::kMinWinIn || n > engine::kMaxWinIn)
                return fail(QStringLiteral("invalid length '%1' for '--win-in' (choose 2, 3, 4 or 5)").arg(*value));
            winIn = n;
            continue;
        }
        if (arg == QLatin1String("--level") || arg.startsWith(QLatin1String("--level="))) {
            const auto value = valueOf(arg.indexOf(QLatin1Char('=')));
            if (!value)
                return fail(QStringLiteral("option '--level' requires an argument"));
            // Every value given is checked, not only the one that counts.
            if (!engine::levelFromName(value->toStdString()))
                return fail(QStringLiteral("invalid level '%1' (choose easy, medium or perfect)").arg(*value));
            level = value;
            continue;
        }
        const QString bare = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = bare.indexOf(QLatin1Char('='));
        const QString name = bare.left(equals);
        const ToolkitOption* option = toolkitOption(name);
        if (!option || (option->value == Value::None && equals >= 0))
            return fail(QStringLiteral("unrecognized option '%1'").arg(arg));
        const QString qtName = QLatin1Char('-') + name;
        if (option->value == Value::None) {
            result.toolkitArguments << qtName;
            continue;
        }
        const auto value = valueOf(equals >= 0 ? equals + arg.size() - bare.size() : -1);
        if (!value)
            return fail(QStringLiteral("option '%1' requires an argument").arg(arg));
        if (option->value == Value::Joined)
            result.toolkitArguments << qtName + QLatin1Char('=') + *value;
        else
            result.toolkitArguments << qtName << *value;
    }
    if (help) {
        result.outcome = ParsedOptions::Outcome::Help;
        result.text = QString::fromLatin1(kHelp);
        return result;
    }
    if (version) {
        result.outcome = ParsedOptions::Outcome::Version;
        result.text = QStringLiteral("tessarind " TESSARIND_VERSION "\n");
        return result;
    }
    if (puzzle && computer)
        return fail(QStringLiteral("options '--puzzle' and '--computer' cannot be used together"));
    if (winIn && !puzzle)
        return fail(QStringLiteral("option '--win-in' needs '--puzzle'"));
    if (level && !computer)
        return fail(QStringLiteral("option '--level' needs '--computer'"));
    if (puzzle)
        result.options.puzzleWinIn = winIn.value_or(3);
    if (computer)
        result.options.computer = engine::levelFromName(level.value_or(QStringLiteral("medium")).toStdString());
    return result;
}

} // namespace tessarind::ui
