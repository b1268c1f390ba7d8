#include "net/core/retry_after.h"

#include "net/core/http_date.h"
#include "text/core/trim.h"

namespace net {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ParseHttpDate cuts fields at fixed places without looking at them; a wait is only taken
// from a date whose fields make one.
bool IsPlausible(const CalendarTime& t) {
  return t.year >= 1970 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 &&
         t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60;
}

}  // namespace

std::int64_t RetryAfterSeconds(const std::string& value, std::int64_t now) {
  const std::string trimmed = text::Trim(value, text::kSpaceAndTab);
  if (trimmed.empty()) return -1;
  if (IsDigit(trimmed[0])) {
    std::int64_t seconds = 0;
    for (char c : trimmed) {
      if (!IsDigit(c)) return -1;
      if (seconds <= kLongestRetryAfter) seconds = seconds * 10 + (c - '0');
    }
    return seconds < kLongestRetryAfter ? seconds : kLongestRetryAfter;
  }
  // A date needs at least the shortest of the three forms.
  if (trimmed.size() < 24) return -1;
  CalendarTime time;
  if (!ParseHttpDate(trimmed, time) || !IsPlausible(time)) return -1;
  const std::int64_t wait = SecondsSinceEpoch(time) - now;
  if (wait <= 0) return 0;
  return wait < kLongestRetryAfter ? wait : kLongestRetryAfter;
}

}  // namespace net
