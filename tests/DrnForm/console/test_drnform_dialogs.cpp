// The frame attribute dialogs run end to end through the console host and the test plug-in that
// opens them: values edited in the detail dialog's grid through the pop-up editor, and the
// assignment dialog's name rules, actions, omission options and stored state.
#include <filesystem>

#include "drn_session.h"
#include "tvxcad_run.h"

namespace {

namespace fs = std::filesystem;
using edittest::RunTvxcad;
using edittest::TvxcadRun;

const char kRegistry[] =
    "REGEDIT4\n\n"
    "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Dornel2019]\n"
    "@=\"C:\\\\Dornel\"\n\n"
    "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Dornel2019\\Settings]\n"
    "\"TreeDbMax\"=\"1\"\n\"UseDB1\"=\"C:\\\\db\\\\ZUMEN.MDB\"\n";

const char kItems[] = "図番:TEXT,名称:TEXT\n";

class DrnDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    fs::create_directories(drntest::Posix(L"C:\\dwg"));
    drntest::Touch(L"C:\\Dornel\\Drn2019.exe");
    drntest::Touch(L"C:\\db\\ZUMEN.MDB");
    registry_ = tvxtest::WriteFile(tvxtest::SandboxDir() + "/dornel.reg", kRegistry);
  }
  void TearDown() override { tvx_app_quit(); }
  // The frame drawing: NO and TITLE assigned to the two items, DATE assigned to none.
  std::string Fixture(bool withAttributes = true) {
    if (withAttributes)
      drntest::AddFrame(L"Tolvex/図枠の割り当て情報(重要)\r\nZUMEN.MDB,NO,TITLE",
                        {{L"NO", L"図番", L"A-001", AcGePoint3d(10, 10, 0)},
                         {L"TITLE", L"名称", L"Plan", AcGePoint3d(10, 20, 0)},
                         {L"DATE", L"日付", L"2026", AcGePoint3d(10, 30, 0)}});
    std::string path = tvxtest::SandboxDir() + "/dwg/frame.dxf";
    EXPECT_EQ(acdbCurDwg()->dxfOut(tvx_from_utf8(path).c_str()), Acad::eOk);
    return path;
  }
  TvxcadRun Run(const std::string& name, const std::string& script, const std::string& drawing) {
    TvxcadRun run = RunTvxcad(name, script,
                              {"--reg-import", registry_, "--load", tvxtest::TestBinDir() + "/DrnDlgTest.arx", drawing},
                              60);
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
    return run;
  }
  static bool Has(const std::string& t, const std::string& part) { return t.find(part) != std::string::npos; }
  // The assignment settings the run left under the profile key's "Zuwaku", as "name=value" in a
  // fixed order; "<none>" when no profile holds them.
  static std::string SavedSettings() {
    if (tvx_registry_open((tvxtest::SandboxDir() + "/tvxcad-registry.db").c_str()) != ERROR_SUCCESS) return "<no db>";
    const std::wstring product = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019";
    HKEY root = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, product.c_str(), 0, KEY_READ, &root) != ERROR_SUCCESS) return "<none>";
    std::string out = "<none>";
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
      DWORD size = 256;
      if (RegEnumKeyExW(root, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      HKEY key = nullptr;
      if (RegOpenKeyExW(root, (std::wstring(name) + L"\\Zuwaku").c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        continue;
      out.clear();
      for (const wchar_t* v : {L"AutoBlock", L"Check0", L"Check1", L"Check3", L"Val1", L"Val3"}) {
        BYTE data[512] = {};
        DWORD type = 0, bytes = sizeof data;
        if (RegQueryValueExW(key, v, nullptr, &type, data, &bytes) != ERROR_SUCCESS) continue;
        std::string value = type == REG_DWORD ? std::to_string(*reinterpret_cast<DWORD*>(data))
                                              : tvx_to_utf8(reinterpret_cast<wchar_t*>(data));
        out += (out.empty() ? "" : " ") + tvx_to_utf8(v) + "=" + value;
      }
      RegCloseKey(key);
      break;
    }
    RegCloseKey(root);
    return out;
  }
  std::string registry_;
};

// ---- detail dialog ----

TEST_F(DrnDialogs, DetailDialogEditsAValueThroughThePopupAndWritesItBackAtOk) {
  std::string frame = Fixture();
  // The first row's value cell (two columns to the right), edited and confirmed with Enter.
  TvxcadRun run = Run("att-ok",
                      std::string("DRNTEST_ATTDLG\n") + kItems +
                          ">> vkey 1036 RIGHT\n>> vkey 1036 RIGHT\n>> vkey 1036 RETURN\n"
                          ">> set 1041 \"  B-002 \"\n>> vkey 1041 RETURN\n>> ok\n",
                      frame);
  EXPECT_TRUE(Has(run.transcript, "result=1\nNO=B-002\nTITLE=Plan\nDATE=2026")) << run.transcript;
}

TEST_F(DrnDialogs, DetailDialogShowsUnassignedRecordsAndEndsWithTheButtonsResults) {
  std::string frame = Fixture();
  const struct {
    const char *name, *answer, *expected;
  } rows[] = {{"att-assign", ">> press 1021\n", "result=2"},
              {"att-attedit", ">> press 1022\n", "result=3"},
              {"att-cancel", ">> cancel\n", "result=0"}};
  for (const auto& r : rows) {
    TvxcadRun run = Run(r.name,
                        std::string("DRNTEST_ATTDLG\n") + kItems + ">> inspect \"詳細情報（属性）の編集\"\n" + r.answer,
                        frame);
    EXPECT_TRUE(Has(run.transcript, r.expected)) << r.name << run.transcript;
    EXPECT_FALSE(Has(run.transcript, "NO=")) << r.name << run.transcript;
  }
}

TEST_F(DrnDialogs, DetailDialogRowsNameTheItemsAndMarkOtherRecords) {
  std::string frame = Fixture();
  // Escape while no cell is edited ends the dialog; rows are checked through the list's items.
  TvxcadRun run = Run("att-rows",
                      std::string("DRNTEST_ATTDLG\n") + kItems +
                          ">> select 1036 2\n>> vkey 1036 RIGHT\n>> vkey 1036 RIGHT\n>> vkey 1036 RETURN\n"
                          ">> set 1041 X\n>> vkey 1041 RETURN\n>> ok\n",
                      frame);
  // The third row is the record no item names.
  EXPECT_TRUE(Has(run.transcript, "result=1\nNO=A-001\nTITLE=Plan\nDATE=X")) << run.transcript;
}

TEST_F(DrnDialogs, DetailDialogWithoutRecordsHasOkAndTheListDisabled) {
  std::string frame = Fixture(false);
  // A disabled OK cannot be pressed: the event is refused and the dialog ends unanswered.
  TvxcadRun run = RunTvxcad("att-empty", "DRNTEST_ATTDLG\n\n>> press 1\n",
                            {"--reg-import", registry_, "--load", tvxtest::TestBinDir() + "/DrnDlgTest.arx", frame}, 60);
  EXPECT_TRUE(Has(run.transcript, "[UI] event not applicable to \"詳細情報（属性）の編集\": press 1")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "result=0")) << run.transcript;
}

