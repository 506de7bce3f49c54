// The line-type choice dialog and TVX_CHGLT with the settings hub's line-type entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chglt.h"
#include "entry_util.h"
#include "host.h"
#include "pick_first.h"
#include "test_support.h"
#include "tvx_settings.h"

namespace {

// Checks the line-type choice dialog and the CHGLT command against the real modules loaded in the
// host. A case writes line-type entries into the settings, then either builds or runs CLtDlg
// directly, or pre-picks lines and runs the command from a script. Scripted events stand in for
// the user, so they are queued before the dialog or command that consumes them. Results are read
// back from the dialog, the database and the transcript.
class ChgLt : public ::testing::Test {
 protected:
  void SetUp() override {
    // The line-type entries a case sets are kept in the settings: each case starts without them.
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_events_clear();
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxDll.arx", L"TvxGUI.arx"}));
    // Must run before the transcript is cleared below, so that a case searching the transcript
    // finds only its own output.
    EXPECT_EQ(tvx_command_loop(false), RTNORM);  // what the modules typed at load
    // Keeps entries 6 and 7 out of the list, so row positions in the cases count without them; the
    // first case turns the setting on to see them appear.
    Set(L"UseNotScaleDim", L"0");
    tvx_transcript_clear();
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }

  // The ASSERT leaves only this helper when a write fails; the calling case is marked failed but
  // carries on.
  static void Set(const std::wstring& key, const std::wstring& value) {
    ASSERT_EQ(Tvx_SetCfgCmnStr(key.c_str(), value.c_str()), 1) << tvx_to_utf8(key);
  }
  // Entry numbers are padded to three digits: field "Wat" with entry 2 gives the key
  // "TvxLineType/Wat002".
  static void SetEntry(const wchar_t* field, int entry, const std::wstring& value) {
    wchar_t key[64];
    tvx_swprintf(key, 64, L"TvxLineType/%s%03d", field, entry);
    Set(key, value);
  }
  static AcDbDatabase* Db() { return acDocManager->curDocument()->database(); }

  // The rows of a dialog built without being shown: cell texts joined by "|".
  static std::vector<std::wstring> Rows(std::vector<int>* entries = nullptr, std::wstring* header = nullptr) {
    CLtDlg dlg;
    EXPECT_TRUE(dlg.Create(CLtDlg::IDD, nullptr));
    std::vector<std::wstring> rows;
    CListCtrl* list = static_cast<CListCtrl*>(dlg.GetDlgItem(5026));
    for (int r = 0; list && r < list->GetItemCount(); ++r) {
      std::wstring row;
      // The layer is the last of the five cells, so a row without one ends in a bar, as in
      // "中心線|CENS|1(赤)|既定|".
      for (int c = 0; c < 5; ++c) row += (c ? L"|" : L"") + std::wstring(list->GetItemText(r, c).GetString());
      rows.push_back(row);
    }
    if (header && list) {
      for (int c = 0; c < 5; ++c) {
        wchar_t text[64] = L"";
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        // LVCF_TEXT makes the control write into a buffer the caller supplies; without pszText and
        // cchTextMax there is no place for the caption.
        col.pszText = text;
        col.cchTextMax = 64;
        list->GetColumn(c, &col);
        *header += (c ? L"|" : L"") + std::wstring(text) + L":" + std::to_wstring(col.cx);
      }
    }
    // Taken while the dialog still exists. Position r holds the entry number behind row r, which
    // differs from r once an entry is left out.
    if (entries) *entries = dlg.m_entries;
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption.GetString()), L"- Tolvex - 線種選択");
    dlg.DestroyWindow();
    return rows;
  }

  // The entry chosen in a modal dialog answered by the events.
  static int Choose(const std::wstring& events) {
    // DoModal returns only when the dialog has closed, so its answers have to be waiting
    // beforehand. The result is an entry number, not a row, and -1 when nothing was chosen.
    tvx_events_push(events);
    CLtDlg dlg;
    dlg.DoModal();
    return dlg.m_nChosen;
  }

  static AcDbObjectId AddLine() {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
    // After the append the database owns the line, so it is closed and not deleted. Leaving it or
    // the model space open for write would block later opens.
    line->close();
    ms->close();
    return id;
  }
  // Weight is in hundredths of a millimetre, so 35 is 0.35 mm; negative values are special
  // settings, -3 being the default weight.
  struct Props {
    int color;
    std::wstring linetype, layer;
    int weight;
  };
  static Props Read(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    EXPECT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    ACHAR* linetype = e->linetype();
    ACHAR* layer = e->layer();
    // Copies both strings into the struct before they are freed; linetype() and layer() hand over
    // buffers the caller must release.
    Props p{e->colorIndex(), linetype, layer, static_cast<int>(e->lineWeight())};
    acutDelString(linetype);
    acutDelString(layer);
    e->close();
    return p;
  }
  static bool HasTable(const wchar_t* table, const wchar_t* name) {
    // Answers a result-buffer chain the caller must release, or null when the table has no such
    // record.
    resbuf* rb = acdbTblSearch(table, name, 0);
    if (rb) acutRelRb(rb);
    return rb != nullptr;
  }
  static int Run(const std::wstring& script) {
    tvx_events_push(script);
    return tvx_command_loop(true);
  }
};

