// Runs a test in a fresh folder of its own (with a "Temp" folder inside, as the program folder
// has) made the current folder, and restores the old current folder afterwards.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace testsupport {

// The current folder belongs to the whole process, so scopes may be nested but must not overlap
// between threads. Relative paths such as "Temp/feed.xml" lead into the fresh folder while a scope
// lives.
class CurrentFolderScope {
 public:
  CurrentFolderScope() {
    // Tells apart scopes of one process that get the same clock value.
    static std::atomic<int> counter{0};
    std::error_code error;
    previous_ = std::filesystem::current_path(error);
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    folder_ = std::filesystem::temp_directory_path(error) /
              ("glimmerfall-net-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder_ / "Temp", error);
    std::filesystem::current_path(folder_, error);
  }
  ~CurrentFolderScope() {
    std::error_code error;
    // Leaves the folder before deleting it, as Windows doesn't remove a current folder.
    std::filesystem::current_path(previous_, error);
    std::filesystem::remove_all(folder_, error);
  }
  // A copy would restore and delete a second time.
  CurrentFolderScope(const CurrentFolderScope&) = delete;
  CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

// A missing file reads as an empty string; use Exists() to tell the two apart.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces old content, but doesn't create missing folders.
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace testsupport
