/*
 * Runs host commands for attributes, multiline text, the block editor, the shell and palette
 * edits, and compares what they leave behind. Many tests are tables: a row prepares a drawing,
 * feeds its script, then reads the entities back as strings and checks them with the transcript or
 * a system variable. In a script a newline is Enter, and a line starting with >> answers a dialog,
 * presses Esc or makes a palette edit. Token tests pass the first answers through acedCommandS and
 * take any remaining ones from the event stream, which must therefore be filled beforehand.
 */
#include "hostcmds_fixture.h"
#include "ed/propedit.h"

using hctest::Drawing;
using hctest::FreshDrawing;
using hctest::HostCmdTest;
using hctest::Type;

namespace {

// A block "TAGS" with a line and two attribute definitions (NO "1", NAME "bolt"), placed twice.
void TwoTaggedReferences() {
  // An ASSERT in here leaves this helper, not the calling test, so callers compare Values() with
  // the expected start before they go on.
  FreshDrawing();
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(hctest::Db()->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* r = new AcDbBlockTableRecord;
  r->setName(L"TAGS");
  AcDbObjectId rid;
  // The table owns the record after add, and the record stays open for the definitions below
  // although the table is closed.
  bt->add(rid, r);
  bt->close();
  for (AcDbEntity* e : std::vector<AcDbEntity*>{
           new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)),
           new AcDbAttributeDefinition(AcGePoint3d(0, 1, 0), L"1", L"NO", L"番号"),
           new AcDbAttributeDefinition(AcGePoint3d(0, 3, 0), L"bolt", L"NAME", L"名称")}) {
    // Appending hands the entity to the database, so it is closed afterwards and never deleted
    // here.
    r->appendAcDbEntity(e);
    e->close();
  }
  r->close();
  // Each insert answers scale 1, Enter for the second scale and rotation 0, then one value for
  // each definition. The first reference gets A1 and keeps the default bolt; the second keeps the
  // default 1 and gets "bolt M6", whose blank must not end the answer.
  Type(L"-INSERT TAGS 0,0 1\n\n0\nA1\n\n-INSERT TAGS 20,0 1\n\n0\n\nbolt M6\n");
  // Emptied so that a later message check cannot be satisfied by output of the inserts.
  tvx_transcript_clear();
}

// Each reference's attributes as "TAG=value" in drawing order.
std::vector<std::string> Values() {
  std::vector<std::string> out;
  // References come out in drawing order, and one without attributes still adds an empty string,
  // so the size of the result is the number of references.
  tvxtest::ForEachEntity(hctest::Db(), [&](AcDbEntity* e) {
    auto* ref = AcDbBlockReference::cast(e);
    if (!ref) return;
    std::string s;
    AcDbObjectIterator* ai = ref->attributeIterator();
    for (; ai && !ai->done(); ai->step()) {
      AcDbAttribute* a = nullptr;
      // An attribute that cannot be opened is left out; the loop still steps on to the next one.
      if (acdbOpenObject(a, ai->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      s +=
          (s.empty() ? "" : " ") + hctest::Narrow(a->tagConst()) + "=" + hctest::Narrow(a->textStringConst());
      a->close();
    }
    // The iterator belongs to the caller and is released here for each reference.
    delete ai;
    out.push_back(s);
  });
  return out;
}

// A row may stop after the expected values: message then stays null and diastat stays -1, and the
// loops skip those checks.
struct AttCase {
  const char* name;
  std::wstring script;
  std::vector<std::string> after;  // the attribute values after the command
  const char* message = nullptr;   // expected in the transcript
  int diastat = -1;                // DIASTAT afterwards (-1: not checked; it starts at 5)
};

// The tests start from 5 because OK leaves 1 and Cancel leaves 0, so a 5 found afterwards shows
// that no dialog was closed.
void SetDiastat(int v) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(v);
  tvx_sysvar_set_internal(L"DIASTAT", &rb);
}
}  // namespace

