// How much of a news source the loader fetches. Feeds today often run to several hundred KB,
// so the body limit is a setting of its own; pictures keep their limits.
#pragma once
#include "system/core/settings_values.h"
#include "ticker/core/loader_host.h"

namespace ticker {

constexpr const char* kNewsBodyLimitSection = "Ticker";
constexpr const char* kNewsBodyLimitKey = "news_body_limit";
constexpr int kNewsBodyLimitDefault = 2 * 1024 * 1024;
constexpr int kNewsBodyLimitLowest = 25000;              // below this a feed keeps only a few items
constexpr int kNewsBodyLimitHighest = 16 * 1024 * 1024;  // a bound on what one source may cost

// The stored limit in bytes, clamped; the default when none is stored.
inline int NewsBodyLimit(LoaderHost& host) {
  return sys::ClampSetting(host.GetInt(kNewsBodyLimitSection, kNewsBodyLimitKey, kNewsBodyLimitDefault),
                           kNewsBodyLimitLowest, kNewsBodyLimitHighest);
}

}  // namespace ticker
