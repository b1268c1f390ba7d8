// UTF-8 text as the UTF-16 the wide Win32 calls take.
#pragma once
#include <string>
#include <string_view>

namespace fw {

// Invalid bytes come out as U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);

}  // namespace fw
