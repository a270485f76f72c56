// Cost of judging one move and of playing a whole round through the match.
#include "board.h"
#include "match.h"
#include "positions.h"

#include <benchmark/benchmark.h>

using namespace tessarind;

namespace {

// A full board with no line: every scan visits all of its lines and finds none.
using tessarind::testing::kDrawnRound;

void judgeOneMove(benchmark::State& state)
{
    Board board{};
    for (int i = 0; i < 32; ++i)
        board[kDrawnRound[i]] = i % 2 ? kMarkO : kMarkX;
    for (auto _ : state) {
        benchmark::DoNotOptimize(board);
        bool result = spiralWin(board);
        result |= circleWin(board);
        result |= sliceWin(board);
        result |= boardFull(32);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(judgeOneMove);

void wholeRoundOfClicks(benchmark::State& state)
{
    Match match([] { return 0.5; });
    match.setUpMatch("Ann", "Bob");
    for (auto _ : state) {
        for (int cell : kDrawnRound)
            match.cmdPlay_Click(static_cast<std::int16_t>(cell));
        benchmark::DoNotOptimize(match.output());
        match.playAgain();
    }
    state.SetItemsProcessed(state.iterations() * 32);
}
BENCHMARK(wholeRoundOfClicks);

} // namespace

BENCHMARK_MAIN();
