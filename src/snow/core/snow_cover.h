// Snow lying on the ledges (core/ledges.h): a height profile per ledge in columns of
// kCoverColumnPixels, grown where flakes land, melting slowly, and released as flakes where
// its ledge moves, goes or is hidden by another window. Portable and free of allocation after
// construction (the profiles are fixed arrays: make the object once, on the heap).
#pragma once
#include <cstdint>

#include "snow/core/ledges.h"

namespace snow {

struct CoverRules {
  float maxHeight = 12.0f;   // pixels; the caller scales it by the DPI
  float peak = 2.0f;         // pixels a landing adds under the flake's middle
  float meltPerTick = 0.0025f;  // pixels; about 0.1 a second at forty ticks a second
  float slope = 0.75f;       // pixels of height from one column to the next; steeper slides
};

// A flake's worth of released snow: where a flake starts falling (its bottom middle).
struct Release {
  int x = 0;
  int y = 0;
};

constexpr int kMaxReleases = 100;

struct ReleaseList {
  int count = 0;
  Release releases[kMaxReleases];

  void Clear() { count = 0; }
  bool Add(int x, int y) {
    if (count >= kMaxReleases) return false;
    releases[count++] = Release{x, y};
    return true;
  }
};

// The snow on one ledge.
struct CoverSlot {
  bool used = false;
  std::uintptr_t id = 0;
  int left = 0;
  int right = 0;
  int y = 0;
  int columns = 0;
  int first = 0;  // columns [first, last] hold all the snow; first > last when there is none
  int last = -1;
  bool changed = false;  // snow landed, fell or went since it was last drawn
  bool melted = false;   // it only melted a little since then: its picture may wait
  float height[kMaxCoverColumns];
  bool open[kMaxCoverColumns];

  bool HasSnow() const { return used && first <= last; }
  // The height at screen x, between the columns' middles; 0 off the ledge.
  float HeightAt(float x) const;
};

class SnowCover {
 public:
  // Every this many ticks the melt of as many ticks is applied at once.
  static constexpr int kMeltEvery = 32;

  explicit SnowCover(const CoverRules& rules = CoverRules()) : rules_(rules) {}
  SnowCover(const SnowCover&) = delete;
  SnowCover& operator=(const SnowCover&) = delete;

  const CoverRules& Rules() const { return rules_; }
  void SetRules(const CoverRules& rules) { rules_ = rules; }

  // Takes the ledges as they are now. A ledge that is gone, or has moved or changed its width,
  // releases all its snow; one whose stretch is newly hidden releases the snow lying there.
  // New ledges start bare. Releases that do not fit into `released` are lost (melted).
  void Update(const LedgeSet& ledges, ReleaseList& released);

  // A flake whose bottom went from `previousBottom` to `bottom` at screen x `middle`: true when
  // it came down onto the snow (or the bare ledge) of an open column; the snow grows under it
  // and `surface` is the row it stopped on. The highest surface passed wins.
  bool Land(int middle, int previousBottom, int bottom, int halfWidth, int& surface);

  // One tick of melting (see kMeltEvery).
  void Age();
  // Melts `amount` pixels everywhere at once.
  void Melt(float amount);

  // All snow gone at once (the snow stopped), nothing released.
  void Clear();

  bool Empty() const;
  const CoverSlot& Slot(int i) const { return slots_[i]; }
  // Read and clear the slot's marks.
  bool TakeChanged(int i);
  bool TakeMelted(int i);

 private:
  void ReleaseColumns(CoverSlot& s, int from, int to, ReleaseList& released);
  void Free(CoverSlot& s, ReleaseList& released);
  void Open(CoverSlot& s, const Ledge& l);
  void SetOpen(CoverSlot& s, const Ledge& l, ReleaseList& released);
  static void FindExtent(CoverSlot& s);
  void Slide(CoverSlot& s, int from, int to);

  CoverRules rules_;
  int age_ = 0;
  int usedCount_ = 0;  // the used slots, for the landing test of every moved flake
  int used_[kMaxLedges] = {};
  CoverSlot slots_[kMaxLedges];
};

// Draws the slot's columns [first, last] as premultiplied white snow, bottom-aligned, into
// `pixels` (BGRA, rows top down, (last - first + 1) * kCoverColumnPixels wide, `rows` high,
// `stride` pixels from one row to the next).
void DrawCover(const CoverSlot& s, int first, int last, int rows, std::uint32_t* pixels, int stride);

}  // namespace snow
