// The program's command line, read before any window or display exists.
#pragma once

#include "levels.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tessarind::ui {

struct Options {
    // Set with --computer: player 2 is the computer at this level.
    std::optional<engine::Level> computer;
    // Set with --puzzle: the forced win's length in the person's moves
    // (--win-in, 3 unless given).
    std::optional<int> puzzleWinIn;
    // Set with --coach: the two-player game has hints and take-backs too.
    // With --computer or --puzzle it changes nothing: they have them.
    bool coach = false;
};

struct ParsedOptions {
    enum class Outcome { Run, Help, Version, Error };
    Outcome outcome = Outcome::Run;
    Options options;
    // The help or version text, or the one-line error without the program's
    // name in front.
    QString text;
    // Qt's own options with their values, as typed, for the application
    // object to take.
    QStringList toolkitArguments;
};

// `arguments` includes the program name first, as argv gives it. The game's
// options are long options in the GNU manner (--level easy, --level=easy);
// the options every Qt program takes (-style fusion, -reverse, ...) are
// passed through; anything else is refused.
ParsedOptions parseOptions(const QStringList& arguments);

} // namespace tessarind::ui
