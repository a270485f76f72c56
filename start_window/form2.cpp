#include "form2.h"

#include <QAction>
#include <QCloseEvent>
#include <QStringList>

namespace tessarind::ui {

QString Form2::bugsText()
{
    return QStringLiteral("Please e-mail any bugs to: ") + QStringLiteral(TESSARIND_BUGS_EMAIL);
}

Form2::Form2(GameWindowFactory makeGameWindow) : makeGameWindow_(std::move(makeGameWindow))
{
    registerFontFaces();
    installAccessibility();
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Tessarind"));
    setWindowRole(QStringLiteral("tessarind-start"));
    const DesignUnits units(logicalDpiX());
    resize(units.drawingArea());
    paintCyan(this);

    const QFont text = designFont(kCalligraph, 12);
    // Created in the design's tab order; "Start Game" is the only control
    // that takes the focus.
    cmdStart = makeButton(this, QStringLiteral("cmdStart"), QStringLiteral("Start Game"),
                          units.twipsRect(4080, 2640, 3375, 1815), designFont(kCalligraph, 24));
    QLabel* lblBugs = makeLabel(this, QStringLiteral("lblBugs"), bugsText(),
                                units.twipsRect(3000, 5280, 5895, 375), text);
    QLabel* lblRules = makeLabel(this, QStringLiteral("lblRules"),
                                 QStringLiteral("4 in a row within a \"pizza slice\""),
                                 units.twipsRect(3720, 720, 4815, 375), text);
    QLabel* label1 = makeLabel(this, QStringLiteral("Label1"),
                               QStringLiteral("4 in a row within a concentric circle"),
                               units.twipsRect(3720, 1080, 4815, 375), text);
    QLabel* label2 = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("To win:"),
                               units.twipsRect(4560, 360, 4815, 375), text);
    QLabel* label3 = makeLabel(this, QStringLiteral("Label3"),
                               QStringLiteral("4 in a \"spiral\": starting at the innermost circle, "
                                              "move out and over 1 cell each time "),
                               units.twipsRect(3720, 1440, 4815, 615), text);
    // A screen reader reads the children in order: "To win:" before the
    // rules, as the eye reads them. The labels do not overlap, so the
    // stacking changes nothing on screen.
    label2->stackUnder(lblRules);
    fixedTexts_ = {cmdStart, lblBugs, lblRules, label1, label2, label3};
    // The focus is on "Start Game" when the window opens: it carries the
    // rules and the contact line, read in the order the eye reads them.
    // Each way to win is a sentence of its own.
    QStringList rules;
    for (const QLabel* label : {lblRules, label1, label3})
        rules << label->text().trimmed() + QLatin1Char('.');
    cmdStart->setAccessibleDescription(label2->text() + QLatin1Char(' ') + rules.join(QLatin1Char(' '))
                                       + QLatin1Char(' ') + lblBugs->text());
    setWindowIcon(gameIcon());
    cmdStart->setFocus();
    connect(cmdStart, &QPushButton::clicked, this, &Form2::cmdStart_Click);
    // The desktop's quit key ends the program from here too.
    connect(addQuitKey(this), &QAction::triggered, this, &Form2::quitRequested);
}

Form2::~Form2() = default;

void Form2::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // Measuring loads the faces, which the first paint would do anyway; done
    // here, it no longer holds back the window's coming up.
    if (visible && !textsFitted_) {
        textsFitted_ = true;
        for (QWidget* control : fixedTexts_)
            fitFixedText(control);
    }
}

void Form2::cmdStart_Click()
{
    // The game starts once a run; a press that reaches the disabled window
    // by another road starts nothing.
    if (game_)
        return;
    game_ = makeGameWindow_();
    connect(game_.get(), &Form1::quitRequested, this, &Form2::quitRequested);
    game_->showGame();
    setEnabled(false);
    game_->setUp();
}

void Form2::closeEvent(QCloseEvent* event)
{
    // Once the game has started the start window stays, disabled, until the
    // program ends; before that, closing it ends the program.
    if (isEnabled())
        event->accept();
    else
        event->ignore();
}

} // namespace tessarind::ui
