/*
 * Reads packages made in temporary files and checks what each read mode delivers, writes, refuses
 * or skips. Read finds the payload behind the marker and hands its offset to ReadRecords, which
 * writes through a MemoryTarget or returns the data in the outcome. Damaged packages are made by
 * appending to a finished one or overwriting a byte in it. The last test swaps in outputs that
 * take the reader's buffer away, to show that no record depends on what the buffer held before.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "package/core/package_format.h"
#include "package/core/package_reader.h"
#include "package_fixture.h"

namespace {

using package::ReadMode;
using packagetest::FilePtr;
using packagetest::MakePackage;
using packagetest::MemoryTarget;
using packagetest::Record;

package::ReadOutcome Read(std::FILE* f, ReadMode mode, const std::string& wanted, const std::string& folder,
                          MemoryTarget& t) {
  // Tests read the same file more than once, and the search for the marker has to begin at the
  // image again.
  std::rewind(f);
  const auto offset = package::FindPayload(f);
  EXPECT_TRUE(offset.has_value());
  package::ReadRequest r;
  r.mode = mode;
  r.wanted = wanted;
  r.targetFolder = folder;
  r.programName = "Glimmerfall";
  return package::ReadRecords(f, offset.value_or(0), r, t);
}

// Ends in 0x0D, the byte the marker also starts with, so the image is whole only if the search
// gives that byte to the image and not to the marker.
const std::string kImage = "MZ program image\r";

TEST(ReadPackage, OnlyTheSettingsRecord) {
  FilePtr f(MakePackage(kImage, {{"Angepasste.ini", "\r\n[BS]\r\n"}}));
  MemoryTarget t;
  const auto out = Read(f.get(), ReadMode::AllToFolder, "", "C:\\Ziel", t);
  // Delivery refers to data handed back in memory; writing to a folder leaves it false.
  EXPECT_FALSE(out.delivered);
  EXPECT_EQ(t.files, (std::map<std::string, std::string>{{"C:\\Ziel\\Angepasste.ini", "\r\n[BS]\r\n"}}));
  EXPECT_EQ(t.created, std::vector<std::string>{"C:\\Ziel"});
}

TEST(ReadPackage, OneToMemory) {
  FilePtr f(MakePackage(kImage, {{"a", "first"}, {"Angepasste.ini", "text"}, {"Angepasste.ini", "later"}}));
  MemoryTarget t;
  auto out = Read(f.get(), ReadMode::OneToMemory, "Angepasste.ini", "", t);
  ASSERT_TRUE(out.delivered);
  // Two records bear the name, and the first one wins here.
  EXPECT_EQ(std::string(out.data.begin(), out.data.end()), "text");
  out = Read(f.get(), ReadMode::OneToMemory, "absent", "", t);
  EXPECT_FALSE(out.delivered);
  EXPECT_TRUE(out.data.empty());
  EXPECT_TRUE(t.files.empty());
}

TEST(ReadPackage, OneToFolderTakesEveryRecordOfTheName) {
  FilePtr f(MakePackage(kImage, {{"Angepasst\\Bilder\\a.jpg", "1"}, {"b", "2"}, {"Angepasst\\Bilder\\a.jpg", "3"}}));
  MemoryTarget t;
  t.folders.insert("T");
  const auto out = Read(f.get(), ReadMode::OneToFolder, "Angepasst\\Bilder\\a.jpg", "T", t);
  // Both records count as written although they share a path; the second replaces the first, so
  // the file holds "3".
  EXPECT_EQ(out.written, 2);
  EXPECT_EQ(t.files, (std::map<std::string, std::string>{{"T\\Angepasst\\Bilder\\a.jpg", "3"}}));
  EXPECT_EQ(t.created, (std::vector<std::string>{"T\\Angepasst", "T\\Angepasst\\Bilder"}));
}

TEST(ReadPackage, AllWithProgramWritesTheImageFirst) {
  // The length is given because the data starts with a zero byte, which would otherwise end the
  // string at once.
  FilePtr f(MakePackage(kImage, {{"x.png", std::string("\0\xff\x01", 3)}}));
  MemoryTarget t;
  const auto out = Read(f.get(), ReadMode::AllWithProgram, "", "C:\\Ziel", t);
  // The image counts as a file too: one image and one record.
  EXPECT_EQ(out.written, 2);
  EXPECT_EQ(t.programImages, std::vector<std::string>{"C:\\Ziel\\Glimmerfall.exe"});
  // Exactly the bytes before the marker, named after the program with .exe added.
  EXPECT_EQ(t.files["C:\\Ziel\\Glimmerfall.exe"], kImage);
  EXPECT_EQ(t.files["C:\\Ziel\\x.png"], std::string("\0\xff\x01", 3));
}

TEST(ReadPackage, ProbeOnlyCreatesTheFolderAndExtractsNothing) {
  FilePtr f(MakePackage(kImage, {{"a", "1"}}));
  MemoryTarget t;
  const auto out = Read(f.get(), ReadMode::ProbeOnly, "", "T", t);
  EXPECT_FALSE(out.delivered);
  // The folder is made even though no record is read into it.
  EXPECT_EQ(t.created, std::vector<std::string>{"T"});
  EXPECT_TRUE(t.files.empty());
}

TEST(ReadPackage, RefusedNamesAreSkippedAndTheOthersGoOn) {
  FilePtr f(MakePackage(kImage, {{"..\\evil.exe", "x"},
                                 {"C:\\Windows\\evil.exe", "x"},
                                 {"\\\\server\\share\\evil", "x"},
                                 {"Angepasst\\CON.jpg", "x"},
                                 {"ok.jpg", "fine"},
                                 {"Angepasst\\..\\..\\evil", "x"}}));
  MemoryTarget t;
  const auto out = Read(f.get(), ReadMode::AllToFolder, "", "T", t);
  // Five names leave the target or use a device name. The good record stands between them, so it
  // is reached only if the data of refused records is skipped correctly.
  EXPECT_EQ(out.refused, 5);
  EXPECT_EQ(t.files, (std::map<std::string, std::string>{{"T\\ok.jpg", "fine"}}));
}

TEST(ReadPackage, RecordCutShortYieldsWhatIsThere) {
  FilePtr f(MakePackage(kImage, {}));
  // MakePackage leaves the file at its start, so anything added needs a seek to the end first.
  std::fseek(f.get(), 0, SEEK_END);
  std::uint8_t h[package::kHeaderSize];
  package::EncodeHeader("big.jpg", 0xFFFFFFF0u, h);  // claims nearly 4 GB
  std::fwrite(h, 1, sizeof h, f.get());
  // Stored data is shifted, so bytes written past the writer must be shifted by hand to read back
  // as "abc".
  std::uint8_t data[3] = {'a', 'b', 'c'};
  package::ShiftForStorage(data, 3);
  std::fwrite(data, 1, 3, f.get());
  std::fflush(f.get());
  MemoryTarget t;
  auto out = Read(f.get(), ReadMode::AllToFolder, "", "", t);
  EXPECT_EQ(t.files["big.jpg"], "abc");
  out = Read(f.get(), ReadMode::OneToMemory, "big.jpg", "", t);
  ASSERT_TRUE(out.delivered);
  // The size follows the bytes read, not the length claimed in the header.
  EXPECT_EQ(out.data.size(), 3u);
}

TEST(ReadPackage, HeaderCutShortEndsTheRecords) {
  FilePtr f(MakePackage(kImage, {{"a", "1"}}));
  std::fseek(f.get(), 0, SEEK_END);
  // Just the four magic bytes of a next header. The reader takes this as the end of the records
  // and not as an error, and "a" stays counted.
  std::fwrite("\x7f\x56\x34\x12", 1, 4, f.get());
  std::fflush(f.get());
  MemoryTarget t;
  const auto out = Read(f.get(), ReadMode::AllToFolder, "", "", t);
  EXPECT_EQ(out.written, 1);
  EXPECT_FALSE(out.badMagic);
}

TEST(ReadPackage, WrongMagicOnATakenRecordStops) {
  FilePtr f(MakePackage(kImage, {{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  // Spoil the magic of "b": the second header after the marker.
  const long second = static_cast<long>(kImage.size() + package::kMarkerSize + package::kHeaderSize + 1);
  // The offset adds up the image, the marker, the header of "a" and its single data byte, so it
  // hits the first byte of the next header.
  std::fseek(f.get(), second, SEEK_SET);
  std::fputc(0, f.get());
  std::fflush(f.get());
  MemoryTarget t;
  auto out = Read(f.get(), ReadMode::AllToFolder, "", "", t);
  EXPECT_TRUE(out.badMagic);
  // "b" is the damaged one; reading stops there, so "c" is not written although it is intact.
  EXPECT_EQ(t.files, (std::map<std::string, std::string>{{"a", "1"}}));
  // A record that is not taken is skipped by its length, magic unchecked.
  t.files.clear();
  out = Read(f.get(), ReadMode::OneToFolder, "c", "", t);
  EXPECT_FALSE(out.badMagic);
  EXPECT_EQ(t.files, (std::map<std::string, std::string>{{"c", "3"}}));
}

TEST(ReadPackage, UnwritableFileIsSkipped) {
  FilePtr f(MakePackage(kImage, {{"a", "1"}, {"b", "2"}}));
  MemoryTarget t;
  t.unwritable.insert("a");
  const auto out = Read(f.get(), ReadMode::AllToFolder, "", "", t);
  // The target returns no output for "a"; the reader passes over its data and still finds "b".
  EXPECT_EQ(out.written, 1);
  EXPECT_EQ(t.files, (std::map<std::string, std::string>{{"b", "2"}}));
}

}  // namespace

// An output may keep the reader's buffer and leave another in its place, of any size and with
// any bytes in it: each record (and the image) still comes out with exactly its own bytes.
TEST(ReadPackage, OutputsThatKeepTheBufferGetEachRecordWhole) {
  struct KeepingTarget : MemoryTarget {
    std::unique_ptr<package::OutputFile> Create(const std::string& path) override {
      files[path].clear();
      return std::make_unique<Keeping>(files[path], spare);
    }
    struct Keeping : package::OutputFile {
      Keeping(std::string& s, std::vector<std::uint8_t>& p) : bytes(s), spare(p) {}
      bool Write(const void* b, std::size_t n) override {
        bytes.append(static_cast<const char*>(b), n);
        return true;
      }
      bool WriteBuffer(std::vector<std::uint8_t>& buffer, std::size_t n) override {
        // Only the first n bytes belong to the record, as the buffer may be longer. They must be
        // copied before the swap takes them away.
        bytes.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
        // The first time the reader gets back 5000 bytes of 0xEE, later just 3. It must size the
        // buffer anew for each record and not write out what is left in it.
        buffer.swap(spare);
        spare.assign(3, 0xEE);  // what comes back next time: short and stale
        return true;
      }
      std::string& bytes;
      std::vector<std::uint8_t>& spare;
    };
    std::vector<std::uint8_t> spare = std::vector<std::uint8_t>(5000, 0xEE);
  };
  // Long, short, empty and middle lengths follow each other, so stale bytes or a buffer kept too
  // short would show in the next file.
  const std::vector<Record> records = {
      {"long", std::string(4000, 'L')}, {"short", "s"}, {"empty", ""}, {"middle", std::string(70, 'm')}};
  FilePtr f(MakePackage(kImage, records));
  KeepingTarget t;
  const auto out = Read(f.get(), ReadMode::AllWithProgram, "", "T", t);
  // Four records and the program image.
  EXPECT_EQ(out.written, 5);
  EXPECT_EQ(t.files["T\\Glimmerfall.exe"], kImage);
  for (const Record& r : records) EXPECT_EQ(t.files["T\\" + r.name], r.data) << r.name;
}
