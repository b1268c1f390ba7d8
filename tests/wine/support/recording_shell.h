// A shell that starts nothing: it records the targets the code under test would have opened.
#pragma once
#include <string>
#include <vector>

#include "framework/shell_open.h"

namespace testsupport {

class RecordingShell final : public fw::Shell {
 public:
  struct Call {
    std::string target;
    std::string parameters;
    int show;
  };
  std::vector<Call> calls;

  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    for (const Call& c : calls) targets.push_back(c.target);
    return targets;
  }

 private:
  bool Execute(HWND, const std::string& target, const char* parameters, int show) override {
    calls.push_back({target, parameters ? parameters : "", show});
    return true;
  }
};

}  // namespace testsupport
