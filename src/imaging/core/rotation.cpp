#include "imaging/core/rotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/core/pixel_format.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace imaging {
namespace {

constexpr double kPi = 3.14159265358979323846;

inline std::uint32_t LoadPixel(const std::uint8_t* pixels, int width, int column, int row) {
  std::uint32_t value;
  std::memcpy(&value, pixels + (static_cast<std::size_t>(row) * width + column) * kBytesPerPixel, sizeof value);
  return value;
}

inline std::uint32_t Load32(const std::uint8_t* pixels, std::size_t index) {
  std::uint32_t value;
  std::memcpy(&value, pixels + index * kBytesPerPixel, sizeof value);
  return value;
}

inline void StorePixel(std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, sizeof value); }

// Blend is trunc(0.5 * ((2 - fx - fy) * p00 + fx * p10 + fy * p01)) per byte, in this order of
// operations.
#if defined(__SSE2__)
inline __m128i WidenBytes(std::uint32_t pixel) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(pixel)), zero), zero);
}

// The same double operations as the plain form, two bytes per register (IEEE doubles give the
// same results either way); each weight is given in both lanes of its register. The sum S is at
// least 0 and 0.5 * S is exact, so trunc(0.5 * S) is trunc(S) halved by a shift.
inline std::uint32_t BlendWidened(__m128i a, __m128i b, __m128i c, __m128d w00, __m128d w10, __m128d w01) {
  const auto upper = [](__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)); };
  const auto weigh = [&](__m128i pa, __m128i pb, __m128i pc) {
    const __m128d sum =
        _mm_add_pd(_mm_add_pd(_mm_mul_pd(w00, _mm_cvtepi32_pd(pa)), _mm_mul_pd(w10, _mm_cvtepi32_pd(pb))),
                   _mm_mul_pd(w01, _mm_cvtepi32_pd(pc)));
    return _mm_cvttpd_epi32(sum);
  };
  const __m128i doubled = _mm_unpacklo_epi64(weigh(a, b, c), weigh(upper(a), upper(b), upper(c)));
  const __m128i words = _mm_packs_epi32(_mm_srli_epi32(doubled, 1), _mm_setzero_si128());
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, _mm_setzero_si128())));
}

inline std::uint32_t BlendWeighted(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, __m128d w00, __m128d w10,
                                   __m128d w01) {
  return BlendWidened(WidenBytes(p00), WidenBytes(p10), WidenBytes(p01), w00, w10, w01);
}

inline std::uint32_t Blend(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, double fx, double fy) {
  return BlendWeighted(p00, p10, p01, _mm_set1_pd(2.0 - fx - fy), _mm_set1_pd(fx), _mm_set1_pd(fy));
}
#else
inline std::uint32_t Blend(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, double fx, double fy) {
  const double w00 = 2.0 - fx - fy;
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double value =
        0.5 * (w00 * static_cast<double>((p00 >> shift) & 0xFFu) + fx * static_cast<double>((p10 >> shift) & 0xFFu) +
               fy * static_cast<double>((p01 >> shift) & 0xFFu));
    result |= static_cast<std::uint32_t>(static_cast<int>(value)) << shift;
  }
  return result;
}
#endif

// The filter for positions the rotation produces: x > -1 and y > -1 and not right of or below
// the buffer, so only the clamps that the filter itself names are needed.
inline std::uint32_t SampleInside(const std::uint8_t* pixels, int width, int height, double x, double y) {
  if (x < 0.0 || y < 0.0) {
    const int column = std::max(static_cast<int>(x), 0);
    const int row = std::max(static_cast<int>(y), 0);
    return LoadPixel(pixels, width, column, row);
  }
  const int x0 = static_cast<int>(x);
  const int y0 = static_cast<int>(y);
  const double fx = x - x0;
  const double fy = y - y0;
  const int x1 = std::min(x0 + 1, width - 1);
  const int y1 = std::min(y0 + 1, height - 1);
  return Blend(LoadPixel(pixels, width, x0, y0), LoadPixel(pixels, width, x1, y0), LoadPixel(pixels, width, x0, y1), fx,
               fy);
}

