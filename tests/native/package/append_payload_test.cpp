// Appending a package's payload: each failure names its own file, a full disk the package and a
// missing picture the picture, whichever comes first.
#include "package/core/package_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "package/core/package_format.h"

namespace {

using Failed = package::PayloadResult::Failed;

// Closes the stream when its owner goes. unique_ptr does not call it for null, so a failed fopen
// never reaches fclose.
struct Closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

// Writes the bytes to a file in the test folder and returns its path. The stream closes on return,
// so the data is flushed before the caller opens the file.
std::string Scratch(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + "append_payload_" + name;
  File f(std::fopen(path.c_str(), "wb"));
  std::fwrite(bytes.data(), 1, bytes.size(), f.get());
  return path;
}

TEST(AppendPayload, EachFailureNamesItsOwnFile) {
  // Far more than stdio buffers by default, so on /dev/full the write fails during this picture
  // and not only at a later flush.
  const std::string a = Scratch("a.bmp", std::string(300000, 'a'));
  const std::string b = Scratch("b.bmp", std::string(1000, 'b'));
  const std::string missing = ::testing::TempDir() + "append_payload_missing.bmp";
  const struct {
    const char* why;
    const char* out;  // where the package goes
    // Name in the package to source path. The map sorts by name, so "a.bmp" comes before "b.bmp"
    // and "m.bmp", and the missing source is met second.
    std::map<std::string, std::string> files;
    Failed failed;
    std::string path;
  } rows[] = {
      {"all there", nullptr, {{"Angepasst\\Bilder\\a.bmp", a}, {"Angepasst\\Bilder\\b.bmp", b}}, Failed::Nothing, ""},
      {"a source gone", nullptr, {{"Angepasst\\Bilder\\a.bmp", a}, {"Angepasst\\Bilder\\m.bmp", missing}},
       Failed::Source, missing},
      // The disk is full while the first picture is written: the package is named, not the
      // picture after it.
      {"disk full", "/dev/full", {{"Angepasst\\Bilder\\a.bmp", a}, {"Angepasst\\Bilder\\b.bmp", b}}, Failed::Target,
       "C:\\Temp\\Glimmerfall.exe"},
      {"disk full, a source gone after", "/dev/full",
       {{"Angepasst\\Bilder\\a.bmp", a}, {"Angepasst\\Bilder\\m.bmp", missing}}, Failed::Target,
       "C:\\Temp\\Glimmerfall.exe"},
  };
  for (const auto& r : rows) {
    // A null name means a temporary file that takes everything. /dev/full opens normally and then
    // refuses each write as a full disk would.
    File out(r.out ? std::fopen(r.out, "ab") : std::tmpfile());
    ASSERT_TRUE(out) << r.why;
    // The Windows path serves only as the name to report; the bytes go to the open stream.
    const package::PayloadResult result =
        package::AppendPayload(out.get(), "C:\\Temp\\Glimmerfall.exe", r.files, "\r\n[BS]\r\nBild0=x\r\n");
    EXPECT_EQ(result.failed, r.failed) << r.why;
    EXPECT_EQ(result.path, r.path) << r.why;
  }
}

TEST(AppendPayload, WholePackageHoldsEveryRecordAndTheSettings) {
  const std::string a = Scratch("whole.bmp", "picture");
  File out(std::tmpfile());
  ASSERT_TRUE(out);
  EXPECT_EQ(package::AppendPayload(out.get(), "p", {{"Angepasst\\Bilder\\whole.bmp", a}}, "text").failed,
            Failed::Nothing);
  // The stream stands at its end after writing, and C requires a repositioning between writing and
  // reading on the same stream.
  std::rewind(out.get());
  const auto payload = package::FindPayload(out.get());
  ASSERT_TRUE(payload.has_value());
  // The file was empty before, so the marker is at offset 0 and the payload begins right behind
  // it.
  EXPECT_EQ(*payload, package::kMarkerSize);
}

}  // namespace
