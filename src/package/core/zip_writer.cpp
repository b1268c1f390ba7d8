/*
 * Builds a ZIP archive in one pass through a seekable stream. Each entry starts with a provisional
 * local header, is deflated in 64 KB steps, and then has its header overwritten with the real
 * checksum and sizes. What was learned on the way is kept in entries_, from which Finish writes
 * the central directory, so it has to come last. An error while an entry is being written sets
 * failed_, and from then on the writer refuses further entries and the directory.
 */
#include "package/core/zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "system/core/file_offsets.h"

namespace package {

namespace {

// Windows-1252 0x80-0x9F; zero marks the five unassigned bytes, kept as U+0080.. controls.
const std::uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Covers code points up to 0xFFFF, which is enough for the table above. 0x20AC takes the
// three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Low byte first, as ZIP wants its numbers whatever the machine's byte order; bits above the
// sixteenth are dropped. Put32 builds on it, so 0x04034B50 comes out as 50 4B 03 04.
void Put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

constexpr std::uint16_t kVersionNeeded = 20;
constexpr std::uint16_t kFlagUtf8 = 1 << 11;
constexpr std::uint16_t kDeflate = 8;
// The value itself is refused too, because in a ZIP field it announces a ZIP64 record.
constexpr std::uint32_t kLimit = 0xFFFFFFFFu;  // no ZIP64: larger archives are refused

// Its length is 30 bytes plus the name, whatever the numbers are. AddEntry relies on that: the
// second header covers the first exactly and leaves the data behind it untouched.
std::string LocalHeader(const std::string& name, std::uint16_t flags, DosTime when, std::uint32_t crc,
                        std::uint32_t packed, std::uint32_t size) {
  std::string h;
  Put32(h, 0x04034B50);
  Put16(h, kVersionNeeded);
  Put16(h, flags);
  Put16(h, kDeflate);
  Put16(h, when.time);
  Put16(h, when.date);
  Put32(h, crc);
  Put32(h, packed);
  Put32(h, size);
  Put16(h, static_cast<std::uint32_t>(name.size()));
  Put16(h, 0);
  h += name;
  return h;
}

}  // namespace

// Bytes from 0xA0 up have the same number in Unicode and need no table: 0xFC becomes C3 BC. ASCII
// passes through unchanged, which AddEntry uses to decide on the UTF-8 flag.
std::string Cp1252ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (unsigned char c : text) {
    std::uint32_t cp = c;
    if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80]) cp = kHigh[c - 0x80];
    AppendUtf8(out, cp);
  }
  return out;
}

// The year has seven bits, hence 1980 to 2107; outside that the default date stands. The other
// arguments must be in calendar range, since they are not masked. 2024-05-17 13:45:31 gives date
// 44 << 9 | 5 << 5 | 17 = 22705 and time 13 << 11 | 45 << 5 | 15 = 28079, which reads back as 30
// seconds.
DosTime MakeDosTime(int year, int month, int day, int hour, int minute, int second) {
  DosTime t;
  if (year < 1980 || year > 2107) return t;
  t.date = static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | day);
  t.time = static_cast<std::uint16_t>(hour << 11 | minute << 5 | second / 2);
  return t;
}

