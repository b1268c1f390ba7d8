// Writing a package of 64 one-megabyte pictures against cat of the same bytes into one file,
// and the payload search over a 50 MB file against cat into /dev/null. Both pairs run on the
// same files in the same run, with the files in the page cache.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "package/core/package_format.h"
#include "package/core/package_settings.h"
#include "package/core/package_writer.h"

namespace {

namespace fs = std::filesystem;

struct Files {
  ~Files() {
    std::error_code error;
    fs::remove_all(folder, error);
  }
  fs::path folder;
  fs::path program;
  std::vector<fs::path> pictures;
  fs::path big;  // 50 MB, the marker in its last bytes
  std::string catPictures;
};

void WriteRandom(const fs::path& path, std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> words(size / 4);
  for (auto& w : words) w = random();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(words.data(), 4, words.size(), f);
  std::fclose(f);
}

const Files& TheFiles() {
  static Files files = [] {
    Files f;
    f.folder = fs::temp_directory_path() / ("glimmerfall-package-bench-" + std::to_string(::getpid()));
    fs::create_directories(f.folder);
    f.program = f.folder / "Glimmerfall.exe";
    WriteRandom(f.program, 2 << 20, 1);
    f.catPictures = "cat '" + f.program.string() + "'";
    for (int i = 0; i < 64; ++i) {
      f.pictures.push_back(f.folder / ("Bild" + std::to_string(i) + ".jpg"));
      WriteRandom(f.pictures.back(), 1 << 20, 100 + i);
      f.catPictures += " '" + f.pictures.back().string() + "'";
    }
    f.big = f.folder / "big.bin";
    WriteRandom(f.big, 50 << 20, 7);
    std::FILE* b = std::fopen(f.big.c_str(), "ab");
    const std::string marker = package::PackageMarker();
    std::fwrite(marker.data(), 1, marker.size(), b);
    std::fclose(b);
    return f;
  }();
  return files;
}

void CopyFile(std::FILE* in, std::FILE* out) {
  std::vector<char> block(1 << 16);
  std::size_t got;
  while ((got = std::fread(block.data(), 1, block.size(), in)) > 0) std::fwrite(block.data(), 1, got, out);
}

void BM_WritePackage64Pictures(benchmark::State& state) {
  const Files& f = TheFiles();
  const fs::path out = f.folder / "package.exe";
  for (auto _ : state) {
    std::FILE* o = std::fopen(out.c_str(), "wb");
    std::FILE* p = std::fopen(f.program.c_str(), "rb");
    CopyFile(p, o);
    std::fclose(p);
    package::PackageWriter writer(o);
    writer.AppendMarker();
    package::PackageSettings settings;
    for (std::size_t i = 0; i < f.pictures.size(); ++i) {
      std::FILE* in = std::fopen(f.pictures[i].c_str(), "rb");
      writer.AppendRecord("Angepasst\\Bilder\\" + f.pictures[i].filename().string(), in, 1 << 20);
      std::fclose(in);
      settings["BS"]["Bild" + std::to_string(i)] = "Angepasst\\Bilder\\" + f.pictures[i].filename().string();
    }
    writer.AppendRecord(package::kSettingsRecordName, package::FormatSettingsText(settings));
    std::fclose(o);
  }
  state.SetBytesProcessed(state.iterations() * (66ll << 20));
}
BENCHMARK(BM_WritePackage64Pictures)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CatSameBytes(benchmark::State& state) {
  const Files& f = TheFiles();
  const std::string command = f.catPictures + " > '" + (f.folder / "cat.bin").string() + "'";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
  state.SetBytesProcessed(state.iterations() * (66ll << 20));
}
BENCHMARK(BM_CatSameBytes)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FindPayload50MB(benchmark::State& state) {
  const Files& f = TheFiles();
  for (auto _ : state) {
    std::FILE* in = std::fopen(f.big.c_str(), "rb");
    const auto found = package::FindPayload(in);
    std::fclose(in);
    if (!found) state.SkipWithError("marker not found");
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(state.iterations() * (50ll << 20));
}
BENCHMARK(BM_FindPayload50MB)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Cat50MBToDevNull(benchmark::State& state) {
  const Files& f = TheFiles();
  const std::string command = "cat '" + f.big.string() + "' > /dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
  state.SetBytesProcessed(state.iterations() * (50ll << 20));
}
BENCHMARK(BM_Cat50MBToDevNull)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
