// The package dialog in sending mode: what it collects from the settings, how it keeps the
// sender's texts, and the package, info page and ZIP it writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "package/core/package_format.h"
#include "package/core/package_settings.h"
#include "package/package_dialog.h"
#include "package/package_files.h"
#include "package/package_output.h"
#include "res/package_ids.h"
#include "support/child_process.h"
#include "support/package_support.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "system/settings_store.h"

namespace {

using packagetest::FileExists;
using packagetest::MessageBoxAnswerer;
using packagetest::ReadFileBytes;
using packagetest::ScratchFolder;

// Each test gets its own settings sandbox and scratch folder, so what one test stores is not there
// for the next.
class PackageDialogTest : public ::testing::Test {
 protected:
  // The dialog collects from the settings while it opens, so a test has to store its pictures and
  // texts first. It is modeless so that the test keeps control, and the short pump lets messages
  // posted during creation arrive.
  std::unique_ptr<package::PackageDialog> Open() {
    auto dialog = std::make_unique<package::PackageDialog>(sys::Settings());
    dialog->SetOpenFolder(false);
    EXPECT_TRUE(dialog->CreateModeless(nullptr));
    testsupport::Pump(30);
    return dialog;
  }
  // Stores the count, the paths and the titles under matching numbers. Because a title repeats its
  // original number, a test can see which picture a title belonged to after the list has been
  // renumbered.
  void SetPictures(const std::vector<std::string>& paths) {
    sys::Settings().PutInt("BSS", "Bilder", static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) {
      sys::Settings().PutString("BS", "Bild" + std::to_string(i), paths[i]);
      sys::Settings().PutString("BSTXT", "Bild" + std::to_string(i), "Titel " + std::to_string(i));
    }
  }
  testsupport::SettingsSandbox sandbox_;
  ScratchFolder folder_{"builder"};
};

TEST_F(PackageDialogTest, LooksAtSixtyFourPicturesOnly) {
  std::vector<std::string> paths;
  for (int i = 0; i < 70; ++i) {
    const std::string name = "p" + std::to_string(i) + ".bmp";
    // Pictures from 64 on do not exist: looking at them would ask about them.
    paths.push_back(i < 64 ? folder_.Write(name, packagetest::PictureBytes()) : folder_.Path() + "\\" + name);
  }
  SetPictures(paths);
  // Set up before the dialog opens, since a question asked during opening would otherwise wait for
  // a user. The empty list of texts then proves that none was asked.
  MessageBoxAnswerer answer(IDNO);
  auto dialog = Open();
  EXPECT_TRUE(answer.Texts().empty());
  EXPECT_EQ(dialog->Contents().files.size(), 64u);
  EXPECT_EQ(dialog->Contents().settings.at("BS").size(), 64u);
  // Numbering starts at 0, so the 64th and last picture is Bild63.
  EXPECT_EQ(dialog->Contents().settings.at("BS").at("Bild63"), "Angepasst\\Bilder\\p63.bmp");
}

// Leaving out the middle picture closes the gap: Bild2 moves up to Bild1 and takes its title
// "Titel 2" along. Were titles not moved with their pictures, c.bmp would carry the title of the
// one left out.
TEST_F(PackageDialogTest, UnreadablePictureIsAskedAboutAndLeftOut) {
  const std::string bad = folder_.Write("b.bmp", "not a picture");
  SetPictures({folder_.Write("a.bmp", packagetest::PictureBytes()), bad,
               folder_.Write("c.bmp", packagetest::PictureBytes())});
  std::unique_ptr<package::PackageDialog> dialog;
  {
    // Confined to its own block, so the texts it gathers are those of opening the dialog and not
    // of the collecting further down.
    MessageBoxAnswerer atStart(IDYES);
    dialog = Open();
    EXPECT_EQ(atStart.Texts().size(), 1u);
  }
  {
    MessageBoxAnswerer no(IDNO);
    // Answering No makes the collecting fail as a whole; it does not go on with the readable
    // pictures.
    EXPECT_FALSE(dialog->CollectPackage("", true));
    ASSERT_EQ(no.Texts().size(), 1u);
    EXPECT_EQ(no.Texts()[0],
              "Folgende Datein konnten nicht gelesen werden.\nSollen diese ausgelassen werden ?\n\n" + bad + "\n");
  }
  MessageBoxAnswerer yes(IDYES);
  EXPECT_TRUE(dialog->CollectPackage("", true));
  const auto& s = dialog->Contents().settings;
  // Whole maps are compared, so a leftover Bild2 would fail the check as well as a wrong path.
  EXPECT_EQ(s.at("BS"), (std::map<std::string, std::string>{{"Bild0", "Angepasst\\Bilder\\a.bmp"},
                                                            {"Bild1", "Angepasst\\Bilder\\c.bmp"}}));
  EXPECT_EQ(s.at("BSTXT"), (std::map<std::string, std::string>{{"Bild0", "Titel 0"}, {"Bild1", "Titel 2"}}));
  EXPECT_EQ(dialog->Contents().files.size(), 2u);
}

// The package path is built from the file name alone, so one\same.bmp and two\same.bmp fall on the
// same key. The later source wins, while both picture entries remain and point to that one file.
TEST_F(PackageDialogTest, OneRecordPerFileNameAndClockImagesByUseFlag) {
  const std::string first = folder_.Write("one\\same.bmp", packagetest::PictureBytes());
  const std::string second = folder_.Write("two\\same.bmp", packagetest::PictureBytes());
  SetPictures({first, second});
  sys::Settings().PutString("Desktopuhr", "Hintergrund", folder_.Write("bg.bmp", packagetest::PictureBytes()));
  // With the flag at "0" the background is dropped altogether: neither its path nor its flag is
  // carried, and bg.bmp does not appear among the files. The dial, flagged "1", keeps both.
  sys::Settings().PutString("Desktopuhr", "Hintergrund_use", "0");
  sys::Settings().PutString("Desktopuhr", "Ziffernblatt", folder_.Write("dial.bmp", packagetest::PictureBytes()));
  sys::Settings().PutString("Desktopuhr", "Ziffernblatt_use", "1");
  sys::Settings().PutString("Flock", "Datei", "a.b");  // three characters: not looked at
  sys::Settings().PutString("Ticker", "Url", "#intern");
  MessageBoxAnswerer answer(IDNO);
  auto dialog = Open();
  EXPECT_TRUE(answer.Texts().empty());
  const auto& c = dialog->Contents();
  EXPECT_EQ(c.files, (std::map<std::string, std::string>{{"Angepasst\\Bilder\\dial.bmp", folder_.Path() + "\\dial.bmp"},
                                                         {"Angepasst\\Bilder\\same.bmp", second}}));
  EXPECT_EQ(c.settings.at("BS").at("Bild0"), "Angepasst\\Bilder\\same.bmp");
  EXPECT_EQ(c.settings.at("BS").at("Bild1"), "Angepasst\\Bilder\\same.bmp");
  const auto& clock = c.settings.at("Desktopuhr");
  EXPECT_EQ(clock.count("Hintergrund"), 0u);
  EXPECT_EQ(clock.count("Hintergrund_use"), 0u);
  EXPECT_EQ(clock.at("Ziffernblatt"), "Angepasst\\Bilder\\dial.bmp");
  EXPECT_EQ(clock.at("Ziffernblatt_use"), "1");
  // The test does not set cx, yet the key is there with an empty text. Reading it with at() would
  // throw if it were missing.
  EXPECT_EQ(clock.at("cx"), "");
  EXPECT_EQ(c.settings.at("Flock").count("Datei"), 0u);
  // The address "#intern" is carried as an empty text, with the key kept.
  EXPECT_EQ(c.settings.at("Ticker").at("Url"), "");
}

TEST_F(PackageDialogTest, TextsAreKeptWithLineBreaks) {
  {
    auto dialog = Open();
    EXPECT_EQ(dialog->ItemText(IDE_PACKAGE_NAME), "Anton Anonym");
    EXPECT_EQ(dialog->ItemText(IDE_PACKAGE_THEME), "für dein Desktop");
    EXPECT_EQ(dialog->ItemText(IDOK), "OK\nWeiter");
    dialog->SetItemText(IDE_PACKAGE_NAME, "Berta");
    dialog->SetItemText(IDE_PACKAGE_MESSAGE, "Hallo\r\nWelt");
    // Closing with Cancel stores the texts too, as the checks after this block show; keeping them
    // does not depend on OK.
    dialog->Send(WM_COMMAND, IDCANCEL, 0);
    testsupport::Pump(20);
    EXPECT_FALSE(::IsWindow(dialog->Hwnd()));
  }
  EXPECT_EQ(sys::Settings().GetString("FüerFreunde", "s1", ""), "Berta");
  // The line break is stored as <br>, which keeps the value on one line, and becomes a line break
  // again when the dialog is reopened.
  EXPECT_EQ(sys::Settings().GetString("FüerFreunde", "s4", ""), "Hallo<br>Welt");
  auto again = Open();
  EXPECT_EQ(again->ItemText(IDE_PACKAGE_NAME), "Berta");
  EXPECT_EQ(again->ItemText(IDE_PACKAGE_MESSAGE), "Hallo\r\nWelt");
}

TEST_F(PackageDialogTest, InfoPageShowsScriptsAsText) {
  auto dialog = Open();
  dialog->SetItemText(IDE_PACKAGE_NAME, "<script>x</script>");
  // A script address must not become a link. The page is searched for the href and not for the
  // word itself, which may still appear as plain text.
  dialog->SetItemText(IDE_PACKAGE_HOMEPAGE, "javascript:alert(1)");
  const std::string path = folder_.Path() + "\\info.htm";
  ASSERT_TRUE(package::WriteInfoPage(path, dialog->CurrentInfoTexts()));
  const std::string page = ReadFileBytes(path);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(page.find("href=\"javascript"), std::string::npos);
}

TEST_F(PackageDialogTest, WeiterWritesTheZipAndThePackageRuns) {
  SetPictures({folder_.Write("a.bmp", packagetest::PictureBytes())});
  sys::Settings().PutString("FüerFreunde", "s3", "Gruß Test");
  const std::string program = testsupport::ProgramUnderTest();
  auto dialog = Open();
  dialog->SetProgramFile(program);
  // Works out the same paths that the dialog will use, so that an archive from an earlier run can
  // be deleted first and the one read below is known to be new.
  const package::OutputPaths out = package::OutputPathsFor(dialog->TemporaryFolderPath(), "Gruß Test");
  ::DeleteFileA(out.zip.c_str());
  // Sent, not posted: the writing is finished when the call returns, and the files can be checked
  // without waiting.
  dialog->Send(WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(::IsWindow(dialog->Hwnd()));
  const std::string zip = ReadFileBytes(out.zip);
  ASSERT_GT(zip.size(), 1000u);
  // The signature that opens the first entry of a ZIP file.
  EXPECT_EQ(zip.substr(0, 4), "PK\x03\x04");
  // A hex escape swallows all hex digits that follow it. The space after \x9F ends it here; a
  // letter from a to f would be read as part of the number.
  EXPECT_NE(zip.find("Gru\xC3\x9F Test_SFX.exe"), std::string::npos);  // UTF-8 name
  // Once the archive is written, the package and the info page beside it are gone; only a failed
  // archive leaves them in place.
  EXPECT_FALSE(FileExists(out.sfx));
  EXPECT_FALSE(FileExists(out.info));
  ::DeleteFileA(out.zip.c_str());

  // Without a theme only the package itself is written, into the temporary folder.
  auto builder = Open();
  builder->SetProgramFile(program);
  ASSERT_TRUE(builder->CollectPackage("", false));
  const std::string built = builder->TemporaryFolderPath() + "Glimmerfall.exe";
  const std::string programBytes = ReadFileBytes(program);
  const auto offset = package::FindPayloadInFile(built);
  ASSERT_TRUE(offset.has_value());
  // The package is the program with its contents appended. The offset points behind the marker,
  // not at it: for a program of 1000000 bytes it is 1000000 plus the marker size.
  EXPECT_EQ(*offset, programBytes.size() + package::kMarkerSize);
  package::ForgetPayloadOffset();
  std::vector<std::uint8_t> ini;
  ASSERT_TRUE(package::ReadPackage({built}, package::ReadMode::OneToMemory, "Angepasste.ini", "", &ini).delivered);
  package::PackageSettings carried;
  package::ParseSettingsText(std::string(ini.begin(), ini.end()), carried);
  EXPECT_EQ(carried["BS"]["Bild0"], "Angepasst\\Bilder\\a.bmp");
  // The sender's text s3 travels under the key s3IN.
  EXPECT_EQ(carried["FüerFreunde"]["s3IN"], "Gruß Test");
  std::vector<std::uint8_t> picture;
  ASSERT_TRUE(
      package::ReadPackage({built}, package::ReadMode::OneToMemory, "Angepasst\\Bilder\\a.bmp", "", &picture).delivered);
  // The picture comes back byte for byte, so packing and reading together lose nothing.
  EXPECT_EQ(std::string(picture.begin(), picture.end()), packagetest::PictureBytes());
  package::ForgetPayloadOffset();

  // The package is the program: it starts and welcomes the friend.
  {
    testsupport::ChildProcess child(built, "");
    ASSERT_TRUE(child.Started());
    // Identified by a control that the welcome dialog contains, which avoids depending on a title.
    HWND welcome = child.WaitForWindow([](HWND w) { return ::IsWindowVisible(w) && ::GetDlgItem(w, IDT_PACKAGE_CREATE_OWN); });
    EXPECT_NE(welcome, nullptr);
    ::PostMessageA(welcome, WM_COMMAND, IDCANCEL, 0);
    // Windows does not delete the file of a running program, so the child has to be gone before
    // the clean-up below.
    EXPECT_TRUE(child.WaitForExit(10000));
  }
  ::DeleteFileA(built.c_str());
}

// An archive that cannot be written is told with its own path; the package and the info page
// stay beside it.
TEST_F(PackageDialogTest, ZipThatCannotBeWrittenIsTold) {
  SetPictures({folder_.Write("a.bmp", packagetest::PictureBytes())});
  sys::Settings().PutString("FüerFreunde", "s3", "Zip Sperre");
  auto dialog = Open();
  dialog->SetProgramFile(testsupport::ProgramUnderTest());
  const package::OutputPaths out = package::OutputPathsFor(dialog->TemporaryFolderPath(), "Zip Sperre");
  package::MakeFolders(out.zip, false);  // a folder where the archive should go
  // Set up after opening, so it gathers only what is asked or told while the output is written.
  // The single text expected below means the failure is reported once.
  MessageBoxAnswerer answer(IDOK);
  dialog->Send(WM_COMMAND, IDOK, 0);
  const std::vector<std::string> texts = answer.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Fehler, beim Öffnen der Zieldatei.\nWrite failed, Target file.\n" + out.zip);
  EXPECT_TRUE(FileExists(out.sfx));
  EXPECT_TRUE(FileExists(out.info));
  ::RemoveDirectoryA(out.zip.c_str());
  ::DeleteFileA(out.sfx.c_str());
  ::DeleteFileA(out.info.c_str());
}

}  // namespace
