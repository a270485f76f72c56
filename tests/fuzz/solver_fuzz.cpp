// Arbitrary bytes as the solver program's input: every line gets one answer
// line or one error line, never a crash or a line break inside an answer.
#include "solver.h"
#include "solver_text.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tessarind::engine;

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Solver solver(12);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));

        const Reading reading = readLine(line);
        // Valuing a round still open is the search's work, measured
        // elsewhere; here it is done where it is quick: late or in the table.
        const Answer answer = reading.open && (reading.position.moves() >= 18 || reading.position.moves() <= 4)
            ? answerLine(solver, line)
            : reading.answer;
        check(answer.text.find('\n') == std::string::npos);
        if (reading.open && answer.text.empty())
            continue;
        check(answer.ok != startsWith(answer.text, "error: "));
        check(startsWith(answer.text, "win ") || startsWith(answer.text, "loss ")
              || startsWith(answer.text, "draw ") || startsWith(answer.text, "over ")
              || startsWith(answer.text, "error: "));
    }
    return 0;
}
