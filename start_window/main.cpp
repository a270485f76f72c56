#include "form2.h"
#include "options.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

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
    // The options are the game's own and are read before any display is
    // needed; only the program name reaches Qt.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.isEmpty())
        arguments << QStringLiteral("tessarind");
    const auto parsed = tessarind::ui::parseOptions(arguments);
    switch (parsed.outcome) {
    case tessarind::ui::ParsedOptions::Outcome::Help:
    case tessarind::ui::ParsedOptions::Outcome::Version:
        std::fputs(parsed.text.toLocal8Bit().constData(), stdout);
        return 0;
    case tessarind::ui::ParsedOptions::Outcome::Error:
        std::fprintf(stderr, "tessarind: %s\nTry 'tessarind --help' for more information.\n",
                     parsed.text.toLocal8Bit().constData());
        return 2;
    case tessarind::ui::ParsedOptions::Outcome::Run:
        break;
    }

    int qtArgc = argc > 0 ? 1 : 0;
    qInstallMessageHandler(startupMessages);
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(nullptr);
    // The desktop entry's id names the windows' X class and the Wayland app
    // id, so that docks and task bars match the windows to the entry.
    QApplication::setApplicationName(QStringLiteral("org.tessarind.Tessarind"));
    QApplication::setDesktopFileName(QStringLiteral("org.tessarind.Tessarind"));

    const auto computer = parsed.options.computer;
    tessarind::ui::Form2 start([computer] {
        return std::make_unique<tessarind::ui::Form1>(tessarind::ui::Form1::askName,
                                                      tessarind::Match::clockSeededSource(), computer);
    });
    QObject::connect(&start, &tessarind::ui::Form2::quitRequested, &app,
                     [] { QCoreApplication::exit(0); });
    start.show();
    return app.exec();
}
