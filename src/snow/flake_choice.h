// The user's choice of flake picture: a built-in sprite by its list text, or a PNG file of the
// user's own. Shared by the snow field and the screensaver's flakes; the choice is stored in
// section "Flock" ("FLC_NEU" and "Datei").
#pragma once
#include <memory>
#include <string>

#include "framework/win32.h"

namespace imaging {
class PngReader;
}  // namespace imaging

namespace snow {

class Flake;

struct FlakeChoice {
  std::string chosen;  // list text
  std::string file;    // full path of the user's picture
  // The file decoded once and shared by every flake: `picture` holds what `pictureFile` gave
  // when it was checked (null when it was refused). Empty `pictureFile`: not read yet.
  std::shared_ptr<const imaging::PngReader> picture;
  std::string pictureFile;
};

// "FLC_NEU" (with the caller's default name) and "Datei" from the settings store.
FlakeChoice LoadFlakeChoice(const std::string& defaultName);

// The resource shown for a list text. A name that is not in the list shows the list's first
// entry, "Flocke 1", which is also what the snow page's list then selects.
int SpriteResourceFor(const std::string& name);

// Decodes a chosen file once (when the choice is "Aus der Datei"), so that ApplyChosenPicture
// hands every flake the same picture instead of reading the file for each.
void DecodeChosenFile(FlakeChoice& choice);

// Gives one flake its picture: the file when the chosen name is exactly "Aus der Datei"
// ("Flocke 4" when that file no longer decodes), else the mapped resource.
void ApplyChosenPicture(Flake& flake, const FlakeChoice& choice);

// Applies `text` to flakes[0 .. count) and stores it as the choice. A file choice whose file
// is missing or unfit shows "Flocke 4" but keeps the stored choice, so that the file is tried
// again at the next start.
void SelectFlake(Flake* flakes, int count, FlakeChoice& choice, const std::string& text);

struct FlakeFileCheck {
  bool ok = false;
  std::string message;  // empty when the file is no PNG at all
  std::shared_ptr<const imaging::PngReader> picture;  // the decoded file, when ok
};
// A PNG of 1 to 48 pixels each way.
FlakeFileCheck CheckFlakeFile(const std::string& path);
// The message box text for a refused file.
std::string FlakeFileRefusal(const FlakeFileCheck& check);

// Checks `path`; refused: message box on `page`, nothing changes. Accepted: the flakes below
// `count` show it and it becomes the stored choice ("Aus der Datei"). True when accepted.
bool UseFlakeFile(HWND page, Flake* flakes, int count, FlakeChoice& choice, const std::string& path);

// The "...." button: an open-file dialog for PNG files, then UseFlakeFile. The current folder
// is the same afterwards. True when a file was accepted; the page then selects its "Aus der
// Datei" entry.
bool ChooseFlakeFile(HWND page, Flake* flakes, int count, FlakeChoice& choice);

}  // namespace snow
