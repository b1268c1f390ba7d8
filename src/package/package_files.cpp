#include "package/package_files.h"

#include <cstdio>

#include "package/core/package_format.h"
#include "system/process_state.h"
#include "system/program_name.h"

namespace package {

namespace {

std::optional<std::uint64_t> g_payloadOffset;

class StdioOutput : public OutputFile {
 public:
  explicit StdioOutput(std::FILE* f) : f_(f) {}
  ~StdioOutput() override { std::fclose(f_); }
  bool Write(const void* bytes, std::size_t count) override { return std::fwrite(bytes, 1, count, f_) == count; }

 private:
  std::FILE* f_;
};

}  // namespace

bool FileExtractTarget::Exists(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void FileExtractTarget::CreateFolder(const std::string& path) { ::CreateDirectoryA(path.c_str(), nullptr); }

std::unique_ptr<OutputFile> FileExtractTarget::Create(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  return std::make_unique<StdioOutput>(f);
}

void FileExtractTarget::BeforeProgramImage(const std::string& path) {
  // Clears a read-only flag of an older copy.
  ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_ARCHIVE);
  if (hook_) hook_(path);
}

void MakeFolders(const std::string& path, bool lastIsFile) {
  FileExtractTarget files;
  MakeFolders(path, lastIsFile, files);
}

std::optional<std::uint64_t> FindPayloadInFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  const auto found = FindPayload(f);
  std::fclose(f);
  return found;
}

std::optional<std::uint64_t> KnownPayloadOffset() { return g_payloadOffset; }
void ForgetPayloadOffset() { g_payloadOffset.reset(); }

bool ReadPackage(const PackageSource& source, ReadMode mode, const std::string& wanted, const std::string& targetFolder,
                 std::vector<std::uint8_t>* memory, ProgramImageHook hook) {
  const std::string path = source.packagePath.size() > 9 ? source.packagePath : sys::ProgramPath();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  if (!g_payloadOffset) {
    g_payloadOffset = FindPayload(f);
    if (!g_payloadOffset) {
      std::fclose(f);
      ::MessageBoxA(source.owner, "Fehler in der Installationsdatei (01)", "", MB_OK);
      return false;
    }
  }
  ReadRequest request;
  request.mode = mode;
  request.wanted = wanted;
  request.targetFolder = targetFolder;
  request.programName = sys::ProgramName();
  FileExtractTarget target(hook);
  ReadOutcome outcome = ReadRecords(f, *g_payloadOffset, request, target);
  std::fclose(f);
  if (outcome.delivered && memory) memory->swap(outcome.data);
  return outcome.delivered;
}

}  // namespace package
