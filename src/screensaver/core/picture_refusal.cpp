/*
 * Builds the German message that lists each refused picture with its size in pixels.
 */
#include "screensaver/core/picture_refusal.h"

namespace screensaver {

std::string TooLargeMessage(const std::vector<RefusedPicture>& refused) {
  // Only a single picture gets the singular; an empty list would get the plural.
  std::string text = refused.size() == 1 ? "Das Bild ist zu groß ;)\n\n" : "Die Bilder sind zu groß ;)\n\n";
  for (const RefusedPicture& r : refused)
    text += r.fileName + " (" + std::to_string(r.width) + "x" + std::to_string(r.height) + " Pixel)\n";
  text += "\nFür den Bildschirmschoner sind Bilder mit bis zu 50 Megapixel zugelassen !";
  return text;
}

}  // namespace screensaver
