// The user's choice of flake picture: a built-in sprite by its list text, or a PNG file of the
// user's own. Shared by the snow field and the screensaver's flakes; the choice is stored in
// section "Flock" ("FLC_NEU" and "Datei").
#pragma once
#include <memory>
#include <string>

#include "framework/win32.h"
#include "snow/picture_files.h"
#include "system/core/setting_rows.h"

namespace imaging {
class PngReader;
}  // namespace imaging

namespace sys {
class SettingsStore;
}  // namespace sys

namespace snow {

class Flake;

struct FlakeChoice {
  std::string chosen;  // list text
  std::string file;    // full path of the user's picture
  // The file as last checked, decoded once and shared read-only by every flake: `picture` is
  // what `pictureFile` gave (null when it was refused). Empty `pictureFile`: not read yet.
  std::shared_ptr<const imaging::PngReader> picture;
  std::string pictureFile;
  // Where the choice's files are read; the owner of the choice sets its own.
  PictureFiles* files = &RealPictureFiles();
};

// The chosen name through the reader's row of "FLC_NEU", and "Datei".
FlakeChoice LoadFlakeChoice(sys::SettingsStore& store, const sys::TextSetting& chosenRow);

// The resource shown for a list text. A name that is not in the list shows the list's first
// entry, "Flocke 1", which is also what the snow page's list then selects.
int SpriteResourceFor(const std::string& name);

// True when the chosen name is exactly "Aus der Datei" and its file passes CheckFlakeFile now.
// The checked picture is kept in the choice for ApplyCheckedChoice to share.
bool ChosenFileFits(FlakeChoice& choice);

// Gives flakes[first .. last) their picture, the file having been checked once for all of
// them (`fileFits`, from ChosenFileFits): the file when the chosen name is exactly "Aus der
// Datei" and it fits ("Flocke 4" otherwise), else the mapped resource.
void ApplyCheckedChoice(Flake* flakes, int first, int last, const FlakeChoice& choice, bool fileFits);

// The same for one flake, with its own check.
void ApplyChosenPicture(Flake& flake, const FlakeChoice& choice);

// Applies `text` to flakes[0 .. count) and stores it as the choice. A file choice whose file
// is missing or unfit shows "Flocke 4" but keeps the stored choice, so that the file is tried
// again at the next start.
void SelectFlake(sys::SettingsStore& store, Flake* flakes, int count, FlakeChoice& choice, std::string text);

struct FlakeFileCheck {
  bool ok = false;
  std::string message;  // empty when the file is no PNG at all
  std::shared_ptr<const imaging::PngReader> picture;  // the decoded file, when ok
};
// A PNG of 1 to 48 pixels each way, decoded through `files`.
FlakeFileCheck CheckFlakeFile(const std::string& path, PictureFiles& files = RealPictureFiles());
// The message box text for a refused file.
std::string FlakeFileRefusal(const FlakeFileCheck& check);

// Checks `path`; refused: message box on `page` and false.
bool AcceptFlakeFile(HWND page, const std::string& path, PictureFiles& files = RealPictureFiles());
// The flakes below `count` show the accepted file (decoded once, shared) and it becomes the
// stored choice ("Aus der Datei").
void ApplyFlakeFile(sys::SettingsStore& store, Flake* flakes, int count, FlakeChoice& choice, const std::string& path);
// AcceptFlakeFile, then ApplyFlakeFile when accepted. True when accepted.
bool UseFlakeFile(sys::SettingsStore& store, HWND page, Flake* flakes, int count, FlakeChoice& choice,
                  const std::string& path);

// The open-file dialog of the "...." button for PNG files; the current folder is the same
// afterwards. False when cancelled.
bool AskForFlakeFile(std::string& path);
// AskForFlakeFile, then UseFlakeFile. True when a file was accepted; the page then selects its
// "Aus der Datei" entry.
bool ChooseFlakeFile(sys::SettingsStore& store, HWND page, Flake* flakes, int count, FlakeChoice& choice);

}  // namespace snow
