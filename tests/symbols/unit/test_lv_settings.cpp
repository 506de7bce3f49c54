// Layer View settings: the store's defaults and damaged keys, the zoom index, the locks, the
// settings file written line by line and read back with its ranges and the question.
#include "layerview/lv_settings.h"
#include "symbols_fixture.h"
#include "tvx_bind.h"
#include "tvx_settings.h"

namespace {

using namespace symtest;

class LayerViewSettings : public SymbolsDrawing {
 protected:
  void SetUp() override {
    SymbolsDrawing::SetUp();
    tvxtest::UseFreshRegistry();
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
  }
  static std::wstring Path(const char* name) { return tvx_to_windows(tvxtest::SandboxDir() + "/" + name); }
  static void Write(const char* name, const std::string& text) {
    tvxtest::WriteFile(tvxtest::SandboxDir() + "/" + name, text);
  }
  static std::string ValidFile() {
    return "[MouseOption]\r\nDoubleClickType=3\r\nWheelUpAction=2\r\nWheelDownAction=0\r\nZoomRatio=1.5\r\n"
           "[ViewSetting]\r\nParentBlockSel=1\r\nManualFilterCheck=0\r\nDivisionLock=1\r\nSelDivision=4\r\n"
           "SortLock=0\r\nSort=1\r\nInAppLayerLot=2\r\nInAppLayerName00=A\r\nInAppLayerName01=B\r\nDefViewSize=0\r\n"
           "[NewLayerSetting]\r\nNameFormat=L\r\n[GroupSetting]\r\nGroupLock=1\r\nSelGroup=1\r\n"
           "[InfoDlgSetting]\r\nInfoDlgSelect=1\r\nInfoSelectFlag=5\r\n"
           "[CadEntModyDlgSetting]\r\nDimHome=1\r\nDimDec=1\r\nSizeChange=1\r\n"
           "[CadOperationMode]\r\nPosRatioX=0.25\r\nPosRatioY=0.5\r\n";
  }
  static std::vector<std::wstring> Questions() {
    std::vector<std::wstring> out;
    for (const TvxMsgBoxRecord& box : tvx_msgbox_log()) out.push_back(box.caption + L"|" + box.text);
    return out;
  }
};

TEST_F(LayerViewSettings, EmptyStoreGivesTheLoadDefaults) {
  CLayerViewSetting s;
  s.LoadFromStore();
  EXPECT_EQ(s.GetDoubleClickAction(), 1);
  EXPECT_EQ(s.GetWheelUpAction(), 1);
  EXPECT_EQ(s.GetWheelDownAction(), 2);
  EXPECT_DOUBLE_EQ(s.GetZoomRatio(), 2.0);
  EXPECT_EQ(s.GetDivision(), 2);
  EXPECT_EQ(s.GetDefViewSize(), 1);
  EXPECT_TRUE(s.GetManualFilterCheck());
  CStringArray names;
  s.GetExcludedLayers(names);
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_EQ(names[0], CString(L"DEFPOINTS"));
  EXPECT_EQ(names[1], CString(L"TVXPAPERSIZE"));
  EXPECT_EQ(s.GetNewLayerName(), CString(L"画層"));
  EXPECT_EQ(s.GetInfoFlags(), -1);
}

TEST_F(LayerViewSettings, ExcludedListFromTheStore) {
  struct Case {
    const wchar_t* count;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> keys;
    std::vector<CString> names;
  } cases[] = {
      {L"0", {}, {}},
      // "*" and a missing key are left out.
      {L"3", {{L"TvxLayerView/InappLayList00", L"X"}, {L"TvxLayerView/InappLayList01", L"*"}}, {L"X"}},
      // A hostile count reads no more keys than the store numbers.
      {L"2000000000", {{L"TvxLayerView/InappLayList99", L"Z"}}, {L"Z"}},
      {L"-5", {{L"TvxLayerView/InappLayList00", L"X"}}, {}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 100; ++i) {
      CString key;
      key.Format(L"TvxLayerView/InappLayList%02d", i);
      thunk_tvx_delcfgCmn(key);
    }
    Tvx_SetCfgCmnStr(L"TvxLayerView/InappLayListLot", c.count);
    for (const auto& k : c.keys) Tvx_SetCfgCmnStr(k.first, k.second);
    CLayerViewSetting s;
    s.LoadFromStore();
    CStringArray names;
    s.GetExcludedLayers(names);
    std::vector<CString> got(names.GetData(), names.GetData() + names.GetSize());
    EXPECT_EQ(got, c.names) << tvx_to_utf8(c.count);
  }
}

TEST_F(LayerViewSettings, ZoomIndexAndRatio) {
  EXPECT_DOUBLE_EQ(CLayerViewSetting::ZoomRatioFromIndex(12), 2.3);
  const struct {
    double ratio;
    int index;
  } rows[] = {{1.1, 0}, {1.15, 1}, {1.2, 1}, {2.0, 9}, {2.0000005, 9}, {2.3, 0}, {0.5, 0}};
  for (const auto& r : rows) EXPECT_EQ(CLayerViewSetting::IndexFromZoomRatio(r.ratio), r.index) << r.ratio;

  Tvx_SetCfgCmnInt(L"TvxLayerView/ZoomRatio", 12);
  CLayerViewSetting s;
  s.LoadFromStore();
  EXPECT_NEAR(s.GetZoomRatio(), 2.3, 1e-12);
  s.SaveToStore();
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxLayerView/ZoomRatio", -1), 0);
}

TEST_F(LayerViewSettings, SaveWritesTheListAndDeletesTheRestUpTo99) {
  for (int i = 0; i < 100; ++i) {
    CString key;
    key.Format(L"TvxLayerView/InappLayList%02d", i);
    Tvx_SetCfgCmnStr(key, L"OLD");
  }
  CLayerViewSetting s;
  CStringArray names;
  names.Add(L"ONE");
  s.SetExcludedLayers(names);
  s.SetNewLayerName(L"");
  s.SaveToStore();
  TCHAR out[256];
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxLayerView/InappLayListLot", -1), 1);
  ASSERT_EQ(Tvx_GetCfgCmnStr(L"TvxLayerView/InappLayList00", out, L"<none>"), 1);
  EXPECT_STREQ(out, L"ONE");
  Tvx_GetCfgCmnStr(L"TvxLayerView/InappLayList01", out, L"<none>");
  EXPECT_STREQ(out, L"<none>");
  Tvx_GetCfgCmnStr(L"TvxLayerView/InappLayList99", out, L"<none>");
  EXPECT_STREQ(out, L"<none>");
  // An empty rule is saved as the default one.
  EXPECT_EQ(s.GetNewLayerName(), CString(L"画層"));
  Tvx_GetCfgCmnStr(L"TvxLayerView/NewNameFormat", out, L"<none>");
  EXPECT_STREQ(out, L"画層");
}

TEST_F(LayerViewSettings, LocksKeepTheValueInTheSettersOnly) {
  CLayerViewSetting s;
  s.SetDivisionLock(true);
  s.SetSortLock(true);
  s.SetGroupLock(true);
  s.SetDivision(4);
  s.SetSort(1);
  s.SetGroupDisplay(true);
  EXPECT_EQ(s.GetDivision(), 0);
  EXPECT_EQ(s.GetSort(), 0);
  EXPECT_FALSE(s.GetGroupDisplay());
  Write("locks.def", ValidFile());
  s.SetImportFile(Path("locks.def").c_str());
  ASSERT_TRUE(s.ReadImportFile());
  EXPECT_EQ(s.GetDivision(), 4);
  EXPECT_EQ(s.GetSort(), 1);
  EXPECT_TRUE(s.GetGroupDisplay());
}

TEST_F(LayerViewSettings, ExportPathAppendsDefUnlessItIsThere) {
  EXPECT_EQ(CLayerViewSetting::ExportPath(L"C:\\a\\x.DEF"), CString(L"C:\\a\\x.DEF"));
  EXPECT_EQ(CLayerViewSetting::ExportPath(L"C:\\a\\x.def"), CString(L"C:\\a\\x.def"));
  EXPECT_EQ(CLayerViewSetting::ExportPath(L"C:\\a\\x.lvset"), CString(L"C:\\a\\x.lvset.def"));
  EXPECT_EQ(CLayerViewSetting::ExportPath(L"C:\\a.def\\x"), CString(L"C:\\a.def\\x.def"));
}

TEST_F(LayerViewSettings, ExportWritesTheFileLineByLine) {
  CLayerViewSetting s;
  s.LoadFromStore();
  s.SetDlgPosRatioX(0.125);
  ASSERT_TRUE(s.WriteFile(Path("out.def").c_str()));
  std::string bytes = tvxtest::ReadFile(tvxtest::SandboxDir() + "/out.def");
  // CP932 ("画層") and CR LF.
  EXPECT_NE(bytes.find("\x89\xe6\x91\x77"), std::string::npos);
  EXPECT_EQ(bytes.substr(0, 29), ";**************************\r\n");
  FILE* f = _wfopen(Path("out.def").c_str(), L"rt");
  ASSERT_NE(f, nullptr);
  std::vector<std::wstring> lines;
  std::wstring line;
  while (tvx_read_line(f, line)) lines.push_back(line);
  fclose(f);
  const std::vector<std::wstring> expected = {
      L";**************************", L";* 画層 View 設定ファイル *", L";**************************",
      L";+--------------------------------+", L";+ マウスの操作について +", L";+--------------------------------+",
      L"[MouseOption]", L"DoubleClickType=1", L"WheelUpAction=1", L"WheelDownAction=2", L"ZoomRatio=2.0",
      L";+----------------+", L";+ 画面表示の設定 +", L";+----------------+", L"[ViewSetting]",
      L"ParentBlockSel=0", L"ManualFilterCheck=1", L"DivisionLock=0", L"SelDivision=2", L"SortLock=0", L"Sort=0",
      L"InAppLayerLot=2", L"InAppLayerName00=DEFPOINTS", L"InAppLayerName01=TVXPAPERSIZE", L"DefViewSize=1",
      L";+----------------+", L";+ 新規画層の設定 +", L";+----------------+", L"[NewLayerSetting]",
      L"NameFormat=画層", L";+------------+", L";+ 分類の設定 +", L";+------------+", L"[GroupSetting]",
      L"GroupLock=0", L"SelGroup=0", L";+----------------------+", L";+ 確認ダイアログの設定 +",
      L";+----------------------+", L"[InfoDlgSetting]", L"InfoDlgSelect=0", L"InfoSelectFlag=-1",
      L";+-----------------+", L";+ CADモードの設定 +", L";+-----------------+", L"[CadEntModyDlgSetting]",
      L"DimHome=0", L"DimDec=0", L"SizeChange=0", L";+---------------+", L";+ CAD操作の設定 +",
      L";+---------------+", L"[CadOperationMode]", L"PosRatioX=0.125000", L"PosRatioY=0.000000"};
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(tvx_to_utf8(lines[i]), tvx_to_utf8(expected[i])) << i;
}

TEST_F(LayerViewSettings, ExportedFileReadsBackTheSameRecord) {
  CLayerViewSetting a;
  a.LoadFromStore();
  a.SetDlgSize(SIZE{640, 480});
  a.SetDoubleClickAction(5);
  a.SetZoomRatio(1.3);
  a.SetParentBlockLayer(true);
  a.SetDivision(3);
  a.SetSort(1);
  CStringArray names;
  names.Add(L"外形");
  names.Add(L"B-1");
  a.SetExcludedLayers(names);
  a.SetNewLayerName(L"新規");
  a.SetGroupDisplay(true);
  a.SetSelectedInfoOnly(true);
  a.SetInfoFlags(0x204);
  a.SetScaleMode(1);
  a.SetDlgPosRatioY(0.75);
  ASSERT_TRUE(a.WriteFile(Path("trip.def").c_str()));
  CLayerViewSetting b;
  b.SetImportFile(Path("trip.def").c_str());
  ASSERT_TRUE(b.ReadImportFile());
  EXPECT_EQ(b.GetDoubleClickAction(), 5);
  EXPECT_NEAR(b.GetZoomRatio(), 1.3, 1e-9);
  EXPECT_TRUE(b.GetParentBlockLayer());
  EXPECT_EQ(b.GetDivision(), 3);
  EXPECT_EQ(b.GetSort(), 1);
  CStringArray back;
  b.GetExcludedLayers(back);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[0], CString(L"外形"));
  EXPECT_EQ(back[1], CString(L"B-1"));
  EXPECT_EQ(b.GetNewLayerName(), CString(L"新規"));
  EXPECT_TRUE(b.GetGroupDisplay());
  EXPECT_TRUE(b.GetSelectedInfoOnly());
  EXPECT_EQ(b.GetInfoFlags(), 0x204);
  EXPECT_EQ(b.GetScaleMode(), 1);
  EXPECT_NEAR(b.GetDlgPosRatioY(), 0.75, 1e-9);
  // The sizes are not in the file.
  EXPECT_EQ(b.GetDlgSize().cx, 0);
  EXPECT_TRUE(Questions().empty());
}

