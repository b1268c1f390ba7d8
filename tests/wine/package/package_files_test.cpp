// The package format on the Windows file system: the program file holds no marker, extraction
// creates folders below its target and nowhere else, and a file without payload is reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>

#include "framework/handles.h"
#include "package/core/package_format.h"
#include "package/core/package_writer.h"
#include "package/package_dialog.h"
#include "package/package_files.h"
#include "support/child_process.h"
#include "support/package_support.h"

#include <winioctl.h>  // after the Win32 headers

namespace {

using packagetest::FileExists;
using packagetest::ReadFileBytes;
using packagetest::ScratchFolder;

struct Rec {
  const char* name;
  std::string data;
};

std::string MakePackageFile(const ScratchFolder& folder, const std::string& image, const std::vector<Rec>& records) {
  const std::string path = folder.Path() + "\\package_under_test.exe";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(image.data(), 1, image.size(), f);
  package::PackageWriter writer(f);
  writer.AppendMarker();
  for (const Rec& r : records) writer.AppendRecord(r.name, r.data);
  std::fclose(f);
  return path;
}

TEST(PackageFiles, ProgramFileHoldsNoMarker) {
  const std::string program = testsupport::ProgramUnderTest();
  ASSERT_FALSE(program.empty());
  ASSERT_TRUE(FileExists(program));
  EXPECT_FALSE(package::FindPayloadInFile(program).has_value());
  char self[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, self, MAX_PATH);
  EXPECT_FALSE(package::FindPayloadInFile(self).has_value());
}

TEST(PackageFiles, ExtractionStaysBelowItsTarget) {
  ScratchFolder folder("extract");
  const std::string image = "MZ not really a program\r";
  const std::string package = MakePackageFile(folder, image,
                                              {{"..\\escaped.txt", "x"},
                                               {"Angepasst\\..\\..\\escaped2.txt", "x"},
                                               {"Angepasst\\Bilder\\a.jpg", "picture"},
                                               {"Angepasst\\Bilder\\NUL.jpg", "x"},
                                               {"Angepasste.ini", "\r\n[BS]\r\nBild0=Angepasst\\Bilder\\a.jpg\r\n"}});
  const std::string target = folder.Path() + "\\Ziel\\Inner";
  ::CreateDirectoryA((folder.Path() + "\\Ziel").c_str(), nullptr);
  package::ForgetPayloadOffset();
  const package::PackageSource source{package};
  EXPECT_FALSE(package::ReadPackage(source, package::ReadMode::AllWithProgram, "", target, nullptr).delivered);
  EXPECT_EQ(*package::KnownPayloadOffset(), image.size() + package::kMarkerSize);
  EXPECT_EQ(ReadFileBytes(target + "\\Angepasst\\Bilder\\a.jpg"), "picture");
  EXPECT_EQ(ReadFileBytes(target + "\\Glimmerfall.exe"), image);
  EXPECT_TRUE(FileExists(target + "\\Angepasste.ini"));
  EXPECT_FALSE(FileExists(folder.Path() + "\\Ziel\\escaped.txt"));
  EXPECT_FALSE(FileExists(folder.Path() + "\\escaped2.txt"));

  std::vector<std::uint8_t> memory;
  EXPECT_TRUE(package::ReadPackage(source, package::ReadMode::OneToMemory, "Angepasste.ini", "", &memory).delivered);
  EXPECT_EQ(std::string(memory.begin(), memory.end()), "\r\n[BS]\r\nBild0=Angepasst\\Bilder\\a.jpg\r\n");
  EXPECT_FALSE(package::ReadPackage(source, package::ReadMode::OneToMemory, "absent", "", &memory).delivered);
  package::ForgetPayloadOffset();
}

// Files are written behind the reading; each is complete when ReadPackage returns, and a name
// that comes again (in any case) leaves only its last record, however long the first was.
TEST(PackageFiles, ExtractedFilesAreWholeAndLastOfASameNameWins) {
  ScratchFolder folder("extract_whole");
  const std::string image(3 << 20, 'M');
  std::vector<Rec> records;
  std::vector<std::string> names;
  names.reserve(20);  // the records point into it
  for (int i = 0; i < 20; ++i) {
    names.push_back("Bilder\\p" + std::to_string(i) + ".bmp");
    records.push_back({names.back().c_str(), std::string((1 << 20) + i, static_cast<char>('a' + i))});
  }
  // While the large one is written, the two of the same name wait one behind the other.
  records.push_back({"Bilder\\gross.bin", std::string(16 << 20, 'g')});
  records.push_back({"Bilder\\gleich.txt", std::string(100000, 'x')});
  records.push_back({"BILDER\\GLEICH.TXT", "zweites"});
  records.push_back({"Bilder\\p3.bmp", "kurz"});
  const std::string package = MakePackageFile(folder, image, records);
  const std::string target = folder.Path() + "\\Ziel";
  package::ForgetPayloadOffset();
  EXPECT_FALSE(package::ReadPackage({package}, package::ReadMode::AllWithProgram, "", target, nullptr).delivered);
  EXPECT_EQ(ReadFileBytes(target + "\\Glimmerfall.exe"), image);
  for (int i = 0; i < 20; ++i) {
    if (i == 3) continue;
    EXPECT_EQ(ReadFileBytes(target + "\\" + names[i]), records[i].data) << names[i];
  }
  EXPECT_EQ(ReadFileBytes(target + "\\Bilder\\gross.bin").size(), 16u << 20);
  EXPECT_EQ(ReadFileBytes(target + "\\Bilder\\p3.bmp"), "kurz");
  EXPECT_EQ(ReadFileBytes(target + "\\Bilder\\gleich.txt"), "zweites");
  package::ForgetPayloadOffset();
}

// The file layer reports a file without payload every time and shows nothing; the package
// dialog tells the user, once per call.
TEST(PackageFiles, FileWithoutPayloadIsReportedEveryTime) {
  ScratchFolder folder("plain");
  const std::string plain = folder.Write("plain_program.exe", std::string(5000, 'M'));
  package::ForgetPayloadOffset();
  packagetest::MessageBoxAnswerer answer(IDOK);
  const package::PackageSource source{plain};
  for (int i = 0; i < 2; ++i) {
    const package::PackageReadResult read = package::ReadPackage(source, package::ReadMode::ProbeOnly, "", "", nullptr);
    EXPECT_TRUE(read.opened);
    EXPECT_FALSE(read.payload);
    EXPECT_FALSE(read.delivered);
  }
  EXPECT_TRUE(answer.Texts().empty());

  package::PackageDialog dialog{sys::Settings()};
  dialog.SetPackagePath(plain);
  EXPECT_FALSE(dialog.ReadPackage(package::ReadMode::ProbeOnly, "", ""));
  EXPECT_FALSE(dialog.ReadPackage(package::ReadMode::ProbeOnly, "", ""));
  EXPECT_EQ(answer.Texts(), (std::vector<std::string>{"Fehler in der Installationsdatei (01)",
                                                      "Fehler in der Installationsdatei (01)"}));
  // A path that cannot be opened: false and no message.
  const package::PackageReadResult missing =
      package::ReadPackage({folder.Path() + "\\missing.exe"}, package::ReadMode::ProbeOnly, "", "", nullptr);
  EXPECT_FALSE(missing.opened);
  dialog.SetPackagePath(folder.Path() + "\\missing.exe");
  EXPECT_FALSE(dialog.ReadPackage(package::ReadMode::ProbeOnly, "", ""));
  EXPECT_EQ(answer.Texts().size(), 2u);
}

// A package written with Win32 calls, so that a record can stand anywhere in a sparse file:
// the program image, the marker, then each header at its offset (data shifted as stored).
class SparsePackage {
 public:
  explicit SparsePackage(const std::string& path)
      : file_(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    DWORD unused = 0;
    ::DeviceIoControl(file_.Get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
    const std::string start = "MZ image" + package::PackageMarker();
    Put(0, start.data(), start.size());
    next_ = start.size();
  }
  // A header claiming `length` bytes and the `data` present behind it; the next record follows
  // the claimed length.
  void Record(const std::string& name, std::uint64_t length, const std::string& data) {
    std::uint8_t header[package::kHeaderSize];
    package::EncodeHeader(name, static_cast<std::uint32_t>(length), header);
    Put(next_, header, sizeof header);
    std::string shifted = data;
    package::ShiftForStorage(reinterpret_cast<std::uint8_t*>(&shifted[0]), shifted.size());
    if (!shifted.empty()) Put(next_ + sizeof header, shifted.data(), shifted.size());
    next_ += sizeof header + length;
  }
  bool Ok() const { return ok_; }

 private:
  void Put(std::uint64_t at, const void* bytes, std::size_t count) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(at);
    DWORD written = 0;
    ok_ = ok_ && ::SetFilePointerEx(file_.Get(), to, nullptr, FILE_BEGIN) &&
          ::WriteFile(file_.Get(), bytes, static_cast<DWORD>(count), &written, nullptr) && written == count;
  }
  fw::Handle file_;
  std::uint64_t next_ = 0;
  bool ok_ = true;
};

// Offsets are 64-bit: a record behind 2 GiB of other records is found.
TEST(PackageFiles, RecordBeyondTwoGigabytesIsRead) {
  ScratchFolder folder("sparse");
  const std::string path = folder.Path() + "\\gross_SFX.exe";
  {
    SparsePackage p(path);
    p.Record("Angepasst\\Bilder\\vorn.bmp", 0x80000000ull, "");
    p.Record("Angepasst\\Bilder\\weit.bmp", 5, "weit!");
    ASSERT_TRUE(p.Ok());
  }
  package::ForgetPayloadOffset();
  std::vector<std::uint8_t> memory;
  const package::PackageReadResult read =
      package::ReadPackage({path}, package::ReadMode::OneToMemory, "Angepasst\\Bilder\\weit.bmp", "", &memory);
  EXPECT_TRUE(read.delivered);
  EXPECT_EQ(std::string(memory.begin(), memory.end()), "weit!");
  package::ForgetPayloadOffset();
  ::DeleteFileA(path.c_str());
}

// A length that would carry the next offset 4 GiB on (onto the same header, were offsets 32
// bits) ends the walk: the read returns, and the cut record is written once.
TEST(PackageFiles, LengthBeyondTheEndEndsTheWalk) {
  ScratchFolder folder("wrap");
  const std::string path = folder.Path() + "\\wrap_SFX.exe";
  {
    SparsePackage p(path);
    p.Record("kurz.txt", 0x100000000ull - package::kHeaderSize, "abc");
    ASSERT_TRUE(p.Ok());
  }
  const struct {
    package::ReadMode mode;
    const char* wanted;
  } rows[] = {{package::ReadMode::OneToMemory, "fehlt.txt"}, {package::ReadMode::AllToFolder, ""}};
  for (const auto& r : rows) {
    package::ForgetPayloadOffset();
    struct Call {
      std::string path, target;
      package::ReadMode mode;
      std::string wanted;
    } call{path, folder.Path() + "\\Ziel", r.mode, r.wanted};
    HANDLE thread = ::CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
          auto* c = static_cast<Call*>(p);
          std::vector<std::uint8_t> memory;
          package::ReadPackage({c->path}, c->mode, c->wanted, c->target, &memory);
          return 0;
        },
        &call, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    const bool ended = ::WaitForSingleObject(thread, 20000) == WAIT_OBJECT_0;
    EXPECT_TRUE(ended) << "mode " << static_cast<int>(r.mode);
    if (!ended) ::TerminateThread(thread, 1);
    ::CloseHandle(thread);
    if (!ended) return;
  }
  EXPECT_EQ(ReadFileBytes(folder.Path() + "\\Ziel\\kurz.txt"), "abc");
  package::ForgetPayloadOffset();
}

}  // namespace
