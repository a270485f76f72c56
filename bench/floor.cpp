// The floor for start-up figures: a bare Qt Widgets window with one button,
// at the size Qt gives it, as any small program's first window would be.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    QPushButton button(QStringLiteral("Button"), &window);
    window.show();
    return app.exec();
}
