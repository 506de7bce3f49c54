// TEXTEDIT in the console host: the selected texts as lines of the multi-line editor, a
// dimension shown with its measured value, only changed lines written back, an emptied TEXT
// erased, and the close box's No discarding everything.
#include <gtest/gtest.h>

#include "text_run.h"

namespace texttest {
namespace {

// Runs the editor command on a small drawing through a script, then checks the strings in the DXF
// that the run saved and the text in its transcript. The scripts share kSelect, which picks the
// entities and waits, then go on with editor steps, close the editor and answer its question with
// yes or no. Texts come back through Run, while the dimension's own text is read from the same
// file by DimText.
std::string DimText(const std::string& path) {
  // Stands for an unreadable file as well as for a drawing without a dimension, so neither can
  // pass for the empty text the tests expect. With several dimensions the last one read would win.
  std::string out = "<none>";
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return out;
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* d = AcDbDimension::cast(e)) out = tvx_to_utf8(d->tvxDimensionTextConst());
    e->close();
  }
  delete it;
  ms->close();
  return out;
}

void Three(AcDbDatabase* db) {
  AddText(db, 0, 0, L"A", 5);
  AddText(db, 20, 0, L"B", 5);
  // The empty text makes the dimension show its measured length: x runs from 0 to 50, hence 50.00
  // in the editor.
  Append(db, new AcDbAlignedDimension(AcGePoint3d(0, 20, 0), AcGePoint3d(50, 20, 0), AcGePoint3d(25, 30, 0), L"",
                                      AcDbObjectId::kNull));
}

// The window from (-5,-5) to (60,40) takes in both texts and the dimension; the blank line ends
// the selection.
const std::string kSelect = "TE\n-5,-5\n60,40\n\n>> wait 400\n";

class TextEdit : public TextCommandTest {
 protected:
  static std::vector<std::wstring> Strings(const Saved& s) {
    std::vector<std::wstring> out;
    for (const SavedText& t : s.texts) out.push_back(t.text);
    return out;
  }
};

TEST_F(TextEdit, ChangedLinesAreWrittenAndAnEmptiedTextIsErased) {
  // Enter moves the edit on to the next line: AA replaces A, the empty string goes to B, and the
  // second Enter leaves B's line with the dimension untouched.
  Saved s = Run("textedit", Three,
                kSelect + ">> set 2001 AA\n>> vkey 2001 enter\n>> set 2001 \"\"\n>> vkey 2001 enter\n>> close\n"
                          ">> msgbox yes\n");
  EXPECT_EQ(Strings(s), (std::vector<std::wstring>{L"AA"})) << run_.transcript;
  // The unchanged dimension line is not written: the dimension keeps its empty text.
  EXPECT_EQ(DimText(run_.dxf), "");
  EXPECT_TRUE(Said("編集した内容に変更します。")) << run_.transcript;
}

TEST_F(TextEdit, NoDiscardsEveryCommittedLine) {
  Saved s = Run("textedit_no", Three, kSelect + ">> set 2001 AA\n>> vkey 2001 enter\n>> close\n>> msgbox no\n");
  EXPECT_EQ(Strings(s), (std::vector<std::wstring>{L"A", L"B"})) << run_.transcript;
}

TEST_F(TextEdit, EscapePutsTheLineBack) {
  // The answer is yes here, so the old strings can only come from Esc and not from discarding at
  // the close.
  Saved s = Run("textedit_escape", Three,
                kSelect + ">> set 2001 AA\n>> vkey 2001 esc\n>> vkey 2001 esc\n>> close\n>> msgbox yes\n");
  EXPECT_EQ(Strings(s), (std::vector<std::wstring>{L"A", L"B"})) << run_.transcript;
}

TEST_F(TextEdit, ADimensionShowsItsValueAndGoesBackAsThePlaceholder) {
  auto dim = [](AcDbDatabase* db) {
    Append(db, new AcDbAlignedDimension(AcGePoint3d(0, 20, 0), AcGePoint3d(50, 20, 0), AcGePoint3d(25, 30, 0), L"",
                                        AcDbObjectId::kNull));
  };
  Run("textedit_dim", dim, kSelect + ">> inspect \"Tolvex2019 ｴﾃﾞｨﾀ\"\n>> set 2001 R<50.00>mm\n>> close\n>> msgbox yes\n");
  EXPECT_TRUE(Said("Edit \"<50.00>\" id 2001 visible")) << run_.transcript;
  EXPECT_EQ(DimText(run_.dxf), "R<>mm");
}

TEST_F(TextEdit, ARegisteredStringGoesInAtTheCaretAndThePlacementIsStored) {
  // The count of 3 covers Param00 to Param02, and Param01 is left unset between the two registered
  // strings.
  const std::string setup =
      "(TVX_SETCFGCMN \"TvxText/TvxTextNum\" \"3\")\n(TVX_SETCFGCMN \"TvxText/Param00\" \"zz\")\n"
      "(TVX_SETCFGCMN \"TvxText/Param02\" \"φ\")\n(TVX_SETCFGCMN \"TvxTextSort\" \"1\")\n";
  Saved s = Run("textedit_insert", Three,
                setup + kSelect + ">> select 2002 φ\n>> close\n>> msgbox yes\n"
                                  "(list (TVX_GETCFGCMN \"TvxEditor/zoomed\") (TVX_GETCFGCMN \"TvxEditor/listw\"))\n");
  // The editor opened with all of line 1 selected: the string replaces it.
  EXPECT_EQ(Strings(s), (std::vector<std::wstring>{L"φ", L"B"})) << run_.transcript;
  // Only the start of the second value is matched: its opening quote shows that a width was
  // stored, whatever the number, since nil would print without one.
  EXPECT_TRUE(Said("(\"0\" \"")) << run_.transcript;
}

TEST_F(TextEdit, WideModeGoesOnToTheNextLine) {
  // BB is never confirmed with Enter, so closing with yes has to take in the line still being
  // edited.
  Saved s = Run("textedit_wide", Three,
                kSelect + ">> menu 2201\n>> set 2004 AA\n>> vkey 2004 enter\n>> set 2004 BB\n>> close\n>> msgbox yes\n");
  EXPECT_EQ(Strings(s), (std::vector<std::wstring>{L"AA", L"BB"})) << run_.transcript;
  EXPECT_EQ(DimText(run_.dxf), "");
}

TEST_F(TextEdit, TheAboutBoxNamesTheEditor) {
  Run("textedit_about", Three,
      kSelect + ">> menu 57664\n>> inspect \"ﾊﾞｰｼﾞｮﾝ情報(Tolvexｴﾃﾞｨﾀ)\"\n>> ok\n>> close\n>> msgbox no\n");
  EXPECT_TRUE(Said("Static \"Tolvex 2019 ｴﾃﾞｨﾀ Ver.3.0 \" id 3012")) << run_.transcript;
}

}  // namespace
}  // namespace texttest
