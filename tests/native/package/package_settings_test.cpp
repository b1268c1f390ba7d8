/*
 * Checks the text form of the settings in both directions: sections and keys are written in sorted
 * order, and parsing the text replaces what the settings held before.
 */
#include <gtest/gtest.h>

#include "package/core/package_settings.h"

namespace {

using package::PackageSettings;

TEST(PackageSettings, TextInTableOrderWithLineBreaksAsBr) {
  PackageSettings s;
  s["Uhr"]["Top"] = "1";
  s["BS"]["Bild1"] = "b";
  s["BS"]["Bild0"] = "a";
  s["FüerFreunde"]["s4IN"] = "Hallo\r\nWelt";
  s["Ticker"]["Url"] = "";
  s["Fz"]["k"] = "v";
  EXPECT_EQ(package::FormatSettingsText(s),
            "\r\n[BS]\r\nBild0=a\r\nBild1=b\r\n"
            "\r\n[Fz]\r\nk=v\r\n"  // bytes compare unsigned: 'z' before 0xFC
            "\r\n[FüerFreunde]\r\ns4IN=Hallo<br>Welt\r\n"
            "\r\n[Ticker]\r\nUrl=\r\n"
            "\r\n[Uhr]\r\nTop=1\r\n");
}

TEST(PackageSettings, RoundTripKeepsBr) {
  PackageSettings s;
  s["A"]["key"] = "Hallo\r\nWelt";
  s["A"]["lone"] = "x\ry\nz";
  PackageSettings back;
  package::ParseSettingsText(package::FormatSettingsText(s), back);
  EXPECT_EQ(back["A"]["key"], "Hallo<br>Welt");
  // A lone 0x0D is dropped and a lone 0x0A counts as a line break.
  EXPECT_EQ(back["A"]["lone"], "xy<br>z");
  EXPECT_EQ(package::FromStoredLine(back["A"]["key"]), "Hallo\r\nWelt");
}

TEST(PackageSettings, ParserRules) {
  PackageSettings s;
  s["old"]["k"] = "v";
  package::ParseSettingsText(
      "x=1\r\n"
      "[[S]]\r\n"
      "a=1=2\r\n"
      "=empty key\r\n"
      "no equals\r\n"
      "a=3\r\n"
      "b=\r\n"
      "[]\r\n"
      "c=lost, no section\r\n"
      "[T]\n"
      "d=4\r\r\n"
      "last=no line feed",
      s);
  // Neither "old" nor x survives, the latter for want of a section. A value starts after the first
  // equals sign and a later "a" overrides an earlier one. "[]" closes the section, so c is lost,
  // and the last line is dropped because no line feed ends it.
  PackageSettings expected;
  expected["S"]["a"] = "3";
  expected["S"]["b"] = "";
  expected["T"]["d"] = "4";
  EXPECT_EQ(s, expected);
}

}  // namespace
