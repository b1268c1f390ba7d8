/*
 * Multiplies a picture by the frame's alpha, in place.
 */
#include "screensaver/core/frame_mask.h"

namespace screensaver {

void ApplyFrameMask(std::uint8_t* picture, const std::uint8_t* frame, std::size_t pixelCount) {
  for (std::size_t i = 0; i < pixelCount; ++i, picture += 4, frame += 4) {
    const unsigned a = frame[3];
    // Dividing by 256 rounds down, so 200 at alpha 255 becomes 199 and alpha 0 gives 0.
    picture[0] = static_cast<std::uint8_t>(picture[0] * a / 256);
    picture[1] = static_cast<std::uint8_t>(picture[1] * a / 256);
    picture[2] = static_cast<std::uint8_t>(picture[2] * a / 256);
    picture[3] = static_cast<std::uint8_t>(a);
  }
}

}  // namespace screensaver