// L and LAST pick the second reference, since it was inserted last, so the dialog rows leave the
// first one alone. In the dialogs 1001 addresses NO and 1002 addresses NAME.
TEST_F(HostCmdTest, AttEditChangesValuesAndUndoRestoresThem) {
  const std::vector<std::string> before = {"NO=A1 NAME=bolt", "NO=1 NAME=bolt M6"};
  // In the row for both references ALL and an Enter close the selection, then four answers follow
  // in drawing order: B2, Enter to keep bolt, Enter to keep 1, and nut. The global form replaces
  // part of a value, so "bolt M6" becomes "screw M6" and the two changed attributes are reported
  // as 2.
  const std::vector<AttCase> cases = {
      {"typed: the dialog's OK applies its values",
       L"ATTEDIT L\n>> set 1001 X9\n>> ok\n",
       {"NO=A1 NAME=bolt", "NO=X9 NAME=bolt M6"},
       nullptr,
       1},
      {"typed: OK without changes", L"ATTEDIT LAST\n>> ok\n", before, nullptr, 1},
      {"typed: the dialog's Cancel changes nothing", L"ATTEDIT L\n>> set 1001 Q1\n>> cancel\n", before,
       nullptr, 0},
      {"typed: Esc in the dialog is Cancel", L"ATTEDIT L\n>> set 1001 Q1\n>> esc\n", before, nullptr, 0},
      {"typed: an unanswered dialog ends as Cancel", L"ATTEDIT L\n", before,
       "[UI] dialog \"属性編集\" not answered: Cancel", 0},
      {"typed EATTEDIT",
       L"EATTEDIT L\n>> set 1002 nut\n>> set 1001 7\n>> ok\n",
       {"NO=A1 NAME=bolt", "NO=7 NAME=nut"},
       nullptr,
       1},
      {"-ATTEDIT Yes, both references",
       L"-ATTEDIT\nY\nALL\n\nB2\n\n\nnut\n",
       {"NO=B2 NAME=bolt", "NO=1 NAME=nut"}},
      {"-ATTEDIT Enter means one by one",
       L"-ATTEDIT\n\nL\n\n\nwasher\n",
       {"NO=A1 NAME=bolt", "NO=1 NAME=washer"}},
      {"global replacement",
       L"-ATTEDIT\nN\nbolt\nscrew\nALL\n\n",
       {"NO=A1 NAME=screw", "NO=1 NAME=screw M6"},
       "2 個の属性を変更しました。"},
      {"bad answer asks again",
       L"-ATTEDIT\nQ\nN\nM6\nM8\nALL\n\n",
       {"NO=A1 NAME=bolt", "NO=1 NAME=bolt M8"},
       "オプション キーワードが無効です。"},
      {"empty search text asks again",
       L"-ATTEDIT\nN\n\nA\nZ\nALL\n\n",
       {"NO=Z1 NAME=bolt", "NO=1 NAME=bolt M6"},
       "空の文字列は置き換えできません。"},
      {"Esc at the selection changes nothing", L"ATTEDIT\n>> esc\n", before, "*キャンセル*", 5},
      {"Esc in the global form changes nothing", L"-ATTEDIT\nN\nbolt\n>> esc\n", before, "*キャンセル*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row starts from newly built references, so no row sees the edits or the undo of the
    // one before.
    TwoTaggedReferences();
    ASSERT_EQ(Values(), before);
    std::vector<std::string> drawing = Drawing();
    SetDiastat(5);
    Type(c.script);
    std::string log = hctest::Narrow(tvx_transcript());
    EXPECT_EQ(Values(), c.after) << log;
    // This listing must stay the same even when values change: an attribute edit may not add,
    // remove or move what it shows.
    EXPECT_EQ(Drawing(), drawing);
    if (c.message) {
      EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
    if (c.diastat >= 0) {
      EXPECT_EQ(tvx_sysvar_int(L"DIASTAT"), c.diastat);
    }
    // One U must take back the whole command, including rows where both references changed. Rows
    // without a change are not undone.
    if (c.after != before) {
      Type(L"U\n");
      EXPECT_EQ(Values(), before);
    }
  }
}

// The forms modules send: acedInitDialog then ".ATTEDIT" "LAST", or ".EATTEDIT" "LAST"; the dialog's
// answers come from the stream. Without acedInitDialog ATTEDIT asks on the command line.
TEST_F(HostCmdTest, AttributeDialogThroughCommandTokens) {
  // The first reference has the same values in both lists because LAST picks the second one.
  const std::vector<std::string> before = {"NO=A1 NAME=bolt", "NO=1 NAME=bolt M6"};
  const std::vector<std::string> changed = {"NO=A1 NAME=bolt", "NO=Z NAME=bolt M6"};
  struct TokCase {
    const char* name;
    bool initDialog;
    bool otherCommandFirst;  // a command between acedInitDialog and ATTEDIT takes the request away
    const wchar_t* command;
    std::wstring stream;
    std::vector<std::string> after;
    int diastat;  // 5: unchanged
  };
  // The command-line rows answer with Z for NO, and the last Enter keeps NAME. The dialog rows use
  // >> lines instead, so a row that took the wrong route would not get the answers it expects.
  const std::vector<TokCase> cases = {
      {"after acedInitDialog: dialog, OK", true, false, L".ATTEDIT", L">> set 1001 Z\n>> ok\n", changed, 1},
      {"after acedInitDialog: dialog, Cancel", true, false, L".ATTEDIT", L">> set 1001 Z\n>> cancel\n",
       before, 0},
      {"after acedInitDialog: no answer is Cancel", true, false, L"_.ATTEDIT", L"", before, 0},
      {"without it: one by one on the command line", false, false, L".ATTEDIT", L"\nZ\n\n", changed, 5},
      {"another command clears the request", true, true, L".ATTEDIT", L"\nZ\n\n", changed, 5},
      {"EATTEDIT: always the dialog", false, false, L".EATTEDIT", L">> set 1001 Z\n>> ok\n", changed, 1},
      {"EATTEDIT: Cancel", true, false, L".EATTEDIT", L">> cancel\n", before, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TwoTaggedReferences();
    SetDiastat(5);
    tvx_events_clear();
    // The tokens end after LAST, so the remaining answers have to be waiting in the stream before
    // the command starts.
    tvx_events_push(c.stream);
    // This comes after the setup on purpose: the setup runs -INSERT, and a command run in between
    // uses up the request, as the REDRAW row shows.
    if (c.initDialog) acedInitDialog(true);
    if (c.otherCommandFirst) {
      ASSERT_EQ(acedCommandS(RTSTR, L"REDRAW", RTNONE), RTNORM);
    }
    EXPECT_EQ(acedCommandS(RTSTR, c.command, RTSTR, L"LAST", RTNONE), RTNORM)
        << hctest::Narrow(tvx_transcript());
    EXPECT_EQ(Values(), c.after) << hctest::Narrow(tvx_transcript());
    EXPECT_EQ(tvx_sysvar_int(L"DIASTAT"), c.diastat);
    // The undo is typed like any other command, and must also work for a change made through
    // tokens.
    if (c.after != before) {
      Type(L"U\n");
      EXPECT_EQ(Values(), before);
    }
  }
}

TEST_F(HostCmdTest, AttributeDialogNeedsAReferenceWithAttributes) {
  TwoTaggedReferences();
  // The line is now the last object, so L picks something that is not a block reference.
  Type(L"LINE 50,50 60,60\n\n");
  std::vector<std::string> drawing = Drawing();
  SetDiastat(5);
  // The message must come from ATTEDIT itself and not from the preparation.
  tvx_transcript_clear();
  Type(L"ATTEDIT L\n");
  EXPECT_NE(hctest::Narrow(tvx_transcript()).find("ブロック参照が選択されていません。"), std::string::npos)
      << hctest::Narrow(tvx_transcript());
  EXPECT_EQ(tvx_sysvar_int(L"DIASTAT"), 5);  // no dialog was shown
  EXPECT_EQ(Drawing(), drawing);
}

TEST_F(HostCmdTest, GuiOnlyCommandsRunAndChangeNothing) {
  Type(L"LINE 0,0 10,0\n\n");
  std::vector<std::string> before = Drawing();
  // The scripts mix the prefixes ' (transparent), . (built-in command) and _ (untranslated name),
  // as well as upper and lower case in the toolbar name.
  for (const wchar_t* script : {L"-TOOLBAR\nTvx2002_0\n\n", L"-TOOLBAR\nTVX2002_0\nT\n\n", L"'DDSTYLE\n",
                                L".DDIM\n", L"'_.DDSELECT\n", L".PREVIEW\n", L"GRAPHSCR\n"}) {
    SCOPED_TRACE(hctest::Narrow(script));
    tvx_events_clear();
    tvx_events_push(script);
    // RTNORM shows that the loop ran through the pushed answers; the drawing must list the same
    // entities afterwards.
    EXPECT_EQ(tvx_command_loop(true), RTNORM) << hctest::Narrow(tvx_transcript());
    EXPECT_EQ(Drawing(), before);
  }
  // The same command in token form, where the empty string stands for Enter.
  ASSERT_EQ(acedCommandS(RTSTR, L"-TOOLBAR", RTSTR, L"Tvx2002_0", RTSTR, L"", RTNONE), RTNORM);
  EXPECT_EQ(Drawing(), before);
}

namespace {
// The block loses its NAME definition and gains MAT "steel".
void RedefineTags() {
  // Only the block's definitions change here. The attributes of the references already placed keep
  // their old tags and values until ATTSYNC runs, and the test checks that first.
  AcDbBlockTable* bt = nullptr;
  AcDbBlockTableRecord* r = nullptr;
  ASSERT_EQ(hctest::Db()->getBlockTable(bt, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(bt->getAt(L"TAGS", r, AcDb::kForWrite), Acad::eOk);
  // The table can be closed as soon as the record is open, because the record is held open on its
  // own.
  bt->close();
  AcDbBlockTableRecordIterator* it = nullptr;
  r->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForWrite) != Acad::eOk) continue;
    auto* d = AcDbAttributeDefinition::cast(e);
    // The cast gives null for the line of the block, so the tag is read from attribute definitions
    // alone.
    if (d && std::wstring(d->tagConst()) == L"NAME") e->erase();
    e->close();
  }
  delete it;
  // A reference that gains this attribute gets steel, the default value of the definition.
  AcDbEntity* mat = new AcDbAttributeDefinition(AcGePoint3d(0, 5, 0), L"steel", L"MAT", L"材質");
  r->appendAcDbEntity(mat);
  mat->close();
  r->close();
}
}  // namespace

// Syncing keeps the value of a tag that still exists, drops a tag without a definition and adds a
// new one with its default. So A1 and 1 survive, both NAME values go and MAT=steel appears twice.
TEST_F(HostCmdTest, AttSyncFollowsTheDefinitions) {
  const std::vector<std::string> before = {"NO=A1 NAME=bolt", "NO=1 NAME=bolt M6"};
  const std::vector<std::string> synced = {"NO=A1 MAT=steel", "NO=1 MAT=steel"};
  // The point 25,0 lies on the second reference's line, which runs from x = 20 to 30, and 5,0 lies
  // on the first one's. Picking one reference still syncs every reference of its block. The name
  // is found in lower case too.
  const std::vector<AttCase> cases = {
      {"by name", L"ATTSYNC\nN\nTAGS\nY\n", synced},
      {"by selection, Enter confirms", L".ATTSYNC\nS\n25,0\n\n", synced},
      {"unknown name asks again", L"ATTSYNC\nN\nNOPE\nN\ntags\nY\n", synced,
       "ブロック NOPE は見つかりません。"},
      {"a miss asks again", L"ATTSYNC\nS\n100,100\nS\n5,0\nY\n", synced,
       "ブロック参照が選択されていません。"},
      {"No changes nothing", L"ATTSYNC\nN\nTAGS\nN\n", before},
      {"Esc changes nothing", L"ATTSYNC\nN\nTAGS\n>> esc\n", before, "*キャンセル*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TwoTaggedReferences();
    RedefineTags();
    // Proves that the redefinition alone did not reach the references; otherwise the rows would
    // pass without ATTSYNC doing anything.
    ASSERT_EQ(Values(), before);
    std::vector<std::string> drawing = Drawing();
    Type(c.script);
    std::string log = hctest::Narrow(tvx_transcript());
    EXPECT_EQ(Values(), c.after) << log;
    EXPECT_EQ(Drawing(), drawing);
    if (c.message) {
      EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
    // The undo must bring back the removed NAME attributes with their own values, bolt and "bolt
    // M6", not with the default.
    if (c.after != before) {
      Type(L"U\n");
      EXPECT_EQ(Values(), before);
    }
  }
}

namespace {
// The multiline texts of model space: contents, location, width, height.
std::vector<std::string> MTexts() {
  // Other entities are skipped, so an empty list means that no multiline text exists.
  std::vector<std::string> out;
  tvxtest::ForEachEntity(hctest::Db(), [&](AcDbEntity* e) {
    if (auto* m = AcDbMText::cast(e))
      out.push_back(hctest::Narrow(m->contentsConst()) + " @" + hctest::P(m->location()) +
                    " w=" + hctest::N(m->width()) + " h=" + hctest::N(m->textHeight()));
  });
  return out;
}
}  // namespace

// The location is the upper left of the box whichever corner comes first: 40,5 and 10,20 give
// 10,20 and a width of 30. Each typed line is joined to the next with \P, and an empty line ends
// the text.
TEST_F(HostCmdTest, TypedMTextTakesCornersAndLines) {
  struct MCase {
    const char* name;
    std::wstring script;
    std::vector<std::string> after;
    const char* message = nullptr;
  };
  // In the zero-width row both corners have x = 0; only the second corner is asked for again, and
  // 5,-5 then gives a width of 5.
  const std::vector<MCase> cases = {
      {"two lines", L"MTEXT\n10,20\n40,5\n第一行\nline 2\n\n", {"第一行\\Pline 2 @10,20,0 w=30 h=2.5"}},
      {"corners in any order", L"MTEXT\n40,5\n10,20\nA B\n\n", {"A B @10,20,0 w=30 h=2.5"}},
      {"zero width asks again", L"MTEXT\n0,0\n0,9\n5,-5\nx\n\n", {"x @0,0,0 w=5 h=2.5"}, "幅が 0 です。"},
      {"no text, no object", L"MTEXT\n0,0\n5,-5\n\n", {}},
      {"Esc in the text changes nothing", L"MTEXT\n0,0\n5,-5\nabc\n>> esc\n", {}, "*キャンセル*"},
      {"Esc at a corner changes nothing", L"MTEXT\n0,0\n>> esc\n", {}, "*キャンセル*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDrawing();
    Type(c.script);
    std::string log = hctest::Narrow(tvx_transcript());
    EXPECT_EQ(MTexts(), c.after) << log;
    if (c.message) {
      EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
    // A single U removes the text. Rows that make nothing have nothing to undo.
    if (!c.after.empty()) {
      Type(L"U\n");
      EXPECT_TRUE(MTexts().empty());
    }
  }
}

namespace {
// Every property the options at the second corner set: justification, rotation (degrees), line
// spacing (style/factor), style, and the columns kept in their embedded form (type count width
// gutter height).
std::vector<std::string> MTextsFull() {
  std::vector<std::string> out;
  tvxtest::ForEachEntity(hctest::Db(), [&](AcDbEntity* e) {
    auto* m = AcDbMText::cast(e);
    if (!m) return;
    // The name stays empty if the style cannot be opened, which would show up as a mismatch in the
    // row.
    std::string style;
    AcDbTextStyleTableRecord* st = nullptr;
    if (acdbOpenObject(st, m->textStyle(), AcDb::kForRead) == Acad::eOk) {
      style = hctest::Narrow(st->getName());
      st->close();
    }
    std::string s = hctest::Narrow(m->contentsConst()) + " @" + hctest::P(m->location()) + " w=" +
                    hctest::N(m->width()) + " h=" + hctest::N(m->textHeight()) + " a=" +
                    std::to_string(int(m->attachment())) + " rot=" + hctest::N(m->rotation() * 180 / M_PI) +
                    " ls=" + std::to_string(int(m->lineSpacingStyle())) + "/" + hctest::N(m->lineSpacingFactor()) +
                    " st=" + style;
    // Group 101 starts the embedded part. The same codes also occur before it with other meanings,
    // so nothing is collected until it has been seen.
    bool embedded = false;
    std::string cols;
    // The numbers appear in the order in which the groups are kept, with height first: "50 1 2 45
    // 10" is height 50, type 1, count 2, column width 45 and gutter 10.
    for (const TvxDxfItem& it : m->tvxKeptGroups()) {
      if (it.code == 101) embedded = true;
      if (!embedded) continue;
      if (it.code == 71 || it.code == 72) cols += " " + std::to_string(it.i);
      if (it.code == 44 || it.code == 45 || it.code == 41) cols += " " + hctest::N(it.v[0]);
    }
    out.push_back(s + (cols.empty() ? "" : " cols" + cols));
  });
  return out;
}
}  // namespace

// -MTEXT takes the host's options at its second corner; an option's answers apply to the text made.
TEST_F(HostCmdTest, MTextOptionsAtTheSecondCornerSetTheText) {
  // In the rotation row the diagonal 20,20 is measured along axes turned by 30 degrees: 20 * 0.866
  // + 20 * 0.5 = 27.32 is the width, and 20 * 0.866 - 20 * 0.5 = 7.32 is the height. Going that
  // height along the turned up axis from 0,0 gives the upper left corner -3.66,6.34.
  struct MCase {
    const char* name;
    std::wstring script;
    std::vector<std::string> after;
    const char* message = nullptr;
  };
  // The ending shared by rows that touch neither line spacing nor style.
  const std::string plain = " ls=1/1 st=Standard";
  // A spacing typed as a distance is stored as a factor of 5/3 of the text height: 6.25 / (2.5 * 5
  // / 3) = 1.5. Two static columns in a total width of 100 with a gutter of 10 are (100 - 10) / 2
  // = 45 wide. J moves the location to the named point of the box, so MC of 0,0 and 40,-10 is
  // 20,-5.
  const std::vector<MCase> cases = {
      {"rotation: the box is taken along the rotated axes", L"-MTEXT\n0,0\nR\n30\n20,20\nabc\n\n",
       {"abc @-3.660254038,6.339745962,0 w=27.320508076 h=2.5 a=1 rot=30" + plain}},
      {"height, also the next default", L"MTEXT\n0,0\nH\n5\n40,-10\nx\n\n",
       {"x @0,0,0 w=40 h=5 a=1 rot=0" + plain}},
      {"justification: its point of the box", L"MTEXT\n0,0\nJ\nMC\n40,-10\nx\n\n",
       {"x @20,-5,0 w=40 h=2.5 a=5 rot=0" + plain}},
      {"bottom right of corners in any order", L"MTEXT\n40,-10\nJ\nBR\n0,0\nx\n\n",
       {"x @40,-10,0 w=40 h=2.5 a=9 rot=0" + plain}},
      {"width: the first corner is the insertion point", L"MTEXT\n10,10\nW\n25\nx\n\n",
       {"x @10,10,0 w=25 h=2.5 a=1 rot=0" + plain}},
      {"line spacing by a factor, exactly", L"MTEXT\n0,0\nL\nE\n2x\n40,-10\nx\n\n",
       {"x @0,0,0 w=40 h=2.5 a=1 rot=0 ls=2/2 st=Standard"}},
      {"line spacing by a distance; out of range asks again", L"MTEXT\n0,0\nL\n\n5x\n6.25\n40,-10\nx\n\n",
       {"x @0,0,0 w=40 h=2.5 a=1 rot=0 ls=1/1.5 st=Standard"}, "値は 0.25x から 4x の範囲で入力してください。"},
      {"an unknown style asks again", L"MTEXT\n0,0\nS\nNOPE\nBIG\n40,-10\nx\n\n",
       {"x @0,0,0 w=40 h=2.5 a=1 rot=0 ls=1/1 st=BIG"}, "文字スタイル \"NOPE\" が見つかりません。"},
      {"static columns", L"MTEXT\n0,0\nC\nS\n100\n2\n10\n50\nx\n\n",
       {"x @0,0,0 w=45 h=2.5 a=1 rot=0" + plain + " cols 50 1 2 45 10"}},
      {"dynamic columns of manual height", L"MTEXT\n0,0\nC\nD\n40\n\nN\n30\nx\n\n",
       {"x @0,0,0 w=40 h=2.5 a=1 rot=0" + plain + " cols 30 2 1 40 12.5"}},
      {"no columns goes back to the corner", L"MTEXT\n0,0\nC\nN\n40,-10\nx\n\n",
       {"x @0,0,0 w=40 h=2.5 a=1 rot=0" + plain}},
      {"Esc in an option changes nothing", L"MTEXT\n0,0\nH\n>> esc\n", {}, "*キャンセル*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDrawing();
    // Each new drawing gets the style BIG, so that the style row has a valid answer to give after
    // NOPE is refused.
    AcDbTextStyleTable* tbl = nullptr;
    ASSERT_EQ(hctest::Db()->getTextStyleTable(tbl, AcDb::kForWrite), Acad::eOk);
    auto* big = new AcDbTextStyleTableRecord;
    big->setName(L"BIG");
    tbl->add(big);
    big->close();
    tbl->close();
    Type(c.script);
    std::string log = hctest::Narrow(tvx_transcript());
    std::vector<std::string> got = MTextsFull();
    EXPECT_EQ(got, c.after) << log;
    if (c.message) EXPECT_NE(log.find(c.message), std::string::npos) << log;
  }
  // The height typed is the next text's default.
  FreshDrawing();
  // The second command answers the corners alone and must still come out with height 4.
  Type(L"MTEXT\n0,0\nH\n4\n40,-10\nx\n\nMTEXT\n0,0\n40,-10\ny\n\n");
  EXPECT_EQ(MTexts(), (std::vector<std::string>{"x @0,0,0 w=40 h=4", "y @0,0,0 w=40 h=4"}));
}

// Columns made by -MTEXT are read back as columns by another reader.
TEST_F(HostCmdTest, MTextColumnsReachOtherReaders) {
  FreshDrawing();
  // A total width of 100 with 3 columns and two gutters of 5 leaves (100 - 2 * 5) / 3 = 30 for
  // each column, the width expected in the output below.
  Type(L"MTEXT\n0,0\nC\nS\n100\n3\n5\n40\nA\nB\n\n");
  std::string path = tvxtest::SandboxDir() + "/mtext_columns.dxf";
  ASSERT_EQ(hctest::Db()->saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);
  std::string out;
  // The script receives the path as its first argument. A nonzero exit stops the test and shows
  // what the script printed.
  ASSERT_EQ(tvxtest::RunEzdxf("mtext_columns", R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for m in doc.modelspace().query("MTEXT"):
    c = m.columns
    print("%d %d %g %g %g" % (int(c.column_type), c.count, c.width, c.gutter_width, c.defined_height))
)PY", path, out), 0) << out;
  EXPECT_EQ(out, "1 3 30 5 40\n");
}

namespace {
// The attribute definitions of model space: tag, prompt, value, style, flags and placement.
std::vector<std::string> AttDefs(AcDbDatabase* db = hctest::Db()) {
  // The database is a parameter so that the same listing can be taken from a file read back and
  // compared with the original.
  std::vector<std::string> out;
  tvxtest::ForEachEntity(db, [&](AcDbEntity* e) {
    if (auto* d = AcDbAttributeDefinition::cast(e)) {
      std::string style;
      AcDbTextStyleTableRecord* st = nullptr;
      if (acdbOpenObject(st, d->textStyle(), AcDb::kForRead) == Acad::eOk) {
        const ACHAR* n = nullptr;
        st->getName(n);
        style = hctest::Narrow(n ? n : L"");
        st->close();
      }
      // A letter appears for each mode that is on, always in the order I, C, V, P, L.
      std::string flags = std::string(d->isInvisible() ? "I" : "") + (d->isConstant() ? "C" : "") +
                          (d->isVerifiable() ? "V" : "") + (d->isPreset() ? "P" : "") +
                          (d->lockPositionInBlock() ? "L" : "");
      std::string s = hctest::Narrow(d->tagConst()) + " '" + hctest::Narrow(d->promptConst()) + "' '" +
                      hctest::Narrow(d->textStringConst()) + "' " + style + " " + flags +
                      " j=" + std::to_string(int(d->horizontalMode())) + "/" +
                      std::to_string(int(d->verticalMode())) + " @" + hctest::P(d->position());
      // A left baseline text is placed by its position alone; for every other justification the
      // alignment point is what the user typed.
      if (!d->isDefaultAlignment()) s += " al=" + hctest::P(d->alignmentPoint());
      // The height of aligned text follows from its two points and its contents instead of being
      // typed, so it is left out here.
      if (d->horizontalMode() != AcDb::kTextAlign) s += " h=" + hctest::N(d->height());
      // Rotation is listed in radians, so a typed 90 appears as 1.570796327.
      s += " rot=" + hctest::N(d->rotation());
      out.push_back(s);
    }
  });
  return out;
}

// A style "FIX" of fixed height 7.
void AddFixedHeightStyle() {
  AcDbTextStyleTable* tbl = nullptr;
  ASSERT_EQ(hctest::Db()->getTextStyleTable(tbl, AcDb::kForWrite), Acad::eOk);
  auto* r = new AcDbTextStyleTableRecord;
  r->setName(L"FIX");
  // A text size other than 0 fixes the height, and commands that use the style then skip the
  // height prompt.
  r->setTextSize(7);
  tbl->add(r);
  r->close();
  tbl->close();
}

// Runs the token list; the result of acedCommandS.
int RunTokens(const std::vector<std::wstring>& tokens) {
  // Every token becomes a list of one element that is hooked onto the tail, so a list of any
  // length can be built at run time. An empty string stands for Enter.
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (const auto& t : tokens) {
    resbuf* rb = acutBuildList(RTSTR, t.c_str(), RTNONE);
    if (!head) {
      head = rb;
    } else {
      tail->rbnext = rb;
    }
    tail = rb;
  }
  int rc = acedCmdS(head);
  // Releasing the head frees the whole chain, so this must come after the command has read it.
  acutRelRb(head);
  return rc;
}
}  // namespace

// "_.-ATTDEF" "" tag prompt value "S" style ["J" kw] "NON" point ["NON" point] [height] [rotation].
TEST_F(HostCmdTest, AttDefTakesTheTokenFormsOfEveryJustification) {
  // The tokens must match the prompts one for one, since a prompt that is skipped or added shifts
  // the meaning of all later tokens.
  struct DefCase {
    const char* name;
    std::vector<std::wstring> tokens;
    std::string made;  // "" when nothing is made
    const char* message = nullptr;
  };
  // The position is the baseline start worked out from the typed point. For TR at 1,2 with height
  // 2 the baseline is 2 lower, at 1,0. For MC at 50,50 with height 5, turned by 90 degrees, half
  // the height points along +X and gives 52.5,50. With the fixed-height style the 30 is read as
  // the rotation, which is 0.5236 radians.
  const std::vector<DefCase> cases = {
      {"left baseline: no J, height and rotation; the tag in capitals",
       {L"_.-ATTDEF", L"", L"no", L"番号", L"1", L"S", L"Standard", L"NON", L"10,20", L"3.15", L"0"},
       "NO '番号' '1' Standard L j=0/0 @10,20,0 h=3.15 rot=0"},
      {"middle centre, rotated",
       {L"_.-ATTDEF", L"", L"TITLE", L"題名", L"", L"S", L"Standard", L"J", L"MC", L"NON", L"50,50", L"5",
        L"90"},
       "TITLE '題名' '' Standard L j=1/2 @52.5,50,0 al=50,50,0 h=5 rot=1.570796327"},
      {"top right",
       {L"_.-ATTDEF", L"", L"A", L"p", L"", L"S", L"", L"J", L"TR", L"NON", L"1,2", L"2", L"0"},
       "A 'p' '' Standard L j=2/3 @1,0,0 al=1,2,0 h=2 rot=0"},
      {"bottom left",
       {L"_.-ATTDEF", L"", L"B", L"p", L"", L"S", L"", L"J", L"BL", L"NON", L"1,2", L"2", L"0"},
       "B 'p' '' Standard L j=0/1 @1,2,0 al=1,2,0 h=2 rot=0"},
      {"right on the baseline",
       {L"_.-ATTDEF", L"", L"R", L"p", L"", L"S", L"", L"J", L"R", L"NON", L"1,2", L"2", L"0"},
       "R 'p' '' Standard L j=2/0 @1,2,0 al=1,2,0 h=2 rot=0"},
      {"middle (M)",
       {L"_.-ATTDEF", L"", L"M", L"p", L"", L"S", L"", L"J", L"M", L"NON", L"1,2", L"2", L"0"},
       "M 'p' '' Standard L j=4/0 @1,1,0 al=1,2,0 h=2 rot=0"},
      {"fit: two points and a height, no rotation",
       {L"_.-ATTDEF", L"", L"F", L"p", L"v", L"S", L"Standard", L"J", L"F", L"NON", L"0,0", L"NON", L"40,0",
        L"2.5"},
       "F 'p' 'v' Standard L j=5/0 @0,0,0 al=40,0,0 h=2.5 rot=0"},
      {"aligned: two points only",
       {L"_.-ATTDEF", L"", L"AL", L"p", L"ABC", L"S", L"Standard", L"J", L"A", L"NON", L"0,0", L"NON",
        L"0,30"},
       "AL 'p' 'ABC' Standard L j=3/0 @0,0,0 al=0,30,0 rot=1.570796327"},
      {"a style of fixed height asks no height",
       {L"_.-ATTDEF", L"", L"FX", L"p", L"", L"S", L"FIX", L"NON", L"5,5", L"30"},
       "FX 'p' '' FIX L j=0/0 @5,5,0 h=7 rot=0.523598776"},
      {"an unknown style is refused and asked again",
       {L"_.-ATTDEF", L"", L"U", L"p", L"", L"S", L"NOPE", L"NON", L"5,5", L"2", L"0"},
       "U 'p' '' Standard L j=0/0 @5,5,0 h=2 rot=0",
       "文字スタイル \"NOPE\" が見つかりません。"},
      {"a wrong justification is asked again",
       {L"_.-ATTDEF", L"", L"W", L"p", L"", L"J", L"XX", L"BR", L"NON", L"3,4", L"2", L"0"},
       "W 'p' '' Standard L j=2/1 @3,4,0 al=3,4,0 h=2 rot=0",
       "オプション キーワードが無効です。"},
      {"Esc before the point makes nothing", {L"_.-ATTDEF", L"", L"E", L"p", L"", L"S", L"Standard"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The current document is closed and a new one opened, so the drawing of one row is not
    // carried into the next.
    if (AcApDocument* d = acDocManager->curDocument()) tvx_doc_close(d);
    tvx_doc_new();
    AddFixedHeightStyle();
    tvx_transcript_clear();
    tvx_events_clear();
    tvx_events_push(L">> esc\n");  // whatever the tokens leave unanswered is cancelled
    int rc = RunTokens(c.tokens);
    std::string log = hctest::Narrow(tvx_transcript());
    std::vector<std::string> defs = AttDefs();
    if (c.made.empty()) {
      EXPECT_EQ(rc, RTCAN);
      EXPECT_TRUE(defs.empty()) << log;
      // A cancelled row has made nothing, so the file round trip and the undo are skipped.
      continue;
    }
    EXPECT_EQ(rc, RTNORM) << log;
    EXPECT_EQ(defs, std::vector<std::string>{c.made}) << log;
    if (c.message) {
      EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
    std::string path = tvxtest::SandboxDir() + "/attdef.dwg";
    ASSERT_EQ(hctest::Db()->saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);
    {
      // The second database starts without default contents and without a document, as readDwgFile
      // needs. The braces end its life before the undo.
      AcDbDatabase other(false, true);
      ASSERT_EQ(other.readDwgFile(tvx_from_utf8(path).c_str()), Acad::eOk);
      // Comparing the listings checks that tag, prompt, value, style, modes and placement all
      // survive the file.
      EXPECT_EQ(AttDefs(&other), defs);
    }
    Type(L"U\n");
    EXPECT_TRUE(AttDefs().empty());
  }
}

// The modes toggle until Enter and stay for the next definition; a constant attribute has no prompt.
TEST_F(HostCmdTest, AttDefModesToggleAndStay) {
  // Choosing a mode flips it. L was on at the start, so it goes off here, while I, C and V go on.
  // After the closing Enter come the tag and the value, with no prompt in between because C is on.
  Type(L"-ATTDEF\nI\nC\nV\nL\n\nK\nfixed\n0,0\n2\n0\n");
  // The immediate Enter accepts the modes as they stand, so K2 has the same ICV as K.
  Type(L"-ATTDEF\n\nK2\nv2\n0,10\n2\n0\n");
  // C goes off and P on, which leaves IVP; the prompt text is asked for again now that the
  // attribute is not constant.
  Type(L"-ATTDEF\nC\nP\n\nK3\n問い\nv3\n0,20\n2\n0\n");
  EXPECT_EQ(AttDefs(), (std::vector<std::string>{"K '' 'fixed' Standard ICV j=0/0 @0,0,0 h=2 rot=0",
                                                 "K2 '' 'v2' Standard ICV j=0/0 @0,10,0 h=2 rot=0",
                                                 "K3 '問い' 'v3' Standard IVP j=0/0 @0,20,0 h=2 rot=0"}))
      << hctest::Narrow(tvx_transcript());
  EXPECT_NE(hctest::Narrow(tvx_transcript())
                .find("現在の属性モード: 非表示=Y 固定=Y 検証=Y プリセット=N 位置合わせ=N 複数行=N"),
            std::string::npos);
}

// BEDIT opens the (unmodelled) block editor: BLOCKEDITOR 1 until BCLOSE; each refuses the wrong state.
TEST_F(HostCmdTest, BlockEditorStateFollowsBeditAndBclose) {
  struct Step {
    std::wstring script;
    int blockEditor;
    const char* message;
  };
  // The steps build on each other in one drawing and cannot be reordered: the second BEDIT is
  // refused because the one before it succeeded, and the last BCLOSE because the editor is already
  // closed. A refusal leaves the variable as it was.
  const std::vector<Step> steps = {
      {L"BEDIT\n>> esc\n", 0, "*キャンセル*"},
      {L"BEDIT\nTAGS\n", 1, nullptr},
      {L"BEDIT\n", 1, "** このコマンドはブロック エディタでは使用できません **"},
      {L"BCLOSE\n", 0, nullptr},
      {L"BCLOSE\n", 0, "** このコマンドはブロック エディタでのみ使用できます **"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(hctest::Narrow(s.script));
    // Cleared for each step, so that a message cannot be left over from an earlier one.
    tvx_transcript_clear();
    Type(s.script);
    EXPECT_EQ(tvx_sysvar_int(L"BLOCKEDITOR"), s.blockEditor);
    if (s.message) {
      EXPECT_NE(hctest::Narrow(tvx_transcript()).find(s.message), std::string::npos)
          << hctest::Narrow(tvx_transcript());
    }
  }
  // Opened again through tokens, so that the value is 1 when the new drawing is made below.
  ASSERT_EQ(acedCommandS(RTSTR, L"BEDIT", RTSTR, L"TAGS", RTNONE), RTNORM);
  EXPECT_EQ(tvx_sysvar_int(L"BLOCKEDITOR"), 1);
  tvx_doc_new();  // a drawing of its own: not in the block editor
  EXPECT_EQ(tvx_sysvar_int(L"BLOCKEDITOR"), 0);
}

// SHELL hands its text to the process layer: a program the platform knows runs with the arguments;
// any other is recorded, reported and nothing else happens.
TEST_F(HostCmdTest, ShellGoesThroughTheProcessLayer) {
  std::vector<std::wstring> seen;
  // The runner is registered under the bare file name although the command gives a full path. It
  // holds a reference to seen, so it must not be called after this test ends.
  tvx_set_program_runner(L"notepad.exe", [&](const std::wstring&, const std::vector<std::wstring>& args) {
    seen = args;
    return 0;
  });
  // The counts of 1 and 2 below hold only if the records start out empty.
  tvx_clear_process_records();
  EXPECT_EQ(acedCommandS(RTSTR, L"Shell", RTSTR, L"C:\\WINDOWS\\notepad.exe C:\\data\\ab c.pdf", RTNONE),
            RTNORM);
  // The text is split at blanks, so the unquoted "ab c.pdf" arrives as two arguments, while the
  // record keeps the command line as it was typed.
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"C:\\data\\ab", L"c.pdf"}));
  ASSERT_EQ(tvx_process_records().size(), 1u);
  EXPECT_EQ(tvx_process_records()[0].commandLine, L"C:\\WINDOWS\\notepad.exe C:\\data\\ab c.pdf");
  EXPECT_TRUE(tvx_process_records()[0].started);

  // Passing null removes the runner, and the same program is then unknown to the platform.
  tvx_set_program_runner(L"notepad.exe", nullptr);
  tvx_transcript_clear();
  EXPECT_EQ(acedCommandS(RTSTR, L"_.SHELL", RTSTR, L"C:\\WINDOWS\\notepad.exe C:\\x.pdf", RTNONE), RTNORM);
  // A program that cannot be started is still recorded, with started false, and the command itself
  // still returns RTNORM.
  ASSERT_EQ(tvx_process_records().size(), 2u);
  EXPECT_FALSE(tvx_process_records()[1].started);
  EXPECT_NE(hctest::Narrow(tvx_transcript()).find("C:\\WINDOWS\\notepad.exe を起動できません。"),
            std::string::npos)
      << hctest::Narrow(tvx_transcript());
}

namespace {
// What a reactor sees of a modification: the class and CMDNAMES/CMDACTIVE at that moment.
struct PaletteWatch : AcDbDatabaseReactor {
  // One entry for each notification, in order; the test reads it after the reactor has been
  // removed.
  std::vector<std::string> seen;
  void objectModified(const AcDbDatabase*, const AcDbObject* o) override {
    // Other modified objects are ignored, so the expected list holds nothing but the edited
    // attribute and reference.
    if (!AcDbAttribute::cast(o) && !AcDbBlockReference::cast(o)) return;
    // Zeroed first, so that an unset string reads as null and is neither printed nor freed.
    resbuf names{}, active{};
    acedGetVar(L"CMDNAMES", &names);
    acedGetVar(L"CMDACTIVE", &active);
    seen.push_back(std::string(AcDbAttribute::cast(o) ? "attribute" : "reference") + " [" +
                   hctest::Narrow(names.resval.rstring ? names.resval.rstring : L"") + "] " +
                   std::to_string(active.resval.rint));
    // acedGetVar allocates the string for its caller, so it is released after its text has been
    // copied.
    if (names.resval.rstring) acutDelString(names.resval.rstring);
  }
};
}  // namespace

// The palette stand-in edits outside any command, also while a script runs.
TEST_F(HostCmdTest, PaletteEditsChangeEntitiesWithNoCommandActive) {
  TwoTaggedReferences();
  AcDbObjectId first;
  tvxtest::ForEachEntity(hctest::Db(), [&](AcDbEntity* e) {
    // The null test keeps the first reference found and ignores the second.
    if (first.isNull() && AcDbBlockReference::cast(e)) first = e->objectId();
  });
  // A handle has at most 16 hexadecimal digits, and the last place is for the terminator.
  ACHAR handle[17] = {};
  first.handle().getIntoAsciiBuffer(handle);
  PaletteWatch watch;
  hctest::Db()->addReactor(&watch);
  std::wstring h(handle);
  // Both lines start with >> and no command name, so CMDNAMES must be empty and CMDACTIVE 0 in
  // each notification. The tag is given in lower case and still finds NO.
  Type(L">> properties " + h + L" attribute no 42\n>> properties " + h + L" color 3\n");
  // The reactor lives on the stack and must be detached before it goes out of scope.
  hctest::Db()->removeReactor(&watch);
  EXPECT_EQ(Values()[0], "NO=42 NAME=bolt");
  // Setting the value notifies for the attribute alone and setting the colour for the reference
  // alone, so there is one entry for each edit.
  EXPECT_EQ(watch.seen, (std::vector<std::string>{"attribute [] 0", "reference [] 0"}));
  AcDbEntity* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, first, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ref->colorIndex(), 3);
  ref->close();
  // Each row has one wrong part: a tag the reference lacks, a handle without an entity, a colour
  // above 256, or a property that cannot be edited.
  struct Bad {
    std::vector<std::wstring> args;
    const wchar_t* why;
  } const bad[] = {{{h, L"attribute", L"NOPE", L"1"}, L"no attribute NOPE"},
                   {{L"FFFFF", L"layer", L"0"}, L"no entity FFFFF"},
                   {{h, L"color", L"300"}, L"color 0..256"},
                   {{h, L"width", L"3"}, L"attribute, layer or color"}};
  // The editing function is called directly here, because its return value is the reason for the
  // refusal.
  for (const Bad& b : bad) EXPECT_EQ(tvx_properties_edit(b.args), b.why);
}
