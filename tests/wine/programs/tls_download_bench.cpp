// Times DownloadToFile of one address, as the news loader calls it: "URL RUNS OUTFILE" on the
// command line; writes one line per run into OUTFILE: its milliseconds, the status and the
// process's CPU milliseconds. Each run starts without a local copy, so every run is a full
// download (connect, handshake, body, rename).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "net/http.h"

namespace {

double CpuMs() {
  FILETIME created, exited, kernel, user;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto ms = [](const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
  };
  return ms(kernel) + ms(user);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  char url[1024] = {};
  char outPath[MAX_PATH] = {};
  int runs = 0;
  if (std::sscanf(commandLine, "%1023s %d %259s", url, &runs, outPath) != 3 || runs <= 0) return 2;
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  const std::string target = std::string(temp) + "glimmerfall_tls_bench.bin";
  std::FILE* out = std::fopen(outPath, "w");
  if (out == nullptr) return 3;
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  int failures = 0;
  for (int i = 0; i < runs; ++i) {
    ::DeleteFileA(target.c_str());
    ::DeleteFileA((target + ".tmp").c_str());
    LARGE_INTEGER start, end;
    const double cpuStart = CpuMs();
    ::QueryPerformanceCounter(&start);
    const int status = net::DownloadToFile(target, url, "wb", 0);
    ::QueryPerformanceCounter(&end);
    if (status != 200) ++failures;
    std::fprintf(out, "%.3f %d %.3f\n", 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart,
                 status, CpuMs() - cpuStart);
  }
  ::DeleteFileA(target.c_str());
  std::fclose(out);
  return failures == 0 ? 0 : 4;
}