// The per-rotation constants. u = X cos + Y sin and v = Y cos - X sin are sums of two products
// that each depend on the column or the row only; making the products once gives the same
// doubles as the direct formula, so the result stays bit for bit.
struct Mapping {
  Mapping(int w, int h, double radians, RotationTables& tables)
      : width(w),
        height(h),
        centre(CentreOf(w, h)),
        columnCos(tables.columnCos),
        columnSin(tables.columnSin),
        rowSin(tables.rowSin),
        rowCos(tables.rowCos) {
    columnCos.resize(static_cast<std::size_t>(w));
    columnSin.resize(static_cast<std::size_t>(w));
    rowSin.resize(static_cast<std::size_t>(h));
    rowCos.resize(static_cast<std::size_t>(h));
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    for (int c = 0; c < w; ++c) {
      const double x = c + 1 - centre.x;
      columnCos[c] = x * cosine;
      columnSin[c] = x * sine;
    }
    for (int r = 0; r < h; ++r) {
      const double y = r - centre.y;
      rowSin[r] = y * sine;
      rowCos[r] = y * cosine;
    }
  }
  int width;
  int height;
  RotationCentre centre;
  std::vector<double>& columnCos;
  std::vector<double>& columnSin;
  std::vector<double>& rowSin;
  std::vector<double>& rowCos;
};

// One destination pixel as the definition gives it. The source column iu + cx must lie in
// [0, width - 1) and the row iv + cy in [0, height - 1): the last column and row are never used.
template <bool kInterpolate>
inline std::uint32_t MapPixel(const Mapping& m, const std::uint8_t* source, int c, int r, std::uint32_t fillPixel) {
  const double u = m.columnCos[c] + m.rowSin[r];
  const double v = m.rowCos[r] - m.columnSin[c];
  const unsigned column = static_cast<unsigned>(static_cast<int>(u) + m.centre.x);
  const unsigned row = static_cast<unsigned>(static_cast<int>(v) + m.centre.y);
  if (column >= static_cast<unsigned>(m.width - 1) || row >= static_cast<unsigned>(m.height - 1)) return fillPixel;
  const std::uint32_t nearest = LoadPixel(source, m.width, static_cast<int>(column), static_cast<int>(row));
  if (!kInterpolate) return nearest;
  if ((nearest >> 24) == 0) return fillPixel;
  return SampleInside(source, m.width, m.height, m.centre.x + u, m.centre.y + v);
}

#if defined(__SSE2__)

// The same IEEE double operations as MapPixel, several pixels per register. Indices are made
// with 16-bit multiplies, so this path serves pictures below 32768 pixels a side.
constexpr int kVectorLimit = 32768;

struct VectorConstants {
  explicit VectorConstants(const Mapping& m)
      : centreX(_mm_set1_epi32(m.centre.x)),
        centreY(_mm_set1_epi32(m.centre.y)),
        lastColumn(_mm_set1_epi32(m.width - 1)),
        lastRow(_mm_set1_epi32(m.height - 1)),
        beforeLastColumn(_mm_set1_epi32(m.width - 2)),
        beforeLastRow(_mm_set1_epi32(m.height - 2)),
        minusOne(_mm_set1_epi32(-1)),
        low16(_mm_set1_epi32(0xFFFF)),
        rowStride(_mm_set1_epi32(1 | (m.width << 16))),
        centreXd(_mm_set1_pd(m.centre.x)),
        centreYd(_mm_set1_pd(m.centre.y)) {}
  __m128i centreX, centreY, lastColumn, lastRow, beforeLastColumn, beforeLastRow, minusOne, low16, rowStride;
  __m128d centreXd, centreYd;
};

