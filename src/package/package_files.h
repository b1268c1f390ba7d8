// The package format on the Windows file system: folders, extraction targets, the payload of a
// file and ReadPackage with its message.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/win32.h"
#include "package/core/make_folders.h"
#include "package/core/package_reader.h"

namespace package {

// Creates the folders of `path` (see core/make_folders.h) with CreateDirectoryA.
void MakeFolders(const std::string& path, bool lastIsFile);

// The offset of the byte after the marker in the file, or nothing (also when it cannot be read).
std::optional<std::uint64_t> FindPayloadInFile(const std::string& path);

// What ReadPackage reads and whom its message belongs to.
struct PackageSource {
  std::string packagePath;  // used when longer than 9 characters, else the program's own file
  HWND owner = nullptr;
};

// Called with the program image's path before it is written (the installer's screensaver
// step); may be empty.
using ProgramImageHook = void (*)(const std::string& path);

// The five modes of the package reader. True only when a record was delivered into `memory`.
// The payload offset found is kept for the process; without one the message "Fehler in der
// Installationsdatei (01)" is shown. Records whose names would leave the target are skipped.
bool ReadPackage(const PackageSource& source, ReadMode mode, const std::string& wanted, const std::string& targetFolder,
                 std::vector<std::uint8_t>* memory, ProgramImageHook hook = nullptr);

// The process-wide payload offset (nothing until a search found one); tests reset it.
std::optional<std::uint64_t> KnownPayloadOffset();
void ForgetPayloadOffset();

// Plain files for ReadRecords: CreateDirectoryA, fopen.
class FileExtractTarget : public ExtractTarget {
 public:
  explicit FileExtractTarget(ProgramImageHook hook = nullptr) : hook_(hook) {}
  bool Exists(const std::string& path) override;
  void CreateFolder(const std::string& path) override;
  std::unique_ptr<OutputFile> Create(const std::string& path) override;
  void BeforeProgramImage(const std::string& path) override;

 private:
  ProgramImageHook hook_;
};

}  // namespace package
