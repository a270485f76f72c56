#include "round_text.h"

#include "position.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <utility>

namespace tessarind::engine {
namespace {

// Spaces, tabs and line breaks all stand between cells: a round copied with
// its line break, or over several lines, is still one round.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The cells of a line, or the reason it holds none.
struct Parsed {
    std::vector<int> cells;
    std::string error;
};

// How many bytes the UTF-8 character led by `lead` takes; 0 for a byte that
// leads none.
std::size_t utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return lead < 0xF5 ? 4 : 0;
}

// The character that starts `text`, named as the message shows it: printable
// ASCII as it stands, any other character by its Unicode code ("<U+00E9>"),
// a byte that is no UTF-8 by its value ("<0xE9>"); with how many bytes it
// took. Caller guarantees `text` is not empty.
std::pair<std::string, std::size_t> nameFirst(std::string_view text)
{
    assert(!text.empty());
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = utf8Length(lead);
    char32_t code = length <= 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        if ((next & 0xC0) != 0x80) {
            length = 0;
            break;
        }
        code = (code << 6) | (next & 0x3F);
    }
    char name[16];
    if (length == 0)
        std::snprintf(name, sizeof name, "<0x%02X>", static_cast<unsigned>(lead));
    else if (code >= 0x20 && code < 0x7F)
        return {std::string(1, static_cast<char>(code)), 1};
    else
        std::snprintf(name, sizeof name, "<U+%04X>", static_cast<unsigned>(code));
    return {name, std::max<std::size_t>(length, 1)};
}

// A word as the message shows it: its first 20 characters, quoted, each one
// readable and none able to change how the line shows.
std::string quoted(std::string_view word)
{
    std::string out = "\"";
    for (int shown = 0; !word.empty() && shown < 20; ++shown) {
        const auto [name, length] = nameFirst(word);
        out += name;
        word.remove_prefix(length);
    }
    return out + (word.empty() ? "\"" : "...\"");
}

Parsed parse(std::string_view line)
{
    Parsed p;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        const std::string_view word = line.substr(i, end - i);
        i = end;
        long value = 0;
        for (char c : word) {
            if (c < '0' || c > '9') {
                p.error = quoted(word) + " is not a cell number";
                return p;
            }
            value = std::min(value * 10 + (c - '0'), 1000L);
        }
        if (value < 1 || value > kCells) {
            p.error = "cell " + std::string(word.size() > 6 ? "number " + quoted(word) : std::string(word))
                + " is outside 1..32";
            return p;
        }
        p.cells.push_back(static_cast<int>(value));
    }
    return p;
}

} // namespace

RoundReading readRound(std::string_view line)
{
    Parsed parsed = parse(line);
    if (!parsed.error.empty())
        return {{}, parsed.error, false};
    Position position;
    bool won = false;
    for (std::size_t m = 0; m < parsed.cells.size(); ++m) {
        const int cell = parsed.cells[m];
        if (won || position.moves() == kCells)
            return {{}, "move " + std::to_string(m + 1) + " (cell " + std::to_string(cell) + ") comes after the round has ended",
                    false};
        if (!(position.empty() & cellBit(cell)))
            return {{}, "cell " + std::to_string(cell) + " is played twice", false};
        won = position.winsAt(cell);
        position.play(cell);
    }
    return {std::move(parsed.cells), {}, won};
}

std::string roundText(const std::vector<int>& cells)
{
    std::string text;
    for (int cell : cells)
        text += (text.empty() ? "" : " ") + std::to_string(cell);
    return text;
}

} // namespace tessarind::engine
