#include "form2.h"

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
        if ((!display || !*display) && (!wayland || !*wayland))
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
    // The game takes no command line; only the program name reaches Qt.
    int qtArgc = argc > 0 ? 1 : 0;
    qInstallMessageHandler(startupMessages);
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(nullptr);
    QApplication::setApplicationName(QStringLiteral("Tessarind"));
    QApplication::setDesktopFileName(QStringLiteral("tessarind"));

    tessarind::ui::Form2 start;
    QObject::connect(&start, &tessarind::ui::Form2::quitRequested, &app,
                     [] { QCoreApplication::exit(0); });
    start.show();
    return app.exec();
}
