// TVX_TABLECREATE and TVX_TABLEEDIT end to end in the console host: the dialogs answered from the
// script, the saved drawing read back (the table, its record and object scale, the style, no
// temporary block) and audited by ezdxf.
#include <fstream>
#include <iterator>

#include "shapes_run.h"
#include "tvx_regkey.h"

namespace {

using edittest::Num;
using edittest::Pt;

struct DrawnTable {
  std::string handle;
  int rows = 0, cols = 0;
  AcGePoint3d position, lo, hi;
  int flow = 0;
  std::vector<double> rowHeights;
  std::vector<std::vector<std::string>> texts;
  std::string record;  // the TVX_TABLE_APP items joined by "|"
  std::string scale;   // the TVXOBJSC text, empty without one
  std::string style;
};

struct SavedDrawing {
  std::vector<DrawnTable> tables;
  int otherEntities = 0;
  std::vector<std::string> blocks;       // names not starting with "*"
  std::vector<std::string> tableStyles;  // but "Standard"
};

std::string XdataText(const AcDbObject* o, const ACHAR* app) {
  resbuf* rb = o->xData(app);
  if (!rb) return "";
  std::string s;
  for (resbuf* p = rb->rbnext; p; p = p->rbnext) {
    if (!s.empty()) s += "|";
    if (p->restype == 1000 || p->restype == 1002) s += tvx_to_utf8(p->resval.rstring);
    else if (p->restype == 1040) s += Num(p->resval.rreal);
    else s += "#" + std::to_string(p->restype);
  }
  acutRelRb(rb);
  return s;
}

SavedDrawing ReadSaved(const std::string& path) {
  SavedDrawing out;
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return out;
  AcDbBlockTable* blocks = nullptr;
  db.getBlockTable(blocks, AcDb::kForRead);
  AcDbBlockTableIterator* bi = nullptr;
  blocks->newIterator(bi);
  for (; bi && !bi->done(); bi->step()) {
    AcDbBlockTableRecord* r = nullptr;
    if (bi->getRecord(r, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* name = nullptr;
    r->getName(name);
    if (name && name[0] != L'*') out.blocks.push_back(tvx_to_utf8(name));
    r->close();
  }
  delete bi;
  blocks->close();
  std::map<AcDbObjectId, std::string> styleNames;
  AcDbDictionary* styles = nullptr;
  if (db.getTableStyleDictionary(styles, AcDb::kForRead) == Acad::eOk) {
    AcDbDictionaryIterator* it = styles->newIterator();
    for (; it && !it->done(); it->next()) {
      styleNames[it->objectId()] = tvx_to_utf8(it->name());
      if (std::wstring(it->name()) != L"Standard") out.tableStyles.push_back(tvx_to_utf8(it->name()));
    }
    delete it;
    styles->close();
  }
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* t = AcDbTable::cast(e)) {
      DrawnTable d;
      wchar_t h[32] = L"";
      t->objectId().handle().getIntoAsciiBuffer(h);
      d.handle = tvx_to_utf8(h);
      d.rows = static_cast<int>(t->numRows());
      d.cols = static_cast<int>(t->numColumns());
      d.position = t->position();
      d.flow = static_cast<int>(t->flowDirection());
      AcDbExtents ext;
      t->getGeomExtents(ext);
      d.lo = ext.minPoint();
      d.hi = ext.maxPoint();
      for (int r = 0; r < d.rows; ++r) {
        d.rowHeights.push_back(t->rowHeight(r));
        d.texts.emplace_back();
        for (int c = 0; c < d.cols; ++c) d.texts.back().push_back(tvx_to_utf8(t->tvxTextString(r, c)));
      }
      d.record = XdataText(t, L"TVX_TABLE_APP");
      d.scale = XdataText(t, L"TVXOBJSC");
      d.style = styleNames[t->tableStyle()];
      out.tables.push_back(d);
    } else {
      ++out.otherEntities;
    }
    e->close();
  }
  delete it;
  ms->close();
  return out;
}

// The place-table dialog's answers: typed cells of the "Sample" grid, then "実行".
const std::string kCells =
    ">> edit 1080 1 1 1\n>> edit 1080 1 2 A-100\n>> edit 1080 1 3 軸\n>> edit 1080 1 5 とても長い数量のテキストです\n"
    ">> edit 1080 2 1 2\n>> edit 1080 2 3 名称\n";

const std::string kSampleRecordHead =
    "1.0.0|Sample||{|6|{|No|10|中央|なし|中央|なし|Standard|0|0|}|{|図番|30|中央|なし|左中央|なし|Standard|0|0|}|"
    "{|名称|50|中央|なし|左中央|なし|Standard|0|0|}|{|材質|20|中央|なし|左中央|なし|Standard|0|0|}|"
    "{|数量|10|中央|あり|中央|あり|Standard|0|0|}|{|備考|30|中央|なし|左中央|なし|Standard|0|0|}|}|"
    "6.0|1.0|0.8|5|部品表|3.15|4|";

class TableCommands : public shapetest::ShapeCommands {
 protected:
  SavedDrawing Run(const std::string& script, edittest::TvxcadRun* runOut = nullptr) {
    edittest::TvxcadRun run = edittest::RunTvxcad("table" + std::to_string(++m_n), script);
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(run.transcript.find("event not applicable"), std::string::npos) << run.transcript;
    // The settings sheet that the GUI opens on a fresh profile's first start is no table dialog.
    std::string rest = run.transcript;
    const std::string firstStart = "[UI] dialog \"Tolvex   - 総合設定 -\" not answered: Cancel";
    if (size_t at = rest.find(firstStart); at != std::string::npos) rest.erase(at, firstStart.size());
    EXPECT_EQ(rest.find("not answered"), std::string::npos) << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
    if (runOut) *runOut = run;
    return ReadSaved(run.dxf);
  }
  // Writes (or with null removes) common settings ("Group/Name") in the registry of the runs.
  static void StoreSettings(const std::vector<std::pair<std::wstring, const wchar_t*>>& values) {
    std::string before = tvx_registry_path();
    tvx_registry_open((tvxtest::SandboxDir() + "/tvxcad-registry.db").c_str());
    for (const auto& [key, value] : values) {
      size_t slash = key.rfind(L'/');
      std::wstring sub = static_cast<const wchar_t*>(Tvx_GetProfileCfgRegKey()) + (L"\\" + key.substr(0, slash));
      for (wchar_t& c : sub)
        if (c == L'/') c = L'\\';
      HKEY h = nullptr;
      if (RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) !=
          ERROR_SUCCESS)
        continue;
      std::wstring name = key.substr(slash + 1);
      if (value)
        RegSetValueExW(h, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
      else
        RegDeleteValueW(h, name.c_str());
      RegCloseKey(h);
    }
    tvx_registry_open(before.c_str());
  }
  // A common setting ("Group/Name") of the registry the runs wrote.
  static std::string Setting(const std::wstring& key) {
    std::string before = tvx_registry_path();
    tvx_registry_open((tvxtest::SandboxDir() + "/tvxcad-registry.db").c_str());
    std::wstring path = static_cast<const wchar_t*>(Tvx_GetProfileCfgRegKey());
    size_t slash = key.rfind(L'/');
    std::wstring sub = key.substr(0, slash), name = key.substr(slash + 1);
    for (wchar_t& c : sub)
      if (c == L'/') c = L'\\';
    std::string value = "<unset>";
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, (path + L"\\" + sub).c_str(), 0, KEY_READ, &h) == ERROR_SUCCESS) {
      wchar_t buf[512] = L"";
      DWORD size = sizeof buf, type = 0;
      if (RegQueryValueExW(h, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(buf), &size) == ERROR_SUCCESS)
        value = tvx_to_utf8(buf);
      RegCloseKey(h);
    }
    tvx_registry_open(before.c_str());
    return value;
  }
};

