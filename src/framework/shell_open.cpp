/*
 * Funnels each request through the empty-target check in Open before the virtual Execute reaches
 * the shell; OpenWebAddress tests the address ahead of that.
 */
#include "framework/shell_open.h"

#include <shellapi.h>

#include "text/core/web_address.h"

namespace fw {

namespace {

class SystemShellVerbs final : public Shell {
 private:
  bool Execute(HWND owner, const std::string& target, const char* parameters, int show) override {
    HINSTANCE r = ::ShellExecuteA(owner, "open", target.c_str(), parameters, nullptr, show);
    // ShellExecute signals success by a value above 32; smaller ones are error codes, not handles.
    return reinterpret_cast<INT_PTR>(r) > 32;
  }
};

}  // namespace

Shell& SystemShell() {
  // Built on the first call, then shared.
  static SystemShellVerbs shell;
  return shell;
}

bool Shell::Open(HWND owner, const std::string& target, const char* parameters, int show) {
  if (target.empty()) return false;
  return Execute(owner, target, parameters, show);
}

bool Shell::OpenWebAddress(HWND owner, const std::string& address, int show) {
  if (!text::IsWebAddress(address)) return false;
  return Open(owner, address, nullptr, show);
}

}  // namespace fw
