#include "snow/flake_choice.h"

#include "framework/common_dialogs.h"
#include "imaging/png_reader.h"
#include "snow/core/flake_names.h"
#include "snow/core/snow_options.h"
#include "snow/flake.h"
#include "system/settings_store.h"

namespace snow {

namespace {

constexpr int kLargestSide = 48;
constexpr float kOpaque = 1.0f;

void StoreChosen(FlakeChoice& choice, const std::string& text) {
  choice.chosen = text;
  sys::Settings().Put(kFlakeSetting, text);
}

}  // namespace

FlakeChoice LoadFlakeChoice(const std::string& defaultName) {
  FlakeChoice choice;
  choice.chosen = sys::Settings().GetString(kFlakeSetting.section, kFlakeSetting.key, defaultName);
  choice.file = sys::Settings().Get(kFlakeFileSetting);
  return choice;
}

int SpriteResourceFor(const std::string& name) {
  const int id = FlakeResourceId(name);
  return id != 0 ? id : kBuiltInFlakes[0].resourceId;
}

bool ChosenFileFits(const FlakeChoice& choice) {
  return choice.chosen == kFlakeFromFile && !choice.file.empty() && CheckFlakeFile(choice.file).ok;
}

void ApplyCheckedChoice(Flake* flakes, int first, int last, const FlakeChoice& choice, bool fileFits) {
  for (int i = first; i < last; ++i) {
    Flake& flake = flakes[i];
    if (choice.chosen == kFlakeFromFile) {
      if (fileFits && flake.SetSpriteFile(choice.file, kOpaque)) continue;
      flake.SetSpriteResource(SpriteResourceFor(kFallbackFlake), kOpaque);
      continue;
    }
    flake.SetSpriteResource(SpriteResourceFor(choice.chosen), kOpaque);
  }
}

void ApplyChosenPicture(Flake& flake, const FlakeChoice& choice) {
  ApplyCheckedChoice(&flake, 0, 1, choice, ChosenFileFits(choice));
}

// `text` is taken as a copy: callers pass the choice's own name, which the fallback changes.
void SelectFlake(Flake* flakes, int count, FlakeChoice& choice, const std::string text) {
  if (IsFileChoice(text)) {
    if (!choice.file.empty() && CheckFlakeFile(choice.file).ok) {
      for (int i = 0; i < count; ++i) flakes[i].SetSpriteFile(choice.file, kOpaque);
    } else {
      // The fallback shows but is not stored: the file is tried again at the next start.
      const int id = SpriteResourceFor(kFallbackFlake);
      for (int i = 0; i < count; ++i) flakes[i].SetSpriteResource(id, kOpaque);
    }
    StoreChosen(choice, text);
    return;
  }
  const int id = SpriteResourceFor(text);
  for (int i = 0; i < count; ++i) flakes[i].SetSpriteResource(id, kOpaque);
  StoreChosen(choice, text);
}

FlakeFileCheck CheckFlakeFile(const std::string& path) {
  FlakeFileCheck check;
  imaging::PngReader reader;
  if (!reader.ReadFile(path)) return check;
  const int w = reader.Width();
  const int h = reader.Height();
  if (w < 1 || w > kLargestSide || h < 1 || h > kLargestSide) {
    check.message = "Für die Flocke sind Bilder mit bis zu 48x48 Pixel zugelassen !";
    return check;
  }
  check.ok = true;
  return check;
}

std::string FlakeFileRefusal(const FlakeFileCheck& check) {
  return "Fehler beim Lesen der Bilddatei ;)\n\n" + check.message;
}

bool AcceptFlakeFile(HWND page, const std::string& path) {
  const FlakeFileCheck check = CheckFlakeFile(path);
  if (check.ok) return true;
  ::MessageBoxA(page, FlakeFileRefusal(check).c_str(), "", MB_OK);
  return false;
}

void ApplyFlakeFile(Flake* flakes, int count, FlakeChoice& choice, const std::string& path) {
  for (int i = 0; i < count; ++i) flakes[i].SetSpriteFile(path, kOpaque);
  choice.file = path;
  sys::Settings().Put(kFlakeFileSetting, path);
  StoreChosen(choice, kFlakeFromFile);
}

bool UseFlakeFile(HWND page, Flake* flakes, int count, FlakeChoice& choice, const std::string& path) {
  if (!AcceptFlakeFile(page, path)) return false;
  ApplyFlakeFile(flakes, count, choice, path);
  return true;
}

bool AskForFlakeFile(std::string& path) {
  fw::FileDialogOptions options;
  options.filter = "PNG Dateien (*.png)|*.png";
  return fw::OpenFileDialog(nullptr, options, path);
}

bool ChooseFlakeFile(HWND page, Flake* flakes, int count, FlakeChoice& choice) {
  std::string path;
  if (!AskForFlakeFile(path)) return false;
  return UseFlakeFile(page, flakes, count, choice, path);
}

}  // namespace snow
