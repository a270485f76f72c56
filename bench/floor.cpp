// The floor for start-up figures: a bare Qt Widgets window with one button.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.resize(792, 566);
    QPushButton button(QStringLiteral("Button"), &window);
    button.move(40, 40);
    window.show();
    return app.exec();
}
