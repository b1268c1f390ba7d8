#include "snow/core/snow_cover.h"

namespace snow {

namespace {

// A landing of a flake half as wide as this covers a triangle of peak × this pixels: the snow
// of one flake, also when it is released again.
constexpr int kFlakeHalfWidth = 8;
constexpr int kMinBumpHalfWidth = 3;
constexpr int kMaxBumpHalfWidth = 24;
// Rounds of sliding after a landing at most; each reaches one column further out. A step less
// than this much steeper than the slope stays.
constexpr int kSlideRounds = 64;
constexpr float kSlideTolerance = 0.01f;

int ColumnMiddle(const CoverSlot& s, int c) { return s.left + c * kCoverColumnPixels + kCoverColumnPixels / 2; }

}  // namespace

float CoverSlot::HeightAt(float x) const {
  if (!used || columns <= 0) return 0.0f;
  // Between the middles of the two nearest columns.
  const float pos = (x - left) / kCoverColumnPixels - 0.5f;
  if (pos < -0.5f || pos > columns - 0.5f) return 0.0f;
  int c = static_cast<int>(pos < 0 ? -1 : pos);
  const float t = pos - c;
  const float a = c >= 0 ? height[c] : height[0];
  const float b = c + 1 < columns ? height[c + 1] : height[columns - 1];
  return a + (b - a) * t;
}

void SnowCover::FindExtent(CoverSlot& s) {
  int first = 0;
  while (first < s.columns && s.height[first] <= 0.0f) ++first;
  int last = s.columns - 1;
  while (last >= first && s.height[last] <= 0.0f) --last;
  s.first = first;
  s.last = last;
}

void SnowCover::ReleaseColumns(CoverSlot& s, int from, int to, ReleaseList& released) {
  const float flake = rules_.peak * kFlakeHalfWidth;
  float mass = 0.0f;
  int lastColumn = -1;
  bool any = false;
  for (int c = from; c <= to; ++c) {
    const float h = s.height[c];
    if (h <= 0.0f) continue;
    any = true;
    mass += h * kCoverColumnPixels;
    lastColumn = c;
    while (mass >= flake) {
      released.Add(ColumnMiddle(s, c), s.y - static_cast<int>(h));
      mass -= flake;
    }
    s.height[c] = 0.0f;
  }
  // The rest of a flake's worth that is at least half of one still falls.
  if (mass >= flake / 2 && lastColumn >= 0) released.Add(ColumnMiddle(s, lastColumn), s.y);
  if (any) s.changed = true;
}

void SnowCover::Free(CoverSlot& s, ReleaseList& released) {
  if (s.HasSnow()) ReleaseColumns(s, s.first, s.last, released);
  if (s.used) s.changed = true;
  s.used = false;
  s.first = 0;
  s.last = -1;
}

void SnowCover::Open(CoverSlot& s, const Ledge& l) {
  s.used = true;
  s.id = l.id;
  s.left = l.left;
  s.right = l.right;
  s.y = l.y;
  s.columns = (l.right - l.left + kCoverColumnPixels - 1) / kCoverColumnPixels;
  if (s.columns > kMaxCoverColumns) s.columns = kMaxCoverColumns;
  for (int c = 0; c < s.columns; ++c) {
    s.height[c] = 0.0f;
    s.open[c] = l.IsOpen(ColumnMiddle(s, c));
  }
  s.first = 0;
  s.last = -1;
  s.changed = true;
}

void SnowCover::SetOpen(CoverSlot& s, const Ledge& l, ReleaseList& released) {
  bool closed = false;
  for (int c = 0; c < s.columns; ++c) {
    const bool open = l.IsOpen(ColumnMiddle(s, c));
    if (s.open[c] && !open && s.height[c] > 0.0f) {
      // Released one run of newly hidden columns at a time, so the flakes fall where it lay.
      int to = c;
      while (to + 1 < s.columns && s.open[to + 1] && !l.IsOpen(ColumnMiddle(s, to + 1))) ++to;
      ReleaseColumns(s, c, to, released);
      for (int k = c; k <= to; ++k) s.open[k] = false;
      c = to;
      closed = true;
      continue;
    }
    s.open[c] = open;
  }
  if (closed) FindExtent(s);
}

void SnowCover::Update(const LedgeSet& ledges, ReleaseList& released) {
  bool seen[kMaxLedges] = {};
  int matched[kMaxLedges];
  for (int k = 0; k < ledges.count; ++k) {
    matched[k] = -1;
    for (int i = 0; i < kMaxLedges; ++i) {
      if (slots_[i].used && !seen[i] && slots_[i].id == ledges.ledges[k].id) {
        matched[k] = i;
        seen[i] = true;
        break;
      }
    }
  }
  for (int i = 0; i < kMaxLedges; ++i)
    if (!seen[i]) Free(slots_[i], released);
  for (int k = 0; k < ledges.count; ++k) {
    const Ledge& l = ledges.ledges[k];
    if (matched[k] >= 0) {
      CoverSlot& s = slots_[matched[k]];
      if (s.left == l.left && s.right == l.right && s.y == l.y) {
        SetOpen(s, l, released);
        continue;
      }
      Free(s, released);  // moved or resized: its snow falls
      Open(s, l);
      continue;
    }
    for (int i = 0; i < kMaxLedges; ++i) {
      if (!slots_[i].used && !seen[i]) {
        seen[i] = true;  // not taken twice in this update
        Open(slots_[i], l);
        break;
      }
    }
  }
  usedCount_ = 0;
  for (int i = 0; i < kMaxLedges; ++i)
    if (slots_[i].used) used_[usedCount_++] = i;
}

// Snow steeper than the slope slides down to the lower side, half the excess at a time, so a
// heap spreads rather than growing into a spike. Closed columns take none.
void SnowCover::Slide(CoverSlot& s, int from, int to) {
  for (int round = 0; round < kSlideRounds; ++round) {
    if (from > 0) --from;
    if (to < s.columns - 1) ++to;
    bool moved = false;
    for (int c = from; c < to; ++c) {
      if (!s.open[c] || !s.open[c + 1]) continue;
      const float d = s.height[c] - s.height[c + 1];
      if (d > rules_.slope + kSlideTolerance) {
        const float m = (d - rules_.slope) / 2;
        s.height[c] -= m;
        s.height[c + 1] += m;
        moved = true;
      } else if (-d > rules_.slope + kSlideTolerance) {
        const float m = (-d - rules_.slope) / 2;
        s.height[c + 1] -= m;
        s.height[c] += m;
        moved = true;
      }
    }
    if (!moved) break;
  }
  if (from < s.first || s.first > s.last) s.first = from;
  if (to > s.last) s.last = to;
  // The ends may have got nothing.
  while (s.first <= s.last && s.height[s.first] <= 0.0f) ++s.first;
  while (s.last >= s.first && s.height[s.last] <= 0.0f) --s.last;
  if (s.first > s.last) {
    s.first = 0;
    s.last = -1;
  }
}

bool SnowCover::Land(int middle, int previousBottom, int bottom, int halfWidth, int& surface) {
  if (bottom <= previousBottom) return false;
  CoverSlot* hit = nullptr;
  int hitColumn = 0;
  float hitSurface = 0.0f;
  for (int k = 0; k < usedCount_; ++k) {
    CoverSlot& s = slots_[used_[k]];
    if (middle < s.left || middle >= s.right || previousBottom > s.y) continue;
    const int c = (middle - s.left) / kCoverColumnPixels;
    if (c >= s.columns || !s.open[c]) continue;
    const float top = s.y - s.height[c];
    if (previousBottom <= top && bottom > top && (!hit || top < hitSurface)) {
      hit = &s;
      hitColumn = c;
      hitSurface = top;
    }
  }
  if (!hit) return false;
  surface = static_cast<int>(hitSurface);

  int half = halfWidth < kMinBumpHalfWidth ? kMinBumpHalfWidth : halfWidth;
  if (half > kMaxBumpHalfWidth) half = kMaxBumpHalfWidth;
  const int reach = half / kCoverColumnPixels + 1;
  CoverSlot& s = *hit;
  for (int c = hitColumn - reach; c <= hitColumn + reach; ++c) {
    if (c < 0 || c >= s.columns || !s.open[c]) continue;
    int d = ColumnMiddle(s, c) - middle;
    if (d < 0) d = -d;
    if (d >= half) continue;
    float h = s.height[c] + rules_.peak * (1.0f - static_cast<float>(d) / half);
    if (h > rules_.maxHeight) h = rules_.maxHeight;
    if (h != s.height[c]) {
      s.height[c] = h;
      s.changed = true;
      if (s.first > s.last) {
        s.first = s.last = c;
      } else {
        if (c < s.first) s.first = c;
        if (c > s.last) s.last = c;
      }
    }
  }
  const int from = hitColumn - reach < 0 ? 0 : hitColumn - reach;
  const int to = hitColumn + reach >= s.columns ? s.columns - 1 : hitColumn + reach;
  Slide(s, from, to);
  return true;
}

void SnowCover::Age() {
  if (++age_ < kMeltEvery) return;
  age_ = 0;
  Melt(rules_.meltPerTick * kMeltEvery);
}

void SnowCover::Melt(float amount) {
  for (CoverSlot& s : slots_) {
    if (!s.HasSnow()) continue;
    bool emptied = false;
    for (int c = s.first; c <= s.last; ++c) {
      const float before = s.height[c];
      if (before <= 0.0f) continue;
      float h = before - amount;
      if (h <= 0.0f) {
        h = 0.0f;
        emptied = true;
      }
      s.height[c] = h;
      // The picture shows whole pixels and one fading top pixel: worth redrawing when the
      // height crosses a quarter pixel.
      if (h == 0.0f || static_cast<int>(before * 4) != static_cast<int>(h * 4)) s.melted = true;
    }
    if (emptied) {
      FindExtent(s);
      if (!s.HasSnow()) s.changed = true;  // all gone: its window goes at once
    }
  }
}

void SnowCover::Clear() {
  usedCount_ = 0;
  for (CoverSlot& s : slots_) {
    if (s.used) s.changed = true;
    s.used = false;
    s.first = 0;
    s.last = -1;
  }
}

bool SnowCover::Empty() const {
  for (const CoverSlot& s : slots_)
    if (s.used) return false;
  return true;
}

bool SnowCover::TakeChanged(int i) {
  const bool changed = slots_[i].changed;
  slots_[i].changed = false;
  return changed;
}

bool SnowCover::TakeMelted(int i) {
  const bool melted = slots_[i].melted;
  slots_[i].melted = false;
  return melted;
}

void DrawCover(const CoverSlot& s, int first, int last, int rows, std::uint32_t* pixels, int stride) {
  const int width = (last - first + 1) * kCoverColumnPixels;
  const int x0 = s.left + first * kCoverColumnPixels;
  for (int x = 0; x < width; ++x) {
    const float h = s.HeightAt(x0 + x + 0.5f);
    for (int r = 0; r < rows; ++r) {
      // Row r covers the heights [rows - r - 1, rows - r) above the ledge.
      float cover = h - (rows - r - 1);
      if (cover > 1.0f) cover = 1.0f;
      std::uint32_t pixel = 0;
      if (cover > 0.0f) {
        const unsigned a = static_cast<unsigned>(cover * 255.0f + 0.5f);
        // Deeper snow a little blue-grey, premultiplied.
        const bool deep = h - (rows - r - 1) > 3.0f;
        const unsigned red = deep ? a * 232 / 255 : a;
        const unsigned green = deep ? a * 240 / 255 : a;
        pixel = (a << 24) | (red << 16) | (green << 8) | a;
      }
      pixels[r * stride + x] = pixel;
    }
  }
}

}  // namespace snow
