// The owner of an open C stream (portable: the core's files and the Win32 code's alike), beside
// the owners of handles and GDI objects in framework/handles.h.
#pragma once
#include <cstdio>
#include <string>
#include <utility>

namespace fw {

class File {
 public:
  File() = default;
  // Opens `path` as std::fopen does; empty when that fails.
  File(const std::string& path, const char* mode) : file_(std::fopen(path.c_str(), mode)) {}
  explicit File(std::FILE* file) : file_(file) {}
  ~File() { Reset(); }
  File(File&& other) noexcept : file_(other.Release()) {}
  File& operator=(File&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  std::FILE* Get() const { return file_; }
  explicit operator bool() const { return file_ != nullptr; }
  void Reset(std::FILE* file = nullptr) {
    if (file_ != nullptr) std::fclose(file_);
    file_ = file;
  }
  std::FILE* Release() { return std::exchange(file_, nullptr); }
  // Closes the stream now: false when nothing was open or the close failed (the last buffered
  // bytes could not be written), which a writer must report.
  bool Close() { return file_ != nullptr && std::fclose(Release()) == 0; }

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace fw
