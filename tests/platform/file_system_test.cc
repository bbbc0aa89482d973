/*
 * Tests the platform file services on whichever system the build targets: existence tests,
 * deletion, absolute paths, replacing a file through FileReplacement and WriteLines, the names of
 * temporary files, and reading through InputFile, LineReader and ReadWholeFile. Each test works in
 * its own test::TempDir, and many count the folder's entries with EntryCount to show that no
 * temporary file is left behind. A replacement writes its bytes to a separate temporary file
 * beside the target, and the target changes only once WriteLines has finished; a FileReplacement
 * dropped without that keeps the old contents. Paths are joined with the platform's PathSeparator,
 * so the same cases hold on both builds.
 */
#include "platform/file_system.h"

#include <filesystem>

#include "tests/support/line_files.h"
#include "tests/support/test_support.h"
#include "platform/replace_file.h"
#include "transfer/transfer_file.h"

namespace tpd {
namespace {

using test::EntryCount;
using test::U;
using test::WriteLines;

// Each path is asked both ways. A file is never a folder, and a trailing separator still names the
// folder. A path that runs through a file, an empty path, or a path holding a NUL names nothing.
TEST(FileSystemTest, FileAndFolderTests) {
  test::TempDir dir;
  test::WriteBytes(dir.path() / "file.txt", "x");
  std::filesystem::create_directory(dir.path() / "sub");
  const std::u16string sep(PathSeparator());
  struct Case {
    std::u16string path;
    bool file;
    bool folder;
  };
  const Case cases[] = {
      {dir / "file.txt", true, false},
      {dir / "sub", false, true},
      {dir / "sub" + sep, false, true},
      {dir / "missing.txt", false, false},
      {dir / "missing" + sep + u"file.txt", false, false},
      {dir / "file.txt" + sep + u"below", false, false},
      {u"", false, false},
      {dir / "file.txt" + std::u16string(1, u'\0') + u"x", false, false},  // a NUL names nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.path), c.file) << test::S(c.path);
    EXPECT_EQ(FolderExists(c.path), c.folder) << test::S(c.path);
  }
}

// RemoveFile returns true only when it deleted a file. A second call on the same name, or a call
// on a folder, gives false, and the folder stays.
TEST(FileSystemTest, DeleteRemovesOnlyFiles) {
  test::TempDir dir;
  test::WriteBytes(dir.path() / "ASIGNOMT.DBF", "x");
  std::filesystem::create_directory(dir.path() / "sub");
  EXPECT_TRUE(RemoveFile(dir / "ASIGNOMT.DBF"));
  EXPECT_FALSE(FileExists(dir / "ASIGNOMT.DBF"));
  EXPECT_FALSE(RemoveFile(dir / "ASIGNOMT.DBF"));
  EXPECT_FALSE(RemoveFile(dir / "sub"));
  EXPECT_TRUE(FolderExists(dir / "sub"));
}

// AbsolutePath leaves an absolute path unchanged and joins a relative name to the current
// directory. A separator goes in only when the directory does not already end in one: "/home/x"
// gives "/home/x/a.txt", but "/" gives "/a.txt".
TEST(FileSystemTest, AbsolutePathAndCurrentDirectory) {
  const std::u16string here = CurrentDirectory();
  ASSERT_FALSE(here.empty());
  EXPECT_EQ(AbsolutePath(here), here);
  const std::u16string separator(IsPathSeparator(here.back()) ? u"" : PathSeparator());
  EXPECT_EQ(AbsolutePath(u"a.txt"), here + separator + u"a.txt");
  EXPECT_TRUE(FolderExists(here));
}

// WriteLines ends every line with CRLF and replaces the whole file each time. A longer second
// write and then an empty list leave exactly the new bytes, and the empty list gives an empty file
// rather than a lone line end.
TEST(FileSystemTest, ReplaceFileCreatesAndReplaces) {
  test::TempDir dir;
  const std::u16string path = dir / "DRUV_HORARIO.TXT";
  WriteLines(path, {u"first"});
  EXPECT_EQ(test::ReadBytes(test::ToPath(path)), "first\r\n");
  WriteLines(path, {std::u16string(300 * 1024, u'z')});  // longer than one write buffer
  EXPECT_EQ(test::ReadBytes(test::ToPath(path)), std::string(300 * 1024, 'z') + "\r\n");
  WriteLines(path, {});
  EXPECT_EQ(test::ReadBytes(test::ToPath(path)), "");
  EXPECT_EQ(EntryCount(dir.path()), 1) << "no temporary file is left behind";
}

// While Begin and Write run, the new bytes go to a second file, so the folder holds two entries.
// When out leaves scope without being finished, the old contents stay and the count returns to
// one.
TEST(FileSystemTest, ReplacerWithoutCommitLeavesTheOldFile) {
  test::TempDir dir;
  const std::u16string path = dir / "DRUV_HORARIO.TXT";
  test::WriteBytes(test::ToPath(path), "old");
  {
    FileReplacement out;
    ASSERT_TRUE(out.Begin(path).ok());
    ASSERT_TRUE(out.Write(std::string(200 * 1024, 'n')).ok());
    EXPECT_EQ(EntryCount(dir.path()), 2) << "the new text goes to a file of its own";
    EXPECT_EQ(test::ReadBytes(test::ToPath(path)), "old");
  }
  EXPECT_EQ(test::ReadBytes(test::ToPath(path)), "old");
  EXPECT_EQ(EntryCount(dir.path()), 1);
}

// Begin makes the temporary file at once. The target does not exist yet, so the only entry the
// loop finds is the temporary, and its name is "." + target + ".tpd-" + a tag + ".tmp".
TEST(FileSystemTest, TemporaryFileHasARecognisableName) {
  test::TempDir dir;
  const std::u16string path = dir / "out.txt";
  FileReplacement out;
  ASSERT_TRUE(out.Begin(path).ok());
  std::string name;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    name = entry.path().filename().string();
  }
  EXPECT_TRUE(name.starts_with(".out.txt.tpd-")) << name;
  EXPECT_TRUE(name.ends_with(".tmp")) << name;
}

// IsTemporaryOf(entry, target) holds when entry is "." + the target, ignoring letter case, then
// ".tpd-", a nonempty tag and ".tmp". The tag need not be digits alone ("a1B2c3"). A temporary
// made for "SOLUCX.DBF" or for "SOLUC.DBF.tpd-1-0" belongs to that other target. An empty tag, or
// the bare target name, is no temporary.
TEST(FileSystemTest, TemporaryNamesAreRecognised) {
  struct Case {
    std::u16string entry;
    std::u16string_view name;
    bool temporary;
  };
  const Case cases[] = {
      {TemporaryName(u"SOLUC.DBF", 1234, 5), u"SOLUC.DBF", true},
      {TemporaryName(u"soluc.dbf", 1, 0), u"SOLUC.DBF", true},  // letter case ignored
      {u".DRUV_HORARIO.TXT.tpd-a1B2c3.tmp", u"DRUV_HORARIO.TXT", true},
      {TemporaryName(u"SOLUCX.DBF", 1, 0), u"SOLUC.DBF", false},
      {TemporaryName(u"SOLUC.DBF.tpd-1-0", 1, 0), u"SOLUC.DBF", false},  // another target's
      {u".SOLUC.DBF.tpd-.tmp", u"SOLUC.DBF", false},
      {u"SOLUC.DBF", u"SOLUC.DBF", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTemporaryOf(c.entry, c.name), c.temporary) << test::S(c.entry);
  }
}

// A replacement removes leftovers from its own target's earlier, cut-short replacements. It leaves
// alone another target's temporary, a name with more after ".tmp", and the temporary of a
// replacement that is still under way.
TEST(FileSystemTest, LeftoversOfCutShortReplacementsAreRemoved) {
  test::TempDir dir;
  const std::u16string path = dir / "out.txt";
  test::WriteBytes(dir.path() / ".out.txt.tpd-a1B2c3.tmp", "left by a crash");
  test::WriteBytes(dir.path() / ".other.txt.tpd-a1B2c3.tmp", "another file's");
  test::WriteBytes(dir.path() / ".out.txt.tpd-a1B2c3.tmp.keep", "not ours");
  {
    FileReplacement busy;  // a replacement still under way
    ASSERT_TRUE(busy.Begin(path).ok());
    ASSERT_TRUE(busy.Write("half").ok());
    WriteLines(path, {u"done"});
    // The four entries are out.txt, busy's temporary, the other target's leftover and the ".keep"
    // file. The crash leftover is gone.
    EXPECT_EQ(EntryCount(dir.path()), 4) << "the one under way stays";
  }
  EXPECT_EQ(test::ReadBytes(test::ToPath(path)), "done\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / ".out.txt.tpd-a1B2c3.tmp"));
  // busy is dropped unfinished, so its temporary goes too, and three entries remain.
  EXPECT_EQ(EntryCount(dir.path()), 3);
}

// A missing folder is not created on the way. The error begins with Cannot create file "<path>".
// and the system's text for the cause follows, so the test checks only the prefix and that more
// text comes after it.
TEST(FileSystemTest, ReplaceInMissingFolderNamesThePath) {
  test::TempDir dir;
  const std::u16string path = dir / "missing" + std::u16string(PathSeparator()) + u"OUT.TXT";
  try {
    WriteLines(path, {u"x"});
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    const std::u16string start = u"Cannot create file \"" + path + u"\". ";
    EXPECT_EQ(e.text().substr(0, start.size()), start);
    EXPECT_GT(e.text().size(), start.size()) << "the system's text for the cause follows";
  }
  EXPECT_FALSE(FolderExists(dir / "missing"));
}

// Two open LineReaders on one file each start at the first line, and ReadWholeFile and FileExists
// still work alongside them, so readers do not shut each other out.
TEST(FileSystemTest, ReaderAdmitsOtherReaders) {
  test::TempDir dir;
  const std::u16string path = dir / "druv_prof.txt";
  test::WriteBytes(test::ToPath(path), "a\r\nb\r\n");
  LineReader first(path);
  LineReader second(path);
  EXPECT_EQ(first.ReadLine(), u"a");
  EXPECT_EQ(second.ReadLine(), u"a");
  EXPECT_EQ(ReadWholeFile(path).size(), 2u);
  EXPECT_TRUE(FileExists(path));
}

// InputFile reports failure through ok() and error() instead of throwing. ReadErrorText turns
// those codes into the texts LineReader gives: kHeldByWriter gives "I/O error 32", a missing file
// gives "File not found", and a folder gives "File access denied".
TEST(FileSystemTest, ReadErrorTexts) {
  EXPECT_EQ(ReadErrorText(InputFile::kHeldByWriter), u"I/O error 32");
  test::TempDir dir;
  InputFile missing(dir / "none.txt");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(ReadErrorText(missing.error()), u"File not found");
  InputFile folder(dir.u16());
  EXPECT_FALSE(folder.ok());
  EXPECT_EQ(ReadErrorText(folder.error()), u"File access denied");
}

TEST(FileSystemTest, LongPaths) {
  test::TempDir dir;
  std::u16string folder = dir.u16();
  std::filesystem::path native = dir.path();
  // native makes each 40-character level on disk, while folder builds the same path as UTF-16 text
  // for the services under test. The loop stops once the text reaches 300 units; a 60-unit
  // TempDir, for example, needs 6 levels (60 + 6 × 41 = 306).
  while (folder.size() < 300) {
    native /= std::string(40, 'd');
    std::filesystem::create_directory(native);
    folder += std::u16string(PathSeparator()) + std::u16string(40, u'd');
  }
  const std::u16string path = folder + std::u16string(PathSeparator()) + u"DRUV_HORARIO.TXT";
  WriteLines(path, {u"0DRUV_HORARIO.TXT"});
  EXPECT_TRUE(FileExists(path));
  EXPECT_TRUE(FolderExists(folder));
  EXPECT_EQ(ReadWholeFile(path), std::vector<std::u16string>{u"0DRUV_HORARIO.TXT"});
  LineReader reader(path);
  EXPECT_EQ(reader.ReadLine(), u"0DRUV_HORARIO.TXT");
  reader.Close();
  EXPECT_TRUE(RemoveFile(path));
}

}  // namespace
}  // namespace tpd
