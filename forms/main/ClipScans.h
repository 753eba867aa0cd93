#pragma once

#include <span>

// Scans of a per-Clip occupancy array, where an element above 0 marks an occupied Clip.
// Each returns the lowest matching index, or -1 when no element matches.
int FirstEmpty(std::span<const int> flags);
int FirstOccupied(std::span<const int> flags);
