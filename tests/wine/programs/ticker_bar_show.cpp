// Opens the ticker bar with a list of headlines for a while, for measurements and screenshots.
// Usage: ticker_bar_show.exe MODE SECONDS RESULTFILE [COUNT [HEIGHT]]
// MODE 1 fades, 0 scrolls; COUNT headlines (default 50). Makes an empty RESULTFILE once the
// bar is up, dispatches messages for SECONDS and writes "ticks=N seconds=S strip=WxH" (strip
// ticks, the strip's client size).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/module.h"
#include "framework/message_loop.h"
#include "system/settings_store.h"
#include "ticker/bar/ticker_bar.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 4) return 2;
  fw::Module().Init(instance);
  const int mode = std::atoi(__argv[1]);
  const int seconds = std::atoi(__argv[2]);
  const char* resultFile = __argv[3];
  const int count = __argc > 4 ? std::atoi(__argv[4]) : 50;
  if (__argc > 5) sys::Settings().PutInt("DockBar", "CY", std::atoi(__argv[5]));

  long ticks = 0;
  double elapsed = 0;
  RECT client{};
  {
    ticker::TickerStrip::LoadStyle(sys::Settings());
    ticker::TickerBar bar{sys::Settings()};
    ticker::NewsItemList items;
    const char* words[] = {"Schnee", "Wetter", "Börse", "Sport", "Kultur", "Technik", "Reise", "Wissen"};
    for (int i = 1; i <= count; ++i) {
      ticker::NewsItem item;
      char title[96];
      std::snprintf(title, sizeof title, "%s: Nachricht Nummer %d des Tages", words[i % 8], i);
      item.title = title;
      item.link = "http://news.example/" + std::to_string(i);
      items.Append(item);
    }
    bar.Strip().SetNews(items);
    if (!bar.Create()) return 3;
    bar.Strip().mode = mode;
    HWND strip = bar.Strip().Hwnd();
    ::GetClientRect(strip, &client);
    const DWORD start = ::GetTickCount();
    if (FILE* f = std::fopen(resultFile, "w")) std::fclose(f);
    ::SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, nullptr);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == WM_TIMER && msg.hwnd == nullptr) break;
      if (msg.message == WM_TIMER && msg.hwnd == strip && msg.wParam == ticker::TickerStrip::kTimerId) ++ticks;
      fw::ProcessMessage(msg);
    }
    elapsed = (::GetTickCount() - start) / 1000.0;
  }
  if (FILE* f = std::fopen(resultFile, "w")) {
    std::fprintf(f, "ticks=%ld seconds=%.3f strip=%ldx%ld\n", ticks, elapsed, client.right, client.bottom);
    std::fclose(f);
  }
  fw::Module().Term();
  return 0;
}
