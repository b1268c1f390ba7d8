// How much of a news source the loader fetches. Feeds today often run to several hundred KB,
// so the body limit is a setting of its own; pictures keep their limits.
#pragma once
#include "ticker/core/loader_host.h"
#include "ticker/core/ticker_settings.h"

namespace ticker {

// The stored limit in bytes, clamped; the default when none is stored.
inline int NewsBodyLimit(LoaderSettings& settings) { return settings.Get(kNewsBodyLimitSetting); }

}  // namespace ticker
