// The upper halves of the eight-bit code pages feeds come in besides Windows-1252.
#pragma once
#include <cstdint>

#include "text/core/charset.h"

namespace text {

// The 128 code points of bytes 0x80-0xFF in `charset`; nullptr for Windows-1252 (see
// CodePointOf1252) and for charsets that are not eight-bit.
const std::uint16_t* HighHalfOf(Charset charset);

}  // namespace text
