/*
 * Writes a small archive with ZipWriter and lets independent tools judge it: unzip, 7z and
 * Python's zipfile must accept it and give back the original bytes. Two tests before that pin the
 * name conversion and the packed date. The ZipFolder fixture gives the archive test its own folder
 * for input, archive, script and extracted files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "package/core/zip_writer.h"

namespace {

namespace fs = std::filesystem;

// 0x80 is the euro sign and takes three bytes, 0xDF takes two, and 0x81, which the code page
// leaves unassigned, passes through as U+0081.
TEST(ZipWriter, Cp1252ToUtf8) {
  EXPECT_EQ(package::Cp1252ToUtf8("für dein Desktop_SFX.exe"), "f\xC3\xBCr dein Desktop_SFX.exe");
  EXPECT_EQ(package::Cp1252ToUtf8("\x80\xDF\x81"), "\xE2\x82\xAC\xC3\x9F\xC2\x81");
}

// Years count from 1980, so 2007 is stored as 27, and seconds are kept in steps of two, so 16
// becomes 8.
TEST(ZipWriter, DosTime) {
  const package::DosTime t = package::MakeDosTime(2007, 5, 1, 13, 14, 16);
  EXPECT_EQ(t.date, (27 << 9) | (5 << 5) | 1);
  EXPECT_EQ(t.time, (13 << 11) | (14 << 5) | 8);
}

class ZipFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("glimmerfall-zip-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  // Setting KEEP_ZIP leaves the archive on disk for a look by hand.
  void TearDown() override { if (!::getenv("KEEP_ZIP")) fs::remove_all(folder_); }
  fs::path folder_;
};

// Zero means the command succeeded; its output is discarded.
int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

TEST_F(ZipFolder, ArchivePassesUnzipPythonAnd7z) {
  const std::string info = "<b>Hallo</b>\r\n";
  std::string program(300000, '\0');
  std::mt19937 random(7);
  // Each third byte follows the index and the others are random, so the data is partly
  // compressible. The fixed seed repeats the same bytes in each run.
  for (std::size_t i = 0; i < program.size(); ++i) program[i] = static_cast<char>(i % 3 ? random() : i);
  const fs::path programFile = folder_ / "program.bin";
  // The unnamed stream closes at the end of this statement, so the file is complete before fopen
  // reads it.
  std::ofstream(programFile, std::ios::binary) << program;

  const fs::path zip = folder_ / "out.zip";
  std::FILE* out = std::fopen(zip.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::FILE* source = std::fopen(programFile.c_str(), "rb");
  package::ZipWriter writer(out);
  const package::DosTime when = package::MakeDosTime(2007, 3, 4, 0, 0, 0);
  EXPECT_TRUE(writer.AddBytes("für dein Desktop_info.htm", info, when));
  EXPECT_TRUE(writer.AddFile("für dein Desktop_SFX.exe", source, when));
  EXPECT_TRUE(writer.AddBytes("empty.txt", "", when));
  EXPECT_TRUE(writer.Finish());
  std::fclose(source);
  // Closing flushes the buffered end of the archive, which the tools below need.
  std::fclose(out);

  const std::string z = zip.string();
  EXPECT_EQ(Shell("unzip -t '" + z + "'"), 0);
  if (Shell("command -v 7z") == 0)
    EXPECT_EQ(Shell("7z t '" + z + "'"), 0);
  else
    ADD_FAILURE() << "7z is missing (scripts/setup.sh installs p7zip-full)";

  // Python reads the names as UTF-8 (flag 11) and checks every CRC while extracting.
  const fs::path check = folder_ / "check.py";
  std::ofstream(check) << "import sys, zipfile\n"
                          "z = zipfile.ZipFile(sys.argv[1])\n"
                          "assert z.testzip() is None\n"
                          "names = z.namelist()\n"
                          "assert names == ['f\\u00fcr dein Desktop_info.htm', 'f\\u00fcr dein Desktop_SFX.exe', "
                          "'empty.txt'], names\n"
                          "assert z.read(names[0]) == b'<b>Hallo</b>\\r\\n'\n"
                          "assert z.read(names[1]) == open(sys.argv[2], 'rb').read()\n"
                          "assert z.getinfo(names[1]).compress_type == zipfile.ZIP_DEFLATED\n"
                          "assert z.getinfo(names[1]).date_time == (2007, 3, 4, 0, 0, 0)\n";
  EXPECT_EQ(Shell("python3 '" + check.string() + "' '" + z + "' '" + programFile.string() + "'"), 0);

  // unzip extracts the bytes back under the UTF-8 name.
  const fs::path extracted = folder_ / "x";
  EXPECT_EQ(Shell("LC_ALL=C.UTF-8 unzip -q '" + z + "' -d '" + extracted.string() + "'"), 0);
  std::ifstream back(extracted / "f\xC3\xBCr dein Desktop_SFX.exe", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
  // Comparing to a bool keeps a failure from printing 300000 bytes.
  EXPECT_EQ(bytes == program, true);
}

}  // namespace
