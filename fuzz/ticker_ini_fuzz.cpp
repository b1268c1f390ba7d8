// Any text must parse without a crash, and what comes out must obey the reading rules.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ticker/core/ticker_ini.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// True when `text` contains at least one of `chars`.
bool Holds(std::string_view text, std::string_view chars) { return text.find_first_of(chars) != std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ticker::TickerIni ini = ticker::ParseTickerIni(text);

  std::size_t lineFeeds = 0;
  for (char c : text) lineFeeds += c == '\n';
  // Lines are counted by their line feeds: "a\nb" has one, so at most one line may be reported as
  // read.
  Require(ini.linesRead >= 0 && static_cast<std::size_t>(ini.linesRead) <= lineFeeds);

  for (const auto& [name, keys] : ini.sections) {
    Require(!Holds(name, "[]\r\n;"));
    for (const auto& [key, value] : keys) {
      // A key cannot hold "=", whereas a value may.
      Require(!key.empty() && !Holds(key, "=\r\n;"));
      Require(!Holds(value, "\r\n;"));
      // The empty test must come first, since `size() - 1` would wrap for an empty value and
      // `substr` would throw. Only the two ends are checked; blanks inside a value are fine.
      Require(value.empty() || (!Holds(value.substr(0, 1), " \t\v\f") && !Holds(value.substr(value.size() - 1), " \t\v\f")));
    }
  }
  return 0;
}
