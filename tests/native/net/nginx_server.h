// A real web server on loopback for tests: nginx from Debian's packages, with a configuration
// of its own in a temporary folder, on a free port, stopped when the object goes.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "current_folder.h"

namespace testsupport {

// Returns the first of three usual paths that this user may execute, or "" when there is none.
// Callers test for "" before they build an NginxServer, as the test does by skipping.
inline std::string FindNginx() {
  for (const char* path : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"})
    if (::access(path, X_OK) == 0) return path;
  return "";
}

// A port on 127.0.0.1 that nobody listens on right now.
inline std::uint16_t FreeLoopbackPort() {
  // Binding to port 0 lets the kernel pick a free port, and getsockname then reads which one it
  // was. The socket is closed before the return so that nginx can bind the same number itself.
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Stays 0 when bind or getsockname fails.
  std::uint16_t port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(s);
  return port;
}

// Tests for a listener by making a real connection and closing it at once, without sending a
// request.
inline bool Accepts(std::uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return ok;
}

// nginx in the foreground as our child, serving `root`; stopped by its pid when destroyed.
class NginxServer {
 public:
  // Writes the configuration, starts nginx and returns once it accepts connections, has exited or
  // about 5 seconds (250 tries of 20 ms) have passed. It reports no error itself, so callers must
  // ask Ready().
  NginxServer(const std::string& binary, const std::string& folder, const std::string& root) {
    port_ = FreeLoopbackPort();
    const std::string conf = folder + "/nginx.conf";
    // With "daemon off" and "master_process off" the server stays in the one forked process, so
    // pid_ is the process that waitpid and the signals must reach.
    testsupport::WriteFile(conf, "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                                 "pid " + folder + "/nginx.pid;\nerror_log " + folder + "/error.log;\n"
                                 "events { worker_connections 16; }\n"
                                 "http {\n  access_log off;\n  default_type application/octet-stream;\n"
                                 "  client_body_temp_path " + folder + "/body;\n"
                                 "  server {\n    listen 127.0.0.1:" + std::to_string(port_) + ";\n"
                                 "    root " + root + ";\n  }\n}\n");
    pid_ = ::fork();
    // In the child, execl returns only on failure. _exit then ends the copy without running the
    // test program's exit handlers or flushing its buffers a second time.
    if (pid_ == 0) {
      ::execl(binary.c_str(), binary.c_str(), "-p", folder.c_str(), "-e", (folder + "/error.log").c_str(), "-c",
              conf.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // A failed fork leaves pid_ at -1 and skips the waiting altogether.
    for (int i = 0; i < 250 && pid_ > 0; ++i) {
      if (Accepts(port_)) {
        ready_ = true;
        break;
      }
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // The child has ended and been reaped, so its number may be reused; -1 keeps the
        // destructor from signalling a stranger.
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~NginxServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Gives nginx up to 5 seconds to end after SIGTERM. After that SIGKILL and a blocking waitpid
    // make sure no zombie remains.
    for (int i = 0; i < 250; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  // A copy would signal and reap the same pid a second time.
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  bool Ready() const { return ready_; }
  // The path must begin with "/", since it follows the port directly.
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace testsupport
