// Geometry of the drawn clock face: centre, radii, points on the dial, hand outlines and
// tick marks. Positions are sixtieths of a turn, 0 at 12 o'clock, growing clockwise.
#pragma once
#include <array>

namespace clk {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

struct FaceGeometry {
  int centreX = 0;
  int centreY = 0;
  int radiusX = -1;  // -1 until first computed
  int radiusY = -1;
  bool Computed() const { return radiusX != -1; }
};

enum class HandKind { Hour, Minute, Second };

// Hour and minute hands are four-cornered; the second hand is a line of two points.
struct HandOutline {
  Point points[4];
  int count = 0;
};

FaceGeometry ComputeGeometry(int width, int height);

// `fraction` of the radius out from the centre at `position`; positions outside 0-59 wrap.
Point PointAt(const FaceGeometry& geometry, int position, double fraction);

// `minute` is what the face shows now: the hour hand creeps one position every 12 minutes.
HandOutline HandShape(const FaceGeometry& geometry, int value, HandKind kind, int minute);

// How far right and down a hand's shadow lies: trunc(1.5 % of the vertical radius).
int ShadowOffset(int radiusY);

// Centres of the tick marks: three at each hour, one at every other minute.
constexpr int kTickMarkCount = 12 * 3 + 48;
std::array<Point, kTickMarkCount> TickMarkCentres(const FaceGeometry& geometry);

}  // namespace clk