TEST_F(TableCommands, SampleTableWithTypedCells) {
  edittest::TvxcadRun run;
  SavedDrawing d = Run("TVX_TABLECREATE\n>> press 1\n" + kCells + ">> press 1\n10,20\n", &run);
  ASSERT_EQ(d.tables.size(), 1u) << run.transcript;
  const DrawnTable& t = d.tables[0];
  EXPECT_EQ(t.cols, 6);
  EXPECT_EQ(t.rows, 6);  // the header and the five rows the type starts with
  EXPECT_EQ(t.texts[0], (std::vector<std::string>{"No", "図番", "名称", "材質", "数量", "備考"}));
  EXPECT_EQ(t.texts[1][0], "1");
  EXPECT_EQ(t.texts[1][1], "A-100");
  EXPECT_EQ(t.texts[2][2], "名称");
  // Narrowed into the 10 wide column less its margins.
  const std::string& narrowed = t.texts[1][4];
  EXPECT_EQ(narrowed.rfind("{\\W0.", 0), 0u) << narrowed;
  EXPECT_EQ(narrowed.substr(narrowed.size() - std::string("とても長い数量のテキストです}").size()),
            "とても長い数量のテキストです}");
  EXPECT_EQ(t.rowHeights, (std::vector<double>(6, 6.0)));
  EXPECT_EQ(Pt(t.position), "10,20");
  EXPECT_EQ(Pt(t.lo), "10,-16");
  EXPECT_EQ(Pt(t.hi), "160,20");
  EXPECT_EQ(t.record, kSampleRecordHead + "0|0|1");
  EXPECT_EQ(t.style, "TvxTbl_Sample");
  EXPECT_EQ(t.scale, "");
  EXPECT_EQ(d.otherEntities, 0);
  EXPECT_TRUE(d.blocks.empty());
  EXPECT_EQ(d.tableStyles, (std::vector<std::string>{"TvxTbl_Sample"}));
  // The built-in type is stored as type 000 while the count of stored types stays unset.
  EXPECT_EQ(Setting(L"TableFrame/Type000/TableTypeName"), "Sample");
  EXPECT_EQ(Setting(L"TableFrame/DisplayTypeLot"), "<unset>");
  EXPECT_EQ(Setting(L"TableFrame/PlaceDlgBaseType"), "0");
}

// What a reader draws of each table of a file: the lines and texts of its block at the table's place.
const char* const kEzdxfDrawnTables = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for t in doc.modelspace().query('ACAD_TABLE'):
    v = list(t.__virtual_entities__())
    pts = [p for e in v if e.dxftype() == 'LINE' for p in (e.dxf.start, e.dxf.end)]
    print(sum(e.dxftype() == 'LINE' for e in v), sum(e.dxftype() == 'MTEXT' for e in v),
          '%g,%g %g,%g' % (min(p.x for p in pts), min(p.y for p in pts), max(p.x for p in pts), max(p.y for p in pts)))
)";

// A drawing another program wrote (no table-style dictionary) takes a table, which readers draw.
TEST_F(TableCommands, TableInAForeignDrawingIsMadeAndDrawnByReaders) {
  std::string foreign = tvxtest::SandboxDir() + "/foreign_table.dxf";
  std::ofstream(foreign, std::ios::binary)
      << "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n"
         " 30\r\n0\r\n 11\r\n100\r\n 21\r\n0\r\n 31\r\n0\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "table_foreign", "TVX_TABLECREATE\n>> press 1\n" + kCells + ">> press 1\n10,20\n", {foreign});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(run.transcript.find("テーブルスタイル"), std::string::npos) << run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
  SavedDrawing d = ReadSaved(run.dxf);
  ASSERT_EQ(d.tables.size(), 1u) << run.transcript;
  EXPECT_EQ(d.tables[0].style, "TvxTbl_Sample");
  EXPECT_EQ(d.otherEntities, 1);
  std::string out;
  ASSERT_EQ(tvxtest::RunEzdxf("table_drawn", kEzdxfDrawnTables, run.dxf, out), 0) << out;
  // Seven rules each way; the header's six texts and the six typed cells.
  EXPECT_EQ(out, "14 12 10,-16 160,20\n");
}

