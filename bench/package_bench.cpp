// Writing a package of 64 one-megabyte pictures against cat of the same bytes into one file,
// the payload search over a 50 MB file against cat into /dev/null, and reading every record of
// such a package (the reader's own part of an install, nothing written) against reading its
// bytes with fread. Each pair runs on the same files in the same run, with the files in the
// page cache.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "package/core/package_format.h"
#include "package/core/package_reader.h"
#include "package/core/package_settings.h"
#include "package/core/package_writer.h"

namespace {

namespace fs = std::filesystem;

// Measures package writing, marker search and record reading, each beside a plain copy or read of
// the same bytes. TheFiles creates the inputs once in a folder named after the process, and the
// destructor of this struct removes that folder at exit. The writing benchmarks take the program
// and the pictures from it, the search takes the big file, and the reading benchmarks take a
// package assembled in advance. KeepingTarget stands in for the file system when records are read,
// so no output is written there.
struct Files {
  ~Files() {
    std::error_code error;
    // The overload with an error code reports a failed removal without throwing, which matters
    // inside a destructor.
    fs::remove_all(folder, error);
  }
  fs::path folder;
  fs::path program;
  std::vector<fs::path> pictures;
  fs::path big;  // 50 MB, the marker in its last bytes
  fs::path package;  // the program and the 64 pictures as records
  // The start of a shell command, with the program first and then the pictures, in the order the
  // package has them. BM_CatSameBytes appends the redirection.
  std::string catPictures;
};

// Writes whole 32-bit words, so size should be a multiple of 4; a remainder would be dropped. The
// same seed gives the same numbers in each run.
void WriteRandom(const fs::path& path, std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> words(size / 4);
  for (auto& w : words) w = random();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(words.data(), 4, words.size(), f);
  std::fclose(f);
}

// Copies from the current position until fread returns 0, in blocks of 65536 bytes. The last block
// may be short, so only the bytes actually read are written. Both files stay open for the caller.
void CopyFile(std::FILE* in, std::FILE* out) {
  std::vector<char> block(1 << 16);
  std::size_t got;
  while ((got = std::fread(block.data(), 1, block.size(), in)) > 0) std::fwrite(block.data(), 1, got, out);
}

const Files& TheFiles() {
  // A local static is initialised on the first call only. The benchmarks call this ahead of their
  // loops, so building the files is not timed.
  static Files files = [] {
    Files f;
    f.folder = fs::temp_directory_path() / ("glimmerfall-package-bench-" + std::to_string(::getpid()));
    fs::create_directories(f.folder);
    f.program = f.folder / "Glimmerfall.exe";
    WriteRandom(f.program, 2 << 20, 1);
    f.catPictures = "cat '" + f.program.string() + "'";
    for (int i = 0; i < 64; ++i) {
      f.pictures.push_back(f.folder / ("Bild" + std::to_string(i) + ".jpg"));
      // Seeds 100 to 163 give the pictures different contents.
      WriteRandom(f.pictures.back(), 1 << 20, 100 + i);
      f.catPictures += " '" + f.pictures.back().string() + "'";
    }
    f.big = f.folder / "big.bin";
    WriteRandom(f.big, 50 << 20, 7);
    // Append mode puts the marker behind the 50 MiB already written.
    std::FILE* b = std::fopen(f.big.c_str(), "ab");
    const std::string marker = package::PackageMarker();
    std::fwrite(marker.data(), 1, marker.size(), b);
    std::fclose(b);
    f.package = f.folder / "extract.exe";
    std::FILE* o = std::fopen(f.package.c_str(), "wb");
    std::FILE* p = std::fopen(f.program.c_str(), "rb");
    // The program has to go in before the writer adds the marker and the records, because they all
    // share one output stream.
    CopyFile(p, o);
    std::fclose(p);
    package::PackageWriter writer(o);
    writer.AppendMarker();
    for (const fs::path& picture : f.pictures) {
      std::FILE* in = std::fopen(picture.c_str(), "rb");
      // The length passed here must agree with the size WriteRandom gave the picture.
      writer.AppendRecord("Angepasst\\Bilder\\" + picture.filename().string(), in, 1 << 20);
      std::fclose(in);
    }
    // Closing flushes the buffered end of the package, which has to be on file before a benchmark
    // opens it or asks for its size.
    std::fclose(o);
    return f;
  }();
  return files;
}

// Assembles the whole package in each pass, including opening the inputs. The output is opened
// with "wb", which truncates the result of the previous pass.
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
    // Comes last because the settings collect the record name of each picture during the loop.
    writer.AppendRecord(package::kSettingsRecordName, package::FormatSettingsText(settings));
    // Inside the timed loop, so flushing the last buffered bytes is counted.
    std::fclose(o);
  }
  // 2 MiB of program plus 64 pictures of 1 MiB make 66 MiB. The marker, the record overhead and
  // the settings are left out, so the figure matches the one used for cat.
  state.SetBytesProcessed(state.iterations() * (66ll << 20));
}
BENCHMARK(BM_WritePackage64Pictures)->Unit(benchmark::kMillisecond)->Iterations(10);

