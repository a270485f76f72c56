#include "review_flow.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace tessarind::ui {

ReviewFlow::ReviewFlow(Round& onBoard, std::function<void(int)> computerMoved, QObject* parent)
    : QObject(parent), onBoard_(onBoard), tries_(std::move(computerMoved))
{
    connect(&review_, &ReviewRun::opened, this, &ReviewFlow::reopened);
    connect(&tries_, &TryFlow::ready, this, &ReviewFlow::tryReady);
}

ReviewFlow::~ReviewFlow() = default;

void ReviewFlow::start()
{
    review_.start(onBoard_.match, onBoard_.startMoves);
}

bool ReviewFlow::close()
{
    // A try asked for but not yet begun goes with the review it came from.
    tries_.dropPrepared();
    return review_.close();
}

std::optional<int> ReviewFlow::step(int to)
{
    assert(open());
    return review_.step(to);
}

std::optional<int> ReviewFlow::stepBy(int by)
{
    assert(open());
    return review_.stepBy(by);
}

void ReviewFlow::reopened(int cell)
{
    // Back from a try it opens at the move tried, with why when it was the
    // last one left.
    if (const auto step = std::exchange(reopenAt_, std::nullopt))
        cell = review_.step(*step).value_or(cell);
    emit opened(cell, std::exchange(reopenNote_, Note{}));
}

std::optional<Note> ReviewFlow::tryFromReview()
{
    assert(canTry() && !trying());
    // The mistake shown, or the next one after the step shown.
    const int from = review_.summaryShown() ? 0 : std::max(0, review_.shown() - 1);
    if (tries_.start(onBoard_, review_.moves(), from))
        return std::nullopt;
    // Against the computer a round without mistakes may have been lost
    // before the person's first move: the first to move wins.
    const bool personIsX = onBoard_.match.player1Mark() == "X";
    const engine::Outcome forX = review_.curve().front().forX;
    if (onBoard_.computer && tries_.mistakeCount() == 0 && forX == (personIsX ? engine::Outcome::Loss : engine::Outcome::Win))
        return Note{Note::Kind::LostFromTheStart, {}};
    return noMoreMistakes();
}

bool ReviewFlow::nextMistake()
{
    assert(trying());
    if (tries_.next())
        return true;
    reopenNote_ = noMoreMistakes();
    return false;
}

void ReviewFlow::beginTry()
{
    tries_.begin(onBoard_);
}

bool ReviewFlow::endTry()
{
    const std::optional<int> step = tries_.end(onBoard_);
    if (!step)
        return false;
    reopenAt_ = *step;
    return true;
}

void ReviewFlow::judge(int cell)
{
    if (trying())
        tries_.judge(cell);
}

Note ReviewFlow::noMoreMistakes() const
{
    return {Note::Kind::NoMoreMistakes, {}, tries_.foundCount(), tries_.mistakeCount()};
}

} // namespace tessarind::ui
