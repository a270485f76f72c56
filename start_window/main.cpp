#include "console.h"
#include "form2.h"
#include "options.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Until the application is up, a failure to reach a display is told in one
// line with a non-zero status, not as the toolkit's abort.
std::string firstStartupProblem;

void startupMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (firstStartupProblem.empty())
        firstStartupProblem = message.section(QLatin1Char('\n'), 0, 0).toStdString();
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (firstStartupProblem.find("platform plugin") != std::string::npos)
            std::fprintf(stderr, "tessarind: the platform plugin cannot be loaded: %s\n",
                         firstStartupProblem.c_str());
        else if ((!display || !*display) && (!wayland || !*wayland))
            std::fprintf(stderr, "tessarind: no display to open (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        else
            std::fprintf(stderr, "tessarind: cannot open the display: %s\n", firstStartupProblem.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The game's options are read before any display is needed; Qt's own
    // reach the application object, after the program name.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.isEmpty())
        arguments << QStringLiteral("tessarind");
    const auto parsed = tessarind::ui::parseOptions(arguments);
    switch (parsed.outcome) {
    case tessarind::ui::ParsedOptions::Outcome::Help:
    case tessarind::ui::ParsedOptions::Outcome::Version:
        if (!tessarind::engine::writeOut(parsed.text.toLocal8Bit().toStdString())) {
            tessarind::engine::reportIoError("tessarind", "write", errno);
            return 1;
        }
        return 0;
    case tessarind::ui::ParsedOptions::Outcome::Error:
        std::fprintf(stderr, "tessarind: %s\nTry 'tessarind --help' for more information.\n",
                     parsed.text.toLocal8Bit().constData());
        return 2;
    case tessarind::ui::ParsedOptions::Outcome::Run:
        break;
    }

    std::vector<QByteArray> qtArguments{arguments.first().toLocal8Bit()};
    for (const QString& a : parsed.toolkitArguments)
        qtArguments.push_back(a.toLocal8Bit());
    std::vector<char*> qtArgv;
    for (QByteArray& a : qtArguments)
        qtArgv.push_back(a.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArguments.size());
    qInstallMessageHandler(startupMessages);
    QApplication app(qtArgc, qtArgv.data());
    qInstallMessageHandler(nullptr);
    // The desktop entry's id names the windows' X class and the Wayland app
    // id, so that docks and task bars match the windows to the entry.
    QApplication::setApplicationName(QStringLiteral("org.tessarind.Tessarind"));
    QApplication::setDesktopFileName(QStringLiteral("org.tessarind.Tessarind"));

    const auto computer = parsed.options.computer;
    const auto puzzle = parsed.options.puzzleWinIn;
    const bool coach = parsed.options.coach;
    tessarind::ui::Form2 start([computer, puzzle, coach] {
        return std::make_unique<tessarind::ui::Form1>(tessarind::ui::askName,
                                                      tessarind::Match::clockSeededSource(), computer, puzzle,
                                                      coach);
    });
    QObject::connect(&start, &tessarind::ui::Form2::quitRequested, &app,
                     [] { QCoreApplication::exit(0); });
    start.show();
    return app.exec();
}
