// The real screen reader on a private display: Debian's Orca, speaking
// through a speech-dispatcher of its own whose only output module writes
// each utterance, as Orca sends it, to a file. What a blind player would
// hear is read back from that file.
#pragma once

#include "x_session.h"

#include <optional>
#include <regex>
#include <string>

namespace e2e {

class OrcaSession {
public:
    // Starts speech-dispatcher and Orca on the session's display and bus,
    // with a home of their own; throws unless Orca says it is on.
    OrcaSession(XSession& x, const std::string& launcher);
    ~OrcaSession();
    OrcaSession(const OrcaSession&) = delete;
    OrcaSession& operator=(const OrcaSession&) = delete;

    // Everything spoken so far, utterances joined by blanks in the order
    // spoken.
    std::string spoken() const;
    // Where the speech stands now: what follows is news.
    std::size_t mark() const { return spoken().size(); }
    // What has been spoken since `from`, once it matches `pattern`; nothing
    // if it has not after `timeout`.
    std::optional<std::string> waitFor(const std::regex& pattern, std::size_t from,
                                       std::chrono::milliseconds timeout = 30s) const;
    // Orca's own output, for a failure's message.
    std::string log() const;

private:
    std::string dir_;
    std::optional<Process> speechd_;
    std::optional<Process> orca_;
};

} // namespace e2e
