/*
 * Starts and stops the features; the destructor calls Stop() too, so it must bear repeating.
 */
#include "app/desktop.h"

namespace app {

Desktop::~Desktop() { Stop(); }

void Desktop::Start(HWND mainWindow) {
  clock_.Start();
  snow_.Start();
  ticker_.Start(mainWindow);
}

void Desktop::Stop() {
  snow_.Stop();
  ticker_.Shutdown();
}

}  // namespace app
