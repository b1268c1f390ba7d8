/*
 * Wraps the list view messages so that callers deal in row and column numbers and strings. The
 * control holds all the state; the object keeps only its window handle, which is why the changing
 * methods are const too.
 */
#include "framework/list_view.h"

#include <commctrl.h>

#include <vector>

#include "framework/dpi.h"

namespace fw {

int ListView::RowCount() const { return static_cast<int>(::SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0)); }

void ListView::AppendColumn(const char* title, int widthAt96) const {
  // The current column count is the index of the next one: with two columns present the new one
  // gets index 2, and the same subitem number.
  const int index = Header_GetItemCount(ListView_GetHeader(list_));
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = const_cast<char*>(title);
  column.cx = ScaleForDpi(widthAt96, WindowDpi(list_));
  column.iSubItem = index;
  ::SendMessageA(list_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

std::string ListView::CellText(int row, int column) const {
  // LVM_GETITEMTEXT says only how much it copied: a text that fills the buffer may go on.
  std::vector<char> text(1024);
  for (;;) {
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    // If the control copies nothing, the buffer still reads as an empty string.
    text[0] = '\0';
    const LRESULT copied = ::SendMessageA(list_, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    // A copy of 1023 characters fills the 1024-byte buffer, so it is tried again with 4096, then
    // 16384 and so on. At 1,048,576 bytes the loop stops and returns what fitted.
    if (copied < static_cast<LRESULT>(text.size()) - 1 || text.size() >= (1u << 20)) return text.data();
    text.resize(text.size() * 4);
  }
}

void ListView::SetCellText(int row, int column, const std::string& text) const {
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text.c_str());
  ::SendMessageA(list_, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

int ListView::AppendRow(const std::string& text) const {
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = RowCount();
  item.pszText = const_cast<char*>(text.c_str());
  // The control reports the index it really used, which can differ from the one asked for if the
  // list sorts itself.
  return static_cast<int>(::SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

bool ListView::Checked(int row) const { return ListView_GetCheckState(list_, row) != FALSE; }

void ListView::SetChecked(int row, bool checked) const { ListView_SetCheckState(list_, row, checked ? TRUE : FALSE); }

}  // namespace fw