TEST_F(LayerViewSettings, ImportRangesAndTheQuestion) {
  const std::wstring question = L"設定ファイル選択エラー|選択された設定ファイルが間違っています。再選択しますか";
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  struct Case {
    const char* name;
    std::string file;
    bool taken;
  } cases[] = {
      {"zoom-high", replace(ValidFile(), "ZoomRatio=1.5", "ZoomRatio=2.05"), false},
      {"zoom-tolerance", replace(ValidFile(), "ZoomRatio=1.5", "ZoomRatio=2.0000001"), true},
      {"division-text", replace(ValidFile(), "SelDivision=4", "SelDivision=abc"), true},
      {"division-high", replace(ValidFile(), "SelDivision=4", "SelDivision=5"), false},
      {"no-cad-section", ValidFile().substr(0, ValidFile().find("[CadOperationMode]")), false},
      {"long-line", replace(ValidFile(), "NameFormat=L", "NameFormat=" + std::string(400, 'N')), true},
  };
  for (const Case& c : cases) {
    tvx_msgbox_clear_log();
    Write("case.def", c.file);
    CLayerViewSetting s;
    s.LoadFromStore();
    s.SetImportFile(Path("case.def").c_str());
    tvx_events_push(L">> msgbox no\n");
    EXPECT_EQ(s.ReadImportFile(), c.taken) << c.name;
    if (c.taken) {
      EXPECT_TRUE(Questions().empty()) << c.name;
      if (std::string(c.name) == "long-line") EXPECT_EQ(s.GetNewLayerName().GetLength(), 259);
    } else {
      // Asked once; No leaves every option as it was, also those read before.
      EXPECT_EQ(Questions(), std::vector<std::wstring>{question}) << c.name;
      EXPECT_EQ(s.GetDoubleClickAction(), 1) << c.name;
      EXPECT_DOUBLE_EQ(s.GetZoomRatio(), 2.0) << c.name;
    }
  }
}

