// Scratch files of the imaging tests in the temp folder, removed when the owner goes.
#pragma once
#include <string>
#include <vector>

#include "framework/win32.h"

namespace imagingtest {

class TempFiles {
 public:
  TempFiles() = default;
  ~TempFiles() {
    for (const std::string& path : paths_) ::DeleteFileA(path.c_str());
  }
  TempFiles(const TempFiles&) = delete;
  TempFiles& operator=(const TempFiles&) = delete;

  // Writes `bytes` to `name` in the temp folder; returns the full path.
  std::string Write(const std::string& name, const std::string& bytes) {
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    return WriteAt(std::string(folder) + name, bytes);
  }
  std::string WriteAt(const std::string& path, const std::string& bytes) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
      ::CloseHandle(file);
    }
    paths_.push_back(path);
    return path;
  }

 private:
  std::vector<std::string> paths_;
};

// A bottom-up 24-bit BMP file of one row: the pixels given as (r, g, b) triples.
inline std::string BmpRow(const std::vector<unsigned char>& rgb) {
  const int width = static_cast<int>(rgb.size() / 3);
  const int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + stride;
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = 1;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  std::string out(reinterpret_cast<const char*>(&file), sizeof file);
  out.append(reinterpret_cast<const char*>(&info), sizeof info);
  std::string row(stride, '\0');
  for (int i = 0; i < width; ++i) {
    row[3 * i] = static_cast<char>(rgb[3 * i + 2]);
    row[3 * i + 1] = static_cast<char>(rgb[3 * i + 1]);
    row[3 * i + 2] = static_cast<char>(rgb[3 * i]);
  }
  return out + row;
}

inline std::string Fixture(const std::string& name) { return std::string(GLIMMERFALL_FIXTURES) + "/imaging/" + name; }

}  // namespace imagingtest
