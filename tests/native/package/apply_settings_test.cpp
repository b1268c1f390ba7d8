/*
 * Checks the plan that turns the settings carried in a package into the writes made at the
 * receiver. Each test fills a map of sections and keys, has the plan made for a target folder, and
 * compares the value each key ends up with. Together they fix how pictures are renumbered, how
 * file names become full paths below the folder, which values are limited, and what happens to
 * files that were not extracted.
 */
#include "package/core/apply_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// The value each key has after all writes.
std::map<std::string, std::string> Final(const package::PackageSettings& carried, const std::string& folder) {
  // Writes are applied in plan order, so a later write to the same key replaces an earlier one, as
  // it would in a settings store.
  std::map<std::string, std::string> out;
  for (const package::SettingWrite& w : package::PlanPackageSettings(carried, folder))
    out[w.section + "/" + w.key] = w.value;
  return out;
}

TEST(PlanPackageSettings, PicturesInNumberOrderBelowTheFolder) {
  package::PackageSettings carried;
  // Twelve pictures, because the map sorts keys as text and puts Bild10 and Bild11 before Bild2.
  // The count and the numbering must follow the numbers instead.
  for (int i = 0; i < 12; ++i) {
    carried["BS"]["Bild" + std::to_string(i)] = "Angepasst\\Bilder\\p" + std::to_string(i) + ".jpg";
    carried["BSTXT"]["Bild" + std::to_string(i)] = "Titel " + std::to_string(i);
  }
  // Forward and doubled slashes in the folder must come out as single backslashes.
  const auto v = Final(carried, "C:/Programme//Glimmerfall");
  EXPECT_EQ(v.at("BSS/Bilder"), "12");
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(v.at("BS/Bild" + std::to_string(i)),
              "C:\\Programme\\Glimmerfall\\Angepasst\\Bilder\\p" + std::to_string(i) + ".jpg");
    EXPECT_EQ(v.at("BSTXT/Bild" + std::to_string(i)), "Titel " + std::to_string(i));
  }
}

TEST(PlanPackageSettings, GapsAreClosedAndUnsafeNamesGiveNoPath) {
  package::PackageSettings carried;
  carried["BS"]["Bild0"] = "Angepasst\\Bilder\\a.jpg";
  // This name climbs out of the folder, so its path becomes empty. The picture still counts and
  // keeps its title, and moves from number 7 to 1 to close the gap.
  carried["BS"]["Bild7"] = "..\\..\\windows\\win.ini";
  carried["BSTXT"]["Bild7"] = "sieben";
  const auto v = Final(carried, "C:\\P");
  EXPECT_EQ(v.at("BSS/Bilder"), "2");
  EXPECT_EQ(v.at("BS/Bild1"), "");
  EXPECT_EQ(v.at("BSTXT/Bild1"), "sieben");
}

// Values above the receiver's limits are lowered to them, 25 to 10 and 45 to 30. Values at or
// below the limit stay as they are.
TEST(PlanPackageSettings, ReceiverLimitsClockImagesLogoAndTicker) {
  const struct {
    const char* cnt;
    const char* time;
    const char* wantCnt;
    const char* wantTime;
  } rows[] = {{"25", "45", "10", "30"}, {"10", "20", "10", "20"}, {"3", "30", "3", "30"}};
  for (const auto& r : rows) {
    package::PackageSettings carried;
    carried["Flock"]["cnt"] = r.cnt;
    carried["Flock"]["time"] = r.time;
    carried["Flock"]["Datei"] = "Angepasst\\flocke.png";
    carried["Desktopuhr"]["Hintergrund"] = "Angepasst\\bg.png";
    carried["Desktopuhr"]["cx"] = "300";
    carried["Start"]["Logo"] = "Angepasst\\logo.png";
    // The address comes back in lower case, and the colon of "JavaScript:" becomes "_" while the
    // one after "http" stays.
    carried["Ticker"]["Url"] = "HTTP://Example.org/JavaScript:x";
    const auto v = Final(carried, "C:\\P");
    EXPECT_EQ(v.at("Flock/cnt"), r.wantCnt);
    EXPECT_EQ(v.at("Flock/time"), r.wantTime);
    EXPECT_EQ(v.at("Flock/Datei"), "C:\\P\\Angepasst\\flocke.png");
    EXPECT_EQ(v.at("Desktopuhr/Hintergrund"), "C:\\P\\Angepasst\\bg.png");
    EXPECT_EQ(v.at("Desktopuhr/Ziffernblatt"), "");  // not carried: an empty value
    EXPECT_EQ(v.at("Desktopuhr/cx"), "300");
    EXPECT_EQ(v.at("Start/Logo"), "C:\\P\\Angepasst\\logo.png");
    EXPECT_EQ(v.at("Ticker/Url"), "http://example.org/javascript_x");
  }
}

}  // namespace

