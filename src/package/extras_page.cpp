/*
 * Connects the buttons and links of the extras page to their actions. The constructor only
 * registers handlers; OnInitPage later loads the maker's site address into site_ and labels the
 * two links, and the handlers build their web addresses from site_ when clicked. Mail and package
 * building go through the shared settings store.
 */
#include "package/extras_page.h"

#include "framework/shell_open.h"

#include "package/core/recommendation.h"
#include "package/package_dialog.h"
#include "package/send_mail.h"
#include "res/package_ids.h"
#include "system/maker_settings.h"
#include "system/process_state.h"
#include "system/program_name.h"

namespace package {

// No window exists yet at this point. The handlers capture `this`, so hwnd_ and site_ are read
// when a command arrives, not now.
ExtrasPage::ExtrasPage(sys::SettingsStore& settings) : settings_(settings) {
  // A page has no OK or Cancel: Return and Escape do nothing here.
  OnCommand(IDB_EXTRAS_PACKAGE, [this](fw::Msg&) {
    BuildPackage();
    return 0;
  });
  OnCommand(IDB_EXTRAS_RECOMMEND, [this](fw::Msg&) {
    Recommend(hwnd_);
    return 0;
  });
  OnCommand(IDB_EXTRAS_SEND, [this](fw::Msg&) {
    SendProgram(hwnd_);
    return 0;
  });
  for (int id : {IDK_EXTRAS_USES, IDM_EXTRAS_USES})
    OnCommand(id, [this](fw::Msg&) {
      Open(UsesCommandAddress(site_, sys::ProgramName()));
      return 0;
    });
  // Opens two pages with one click: first the address for this program, then the site itself.
  OnCommand(IDK_EXTRAS_FREEWARE, [this](fw::Msg&) {
    Open(UsesCommandAddress(site_, sys::ProgramName()));
    Open(site_);
    return 0;
  });
}

HWND ExtrasPage::Create(HWND parent) { return fw::Dialog::Create(IDD_EXTRAS_PAGE, parent); }

// Loads site_ before anything else, since both link targets are derived from it.
void ExtrasPage::OnInitPage() {
  site_ = sys::LoadMakerAddresses(settings_).site;
  uses_.Attach(Item(IDK_EXTRAS_USES));
  uses_.SetLabel(ItemText(IDK_EXTRAS_USES));
  uses_.SetTarget(UsesLinkAddress(site_, sys::ProgramName()));
  freeware_.Attach(Item(IDK_EXTRAS_FREEWARE));
  freeware_.SetLabel(ItemText(IDK_EXTRAS_FREEWARE));
  freeware_.SetTarget(FreewareAddress(site_));
}

bool ExtrasPage::Recommend(HWND owner) {
  const std::string program = sys::ProgramName();
  return SendMail(settings_, owner, "", RecommendationSubject(program), AttachmentName(program));
}

bool ExtrasPage::SendProgram(HWND owner) {
  const std::string program = sys::ProgramName();
  return SendMail(settings_, owner, sys::ProgramPath(), RecommendationSubject(program), AttachmentName(program));
}

// The page is a child window, so the top-level window around it is handed to the modal dialog
// instead.
void ExtrasPage::BuildPackage() {
  PackageDialog dialog(settings_);
  dialog.Run(::GetAncestor(hwnd_, GA_ROOT));
}

void ExtrasPage::Open(const std::string& address) {
  fw::OpenWebAddress(hwnd_, address, SW_SHOW);
}

}  // namespace package