// column + row * width per lane, for non-negative values below 32768.
inline __m128i IndexOf(const VectorConstants& k, __m128i column, __m128i row) {
  return _mm_madd_epi16(_mm_or_si128(_mm_and_si128(column, k.low16), _mm_slli_epi32(row, 16)), k.rowStride);
}

// lanes with 0 <= value < limit (the last column or row is the limit).
inline __m128i Below(const VectorConstants& k, __m128i value, __m128i limit) {
  return _mm_and_si128(_mm_cmpgt_epi32(value, k.minusOne), _mm_cmplt_epi32(value, limit));
}

inline int Lane(__m128i v, int lane) {
  switch (lane) {
    case 0:
      return _mm_cvtsi128_si32(v);
    case 1:
      return _mm_cvtsi128_si32(_mm_shuffle_epi32(v, _MM_SHUFFLE(1, 1, 1, 1)));
    case 2:
      return _mm_cvtsi128_si32(_mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 2, 2)));
    default:
      return _mm_cvtsi128_si32(_mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 3)));
  }
}

// The four pixels at the four indices.
inline __m128i Gather(const std::uint8_t* source, __m128i index) {
  return _mm_set_epi32(static_cast<int>(Load32(source, static_cast<std::size_t>(Lane(index, 3)))),
                       static_cast<int>(Load32(source, static_cast<std::size_t>(Lane(index, 2)))),
                       static_cast<int>(Load32(source, static_cast<std::size_t>(Lane(index, 1)))),
                       static_cast<int>(Load32(source, static_cast<std::size_t>(Lane(index, 0)))));
}

// Where four pixels of a row come from: the exact offsets, the nearest source column and row,
// and which of the four lie inside the picture.
struct FourPositions {
  __m128d u01, u23, v01, v23;
  __m128i column, row, inside;
};

inline FourPositions MapFour(const Mapping& m, const VectorConstants& k, __m128d ys, __m128d yc, int c) {
  FourPositions p;
  p.u01 = _mm_add_pd(_mm_loadu_pd(&m.columnCos[c]), ys);
  p.u23 = _mm_add_pd(_mm_loadu_pd(&m.columnCos[c + 2]), ys);
  p.v01 = _mm_sub_pd(yc, _mm_loadu_pd(&m.columnSin[c]));
  p.v23 = _mm_sub_pd(yc, _mm_loadu_pd(&m.columnSin[c + 2]));
  p.column = _mm_add_epi32(_mm_unpacklo_epi64(_mm_cvttpd_epi32(p.u01), _mm_cvttpd_epi32(p.u23)), k.centreX);
  p.row = _mm_add_epi32(_mm_unpacklo_epi64(_mm_cvttpd_epi32(p.v01), _mm_cvttpd_epi32(p.v23)), k.centreY);
  p.inside = _mm_and_si128(Below(k, p.column, k.lastColumn), Below(k, p.row, k.lastRow));
  return p;
}

void NearestRow(const Mapping& m, const VectorConstants& k, const std::uint8_t* source, int r, int left, int right,
                std::uint32_t fillPixel, std::uint8_t* destination) {
  const __m128d ys = _mm_set1_pd(m.rowSin[r]);
  const __m128d yc = _mm_set1_pd(m.rowCos[r]);
  const __m128i fill = _mm_set1_epi32(static_cast<int>(fillPixel));
  std::uint8_t* out = destination + (static_cast<std::size_t>(r) * m.width + left) * kBytesPerPixel;
  int c = left;
  for (; c + 4 <= right; c += 4, out += 4 * kBytesPerPixel) {
    const FourPositions p = MapFour(m, k, ys, yc, c);
    if (_mm_movemask_epi8(p.inside) == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), fill);
      continue;
    }
    const __m128i index = _mm_and_si128(IndexOf(k, p.column, p.row), p.inside);
    const __m128i gathered = Gather(source, index);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_or_si128(_mm_and_si128(p.inside, gathered), _mm_andnot_si128(p.inside, fill)));
  }
  for (; c < right; ++c, out += kBytesPerPixel) {
    StorePixel(out, MapPixel<false>(m, source, c, r, fillPixel));
  }
}

