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

// Keeps the checked file's picture for the flakes to share.
void KeepPicture(FlakeChoice& choice, const std::string& path, const FlakeFileCheck& check) {
  choice.picture = check.ok ? check.picture : nullptr;
  choice.pictureFile = path;
}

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

void DecodeChosenFile(FlakeChoice& choice) {
  if (choice.chosen != kFlakeFromFile || choice.file.empty() || choice.pictureFile == choice.file) return;
  auto reader = std::make_shared<imaging::PngReader>();
  choice.picture = ReadPictureFile(*reader, choice.file) ? std::move(reader) : nullptr;
  choice.pictureFile = choice.file;
}

void ApplyChosenPicture(Flake& flake, const FlakeChoice& choice) {
  if (choice.chosen == kFlakeFromFile) {
    if (!choice.file.empty() && choice.pictureFile == choice.file) {
      if (flake.SetSpriteImage(choice.picture, kOpaque)) return;
    } else if (!choice.file.empty() && flake.SetSpriteFile(choice.file, kOpaque)) {
      return;
    }
    flake.SetSpriteResource(SpriteResourceFor(kFallbackFlake), kOpaque);
    return;
  }
  flake.SetSpriteResource(SpriteResourceFor(choice.chosen), kOpaque);
}

void SelectFlake(Flake* flakes, int count, FlakeChoice& choice, const std::string& text) {
  if (IsFileChoice(text)) {
    FlakeFileCheck check;
    if (!choice.file.empty()) {
      check = CheckFlakeFile(choice.file);
      KeepPicture(choice, choice.file, check);
    }
    if (check.ok) {
      for (int i = 0; i < count; ++i) flakes[i].SetSpriteImage(choice.picture, kOpaque);
    } else {
      SelectFlake(flakes, count, choice, kFallbackFlake);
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
  auto reader = std::make_shared<imaging::PngReader>();
  if (!ReadPictureFile(*reader, path)) return check;
  const int w = reader->Width();
  const int h = reader->Height();
  if (w < 1 || w > kLargestSide || h < 1 || h > kLargestSide) {
    check.message = "Für die Flocke sind Bilder mit bis zu 48x48 Pixel zugelassen !";
    return check;
  }
  check.ok = true;
  check.picture = std::move(reader);
  return check;
}

std::string FlakeFileRefusal(const FlakeFileCheck& check) {
  return "Fehler beim Lesen der Bilddatei ;)\n\n" + check.message;
}

bool UseFlakeFile(HWND page, Flake* flakes, int count, FlakeChoice& choice, const std::string& path) {
  const FlakeFileCheck check = CheckFlakeFile(path);
  if (!check.ok) {
    ::MessageBoxA(page, FlakeFileRefusal(check).c_str(), "", MB_OK);
    return false;
  }
  for (int i = 0; i < count; ++i) flakes[i].SetSpriteImage(check.picture, kOpaque);
  choice.file = path;
  KeepPicture(choice, path, check);
  sys::Settings().Put(kFlakeFileSetting, path);
  StoreChosen(choice, kFlakeFromFile);
  return true;
}

bool ChooseFlakeFile(HWND page, Flake* flakes, int count, FlakeChoice& choice) {
  fw::FileDialogOptions options;
  options.filter = "PNG Dateien (*.png)|*.png";
  std::string path;
  if (!fw::OpenFileDialog(nullptr, options, path)) return false;
  return UseFlakeFile(page, flakes, count, choice, path);
}

}  // namespace snow
