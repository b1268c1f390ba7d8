// The information page: program icon, name and version, the Windows version, the program's
// path and a contact button. Its template is a popup; the main window turns it into a page.
#pragma once
#include <functional>

#include "framework/page.h"

namespace app {

class InfoPage : public fw::Page {
 public:
  explicit InfoPage(std::function<void()> contact);
  // Creates the page and makes it a control page of `parent` (no caption, frame or OK button).
  HWND Create(HWND parent);

 private:
  void OnInitPage() override;
  std::function<void()> contact_;
};

std::string WindowsVersionText();

}  // namespace app
