// The HTTPS tests' web server: tls_web_server.sh (beside this file) run as a Unix program from
// inside Wine, which starts it without a handle to wait on, so readiness is a file the script
// writes last. Its test CA is made trusted in this prefix by the trust_test_ca helper.
#pragma once
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>

#include "support/child_process.h"
#include "support/pump.h"

namespace testsupport {

class TlsWebServer {
 public:
  TlsWebServer() {
    const std::string fixtures = GLIMMERFALL_FIXTURES;  // "Z:/…/tests/fixtures"
    script_ = fixtures.substr(2, fixtures.size() - 2 - 8) + "wine/net/tls_web_server.sh";
    unixFolder_ = "/tmp/glimmerfall-tls-" + std::to_string(::GetCurrentProcessId()) + "-" +
                  std::to_string(::GetTickCount());
    folder_ = "Z:" + unixFolder_;
    for (char& c : folder_)
      if (c == '/') c = '\\';
    if (!RunUnix("/bin/sh " + script_ + " start " + unixFolder_)) {
      problem_ = "the script could not be started";
      return;
    }
    const bool ended = PumpUntil(
        [this] {
          return ::GetFileAttributesA((folder_ + "\\ready").c_str()) != INVALID_FILE_ATTRIBUTES ||
                 ::GetFileAttributesA((folder_ + "\\failed").c_str()) != INVALID_FILE_ATTRIBUTES;
        },
        60000);
    if (!ended || ::GetFileAttributesA((folder_ + "\\ready").c_str()) == INVALID_FILE_ATTRIBUTES) {
      problem_ = ended ? ReadText(folder_ + "\\failed") : "no answer from the script";
      return;
    }
    std::FILE* ports = std::fopen((folder_ + "\\ports").c_str(), "r");
    char name[32];
    int port = 0;
    while (ports != nullptr && std::fscanf(ports, "%31s %d", name, &port) == 2) ports_[name] = port;
    if (ports != nullptr) std::fclose(ports);
    const char* build = std::getenv("GLIMMERFALL_BUILD_DIR");
    ChildProcess trust(std::string(build != nullptr ? build : ".") + "\\trust_test_ca.exe", folder_ + "\\ca.der");
    if (!trust.WaitForExit(20000) || trust.ExitCode() != 0) {
      problem_ = "the test CA could not be trusted";
      return;
    }
    ready_ = true;
  }
  ~TlsWebServer() {
    if (!RunUnix("/bin/sh " + script_ + " stop " + unixFolder_)) return;
    PumpUntil([this] { return ::GetFileAttributesA(folder_.c_str()) == INVALID_FILE_ATTRIBUTES; }, 10000);
  }
  TlsWebServer(const TlsWebServer&) = delete;
  TlsWebServer& operator=(const TlsWebServer&) = delete;

  bool Ready() const { return ready_; }
  const std::string& Problem() const { return problem_; }
  // "https://localhost:PORT" + path of server `name` (see the script), or "http://" for "plain".
  std::string Url(const std::string& name, const std::string& path) const {
    const auto found = ports_.find(name);
    const int port = found == ports_.end() ? 1 : found->second;
    return (name == "plain" ? "http://" : "https://") + std::string("localhost:") + std::to_string(port) + path;
  }
  // The served folder as this program sees it.
  std::string WebFolder() const { return folder_ + "\\www"; }

 private:
  // Wine runs a Unix program given to CreateProcess, but hands back no process handle.
  static bool RunUnix(std::string commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
      return false;
    if (info.hProcess != nullptr) ::CloseHandle(info.hProcess);
    if (info.hThread != nullptr) ::CloseHandle(info.hThread);
    return true;
  }

  static std::string ReadText(const std::string& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      char buffer[512];
      text.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
      std::fclose(f);
    }
    return text;
  }

  std::string script_;
  std::string unixFolder_;
  std::string folder_;
  std::map<std::string, int> ports_;
  std::string problem_;
  bool ready_ = false;
};

}  // namespace testsupport