TEST_F(LayerViewSettings, AnotherFileChosenRestartsFromTheFirstKey) {
  Write("bad.def", ValidFile().substr(0, ValidFile().find("[CadOperationMode]")));
  Write("good.def", ValidFile());
  CLayerViewSetting s;
  s.LoadFromStore();
  s.SetImportFile(Path("bad.def").c_str());
  tvx_events_push(L">> msgbox yes\n>> file " + Path("good.def") + L"\n");
  ASSERT_TRUE(s.ReadImportFile());
  EXPECT_EQ(s.GetImportFile(), CString(Path("good.def").c_str()));
  EXPECT_EQ(s.GetDoubleClickAction(), 3);
  EXPECT_NEAR(s.GetDlgPosRatioX(), 0.25, 1e-9);
}

TEST_F(LayerViewSettings, ConfirmationRule) {
  CLayerViewSetting s;
  EXPECT_TRUE(Tvx_LayerViewConfirms(s, 0x4));
  s.SetSelectedInfoOnly(true);
  EXPECT_TRUE(Tvx_LayerViewConfirms(s, 0x4));  // -1: all
  s.SetInfoFlags(0x1);
  EXPECT_FALSE(Tvx_LayerViewConfirms(s, 0x4));
  EXPECT_TRUE(Tvx_LayerViewConfirms(s, 0x1));
}

}  // namespace