// ---- assignment dialog ----

TEST_F(DrnDialogs, AssignmentDialogConfirmsTheFrameRowsAsTheAssignment) {
  std::string frame = Fixture();
  TvxcadRun run = Run("af-ok", std::string("DRNTEST_AFDLG\n") + kItems + ">> ok\n", frame);
  EXPECT_TRUE(Has(run.transcript, "result=0\nassign=ZUMEN.MDB,NO,TITLE\nrow00=図番|TEXT|NO|図番|A-001|左寄せ|10,10|"))
      << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "row01=名称|TEXT|TITLE|名称|Plan|左寄せ|10,20|")) << run.transcript;
}

TEST_F(DrnDialogs, AssignmentDialogActionsCloseWithTheirResults) {
  std::string frame = Fixture();
  const struct {
    const char *name, *events, *expected;
  } rows[] = {
      // A row with a tag: only the message, the dialog stays open (and then is cancelled).
      {"af-add-tagged", ">> press 1024\n>> cancel\n",
       "既に属性 <NO> が定義されています。\\n現在の属性を削除してください。 -> OK\n\nresult=-1"},
      {"af-coords", ">> press 1028\n", "result=5"},
      {"af-cancel", ">> cancel\n", "result=-1\nassign=ZUMEN.MDB,NO,TITLE\n"},
  };
  for (const auto& r : rows) {
    TvxcadRun run = Run(r.name, std::string("DRNTEST_AFDLG\n") + kItems + r.events, frame);
    EXPECT_TRUE(Has(run.transcript, r.expected)) << r.name << run.transcript;
  }
}

