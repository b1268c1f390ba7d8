// The package reader on arbitrary files: the marker search, every read mode and the settings
// parser. Whatever the bytes, only safe names below the target folder may be written, and no
// more bytes than the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "package/core/package_format.h"
#include "package/core/package_reader.h"
#include "package/core/package_settings.h"
#include "package/core/record_name.h"

namespace {

// Checks each path the reader asks for and writes nothing to disk, so a breach aborts the run at
// the very call that made it.
class CheckingTarget : public package::ExtractTarget {
 public:
  explicit CheckingTarget(std::size_t limit) : limit_(limit) {}
  // No file ever seems to be there already, so the reader never meets an existing one.
  bool Exists(const std::string&) override { return false; }
  void CreateFolder(const std::string& path) override {
    if (path.size() > package::kMaxFolderPath) std::abort();
  }
  std::unique_ptr<package::OutputFile> Create(const std::string& path) override {
    // The program itself is allowed by its full path. Any other path must start with the target
    // folder, and the rest must pass the record name check: for "T\a.txt" that is "a.txt".
    if (path != "T\\Glimmerfall.exe" && (path.compare(0, 2, "T\\") != 0 || !package::IsSafeRecordName(path.substr(2))))
      std::abort();
    return std::make_unique<Counter>(limit_);
  }

 private:
  struct Counter : package::OutputFile {
    explicit Counter(std::size_t l) : limit(l) {}
    // Reports success without storing anything, so the reader carries on as after a real write.
    bool Write(const void*, std::size_t n) override {
      if (n > limit) std::abort();
      return true;
    }
    std::size_t limit;
  };
  std::size_t limit_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader works on a FILE, so the input goes through a temporary one, which disappears when
  // it is closed.
  std::FILE* f = std::tmpfile();
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  // Reading may follow writing on the same stream only after repositioning, and the search has to
  // begin at the first byte.
  std::rewind(f);
  const auto offset = package::FindPayload(f);
  if (offset) {
    const std::string marker = package::PackageMarker();
    // The offset points just behind the marker. The two range tests come first because the
    // comparison steps back by the marker's length: with a marker of 10 bytes and an offset of 30
    // it reads bytes 20 to 29.
    if (*offset < marker.size() || *offset > size ||
        std::string(reinterpret_cast<const char*>(data) + *offset - marker.size(), marker.size()) != marker)
      std::abort();
    CheckingTarget target(size);
    const package::ReadMode modes[] = {package::ReadMode::ProbeOnly, package::ReadMode::OneToMemory,
                                       package::ReadMode::OneToFolder, package::ReadMode::AllToFolder,
                                       package::ReadMode::AllWithProgram};
    // The modes share one stream, so each starts at whatever position the one before left and must
    // rely on the offset alone.
    for (package::ReadMode mode : modes) {
      package::ReadRequest request;
      request.mode = mode;
      request.wanted = package::kSettingsRecordName;
      request.targetFolder = "T";
      request.programName = "Glimmerfall";
      const package::ReadOutcome out = package::ReadRecords(f, *offset, request, target);
      if (out.data.size() > size) std::abort();
      if (out.delivered) {
        package::PackageSettings settings;
        package::ParseSettingsText(std::string(out.data.begin(), out.data.end()), settings);
      }
    }
  }
  std::fclose(f);
  return 0;
}
