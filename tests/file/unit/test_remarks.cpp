// Drawing remarks: the record in the drawing, the summary stream beside the file, the embedding
// into a closed drawing with its times and backup kept, and the backup keeper's choices.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "file_propset.h"
#include "file_remarks.h"
#include "file_unit_fixture.h"

namespace {

namespace fs = std::filesystem;

// Follows a drawing's remarks through the places that hold them: a record inside the drawing, a
// property stream beside the file, and a closed drawing that is changed on disk. Each writer is
// checked through its reader, and the stream parser also gets hand-made bytes with false offsets
// and counts. Embedding ties the parts together, since it has to save the drawing and still leave
// its times and its old backup as they were. CTvxBakKeeper does the backup's share: Prepare before
// the save, Restore after it. Drive letters mapped to folders and file modes stand for the media
// and locks that change its choices.
class RemarksTest : public filetest::FileUnitTest {
 protected:
  RemarksTest() : FileUnitTest("remarks") {}
  AcDbDatabase* Working() { return acdbHostApplicationServices()->workingDatabase(); }
  // The items of the record's data as "code:text" lines.
  std::string RecordItems(AcDbDatabase* db) {
    // Each container is closed as soon as its child is open. An object left open would make a
    // later open for write fail.
    AcDbDictionary* nod = nullptr;
    db->getNamedObjectsDictionary(nod, AcDb::kForRead);
    // Stays null when the lookup fails, which is how a missing dictionary is told from a missing
    // record.
    AcDbDictionary* dict = nullptr;
    nod->getAt(L"TVXSYSVAR", dict, AcDb::kForRead);
    nod->close();
    if (!dict) return "<no dictionary>";
    AcDbXrecord* record = nullptr;
    dict->getAt(L"TVX_SUMMARY", record, AcDb::kForRead);
    dict->close();
    if (!record) return "<no record>";
    resbuf* chain = nullptr;
    // The chain is allocated for the caller, so it is released below once its texts have been
    // copied.
    record->rbChain(&chain);
    record->close();
    std::string out;
    // The value is a union, so `rstring` is read just for the codes that carry text here, 1 to 9
    // and 300; others print as "?".
    for (resbuf* rb = chain; rb; rb = rb->rbnext)
      out += std::to_string(rb->restype) + ":" + ((rb->restype >= 1 && rb->restype <= 9) || rb->restype == 300
                                                      ? tvx_to_utf8(rb->resval.rstring)
                                                      : std::string("?")) + "\n";
    acutRelRb(chain);
    return out;
  }
};

TEST_F(RemarksTest, RecordHoldsMarkerSummaryAndRemarksIn303Characters) {
  AcDbDatabase* db = Working();
  // 840 by 594 at scale 2 is 420 by 297, the A3 landscape summary expected from each write.
  db->setLimmax(AcGePoint2d(840, 594));
  db->setDimscale(2.0);
  struct Case {
    // Remarks are cut at 256 characters, and trailing blanks do not come back.
    std::wstring remarks, readBack;
  } cases[] = {
      {std::wstring(300, L'備'), std::wstring(256, L'備')},
      {L"改訂 B   ", L"改訂 B"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    TCHAR summary[17] = L"";
    ASSERT_EQ(Tvx_WriteSummaryRecord(db, c.remarks.c_str(), summary), 1);
    EXPECT_STREQ(summary, L"A3横 1/2");
    CString s, r;
    ASSERT_EQ(Tvx_ReadSummaryRecord(db, s, r), 1);
    EXPECT_EQ(s, CString(L"A3横 1/2"));
    EXPECT_EQ(r, CString(c.readBack.c_str()));
    std::string items = RecordItems(db);
    // Counted in characters, since each 備 takes three bytes in UTF-8. The record's text has a
    // fixed length, so empty remarks also give 303.
    EXPECT_EQ(tvx_from_utf8(items).size(), 4u + 303u + 1u) << items;  // "300:" + text + "\n"
  }
  // A 16-character summary: callers get all of it, the record's field its first 15.
  CString text = Tvx_FormatSummaryRecord(L"0123456789ABCDEF", L"rem");
  EXPECT_EQ(text.GetLength(), 303);
  // 34 is the marker (14), the summary field (15), "<<" (2) and "rem" (3); the sixteenth summary
  // character F is dropped.
  EXPECT_EQ(text.Left(34), CString(L"TVX2000BIKOU>>0123456789ABCDE<<rem"));
}

TEST_F(RemarksTest, RecordKeepsTheOtherEntriesAndItems) {
  AcDbDatabase* db = Working();
  CString s, r;
  EXPECT_EQ(Tvx_ReadSummaryRecord(db, s, r), 0);
  // A dictionary with another entry, and a record with items of its own before and after.
  AcDbDictionary* nod = nullptr;
  db->getNamedObjectsDictionary(nod, AcDb::kForWrite);
  auto* dict = new AcDbDictionary();
  // setAt hands a new object over to the database, so these objects are closed and not deleted.
  AcDbObjectId id;
  nod->setAt(L"TVXSYSVAR", dict, id);
  nod->close();
  auto* other = new AcDbXrecord();
  dict->setAt(L"TVXPAPERFRAME", other, id);
  resbuf* frame = acutBuildList(1, L"A3", 0);
  // The record takes a copy of the chain, so the list built here is still the caller's to release.
  other->setFromRbChain(*frame);
  acutRelRb(frame);
  other->close();
  auto* record = new AcDbXrecord();
  dict->setAt(L"TVX_SUMMARY", record, id);
  dict->close();
  // Two items share code 300, so the writer has to leave "second" alone although it looks like the
  // summary's own kind.
  resbuf* items = acutBuildList(1, L"first", 300, L"old", 300, L"second", 0);
  record->setFromRbChain(*items);
  acutRelRb(items);
  // The record and its dictionary must both be closed before the call below, which opens them for
  // writing itself.
  record->close();

  ASSERT_EQ(Tvx_WriteSummaryRecord(db, L"new", nullptr), 1);
  std::string lines = RecordItems(db);
  // Eight characters are exactly the line "1:first\n", so this item must still lead the record.
  EXPECT_EQ(lines.substr(0, 8), "1:first\n");
  EXPECT_NE(lines.find("300:TVX2000BIKOU>>"), std::string::npos);
  EXPECT_NE(lines.find("\n300:second\n"), std::string::npos);
  ASSERT_EQ(Tvx_ReadSummaryRecord(db, s, r), 1);
  EXPECT_EQ(r, CString(L"new"));
  AcDbDictionary* back = nullptr;
  db->getNamedObjectsDictionary(nod, AcDb::kForRead);
  nod->getAt(L"TVXSYSVAR", back, AcDb::kForRead);
  nod->close();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->has(L"TVXPAPERFRAME"));
  back->close();
}

TEST_F(RemarksTest, StreamIsWrittenBesideTheFileAndKeepsItsDate) {
  Drawing("plan.dwg");
  CString title, comments;
  EXPECT_EQ(Tvx_ReadSummaryStream(tvx_to_windows(dir_).c_str(), L"plan.dwg", title, comments), 0);
  // Taken before the write, because adding a stream would otherwise move the file's modification
  // date.
  auto before = fs::last_write_time(dir_ + "/plan.dwg");
  // 400 characters come back whole: the stream does not share the record's limit of 256.
  std::wstring longComments(400, L'注');
  Tvx_WriteSummaryStream(tvx_to_windows(dir_).c_str(), L"plan.dwg", L"A3横 1/2", longComments.c_str());
  EXPECT_EQ(fs::last_write_time(dir_ + "/plan.dwg"), before);
  ASSERT_EQ(Tvx_ReadSummaryStream(tvx_to_windows(dir_).c_str(), L"plan.dwg", title, comments), 1);
  EXPECT_EQ(title, CString(L"A3横 1/2"));
  EXPECT_EQ(comments, CString(longComments.c_str()));
  // Writing again replaces the two properties.
  Tvx_WriteSummaryStream(tvx_to_windows(dir_).c_str(), L"plan.dwg", L"?", L"");
  ASSERT_EQ(Tvx_ReadSummaryStream(tvx_to_windows(dir_).c_str(), L"plan.dwg", title, comments), 1);
  EXPECT_EQ(title, CString(L"?"));
  EXPECT_EQ(comments, CString(L""));
  // No stream is made for nothing.
  Drawing("bare.dwg");
  Tvx_WriteSummaryStream(tvx_to_windows(dir_).c_str(), L"bare.dwg", L"", L"");
  // On this file system the stream appears as a separate file whose name contains the colon.
  EXPECT_FALSE(fs::exists(dir_ + "/bare.dwg:\x05SummaryInformation"));
}

// Little-endian helpers for hand-made streams.
std::string U32(std::uint32_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
                     static_cast<char>(v >> 24)};
}
std::string U16(std::uint16_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
// A header whose section starts at `section`, then the section's bytes.
std::string Stream(std::uint32_t section, const std::string& body) {
  // These fields add up to 48 bytes, so 48 is the first place where a section can start. The
  // format id is filled with 0x11, and the "good" row is read all the same, so the reader does not
  // insist on a particular id.
  std::string s = U16(0xFFFE) + U16(0) + U32(0) + std::string(16, '\0') + U32(1) + std::string(16, '\x11') + U32(section);
  s.resize(section, '\0');
  return s + body;
}
std::string Text(const std::u16string& t, std::uint32_t count) {
  // `count` is passed apart from the text so that a row can state a false length. A true one
  // includes the terminator: 3 for "T1".
  std::string v = U16(31) + U16(0) + U32(count);
  for (char16_t c : t) v += U16(static_cast<std::uint16_t>(c));
  return v + U16(0);
}

TEST_F(RemarksTest, StreamReaderTakesOnlyWhatLiesInsideTheBytes) {
  std::string title = Text(u"T1", 3);
  // `found` counts the title and comments entries in the list, even where the value is then
  // refused. Values are addressed from the section's start: size, count, id and offset take 16
  // bytes, hence U32(16). In "value outside", 48 + 0xFFFFFFF0 wraps to 32 in 32 bits and would
  // seem to lie inside the file, so the bounds test must not wrap.
  struct Case {
    const char* name;
    std::string bytes;
    int found;
    const wchar_t* title;
  } cases[] = {
      {"good", Stream(48, U32(100) + U32(1) + U32(2) + U32(16) + title), 1, L"T1"},
      {"empty", "", 0, L""},
      {"header only", Stream(48, "").substr(0, 40), 0, L""},
      {"section outside", Stream(48, "").substr(0, 44) + U32(5000), 0, L""},
      {"count past the end", Stream(48, U32(100) + U32(0x7FFFFFFF) + U32(2) + U32(16)), 0, L""},
      {"value outside", Stream(48, U32(100) + U32(1) + U32(2) + U32(0xFFFFFFF0)), 1, L""},
      {"length outside", Stream(48, U32(100) + U32(1) + U32(2) + U32(16) + Text(u"T1", 0x40000000)), 1, L""},
      {"other type", Stream(48, U32(100) + U32(1) + U32(2) + U32(16) + U16(3) + U16(0) + U32(7)), 1, L""},
      {"comments only", Stream(48, U32(100) + U32(1) + U32(6) + U32(16) + title), 1, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both texts start as "x", so an empty title shows that the parser clears its outputs.
    CString t = L"x", m = L"x";
    EXPECT_EQ(Tvx_ParseSummaryProperties(c.bytes, t, m), c.found);
    EXPECT_EQ(t, CString(c.title));
  }
}

TEST_F(RemarksTest, StreamWriterKeepsTheOtherProperties) {
  // "AB" and its terminator make a count of 3; the last zero pads the value to a multiple of four,
  // 16 bytes in all.
  std::string author = U16(31) + U16(0) + U32(3) + U16('A') + U16('B') + U16(0) + U16(0);
  std::string existing = Stream(48, U32(8 + 8 + author.size()) + U32(1) + U32(4) + U32(16) + author);
  std::string out = Tvx_BuildSummaryProperties(existing, L"title", L"comment");
  CString t, m;
  // The author is kept but not counted, so three properties give 2.
  ASSERT_EQ(Tvx_ParseSummaryProperties(out, t, m), 2);
  EXPECT_EQ(t, CString(L"title"));
  EXPECT_EQ(m, CString(L"comment"));
  EXPECT_NE(out.find(author), std::string::npos);
  // The format id sits at offset 28. It is written afresh and does not repeat the 0x11 bytes of
  // the existing stream.
  EXPECT_EQ(out.substr(28, 16),
            std::string("\xE0\x85\x9F\xF2\xF9\x4F\x68\x10\xAB\x91\x08\x00\x2B\x27\xB3\xD9", 16));
}

TEST_F(RemarksTest, EmbeddingKeepsTheTimesAndTheOldBackup) {
  std::wstring path = Drawing("plan.dwg");
  tvxtest::WriteFile(dir_ + "/plan.BAK", "old backup");
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  FILETIME before[3];
  // Creation, access and write time are all taken. The handle is closed before embedding, as an
  // open reader that does not share writing makes it refuse.
  ASSERT_TRUE(GetFileTime(f, &before[0], &before[1], &before[2]));
  CloseHandle(f);
  TCHAR summary[17] = L"";
  ASSERT_EQ(Tvx_EmbedRemarks(path.c_str(), L"埋め込み", summary, nullptr), 1);
  EXPECT_STREQ(summary, L"A3横 1/2");
  EXPECT_EQ(tvxtest::ReadFile(dir_ + "/plan.BAK"), "old backup");
  f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  FILETIME after[3];
  ASSERT_TRUE(GetFileTime(f, &after[0], &after[1], &after[2]));
  CloseHandle(f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CompareFileTime(&before[i], &after[i]), 0) << i;
  CString s, r;
  ASSERT_EQ(Tvx_ReadDrawingRemarks(path.c_str(), s, r), 1);
  EXPECT_EQ(r, CString(L"埋め込み"));
  // No parked file is left in the folder.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find("TVX一時"), std::string::npos) << e.path();

  // Without a backup, none is left.
  std::wstring bare = Drawing("bare.dwg");
  ASSERT_EQ(Tvx_EmbedRemarks(bare.c_str(), L"x", nullptr, nullptr), 1);
  // Both spellings are looked for because the file system under the test tells case apart.
  EXPECT_FALSE(fs::exists(dir_ + "/bare.BAK"));
  EXPECT_FALSE(fs::exists(dir_ + "/bare.bak"));
}

// A backup comes back under the name it had, whatever the case of its extension; so does one that
// waited in the temporary folder (a removable drive without room).
TEST_F(RemarksTest, TheOldBackupComesBackUnderItsOwnName) {
  TvxDrive stick;
  stick.root = dir_ + "/stick";
  stick.type = DRIVE_REMOVABLE;
  stick.freeBytes = 1024;
  Drawing("plan.dwg", 840, 594, 2, stick.root);
  tvx_set_drive(L'F', stick);
  const struct {
    std::string folder;
    std::wstring drawing;
  } places[] = {{dir_, Drawing("plan.dwg")}, {stick.root, L"F:\\plan.dwg"}};
  for (const auto& place : places) {
    for (const char* name : {"plan.bak", "Plan.Bak", "plan.BAK"}) {
      SCOPED_TRACE(place.folder + "/" + name);
      // Backups from the previous name go first; otherwise plan.bak and Plan.Bak could stand side
      // by side. The drawing itself stays.
      for (const auto& e : fs::directory_iterator(place.folder))
        if (e.path().extension() != ".dwg" && e.is_regular_file()) fs::remove(e.path());
      tvxtest::WriteFile(place.folder + "/" + name, "old backup");
      ASSERT_EQ(Tvx_EmbedRemarks(place.drawing.c_str(), L"x", nullptr, nullptr), 1);
      std::vector<std::string> left;
      for (const auto& e : fs::directory_iterator(place.folder))
        if (e.is_regular_file() && e.path().extension() != ".dwg") left.push_back(e.path().filename().string());
      // The whole list is compared, so a parked file left behind or a second backup in another
      // case fails too.
      EXPECT_EQ(left, std::vector<std::string>{name});
      EXPECT_EQ(tvxtest::ReadFile(place.folder + "/" + name), "old backup");
    }
  }
}

TEST_F(RemarksTest, EmbeddingRefusesFilesItCannotWrite) {
  std::wstring locked = Drawing("locked.dwg");
  chmod((dir_ + "/locked.dwg").c_str(), 0444);
  TvxDrive cd;
  cd.root = dir_ + "/cd";
  cd.type = DRIVE_CDROM;
  std::wstring onCd = Drawing("plan.dwg", 840, 594, 2, cd.root);
  tvx_set_drive(L'E', cd);
  // The path is switched to the drive letter, since the folder's own path would not be seen as a
  // CD-ROM.
  onCd = L"E:\\plan.dwg";
  chmod((cd.root + "/plan.dwg").c_str(), 0444);
  // The handle shares reading alone, so nobody can open the drawing for writing until it is closed
  // after the loop.
  HANDLE held = CreateFileW(Drawing("held.dwg").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  for (const std::wstring& path : {locked, onCd, Win("held.dwg"), Win("missing.dwg")}) {
    SCOPED_TRACE(tvx_to_utf8(path));
    std::string before = tvxtest::ReadFile(tvx_to_posix(path));
    EXPECT_EQ(Tvx_EmbedRemarks(path.c_str(), L"x", nullptr, nullptr), 0);
    // A refusal must leave the bytes untouched as well as return 0.
    EXPECT_EQ(tvxtest::ReadFile(tvx_to_posix(path)), before);
  }
  CloseHandle(held);
}

// Prepare returns 1 with State 3 when there is no backup, 1 when it is parked in the same folder,
// 2 when it is copied to the temporary folder and 0 when it is read-only. It returns 0 with State
// -1 when it refuses. Each keeper has its own block, so one is gone before the next begins.
TEST_F(RemarksTest, BackupKeeperChoosesWhereTheBackupWaits) {
  std::wstring path = Drawing("plan.dwg");
  std::wstring backup = Win("plan.BAK");
  {
    CTvxBakKeeper keeper;
    EXPECT_EQ(keeper.Prepare(path.c_str()), 1);
    EXPECT_EQ(keeper.State(), 3);
    EXPECT_EQ(keeper.Restore(), 0);  // nothing was saved: no backup to delete
  }
  tvxtest::WriteFile(dir_ + "/plan.BAK", "old");
  {
    CTvxBakKeeper keeper;
    EXPECT_EQ(keeper.Prepare(path.c_str()), 1);
    EXPECT_EQ(keeper.State(), 1);
    EXPECT_NE(keeper.ParkedPath().Find(L"TVX一時ﾌｧｲﾙ（削除可）plan.BAK.000"), -1);
    EXPECT_FALSE(fs::exists(dir_ + "/plan.BAK"));
    // Plays the part of the save, which leaves a new backup under the old name. Restore has to
    // replace it with the parked one.
    tvxtest::WriteFile(dir_ + "/plan.BAK", "made by the save");
    EXPECT_EQ(keeper.Restore(), 1);
    EXPECT_EQ(tvxtest::ReadFile(dir_ + "/plan.BAK"), "old");
  }
  chmod((dir_ + "/plan.BAK").c_str(), 0444);
  {
    CTvxBakKeeper keeper;
    EXPECT_EQ(keeper.Prepare(path.c_str()), 1);
    // The read-only backup is not parked, yet Restore reports 1 and its content is unchanged.
    EXPECT_EQ(keeper.State(), 0);
    EXPECT_EQ(keeper.Restore(), 1);
    EXPECT_EQ(tvxtest::ReadFile(dir_ + "/plan.BAK"), "old");
  }
  // A removable drive without room: the backup is copied to the temporary folder.
  TvxDrive stick;
  stick.root = dir_ + "/stick";
  stick.type = DRIVE_REMOVABLE;
  // The 12-byte backup would fit into these 1024 bytes, so its own size is not what sends it to
  // the temporary folder.
  stick.freeBytes = 1024;
  Drawing("plan.dwg", 840, 594, 2, stick.root);
  tvxtest::WriteFile(stick.root + "/plan.BAK", "stick backup");
  tvx_set_drive(L'F', stick);
  {
    CTvxBakKeeper keeper;
    EXPECT_EQ(keeper.Prepare(L"F:\\plan.dwg"), 1);
    EXPECT_EQ(keeper.State(), 2);
    EXPECT_EQ(tvxtest::ReadFile(tvx_to_posix(std::wstring(keeper.ParkedPath()))), "stick backup");
    tvxtest::WriteFile(stick.root + "/plan.BAK", "new");
    EXPECT_EQ(keeper.Restore(), 1);
    EXPECT_EQ(tvxtest::ReadFile(stick.root + "/plan.BAK"), "stick backup");
  }
  // A CD-ROM, a missing drive and an empty drawing: nothing is done.
  TvxDrive cd;
  cd.root = dir_ + "/cd";
  cd.type = DRIVE_CDROM;
  Drawing("plan.dwg", 840, 594, 2, cd.root);
  tvxtest::WriteFile(cd.root + "/plan.BAK", "cd");
  tvx_set_drive(L'E', cd);
  tvxtest::WriteFile(dir_ + "/empty.dwg", "");
  // Q: has no drive set, and the empty drawing has 0 bytes. The CD-ROM does hold a backup, so its
  // refusal comes from the drive.
  const std::wstring refused[] = {L"E:\\plan.dwg", L"Q:\\plan.dwg", Win("empty.dwg")};
  for (const std::wstring& p : refused) {
    CTvxBakKeeper keeper;
    EXPECT_EQ(keeper.Prepare(p.c_str()), 0) << tvx_to_utf8(p);
    EXPECT_EQ(keeper.State(), -1);
  }
}

TEST_F(RemarksTest, TempNamesRunOutAfter200) {
  // The function joins folder and name as they are, so the folder has to end in a backslash.
  std::wstring folder = tvx_to_windows(dir_) + L"\\";
  for (int i = 0; i < 200; ++i) {
    wchar_t name[16];
    swprintf(name, 16, L".%03d", i);
    EXPECT_EQ(Tvx_MakeTempName(folder.c_str(), L"a.BAK"), CString((folder + L"TVX一時ﾌｧｲﾙ（削除可）a.BAK" + name).c_str()));
    // Writing the file takes the name, so the next call must go one number higher, from .000 up to
    // .199.
    tvxtest::WriteFile(tvx_to_posix(folder + L"TVX一時ﾌｧｲﾙ（削除可）a.BAK" + name), "taken");
  }
  // With all 200 names taken the result is empty, which callers have to test before using it as a
  // path. The user is told in a message box.
  EXPECT_EQ(Tvx_MakeTempName(folder.c_str(), L"a.BAK"), CString());
  std::wstring t = tvx_transcript();
  EXPECT_NE(t.find(L"一時ﾌｧｲﾙが生成できませんでした。"), std::wstring::npos);
  EXPECT_NE(t.find(L"TVX一時ﾌｧｲﾙ（削除可）.000～.999 ]"), std::wstring::npos);
  EXPECT_NE(t.find(L"[UI] message box"), std::wstring::npos);
}

}  // namespace