// The five action buttons draw their icons beside their captions: the green of "属性追加" and the
// red of "属性削除" show in a picture of the dialog.
TEST_F(DrnDialogs, AssignmentDialogButtonsShowTheirIcons) {
  const std::string picture = tvxtest::SandboxDir() + "/af.png";
  TvxcadRun run = Run("af-icons", std::string("DRNTEST_AFDLG\n") + kItems + ">> snapshot 属性の割り当て " + picture +
                                      "\n>> cancel\n",
                      Fixture());
  const std::string check =
      "from PIL import Image\n"
      "im = Image.open('" + picture + "').convert('RGB')\n"
      "px = list(im.getdata())\n"
      "print('green', px.count((0, 140, 0)) > 0, 'red', px.count((200, 0, 0)) > 0)\n";
  const std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/af_icons.py", check);
  FILE* p = popen(("/usr/bin/python3 " + script + " 2>&1").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  EXPECT_EQ(out, "green True red True\n") << run.transcript;
}

// A confirmed first run stores the settings; the second run opens with them: the placeholder row
// of a user attribute follows the item rows and takes the edits below.
const char kFirstRun[] = "DRNTEST_AFDLG\n番号:TEXT,名称:TEXT\n>> ok\n";
const char kSecond[] = "DRNTEST_AFDLG\n番号:TEXT,名称:TEXT\n";

TEST_F(DrnDialogs, AssignmentDialogReopensWithAPlaceholderRowAndStoredSettings) {
  std::string frame = Fixture();
  TvxcadRun run = Run("af-reopen", std::string(kFirstRun) + kSecond + ">> ok\n", frame);
  EXPECT_TRUE(Has(run.transcript, "row01=名称|TEXT|TITLE|名称|Plan|左寄せ|10,20|2.5|256||Standard\nrow02=＃属性01|----|\n"))
      << run.transcript;
  // The list's selection is stored even while its option is off.
  EXPECT_EQ(SavedSettings(), "AutoBlock=0 Check0=0 Check1=0 Check3=0 Val1=左寄せ Val3=");
}

TEST_F(DrnDialogs, ReopenedAssignmentDialogGivesTheListTheFocusAfterATenthOfASecond) {
  std::string frame = Fixture();
  // The focus moved away before the timer's tick comes back to the list: Enter then edits the
  // current cell (the first tag) instead of pressing the default button.
  TvxcadRun run = Run("af-timer",
                      std::string(kFirstRun) + kSecond +
                          ">> focus 1013\n>> wait 150\n>> key RETURN\n>> set 1041 zz\n>> vkey 1041 RETURN\n>> ok\n",
                      frame);
  EXPECT_TRUE(Has(run.transcript, "result=0\nassign=ZUMEN.MDB,ZZ,TITLE,\n")) << run.transcript;
}

TEST_F(DrnDialogs, AssignmentDialogNamesItemsWithAMarkAndUpperCase) {
  std::string frame = Fixture();
  const struct {
    const char *name, *events, *expected;
  } rows[] = {
      // Column 0 of the user row (the layout made the first editable column current): the mark
      // is put in front, the name upper-cased.
      {"af-item", ">> select 1036 2\n>> vkey 1036 LEFT\n>> vkey 1036 LEFT\n>> vkey 1036 RETURN\n>> set 1041 abc\n>> vkey 1041 RETURN\n>> ok\n",
       "row02=＃ABC|----|"},
      {"af-item-marked", ">> select 1036 2\n>> vkey 1036 LEFT\n>> vkey 1036 LEFT\n>> vkey 1036 RETURN\n>> set 1041 ＃xy\n>> vkey 1041 RETURN\n>> ok\n",
       "row02=＃XY|----|"},
      // A tag another row has (in another case) is refused and the cell kept.
      {"af-dup-tag",
       ">> select 1036 2\n>> vkey 1036 RETURN\n>> set 1041 no\n"
       ">> vkey 1041 RETURN\n>> ok\n",
       "同じ属性名は指定できません. -> OK"},
      {"af-new-tag",
       ">> select 1036 2\n>> vkey 1036 RETURN\n>> set 1041 memo\n"
       ">> vkey 1041 RETURN\n>> ok\n",
       "assign=ZUMEN.MDB,NO,TITLE,MEMO\n"},
  };
  for (const auto& r : rows) {
    TvxcadRun run = Run(r.name, std::string(kFirstRun) + kSecond + r.events, frame);
    EXPECT_TRUE(Has(run.transcript, r.expected)) << r.name << run.transcript;
    if (std::string(r.name) == "af-dup-tag")
      EXPECT_TRUE(Has(run.transcript, "row02=＃属性01|----|\n")) << run.transcript;
  }
}

TEST_F(DrnDialogs, AssignmentDialogActionsOnTheUserRow) {
  std::string frame = Fixture();
  const struct {
    const char *name, *events, *expected;
  } rows[] = {
      // Defaults by row number: tag and value, prompt from column 0, the default justification.
      {"af-add", ">> select 1036 2\n>> press 1024\n", "result=1\nassign=ZUMEN.MDB,NO,TITLE,DRN_03\n"},
      {"af-add-row", ">> select 1036 2\n>> press 1024\n", "row02=＃属性01|----|DRN_03|＃属性01|DRN_VAL03|左寄せ||"},
      {"af-coords", ">> select 1036 2\n>> press 1028\n", "result=5\nassign=ZUMEN.MDB,NO,TITLE,\n"},
      {"af-coords-row", ">> select 1036 2\n>> press 1028\n", "row02=＃属性01|----||||左下\n"},
  };
  for (const auto& r : rows) {
    TvxcadRun run = Run(r.name, std::string(kFirstRun) + kSecond + r.events, frame);
    EXPECT_TRUE(Has(run.transcript, r.expected)) << r.name << run.transcript;
  }
}

TEST_F(DrnDialogs, AssignmentDialogEditsCellsThroughTheirListsAndTheColourDialog) {
  std::string frame = Fixture();
  const std::string toJustify = ">> vkey 1036 RIGHT\n>> vkey 1036 RIGHT\n>> vkey 1036 RIGHT\n";
  const std::string toColour = toJustify + ">> vkey 1036 RIGHT\n>> vkey 1036 RIGHT\n>> vkey 1036 RIGHT\n";
  const struct {
    const char* name;
    std::string events;
    const char* expected;
  } rows[] = {
      // The popup's drop-down list (its 1013, not the dialog's database list): a choice commits.
      {"af-list", toJustify + ">> vkey 1036 RETURN\n>> select 1013 左下\n>> ok\n", "row00=番号|TEXT|NO|図番|A-001|左下|"},
      {"af-colour", toColour + ">> vkey 1036 RETURN\n>> color 3\n>> ok\n", "row00=番号|TEXT|NO|図番|A-001|左寄せ|10,10|2.5|3|"},
      {"af-colour-cancel", toColour + ">> vkey 1036 RETURN\n>> cancel\n>> ok\n",
       "row00=番号|TEXT|NO|図番|A-001|左寄せ|10,10|2.5|256|"},
  };
  for (const auto& r : rows) {
    TvxcadRun run = Run(r.name, std::string(kSecond) + r.events, frame);
    EXPECT_TRUE(Has(run.transcript, r.expected)) << r.name << run.transcript;
  }
}

TEST_F(DrnDialogs, PromptOptionCopiesItemNamesAndIsStoredOnlyWhenConfirmed) {
  std::string frame = Fixture();
  TvxcadRun run = Run("af-option", std::string(kSecond) + ">> check 1211 1\n>> ok\n" + kSecond + ">> ok\n", frame);
  // Both runs: column 3 holds column 0; the second run replays the stored option.
  EXPECT_TRUE(Has(run.transcript, "row00=番号|TEXT|NO|番号|A-001|")) << run.transcript;
  EXPECT_EQ(SavedSettings(), "AutoBlock=0 Check0=1 Check1=0 Check3=0 Val1=左寄せ Val3=");
}

TEST_F(DrnDialogs, CancelledAssignmentDialogStoresNothing) {
  std::string frame = Fixture();
  TvxcadRun run = Run("af-cancel", std::string(kSecond) + ">> check 1211 1\n>> cancel\n", frame);
  EXPECT_TRUE(Has(run.transcript, "result=-1\nassign=ZUMEN.MDB,NO,TITLE\nコマンド")) << run.transcript;
  EXPECT_EQ(SavedSettings(), "<none>");
}

}  // namespace
