#include "options.h"

#include <QCommandLineParser>

namespace tessarind::ui {

ParsedOptions parseOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Four in a row on a round board. Without options, two people play at one window."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption computer(QStringLiteral("computer"),
                                      QStringLiteral("Play against the computer (medium level unless --level says)."));
    const QCommandLineOption level(QStringLiteral("level"),
                                   QStringLiteral("The computer's level: easy, medium or perfect."),
                                   QStringLiteral("level"));
    parser.addOptions({help, version, computer, level});

    ParsedOptions result;
    const auto fail = [&result](const QString& why) {
        result.outcome = ParsedOptions::Outcome::Error;
        result.text = why;
        return result;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        result.outcome = ParsedOptions::Outcome::Help;
        // Without an application object the parser cannot know its name.
        result.text = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("tessarind"));
        return result;
    }
    if (parser.isSet(version)) {
        result.outcome = ParsedOptions::Outcome::Version;
        result.text = QStringLiteral("tessarind " TESSARIND_VERSION "\n");
        return result;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    if (parser.isSet(level) && !parser.isSet(computer))
        return fail(QStringLiteral("--level needs --computer."));
    if (parser.isSet(computer)) {
        const QString name = parser.isSet(level) ? parser.value(level) : QStringLiteral("medium");
        result.options.computer = engine::levelFromName(name.toStdString());
        if (!result.options.computer)
            return fail(QStringLiteral("Unknown level '%1': choose easy, medium or perfect.").arg(name));
    }
    return result;
}

} // namespace tessarind::ui
