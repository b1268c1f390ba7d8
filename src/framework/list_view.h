// A report-style list view control seen as rows of text cells, without owning it: the one place
// that fills LVITEMA for the pages' lists.
#pragma once
#include <string>

#include "framework/win32.h"

namespace fw {

class ListView {
 public:
  explicit ListView(HWND list) : list_(list) {}
  HWND Hwnd() const { return list_; }

  int RowCount() const;
  // Adds a column at the end; `widthAt96` is its width at 96 dpi, scaled to the list's DPI.
  void AppendColumn(const char* title, int widthAt96) const;
  // The text of a cell (column 0 is the row's item), whole however long; empty for a row or
  // column that does not exist.
  std::string CellText(int row, int column = 0) const;
  void SetCellText(int row, int column, const std::string& text) const;
  // Adds a row at the end with `text` in its first column; its index, or -1.
  int AppendRow(const std::string& text) const;
  bool Checked(int row) const;
  void SetChecked(int row, bool checked) const;

 private:
  HWND list_;
};

}  // namespace fw