TEST_F(ChgLt, ListsTheUsableEntriesWithTheirTexts) {
  Set(L"TvxLineType/Lot", L"3");
  // Three further entries, numbered from 100. Entry 102 gets no fields here, so its row shows what
  // an untouched entry holds.
  SetEntry(L"Wat", 1, L"");  // no line weight: no row
  SetEntry(L"Col", 2, L"12");
  SetEntry(L"Wat", 2, L"0.25mm");
  SetEntry(L"Col", 100, L"256");
  SetEntry(L"Lay", 100, L"KATA");
  SetEntry(L"Col", 101, L"0");
  std::vector<int> entries;
  std::wstring header;
  std::vector<std::wstring> rows = Rows(&entries, &header);
  EXPECT_EQ(header, L"Tolvex線種:120|ACAD線種:120|色:100|線幅:80|画層:80");
  EXPECT_EQ(entries, (std::vector<int>{0, 2, 3, 4, 5, 100, 101, 102}));
  EXPECT_EQ(rows, (std::vector<std::wstring>{
                      L"中心線|CENS|1(赤)|既定|",
                      L"ハッチング|CONTINUOUS|12|0.25mm|",
                      L"分割線|HIDS|5(青)|既定|",
                      L"寸法線|DIMENSION|3(緑)|既定|",
                      L"溶接線|CONTINUOUS|3(緑)|既定|",
                      L"実線1|CONTINUOUS|256(BYLAYER)|既定|KATA",
                      L"実線2|CONTINUOUS|0(BYBLOCK)|既定|",
                      L"破線1|HIDS|5(青)|既定|",
                  }));
  // The not-to-scale entries join with their setting.
  Set(L"UseNotScaleDim", L"1");
  Rows(&entries);
  EXPECT_EQ(entries, (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 100, 101, 102}));
}

TEST_F(ChgLt, ColourTexts) {
  struct Row {
    const wchar_t *stored, *shown;
  } rows[] = {{L"0", L"0(BYBLOCK)"}, {L"1", L"1(赤)"},   {L"2", L"2(黄)"},         {L"3", L"3(緑)"},
              {L"4", L"4(水色)"},    {L"5", L"5(青)"},   {L"6", L"6(紫)"},         {L"7", L"7(白)"},
              {L"256", L"256(BYLAYER)"}, {L"12", L"12"}, {L"-2", L"-2"},           {L"abc", L"abc"}};
  // Only 0 to 7 and 256 gain a name; other numbers, negatives and text that is no number come back
  // unchanged.
  for (const Row& r : rows) EXPECT_EQ(std::wstring(Tvx_LtColorText(r.stored).GetString()), r.shown) << r.stored;
}

TEST_F(ChgLt, ChoosingFromTheEventStream) {
  SetEntry(L"Wat", 1, L"");  // rows: 0, 2, 3, 4, 5, 100...
  EXPECT_EQ(Choose(L">> select 5026 1\n>> ok\n"), 2);        // the entry the row shows
  EXPECT_EQ(Choose(L">> press OK\n"), -1);                    // no row: OK does nothing, then unanswered
  EXPECT_EQ(Choose(L">> select 5026 2\n>> cancel\n"), -1);
  EXPECT_EQ(Choose(L">> dblclick 5026 分割線\n"), 3);
  // The fallback of -1 tells a stored 0 from a value never written.
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxCHGLTDialogSingleClick", -1), 0);
  // Single-click mode: the first click closes the dialog, and is remembered when it did.
  EXPECT_EQ(Choose(L">> check 5025 1\n>> select 5026 寸法線\n"), 4);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxCHGLTDialogSingleClick", -1), 1);
  // No check event here: the mode remembered from the previous dialog makes this one selection
  // close it.
  EXPECT_EQ(Choose(L">> select 5026 0\n"), 0);
  EXPECT_EQ(Choose(L">> check 5025 0\n>> select 5026 0\n>> cancel\n"), -1);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxCHGLTDialogSingleClick", -1), 1);  // cancelled: not stored
}

