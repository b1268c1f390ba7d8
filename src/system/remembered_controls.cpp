/*
 * Walks a dialog's direct children and carries their contents to and from string values under the
 * current user's key. The window class picks a Kind, and the Kind picks the message that reads or
 * sets the control. Saving and restoring share KindOf, ValueName and Skipped, so a change to one
 * of these affects both directions and the values already stored.
 */
#include "system/remembered_controls.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "framework/window_ref.h"
#include "system/core/settings_values.h"
#include "system/registry_values.h"

namespace sys {

namespace {

enum class Kind { None, Text, Check, ListIndex, ComboIndex, IpAddress, HotKey, Date, Tab };

// Compares the whole class name, ignoring case; a class that is not in the table gives None and is
// left out. "Button" also covers push buttons and group boxes, since they share that class.
Kind KindOf(HWND control) {
  char name[64] = {};
  ::GetClassNameA(control, name, sizeof name);
  const struct {
    const char* name;
    Kind kind;
  } kinds[] = {{"Edit", Kind::Text},           {"RICHEDIT", Kind::Text},           {"RichEdit20A", Kind::Text},
               {"Button", Kind::Check},        {"ListBox", Kind::ListIndex},       {"ComboBox", Kind::ComboIndex},
               {"SysIPAddress32", Kind::IpAddress}, {"msctls_hotkey32", Kind::HotKey},
               {"SysDateTimePick32", Kind::Date}, {"SysTabControl32", Kind::Tab}};
  for (const auto& k : kinds)
    if (::lstrcmpiA(name, k.name) == 0) return k.kind;
  return Kind::None;
}

// The control's id names the value, so id 1000 is stored as "3e8"; renumbering a control loses its
// remembered content.
std::string ValueName(HWND control) {
  char name[16];
  std::snprintf(name, sizeof name, "%x", static_cast<unsigned>(::GetDlgCtrlID(control)));
  return name;
}

// Static controls commonly share the id -1, whose low word is 0xFFFF; they would all write to the
// same value name.
bool Skipped(HWND control) { return (::GetDlgCtrlID(control) & 0xFFFF) == 0xFFFF; }

std::string Number(LRESULT value) { return sys::FormatInt(static_cast<int>(value)); }

// Empty when the picker holds no date; RestoreControls then finds no six numbers and leaves the
// picker as it is.
std::string DateText(HWND control) {
  SYSTEMTIME t{};
  if (::SendMessageA(control, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)) != GDT_VALID) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%d %d %d %d %d %d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  return text;
}

}  // namespace

void RememberControls(HWND dialog, const std::string& subkey) {
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (Skipped(child)) continue;
    std::string value;
    switch (KindOf(child)) {
      case Kind::Text: value = fw::WindowRef::TextOf(child); break;
      case Kind::Check: value = Number(::SendMessageA(child, BM_GETCHECK, 0, 0)); break;
      case Kind::ListIndex: value = Number(::SendMessageA(child, LB_GETCURSEL, 0, 0)); break;
      case Kind::ComboIndex: value = Number(::SendMessageA(child, CB_GETCURSEL, 0, 0)); break;
      case Kind::IpAddress: {
        DWORD address = 0;
        ::SendMessageA(child, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
        // Addresses from 0x80000000 up turn into negative ints: 0xFFFFFF00 is stored as -256, and
        // the cast to DWORD when restoring brings the same bits back.
        value = Number(static_cast<LRESULT>(address));
        break;
      }
      case Kind::HotKey: value = Number(::SendMessageA(child, HKM_GETHOTKEY, 0, 0)); break;
      case Kind::Date: value = DateText(child); break;
      case Kind::Tab: value = Number(::SendMessageA(child, TCM_GETCURSEL, 0, 0)); break;
      // Continues the loop over the children, not the switch, so nothing is written for this
      // control.
      case Kind::None: continue;
    }
    // The size includes the closing zero. An empty text is therefore stored as one byte, and
    // restoring it clears the field instead of taking it for a missing value.
    sys::RegWriteValue(HKEY_CURRENT_USER, subkey, ValueName(child), value.c_str(),
                       static_cast<DWORD>(value.size() + 1), REG_SZ);
  }
}

void RestoreControls(HWND dialog, const std::string& subkey) {
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (Skipped(child)) continue;
    const Kind kind = KindOf(child);
    if (kind == Kind::None) continue;
    const std::string name = ValueName(child);
    DWORD size = sys::RegValueSize(HKEY_CURRENT_USER, subkey, name);
    // Nothing stored yet: the control keeps what the dialog gave it.
    if (size == 0) continue;
    std::string value(size, '\0');
    if (!sys::RegReadValue(HKEY_CURRENT_USER, subkey, name, value.data(), &size)) continue;
    // Cuts the text at its first zero: "abc" is read as 4 bytes and shrinks to 3. The bound `size`
    // also covers a value stored without a zero.
    value.resize(::strnlen(value.c_str(), size));
    const int number = sys::AtoiValue(value);
    switch (kind) {
      case Kind::Text: ::SetWindowTextA(child, value.c_str()); break;
      case Kind::Check: ::SendMessageA(child, BM_SETCHECK, static_cast<WPARAM>(number), 0); break;
      // With no selection the stored index is -1, and setting -1 clears the selection again; the
      // combo box below works the same way.
      case Kind::ListIndex: ::SendMessageA(child, LB_SETCURSEL, static_cast<WPARAM>(number), 0); break;
      case Kind::ComboIndex: ::SendMessageA(child, CB_SETCURSEL, static_cast<WPARAM>(number), 0); break;
      case Kind::IpAddress: ::SendMessageA(child, IPM_SETADDRESS, 0, static_cast<LPARAM>(static_cast<DWORD>(number))); break;
      case Kind::HotKey: ::SendMessageA(child, HKM_SETHOTKEY, static_cast<WPARAM>(number), 0); break;
      case Kind::Date: {
        SYSTEMTIME t{};
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        if (std::sscanf(value.c_str(), "%d %d %d %d %d %d", &y, &mo, &d, &h, &mi, &s) == 6) {
          t.wYear = static_cast<WORD>(y), t.wMonth = static_cast<WORD>(mo), t.wDay = static_cast<WORD>(d);
          t.wHour = static_cast<WORD>(h), t.wMinute = static_cast<WORD>(mi), t.wSecond = static_cast<WORD>(s);
          ::SendMessageA(child, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
        }
        break;
      }
      // Sends no TCN_SELCHANGE, so a dialog that swaps its pages on that notification has to do so
      // itself after restoring.
      case Kind::Tab: ::SendMessageA(child, TCM_SETCURSEL, static_cast<WPARAM>(number), 0); break;
      case Kind::None: break;
    }
  }
}

}  // namespace sys
