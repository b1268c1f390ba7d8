// Settling snow: which edges carry snow, where a flake lands, how the cover grows and melts,
// and how it falls as flakes when its window moves, goes or is covered.
#include "snow/core/snow_cover.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "snow/core/ledges.h"
#include "snow/core/settle_tick.h"

namespace {

using snow::LedgeSet;
using snow::MonitorLayout;
using snow::ReleaseList;
using snow::ScreenRect;
using snow::SnowCover;
using snow::WindowList;

// The free height an edge needs above it, measured from the top of its monitor: a window at y 12
// gets a ledge, one at 11 does not.
constexpr int kRoom = 12;
const ScreenRect kScreen{0, 0, 1280, 1024};
const ScreenRect kWork{0, 0, 1280, 1000};  // a task bar of 24 pixels below

MonitorLayout One(const ScreenRect& r) {
  MonitorLayout m;
  m.Add(r);
  return m;
}

struct Win {
  std::uintptr_t id;
  ScreenRect rect;
  bool carries;
};

// Front to back: a window listed earlier hides the edges of those after it, so swapping two
// entries changes the ledges.
WindowList Windows(std::initializer_list<Win> windows) {
  WindowList list;
  for (const Win& w : windows) list.Add(w.id, w.rect, w.carries);
  return list;
}

LedgeSet Ledges(const WindowList& windows) {
  LedgeSet set;
  snow::BuildLedges(windows, One(kScreen), One(kWork), kRoom, set);
  return set;
}

// The ledges as text: "id:y:left-right[open spans]" each, work areas as "work".
std::string Describe(const LedgeSet& set) {
  // A window at y 200 with its middle hidden reads 7:200[100-200,300-500]: id, row, then the open
  // spans. Only the first work area is called work; another one would show its number.
  std::string text;
  for (int i = 0; i < set.count; ++i) {
    const snow::Ledge& l = set.ledges[i];
    if (!text.empty()) text += ' ';
    text += l.id == snow::WorkAreaLedgeId(0) ? std::string("work") : std::to_string(l.id);
    text += ':' + std::to_string(l.y) + '[';
    for (int k = 0; k < l.openCount; ++k) {
      if (k) text += ',';
      text += std::to_string(l.open[k].left) + '-' + std::to_string(l.open[k].right);
    }
    text += ']';
  }
  return text;
}

// A ledge keeps the spans of its edge that no earlier window hides, judged on the row just above
// it: for an edge at 200 that is row 199. A window with rows 100 to 199 hides it, one starting at
// 200 does not. A rest as narrow as 10 pixels, from 100 to 110, is dropped, and with it the ledge.
TEST(Ledges, WhichEdgesCarrySnowAndWhereWindowsAboveHideThem) {
  struct Row {
    const char* what;
    WindowList windows;
    const char* ledges;
  } rows[] = {
      {"nothing on screen: the work area's bottom", Windows({}), "work:1000[0-1280]"},
      {"a window", Windows({{7, {100, 200, 500, 400}, true}}), "work:1000[0-1280] 7:200[100-500]"},
      {"a window that carries nothing (a tool window) has no ledge",
       Windows({{7, {100, 200, 500, 400}, false}}), "work:1000[0-1280]"},
      {"a window at the top of the screen has no room above it",
       Windows({{7, {0, 0, 1280, 1000}, true}}), "work:1000[0-1280]"},
      {"just enough room", Windows({{7, {100, kRoom, 500, 400}, true}}), "work:1000[0-1280] 7:12[100-500]"},
      {"one pixel too close", Windows({{7, {100, kRoom - 1, 500, 400}, true}}), "work:1000[0-1280]"},
      {"below the screen", Windows({{7, {100, 1100, 500, 1200}, true}}), "work:1000[0-1280]"},
      {"sticking out at the sides: clipped to the monitor",
       Windows({{7, {-50, 300, 200, 400}, true}}), "work:1000[0-1280] 7:300[0-200]"},
      {"a window above covers the middle of the edge",
       Windows({{8, {200, 150, 300, 250}, true}, {7, {100, 200, 500, 400}, true}}),
       "work:1000[0-1280] 8:150[200-300] 7:200[100-200,300-500]"},
      {"a window below covers nothing of the upper one's edge",
       Windows({{7, {100, 200, 500, 400}, true}, {8, {200, 150, 300, 250}, true}}),
       "work:1000[0-1280] 7:200[100-500] 8:150[200-300]"},
      {"a window that only touches the row below the edge hides nothing",
       Windows({{8, {200, 200, 300, 250}, true}, {7, {100, 200, 500, 400}, true}}),
       "work:1000[0-1280] 8:200[200-300] 7:200[100-500]"},
      {"a window ending at the edge hides the row above it",
       Windows({{8, {200, 100, 300, 200}, true}, {7, {100, 200, 500, 400}, true}}),
       "work:1000[0-1280] 8:100[200-300] 7:200[100-200,300-500]"},
      {"a tool window above hides, though it carries nothing",
       Windows({{9, {90, 150, 510, 250}, false}, {7, {100, 200, 500, 400}, true}}), "work:1000[0-1280]"},
      {"a narrow open rest carries nothing",
       Windows({{8, {110, 150, 500, 250}, true}, {7, {100, 200, 500, 400}, true}}),
       "work:1000[0-1280] 8:150[110-500]"},
      {"the work area's bottom stays in front of a window reaching down over it",
       Windows({{7, {400, 800, 600, 1010}, true}}), "work:1000[0-1280] 7:800[400-600]"},
  };
  for (const Row& r : rows) EXPECT_EQ(Describe(Ledges(r.windows)), r.ledges) << r.what;
}

// Window 7 reaches over both monitors with its middle at x -250, so the left monitor's top at 100
// counts and leaves only 5 pixels of room. Measured from the primary's top at 0 it would have had
// 105 and a ledge.
TEST(Ledges, TheWorkAreaOfEveryMonitorAndEdgesOnTheMonitorUnderTheirMiddle) {
  MonitorLayout screens, work;
  screens.Add({0, 0, 1280, 1024});
  screens.Add({-800, 100, 0, 700});  // left of the primary, lower
  work.Add({0, 0, 1280, 1000});
  work.Add({-800, 100, 0, 700});
  LedgeSet set;
  // Its middle on the left monitor, whose top is at 100: no room at 105.
  snow::BuildLedges(Windows({{7, {-600, 105, 100, 400}, true}, {8, {-700, 300, -100, 500}, true}}), screens, work,
                    kRoom, set);
  ASSERT_EQ(set.count, 3);
  EXPECT_EQ(set.ledges[0].y, 1000);
  EXPECT_EQ(set.ledges[1].id, snow::WorkAreaLedgeId(1));
  EXPECT_EQ(set.ledges[1].y, 700);
  EXPECT_EQ(set.ledges[2].id, 8u);
}

// A cover with one window ledge from x 100 to 500 at y 200 (and the work area).
class CoverTest : public ::testing::Test {
 protected:
  void SetUp() override { Show({{7, {100, 200, 500, 400}, true}}); }
  // Clearing comes first, so that released_ holds only what this update shakes off. Snow on a
  // ledge that the new windows leave unchanged stays in cover_.
  void Show(std::initializer_list<Win> windows) {
    released_.Clear();
    cover_->Update(Ledges(Windows(windows)), released_);
  }
  // Searches by id, so no test relies on which slot a ledge was given. The pointer leads into
  // *cover_ and dies with it when a test makes a new cover.
  const snow::CoverSlot* SlotOf(std::uintptr_t id) const {
    for (int i = 0; i < snow::kMaxLedges; ++i)
      if (cover_->Slot(i).used && cover_->Slot(i).id == id) return &cover_->Slot(i);
    return nullptr;
  }
  // Two neighbouring x share a column: with the ledge at 100, both 300 and 301 are column 100. x
  // has to lie on the ledge, because the index is not checked; -1 means that there is no slot.
  float HeightAt(std::uintptr_t id, int x) const {
    const snow::CoverSlot* s = SlotOf(id);
    return s ? s->height[(x - s->left) / snow::kCoverColumnPixels] : -1.0f;
  }
  // A flake of 16 pixels falling 5 pixels onto row `y` at x.
  bool Drop(int x, int bottom = 203) {
    int surface = 0;
    // Starts 5 pixels higher, so the default goes from 198 to 203 and crosses the bare edge at
    // 200. The 8 is half the flake's width.
    return cover_->Land(x, bottom - 5, bottom, 8, surface);
  }

