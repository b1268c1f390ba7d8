// Times DownloadToFile of one address, as the news loader calls it: "URL RUNS OUTFILE [fetch]" on
// the command line; writes one line per run into OUTFILE: its milliseconds and the status. Each
// run starts without a local copy, so every run is a full download (connect, handshake, body,
// rename, the files beside the copy, the log line). With "fetch" only the HTTP client's Fetch
// into one file is timed, the part of the work the Schannel floor does too. A warm-up download
// comes first; the gates "warm" and "done" around the counted runs let the measure script
// sample CPU times.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "net/http.h"
#include "support/measure_gate.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  char url[1024] = {};
  char outPath[MAX_PATH] = {};
  char mode[16] = {};
  int runs = 0;
  if (std::sscanf(commandLine, "%1023s %d %259s %15s", url, &runs, outPath, mode) < 3 || runs <= 0) return 2;
  const bool fetchOnly = std::strcmp(mode, "fetch") == 0;
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  const std::string target = std::string(temp) + "glimmerfall_tls_bench.bin";
  std::FILE* out = std::fopen(outPath, "w");
  if (out == nullptr) return 3;
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  int failures = 0;
  for (int i = 0; i <= runs; ++i) {
    if (i == 1) testsupport::MeasureGate(outPath, "warm");
    if (!fetchOnly) {
      ::DeleteFileA(target.c_str());
      ::DeleteFileA((target + ".tmp").c_str());
    }
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    const int status = fetchOnly ? net::HttpClient(net::WinsockSockets()).Fetch(url, target, 0, "wb")
                                 : net::DownloadToFile(target, url, "wb", 0);
    ::QueryPerformanceCounter(&end);
    if (status != 200) ++failures;
    if (i > 0)
      std::fprintf(out, "%.3f %d\n", 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart,
                   status);
  }
  testsupport::MeasureGate(outPath, "done");
  ::DeleteFileA(target.c_str());
  std::fclose(out);
  return failures == 0 ? 0 : 4;
}
