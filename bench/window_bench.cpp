// In-process cost of a click with the game window bound to the match, and
// resident memory over many rounds in one process. Offscreen.
#include "form1.h"
#include "form2.h"
#include "positions.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

using namespace tessarind;
using namespace tessarind::ui;

namespace {

using tessarind::testing::kDrawnRound;
using tessarind::testing::residentKiB;


// The windows one benchmark works on, with the game already started and its buttons looked up
// once, so that no timed loop searches for them. The button pointers are borrowed from the
// widgets, not owned.
struct Window {
    std::unique_ptr<Form2> start;
    // Indexed by cell number, 1 to 32; entry 0 stays null.
    std::array<QPushButton*, 33> cells{};
    QPushButton* reset = nullptr;

    Window()
    {
        start = std::make_unique<Form2>([] {
            return std::make_unique<Form1>([](const QString&, const QString&) { return QString(); },
                                           [] { return 0.5; });
        });
        start->show();
        start->findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
        for (int k = 1; k <= 32; ++k)
            cells[k] = start->gameWindow()->findChild<QPushButton*>(QStringLiteral("cmdPlay_%1").arg(k));
        reset = start->gameWindow()->findChild<QPushButton*>(QStringLiteral("cmdReset"));
        // Handles the events from showing and starting now, so that the first timed click does not
        // pay for them.
        QApplication::processEvents();
    }
    // The 32 cell clicks of a round, each followed by the repaint it causes
    // unless `repaint` is false.
    void clickCells(bool repaint = true)
    {
        // The drawn round completes no line, so all 32 clicks are moves.
        for (int k : kDrawnRound) {
            cells[k]->click();
            if (repaint)
                QApplication::processEvents();
        }
    }
    void playAgain()
    {
        reset->click();
        QApplication::processEvents();
    }
    void round()
    {
        clickCells();
        playAgain();
    }
};

void clickWithWindowUpdate(benchmark::State& state)
{
    Window w;
    for (auto _ : state) {
        w.clickCells();
        // The next iteration needs an empty board, but clearing it is no part of a click's cost.
        state.PauseTiming();
        w.playAgain();
        state.ResumeTiming();
    }
    // A rate of 32 per iteration, inverted, is the time per click: a round of 320 microseconds
    // reads as 10 microseconds.
    state.counters["per_click"] = benchmark::Counter(
        32, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(clickWithWindowUpdate)->Unit(benchmark::kMicrosecond);

// The click handler alone: the move, the judging and the controls updated
// from the match; the repaint it schedules runs outside the timing.
void clickHandlerWithWidgetUpdates(benchmark::State& state)
{
    Window w;
    for (auto _ : state) {
        w.clickCells(false);
        state.PauseTiming();
        QApplication::processEvents();
        w.playAgain();
        state.ResumeTiming();
    }
    state.counters["per_click"] = benchmark::Counter(
        32, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(clickHandlerWithWidgetUpdates)->Unit(benchmark::kMicrosecond);

void playAgainWithWindowUpdate(benchmark::State& state)
{
    Window w;
    for (auto _ : state) {
        // Each reset is to start from a full board, so the 32 clicks that fill it run untimed and
        // only the reset with its repaint is measured.
        state.PauseTiming();
        w.clickCells();
        state.ResumeTiming();
        w.playAgain();
    }
}
BENCHMARK(playAgainWithWindowUpdate)->Unit(benchmark::kMicrosecond);

// Growth is counted from round 100, which leaves out what the first rounds allocate once and keep.
void memoryOverRounds()
{
    Window w;
    long after1 = 0, after100 = 0;
    for (int round = 1; round <= 10000; ++round) {
        w.round();
        if (round == 1)
            after1 = residentKiB();
        if (round == 100)
            after100 = residentKiB();
    }
    const long after10000 = residentKiB();
    std::printf("resident memory after 1 round: %ld KiB, after 100: %ld KiB, after 10000: %ld KiB "
                "(growth from 100 to 10000: %ld KiB)\n",
                after1, after100, after10000, after10000 - after100);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so the variable has to be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken the library's own flags out of argv, so a --benchmark_filter given
    // before --skip-memory still leaves the latter in argv[1].
    const bool memory = !(argc > 1 && std::string(argv[1]) == "--skip-memory");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (memory)
        memoryOverRounds();
    return 0;
}
