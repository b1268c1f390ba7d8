/*
 * Checks which record names may be used as paths below a target folder: relative ones with either
 * slash pass, while names that could leave the folder or that Windows treats specially are
 * refused.
 */
#include <gtest/gtest.h>

#include "package/core/record_name.h"

namespace {

TEST(RecordName, SafeAndRefusedNames) {
  struct Case {
    const char* name;
    bool safe;
  };
  // Device names count in any case, in any folder and with any extension, but only as a whole:
  // COM1 is refused, COM10 and console.txt pass. Dots and spaces at the end of any part are
  // refused, since Windows drops them. The literal with 0x01 is split because a following "b"
  // would be read as part of the hex escape.
  const Case cases[] = {
      {"Angepasste.ini", true},
      {"Angepasst\\Bilder\\a.jpg", true},
      {"Angepasst\\Bilder\\Schöne Grüße.jpg", true},
      {"a/b.png", true},
      {"..x.png", true},
      {"com10.txt", true},
      {"console.txt", true},
      {"", false},
      {"C:\\Windows\\x.exe", false},
      {"c:x.exe", false},
      {"\\Windows\\x.exe", false},
      {"/etc/x", false},
      {"\\\\server\\share\\x", false},
      {"..\\x.jpg", false},
      {"Angepasst\\..\\..\\x.jpg", false},
      {"a/../b", false},
      {"..", false},
      {".\\x", false},
      {"a\\.\\x", false},
      {"x.jpg:stream", false},
      {"a\x01" "b", false},
      {"a\tb", false},
      {"a\x7f", false},
      {"a*b", false},
      {"a?b", false},
      {"a\"b", false},
      {"a<b", false},
      {"a>b", false},
      {"a|b", false},
      {"CON", false},
      {"con.txt", false},
      {"Angepasst\\NUL", false},
      {"aux.jpg", false},
      {"PRN.ini", false},
      {"COM1", false},
      {"com9.png", false},
      {"LPT1", false},
      {"lpt9.x.y", false},
      {"nul .txt", false},
      {"COM\xB9", false},
      {"COM0", false},
      {"com0.jpg", false},
      {"Angepasst\\LPT0", false},
      {"lpt0.a.b", false},
      {"COM10", true},
      {"LPTX.jpg", true},
      {"x.jpg.", false},
      {"x.jpg ", false},
      {"Angepasst.\\x.jpg", false},
      {"Angepasst \\x.jpg", false},
      {"a\\", false},
      {"a\\\\b", false},
  };
  // The quotes around the name make an empty one or a trailing space visible in a failure.
  for (const Case& c : cases) EXPECT_EQ(package::IsSafeRecordName(c.name), c.safe) << '"' << c.name << '"';
}

}  // namespace
