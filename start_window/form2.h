// The start window: the three ways to win and "Start Game", which brings up
// the game window once per run.
#pragma once

#include "form1.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace tessarind::ui {

class Form2 : public QWidget {
    Q_OBJECT

public:
    using GameWindowFactory = std::function<std::unique_ptr<Form1>()>;

    explicit Form2(GameWindowFactory makeGameWindow = [] { return std::make_unique<Form1>(); });
    ~Form2() override;

    Form1* gameWindow() const { return game_.get(); }

    static QString bugsText();

    // Shown, the window fits its fixed texts to their boxes once, after it is
    // mapped and before any of it is painted.
    void setVisible(bool visible) override;

signals:
    // Forwarded from the game window: the program is to end.
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdStart_Click();

    GameWindowFactory makeGameWindow_;
    std::unique_ptr<Form1> game_;
    QPushButton* cmdStart = nullptr;
    std::vector<QWidget*> fixedTexts_;
    bool textsFitted_ = false;
};

} // namespace tessarind::ui
