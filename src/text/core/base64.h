// Base64 as feeds use it for encoded text (Atom 0.3 mode="base64").
#pragma once
#include <string>
#include <string_view>

namespace text {

// The bytes `encoded` stands for. Blanks and line breaks are skipped, decoding stops at the
// first "=" and any other character outside the alphabet is passed over, so a broken text gives
// what can be read.
std::string DecodeBase64(std::string_view encoded);

}  // namespace text
