/*
 * Converts HTTP date texts to calendar fields and back, and reads or sets a file's last-write time
 * with them. ParseHttpDate picks fields by position and may return values out of range;
 * SetFileTimeFromHttpDate checks ranges before it computes seconds. The conversions are plain UTC
 * arithmetic, without the C library's time zone functions.
 */
#include "net/core/http_date.h"

#include <sys/stat.h>
#include <sys/types.h>
#if defined(_WIN32)
#include <sys/utime.h>
#else
#include <utime.h>
#endif

#include <cstdio>

#include "framework/core/file_handle.h"
namespace net {

namespace {

// Skips blanks because asctime pads the day: in "Sun Nov  6 08:49:37 1994" the two characters at 8
// are " 6" and give 6. Text that is too short or has no digits gives 0.
int FieldNumber(const std::string& text, std::size_t at, std::size_t length) {
  if (at >= text.size()) return 0;
  const std::string field = text.substr(at, length);
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  int value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
  return value;
}

int MonthNumber(const std::string& text, std::size_t at) {
  static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
  std::string name = at < text.size() ? text.substr(at, 3) : std::string();
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  for (int m = 0; m < 12; ++m)
    if (name == months[m]) return m + 1;
  // Stands for no month: FormatHttpDate prints "xxx" for it and SetFileTimeFromHttpDate refuses
  // it.
  return 13;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years start in March here, which puts the leap day last; January and February belong to the
  // year before. 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
  // 135080 - 719468 is 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

bool ParseHttpDate(const std::string& text, CalendarTime& out) {
  out = CalendarTime{};
  const char fourth = text.size() > 3 ? text[3] : '\0';
  if (fourth == ' ') {
    out.day = FieldNumber(text, 8, 2);
    out.month = MonthNumber(text, 4);
    out.year = FieldNumber(text, 20, 4);
    out.hour = FieldNumber(text, 11, 2);
    out.minute = FieldNumber(text, 14, 2);
    out.second = FieldNumber(text, 17, 2);
  } else if (fourth == ',') {
    out.day = FieldNumber(text, 5, 2);
    out.month = MonthNumber(text, 8);
    out.year = FieldNumber(text, 12, 4);
    out.hour = FieldNumber(text, 17, 2);
    out.minute = FieldNumber(text, 20, 2);
    out.second = FieldNumber(text, 23, 2);
  } else {
    // The weekday is written out in this form, so places count from the comma: in "Sunday,
    // 06-Nov-94 08:49:37 GMT" i is 6 and the year stands at 15. 94 becomes 1994, 50 becomes 2050.
    const std::size_t i = text.find(", ");
    if (i == std::string::npos) return false;
    out.day = FieldNumber(text, i + 2, 2);
    out.month = MonthNumber(text, i + 5);
    const int year = FieldNumber(text, i + 9, 2);
    out.year = year > 50 ? 1900 + year : 2000 + year;
    out.hour = FieldNumber(text, i + 12, 2);
    out.minute = FieldNumber(text, i + 15, 2);
    out.second = FieldNumber(text, i + 18, 2);
  }
  return out.year != 0;
}

std::string FormatHttpDate(const CalendarTime& utc, int weekday) {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The weekday is taken as given, not compared with the date.
  const char* day = weekday >= 0 && weekday <= 6 ? days[weekday] : "Sun";
  const char* month = utc.month >= 1 && utc.month <= 12 ? months[utc.month - 1] : "xxx";
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %d %02d:%02d:%02d GMT", day, utc.day, month, utc.year, utc.hour,
                utc.minute, utc.second);
  return text;
}

std::int64_t SecondsSinceEpoch(const CalendarTime& utc) {
  // 1994-11-06 08:49:37 is day 9075, so the result is 9075 * 86400 + 31777 = 784111777.
  return DaysFromCivil(utc.year, utc.month, utc.day) * 86400 + utc.hour * 3600 + utc.minute * 60 + utc.second;
}

CalendarTime CalendarFromSeconds(std::int64_t seconds, int* weekday) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Division rounds towards zero, so a time before 1970 may need the day before: -1 gives day 0,
  // rest -1, corrected to day -1, rest 86399.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  if (weekday != nullptr) *weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  // Reverses DaysFromCivil; mp counts months from March, so 10 and 11 are January and February of
  // the next year. Day 0 gives doe 135080, yoe 369, doy 306, mp 10: 1 January 1970.
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  CalendarTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

bool FileTimeToHttpDate(const std::string& path, std::string& out) {
  fw::File file(path, "rb");
  if (!file) return false;
#if defined(_WIN32)
  struct _stat64 info;
  const bool ok = _fstat64(_fileno(file.Get()), &info) == 0;
#else
  struct stat info;
  const bool ok = fstat(fileno(file.Get()), &info) == 0;
#endif
  file.Reset();
  if (!ok) return false;
  int weekday = 0;
  const CalendarTime utc = CalendarFromSeconds(static_cast<std::int64_t>(info.st_mtime), &weekday);
  out = FormatHttpDate(utc, weekday);
  return true;
}

bool SetFileTimeFromHttpDate(const std::string& path, const CalendarTime& utc) {
  // ParseHttpDate leaves its fields unchecked, so a month of 13 or a day of 0 is stopped here.
  // Second 60 admits a leap second and counts into the next minute.
  if (utc.year < 1970 || utc.month < 1 || utc.month > 12 || utc.day < 1 || utc.day > 31 || utc.hour > 23 ||
      utc.minute > 59 || utc.second > 60)
    return false;
  const std::int64_t seconds = SecondsSinceEpoch(utc);
#if defined(_WIN32)
  struct __utimbuf64 times;
  times.actime = seconds;
  times.modtime = seconds;
  return _utime64(path.c_str(), &times) == 0;
#else
  struct utimbuf times;
  times.actime = static_cast<time_t>(seconds);
  times.modtime = static_cast<time_t>(seconds);
  return utime(path.c_str(), &times) == 0;
#endif
}

}  // namespace net
