// RAII owners for GDI objects, device contexts, kernel handles, registry keys, icons and menus.
// None can be copied; each sets every member in its initializer list.
#pragma once
#include <utility>

#include "framework/win32.h"

namespace fw {

// These classes tie a Windows resource to a C++ scope: the constructor or Reset takes it, and the
// destructor gives it back with the matching call. Get lends the raw handle without giving up
// ownership, while Release, where there is one, hands ownership to the caller. GdiObject and
// Handle can be moved; the others stay where they were made. Locals are destroyed in reverse
// order, so a SelectGuard declared after its DC and its object restores the DC before either goes
// away.
template <class T>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(T object) : object_(object) {}
  ~GdiObject() { Reset(); }
  GdiObject(GdiObject&& other) noexcept : object_(other.Release()) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    // Without the self test, a self-move would release the object and then store it again by way
    // of an empty owner; the test leaves it untouched.
    if (this != &other) Reset(other.Release());
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  T Get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Deletes the held object before storing the new one, so do not pass the handle already held.
  // The old object must no longer be selected into a DC.
  void Reset(T object = nullptr) {
    if (object_) ::DeleteObject(object_);
    object_ = object;
  }
  // Leaves this owner empty, so its destructor deletes nothing and the caller must.
  T Release() { return std::exchange(object_, nullptr); }

 private:
  T object_ = nullptr;
};

using Bitmap = GdiObject<HBITMAP>;
using Brush = GdiObject<HBRUSH>;
using Pen = GdiObject<HPEN>;
using Font = GdiObject<HFONT>;
using Region = GdiObject<HRGN>;

// Selects an object into a DC and puts the previous one back.
class SelectGuard {
 public:
  // With a null DC or object nothing is selected and `previous_` stays null, which makes the
  // destructor do nothing.
  SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc && object ? ::SelectObject(dc, object) : nullptr) {}
  ~SelectGuard() {
    if (dc_ && previous_) ::SelectObject(dc_, previous_);
  }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
  HGDIOBJ Previous() const { return previous_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// BeginPaint and EndPaint as a pair, for use while handling WM_PAINT. BeginPaint validates the
// update region; without it Windows would keep sending WM_PAINT.
class PaintDC {
 public:
  // Members are initialized in declaration order, so `paint_` must stay declared before `dc_`:
  // zeroing it later would wipe what BeginPaint filled in.
  explicit PaintDC(HWND hwnd) : hwnd_(hwnd), paint_{}, dc_(::BeginPaint(hwnd, &paint_)) {}
  ~PaintDC() { ::EndPaint(hwnd_, &paint_); }
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  HDC Get() const { return dc_; }
  const PAINTSTRUCT& Paint() const { return paint_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT paint_;
  HDC dc_;
};

// GetDC / ReleaseDC; a null window gives the screen DC.
class WindowDC {
 public:
  explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
  // Through GetDCEx, for example with DCX_NORESETATTRS for a DC that only receives copies.
  WindowDC(HWND hwnd, DWORD flags) : hwnd_(hwnd), dc_(::GetDCEx(hwnd, nullptr, flags)) {}
  ~WindowDC() {
    // ReleaseDC must run on the thread that got the DC, so the object must be destroyed there too.
    if (dc_) ::ReleaseDC(hwnd_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// A memory DC starts with a 1 by 1 monochrome bitmap, so a bitmap has to be selected before
// drawing. A null `compatible` gives a DC that matches the screen.
class MemoryDC {
 public:
  explicit MemoryDC(HDC compatible = nullptr) : dc_(::CreateCompatibleDC(compatible)) {}
  ~MemoryDC() {
    if (dc_) ::DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// Kernel handles; both null and INVALID_HANDLE_VALUE count as empty.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Reset(); }
  Handle(Handle&& other) noexcept : handle_(other.Release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  void Reset(HANDLE handle = nullptr) {
    // INVALID_HANDLE_VALUE, which CreateFile returns on failure, can be stored but is not passed
    // to CloseHandle.
    if (handle_ && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    handle_ = handle;
  }
  HANDLE Release() { return std::exchange(handle_, nullptr); }

 private:
  HANDLE handle_ = nullptr;
};

// An open registry key. Open and Create return the system's error code, ERROR_SUCCESS when it
// worked.
class RegKey {
 public:
  RegKey() = default;
  ~RegKey() { Reset(); }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  LONG Open(HKEY root, const char* path, REGSAM access) {
    // The call below overwrites `key_`, so a key still open has to be closed first or its handle
    // would leak.
    Reset();
    return ::RegOpenKeyExA(root, path, 0, access, &key_);
  }
  LONG Create(HKEY root, const char* path, REGSAM access) {
    Reset();
    // Opens the key if it exists already, and otherwise creates it.
    return ::RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key_, nullptr);
  }
  HKEY Get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }
  void Reset() {
    if (key_) ::RegCloseKey(key_);
    key_ = nullptr;
  }

 private:
  HKEY key_ = nullptr;
};

// Owns icons that need DestroyIcon. Shared ones, such as those from LoadIcon, must not be put
// here.
class IconHandle {
 public:
  IconHandle() = default;
  explicit IconHandle(HICON icon) : icon_(icon) {}
  ~IconHandle() { Reset(); }
  IconHandle(const IconHandle&) = delete;
  IconHandle& operator=(const IconHandle&) = delete;
  HICON Get() const { return icon_; }
  void Reset(HICON icon = nullptr) {
    if (icon_) ::DestroyIcon(icon_);
    icon_ = icon;
  }

 private:
  HICON icon_ = nullptr;
};

// DestroyMenu also destroys the submenus. A menu assigned to a window is destroyed with that
// window, so it must not be owned here as well.
class MenuHandle {
 public:
  MenuHandle() = default;
  explicit MenuHandle(HMENU menu) : menu_(menu) {}
  ~MenuHandle() { Reset(); }
  MenuHandle(const MenuHandle&) = delete;
  MenuHandle& operator=(const MenuHandle&) = delete;
  HMENU Get() const { return menu_; }
  void Reset(HMENU menu = nullptr) {
    if (menu_) ::DestroyMenu(menu_);
    menu_ = menu;
  }

 private:
  HMENU menu_ = nullptr;
};

// The header of a 32-bit top-down DIB of that size.
BITMAPINFO TopDownHeader32(int width, int height);

// A 32-bit top-down DIB section; `bits` receives the pixel memory.
HBITMAP CreateDib32(int width, int height, void** bits, HDC dc = nullptr);

}  // namespace fw
