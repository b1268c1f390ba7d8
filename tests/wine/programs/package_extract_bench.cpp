// Times the package reader alone under Wine: every record of PACKAGE (and the program image)
// into a fresh folder below TARGET, REPEAT times; prints one line per run to REPORT.
// Usage: package_extract_bench PACKAGE TARGET REPEAT REPORT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/win32.h"
#include "package/package_files.h"
#include "package/uninstaller.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc < 5) return 2;
  const std::string package = __argv[1];
  const std::string target = __argv[2];
  const int repeat = std::atoi(__argv[3]);
  FILE* report = std::fopen(__argv[4], "a");
  if (!report) return 3;
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  for (int run = 0; run < repeat; ++run) {
    const std::string folder = target + "\\run" + std::to_string(run);
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    const package::PackageReadResult read =
        package::ReadPackage(package::PackageSource{package}, package::ReadMode::AllWithProgram, "", folder, nullptr);
    ::QueryPerformanceCounter(&end);
    std::fprintf(report, "extract_ms=%.1f payload=%d unwritten=%d\n",
                 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart),
                 read.payload ? 1 : 0, static_cast<int>(read.unwritten.size()));
    package::DeleteTree(folder);
  }
  std::fclose(report);
  return 0;
}
