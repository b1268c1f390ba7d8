// Gives a composed picture the frame's soft shape: every colour byte is scaled by the frame's
// alpha / 256 and the alpha becomes the frame's. Both buffers are in the program's pixel
// format, `pixelCount` pixels long.
#pragma once
#include <cstddef>
#include <cstdint>

namespace screensaver {

void ApplyFrameMask(std::uint8_t* picture, const std::uint8_t* frame, std::size_t pixelCount);

}  // namespace screensaver
