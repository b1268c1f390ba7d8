/*
 * Steps flakes with scripted random numbers and a recording window, and compares position, speed,
 * draw count and window moves with values worked out by hand. A ScriptedRandom feeds Init and the
 * re-spawns inside Step, while a RecordingMover collects the window calls that Step makes. A test
 * of Step either calls Init or fills a FlakeMotion itself, and sets active in both cases, since
 * Step does nothing without it. Expected values depend on the order in which draws are used up,
 * even where the formulas stay the same.
 */
#include "snow/core/flake_motion.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <vector>

namespace {

using snow::FlakeMotion;

// Hands out the given values in order, then zeros; counts what was drawn.
class ScriptedRandom : public snow::RandomSource {
 public:
  explicit ScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
  // Past the end of the script the comma expression still adds to drawn_ before it yields 0, so an
  // extra draw shows up in Drawn() instead of hiding behind the zeros.
  int Next() override { return drawn_ < values_.size() ? values_[drawn_++] : (++drawn_, 0); }
  size_t Drawn() const { return drawn_; }

 private:
  std::vector<int> values_;
  size_t drawn_ = 0;
};

struct Move {
  int x, y;
  bool operator==(const Move& o) const { return x == o.x && y == o.y; }
};

class RecordingMover : public snow::WindowMover {
 public:
  void MoveWindowTo(int x, int y) override { moves.push_back({x, y}); }
  std::vector<Move> moves;
};

// A flake that stands still except for its fall.
FlakeMotion Falling(int mode, double y, double fallSpeed, int areaHeight, int halfHeight) {
  // Sway speed and amplitude are zero, so the window's x stays at 50 until a re-spawn and a test
  // can follow y alone. The one half size serves for width and height.
  FlakeMotion m;
  m.mode = mode;
  m.active = true;
  m.areaWidth = 800;
  m.areaHeight = areaHeight;
  m.halfWidth = halfHeight;
  m.halfHeight = halfHeight;
  m.x = 50.0;
  m.y = y;
  m.fallSpeed = fallSpeed;
  m.swaySpeed = 0.0;
  m.amplitude = 0.0;
  return m;
}

// The fraction follows the remainder by 1000: 32767 leaves 767 and gives 0.767. The largest
// result, 0.999, keeps a position computed as fraction times size inside the area.
TEST(RandomFraction, ThousandthsOfTheRuntimeValueNeverOne) {
  struct Case {
    int rand;
    double expected;
  } cases[] = {{0, 0.0}, {1, 0.001}, {999, 0.999}, {1000, 0.0}, {1999, 0.999}, {32767, 0.767}, {INT_MAX, 0.647}};
  for (const Case& c : cases) {
    ScriptedRandom random({c.rand});
    double f = snow::RandomFraction(random);
    EXPECT_DOUBLE_EQ(f, c.expected) << "rand() = " << c.rand;
    EXPECT_LT(f, 1.0) << "rand() = " << c.rand;
  }
}

// With n = 0 there is no remainder to take, so the result is 0 and no number is used up; the other
// rows draw exactly one.
TEST(RandomBelow, RemainderOfTheRuntimeValue) {
  struct Case {
    int rand, n, expected;
    size_t drawn;
  } cases[] = {{7, 5, 2, 1}, {0, 5, 0, 1}, {10, 10, 0, 1}, {9, 10, 9, 1}, {123, 0, 0, 0}};
  for (const Case& c : cases) {
    ScriptedRandom random({c.rand});
    EXPECT_EQ(snow::RandomBelow(random, c.n), c.expected) << "rand() = " << c.rand << ", n = " << c.n;
    EXPECT_EQ(random.Drawn(), c.drawn) << "rand() = " << c.rand << ", n = " << c.n;
  }
}

// A mode out of range goes to the opposite end, not the nearest one: 3 and 5 become 0, while -1
// and -7 become 2.
TEST(FlakeMotionInit, ModeIsClamped) {
  struct Case {
    int requested, stored;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {5, 0}, {-1, 2}, {-7, 2}};
  for (const Case& c : cases) {
    FlakeMotion m;
    ScriptedRandom random({});
    m.Init(c.requested, 1024, 768, random);
    EXPECT_EQ(m.mode, c.stored) << "Init(" << c.requested << ")";
  }
}

// The draws all differ, so two swapped ones change at least one field. In mode 2 the last four
// replace what the first five set, apart from the amplitude: 400 gives a sway speed of 0.4 * 2 + 4
// = 4.8, and 700 an x of 590.
TEST(FlakeMotionInit, DrawsInTheFixedOrder) {
  // x, y, amplitude, sway speed, fall speed; ping-pong then sway, fall, x, y again.
  const std::vector<int> draws = {500, 250, 100, 200, 300, 400, 600, 700, 800};
  struct Case {
    int mode;
    double x, y, amplitude, swaySpeed, fallSpeed;
    size_t drawn;
  } cases[] = {
      {0, 0.5 * 1000, 0.25 * 800, 2.0, 0.2 * 0.1 + 0.02, 0.3 + 0.7, 5},
      {1, 0.5 * 1000, 0.25 * 800, 2.0, 0.2 * 0.1 + 0.02, 0.3 + 0.7, 5},
      {2, 0.7 * 1000 * 0.7 + 100.0, 0.8 * 800 * 0.7 + 100.0, 2.0, 0.4 * 2 + 4.0, 0.6 * 2 + 4.0, 9},
  };
  for (const Case& c : cases) {
    FlakeMotion m;
    m.phase = 3.0;
    m.lastX = m.lastY = 17;
    ScriptedRandom random(draws);
    m.Init(c.mode, 1000, 800, random);
    EXPECT_EQ(random.Drawn(), c.drawn) << "mode " << c.mode;
    EXPECT_DOUBLE_EQ(m.x, c.x) << "mode " << c.mode;
    EXPECT_DOUBLE_EQ(m.y, c.y) << "mode " << c.mode;
    EXPECT_DOUBLE_EQ(m.amplitude, c.amplitude) << "mode " << c.mode;
    EXPECT_DOUBLE_EQ(m.swaySpeed, c.swaySpeed) << "mode " << c.mode;
    EXPECT_DOUBLE_EQ(m.fallSpeed, c.fallSpeed) << "mode " << c.mode;
    EXPECT_EQ(m.phase, 0.0);
    EXPECT_EQ(m.lastX, 0);
    EXPECT_EQ(m.lastY, 0);
    EXPECT_EQ(m.areaWidth, 1000);
    EXPECT_EQ(m.areaHeight, 800);
  }
}

TEST(FlakeMotionInit, NeverPlacesAFlakeOnTheFarEdge) {
  FlakeMotion m;
  ScriptedRandom random({999, 999, 0, 0, 0});
  m.Init(0, 640, 480, random);
  EXPECT_LT(m.x, 640.0);
  EXPECT_LT(m.y, 480.0);
}

TEST(FlakeMotionStep, SnowfallRespawnsAboveTheAreaAndDrawsThereAtOnce) {
  // fallSpeed 0.7 at factor 1 from y = 98.9 in a 100-pixel area: 99.6, then 100.3 > 100.
  struct Case {
    // A re-spawn puts the flake half its height above row 0; a half height of 0 is replaced by 48.
    int halfHeight;
    int respawnY;
  } cases[] = {{12, -12}, {0, -48}, {1, -1}};
  for (const Case& c : cases) {
    FlakeMotion m = Falling(0, 98.9, 0.7, 100, c.halfHeight);
    ScriptedRandom random({500, 300, 200});  // x, sway speed, fall speed
    RecordingMover mover;
    m.Step(1.0, random, mover);
    ASSERT_EQ(random.Drawn(), 0u);
    EXPECT_NEAR(m.y, 99.6, 1e-9);
    m.Step(1.0, random, mover);
    EXPECT_EQ(random.Drawn(), 3u);
    EXPECT_DOUBLE_EQ(m.y, c.respawnY) << "halfHeight " << c.halfHeight;
    EXPECT_DOUBLE_EQ(m.x, 0.5 * 800);
    EXPECT_DOUBLE_EQ(m.swaySpeed, 0.3 * 0.1 + 0.02);
    EXPECT_DOUBLE_EQ(m.fallSpeed, 0.2 + 0.7);
    ASSERT_EQ(mover.moves.size(), 2u);
    EXPECT_EQ(mover.moves[0], (Move{50, 99}));
    EXPECT_EQ(mover.moves[1], (Move{400, c.respawnY})) << "halfHeight " << c.halfHeight;
    EXPECT_EQ(m.lastY, c.respawnY);
  }
}

// The step takes y from 0.5 to -0.2, past the top edge, and the flake re-enters at 600 - 12 = 588.
// Unlike in snowfall, a half height of 0 has no substitute here and gives 600.
TEST(FlakeMotionStep, RisingRespawnsAtTheBottomLessHalfTheSprite) {
  struct Case {
    int halfHeight;
    int respawnY;
  } cases[] = {{12, 588}, {0, 600}, {24, 576}};
  for (const Case& c : cases) {
    FlakeMotion m = Falling(1, 0.5, 0.7, 600, c.halfHeight);
    ScriptedRandom random({250, 0, 0});
    RecordingMover mover;
    m.Step(1.0, random, mover);
    EXPECT_DOUBLE_EQ(m.y, c.respawnY) << "halfHeight " << c.halfHeight;
    EXPECT_DOUBLE_EQ(m.x, 0.25 * 800);
    ASSERT_EQ(mover.moves.size(), 1u);
    EXPECT_EQ(mover.moves[0], (Move{200, c.respawnY}));
  }
}

// The flake starts past the bottom, so even a fall speed of 0 re-spawns it at once. The start band
// is the width less the amplitude: 0.999 * 780 = 779.22, and a full sway of 20 to the right still
// ends inside 800.
TEST(FlakeMotionStep, RespawnKeepsTheAmplitudeAndNarrowsTheStartBand) {
  FlakeMotion m = Falling(0, 101.0, 0.0, 100, 8);
  m.amplitude = 20.0;
  ScriptedRandom random({999, 0, 0});
  RecordingMover mover;
  m.Step(1.0, random, mover);
  EXPECT_DOUBLE_EQ(m.amplitude, 20.0);
  EXPECT_DOUBLE_EQ(m.x, 0.999 * (800 - 20.0));
}

// Rounding down would give -13 for -12.7 and -11 for 50 - 60.5 = -10.5; truncation gives -12 and
// -10. At phases of plus and minus half pi the sway equals the whole amplitude.
TEST(FlakeMotionStep, SwayAndFallAreTruncatedTowardZero) {
  struct Case {
    double y, phase, amplitude;
    int expectedX, expectedY;
  } cases[] = {
      {-12.7, 0.0, 0.0, 50, -12},
      {-0.4, 0.0, 0.0, 50, 0},
      {5.9, 1.5707963267948966, 10.0, 60, 5},
      {5.9, -1.5707963267948966, 60.5, -10, 5},
  };
  for (const Case& c : cases) {
    FlakeMotion m = Falling(0, c.y, 0.0, 500, 12);
    m.phase = c.phase;
    m.amplitude = c.amplitude;
    m.lastX = m.lastY = 1000;
    ScriptedRandom random({});
    RecordingMover mover;
    m.Step(1.0, random, mover);
    ASSERT_EQ(mover.moves.size(), 1u);
    EXPECT_EQ(mover.moves[0], (Move{c.expectedX, c.expectedY})) << "y " << c.y << ", phase " << c.phase;
  }
}

TEST(FlakeMotionStep, PingPongTurnsAtTheSpriteBand) {
  // 24 x 24 sprite in a 1024 x 768 area: the centre turns outside 12..1012 and 12..756.
  struct Case {
    // Here x and y are the sprite's centre, and the window goes to the centre less 12: 1008 + 5 =
    // 1013 passes 1012, so dirX flips and the window lands at 1001. The overshoot is not pulled
    // back, hence window positions such as -1.
    double x, dirX, y, dirY;
    double newDirX, newDirY;
    int windowX, windowY;
  } cases[] = {
      {1008.0, 1.0, 400.0, 1.0, -1.0, 1.0, 1001, 393},  // x 1013 > 1012
      {1006.0, 1.0, 400.0, -1.0, 1.0, -1.0, 999, 383},  // x 1011 stays inside
      {16.0, -1.0, 400.0, 1.0, 1.0, 1.0, -1, 393},      // x 11 < 12: overshoots by a tick
      {500.0, 1.0, 752.0, 1.0, 1.0, -1.0, 493, 745},    // y 757 > 756
      {500.0, 1.0, 16.0, -1.0, 1.0, 1.0, 493, -1},      // y 11 < 12
  };
  for (const Case& c : cases) {
    FlakeMotion m;
    m.mode = 2;
    m.active = true;
    m.areaWidth = 1024;
    m.areaHeight = 768;
    m.halfWidth = m.halfHeight = 12;
    m.x = c.x;
    m.y = c.y;
    m.dirX = c.dirX;
    m.dirY = c.dirY;
    m.swaySpeed = 5.0;
    m.fallSpeed = 5.0;
    ScriptedRandom random({});
    RecordingMover mover;
    m.Step(1.0, random, mover);
    EXPECT_EQ(m.dirX, c.newDirX) << "x " << c.x;
    EXPECT_EQ(m.dirY, c.newDirY) << "y " << c.y;
    ASSERT_EQ(mover.moves.size(), 1u);
    EXPECT_EQ(mover.moves[0], (Move{c.windowX, c.windowY})) << "x " << c.x << ", y " << c.y;
    EXPECT_EQ(random.Drawn(), 0u);
  }
}

TEST(FlakeMotionStep, PingPongLeftEdgeStaysNearTheArea) {
  FlakeMotion m;
  m.halfWidth = m.halfHeight = 12;
  ScriptedRandom random({321, 654, 0, 0, 0, 987, 876, 765, 543});
  m.Init(2, 1024, 768, random);
  m.active = true;
  RecordingMover mover;
  // At more than 5 pixels a step this is over 25000 pixels of travel, enough to cross the
  // 1000-pixel span many times and to let a slow drift show.
  for (int i = 0; i < 5000; ++i) m.Step(1.0, random, mover);
  int least = 1 << 30, most = -(1 << 30);
  for (const Move& move : mover.moves) {
    least = move.x < least ? move.x : least;
    most = move.x > most ? move.x : most;
  }
  // One tick of at most 6 pixels beyond the turning points 0 and 1000.
  EXPECT_GE(least, -6);
  // The inner bounds prove that the flake really reaches each side; without them one stuck in the
  // middle would pass.
  EXPECT_LE(least, 6);
  EXPECT_GE(most, 994);
  EXPECT_LE(most, 1006);
}

TEST(FlakeMotionStep, UnchangedIntegerPositionMakesNoWindowCall) {
  FlakeMotion m = Falling(0, 10.1, 0.7, 500, 8);
  m.lastX = 50;
  m.lastY = 10;
  ScriptedRandom random({});
  RecordingMover mover;
  m.Step(0.1, random, mover);  // 10.17
  m.Step(0.1, random, mover);  // 10.24
  EXPECT_TRUE(mover.moves.empty());
  // Fractions add up in y although no call is made: 10.94 still cuts to 10, and the next 0.7
  // brings 11.64 and the one move.
  m.Step(1.0, random, mover);  // 10.94
  EXPECT_TRUE(mover.moves.empty());
  m.Step(1.0, random, mover);  // 11.64
  ASSERT_EQ(mover.moves.size(), 1u);
  EXPECT_EQ(mover.moves[0], (Move{50, 11}));
}

TEST(FlakeMotionStep, WaveFlakeStopsAtItsRespawnAndKeepsItsLastPosition) {
  FlakeMotion m = Falling(0, 99.5, 1.0, 100, 12);
  m.stopAtEnd = true;
  m.lastX = 50;
  m.lastY = 99;
  ScriptedRandom random({100, 0, 0});
  RecordingMover mover;
  // 99.5 + 1 passes 100, so the flake re-spawns at x 0.1 * 800 = 80 and is marked finished. lastX
  // and lastY keep their values from before the step, although the window itself has been moved.
  m.Step(1.0, random, mover);
  EXPECT_TRUE(m.finished);
  ASSERT_EQ(mover.moves.size(), 1u);
  EXPECT_EQ(mover.moves[0], (Move{80, -12}));  // placed at its re-spawn point
  EXPECT_EQ(m.lastX, 50);
  EXPECT_EQ(m.lastY, 99);

  const double x = m.x, y = m.y;
  for (int i = 0; i < 10; ++i) m.Step(1.0, random, mover);
  EXPECT_EQ(mover.moves.size(), 1u);
  EXPECT_EQ(m.x, x);
  EXPECT_EQ(m.y, y);

  m.finished = false;  // the owner lets it go again
  m.Step(1.0, random, mover);
  EXPECT_EQ(mover.moves.size(), 2u);
}

TEST(FlakeMotionStep, PingPongNeverFinishes) {
  FlakeMotion m;
  // All draws are zero, so the flake starts at 100, 100 with both speeds at 4. Over 2000 steps it
  // travels 8000 pixels along each axis and turns many times.
  ScriptedRandom random({});
  m.Init(2, 300, 200, random);
  m.active = true;
  m.stopAtEnd = true;
  RecordingMover mover;
  for (int i = 0; i < 2000; ++i) m.Step(1.0, random, mover);
  EXPECT_FALSE(m.finished);
}

TEST(FlakeMotionStep, InactiveFlakeDoesNothing) {
  FlakeMotion m = Falling(0, 99.5, 1.0, 100, 12);
  m.active = false;
  ScriptedRandom random({});
  RecordingMover mover;
  m.Step(1.0, random, mover);
  EXPECT_DOUBLE_EQ(m.y, 99.5);
  EXPECT_TRUE(mover.moves.empty());
}

// The same long sequence for every instance (two flakes that must draw alike).
class SequenceRandom : public snow::RandomSource {
 public:
  int Next() override {
    // Unsigned arithmetic wraps by definition, so the state needs no range check. Bits 16 to 30
    // make the result, which lies between 0 and 32767.
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  unsigned state_ = 7;
};

// A virtual screen whose corner is left of or above the primary monitor: the motion and the
// random draws are those of a corner at (0, 0); only the window's place is shifted.
TEST(FlakeMotionStep, WindowIsPlacedFromTheAreaCorner) {
  struct Row {
    const char* what;
    int mode;
    int originX, originY;
  } rows[] = {
      {"primary only", snow::kSnowfall, 0, 0},
      {"a monitor on the left", snow::kSnowfall, -800, 0},
      {"a monitor above", snow::kRising, 0, -600},
      {"left and above", snow::kPingPong, -1280, -300},
      {"a bounds window's client corner", snow::kSnowfall, 37, 52},
  };
  for (const Row& r : rows) {
    SequenceRandom plain, shifted;
    FlakeMotion a, b;
    a.Init(r.mode, 1824, 768, plain);
    b.originX = r.originX;
    b.originY = r.originY;
    b.Init(r.mode, 1824, 768, shifted);
    EXPECT_EQ(b.originX, r.originX) << r.what << ": Init keeps the origin";
    a.active = b.active = true;
    a.halfWidth = a.halfHeight = b.halfWidth = b.halfHeight = 8;
    RecordingMover atZero, atOrigin;
    // At factor 3 a snowfall flake drops between 2.1 and 5.1 pixels a step, at least 4200 in all,
    // so the comparison runs through several re-spawns and their draws.
    for (int i = 0; i < 2000; ++i) {
      a.Step(3.0, plain, atZero);
      b.Step(3.0, shifted, atOrigin);
      ASSERT_EQ(a.lastX, b.lastX) << r.what << " step " << i;
      ASSERT_EQ(a.lastY, b.lastY) << r.what << " step " << i;
    }
    ASSERT_EQ(atZero.moves.size(), atOrigin.moves.size()) << r.what;
    ASSERT_FALSE(atZero.moves.empty()) << r.what;
    for (size_t k = 0; k < atZero.moves.size(); ++k) {
      ASSERT_EQ(atOrigin.moves[k], (Move{atZero.moves[k].x + r.originX, atZero.moves[k].y + r.originY}))
          << r.what << " move " << k;
    }
  }
}

}  // namespace
