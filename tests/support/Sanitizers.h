#pragma once

// Whether this build runs under AddressSanitizer, which reserves terabytes of address space
// for its shadow memory and ends the process when it cannot map its own: a test that limits
// the address space cannot run under it.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