TEST_F(ChgLt, PickFirstObjectsChangeAtOnceThenMoreAreAsked) {
  AcDbObjectId a = AddLine(), b = AddLine(), c = AddLine();
  // Shows the line type is absent at first, so finding it afterwards proves the command loaded it.
  ASSERT_FALSE(HasTable(L"LTYPE", L"CENS"));
  tvxtest::SetPickFirst({a, b});
  // Entry 0: CENS from TX.LIN, colour 1, default line weight.
  ASSERT_EQ(Run(L"CHGLT\n>> select 5026 0\n>> ok\nL\n\n\n"), RTNORM) << tvx_command_loop_error();
  EXPECT_TRUE(HasTable(L"LTYPE", L"CENS"));
  for (AcDbObjectId id : {a, b, c}) {
    Props p = Read(id);
    EXPECT_EQ(p.color, 1);
    EXPECT_EQ(p.linetype, L"CENS");
    EXPECT_EQ(p.weight, -3);
    EXPECT_EQ(p.layer, L"0");
  }
  std::wstring out = tvx_transcript();
  size_t ask = out.find(L"\n<中心線>に線種変更する図形を指示 :");
  EXPECT_NE(ask, std::wstring::npos) << out;
  EXPECT_NE(out.find(L"\n<中心線>に線種変更する図形を指示 :", ask + 1), std::wstring::npos) << out;
}

TEST_F(ChgLt, EntryLayerUnspecifiedPropertiesAndColours) {
  AcDbObjectId a = AddLine();
  // "(無指定)" means leave this property alone, so the line should keep ByLayer while its colour,
  // weight and layer change.
  SetEntry(L"Lin", 100, L"(無指定)");
  SetEntry(L"Wat", 100, L"0.35mm");
  SetEntry(L"Col", 100, L"256");
  SetEntry(L"Lay", 100, L"KATA");
  // The four L fields describe the layer itself; its line type and colour are read back from the
  // layer table below.
  SetEntry(L"Lln", 100, L"HIDS");
  SetEntry(L"Lcl", 100, L"3");
  SetEntry(L"Lfn", 100, L"TX");
  SetEntry(L"Lwt", 100, L"DEFAULT");
  tvxtest::SetPickFirst({a});
  ASSERT_EQ(Run(L"CHGLT\n>> select 5026 実線1\n>> ok\n\n"), RTNORM) << tvx_command_loop_error();
  Props p = Read(a);
  EXPECT_EQ(p.color, 256);
  EXPECT_EQ(p.linetype, L"ByLayer");  // unchanged
  EXPECT_EQ(p.weight, 35);
  EXPECT_EQ(p.layer, L"KATA");
  ASSERT_TRUE(HasTable(L"LAYER", L"KATA"));
  resbuf* layer = acdbTblSearch(L"LAYER", L"KATA", 0);
  std::wstring ltype;
  int color = 0;
  for (resbuf* rb = layer; rb; rb = rb->rbnext) {
    // DXF group 6 is the layer's line type name and 62 its colour. The name is copied because the
    // chain is released after the loop.
    if (rb->restype == 6) ltype = rb->resval.rstring;
    if (rb->restype == 62) color = rb->resval.rint;
  }
  acutRelRb(layer);
  EXPECT_EQ(ltype, L"HIDS");
  EXPECT_EQ(color, 3);

  // A colour of 12 and a line weight left as it is.
  SetEntry(L"Col", 101, L"12");
  // The line still has weight 35 and layer KATA from the first run. Entry 101 specifies neither,
  // so both must survive while colour and line type change.
  SetEntry(L"Wat", 101, L"(無指定)");
  tvxtest::SetPickFirst({a});
  ASSERT_EQ(Run(L"CHGLT\n>> select 5026 実線2\n>> ok\n\n"), RTNORM) << tvx_command_loop_error();
  p = Read(a);
  EXPECT_EQ(p.color, 12);
  EXPECT_EQ(p.linetype, L"Continuous");
  EXPECT_EQ(p.weight, 35);
  EXPECT_EQ(p.layer, L"KATA");
}

TEST_F(ChgLt, CancelChangesNothing) {
  AcDbObjectId a = AddLine();
  tvxtest::SetPickFirst({a});
  ASSERT_EQ(Run(L"CHGLT\n>> cancel\n"), RTNORM) << tvx_command_loop_error();
  Props p = Read(a);
  EXPECT_EQ(p.color, 256);
  EXPECT_EQ(p.linetype, L"ByLayer");
  // Searches for the prompt without an entry name, so a prompt for whichever entry would be
  // caught.
  EXPECT_EQ(tvx_transcript().find(L"に線種変更する図形を指示"), std::wstring::npos);
}

}  // namespace
