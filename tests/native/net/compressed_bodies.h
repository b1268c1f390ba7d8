// Bodies compressed the ways servers send them, for the decoding tests and benchmarks.
#pragma once
#include <zlib.h>

#include <string>

namespace testsupport {

enum class Wrapper { kGzip, kZlib, kRaw };

// Packs `plain` in a single deflate call; any failure gives an empty string.
inline std::string Compress(const std::string& plain, Wrapper wrapper, int level = Z_DEFAULT_COMPRESSION) {
  z_stream z{};
  // zlib picks the form by the window bits: 15 gives the zlib form, 16 more gzip, a negative value
  // raw deflate.
  const int bits = wrapper == Wrapper::kGzip ? 15 + 16 : wrapper == Wrapper::kZlib ? 15 : -15;
  if (deflateInit2(&z, level, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::string();
  // deflateBound covers the worst case, so Z_FINISH can end the stream in one call.
  std::string out(deflateBound(&z, static_cast<uLong>(plain.size())) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  z.avail_in = static_cast<uInt>(plain.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return result == Z_STREAM_END ? out : std::string();
}

}  // namespace testsupport
