/*
 * Checks how a Retry-After value, given as seconds or as a date in one of three HTTP forms,
 * becomes a wait counted from a fixed moment.
 */
#include "net/core/retry_after.h"

#include <gtest/gtest.h>

#include "net/core/http_date.h"

namespace {

TEST(RetryAfterSeconds, SecondsAndDatesTable) {
  // Sun, 06 Nov 1994 08:49:37 GMT
  const std::int64_t now = net::SecondsSinceEpoch({1994, 11, 6, 8, 49, 37});
  // Dates give their distance from now: 08:59:37 less 08:49:37 is 600. Past dates give 0, huge
  // waits the upper bound, and unreadable values -1.
  const struct {
    const char* value;
    std::int64_t seconds;
  } rows[] = {
      {"120", 120},
      {" 0 ", 0},
      {"Sun, 06 Nov 1994 08:59:37 GMT", 600},
      {"Sunday, 06-Nov-94 09:49:37 GMT", 3600},
      {"Sun Nov  6 08:50:37 1994", 60},
      {"Sun, 06 Nov 1994 08:00:00 GMT", 0},                       // passed
      {"99999999999999999999999", net::kLongestRetryAfter},     // no overflow
      {"Tue, 06 Nov 2094 08:49:37 GMT", net::kLongestRetryAfter},
      {"", -1},
      {"-5", -1},
      {"12s", -1},
      {"soon", -1},
      {"Sun, 06 Foo 1994 08:59:37 GMT", -1},
      {"Sun, 36 Nov 1994 08:59:37 GMT", -1},
  };
  for (const auto& r : rows) EXPECT_EQ(net::RetryAfterSeconds(r.value, now), r.seconds) << r.value;
}

}  // namespace
