/*
 * Turns dial positions into pixels. ComputeGeometry supplies the centre and radii, and PointAt
 * does the trigonometry for both hands and tick marks, with separate radii so that a window that
 * is not square gets an elliptical dial. Nothing is kept between calls.
 */
#include "clock/core/face_geometry.h"

#include <cmath>

namespace clk {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

FaceGeometry ComputeGeometry(int width, int height) {
  FaceGeometry g;
  g.centreX = width / 2;
  g.centreY = height / 2;
  g.radiusX = width / 2;
  g.radiusY = height / 2;
  return g;
}

Point PointAt(const FaceGeometry& g, int position, double fraction) {
  // Position 15 is angle zero, pointing right; position 0 gives -90 degrees, which is up because y
  // grows downward.
  const double a = (position - 15) * 2.0 * kPi / 60.0;
  // Truncation toward zero after adding one half, as the face has always drawn it.
  Point p;
  p.x = g.centreX + static_cast<int>(std::cos(a) * g.radiusX * fraction + 0.5);
  p.y = g.centreY + static_cast<int>(std::sin(a) * g.radiusY * fraction + 0.5);
  return p;
}

HandOutline HandShape(const FaceGeometry& g, int value, HandKind kind, int minute) {
  HandOutline out;
  if (kind == HandKind::Second) {
    out.points[0] = Point{g.centreX, g.centreY};
    out.points[1] = PointAt(g, value, 0.8);
    out.count = 2;
    return out;
  }
  int p = value;
  double length = 0.7;
  if (kind == HandKind::Hour) {
    // At 3:30 this is 15 + 2 = 17; hours above 11 go past 59 and wrap in PointAt.
    p = value * 5 + minute / 12;
    length = 0.5;
  }
  // The corners run from a short tail opposite the tip around both sides, so in order they trace
  // the outline.
  out.points[0] = PointAt(g, p + 30, 0.1);
  out.points[1] = PointAt(g, p + 15, 0.05);
  out.points[2] = PointAt(g, p, length);
  out.points[3] = PointAt(g, p - 15, 0.05);
  out.count = 4;
  return out;
}

int ShadowOffset(int radiusY) { return -static_cast<int>(radiusY * -0.015); }

std::array<Point, kTickMarkCount> TickMarkCentres(const FaceGeometry& g) {
  std::array<Point, kTickMarkCount> marks;
  int n = 0;
  for (int i = 0; i < 60; ++i) {
    marks[n++] = PointAt(g, i, 0.9);
    if (i % 5 == 0) {
      marks[n++] = PointAt(g, i, 0.95);
      marks[n++] = PointAt(g, i, 0.85);
    }
  }
  return marks;
}

}  // namespace clk