namespace {

// Records that were not extracted leave no setting behind: their pictures leave the list (the
// others close up), clock image, flake and logo stay empty.
TEST(PlanPackageSettings, RecordsNotWrittenAreNotPointedAt) {
  package::PackageSettings carried;
  // Three pictures, of which p1 is lost below: the middle one, so that the last has to move up.
  for (int i = 0; i < 3; ++i) {
    carried["BS"]["Bild" + std::to_string(i)] = "Angepasst\\Bilder\\p" + std::to_string(i) + ".jpg";
    carried["BSTXT"]["Bild" + std::to_string(i)] = "Titel " + std::to_string(i);
  }
  carried["Desktopuhr"]["Hintergrund"] = "Angepasst\\Bilder\\uhr.png";
  carried["Desktopuhr"]["Ziffernblatt"] = "Angepasst\\Bilder\\blatt.png";
  carried["Flock"]["Datei"] = "Angepasst\\Bilder\\flocke.png";
  carried["Start"]["Logo"] = "Angepasst\\Bilder\\logo.png";
  const std::set<std::string> lost = {"Angepasst\\Bilder\\p1.jpg", "Angepasst\\Bilder\\uhr.png",
                                      "Angepasst\\Bilder\\flocke.png", "Angepasst\\Bilder\\logo.png"};
  std::map<std::string, std::string> v;
  // The third argument tells whether a record was written, by its name in the package. Here it
  // says no for the four lost names.
  for (const package::SettingWrite& w : package::PlanPackageSettings(
           carried, "C:\\P", [&](const std::string& name) { return lost.count(name) == 0; })) {
    EXPECT_EQ(lost.count(w.value), 0u) << w.section << "/" << w.key;
    v[w.section + "/" + w.key] = w.value;
  }
  EXPECT_EQ(v.at("BSS/Bilder"), "2");
  EXPECT_EQ(v.at("BS/Bild0"), "C:\\P\\Angepasst\\Bilder\\p0.jpg");
  // p2 moves up to number 1 and takes its title along; a title left at its old number would label
  // the wrong picture.
  EXPECT_EQ(v.at("BS/Bild1"), "C:\\P\\Angepasst\\Bilder\\p2.jpg");
  EXPECT_EQ(v.at("BSTXT/Bild1"), "Titel 2");
  // No write at all for the freed number. A lost picture leaves the list, unlike one with an
  // unsafe name, which keeps its place with an empty path.
  EXPECT_EQ(v.count("BS/Bild2"), 0u);
  EXPECT_EQ(v.at("Desktopuhr/Hintergrund"), "");
  EXPECT_EQ(v.at("Desktopuhr/Ziffernblatt"), "C:\\P\\Angepasst\\Bilder\\blatt.png");
  EXPECT_EQ(v.at("Flock/Datei"), "");
  EXPECT_EQ(v.at("Start/Logo"), "");
}

}  // namespace