TEST_F(TableCommands, BaseCornersDirectionsHeaderAndScale) {
  struct Case {
    const char* name;
    std::string before, answers;
    int rows, flow;
    std::string lo, hi, recordTail, scale;
  } const cases[] = {
      {"top right, downwards", "", ">> press 1088\n>> press 1092\n>> check 1094 1\n", 6, 0, "-140,-36", "10,0", "1|0|1", ""},
      {"bottom left, upwards", "", ">> press 1089\n>> press 1093\n>> check 1094 1\n", 6, 1, "10,0", "160,36", "2|1|1", ""},
      {"bottom right, downwards, no header", "", ">> press 1090\n>> press 1092\n>> check 1094 0\n", 5, 0, "-140,0", "10,30",
       "3|0|0", ""},
      {"top left, upwards, at DIMSCALE 2 and scale 1:2", "DIMSCALE 2\n(tvx_setcfgloc \"TvxCurSc\" \"1:2\")\n",
       ">> press 1087\n>> press 1093\n>> check 1094 1\n", 6, 1, "10,-72", "310,0", "0|1|1", "1:2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run;
    SavedDrawing d = Run(c.before + "TVX_TABLECREATE\n>> press 1\n>> edit 1080 1 1 1\n" + c.answers +
                             ">> press 1\n10,0\n",
                         &run);
    ASSERT_EQ(d.tables.size(), 1u) << run.transcript;
    const DrawnTable& t = d.tables[0];
    EXPECT_EQ(t.rows, c.rows);
    EXPECT_EQ(t.flow, c.flow == 1 ? AcDb::kBtoT : AcDb::kTtoB);
    EXPECT_EQ(Pt(t.lo), c.lo);
    EXPECT_EQ(Pt(t.hi), c.hi);
    EXPECT_EQ(t.record, kSampleRecordHead + c.recordTail);
    EXPECT_EQ(t.scale, c.scale);
  }
}

TEST_F(TableCommands, CancelsAndRefusalsLeaveTheDrawingUnchanged) {
  struct Case {
    const char* name;
    std::string script;
    const char* message;
  } const cases[] = {
      {"cancel at the position: the dialog comes back, then cancelled",
       "TVX_TABLECREATE\n>> press 1\n>> edit 1080 1 1 1\n>> press 1\n>> esc\n>> press 2\n", nullptr},
      {"cancel in the selection", "TVX_TABLECREATE\n>> press 2\n", nullptr},
      {"block editor", "BEDIT X\nTVX_TABLECREATE\n", "\n ブロック編集中は実行できません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run;
    SavedDrawing d = Run(c.script, &run);
    EXPECT_TRUE(d.tables.empty()) << run.transcript;
    EXPECT_TRUE(d.tableStyles.empty()) << run.transcript;
    std::vector<std::string> temporary;
    for (const std::string& b : d.blocks)
      if (b.rfind("Model_Space_", 0) == 0) temporary.push_back(b);
    EXPECT_TRUE(temporary.empty());
    if (c.message) EXPECT_NE(run.transcript.find(c.message), std::string::npos) << run.transcript;
  }
}

}  // namespace

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "CSV作成" writes the header and every grid row, CR LF after each, in the chosen encoding; the
// dialog stays open and its cancel leaves nothing drawn.
TEST_F(TableCommands, CsvExportInBothEncodings) {
  const std::string cells = ">> edit 1080 1 1 1\n>> edit 1080 1 3 \"軸, 長\"\n>> edit 1080 2 2 \"\\\"B\\\"\"\n";
  const std::string rows = "No,図番,名称,材質,数量,備考\r\n1,,\"軸, 長\",,,\r\n,\"\"\"B\"\"\",,,,\r\n,,,,,\r\n"
                           ",,,,,\r\n,,,,,\r\n";
  struct Case {
    const char* name;
    int choice;
    std::string extra, bytes;
    const char* message = nullptr;
  } const cases[] = {
      {"Shift-JIS", 1, "", tvx_wide_to_ansi(tvx_utf8_to_wide(rows))},
      {"UTF-8 with a byte-order mark", 2, "", "\xEF\xBB\xBF" + rows},
      // Nothing is written with replacement characters.
      {"Shift-JIS refuses a text without a form there", 1, ">> edit 1080 3 2 \xF0\x9F\x98\x80\n", "",
       "表データの書き出しができません."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = tvxtest::SandboxDir() + "/export" + std::to_string(c.choice) + std::to_string(c.extra.size()) + ".csv";
    edittest::TvxcadRun run;
    SavedDrawing d = Run("TVX_TABLECREATE\n>> press 1\n" + cells + c.extra + ">> press 1099\n>> file " + path +
                             " choice=" + std::to_string(c.choice) + "\n>> press 2\n",
                         &run);
    EXPECT_TRUE(d.tables.empty());
    EXPECT_EQ(FileBytes(path), c.bytes) << run.transcript;
    if (c.message) EXPECT_NE(run.transcript.find(c.message), std::string::npos) << run.transcript;
  }
}

}  // namespace

namespace {

// A table made at 100,50 with the given corner, direction and header, then TVX_TABLEEDIT picking
// it at the point.
std::string MadeThenEdited(const std::string& options, const std::string& pick, const std::string& edit) {
  return "(tvx_setcfgloc \"TvxCurSc\" \"1:2\")\nTVX_TABLECREATE\n>> press 1\n" + options +
         ">> edit 1080 1 1 1\n>> edit 1080 2 3 二\n>> press 1\n100,50\n(tvx_setcfgloc \"TvxCurSc\" \"\")\n"
         "TVX_TABLEEDIT\n" + pick + "\n" + edit;
}

TEST_F(TableCommands, EditRebuildsAtTheSameCorner) {
  struct Case {
    const char* name;
    std::string options, pick, edit;
    bool rebuilt;
    int rows;
    std::string lo, hi, cell, recordTail;
  } const cases[] = {
      {"top right, two rows more: the corner stays, rows grow downwards",
       ">> press 1088\n>> press 1092\n>> check 1094 1\n", "100,45", ">> press 1083\n>> press 1083\n>> edit 1080 7 1 7\n>> press 1\n",
       true, 8, "-50,2", "100,50", "7", "1|0|1"},
      {"bottom right upwards, the header hidden: every row is data, the corner stays",
       ">> press 1090\n>> press 1093\n>> check 1094 0\n", "100,55", ">> press 1083\n>> edit 1080 6 1 6\n>> press 1\n", true, 6,
       "-50,50", "100,86", "6", "3|1|0"},
      {"cancelled: the old table stays as it was", ">> press 1087\n>> press 1092\n>> check 1094 1\n", "100,45",
       ">> press 1083\n>> press 2\n", false, 6, "100,14", "250,50", "", "0|0|1"},
      {"a pick on nothing asks again; Enter ends", ">> press 1087\n>> press 1092\n>> check 1094 1\n",
       "500,500\n", "", false, 6, "100,14", "250,50", "", "0|0|1"},
      {"one U takes the whole edit back", ">> press 1087\n>> press 1092\n>> check 1094 1\n", "100,45",
       ">> press 1083\n>> press 1083\n>> press 1\nU\n", false, 6, "100,14", "250,50", "", "0|0|1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = MadeThenEdited(c.options, c.pick, c.edit);
    edittest::TvxcadRun run;
    SavedDrawing d = Run(script, &run);
    ASSERT_EQ(d.tables.size(), 1u) << run.transcript;
    const DrawnTable& t = d.tables[0];
    EXPECT_EQ(t.rows, c.rows);
    EXPECT_EQ(Pt(t.lo), c.lo);
    EXPECT_EQ(Pt(t.hi), c.hi);
    EXPECT_EQ(t.record, kSampleRecordHead + c.recordTail);
    // The object scale of the old table is carried over, not the current one.
    EXPECT_EQ(t.scale, "1:2");
    EXPECT_TRUE(d.blocks.empty());
    if (c.rebuilt) {
      bool found = false;
      for (const auto& row : t.texts) found = found || row[0] == c.cell;
      EXPECT_TRUE(found) << c.cell;
      bool kept = false;
      for (const auto& row : t.texts) kept = kept || row[2] == "二";
      EXPECT_TRUE(kept);
    }
  }
}

}  // namespace

namespace {

// One stored column of a type: name, width and text style.
std::vector<std::pair<std::wstring, const wchar_t*>> StoredType(int index, const wchar_t* name, const wchar_t* style,
                                                                 bool remove = false) {
  std::wstring t = L"TableFrame/Type00" + std::to_wstring(index) + L"/";
  std::vector<std::pair<std::wstring, const wchar_t*>> v = {
      {t + L"TableTypeName", name},       {t + L"TableSttRowLot", L"2"},     {t + L"ColLot", L"1"},
      {t + L"Prompt000", L"品名"},        {t + L"ColWidth000", L"40"},       {t + L"PrompTxtBase000", L"中央"},
      {t + L"PrompFitType000", L"0"},     {t + L"DataTxtBase000", L"左中央"}, {t + L"DataFitType000", L"0"},
      {t + L"ColTxtStyle000", style}};
  if (remove)
    for (auto& item : v) item.second = nullptr;
  return v;
}

TEST_F(TableCommands, StoredTypesAndAMissingTextStyle) {
  auto values = StoredType(0, L"Short", L"Standard");
  auto bad = StoredType(1, L"Bad", L"NOSUCH");
  values.insert(values.end(), bad.begin(), bad.end());
  values.push_back({L"TableFrame/DisplayTypeLot", L"2"});
  StoreSettings(values);
  edittest::TvxcadRun run;
  // The settings dialog closed brings the selection back, as does a type whose text style is
  // missing after its settings; a double click chooses.
  SavedDrawing d = Run("TVX_TABLECREATE\n>> press 1059\n>> press 2\n>> select 1057 Bad\n>> press 1\n>> press 2\n"
                       ">> dblclick 1057 Short\n"
                       ">> press 1087\n>> press 1092\n>> check 1094 1\n>> edit 1080 2 1 軸\n>> press 1\n0,0\n",
                       &run);
  // The stored types are left as they were for the other runs.
  auto cleanup = StoredType(0, L"", L"", true);
  auto cleanupBad = StoredType(1, L"", L"", true);
  cleanup.insert(cleanup.end(), cleanupBad.begin(), cleanupBad.end());
  cleanup.push_back({L"TableFrame/DisplayTypeLot", nullptr});
  StoreSettings(cleanup);
  EXPECT_NE(run.transcript.find("[UI] message box \"表作成 - 表示タイプ選択　-\": 文字スタイル[NOSUCH]がありません."),
            std::string::npos)
      << run.transcript;
  EXPECT_NE(run.transcript.find("表枠スタイル設定を確認してください."), std::string::npos);
  ASSERT_EQ(d.tables.size(), 1u) << run.transcript;
  const DrawnTable& t = d.tables[0];
  EXPECT_EQ(t.cols, 1);
  EXPECT_EQ(t.rows, 3);
  EXPECT_EQ(t.texts[0][0], "品名");
  EXPECT_EQ(t.texts[2][0], "軸");
  EXPECT_EQ(t.style, "TvxTbl_Short");
  EXPECT_EQ(t.record, "1.0.0|Short||{|1|{|品名|40|中央|なし|左中央|なし|Standard|0|0|}|}|6.0|1.0|0.8|2|部品表|3.15|4|0|0|1");
}

}  // namespace

namespace {

// The row buttons without a selection: insert goes before the first row, append adds one at the
// end; their tooltips; Enter and Escape in the grid leave the dialog open.
TEST_F(TableCommands, RowButtonsTooltipsAndKeys) {
  edittest::TvxcadRun run;
  SavedDrawing d = Run("TVX_TABLECREATE\n>> press 1\n>> press 1087\n>> press 1092\n>> check 1094 1\n"
                       ">> edit 1080 1 1 a\n>> press 1084\n>> press 1083\n>> press 1082\n>> press 1085\n"
                       ">> tooltip 1081\n>> tooltip 1085\n>> vkey 1080 enter\n>> vkey 1080 esc\n>> press 1\n0,0\n",
                       &run);
  ASSERT_EQ(d.tables.size(), 1u) << run.transcript;
  const DrawnTable& t = d.tables[0];
  EXPECT_EQ(t.rows, 8);
  EXPECT_EQ(t.texts[1][0], "");
  EXPECT_EQ(t.texts[2][0], "a");
  EXPECT_NE(run.transcript.find("[UI] tooltip 1081: 上へ移動"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("[UI] tooltip 1085: 行削除"), std::string::npos);
}

}  // namespace

namespace {

// A 3 x 3 grid of lines, x and y 0..30 in steps of 10, with a text in the top middle cell.
const std::string kRuledGrid =
    "LINE 0,0 30,0 \n\nLINE 0,10 30,10 \n\nLINE 0,20 30,20 \n\nLINE 0,30 30,30 \n\n"
    "LINE 0,0 0,30 \n\nLINE 10,0 10,30 \n\nLINE 20,0 20,30 \n\nLINE 30,0 30,30 \n\nTEXT 12,22 2 0 ABC\n";

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// "罫線からの取込" closes the dialog for the pick; whatever the pick ends with, the dialog comes back
// with the texts typed before.
TEST_F(TableCommands, TakingFromTheDrawingReturnsToThePickOrTheDialog) {
  struct Case {
    const char* name;
    std::string pick;
    int prompts;
  } const cases[] = {
      {"only the horizontal lines, then an empty window, then Enter",
       ">> click left -5,-5\n40,15\n>> click left 100,100\n110,110\n>> click left -5,-5\n-2,40\n\n", 4},
      {"Esc at the other corner", ">> click left -5,-5\n>> esc\n", 1},
      {"Esc at the pick", ">> esc\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run;
    SavedDrawing d = Run(kRuledGrid + "TVX_TABLECREATE\n>> press 1\n>> edit 1080 1 2 KEEP\n>> press 1101\n" + c.pick +
                             ">> press 1\n50,50\n",
                         &run);
    EXPECT_EQ(Count(run.transcript, "データを取り込む図形を選択: "), c.prompts) << run.transcript;
    ASSERT_EQ(d.tables.size(), 1u) << run.transcript;
    EXPECT_EQ(d.tables[0].rows, 6);
    EXPECT_EQ(d.tables[0].texts[1][1], "KEEP");
    EXPECT_EQ(d.otherEntities, 9);
  }
}

}  // namespace

namespace {

// A CSV file of rows of different lengths, a quoted comma, doubled quotes and a field over two lines.
const std::string kImportCsv =
    "1,\"軸, 長\",鋼,\"備\"\"考\"\"\"\r\n"
    "2,\"二行の\r\n名称\"\r\n"
    "3,歯車,,予備,余分\r\n"
    "4\r\n"
    "5,ピン\r\n"
    "6,座金\r\n"
    "7,ナット\r\n";

// The import's column assignment: source 1 to "No", 2 to "名称", 4 to "備考"; 3 and 5 are not read.
const std::string kAssign = ">> edit 1102 0 1 No\n>> edit 1102 0 2 名称\n>> edit 1102 0 4 備考\n";

// Prints the cell texts (group 302) of the file's tables, one a line, through ezdxf's tag reader.
const char* const kEzdxfCellTexts = R"(import sys
from ezdxf.lldxf.tagger import ascii_tags_loader
with open(sys.argv[1], encoding="utf-8") as f:
    inside = False
    for t in ascii_tags_loader(f):
        if t.code == 0:
            inside = t.value == "ACAD_TABLE"
        elif inside and t.code == 302:
            print(t.value)
)";

std::string WriteFile(const std::string& name, const std::string& bytes) {
  std::string path = tvxtest::SandboxDir() + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// "CSV取込" reads the file in the chosen encoding; the assigned columns fill the grid, which grows
// from the type's five rows to the file's seven; the other columns stay empty.
TEST_F(TableCommands, CsvImportInBothEncodingsPlacesTheTexts) {
  struct Case {
    const char* name;
    int choice;
    std::string bytes;
  } const cases[] = {
      {"Shift-JIS", 1, tvx_wide_to_ansi(tvx_utf8_to_wide(kImportCsv))},
      {"UTF-8 with a byte-order mark", 2, "\xEF\xBB\xBF" + kImportCsv},
      {"UTF-8 without one", 2, kImportCsv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = WriteFile("import" + std::to_string(c.choice) + std::to_string(c.bytes.size()) + ".csv", c.bytes);
    edittest::TvxcadRun run;
    SavedDrawing d = Run("TVX_TABLECREATE\n>> press 1\n>> press 1100\n>> file " + path + " choice=" +
                             std::to_string(c.choice) + "\n" + kAssign + ">> ok\n>> press 1\n10,20\n",
                         &run);
    ASSERT_EQ(d.tables.size(), 1u) << run.transcript;
    const DrawnTable& t = d.tables[0];
    ASSERT_EQ(t.rows, 8) << run.transcript;
    const std::vector<std::vector<std::string>> expected = {
        {"No", "図番", "名称", "材質", "数量", "備考"},
        {"1", "", "軸, 長", "", "", "備\"考\""},
        {"2", "", "二行の\\P名称", "", "", ""},
        {"3", "", "歯車", "", "", "予備"},
        {"4", "", "", "", "", ""},
        {"5", "", "ピン", "", "", ""},
        {"6", "", "座金", "", "", ""},
        {"7", "", "ナット", "", "", ""},
    };
    EXPECT_EQ(t.texts, expected);
    // The cell texts as another reader finds them in the saved file, row by row.
    if (tvxtest::EzdxfPython().empty()) continue;
    std::string cells;
    for (const auto& row : expected)
      for (const std::string& text : row) cells += text + "\n";
    std::string out;
    EXPECT_EQ(tvxtest::RunEzdxf("table_cells", kEzdxfCellTexts, run.dxf, out), 0) << out;
    EXPECT_EQ(out, cells);
  }
}

// Files that give nothing are refused with the message and the grid is left as it was; a
// cancelled import or file choice changes nothing either.
TEST_F(TableCommands, CsvImportRefusalsAndCancels) {
  const std::string empty = WriteFile("empty.csv", "");
  const std::string good = WriteFile("good.csv", "9,軸\r\n");
  struct Case {
    const char* name;
    std::string answers;
    bool message;
  } const cases[] = {
      {"an empty file", ">> file " + empty + " choice=1\n", true},
      {"a file that does not exist", ">> file " + tvxtest::SandboxDir() + "/none.csv choice=1\n", true},
      {"the file choice cancelled", ">> cancel\n", false},
      {"the import cancelled", ">> file " + good + " choice=1\n>> edit 1102 0 1 No\n>> cancel\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run;
    SavedDrawing d = Run("TVX_TABLECREATE\n>> press 1\n>> edit 1080 1 1 x\n>> press 1100\n" + c.answers +
                             ">> press 1\n0,0\n",
                         &run);
    ASSERT_EQ(d.tables.size(), 1u) << run.transcript;
    EXPECT_EQ(d.tables[0].rows, 6);
    EXPECT_EQ(d.tables[0].texts[1][0], "x");
    EXPECT_EQ(run.transcript.find("[UI] message box \"表作成\": CSVファイルのインポートができません.") !=
                  std::string::npos,
              c.message)
        << run.transcript;
  }
}

// "条件を保存" stores the assignment in the type ("Sample" becomes stored type 0); the next import
// starts with those headers, so OK alone maps the same columns. A name refused in a header leaves
// the dialog open with the header as it was.
// A type count far beyond the stored types (a damaged or foreign setting) lists the built-in type
// alone, and that type draws the table rather than ending the command without a word.
TEST_F(TableCommands, AnAbsurdTypeCountStillDrawsWithTheBuiltInType) {
  StoreSettings({{L"TableFrame/DisplayTypeLot", L"2000000000"}});
  edittest::TvxcadRun run;
  SavedDrawing d = Run("TVX_TABLECREATE\n>> press 1\n" + kCells + ">> press 1\n10,20\n", &run);
  StoreSettings({{L"TableFrame/DisplayTypeLot", nullptr}});
  ASSERT_EQ(d.tables.size(), 1u) << run.transcript;
  EXPECT_EQ(d.tables[0].style, "TvxTbl_Sample");
}

TEST_F(TableCommands, SavedCsvAssignmentIsTheNextImportsStart) {
  const std::string path = WriteFile("saved.csv", "\xEF\xBB\xBF" + kImportCsv);
  const std::string import = ">> press 1100\n>> file " + path + " choice=2\n";
  edittest::TvxcadRun run;
  SavedDrawing d = Run("TVX_TABLECREATE\n>> press 1\n" + import +
                           kAssign + ">> edit 1102 0 3 名称\n>> press 1103\n>> ok\n>> press 1\n0,0\n"
                           "TVX_TABLECREATE\n>> press 1\n" + import + ">> ok\n>> press 1\n0,100\n",
                       &run);
  std::vector<std::pair<std::wstring, std::string>> stored;
  for (const wchar_t* key : {L"TableFrame/DisplayTypeLot", L"TableFrame/Type000/TableTypeName",
                             L"TableFrame/Type000/CSVImportColNo000", L"TableFrame/Type000/CSVImportColNo001",
                             L"TableFrame/Type000/CSVImportColNo002", L"TableFrame/Type000/CSVImportColNo005",
                             L"TableFrame/Type000/LineImportColNo000"})
    stored.emplace_back(key, Setting(key));
  StoreSettings({{L"TableFrame/DisplayTypeLot", nullptr}});
  EXPECT_EQ(stored, (std::vector<std::pair<std::wstring, std::string>>{
                        {L"TableFrame/DisplayTypeLot", "1"},
                        {L"TableFrame/Type000/TableTypeName", "Sample"},
                        {L"TableFrame/Type000/CSVImportColNo000", "1"},
                        {L"TableFrame/Type000/CSVImportColNo001", "0"},
                        {L"TableFrame/Type000/CSVImportColNo002", "2"},
                        {L"TableFrame/Type000/CSVImportColNo005", "4"},
                        {L"TableFrame/Type000/LineImportColNo000", "0"}}));
  EXPECT_NE(run.transcript.find("[UI] message box \"表作成　－ CSV取込 －\": すでに割り当てられています."),
            std::string::npos)
      << run.transcript;
  ASSERT_EQ(d.tables.size(), 2u) << run.transcript;
  for (const DrawnTable& t : d.tables) {
    ASSERT_EQ(t.rows, 8);
    EXPECT_EQ(t.texts[1], (std::vector<std::string>{"1", "", "軸, 長", "", "", "備\"考\""}));
    EXPECT_EQ(t.texts[7][2], "ナット");
  }
  // The stored type's record carries the numbers.
  EXPECT_NE(d.tables[1].record.find("{|No|10|中央|なし|中央|なし|Standard|1|0|}"), std::string::npos)
      << d.tables[1].record;
}

}  // namespace

namespace {

// The import dialog's answers: data columns 1 to 3 of its grid assigned to No, 図番 and 名称.
const std::string kAssignThree =
    ">> edit 1102 0 1 No\n>> edit 1102 0 2 図番\n>> edit 1102 0 3 名称\n>> press 1\n";

// The ruled grid's frame drawn twice as a closed polyline, with a slanted line, an MTEXT turned
// over in the middle left cell and a wrapped two-line MTEXT in the bottom right cell.
const std::string kFramedGrid =
    "PLINE 0,0 30,0 30,30 0,30 C\nPLINE 0,0 30,0 30,30 0,30 C\nLINE 0,10 30,10 \n\nLINE 0,20 30,20 \n\n"
    "LINE 10,0 10,30 \n\nLINE 20,0 20,30 \n\nLINE 1,1 29,29 \n\nTEXT 12,22 2 0 ABC\n"
    "MTEXT 2,18 8,12 ROT\n\nROTATE L  5,15 180\nMTEXT 21,9 29,1 {\\W0.8;M1\\PM2}\n\n";

TEST_F(TableCommands, ContentsFromRuledLinesAndFromATable) {
  struct Case {
    const char* name;
    std::string before, pick;
    int rows;
    std::vector<std::vector<std::string>> first;  // the first data rows, columns No, 図番, 名称
  } const cases[] = {
      {"a ruled grid: the frame counts once, the slanted line and the turned MTEXT are left out", kFramedGrid,
       ">> click left -5,-5\n40,40\n", 6, {{"", "ABC", ""}, {"", "", ""}, {"", "", "M1\\PM2"}, {"", "", ""}}},
      {"a typed pick on a line outside gives the first corner", kRuledGrid + "LINE 40,45 40,60 \n\n", "40,50\n-5,-5\n",
       6, {{"", "ABC", ""}, {"", "", ""}, {"", "", ""}}},
      {"a table: every row is data, its header row included",
       "TVX_TABLECREATE\n>> press 1\n>> press 1087\n>> press 1092\n>> check 1094 1\n" + kCells + ">> press 1\n100,100\n",
       ">> click left 100,90\n", 7, {{"No", "図番", "名称"}, {"1", "A-100", "軸"}, {"2", "", "名称"}, {"", "", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run;
    SavedDrawing d = Run(c.before + "TVX_TABLECREATE\n>> press 1\n>> press 1087\n>> press 1092\n>> check 1094 1\n"
                                    ">> press 1101\n" + c.pick + kAssignThree + ">> press 1\n-100,0\n",
                         &run);
    const DrawnTable* made = nullptr;
    for (const DrawnTable& t : d.tables)
      if (Pt(t.lo).rfind("-100,", 0) == 0) made = &t;
    ASSERT_NE(made, nullptr) << run.transcript;
    EXPECT_EQ(made->rows, c.rows);
    for (size_t r = 0; r < c.first.size(); ++r)
      EXPECT_EQ(std::vector<std::string>(made->texts[r + 1].begin(), made->texts[r + 1].begin() + 3), c.first[r])
          << "row " << r + 1;
    EXPECT_EQ(made->texts[1][3], "") << "columns without an assignment stay empty";
  }
}

}  // namespace

namespace {

// The line kind the ruled-line choice of the settings dialog offers.
const std::vector<std::pair<std::wstring, const wchar_t*>> kLineKind = {
    {L"TvxLineType/Par000", L"部品表"}, {L"TvxLineType/Lin000", L"CONTINUOUS"}, {L"TvxLineType/Col000", L"7"}};

class TableTypeSettings : public TableCommands {
 protected:
  void SetUp() override {
    TableCommands::SetUp();
    StoreSettings(kLineKind);
  }
  // The stored set is emptied again for the other runs.
  void TearDown() override {
    std::vector<std::pair<std::wstring, const wchar_t*>> cleanup = {{L"TableFrame/DisplayTypeLot", nullptr}};
    const wchar_t* const fields[] = {L"TableTypeName", L"TableComment", L"TableRowHeight", L"TableSttRowLot",
                                     L"ColLot"};
    for (int i = 0; i < 3; ++i)
      for (const wchar_t* f : fields) cleanup.push_back({L"TableFrame/Type00" + std::to_wstring(i) + L"/" + f, nullptr});
    StoreSettings(cleanup);
    TableCommands::TearDown();
  }
  static std::string Box(const std::string& caption, const std::string& text) {
    return "[UI] message box \"" + caption + "\": " + text;
  }
};

// A copy of "Sample" made, changed and stored, the original deleted and the set stored again; the
// table is then drawn from the copy.
TEST_F(TableTypeSettings, CreateCopyChangeAndDeleteTypes) {
  edittest::TvxcadRun run;
  SavedDrawing d = Run("TVX_TABLECREATE\n>> press 1059\n"
                       ">> press 1061\n>> set 1077 部品\n>> select 1078 Sample\n>> press 1\n"
                       ">> set 1063 コピー\n>> set 1066 6.12345678901\n>> set 1069 \"\"\n>> edit 1065 0 1 番号\n"
                       ">> press 1\n"
                       ">> select 1060 Sample\n>> press 1062\n>> press 1\n>> press 2\n"
                       ">> dblclick 1057 部品\n>> press 1087\n>> press 1092\n>> check 1094 1\n"
                       ">> press 1083\n>> edit 1080 1 1 x\n>> press 1\n0,0\n",
                       &run);
  const std::string out = run.transcript;
  size_t first = out.find(Box("表作成", "更新されました。"));
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find(Box("表作成", "更新されました。"), first + 1), std::string::npos);
  EXPECT_EQ(Setting(L"TableFrame/DisplayTypeLot"), "1");
  EXPECT_EQ(Setting(L"TableFrame/Type000/TableTypeName"), "部品");
  EXPECT_EQ(Setting(L"TableFrame/Type000/TableComment"), "コピー");
  EXPECT_EQ(Setting(L"TableFrame/Type000/TableRowHeight"), "6.12345678");
  EXPECT_EQ(Setting(L"TableFrame/Type000/TableSttRowLot"), "0");
  EXPECT_EQ(Setting(L"TableFrame/Type000/TableLineTypeName"), "部品表");
  EXPECT_EQ(Setting(L"TableFrame/Type000/ColLot"), "6");
  EXPECT_EQ(Setting(L"TableFrame/Type000/Prompt000"), "番号");
  EXPECT_EQ(Setting(L"TableFrame/Type000/Prompt001"), "図番");
  EXPECT_EQ(Setting(L"TableFrame/Type001/TableTypeName"), "<unset>");
  ASSERT_EQ(d.tables.size(), 1u) << out;
  const DrawnTable& t = d.tables[0];
  EXPECT_EQ(t.rows, 2);
  EXPECT_EQ(t.texts[0][0], "番号");
  EXPECT_EQ(t.texts[1][0], "x");
  EXPECT_EQ(t.style, "TvxTbl_部品");
  EXPECT_EQ(t.record.rfind("1.0.0|部品|コピー|{|6|{|番号|10|", 0), 0u) << t.record;
}

// Every refusal is shown with the dialog's caption and stores nothing.
TEST_F(TableTypeSettings, RefusalsStoreNothing) {
  const std::string real = "を正の整数または、正の実数値で設定してください。";
  struct Case {
    const char* name;
    std::string events, caption, message;
  } const cases[] = {
      {"row height", ">> set 1066 0\n>> press 1\n", "表作成", "行高さ" + real},
      {"horizontal margin", ">> set 1067 a\n>> press 1\n", "表作成", "水平余白" + real},
      {"vertical margin", ">> set 1068 -0.8\n>> press 1\n", "表作成", "垂直余白" + real},
      // The field takes digits only.
      {"initial rows", ">> set 1069 000\n>> press 1\n", "表作成", "初期表示行数を正の整数で設定してください。"},
      {"text height", ">> set 1071 0.0\n>> press 1\n", "表作成", "文字高さ" + real},
      {"minimum row height", ">> set 1066 5\n>> press 1\n", "表作成",
       "文字高さ[ 3.15 ]に対して設定できる最小行高さは [ 5.80 ]です。"},
      {"a column width", ">> edit 1065 1 2 0\n>> press 1\n", "表作成",
       "列2 項目名[図番]の列幅は\\n正の整数または、正の実数値で設定してください。"},
      {"no column", ">> press 1061\n>> set 1077 空\n>> press 1\n>> press 1\n", "表作成",
       "列データが1件も設定されていません。"},
      {"no new name", ">> press 1061\n>> set 1077 \" \"\n>> press 1\n>> press 2\n", "表作成",
       "表示タイプ名を入力してください。"},
      {"an invalid new name", ">> press 1061\n>> set 1077 a;b\n>> press 1\n>> press 2\n", "表作成",
       "表示タイプ名に無効な文字があります。\\n タイプ名に次の文字は使用できません:\\n <>/\\\"\":;?*|,='。"},
      {"the parts-list prefix", ">> press 1061\n>> set 1077 TvxBom_A\n>> press 1\n>> press 2\n", "表作成",
       "指定された表示タイプ名は使用できません。"},
      {"a registered name", ">> press 1061\n>> set 1077 sample\n>> press 1\n>> press 2\n", "表作成",
       "指定された表示タイプ名はすでに登録されています。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run;
    Run("TVX_TABLECREATE\n>> press 1059\n" + c.events + ">> press 2\n>> press 2\n", &run);
    EXPECT_NE(run.transcript.find(Box(c.caption, c.message)), std::string::npos) << run.transcript;
    EXPECT_EQ(run.transcript.find("更新されました。"), std::string::npos);
    EXPECT_EQ(Setting(L"TableFrame/DisplayTypeLot"), "<unset>");
    EXPECT_EQ(Setting(L"TableFrame/Type001/TableTypeName"), "<unset>");
  }
}

// The last type deleted with Yes: "Sample" comes back with the built-in values.
TEST_F(TableTypeSettings, DeletingTheLastTypeBringsSampleBack) {
  edittest::TvxcadRun run;
  Run("TVX_TABLECREATE\n>> press 1059\n>> set 1063 消える\n>> press 1062\n>> msgbox yes\n>> press 1\n>> press 2\n"
      ">> press 2\n",
      &run);
  EXPECT_NE(run.transcript.find(Box("表作成", "表示タイプ [Sample]の削除を行いますか。\\nまた削除を行った場合、"
                                           "表示タイプが0件になるため\\n初期設定の表示タイプを追加します。 -> Yes")),
            std::string::npos)
      << run.transcript;
  EXPECT_EQ(Setting(L"TableFrame/DisplayTypeLot"), "1");
  EXPECT_EQ(Setting(L"TableFrame/Type000/TableTypeName"), "Sample");
  EXPECT_EQ(Setting(L"TableFrame/Type000/TableComment"), "<unset>");  // an empty text is no value
  EXPECT_EQ(Setting(L"TableFrame/Type000/ColLot"), "6");
}

// In TABLEEDIT the table's type changes in place: a renamed column keeps its texts, a deleted one
// loses them, a new one starts empty; nothing is stored.
TEST_F(TableTypeSettings, EditKeepsTheTextsOfSurvivingColumns) {
  edittest::TvxcadRun run;
  SavedDrawing d = Run("TVX_TABLECREATE\n>> press 1\n>> press 1087\n>> press 1092\n>> check 1094 1\n"
                       ">> edit 1080 1 1 1\n>> edit 1080 1 2 A-100\n>> edit 1080 2 3 二\n>> edit 1080 1 4 鉄\n"
                       ">> press 1\n100,50\n"
                       "TVX_TABLEEDIT\n100,45\n>> press 1098\n"
                       ">> edit 1065 0 1 番号\n>> edit 1065 1 3 50\n>> press 1076\n>> edit 1065 1 1 10\n>> press 1075\n"
                       ">> edit 1065 0 2 新\n>> press 1\n>> press 1\n",
                       &run);
  ASSERT_EQ(d.tables.size(), 1u) << run.transcript;
  const DrawnTable& t = d.tables[0];
  EXPECT_EQ(t.texts[0], (std::vector<std::string>{"番号", "新", "図番", "材質", "数量", "備考"}));
  EXPECT_EQ(t.texts[1], (std::vector<std::string>{"1", "", "A-100", "鉄", "", ""}));
  for (const std::string& text : t.texts[2]) EXPECT_EQ(text, "");
  EXPECT_EQ(t.record.rfind("1.0.0|Sample||{|6|{|番号|10|中央|なし|中央|なし|Standard|0|0|}|{|新|10|", 0), 0u)
      << t.record;
  EXPECT_EQ(Setting(L"TableFrame/DisplayTypeLot"), "<unset>");
}

}  // namespace
