// Helpers of the package tests: a scratch folder, small picture files, and an answerer for the
// message boxes the code under test shows (it runs on its own thread and presses a button).
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/win32.h"
#include "support/temp_files.h"
#include "support/pictures.h"

namespace package {
class PackageDialog;
}

namespace packagetest {

// A fresh folder below the temp folder, removed with everything in it when the object goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }
  // Writes `bytes` to Path() + "\" + relative (folders made as needed); returns the full path.
  std::string Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::string path_;
};

std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
// A small readable picture (a BMP).
std::string PictureBytes();

// Builds a package as the sender's "Weiter" does (three pictures, a clock background, snow and
// ticker values) and moves it to `sfx`; `name` and `homepage` are what the sender typed. Uses
// the settings store as it stands: run it in a settings sandbox.
void BuildPackage(const ScratchFolder& folder, const std::string& sfx, const char* name = "Al",
                  const char* homepage = "JavaScript:alert(1)");

// Runs the installer copy's welcome for `sfx` in this process (package mode on): the welcome
// dialog starts and opens the install dialog, `whileOpen` runs (on another thread) once that is
// shown, the install dialog is cancelled and the quit the welcome posts is dropped. Package mode,
// the store's file reading and the payload offset are put back afterwards.
std::unique_ptr<package::PackageDialog> RunInstallerCopyWelcome(const std::string& sfx,
                                                                const std::function<void()>& whileOpen = nullptr);

// Watches the calling thread's windows for a message box and presses `button` in it; the text
// of every box seen is kept.
class MessageBoxAnswerer {
 public:
  explicit MessageBoxAnswerer(int button);
  ~MessageBoxAnswerer();
  MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
  MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;
  // Texts of the boxes answered so far (read after the call that showed them returned).
  std::vector<std::string> Texts() const;

 private:
  void Watch(DWORD thread);
  int button_;
  std::atomic<bool> stop_{false};
  mutable CRITICAL_SECTION lock_;
  std::vector<std::string> texts_;
  std::thread watcher_;
};

}  // namespace packagetest