// The filter at a position whose right and lower neighbours are the next pixel and the next
// line: the first two are read together.
inline std::uint32_t BlendAt(const std::uint8_t* source, std::size_t index, int width, __m128d w00, __m128d w10,
                             __m128d w01) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i words =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + index * kBytesPerPixel)), zero);
  const std::uint32_t below = Load32(source, index + static_cast<std::size_t>(width));
  return BlendWidened(_mm_unpacklo_epi16(words, zero), _mm_unpackhi_epi16(words, zero), WidenBytes(below), w00, w10,
                      w01);
}

// Filters two pixels whose nearest source pixels are inside and not transparent, positions and
// indices side by side, the bytes of each blended as in Blend: every double operation is the one
// of the definition. False (nothing written) for positions left of or above the picture or on
// its last column or row, where the filter holds its neighbours.
inline bool FilterPair(const Mapping& m, const VectorConstants& k, const std::uint8_t* source, __m128d u, __m128d v,
                       std::uint8_t* out) {
  const __m128d x = _mm_add_pd(k.centreXd, u);
  const __m128d y = _mm_add_pd(k.centreYd, v);
  const __m128d zero = _mm_setzero_pd();
  if (_mm_movemask_pd(_mm_or_pd(_mm_cmplt_pd(x, zero), _mm_cmplt_pd(y, zero))) != 0) return false;
  const __m128i x0 = _mm_cvttpd_epi32(x);
  const __m128i y0 = _mm_cvttpd_epi32(y);
  const __m128i edge = _mm_or_si128(_mm_cmpgt_epi32(x0, k.beforeLastColumn), _mm_cmpgt_epi32(y0, k.beforeLastRow));
  if ((_mm_movemask_epi8(edge) & 0xFF) != 0) return false;
  const __m128d fx = _mm_sub_pd(x, _mm_cvtepi32_pd(x0));
  const __m128d fy = _mm_sub_pd(y, _mm_cvtepi32_pd(y0));
  const __m128d w00 = _mm_sub_pd(_mm_sub_pd(_mm_set1_pd(2.0), fx), fy);
  const __m128i index = IndexOf(k, x0, y0);
  StorePixel(out, BlendAt(source, static_cast<std::size_t>(Lane(index, 0)), m.width, _mm_unpacklo_pd(w00, w00),
                          _mm_unpacklo_pd(fx, fx), _mm_unpacklo_pd(fy, fy)));
  StorePixel(out + kBytesPerPixel,
             BlendAt(source, static_cast<std::size_t>(Lane(index, 1)), m.width, _mm_unpackhi_pd(w00, w00),
                     _mm_unpackhi_pd(fx, fx), _mm_unpackhi_pd(fy, fy)));
  return true;
}

