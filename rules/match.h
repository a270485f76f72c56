// The match between the two players at one window: names, marks, whose turn,
// the moves of the current round, and the judging of every move.
//
// The match draws nothing. It shows its state only through OutputSlots, plain
// values named after the game window's controls, which the window copies onto
// its widgets whenever the game's session tells it of a change.
#pragma once

#include "board.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessarind {

struct Rgb {
    std::uint8_t red, green, blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};

// Red for "X", blue for "O".
Rgb markColour(const std::string& mark);

inline const std::string kTurnPrefix = "Turn: ";
inline const std::string kDrawText = "You're both winners";
inline const std::string kDefaultPlayer1 = "George";
inline const std::string kDefaultPlayer2 = "Martha";

// A colour left unset keeps the control's design-time colour.
struct PlayerLineSlot {
    std::string text;
    std::optional<Rgb> colour;
    std::optional<double> top;  // inches from the top of the drawing area
    friend bool operator==(const PlayerLineSlot&, const PlayerLineSlot&) = default;
};

struct TextSlot {
    std::string text;
    std::optional<Rgb> colour;
    friend bool operator==(const TextSlot&, const TextSlot&) = default;
};

struct CellSlot {
    bool buttonVisible = true;
    bool buttonEnabled = true;
    bool labelVisible = false;
    TextSlot label;
    friend bool operator==(const CellSlot&, const CellSlot&) = default;
};

struct OutputSlots {
    std::string lblTurn;
    std::array<PlayerLineSlot, 2> lblPlayers;
    TextSlot lblWinner;
    std::array<CellSlot, kCells + 1> cells;  // element 0 is the template: never written
    bool cmdResetVisible = false;
    friend bool operator==(const OutputSlots&, const OutputSlots&) = default;
};

enum class RoundState { Open, Won, Full };

class Match {
public:
    // Gives numbers uniform over 0 <= r < 1.
    using RandomSource = std::function<double()>;

    // A generator seeded once, from the clock, when this is called.
    static RandomSource clockSeededSource();

    explicit Match(RandomSource random = clockSeededSource());

    // Match set-up with the two texts typed at the name prompts: an empty
    // name takes its default; any other text is kept exactly as typed.
    // Empties the board and starts the first round.
    void setUpMatch(std::string typedName1, std::string typedName2);

    // A fresh coin decides who begins and so who places "X".
    void startRound();
    // A round that starts from a position: player `firstNumber` (1 or 2)
    // places "X", and `moves` are made in turn from the empty board. The
    // round's move list starts after them, so no take-back goes before the
    // position. Caller guarantees the moves are distinct cells that end no
    // round.
    void startPosition(int firstNumber, const std::vector<int>& moves);

    // One move on cell Index. Caller guarantees 1 <= Index <= 32, that the
    // cell is empty and that the round is open; the window ensures this by
    // hiding played cells and disabling all cells of a won round.
    void cmdPlay_Click(std::int16_t Index);

    // PLAY AGAIN: clears the board and starts a new round.
    void playAgain();
    // Takes back the round's last move: the board, the move count, the turn
    // and every output slot become what they were before it, so a round it
    // ended is open again. Caller guarantees that the round has a move.
    void takeBack();
    // The cells played in this round, in order.
    const std::vector<std::int16_t>& moves() const { return moves_; }
    // 1 or 2: the player who made moves()[i]. Caller guarantees
    // i < moves().size().
    int playerOfMove(std::size_t i) const
    {
        assert(i < moves_.size());
        return before_[i].currentNumber;
    }

    const Board& board() const { return board_; }
    std::uint8_t moveCount() const { return moveCount_; }
    const std::string& player1Name() const { return player1Name_; }
    const std::string& player2Name() const { return player2Name_; }
    const std::string& currentPlayer() const { return currentPlayer_; }
    const std::string& player1Mark() const { return player1Mark_; }
    const std::string& player2Mark() const { return player2Mark_; }
    // 1 or 2: the player whose move is next.
    int currentPlayerNumber() const { return currentNumber_; }
    RoundState state() const;
    // The line that won the round, of the family the winner text names;
    // nullptr while the round is open or after a draw.
    const Line* winningLine() const { return winningLine_; }
    // 1 or 2: the player whose mark the winning line holds; 0 without one.
    int winnerNumber() const;

    const OutputSlots& output() const { return slots_; }

private:
    void beginRound(int firstNumber);
    // PLAY AGAIN's clearing, before a first player is drawn.
    void clearRound();
    void checkWin();
    void checkDraw();
    const std::string& currentMark() const;
    void passTurn();
    void clearBoard();

    RandomSource random_;
    Board board_{};
    std::uint8_t moveCount_ = 0;
    std::string player1Name_;
    std::string player2Name_;
    std::string currentPlayer_;
    std::string player1Mark_;
    std::string player2Mark_;
    // Players are told apart by number, so two equal names still alternate.
    int currentNumber_ = 1;
    bool won_ = false;
    const Line* winningLine_ = nullptr;
    OutputSlots slots_;
    // What each move of the round changed besides its cell: the state just
    // before it, for takeBack().
    struct Before {
        int currentNumber;
        std::string currentPlayer;
        bool won;
        const Line* winningLine;
        OutputSlots output;
    };
    std::vector<std::int16_t> moves_;
    std::vector<Before> before_;
};

} // namespace tessarind
