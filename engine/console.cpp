/*
 * Moves whole texts and lines through C streams, clearing errno before each transfer so that after
 * a failure it holds that failure's reason for reportIoError().
 */
#include "console.h"

#include <cerrno>
#include <cstring>

namespace tessarind::engine {

bool writeOut(std::string_view text)
{
    errno = 0;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        return false;
    return std::fflush(stdout) == 0;
}

void reportIoError(const char* program, const char* what, int error)
{
    std::fprintf(stderr, "%s: %s error: %s\n", program, what, std::strerror(error));
}

bool readLine(std::FILE* in, std::string& line)
{
    line.clear();
    errno = 0;
    // An int, since a char could not tell EOF from a 0xFF byte.
    for (int ch; (ch = std::getc(in)) != EOF;) {
        if (ch == '\n')
            return true;
        line += static_cast<char>(ch);
    }
    // A last line without its line end still counts.
    return !line.empty() && !std::ferror(in);
}

} // namespace tessarind::engine
