#include "package/core/package_reader.h"

#include <algorithm>

#include "package/core/package_format.h"
#include "package/core/record_name.h"
#include "system/core/file_offsets.h"

namespace package {

namespace {

std::uint64_t FileSize(std::FILE* f) {
  const std::int64_t size = sys::FileLength(f);
  return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

void CopyProgramImage(std::FILE* source, std::uint64_t length, const std::string& prefix, const ReadRequest& request,
                      ExtractTarget& target, std::vector<std::uint8_t>& buffer, ReadOutcome& outcome) {
  std::string path = prefix.empty() ? request.programName + ".exe" : prefix + "\\" + request.programName + ".exe";
  path = CollapseBackslashes(path, false);
  target.BeforeProgramImage(path);
  std::unique_ptr<OutputFile> out = target.Create(path);
  if (!out) return;
  if (!sys::SeekTo(source, 0)) return;
  // In one piece, as a record; `length` is no more than the file holds.
  const std::size_t want = static_cast<std::size_t>(length);
  if (buffer.size() < want) buffer.resize(want);
  const std::size_t got = std::fread(buffer.data(), 1, want, source);
  if (got > 0) out->WriteBuffer(buffer, got);
  ++outcome.written;
}

}  // namespace

ReadOutcome ReadRecords(std::FILE* source, std::uint64_t payloadOffset, const ReadRequest& request,
                        ExtractTarget& target) {
  ReadOutcome outcome;
  if (!source) return outcome;
  std::string prefix;
  if (!request.targetFolder.empty()) {
    if (!target.Exists(request.targetFolder)) target.CreateFolder(request.targetFolder);
    prefix = request.targetFolder + "\\";
  }
  if (request.mode == ReadMode::ProbeOnly) return outcome;

  const std::uint64_t size = FileSize(source);
  // One buffer for every record (or the one an output left in its place): a fresh one per
  // record costs its zeroing and page faults (a third of the time of extracting 1 MB records
  // under Wine).
  std::vector<std::uint8_t> data;
  if (request.mode == ReadMode::AllWithProgram && payloadOffset > kMarkerSize)
    CopyProgramImage(source, std::min<std::uint64_t>(payloadOffset - kMarkerSize, size), prefix, request, target, data,
                     outcome);

  const bool takeAll = request.mode == ReadMode::AllToFolder || request.mode == ReadMode::AllWithProgram;
  std::uint64_t at = payloadOffset;
  bool positioned = false;  // the stream stands at `at` (a seek would also drop its buffer)
  for (;;) {
    if (!positioned && !sys::SeekTo(source, at)) break;
    positioned = false;
    std::uint8_t raw[kHeaderSize];
    if (std::fread(raw, 1, kHeaderSize, source) < kHeaderSize) break;
    const RecordHeader header = DecodeHeader(raw);
    const std::uint64_t dataStart = at + kHeaderSize;
    // Offsets only grow; a record that claims more than the file holds is its last.
    at = dataStart + header.dataLength;
    const bool last = at > size;
    if (!takeAll && header.name != request.wanted) {
      if (last) break;
      continue;
    }
    if (header.magic != kRecordMagic) {
      outcome.badMagic = true;
      break;
    }
    if (request.mode != ReadMode::OneToMemory && !IsSafeRecordName(header.name)) {
      ++outcome.refused;
      if (last) break;
      continue;
    }
    // A record cut short yields what the file holds; nothing beyond it is read or allocated.
    const std::uint64_t present = dataStart < size ? size - dataStart : 0;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(header.dataLength, present));
    if (data.size() < want) data.resize(want);
    const std::size_t got = std::fread(data.data(), 1, want, source);
    positioned = got == header.dataLength;
    ShiftBack(data.data(), got);
    if (request.mode == ReadMode::OneToMemory) {
      outcome.delivered = true;
      outcome.data.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(got));
      return outcome;
    }
    const std::string path = prefix + header.name;
    MakeFolders(path, true, target);
    std::unique_ptr<OutputFile> out = target.Create(path);
    if (out && out->WriteBuffer(data, got)) {
      ++outcome.written;
    } else {
      outcome.unwritten.push_back(header.name);
    }
    if (last) break;
  }
  return outcome;
}

}  // namespace package
