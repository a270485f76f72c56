/*
 * Builds a throwaway folder with configuration for a private speech-dispatcher, starts that server
 * and then Orca on the given display and bus, and reads the speech back from a file in the folder.
 * The server has to be up first, because Orca reaches it through a socket whose path both
 * processes are given. Readers and processes share nothing but files: the output script appends to
 * "spoken", and each query reads that file afresh.
 */
#include "orca_session.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace e2e {
namespace {

// A file that cannot be opened reads as empty, so failure messages can quote logs that may not
// exist yet.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

OrcaSession::OrcaSession(XSession& x, const std::string& launcher)
{
    // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
    // string literal.
    char dir[] = "/tmp/tessarind-orca-XXXXXX";
    if (!mkdtemp(dir))
        throw std::runtime_error("cannot make a folder for the screen reader");
    dir_ = dir;
    namespace fs = std::filesystem;
    for (const char* sub : {"conf/modules", "home", "runtime", "log"})
        fs::create_directories(dir_ + "/" + sub);
    // Folders are created with whatever the umask leaves; a runtime folder has to be open to its
    // owner alone.
    fs::permissions(dir_ + "/runtime", fs::perms::owner_all, fs::perm_options::replace);

    // The generic output module runs this for each utterance, with the text
    // as its one argument.
    writeFile(dir_ + "/say", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + dir_ + "/spoken\"\n");
    fs::permissions(dir_ + "/say", fs::perms::owner_all);
    writeFile(dir_ + "/spoken", "");
    writeFile(dir_ + "/conf/modules/record.conf",
              "GenericExecuteSynth \"" + dir_ + "/say \\'$DATA\\'\"\n"
              "GenericLanguage \"en\" \"en\" \"utf-8\"\n"
              "AddVoice \"en\" \"MALE1\" \"en\"\n"
              "GenericMaxChunkLength 100000\n");
    // No audio is played; the method only has to open without a sound server.
    writeFile(dir_ + "/conf/speechd.conf",
              "LogLevel 3\nLogDir \"" + dir_ + "/log\"\n"
              "AudioOutputMethod \"libao\"\n"
              "AddModule \"record\" \"sd_generic\" \"record.conf\"\n"
              "DefaultModule record\nDefaultLanguage \"en\"\n");

    const std::string socket = dir_ + "/speechd.sock";
    const std::vector<std::string> env = {
        "PATH=/usr/bin:/bin", "DISPLAY=" + x.displayName(), "DBUS_SESSION_BUS_ADDRESS=" + x.busAddress(),
        "HOME=" + dir_ + "/home", "XDG_CONFIG_HOME=" + dir_ + "/home/.config",
        "XDG_DATA_HOME=" + dir_ + "/home/.local/share", "XDG_CACHE_HOME=" + dir_ + "/home/.cache",
        "XDG_RUNTIME_DIR=" + dir_ + "/runtime", "SPEECHD_ADDRESS=unix_socket:" + socket,
        "LANG=C.UTF-8"};
    speechd_.emplace(std::vector<std::string>{"speech-dispatcher", "--run-single", "--timeout", "0",
                                              "--communication-method", "unix_socket", "--socket-path", socket,
                                              "--config-dir", dir_ + "/conf", "--module-dir",
                                              "/usr/lib/speech-dispatcher-modules", "--log-dir", dir_ + "/log"},
                     env, -1, dir_ + "/speechd.out");
    // The wait ends early if the server dies, and the second test tells that apart from success,
    // even when a socket file was left behind.
    if (!waitUntil([&] { return access(socket.c_str(), F_OK) == 0 || !speechd_->running(); }, 30s)
        || !speechd_->running())
        throw std::runtime_error("speech-dispatcher did not start: " + readFile(dir_ + "/speechd.out")
                                 + readFile(dir_ + "/log/speech-dispatcher.log"));
    orca_.emplace(std::vector<std::string>{"/usr/bin/python3", launcher}, env, -1, dir_ + "/orca.out");
    // Searching from 0 also finds the announcement if it was spoken before this wait began.
    if (!waitFor(std::regex("Screen reader on"), 0, 60s))
        throw std::runtime_error("Orca did not start: " + log());
}

OrcaSession::~OrcaSession()
{
    // The client goes before its server, and both before the folder that holds their socket and
    // logs.
    orca_.reset();
    speechd_.reset();
    if (!std::getenv("TESSARIND_KEEP_SPEECH"))
        std::filesystem::remove_all(dir_);
}

std::string OrcaSession::spoken() const
{
    // An utterance may come in several lines, one a sentence; blanks are
    // folded, so that a pattern reads as the speech does.
    std::string text;
    // "One.\n\nTwo.\n" becomes "One. Two. ": leading blanks go and one trailing blank stays. As
    // the script only appends, text already folded keeps its offsets, so an earlier mark() stays
    // valid.
    for (char c : readFile(dir_ + "/spoken")) {
        const bool blank = c == '\n' || c == ' ';
        if (blank && (text.empty() || text.back() == ' '))
            continue;
        text += blank ? ' ' : c;
    }
    return text;
}

std::optional<std::string> OrcaSession::waitFor(const std::regex& pattern, std::size_t from,
                                                std::chrono::milliseconds timeout) const
{
    std::string since;
    const bool found = waitUntil(
        [&] {
            const std::string all = spoken();
            // substr throws when the start lies past the end, hence the test; nothing new gives an
            // empty string.
            since = from < all.size() ? all.substr(from) : std::string();
            return std::regex_search(since, pattern);
        },
        timeout, 20ms);
    if (!found)
        return std::nullopt;
    // Everything from `from` up to the read that matched, not just the match, so callers can
    // search it again for details.
    return since;
}

std::string OrcaSession::log() const { return readFile(dir_ + "/orca.out") + readFile(dir_ + "/speechd.out"); }

} // namespace e2e
