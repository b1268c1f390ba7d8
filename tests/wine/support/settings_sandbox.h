// Gives a test a clean settings store: the program's registry tree and its INI mirror are
// removed (and the store put back into registry mode) when the sandbox is made and again when
// it goes, so tests leave nothing behind.
#pragma once
#include <string>

namespace testsupport {

class SettingsSandbox {
 public:
  SettingsSandbox();
  ~SettingsSandbox();
  SettingsSandbox(const SettingsSandbox&) = delete;
  SettingsSandbox& operator=(const SettingsSandbox&) = delete;

  // Full path of the mirror file as the profile functions resolve a name without a folder.
  static std::string MirrorPath();
  // The mirror file's bytes ("" when it does not exist).
  static std::string MirrorText();

 private:
  static void Clear();
};

}  // namespace testsupport
