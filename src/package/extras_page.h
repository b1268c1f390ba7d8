// The extras page "E&xtras" of the main window (template 211): the package for a friend, the
// recommendation mail, and two links to the maker's pages. The program menu's "Empfehlen" and
// "Per E-mail verschicken" arrive here too.
#pragma once
#include <string>

#include "framework/page.h"
#include "framework/hyperlink.h"
#include "system/settings_store.h"

namespace package {

class ExtrasPage : public fw::Page {
 public:
  explicit ExtrasPage(sys::SettingsStore& settings);

  // Creates the page hidden as a child of `parent`.
  HWND Create(HWND parent);

  // "Empfehlen": the mail without attachment; "Per E-mail verschicken": with the running
  // program attached. `owner` is the window the mail program belongs to.
  bool Recommend(HWND owner);
  bool SendProgram(HWND owner);
  // The package dialog in sending mode, modal.
  void BuildPackage();

  const fw::HyperLink& UsesLink() const { return uses_; }
  const fw::HyperLink& FreewareLink() const { return freeware_; }

 private:
  sys::SettingsStore& settings_;
  void OnInitPage() override;
  void Open(const std::string& address);

  fw::HyperLink uses_;
  fw::HyperLink freeware_;
  std::string site_;
};

}  // namespace package
