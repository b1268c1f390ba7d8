/*
 * Checks the conversions between HTTP date texts, calendar fields, seconds since 1970 and file
 * times. The calendar fields are the common form through which the conversions pass, always in
 * UTC. A month that could not be read travels as 13 and is turned down only where a real time is
 * needed.
 */
#include "net/core/http_date.h"

#include <gtest/gtest.h>

#include <string>

#include "current_folder.h"

namespace {

// `time` is compared only if `ok` is true.
struct DateRow {
  std::string text;
  bool ok;
  net::CalendarTime time;
};

void ExpectTime(const net::CalendarTime& got, const net::CalendarTime& want, const std::string& what) {
  EXPECT_EQ(got.year, want.year) << what;
  EXPECT_EQ(got.month, want.month) << what;
  EXPECT_EQ(got.day, want.day) << what;
  EXPECT_EQ(got.hour, want.hour) << what;
  EXPECT_EQ(got.minute, want.minute) << what;
  EXPECT_EQ(got.second, want.second) << what;
}

// Two-digit years up to 50 belong to 2000 and those from 51 to 1900, so 50 gives 2050 and 51 gives
// 1951. An unknown month name does not fail the parse but gives month 13.
TEST(ParseHttpDate, ReadsTheThreeForms) {
  const DateRow rows[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", true, {1994, 11, 6, 8, 49, 37}},
      {"Sunday, 06-Nov-94 08:49:37 GMT", true, {1994, 11, 6, 8, 49, 37}},
      {"Sun Nov  6 08:49:37 1994", true, {1994, 11, 6, 8, 49, 37}},
      {"Thursday, 01-jan-50 00:00:01 GMT", true, {2050, 1, 1, 0, 0, 1}},
      {"Friday, 31-DEC-51 23:59:59 GMT", true, {1951, 12, 31, 23, 59, 59}},
      {"Mon, 02 Foo 2026 10:00:00 GMT", true, {2026, 13, 2, 10, 0, 0}},
      {"Mon, 02 Jan", false, {}},
      {"Monday 02-Jan-26", false, {}},
      {"", false, {}},
      {"Sun, ", false, {0, 13, 0, 0, 0, 0}},
  };
  for (const DateRow& r : rows) {
    net::CalendarTime time;
    EXPECT_EQ(net::ParseHttpDate(r.text, time), r.ok) << r.text;
    if (r.ok) ExpectTime(time, r.time, r.text);
  }
}

// The weekday is taken from the second argument, with 0 for Sunday, and not worked out from the
// date. Values out of range give "Sun" and "xxx".
TEST(FormatHttpDate, UsesFixedNames) {
  EXPECT_EQ(net::FormatHttpDate({1994, 11, 6, 8, 49, 37}, 0), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(net::FormatHttpDate({2026, 12, 18, 0, 0, 5}, 5), "Fri, 18 Dec 2026 00:00:05 GMT");
  EXPECT_EQ(net::FormatHttpDate({2026, 13, 1, 1, 2, 3}, 9), "Sun, 01 xxx 2026 01:02:03 GMT");
}

// Second -1 must land on the last second of the day before, so the division into days has to round
// down and not towards zero.
TEST(CalendarFromSeconds, RoundTripsWithWeekdays) {
  struct Row {
    long long seconds;
    net::CalendarTime time;
    int weekday;
  };
  const Row rows[] = {{0, {1970, 1, 1, 0, 0, 0}, 4},
                      {784111777, {1994, 11, 6, 8, 49, 37}, 0},
                      {951782400, {2000, 2, 29, 0, 0, 0}, 2},
                      {1797552000, {2026, 12, 18, 0, 0, 0}, 5},
                      {-1, {1969, 12, 31, 23, 59, 59}, 3}};
  for (const Row& r : rows) {
    int weekday = -1;
    ExpectTime(net::CalendarFromSeconds(r.seconds, &weekday), r.time, std::to_string(r.seconds));
    EXPECT_EQ(weekday, r.weekday) << r.seconds;
    EXPECT_EQ(net::SecondsSinceEpoch(r.time), r.seconds);
  }
}

// A missing file leaves the output untouched. European clocks go forward on the chosen day, so a
// detour through local time could shift the hour.
TEST(FileTimeToHttpDate, GivesTheLastWriteTimeInUtc) {
  testsupport::CurrentFolderScope folder;
  std::string out = "unberührt";
  EXPECT_FALSE(net::FileTimeToHttpDate("Temp/fehlt.xml", out));
  EXPECT_EQ(out, "unberührt");

  testsupport::WriteFile("Temp/da.xml", "x");
  ASSERT_TRUE(net::SetFileTimeFromHttpDate("Temp/da.xml", {2025, 3, 30, 1, 30, 0}));
  ASSERT_TRUE(net::FileTimeToHttpDate("Temp/da.xml", out));
  EXPECT_EQ(out, "Sun, 30 Mar 2025 01:30:00 GMT");
  // Month 13, which the parser can deliver, is refused here.
  EXPECT_FALSE(net::SetFileTimeFromHttpDate("Temp/da.xml", {2025, 13, 30, 1, 30, 0}));
}

}  // namespace
