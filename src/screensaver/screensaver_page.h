// The screensaver page of the main window: the user's pictures with their captions, the
// screensaver's options, a picture folder and "Testen", which installs and starts it.
// Everything is written to the settings as soon as it changes.
#pragma once
#include <string>
#include <vector>

#include "framework/page.h"
#include "screensaver/core/picture_refusal.h"
#include "screensaver/core/picture_rows.h"
#include "system/settings_store.h"

namespace screensaver {

class ScreensaverPage : public fw::Page {
 public:
  explicit ScreensaverPage(sys::SettingsStore& settings);
  ~ScreensaverPage() override;

  // The page as a hidden child of `parent` (template 245).
  HWND Create(HWND parent);

  // Adds the row when the file's header shows a picture within the pixel budget; a picture
  // refused for its size is put on `tooLarge`.
  bool AddPicture(const std::string& path, std::vector<RefusedPicture>* tooLarge);
  // One message box for the pictures refused for their size, if any.
  void ReportTooLarge(const std::vector<RefusedPicture>& tooLarge);
  // Writes the rows to the settings and refreshes the count label.
  void SaveList();
  int Saves() const { return saves_; }
  int RowCount() const;
  HWND List() const { return Item(1032); }
  HWND Toolbar() const { return toolbar_; }
  // Gives the tool bar the strip drawn nearest to its button size at `dpi`.
  void PickToolbarImages(int dpi);

 private:
  sys::SettingsStore& settings_;
  void OnInitPage() override;
  void CreateColumns();
  void CreateToolbar();
  void LoadRows();
  void AppendRow(const PictureRow& row);
  std::vector<PictureRow> ReadRows() const;
  void WriteRows(const std::vector<PictureRow>& rows);
  void SelectOnly(int row);
  int SelectedRow() const;
  void AddByDialog();
  void DeleteSelected();
  void MoveSelected(bool up);
  void OnDropFiles(HDROP drop);
  void OnCaptionEdited();
  void ChooseFolder();
  void UpdateCount();
  void CheckOption(int id, const char* section, const char* key, int def);

  HWND toolbar_ = nullptr;  // a child of the page, destroyed with it
  HIMAGELIST images_ = nullptr;
  int buttonSize_ = 16;  // of the tool bar's buttons at 96 dpi, from its resource
  bool initialising_ = false;
  bool settingCaption_ = false;  // the edit is filled from the selection, not typed in
  int saves_ = 0;
};

}  // namespace screensaver
