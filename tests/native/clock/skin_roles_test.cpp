/*
 * Checks the rules for the five pictures that make up a clock skin, which are addressed by role
 * index. Fixed tables cover names, turning angles, opacity values and the crop of the background.
 * The download tests follow the path of a choice: stored pictures are overlaid with downloaded
 * ones, and the result is turned into a signature string that has to differ when a path or use
 * flag differs.
 */
#include "clock/core/skin_roles.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(SkinRoles, NamesInIndexOrder) {
  const char* expected[] = {"Hintergrund", "Ziffernblatt", "Uhrzeiger", "Minutenzeiger", "Sekundenzeiger"};
  for (int r = 0; r < clk::kRoleCount; ++r) EXPECT_STREQ(clk::RoleName(r), expected[r]);
  // An index outside the table on either side gives an empty name, not a null pointer, which
  // streaming or comparing could not take.
  EXPECT_STREQ(clk::RoleName(-1), "");
  EXPECT_STREQ(clk::RoleName(5), "");
}

// The hour hand moves half a degree a minute, rounded down: 10 x 30 + 31 / 2 = 315, the same at
// 22:31. Minutes and seconds count 6 degrees each, 31 x 6 = 186. Background and dial do not turn.
TEST(SkinRoles, Angles) {
  struct Row {
    int role, hour, minute, second, angle;
  } rows[] = {
      {clk::kHourHand, 10, 31, 0, 315},   {clk::kMinuteHand, 10, 31, 0, 186}, {clk::kSecondHand, 10, 30, 45, 270},
      {clk::kHourHand, 22, 31, 0, 315},   {clk::kHourHand, 12, 0, 0, 0},      {clk::kHourHand, 11, 59, 0, 359},
      {clk::kBackground, 10, 31, 17, 0},  {clk::kDial, 10, 31, 17, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(clk::RoleAngle(r.role, r.hour, r.minute, r.second), r.angle)
        << clk::RoleName(r.role) << " at " << r.hour << ":" << r.minute << ":" << r.second;
}

// Values below 25 drop to 15 and are not raised to 25, so 24 gives 15 while 25 stays.
TEST(SkinRoles, LayerAlphaClamps) {
  struct Row {
    int value, alpha;
  } rows[] = {{20, 15}, {300, 255}, {24, 15}, {25, 25}, {15, 15}, {0, 15}, {255, 255}, {128, 128}};
  for (const Row& r : rows) EXPECT_EQ(clk::ClampLayerAlpha(r.value), r.alpha) << r.value;
}

// Both figures are cut to whole percent separately, so they need not add up to 100: 128 gives 127
// x 100 / 255 = 49 and 128 x 100 / 255 = 50.
TEST(SkinRoles, LabelsAndOverlayOpacity) {
  struct Row {
    int value;
    const char* label;
    int percent;
  } rows[] = {{128, "49 %", 50}, {255, "0 %", 100}, {15, "94 %", 5}, {254, "0 %", 99}, {0, "100 %", 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(clk::TransparencyLabel(r.value), r.label) << r.value;
    EXPECT_EQ(clk::OverlayAlphaPercent(r.value), r.percent) << r.value;
  }
}

TEST(SkinRoles, DownloadsOverrideTheStoredChoice) {
  clk::SkinChoice stored;
  stored.path[clk::kHourHand] = "hour.png";
  stored.use[clk::kHourHand] = 1;
  stored.path[clk::kSecondHand] = "mine.png";
  stored.use[clk::kSecondHand] = 0;
  clk::DownloadedPicture downloads[clk::kRoleCount];
  downloads[clk::kSecondHand] = {true, "Temp\\sek.png"};
  downloads[clk::kMinuteHand] = {true, "Temp\\missing.png"};
  downloads[clk::kDial] = {false, "Temp\\dial.png"};
  const std::set<std::string> existing = {"Temp\\sek.png", "Temp\\dial.png"};
  // Whether a file exists is asked through the passed function, so the test touches no disk. A
  // download counts if it is flagged and its file exists; the dial's file exists but lacks the
  // flag.
  const clk::SkinChoice effective =
      clk::ApplyDownloads(stored, downloads, [&](const std::string& p) { return existing.count(p) > 0; });
  EXPECT_EQ(effective.path[clk::kSecondHand], "Temp\\sek.png");
  EXPECT_EQ(effective.use[clk::kSecondHand], 1);  // taken even though its own use key is 0
  EXPECT_EQ(effective.path[clk::kMinuteHand], "");  // a download that cannot be opened is ignored
  EXPECT_EQ(effective.use[clk::kMinuteHand], 0);
  EXPECT_EQ(effective.path[clk::kDial], "");  // not flagged
  EXPECT_EQ(effective.path[clk::kHourHand], "hour.png");
  // Path and use flag follow each other in role order: two empty roles give "00", then
  // "hour.png1", "0" for the minute hand and "Temp\sek.png1".
  EXPECT_EQ(clk::SkinSignature(effective), "00hour.png10Temp\\sek.png1");
}

TEST(SkinRoles, SignatureSeesEveryChange) {
  clk::SkinChoice a;
  clk::SkinChoice b = a;
  EXPECT_EQ(clk::SkinSignature(a), clk::SkinSignature(b));
  b.use[clk::kDial] = 1;
  EXPECT_NE(clk::SkinSignature(a), clk::SkinSignature(b));
  b = a;
  b.path[clk::kBackground] = "x.png";
  EXPECT_NE(clk::SkinSignature(a), clk::SkinSignature(b));
}

}  // namespace

namespace {

// The rectangle says where the whole picture is drawn in a square as wide as the picture; what
// lies outside is cut off. For 400 x 200 the scale is 400 / 200 = 2, so 800 pixels of width start
// at (400 - 800) / 2 = -200.
TEST(SkinRoles, BackgroundIsCroppedToItsMiddleSquare) {
  struct Row {
    int width, height;
    imaging::Rect expected;
  } rows[] = {
      {400, 200, {-200, 0, 600, 400}},  // 400 x 400 showing the middle 200 x 200, doubled
      {200, 400, {0, -100, 200, 300}},  // a tall one keeps its scale in its 200 x 200 square
      {256, 256, {0, 0, 256, 256}},
  };
  for (const Row& r : rows) {
    const imaging::Rect got = clk::BackgroundSquare(r.width, r.height);
    EXPECT_EQ(got, r.expected) << r.width << " x " << r.height << " gave (" << got.left << ", " << got.top << ", "
                               << got.right << ", " << got.bottom << ")";
  }
}

}  // namespace
