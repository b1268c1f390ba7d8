// The wait a "Retry-After" answer asks for (with 429 Too Many Requests or 503 Service
// Unavailable), in seconds or as an HTTP date.
#pragma once
#include <cstdint>
#include <string>

namespace net {

// Longer waits are taken as this long: a server's typo must not silence a source for ever.
constexpr std::int64_t kLongestRetryAfter = 7 * 24 * 3600;

// Seconds from `now` (seconds since 1970, UTC) until the time `value` names: "120" is 120, an
// HTTP date its distance from `now` (0 when it has passed). At most kLongestRetryAfter; -1 for
// a value that is neither (empty, a negative or broken number, a date that is no date).
std::int64_t RetryAfterSeconds(const std::string& value, std::int64_t now);

// The statuses after which a server's Retry-After is heeded.
inline bool AsksToWait(int status) { return status == 429 || status == 503; }

}  // namespace net
