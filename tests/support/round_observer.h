// What must hold of a match after every move of a round, checked from
// outside: the count of moves, the marks on the board, the slots that show
// them, and the judging of a won round.
#pragma once

#include "match.h"

#include <string>
#include <vector>

namespace tessarind::testing {

class RoundObserver {
public:
    // Call after the match's set-up and after every PLAY AGAIN.
    void roundStarted(const Match& match);
    // Call after every move; gives the first rule that is broken, or "".
    std::string afterMove(const Match& match, int cell);
    // Call after an input that must not have made a move (a click that the
    // window should not have passed on); gives the broken rule, or "".
    std::string unchanged(const Match& match) const;

    int movesThisRound() const { return static_cast<int>(cells_.size()); }

private:
    std::string check(const Match& match) const;

    std::vector<int> cells_;
    std::vector<std::string> movers_;
    std::string nextMover_;
    int nextNumber_ = 0;
};

} // namespace tessarind::testing
