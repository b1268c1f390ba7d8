/*
 * Puts the chosen picture on flakes and keeps the choice and the settings in step. A file goes
 * through CheckFlakeFile, and its decoded picture stays in the FlakeChoice, so that many flakes
 * can use one decode; a list name becomes a resource id instead. ChosenFileFits has to run before
 * ApplyCheckedChoice, which takes the result as an argument and checks nothing itself. A newly
 * picked file runs from dialog to check to ApplyFlakeFile, and a refusal on the way leaves flakes,
 * choice and settings unchanged.
 */
#include "snow/flake_choice.h"

#include "framework/common_dialogs.h"
#include "imaging/picture_loader.h"
#include "imaging/png_reader.h"
#include "snow/core/flake_names.h"
#include "snow/core/snow_options.h"
#include "snow/flake.h"
#include "system/settings_store.h"

namespace snow {

namespace {

constexpr int kLargestSide = 48;
constexpr float kOpaque = 1.0f;

// Keeps a checked file's picture for the flakes to share.
void KeepPicture(FlakeChoice& choice, const std::string& path, const FlakeFileCheck& check) {
  choice.picture = check.ok ? check.picture : nullptr;
  // The path is noted for a refused file too: a null picture under a matching path then means
  // refused, and ShowChosenFile does not read the file again.
  choice.pictureFile = path;
}

// The chosen file on one flake: the kept picture when it is that file's, else a read of its own.
bool ShowChosenFile(Flake& flake, const FlakeChoice& choice) {
  if (choice.pictureFile == choice.file) return flake.SetSpriteImage(choice.picture, kOpaque);
  return flake.SetSpriteFile(choice.file, kOpaque, *choice.files);
}

void StoreChosen(sys::SettingsStore& store, FlakeChoice& choice, const std::string& text) {
  choice.chosen = text;
  store.Put(kFlakeSetting, text);
}

}  // namespace

// `files` keeps its default here, so an owner with its own must set it again after each load, as
// SnowField::ReadSettings does.
FlakeChoice LoadFlakeChoice(sys::SettingsStore& store, const sys::TextSetting& chosenRow) {
  FlakeChoice choice;
  choice.chosen = store.Get(chosenRow);
  choice.file = store.Get(kFlakeFileSetting);
  return choice;
}

int SpriteResourceFor(const std::string& name) {
  const int id = FlakeResourceId(name);
  // An id of 0 marks a name that was not found.
  return id != 0 ? id : kBuiltInFlakes[0].resourceId;
}

bool ChosenFileFits(FlakeChoice& choice) {
  if (choice.chosen != kFlakeFromFile || choice.file.empty()) return false;
  const FlakeFileCheck check = CheckFlakeFile(choice.file, *choice.files);
  KeepPicture(choice, choice.file, check);
  return check.ok;
}

void ApplyCheckedChoice(Flake* flakes, int first, int last, const FlakeChoice& choice, bool fileFits) {
  for (int i = first; i < last; ++i) {
    Flake& flake = flakes[i];
    if (choice.chosen == kFlakeFromFile) {
      // The fallback is decided per flake: even after a passed check, a flake that cannot take the
      // picture gets the fallback alone.
      if (fileFits && ShowChosenFile(flake, choice)) continue;
      flake.SetSpriteResource(SpriteResourceFor(kFallbackFlake), kOpaque);
      continue;
    }
    flake.SetSpriteResource(SpriteResourceFor(choice.chosen), kOpaque);
  }
}

void ApplyChosenPicture(Flake& flake, const FlakeChoice& choice) {
  // The check writes to the choice, so it works on a copy; the kept picture goes with the copy,
  // and the next call checks the file anew.
  FlakeChoice checked = choice;
  const bool fits = ChosenFileFits(checked);
  ApplyCheckedChoice(&flake, 0, 1, checked, fits);
}

// `text` is taken as a copy: callers pass the choice's own name, which the fallback changes.
void SelectFlake(sys::SettingsStore& store, Flake* flakes, int count, FlakeChoice& choice, const std::string text) {
  if (IsFileChoice(text)) {
    FlakeFileCheck check;
    // Without a path `check` keeps its default, not ok, and the fallback branch below is taken.
    if (!choice.file.empty()) {
      check = CheckFlakeFile(choice.file, *choice.files);
      KeepPicture(choice, choice.file, check);
    }
    if (check.ok) {
      for (int i = 0; i < count; ++i) flakes[i].SetSpriteImage(choice.picture, kOpaque);
    } else {
      // The fallback shows but is not stored: the file is tried again at the next start.
      const int id = SpriteResourceFor(kFallbackFlake);
      for (int i = 0; i < count; ++i) flakes[i].SetSpriteResource(id, kOpaque);
    }
    StoreChosen(store, choice, text);
    return;
  }
  const int id = SpriteResourceFor(text);
  for (int i = 0; i < count; ++i) flakes[i].SetSpriteResource(id, kOpaque);
  // An unknown name is stored as given, although the flakes show the first entry.
  StoreChosen(store, choice, text);
}

// The result starts as a refusal without a message, and only the size test adds one. A file with a
// good header that then fails to decode is therefore refused without a reason.
FlakeFileCheck CheckFlakeFile(const std::string& path, PictureFiles& files) {
  FlakeFileCheck check;
  // The header first, as for every picture from outside: a large picture is refused without
  // decoding it. Flakes are PNG pictures only.
  imaging::PictureHeader header;
  if (imaging::CheckPictureFile(path, &header) == imaging::PictureResult::Unreadable ||
      header.format != imaging::PictureFormat::Png)
    return check;
  const int w = header.width;
  const int h = header.height;
  // Both sides must pass: 48x48 is accepted, 49x10 is not.
  if (w < 1 || w > kLargestSide || h < 1 || h > kLargestSide) {
    check.message = "Für die Flocke sind Bilder mit bis zu 48x48 Pixel zugelassen !";
    return check;
  }
  auto reader = std::make_shared<imaging::PngReader>();
  if (!files.Read(*reader, path)) return check;
  check.ok = true;
  check.picture = std::move(reader);
  return check;
}

std::string FlakeFileRefusal(const FlakeFileCheck& check) {
  return "Fehler beim Lesen der Bilddatei ;)\n\n" + check.message;
}

bool AcceptFlakeFile(HWND page, const std::string& path, PictureFiles& files) {
  // Only the verdict is used; the decoded picture is dropped, and ApplyFlakeFile reads the file
  // again.
  const FlakeFileCheck check = CheckFlakeFile(path, files);
  if (check.ok) return true;
  ::MessageBoxA(page, FlakeFileRefusal(check).c_str(), "", MB_OK);
  return false;
}

void ApplyFlakeFile(sys::SettingsStore& store, Flake* flakes, int count, FlakeChoice& choice, const std::string& path) {
  auto picture = std::make_shared<imaging::PngReader>();
  // The file can have changed since it was accepted, so a failed read is turned into a null
  // picture.
  if (!choice.files->Read(*picture, path)) picture.reset();
  for (int i = 0; i < count; ++i) flakes[i].SetSpriteImage(picture, kOpaque);
  choice.file = path;
  choice.picture = std::move(picture);
  // Matching paths let ShowChosenFile share this picture with flakes added later.
  choice.pictureFile = path;
  store.Put(kFlakeFileSetting, path);
  StoreChosen(store, choice, kFlakeFromFile);
}

bool UseFlakeFile(sys::SettingsStore& store, HWND page, Flake* flakes, int count, FlakeChoice& choice,
                  const std::string& path) {
  if (!AcceptFlakeFile(page, path, *choice.files)) return false;
  ApplyFlakeFile(store, flakes, count, choice, path);
  return true;
}

bool AskForFlakeFile(std::string& path) {
  fw::FileDialogOptions options;
  options.filter = "PNG Dateien (*.png)|*.png";
  return fw::OpenFileDialog(nullptr, options, path);
}

bool ChooseFlakeFile(sys::SettingsStore& store, HWND page, Flake* flakes, int count, FlakeChoice& choice) {
  std::string path;
  if (!AskForFlakeFile(path)) return false;
  return UseFlakeFile(store, page, flakes, count, choice, path);
}

}  // namespace snow
