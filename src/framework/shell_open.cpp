#include "framework/shell_open.h"

#include <shellapi.h>

#include "text/core/web_address.h"

namespace fw {

namespace {

bool RealShellOpen(HWND owner, const std::string& target, const char* parameters, int show) {
  HINSTANCE r = ::ShellExecuteA(owner, "open", target.c_str(), parameters, nullptr, show);
  return reinterpret_cast<INT_PTR>(r) > 32;
}

ShellOpenFunction g_open = &RealShellOpen;

}  // namespace

ShellOpenFunction SetShellOpenFunction(ShellOpenFunction open) {
  ShellOpenFunction previous = g_open;
  g_open = open ? open : &RealShellOpen;
  return previous;
}

bool ShellOpen(HWND owner, const std::string& target, const char* parameters, int show) {
  if (target.empty()) return false;
  return g_open(owner, target, parameters, show);
}

bool OpenWebAddress(HWND owner, const std::string& address, int show) {
  if (!text::IsWebAddress(address)) return false;
  return ShellOpen(owner, address, nullptr, show);
}

}  // namespace fw
