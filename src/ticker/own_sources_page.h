// The own-sources sub-page (template 270): the user's own news feeds with their addresses,
// each switched on or off by its check box, added after a test fetch and recommended to the
// maker on request.
#pragma once
#include <string>

#include "framework/dialog.h"
#include "ticker/page_services.h"

namespace ticker {

class OwnSourcesPage : public fw::Dialog {
 public:
  OwnSourcesPage();
  ~OwnSourcesPage() override;

  HWND Create(HWND parent);
  void SetServices(const PageServices& services) { services_ = services; }
  // Fills the name and address edits (a link action).
  void FillEdits(const std::string& name, const std::string& address);
  int RowCount() const;
  std::string RowText(int row, int column) const;
  bool RowChecked(int row) const;

 private:
  void OnInit();
  void OnAdd();
  void OnDelete();
  void OnListChanged(const NMLISTVIEW& change);
  void AddRow(const std::string& name, const std::string& address, bool checked);
  int FindRow(const std::string& name) const;
  // Keeps the edits' contents for the next run (while the controls still exist).
  void Remember();

  PageServices services_ = PageServices::System();
  bool filling_ = false;
};

}  // namespace ticker
