// Reading the records of a package: the modes of ReadPackage without the window around them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "package/core/make_folders.h"

namespace package {

enum class ReadMode { ProbeOnly, OneToMemory, OneToFolder, AllToFolder, AllWithProgram };

class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual bool Write(const void* bytes, std::size_t count) = 0;
  // Writes the first `count` bytes of `bytes`. An output that keeps buffers may take this one
  // and leave another of any size in its place, so that a record is not copied on its way out.
  virtual bool WriteBuffer(std::vector<std::uint8_t>& bytes, std::size_t count) { return Write(bytes.data(), count); }
};

// Where extracted files go.
class ExtractTarget : public FolderOps {
 public:
  // A new file replacing an older one, or nullptr when it cannot be created.
  virtual std::unique_ptr<OutputFile> Create(const std::string& path) = 0;
  // Called with the program image's path before it is created (attributes, screensaver step).
  virtual void BeforeProgramImage(const std::string& path) {}
};

struct ReadRequest {
  ReadMode mode = ReadMode::ProbeOnly;
  std::string wanted;        // the record name for the "One" modes
  std::string targetFolder;  // empty: names resolve against the current folder
  std::string programName;   // file name (without ".exe") of the program image
};

struct ReadOutcome {
  bool delivered = false;          // OneToMemory found its record
  std::vector<std::uint8_t> data;  // the record's bytes when delivered
  int written = 0;                 // files written (the program image included)
  int refused = 0;                 // taken records whose names would leave the target folder
  std::vector<std::string> unwritten;  // taken records whose files could not be created or written
  bool badMagic = false;           // reading stopped at a taken record with a wrong magic
};

// Reads from `source` (a package whose payload starts at `payloadOffset`) as the mode says.
ReadOutcome ReadRecords(std::FILE* source, std::uint64_t payloadOffset, const ReadRequest& request,
                        ExtractTarget& target);

}  // namespace package
