// The package format on the Windows file system: folders, extraction targets, the payload of a
// file and ReadPackage, which tells its caller what went wrong and shows nothing itself.
#pragma once
#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/core/file_handle.h"
#include "framework/win32.h"
#include "framework/worker_thread.h"
#include "package/core/make_folders.h"
#include "package/core/package_reader.h"

namespace package {

// Creates the folders of `path` (see core/make_folders.h) with CreateDirectoryA.
void MakeFolders(const std::string& path, bool lastIsFile);

// The offset of the byte after the marker in the file, or nothing (also when it cannot be read).
std::optional<std::uint64_t> FindPayloadInFile(const std::string& path);

// What ReadPackage reads.
struct PackageSource {
  std::string packagePath;  // used when longer than 9 characters, else the program's own file
};

// What the user is told about a source without a package.
constexpr const char* kNoPayloadText = "Fehler in der Installationsdatei (01)";

struct PackageReadResult {
  bool opened = false;     // the source could be opened
  bool payload = false;    // it holds a package
  bool delivered = false;  // OneToMemory found its record; the bytes are in `memory`
  // Taken records whose files could not be written whole (names as in the package).
  std::vector<std::string> unwritten;
};

// What the caller does with the program image's path before it is written (the installer's
// screensaver step): a role passed to the reader, which a test can replace.
class ProgramImageStep {
 public:
  virtual void BeforeProgramImage(const std::string& path) = 0;

 protected:
  ~ProgramImageStep() = default;
};

// The five modes of the package reader. The payload offset found is kept for the process; a
// source without one is reported as such every time. Records whose names would leave the target
// are skipped.
PackageReadResult ReadPackage(const PackageSource& source, ReadMode mode, const std::string& wanted, const std::string& targetFolder,
                 std::vector<std::uint8_t>* memory, ProgramImageStep* step = nullptr);

// The process-wide payload offset (nothing until a search found one); tests reset it.
std::optional<std::uint64_t> KnownPayloadOffset();
void ForgetPayloadOffset();

// Writes files on a thread of its own while the caller reads on: of 60 ms for extracting 64
// files of 1 MB under Wine about a third was reading. More than one writer thread measured
// slower, not faster. Opening stays with the caller, so a file that cannot be created is known
// at once.
class FileWriters {
 public:
  FileWriters();
  ~FileWriters();
  FileWriters(const FileWriters&) = delete;
  FileWriters& operator=(const FileWriters&) = delete;

  // Writes `bytes` into `file` (at `path`) and closes it; waits while many files are waiting.
  void Add(fw::File file, std::string path, std::vector<std::uint8_t> bytes);
  // The paths of the files that could not be written whole or closed, since the last call;
  // complete after Finish().
  std::vector<std::string> TakeFailed();
  // Every file added is written and closed.
  void Finish();
  // A buffer of any size and content, one of those written before when there is one: fresh
  // ones cost their page faults.
  std::vector<std::uint8_t> SpareBuffer();

 private:
  void Run();

  static constexpr int kThreads = 1;
  static constexpr std::size_t kMaxWaiting = 8;
  struct Job {
    fw::File file;
    std::string path;
    std::vector<std::uint8_t> bytes;
  };
  static bool WriteAndClose(Job& job);
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::vector<std::vector<std::uint8_t>> spare_;
  std::vector<std::string> failed_;
  bool closing_ = false;
  std::vector<std::unique_ptr<fw::WorkerThread>> threads_;
};

// Plain files for ReadRecords: CreateDirectoryA, fopen; a file's bytes are written when it is
// closed, on the writers' threads. Finish() before the files are used. Folders once seen or
// made are not looked up again: every record below the same folder would ask for each level.
class FileExtractTarget : public ExtractTarget {
 public:
  explicit FileExtractTarget(ProgramImageStep* step = nullptr) : step_(step) {}
  bool Exists(const std::string& path) override;
  void CreateFolder(const std::string& path) override;
  std::unique_ptr<OutputFile> Create(const std::string& path) override;
  void BeforeProgramImage(const std::string& path) override;
  void Finish() {
    writers_.Finish();
    created_.clear();
    folders_.clear();
  }
  // Paths of files that could not be written whole, since the last call (after Finish()).
  std::vector<std::string> TakeFailed() { return writers_.TakeFailed(); }

 private:
  ProgramImageStep* step_;  // may be null
  FileWriters writers_;
  std::set<std::string> created_;  // upper case; since the last Finish
  std::set<std::string> folders_;  // upper case; known to exist, since the last Finish
};

}  // namespace package