// Four pixels are first looked up as for the nearest pixel: four that stay fill (outside, or a
// transparent nearest pixel) cost no more than that; four to filter go in two pairs; mixed groups
// at the picture's and the shape's edges go one pixel at a time.
void InterpolatedRow(const Mapping& m, const VectorConstants& k, const std::uint8_t* source, int r, int left, int right,
                     std::uint32_t fillPixel, std::uint8_t* destination) {
  const __m128d ys = _mm_set1_pd(m.rowSin[r]);
  const __m128d yc = _mm_set1_pd(m.rowCos[r]);
  const __m128i fill = _mm_set1_epi32(static_cast<int>(fillPixel));
  std::uint8_t* out = destination + (static_cast<std::size_t>(r) * m.width + left) * kBytesPerPixel;
  int c = left;
  for (; c + 4 <= right; c += 4, out += 4 * kBytesPerPixel) {
    const FourPositions p = MapFour(m, k, ys, yc, c);
    int filtered = 0;
    if (_mm_movemask_epi8(p.inside) != 0) {
      const __m128i index = _mm_and_si128(IndexOf(k, p.column, p.row), p.inside);
      const __m128i nearest = Gather(source, index);
      const __m128i transparent = _mm_cmpeq_epi32(_mm_srli_epi32(nearest, 24), _mm_setzero_si128());
      filtered = _mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(transparent, p.inside)));
    }
    if (filtered == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), fill);
      continue;
    }
    if (filtered == 0xF && FilterPair(m, k, source, p.u01, p.v01, out) &&
        FilterPair(m, k, source, p.u23, p.v23, out + 2 * kBytesPerPixel)) {
      continue;
    }
    for (int i = 0; i < 4; ++i) StorePixel(out + i * kBytesPerPixel, MapPixel<true>(m, source, c + i, r, fillPixel));
  }
  for (; c < right; ++c, out += kBytesPerPixel) StorePixel(out, MapPixel<true>(m, source, c, r, fillPixel));
}

#endif

template <bool kInterpolate>
void ScalarRow(const Mapping& m, const std::uint8_t* source, int r, int left, int right, std::uint32_t fillPixel,
               std::uint8_t* destination) {
  std::uint8_t* out = destination + (static_cast<std::size_t>(r) * m.width + left) * kBytesPerPixel;
  for (int c = left; c < right; ++c, out += kBytesPerPixel)
    StorePixel(out, MapPixel<kInterpolate>(m, source, c, r, fillPixel));
}

}  // namespace

double AngleToRadians(int degrees) {
  int normal = degrees % 360;
  if (normal < 0) normal += 360;
  return normal * kPi / 180.0;
}

RotationCentre CentreOf(int width, int height) {
  return RotationCentre{width / 2 + width % 2, height / 2 + height % 2};
}

std::uint32_t ThreePointSample(const std::uint8_t* pixels, int width, int height, double x, double y) {
  if (!pixels || width <= 0 || height <= 0) return 0;
  // Positions right of or below the buffer are not part of the filter; they are held at the
  // last column and row so that no caller can read outside.
  const double maxX = width - 1;
  const double maxY = height - 1;
  if (!(x <= maxX)) x = maxX;
  if (!(y <= maxY)) y = maxY;
  return SampleInside(pixels, width, height, x, y);
}

void RotatePixels(const std::uint8_t* source, int width, int height, double radians, bool interpolate,
                  std::uint32_t fillPixel, std::uint8_t* destination) {
  RotationTables tables;
  RotatePixels(source, width, height, radians, interpolate, fillPixel, destination, tables);
}

void RotatePixels(const std::uint8_t* source, int width, int height, double radians, bool interpolate,
                  std::uint32_t fillPixel, std::uint8_t* destination, RotationTables& tables) {
  if (!source || !destination || width <= 0 || height <= 0) return;
  if (radians == 0.0) {
    std::memcpy(destination, source, PixelBufferSize(width, height));
    return;
  }
  const Mapping mapping(width, height, radians, tables);
#if defined(__SSE2__)
  const bool vector = width < kVectorLimit && height < kVectorLimit;
  const VectorConstants constants(mapping);
#endif
  for (int r = 0; r < height; ++r) {
#if defined(__SSE2__)
    if (vector && interpolate) {
      InterpolatedRow(mapping, constants, source, r, 0, width, fillPixel, destination);
      continue;
    }
    if (vector) {
      NearestRow(mapping, constants, source, r, 0, width, fillPixel, destination);
      continue;
    }
#endif
    if (interpolate) {
      ScalarRow<true>(mapping, source, r, 0, width, fillPixel, destination);
    } else {
      ScalarRow<false>(mapping, source, r, 0, width, fillPixel, destination);
    }
  }
}

}  // namespace imaging