// The time includes starting the shell and cat in each pass. The quotes around the paths allow
// spaces in the name of the temporary folder.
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
  // Counts the 50 MiB of random data without the few marker bytes, as the cat benchmark below
  // does.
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

// Outputs that keep the reader's buffer and give back one written before, as the file writers do,
// and count the bytes instead of writing them.
class KeepingTarget : public package::ExtractTarget {
 public:
  // Reports every path as present, so the reader never learns of a missing folder or file.
  bool Exists(const std::string&) override { return true; }
  void CreateFolder(const std::string&) override {}
  // Each output holds a reference to this target and must not outlive it.
  std::unique_ptr<package::OutputFile> Create(const std::string&) override { return std::make_unique<Out>(*this); }
  std::uint64_t bytes = 0;

 private:
  struct Out : package::OutputFile {
    explicit Out(KeepingTarget& t) : target(t) {}
    bool Write(const void*, std::size_t n) override {
      target.bytes += n;
      return true;
    }
    // Takes the filled buffer by swapping, without copying it. The first call hands back an empty
    // vector, the second the buffer from the first, the third the one from the second. Only n
    // bytes are counted, whatever the size of the vector.
    bool WriteBuffer(std::vector<std::uint8_t>& buffer, std::size_t n) override {
      target.bytes += n;
      buffer.swap(target.spare_);
      return true;
    }
    KeepingTarget& target;
  };
  // Kept in the target and not in Out, so that a buffer passes from one output to the next.
  std::vector<std::uint8_t> spare_;
};

void BM_ReadRecords64Pictures(benchmark::State& state) {
  const Files& f = TheFiles();
  std::FILE* in = std::fopen(f.package.c_str(), "rb");
  // Searched once before the loop, so the timed part is reading records only.
  const auto offset = package::FindPayload(in);
  if (!offset) state.SkipWithError("marker not found");
  std::fclose(in);
  package::ReadRequest request;
  request.mode = package::ReadMode::AllWithProgram;
  request.targetFolder = "T";
  request.programName = "Glimmerfall";
  for (auto _ : state) {
    KeepingTarget target;
    in = std::fopen(f.package.c_str(), "rb");
    // With no marker found, the benchmark is already marked as failed; value_or merely avoids
    // reading an empty optional.
    const package::ReadOutcome outcome = package::ReadRecords(in, offset.value_or(0), request, target);
    std::fclose(in);
    // 64 pictures and the program itself.
    if (outcome.written != 65) state.SkipWithError("records missing");
    benchmark::DoNotOptimize(target.bytes);
  }
  // Uses the size of the whole package, as BM_FreadSamePackage does, so the two rates can be
  // compared directly.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(f.package)));
}
BENCHMARK(BM_ReadRecords64Pictures)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FreadSamePackage(benchmark::State& state) {
  const Files& f = TheFiles();
  // Allocated once outside the loop, so the baseline measures opening and reading without the cost
  // of the buffer.
  std::vector<char> block(1 << 20);
  for (auto _ : state) {
    std::FILE* in = std::fopen(f.package.c_str(), "rb");
    std::size_t total = 0, got;
    while ((got = std::fread(block.data(), 1, block.size(), in)) > 0) total += got;
    std::fclose(in);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(f.package)));
}
BENCHMARK(BM_FreadSamePackage)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
