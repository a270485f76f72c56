// Arbitrary bytes become a session at the window: each byte is a click on a
// cell or on PLAY AGAIN, passed on only when the window would let it through
// (a hidden or disabled button raises no click). After every click the
// round must still be consistent.
#include "match.h"
#include "round_observer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tessarind;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte is the coin of every round; two names that may be equal.
    const double r = data[0] / 256.0;
    Match match([r] { return r; });
    match.setUpMatch(data[0] & 1 ? "Ann" : "", data[0] & 2 ? "George" : "Bob");
    testing::RoundObserver observer;
    observer.roundStarted(match);

    for (std::size_t i = 1; i < size; ++i) {
        const int target = data[i] % 33;
        std::string problem;
        if (target == 0) {
            if (!match.output().cmdResetVisible)
                continue;
            match.playAgain();
            observer.roundStarted(match);
            problem = observer.unchanged(match);
        } else {
            const CellSlot& cell = match.output().cells[target];
            if (!cell.buttonVisible || !cell.buttonEnabled)
                continue;
            match.cmdPlay_Click(static_cast<std::int16_t>(target));
            problem = observer.afterMove(match, target);
        }
        if (!problem.empty()) {
            std::fprintf(stderr, "after byte %zu: %s\n", i, problem.c_str());
            std::abort();
        }
    }
    return 0;
}
