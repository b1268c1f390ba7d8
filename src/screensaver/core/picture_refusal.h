// What the screensaver page says about pictures it refuses for their size.
#pragma once
#include <string>
#include <vector>

namespace screensaver {

struct RefusedPicture {
  std::string fileName;
  int width = 0;
  int height = 0;
};

// One message for all pictures refused in one go, each with its size.
std::string TooLargeMessage(const std::vector<RefusedPicture>& refused);

}  // namespace screensaver