  std::unique_ptr<SnowCover> cover_ = std::make_unique<SnowCover>();
  ReleaseList released_;
};

TEST_F(CoverTest, AFlakeOverTheEdgeLandsOneBesideItFallsOn) {
  // from and to are the flake's bottom before and after the step. It has to get past row 200: 201
  // lands and 200 does not. A start at 201 is already beneath the edge, and a rising flake is let
  // through.
  struct Row {
    const char* what;
    int x;
    int from;
    int to;
    bool lands;
    int surface;
  } rows[] = {
      {"over the middle, crossing the edge", 300, 195, 203, true, 200},
      {"reaching the edge exactly", 300, 195, 201, true, 200},
      {"still above the edge", 300, 190, 200, false, 0},
      {"already below the edge", 300, 201, 206, false, 0},
      {"at the left end", 100, 195, 203, true, 200},
      {"one pixel left of it", 99, 195, 203, false, 0},
      {"at the right end (exclusive)", 500, 195, 203, false, 0},
      {"rising", 300, 203, 195, false, 0},
      {"onto the bottom of the work area", 700, 995, 1004, true, 1000},
  };
  for (const Row& r : rows) {
    cover_ = std::make_unique<SnowCover>();
    SetUp();
    int surface = 0;
    EXPECT_EQ(cover_->Land(r.x, r.from, r.to, 8, surface), r.lands) << r.what;
    if (r.lands) {
      EXPECT_EQ(surface, r.surface) << r.what;
    }
  }
}

TEST_F(CoverTest, AFlakeFallsPastAStretchAWindowAboveHides) {
  Show({{8, {250, 150, 350, 250}, true}, {7, {100, 200, 500, 400}, true}});
  int surface = 0;
  EXPECT_FALSE(cover_->Land(300, 195, 203, 8, surface)) << "under the window above";
  EXPECT_TRUE(cover_->Land(300, 145, 153, 8, surface)) << "on the window above";
  EXPECT_EQ(surface, 150);
  EXPECT_TRUE(cover_->Land(200, 195, 203, 8, surface));
}

// The heights of ledge 7's columns from x0 to x1, their sum and their steepest step.
struct Profile {
  float sum = 0.0f;
  float steepest = 0.0f;
  float highest = 0.0f;
};

TEST_F(CoverTest, HeightProfileAfterLandings) {
  // Looks the slot up at each call, so it shows the snow as it is by then. The sum of the column
  // heights measures the amount of snow, and the steepest step is taken between neighbours only.
  const auto profile = [&] {
    Profile p;
    const snow::CoverSlot* s = SlotOf(7);
    for (int c = 0; c < s->columns; ++c) {
      p.sum += s->height[c];
      if (s->height[c] > p.highest) p.highest = s->height[c];
      if (c + 1 < s->columns) {
        const float d = s->height[c] > s->height[c + 1] ? s->height[c] - s->height[c + 1] : s->height[c + 1] - s->height[c];
        if (d > p.steepest) p.steepest = d;
      }
    }
    return p;
  };
  const float slope = cover_->Rules().slope;

  ASSERT_TRUE(Drop(301));
  // A triangle over the flake's width: 2 pixels under its middle, less beside it, none 8 away.
  EXPECT_FLOAT_EQ(HeightAt(7, 301), 2.0f);
  EXPECT_FLOAT_EQ(HeightAt(7, 297), 1.0f);
  EXPECT_FLOAT_EQ(HeightAt(7, 305), 1.0f);
  EXPECT_FLOAT_EQ(HeightAt(7, 309), 0.0f);
  EXPECT_FLOAT_EQ(HeightAt(7, 293), 0.0f);
  // Columns are 2 pixels wide, so the heights are 2 in the middle and 1.5, 1 and 0.5 on each side:
  // 2 + 2 * 3 = 8.
  EXPECT_FLOAT_EQ(profile().sum, 8.0f) << "one flake's snow";

  // The next flake lands on the snow, two pixels higher, and piles it up; what would be too
  // steep slides down the sides.
  int surface = 0;
  // A bottom of 200 would not reach the bare edge; it lands only because the snow's top is at 200
  // - 2 = 198.
  ASSERT_TRUE(cover_->Land(301, 193, 200, 8, surface));
  EXPECT_EQ(surface, 198);
  Profile two = profile();
  EXPECT_NEAR(two.sum, 16.0f, 1e-4) << "sliding keeps the snow";
  EXPECT_LE(two.steepest, slope + 0.05f);
  EXPECT_FLOAT_EQ(HeightAt(7, 301), two.highest) << "highest under the landings";
  // Without sliding, two landings would stack to 2 + 2 = 4, so a peak under 4 shows that snow has
  // moved aside.
  EXPECT_GT(two.highest, 2.5f);
  EXPECT_LT(two.highest, 4.0f);
  EXPECT_GT(HeightAt(7, 293), 0.0f) << "spread past the flake's width";
  EXPECT_FALSE(cover_->Land(301, 197, 200, 8, surface)) << "started below the snow's top";

  // A heap up to the limit and no higher, no steeper than the slope, wider with every flake.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(cover_->Land(301, 150, 210, 8, surface));
  Profile heap = profile();
  // The limit is 12 pixels, so the surface is at 200 - 12 = 188. The 102 flakes brought 816 worth
  // of snow, and the sum stays below that because the part above the limit is not kept.
  EXPECT_FLOAT_EQ(heap.highest, 12.0f);
  EXPECT_FLOAT_EQ(HeightAt(7, 301), 12.0f);
  EXPECT_EQ(surface, 188);
  EXPECT_LE(heap.steepest, slope + 0.05f);
  EXPECT_LT(heap.sum, 102 * 8.0f) << "what lands on the full heap is lost";
  const snow::CoverSlot* s = SlotOf(7);
  EXPECT_LT(s->left + s->first * snow::kCoverColumnPixels, 301 - 2 * 16) << "the heap's left foot";
  EXPECT_GT(s->left + s->last * snow::kCoverColumnPixels, 301 + 2 * 16) << "its right foot";

  // Snow does not slide onto a stretch a window above hides.
  cover_ = std::make_unique<SnowCover>();
  Show({{8, {303, 150, 400, 250}, true}, {7, {100, 200, 500, 400}, true}});
  // The landing's own triangle ends at 295 + 8 = 303, so snow in that column could only have slid
  // there.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(cover_->Land(295, 150, 210, 8, surface));
  EXPECT_FLOAT_EQ(HeightAt(7, 303), 0.0f);
  EXPECT_FLOAT_EQ(HeightAt(7, 351), 0.0f);
  EXPECT_GT(HeightAt(7, 301), 0.0f);
}

TEST_F(CoverTest, SnowMeltsOverTime) {
  snow::CoverRules rules;
  rules.meltPerTick = 0.08f / SnowCover::kMeltEvery;  // 0.08 pixels a melt
  cover_->SetRules(rules);
  ASSERT_TRUE(Drop(301));
  // The landing itself marks the picture as changed; taking the marks here leaves only those that
  // melting makes.
  for (int i = 0; i < snow::kMaxLedges; ++i) cover_->TakeChanged(i);
  const int slot = static_cast<int>(SlotOf(7) - &cover_->Slot(0));
  struct Row {
    int ticks;  // in all
    float middle;
    float side;
    bool snow;
  } rows[] = {
      {SnowCover::kMeltEvery - 1, 2.0f, 1.0f, true},  // melted in steps
      {SnowCover::kMeltEvery, 1.92f, 0.92f, true},
      {5 * SnowCover::kMeltEvery, 1.6f, 0.6f, true},
      {13 * SnowCover::kMeltEvery, 0.96f, 0.0f, true},
      {26 * SnowCover::kMeltEvery, 0.0f, 0.0f, false},
  };
  // Tick counts are totals, so done carries over from row to row. After 13 melts 13 * 0.08 = 1.04
  // is gone: the middle has 0.96 left, and the side, which had 1, stops at 0 rather than going
  // negative.
  int done = 0;
  for (const Row& r : rows) {
    for (; done < r.ticks; ++done) cover_->Age();
    EXPECT_NEAR(HeightAt(7, 301), r.middle, 1e-3) << r.ticks;
    EXPECT_NEAR(HeightAt(7, 297), r.side, 1e-3) << r.ticks;
    EXPECT_EQ(SlotOf(7)->HasSnow(), r.snow) << r.ticks;
    // Melting a little lets the picture wait; melted away, the window is to go at once.
    EXPECT_EQ(cover_->TakeChanged(slot), !r.snow) << r.ticks;
    EXPECT_EQ(cover_->TakeMelted(slot), r.ticks >= SnowCover::kMeltEvery) << r.ticks;
  }
}

TEST_F(CoverTest, AMovedClosedOrCoveredWindowReleasesItsCoverAsFlakes) {
  struct Row {
    const char* what;
    std::initializer_list<Win> after;
    int released;  // flakes
    int minX, maxX;
    bool snowLeft;
  } rows[] = {
      {"unchanged", {{7, {100, 200, 500, 400}, true}}, 0, 0, 0, true},
      {"moved down", {{7, {100, 210, 500, 410}, true}}, 4, 200, 410, false},
      {"moved sideways", {{7, {110, 200, 510, 400}, true}}, 4, 200, 410, false},
      {"resized", {{7, {100, 200, 450, 400}, true}}, 4, 200, 410, false},
      {"closed or minimised", {}, 4, 200, 410, false},
      {"covered over the heap on the left", {{8, {150, 100, 250, 300}, true}, {7, {100, 200, 500, 400}, true}},
       2, 200, 250, true},
      {"covered elsewhere", {{8, {420, 100, 490, 300}, true}, {7, {100, 200, 500, 400}, true}}, 0, 0, 0, true},
  };
  for (const Row& r : rows) {
    cover_ = std::make_unique<SnowCover>();
    Show({{7, {100, 200, 500, 400}, true}});
    // Four flakes' worth: two on a heap at 201, two at 401.
    int surface = 0;
    // Each flake brings 8 worth of snow, so two heaps of 16 give back two flakes each, four in
    // all. A window covering x 150 to 250 frees only the left heap.
    for (int x : {201, 201, 401, 401}) ASSERT_TRUE(cover_->Land(x, 150, 230, 8, surface)) << r.what;
    Show(r.after);
    EXPECT_EQ(released_.count, r.released) << r.what;
    for (int i = 0; i < released_.count; ++i) {
      const snow::Release& p = released_.releases[i];
      EXPECT_GE(p.x, r.minX) << r.what;
      EXPECT_LE(p.x, r.maxX) << r.what;
      EXPECT_GE(p.y, 196) << r.what << ": from the snow's top";
      EXPECT_LE(p.y, 200) << r.what;
    }
    const snow::CoverSlot* s = SlotOf(7);
    EXPECT_EQ(s != nullptr && s->HasSnow(), r.snowLeft) << r.what;
  }
}

TEST_F(CoverTest, ClearingTakesAllSnowWithoutReleasingAny) {
  ASSERT_TRUE(Drop(301));
  cover_->Clear();
  EXPECT_TRUE(cover_->Empty());
  int surface = 0;
  // The window is still where it was, yet the flake falls through: Clear takes the ledges along
  // with the snow.
  EXPECT_FALSE(cover_->Land(301, 195, 203, 8, surface));
}

TEST_F(CoverTest, PictureIsWhiteUpToTheHeightWithAFadingTopPixel) {
  snow::CoverRules rules;
  rules.peak = 3.5f;
  rules.slope = 10.0f;  // the landing's triangle as it is
  cover_->SetRules(rules);
  ASSERT_TRUE(Drop(301));
  const snow::CoverSlot* s = SlotOf(7);
  ASSERT_NE(s, nullptr);
  const int x = 300 - s->left;  // the column of x 300..301, drawn alone
  const int c = x / snow::kCoverColumnPixels;
  std::uint32_t pixels[2 * 6] = {};
  // The column's middle is at x 301 and each pixel's middle half a pixel away, so the height is
  // 3.5 * (1 - 0.5 / 8), about 3.28. The part over 3 gives the top pixel an alpha near 0.28 * 255
  // = 71, inside the 60 to 85 checked below.
  snow::DrawCover(*s, c, c, 6, pixels, 2);
  // About 3.28 pixels at both of its pixels: three full rows from the bottom, one partly.
  for (int row : {3, 4, 5}) EXPECT_EQ(pixels[row * 2 + 1] >> 24, 255u) << row;
  EXPECT_EQ(pixels[4 * 2 + 1], 0xFFFFFFFFu) << "white, opaque";
  EXPECT_LT((pixels[5 * 2 + 1] >> 16) & 0xFF, 255u) << "more than three pixels deep: a little blue-grey";
  EXPECT_EQ(pixels[5 * 2 + 1] & 0xFF, 255u);
  const unsigned top = pixels[2 * 2 + 1] >> 24;
  EXPECT_GT(top, 60u);
  EXPECT_LT(top, 85u);
  EXPECT_EQ(pixels[2 * 2 + 1] & 0xFF, top) << "premultiplied";
  EXPECT_EQ(pixels[1 * 2 + 1], 0u);
  EXPECT_EQ(pixels[0], 0u);
}

// Flakes falling straight down, their windows at their positions (origin 0).
struct Slots {
  // SettleTick is a template and reaches the flakes through the methods below, so this plain
  // struct is enough to drive it.
  snow::FlakeMotion motion[snow::kFlakesUsed];
  bool shown[snow::kFlakesUsed];
  Slots() {
    for (snow::FlakeMotion& m : motion) {
      m.active = true;
      // A 16-pixel sprite: a flake's bottom is y + 16, its middle x + 8.
      m.halfWidth = m.halfHeight = 8;
      m.areaWidth = 1280;
      m.areaHeight = 1024;
    }
    for (bool& s : shown) s = true;
  }
  bool HasWindow(int) const { return true; }
  bool WindowShown(int i) const { return shown[i]; }
  const snow::FlakeMotion& Motion(int i) const { return motion[i]; }
  snow::FlakeMotion& MotionToChange(int i) { return motion[i]; }
};

TEST_F(CoverTest, SettleTickStopsAFlakeOnTheEdgeAndStartsIt) {
  Slots slots;
  snow::SettleState st;
  snow::CoverState covered;
  // Flake 0 over the window, flake 1 beside it; both bottoms at 198, then 204.
  for (int y : {182, 188}) {
    // The plan is new for each tick while st is kept, and the landing needs both ticks: the bottom
    // goes from 198 to 204 and crosses the edge at 200.
    snow::TickPlan plan;
    plan.moves[0] = {0, 292, y};
    plan.moves[1] = {1, 592, y};
    plan.moveCount = 2;
    snow::SettleTick(covered, *cover_, st, slots, 2, plan);
    if (y == 188) {
      EXPECT_EQ(plan.moves[0].y, 200 - 16) << "rests on the edge";
      // Beyond the area's bottom, which is what makes a falling flake re-spawn in its next Step.
      EXPECT_GT(slots.motion[0].y, 1024.0) << "starts from the top at its next step";
      EXPECT_EQ(plan.moves[1].y, 188) << "falls on";
      EXPECT_EQ(slots.motion[1].y, 0.0);
    }
  }
  // The column's middle is 301 and the flake's 300, so the height is 2 * (1 - 1 / 8) = 1.75.
  EXPECT_FLOAT_EQ(HeightAt(7, 300), 1.75f) << "one pixel beside the flake's middle";
}

TEST_F(CoverTest, SettleTickGivesReleasedSnowToFlakesThatFallFromThere) {
  Slots slots;
  slots.shown[1] = false;
  slots.motion[2].mode = snow::kRising;
  snow::SettleState st;
  snow::CoverState covered;
  covered.flake[3] = true;  // on a monitor under a full-screen window
  st.pending.Add(300, 198);
  st.pending.Add(320, 197);
  st.pending.Add(340, 196);
  snow::TickPlan plan;
  snow::SettleTick(covered, *cover_, st, slots, 6, plan);
  // Flakes 0, 4 and 5: not the hidden one, the rising one or the one under the full screen.
  EXPECT_DOUBLE_EQ(slots.motion[0].y, 198 - 16);
  // A released piece marks the middle of the flake's bottom, so the 16-pixel window goes 16 higher
  // and 8 to the left: (300, 198) becomes (292, 182). Pieces are handed out in order to the flakes
  // that qualify, by rising index.
  EXPECT_DOUBLE_EQ(slots.motion[0].x, 300 - 8);
  EXPECT_DOUBLE_EQ(slots.motion[4].y, 197 - 16);
  EXPECT_DOUBLE_EQ(slots.motion[5].x, 340 - 8);
  for (int i : {1, 2, 3}) EXPECT_EQ(slots.motion[i].y, 0.0) << i;
  EXPECT_EQ(st.pending.count, 0);

  // More pieces than flakes: each flake takes one, the rest melts.
  for (int i = 0; i < 10; ++i) st.pending.Add(100 + i, 500);
  snow::SettleTick(covered, *cover_, st, slots, 6, plan);
  int placed = 0;
  for (int i = 0; i < 6; ++i) placed += slots.motion[i].y == 500 - 16 ? 1 : 0;
  EXPECT_EQ(placed, 3);
  EXPECT_EQ(st.pending.count, 0);
}

}  // namespace
