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
};

struct ParsedOptions {
    enum class Outcome { Run, Help, Version, Error };
    Outcome outcome = Outcome::Run;
    Options options;
    QString text;  // the help or version text, or the one-line error
};

// `arguments` includes the program name first, as argv gives it.
ParsedOptions parseOptions(const QStringList& arguments);

} // namespace tessarind::ui
