// Packages made by the tests themselves, and an extract target that keeps what is written in
// memory, so the reader's decisions can be checked without a Windows file system.
#pragma once
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "package/core/package_format.h"
#include "package/core/package_reader.h"
#include "package/core/package_writer.h"

namespace packagetest {

struct Record {
  std::string name;
  std::string data;
};

// A program image, the marker and the records, in an anonymous temporary file at its start.
inline std::FILE* MakePackage(const std::string& image, const std::vector<Record>& records) {
  std::FILE* f = std::tmpfile();
  std::fwrite(image.data(), 1, image.size(), f);
  package::PackageWriter writer(f);
  writer.AppendMarker();
  for (const Record& r : records) writer.AppendRecord(r.name, r.data);
  std::fflush(f);
  std::rewind(f);
  return f;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

class MemoryTarget : public package::ExtractTarget {
 public:
  std::set<std::string> folders;  // existing and created
  std::vector<std::string> created;  // folders in the order created
  std::map<std::string, std::string> files;
  std::vector<std::string> programImages;
  std::set<std::string> unwritable;

  bool Exists(const std::string& path) override { return folders.count(path) || files.count(path); }
  void CreateFolder(const std::string& path) override {
    created.push_back(path);
    folders.insert(path);
  }
  std::unique_ptr<package::OutputFile> Create(const std::string& path) override {
    if (unwritable.count(path)) return nullptr;
    files[path].clear();
    return std::make_unique<Out>(files[path]);
  }
  void BeforeProgramImage(const std::string& path) override { programImages.push_back(path); }

 private:
  struct Out : package::OutputFile {
    explicit Out(std::string& s) : bytes(s) {}
    bool Write(const void* b, std::size_t n) override {
      bytes.append(static_cast<const char*>(b), n);
      return true;
    }
    std::string& bytes;
  };
};

}  // namespace packagetest
