/*
 * Turns a clipboard owner's command line into its OwnerOptions, left to right, so a later option
 * overrides an earlier one of the same name.
 */
#include "OwnerOptions.h"

#include <chrono>
#include <fstream>
#include <thread>

OwnerOptions ParseOwnerOptions(int argc, char** argv, size_t defaultPiece) {
    OwnerOptions options;
    options.piece = defaultPiece;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Flags are taken before the check for a value, so one may come last.
        if (name == "--silent" || name == "--endless") {
            (name == "--silent" ? options.silent : options.endless) = true;
            continue;
        }
        if (i + 1 == argc) {
            break;
        }
        // An unknown name uses up the argument after it too.
        const std::string value = argv[++i];
        if (name == "--file") {
            // Opened at its end, so tellg gives the size to allocate.
            std::ifstream file(value, std::ios::binary | std::ios::ate);
            options.data.resize(static_cast<size_t>(file.tellg()));
            file.seekg(0);
            file.read(options.data.data(), static_cast<std::streamsize>(options.data.size()));
        } else if (name == "--bytes") {
            options.data.resize(std::stoull(value));
            // at * 7 alone repeats every 256 bytes; at / 4093 shifts it, so byte 4093 is 28652,
            // kept as its low eight bits, 236.
            for (size_t at = 0; at < options.data.size(); ++at) {
                options.data[at] = static_cast<char>(at * 7 + at / 4093);
            }
        } else if (name == "--type") {
            options.type = value;
        } else if (name == "--delay-ms") {
            options.delayMs = std::stoi(value);
        } else if (name == "--piece") {
            options.piece = std::stoull(value);
        } else if (name == "--piece-delay-ms") {
            options.pieceDelayMs = std::stoi(value);
        } else if (name == "--flood") {
            options.flood = std::stoi(value);
        } else if (name == "--die-after") {
            options.dieAfter = std::stoull(value);
        }
    }
    return options;
}

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
