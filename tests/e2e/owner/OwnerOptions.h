#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the tests' clipboard owners (X11 and Wayland) are asked to serve, and how badly.
struct OwnerOptions {
    std::vector<char> data;
    std::string type = "image/png";
    int delayMs = 0;
    bool silent = false;
    size_t piece = 0;
    int pieceDelayMs = 0;
    size_t dieAfter = 0;
    // Announces the data's size, then sends it again and again and never ends.
    bool endless = false;
    // Takes and gives up the clipboard this many times before keeping it (X11 only).
    int flood = 0;
};

//   [--file PATH | --bytes N] [--type MIME] [--delay-ms N] [--silent] [--endless]
//   [--piece BYTES] [--piece-delay-ms N] [--die-after BYTES] [--flood CHANGES]
OwnerOptions ParseOwnerOptions(int argc, char** argv, size_t defaultPiece);

void SleepMs(int ms);
