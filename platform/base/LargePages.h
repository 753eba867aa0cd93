#pragma once

#include <cstddef>

// Asks the kernel to back a large, not yet touched block with 2 MB pages where the system
// leaves that to the program. Filling a picture of many megabytes then takes a few hundred page
// faults instead of tens of thousands. Only advice: nothing changes where it is not followed.
void PreferLargePages(void* data, std::size_t bytes);
