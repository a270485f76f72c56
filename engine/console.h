// Standard output and input for the command-line side of both programs: a
// write or read that fails is told with the system's reason, never lost.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tessarind::engine {

// Writes `text` to standard output and flushes it. False when any of it was
// not written (a full disk, a closed or broken output); errno then says why.
bool writeOut(std::string_view text);

// Prints "PROGRAM: write error: REASON" (or "read error") for the errno of
// the failure to standard error.
void reportIoError(const char* program, const char* what, int error);

// Reads one line of `in` without its line end into `line`. False at the end
// of the input or on a read error; ferror(in) tells the two apart.
bool readLine(std::FILE* in, std::string& line);

} // namespace tessarind::engine