// `read` fills the buffer with up to the given number of bytes and returns how many; fewer than
// asked for ends the entry.
template <class Read>
bool ZipWriter::AddEntry(const std::string& name, DosTime when, Read read) {
  if (failed_ || !out_) return false;
  Entry e;
  e.name = Cp1252ToUtf8(name);
  e.utf8 = e.name != name;
  e.when = when;
  const std::int64_t start = sys::Position(out_);
  if (start < 0 || static_cast<std::uint64_t>(start) >= kLimit) return failed_ = true, false;
  e.offset = static_cast<std::uint32_t>(start);
  const std::uint16_t flags = e.utf8 ? kFlagUtf8 : 0;
  std::string header = LocalHeader(e.name, flags, when, 0, 0, 0);
  if (std::fwrite(header.data(), 1, header.size(), out_) != header.size()) return failed_ = true, false;

  // Pictures are compressed already: the fastest level loses little and keeps the dialog quick.
  z_stream z{};
  // Negative window bits give a raw deflate stream without zlib's own header and checksum, the
  // form ZIP entries hold.
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return failed_ = true, false;
  std::vector<unsigned char> in(1 << 16), outBuf(1 << 16);
  std::uint64_t size = 0, packed = 0;
  std::uint32_t crc = crc32(0L, Z_NULL, 0);
  bool ok = true;
  int flush = Z_NO_FLUSH;
  do {
    const std::size_t got = read(in.data(), in.size());
    // A source of exactly 65536 bytes fills the first buffer, so a second read returning 0
    // finishes the stream. An empty source finishes on the first round.
    if (got < in.size()) flush = Z_FINISH;
    crc = crc32(crc, in.data(), static_cast<uInt>(got));
    size += got;
    z.next_in = in.data();
    z.avail_in = static_cast<uInt>(got);
    // A completely filled output buffer may mean that deflate holds more, so it is called again
    // until it leaves room.
    do {
      z.next_out = outBuf.data();
      z.avail_out = static_cast<uInt>(outBuf.size());
      deflate(&z, flush);
      const std::size_t n = outBuf.size() - z.avail_out;
      if (std::fwrite(outBuf.data(), 1, n, out_) != n) ok = false;
      packed += n;
    } while (ok && z.avail_out == 0);
  } while (ok && flush != Z_FINISH);
  deflateEnd(&z);
  // The sizes are known only now, when the data is already in the file. The entry is not recorded,
  // and failed_ keeps Finish from completing the archive.
  if (!ok || size >= kLimit || packed >= kLimit) return failed_ = true, false;

  e.crc = crc;
  e.size = static_cast<std::uint32_t>(size);
  e.packed = static_cast<std::uint32_t>(packed);
  // Back to the local header for the sizes and the checksum.
  const std::int64_t end = sys::Position(out_);
  header = LocalHeader(e.name, flags, when, e.crc, e.packed, e.size);
  // The position must return to the end, or the next entry would overwrite this one's data.
  if (end < 0 || !sys::SeekTo(out_, static_cast<std::uint64_t>(start)) ||
      std::fwrite(header.data(), 1, header.size(), out_) != header.size() ||
      !sys::SeekTo(out_, static_cast<std::uint64_t>(end)))
    return failed_ = true, false;
  entries_.push_back(std::move(e));
  return true;
}

// A missing source does not set failed_; the archive can still take other entries.
bool ZipWriter::AddFile(const std::string& name, std::FILE* source, DosTime when) {
  if (!source) return false;
  return AddEntry(name, when, [source](unsigned char* buf, std::size_t n) { return std::fread(buf, 1, n, source); });
}

bool ZipWriter::AddBytes(const std::string& name, const std::string& bytes, DosTime when) {
  std::size_t at = 0;
  return AddEntry(name, when, [&](unsigned char* buf, std::size_t n) {
    const std::size_t k = std::min(n, bytes.size() - at);
    std::memcpy(buf, bytes.data() + at, k);
    at += k;
    return k;
  });
}

// Without entries only the 22-byte end record is written, a valid empty archive. A second call
// returns false, because the first one sets failed_.
bool ZipWriter::Finish() {
  if (failed_ || !out_) return false;
  const std::int64_t start = sys::Position(out_);
  if (start < 0 || static_cast<std::uint64_t>(start) >= kLimit) return false;
  std::string dir;
  for (const Entry& e : entries_) {
    Put32(dir, 0x02014B50);
    // Made by "Unix": Info-ZIP's unzip takes a name from an MS-DOS archive for OEM text even
    // when the UTF-8 flag is set; Windows and 7-Zip read the flag either way.
    Put16(dir, 3 << 8 | kVersionNeeded);
    Put16(dir, kVersionNeeded);
    Put16(dir, e.utf8 ? kFlagUtf8 : 0);
    Put16(dir, kDeflate);
    Put16(dir, e.when.time);
    Put16(dir, e.when.date);
    Put32(dir, e.crc);
    Put32(dir, e.packed);
    Put32(dir, e.size);
    Put16(dir, static_cast<std::uint32_t>(e.name.size()));
    Put16(dir, 0);  // extra
    Put16(dir, 0);  // comment
    Put16(dir, 0);  // disk
    Put16(dir, 0);  // internal attributes
    Put32(dir, 0100644u << 16 | 0x20);  // rw-r--r--, and the DOS archive bit
    Put32(dir, e.offset);
    dir += e.name;
  }
  // Taken before the end record joins the same buffer, as the size covers the directory alone.
  const std::size_t dirSize = dir.size();
  Put32(dir, 0x06054B50);
  Put16(dir, 0);
  Put16(dir, 0);
  Put16(dir, static_cast<std::uint32_t>(entries_.size()));
  Put16(dir, static_cast<std::uint32_t>(entries_.size()));
  Put32(dir, static_cast<std::uint32_t>(dirSize));
  Put32(dir, static_cast<std::uint32_t>(start));
  Put16(dir, 0);
  failed_ = true;  // nothing more after the end record
  // The flush brings out write errors that buffering would otherwise hide until the caller closes
  // the file.
  return std::fwrite(dir.data(), 1, dir.size(), out_) == dir.size() && std::fflush(out_) == 0;
}

}  // namespace package
