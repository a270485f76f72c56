// Board positions and readings that the tests and benchmarks share.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace tessarind::testing {

// Left and top of each cell's button and label in inches, as the board's
// layout tables give them; row 0 is unused.
inline constexpr double kCellPlaces[33][2] = {
    {0, 0},
    {5.810, 0.595}, {7.055, 1.840}, {7.055, 3.600}, {5.810, 4.845},
    {4.050, 4.845}, {2.805, 3.600}, {2.805, 1.840}, {4.050, 0.595},
    {5.523, 1.288}, {6.362, 2.127}, {6.362, 3.313}, {5.523, 4.152},
    {4.337, 4.152}, {3.498, 3.313}, {3.498, 2.127}, {4.337, 1.288},
    {5.255, 1.935}, {5.715, 2.395}, {5.715, 3.045}, {5.255, 3.505},
    {4.605, 3.505}, {4.145, 3.045}, {4.145, 2.395}, {4.605, 1.935},
    {5.056, 2.415}, {5.235, 2.594}, {5.235, 2.846}, {5.056, 3.025},
    {4.804, 3.025}, {4.625, 2.846}, {4.625, 2.594}, {4.804, 2.415}};

// Rounds as move lists, the first mover placing "X".
// "X" completes the spoke 25, 17, 9, 1 on move 7.
inline const std::vector<int> kSpokeWinForX = {25, 2, 17, 3, 9, 4, 1};
// All 32 cells and no line.
inline const std::vector<int> kDrawnRound = {3,  1,  5,  2,  7,  4,  9,  6,  10, 8,  11,
                                             12, 13, 16, 14, 17, 15, 18, 20, 19, 24, 21,
                                             25, 22, 27, 23, 29, 26, 30, 28, 31, 32};
// The last move, 28, completes the spiral 28, 21, 14, 7 of "O"; no earlier
// move completes a line.
inline const std::vector<int> kWinOnLastMove = {1,  2,  3,  4,  5,  6,  10, 7,  12, 8,  13,
                                                9,  16, 11, 18, 14, 20, 15, 22, 17, 23, 19,
                                                24, 21, 25, 26, 27, 29, 31, 30, 32, 28};

// One figure of a process's /proc status (this process's by default), such
// as "VmRSS" or "RssAnon", in KiB, or -1.
inline long statusKiB(const std::string& key, const std::string& pid = "self")
{
    std::ifstream status("/proc/" + pid + "/status");
    std::string name;
    long value = 0;
    while (status >> name)
        if (name == key + ":" && status >> value)
            return value;
    return -1;
}

// Resident memory of a process (this one by default) in KiB, or -1.
inline long residentKiB(const std::string& pid = "self") { return statusKiB("VmRSS", pid); }

} // namespace tessarind::testing
