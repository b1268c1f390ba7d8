/*
 * Embeds the browser control by giving it a container object that answers its OLE questions.
 * Create makes the control, hands it a BrowserSite, activates it in place and keeps only its
 * IWebBrowser2 pointer; Navigate and Resize work through that pointer and do nothing without it.
 * Control and site refer to each other, so Destroy closes the control and detaches the site before
 * dropping the references.
 */
#include "framework/web_browser.h"

#include <exdisp.h>
#include <ole2.h>

#include <vector>

namespace fw {

// The client site, in-place site and frame the browser control asks its container for.
class BrowserSite : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
 public:
  // The count starts at one: that reference belongs to the creator, which gives it up with
  // Release.
  explicit BrowserSite(HWND window) : refs_(1), window_(window), object_(nullptr) {}

  void SetObject(IOleObject* object) { object_ = object; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    // Each interface needs the pointer of its own base, hence the casts. IUnknown is answered with
    // the IOleClientSite base each time, because COM compares IUnknown pointers to tell whether
    // two interfaces belong to one object.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
      *out = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(riid, IID_IOleInPlaceSite) || IsEqualIID(riid, IID_IOleWindow))
      *out = static_cast<IOleInPlaceSite*>(this);
    else if (IsEqualIID(riid, IID_IOleInPlaceFrame) || IsEqualIID(riid, IID_IOleInPlaceUIWindow))
      *out = static_cast<IOleInPlaceFrame*>(this);
    else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is copied first, since refs_ is gone once the object has deleted itself.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  // The control is told there is no surrounding container object; the out pointer is cleared as
  // COM expects on failure.
  STDMETHODIMP GetContainer(IOleContainer** c) override {
    *c = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow (shared by the in-place site and the frame)
  STDMETHODIMP GetWindow(HWND* w) override {
    *w = window_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  // Tells the control where it lives: this same object is the frame, there is no separate document
  // window, and position and clip are both the whole client area of the container.
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                LPOLEINPLACEFRAMEINFO info) override {
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The frame pointer handed out is a counted reference that the control releases later.
    AddRef();
    *doc = nullptr;
    ::GetClientRect(window_, pos);
    ::GetClientRect(window_, clip);
    info->fMDIApp = FALSE;
    info->hwndFrame = window_;
    // No accelerator table is offered, so the count below is zero.
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  // Grants the control whatever rectangle it asks for, as position and clip alike. Once
  // SetObject(nullptr) has run, the request is accepted without effect.
  STDMETHODIMP OnPosRectChange(LPCRECT rect) override {
    IOleInPlaceObject* inplace = nullptr;
    if (object_ && SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inplace)))) {
      inplace->SetObjectRects(rect, rect);
      inplace->Release();
    }
    return S_OK;
  }

  // IOleInPlaceUIWindow / IOleInPlaceFrame
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  // The frame has no room for toolbars of the control, so requests for border space are refused.
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  // S_FALSE says the frame did not use the keystroke.
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

 private:
  // Private, so that the object can end only through Release and not by an outside delete.
  virtual ~BrowserSite() = default;
  ULONG refs_;
  HWND window_;
  // Not counted: the control already holds a reference to this site, and a counted pointer back
  // would keep both alive. The host must clear it before it lets go of the control for good.
  IOleObject* object_;
};

WebBrowserHost::~WebBrowserHost() { Destroy(); }

bool WebBrowserHost::HtmlEngineAvailable() {
  // The browser control itself also exists where nothing can lay out HTML (Wine without its
  // engine): only a document object of the engine shows that a page can be shown.
  static const CLSID kHtmlDocument = {0x25336920, 0x03f9, 0x11cf, {0x8f, 0xd0, 0x00, 0xaa, 0x00, 0x68, 0x6f, 0x13}};
  IUnknown* document = nullptr;
  if (FAILED(::CoCreateInstance(kHtmlDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&document))) ||
      !document)
    return false;
  // The document served only as a probe.
  document->Release();
  return true;
}

// Any earlier control is destroyed first. On failure browser_ and site_ are both null, so
// Available is false and the other calls are harmless.
bool WebBrowserHost::Create(HWND container) {
  Destroy();
  container_ = container;
  IOleObject* object = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&object))))
    return false;
  site_ = new BrowserSite(container);
  site_->SetObject(object);
  // The site has to be in place before the activation below, because the control queries it for
  // its window and frame while it activates.
  object->SetClientSite(static_cast<IOleClientSite*>(site_));
  RECT r;
  ::GetClientRect(container, &r);
  HRESULT hr = object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(site_), 0, container, &r);
  // Reached only after a successful activation; hr then carries the result of whichever step
  // failed.
  if (SUCCEEDED(hr)) hr = object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser_));
  if (FAILED(hr)) {
    browser_ = nullptr;
    // Undoes a partial start: the control is closed and told to forget the site before the last
    // local reference goes.
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
  }
  // On success browser_ holds its own reference to the same control, which keeps it alive from
  // here on.
  object->Release();
  if (!browser_) {
    site_->SetObject(nullptr);
    site_->Release();
    site_ = nullptr;
    return false;
  }
  Resize();
  return true;
}

bool WebBrowserHost::Navigate(const std::string& address) {
  if (!browser_) return false;
  // Passing -1 makes the length include the terminator: "abc" gives 4. The text is read in the
  // ANSI code page.
  int length = ::MultiByteToWideChar(CP_ACP, 0, address.c_str(), -1, nullptr, 0);
  // If the conversion fails, length is 0 and one zero element remains, so the string below is
  // still terminated.
  std::vector<wchar_t> wide(static_cast<size_t>(length > 0 ? length : 1), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, address.c_str(), -1, wide.data(), length);
  BSTR url = ::SysAllocString(wide.data());
  VARIANT empty;
  ::VariantInit(&empty);
  // The same empty variant stands for flags, target frame, post data and headers. Success means
  // the navigation was accepted, not that the page has loaded.
  HRESULT hr = browser_->Navigate(url, &empty, &empty, &empty, &empty);
  ::SysFreeString(url);
  return SUCCEEDED(hr);
}

// Fits the control to the container's present client area. Create calls it once; after a later
// size change the owner of the container has to call it again.
void WebBrowserHost::Resize() {
  if (!browser_) return;
  RECT r;
  ::GetClientRect(container_, &r);
  browser_->put_Left(0);
  browser_->put_Top(0);
  browser_->put_Width(r.right - r.left);
  browser_->put_Height(r.bottom - r.top);
}

// May be called repeatedly, as each pointer is cleared after its release. The order matters: close
// the control, detach the site, release the control, and only then give up the site.
void WebBrowserHost::Destroy() {
  if (browser_) {
    IOleObject* object = nullptr;
    if (SUCCEEDED(browser_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)))) {
      object->Close(OLECLOSE_NOSAVE);
      object->SetClientSite(nullptr);
      object->Release();
    }
    browser_->Release();
    browser_ = nullptr;
  }
  if (site_) {
    // The control may still hold a reference to the site, which then outlives this host; its raw
    // pointer must not stay behind.
    site_->SetObject(nullptr);
    site_->Release();
    site_ = nullptr;
  }
}

}  // namespace fw
