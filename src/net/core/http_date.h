// HTTP dates: reading the three classic forms, and writing a file's last-write time.
#pragma once
#include <cstdint>
#include <string>

namespace net {

struct CalendarTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads an RFC 1123, RFC 850 or asctime date, told apart by the fourth character; fields are
// cut at fixed places and not checked. True when a year was read.
bool ParseHttpDate(const std::string& text, CalendarTime& out);

// "%s, %02d %s %d %02d:%02d:%02d GMT" of a UTC time; `weekday` 0 is Sunday.
std::string FormatHttpDate(const CalendarTime& utc, int weekday);

// Seconds since 1970-01-01 00:00 UTC of a UTC calendar time, and back (with the weekday).
std::int64_t SecondsSinceEpoch(const CalendarTime& utc);
CalendarTime CalendarFromSeconds(std::int64_t seconds, int* weekday);

// The file's last-write time as an HTTP date; false (and `out` untouched) when the file
// cannot be opened or its time read.
bool FileTimeToHttpDate(const std::string& path, std::string& out);

// Sets the file's last-write time; false when that fails.
bool SetFileTimeFromHttpDate(const std::string& path, const CalendarTime& utc);

}  // namespace net
