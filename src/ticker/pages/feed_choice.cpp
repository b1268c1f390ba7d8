/*
 * Lists the offered feeds and turns the selected row into an index into the links given at
 * construction. Rows are appended in the order of the links, which is what lets a row number serve
 * as that index. Ask runs the dialog modally and Create modelessly; both reset the choice first.
 */
#include "ticker/pages/feed_choice.h"

#include <commctrl.h>

#include <utility>

#include "framework/list_view.h"
#include "res/ticker_pages_ids.h"

namespace ticker {

namespace {

const char* KindName(FeedKind kind) {
  switch (kind) {
    case FeedKind::kAtom: return "Atom";
    case FeedKind::kJson: return "JSON Feed";
    default: return "RSS";
  }
}

}  // namespace

FeedChoice::FeedChoice(std::vector<FeedLink> links) : links_(std::move(links)) {
  OnMessage(WM_INITDIALOG, [this](fw::Msg&) {
    OnInit();
    return LRESULT{FALSE};  // the list has the focus
  });
  OnCommand(IDOK, BN_CLICKED, [this](fw::Msg& m) {
    chosen_ = Selected();
    if (chosen_ < 0) return LRESULT{0};  // nothing chosen yet: the dialog stays
    // EndDialog ends modal dialogs only; the window made by Create has to be destroyed instead.
    if (IsModal()) ::EndDialog(m.hwnd, IDOK);
    else Destroy();
    return LRESULT{0};
  });
  OnNotify(IDL_FEED_CHOICE_LIST, NM_DBLCLK, [this](fw::Msg&) {
    // Sent on as the OK command, so both ways of choosing share one handler. A double click with
    // nothing selected is ignored.
    if (Selected() >= 0) ::SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return LRESULT{0};
  });
}

int FeedChoice::Ask(HWND owner) {
  chosen_ = -1;
  return DoModal(IDD_FEED_CHOICE, owner) == IDOK ? chosen_ : -1;
}

HWND FeedChoice::Create(HWND owner) {
  chosen_ = -1;
  return fw::Dialog::Create(IDD_FEED_CHOICE, owner);
}

void FeedChoice::OnInit() {
  HWND list = Item(IDL_FEED_CHOICE_LIST);
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
  const struct {
    const char* title;
    int width;
  } columns[] = {{"Titel", 150}, {"Art", 60}, {"Url", 260}};
  for (const auto& c : columns) fw::ListView(list).AppendColumn(c.title, c.width);
  const fw::ListView rows(list);
  for (const FeedLink& link : links_) {
    // A feed without a title is shown by its address.
    const int row = rows.AppendRow(link.title.empty() ? link.address : link.title);
    rows.SetCellText(row, 1, KindName(link.kind));
    rows.SetCellText(row, 2, link.address);
  }
  ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ::SetFocus(list);
}

int FeedChoice::Selected() const {
  const int row = ListView_GetNextItem(Item(IDL_FEED_CHOICE_LIST), -1, LVNI_SELECTED);
  // With three links only rows 0 to 2 pass; no selection gives -1.
  return row >= 0 && row < static_cast<int>(links_.size()) ? row : -1;
}

}  // namespace ticker
