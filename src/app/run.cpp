#include "app/run.h"

#include "framework/message_loop.h"
#include "framework/module.h"

namespace app {

int Run(const std::string& commandLine, int show) {
  fw::MessageLoop loop;
  fw::Module().AddMessageLoop(&loop);
  fw::Module().RemoveMessageLoop();
  return 0;
}

}  // namespace app
