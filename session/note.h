// A note on the result line, as the session keeps it: what a key that found
// nothing to do, a copy or a paste has to say, without the words, which the
// game's text composes.
#pragma once

#include <QString>

namespace tessarind::ui {

struct Note {
    enum class Kind {
        None,
        NothingToTakeBack,
        NothingToReview,
        ReviewAfterTheRound,  // against the computer, a review asked for during the round
        NotWhileTrying,
        NotInAPuzzle,
        NotPasted,            // `detail`: why, in the solver's words
        ClipboardSilent,      // the clipboard's owner did not answer
        NoCellsPasted,
        MovesCopied,          // `detail`: the moves
        NothingToCopy,
        MovesPasted,          // `detail`: the moves
        NoMoreMistakes,       // `found` of the round's `of` mistakes were found in their tries
        LostFromTheStart,     // against the computer, no mistake: the person's side was lost from the start
        NoLine,               // a line of perfect play asked for where the coach shows none
    };
    Kind kind = Kind::None;
    QString detail;
    int found = 0, of = 0;

    bool empty() const { return kind == Kind::None; }
};

} // namespace tessarind::ui
