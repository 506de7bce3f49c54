// The drawing-management settings dialog on scripted events, and the listing of a group's
// settings files that the restore dialog offers.
#include <gtest/gtest.h>

#include "cfg_fixture.h"
#include "cfg_funcpage.h"
#include "cfg_module.h"
#include "cfg_regfile.h"

namespace cfgtest {
namespace {

class DrawingManagementDialog : public CfgHubTest {
 protected:
  void SetUp() override {
    CfgHubTest::SetUp();
    Tvx_RegisterSheetTemplates();
  }
  static INT_PTR Run(const wchar_t* events) {
    tvx_events_clear();
    tvx_events_push(events);
    CAcModuleResourceOverride resources(Tvx_CfgInstance());
    CDlgDrn dialog(nullptr);
    return dialog.DoModal();
  }
  static std::string Stored() {
    return U(Get(L"DrnSendType")) + "/" + U(Get(L"DrnOvwFlg")) + "/" + U(Get(L"DrnWait"));
  }
};

TEST_F(DrawingManagementDialog, OkStoresTheClampedWaitTheTypeAndTheFlags) {
  struct Case {
    const wchar_t* events;
    std::string stored;
  };
  const Case cases[] = {
      // Nothing stored yet: full path, wait 500, no flags.
      {L">> ok\n", "2/0/500"},
      {L">> set 519 50\n>> ok\n", "2/0/200"},
      {L">> set 519 99999\n>> ok\n", "2/0/32000"},
      {L">> set 519 abc\n>> ok\n", "2/0/200"},
      // "None" keeps the flags of all four boxes and the wait.
      {L">> check 502 1\n>> check 507 1\n>> check 509 1\n>> set 519 1500\n>> ok\n", "0/10/1500"},
      {L">> check 503 1\n>> check 506 1\n>> check 508 1\n>> ok\n", "1/15/1500"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.events), IDOK) << tvx_to_utf8(c.events);
    EXPECT_EQ(Stored(), c.stored) << tvx_to_utf8(c.events);
  }
  // The factory values, then Cancel: nothing stored.
  EXPECT_EQ(Run(L">> press 510\n>> cancel\n"), IDCANCEL);
  EXPECT_EQ(Stored(), "1/15/1500");
  // ... and then OK: the factory values as shown.
  EXPECT_EQ(Run(L">> press 510\n>> ok\n"), IDOK);
  EXPECT_EQ(Stored(), "0/0/200");
}

TEST_F(DrawingManagementDialog, AStoredWaitBelowTheMinimumShowsAsTheMinimum) {
  Set(L"DrnWait", L"20");
  Set(L"DrnSendType", L"1");
  EXPECT_EQ(Run(L">> ok\n"), IDOK);
  EXPECT_EQ(Stored(), "1/0/200");
}

TEST(SettingsFileList, ProfilesSortedOnceWithTheOlderVersionLast) {
  const std::string dir = tvxtest::SandboxDir() + "/cfglist";
  for (const char* name : {"_Tvx設定_線種･文字その他_b.regx", "_Tvx設定_線種･文字その他_b.reg",
                           "_Tvx設定_線種･文字その他_A.reg", "_Tvx設定_線種･文字その他_a.regx",
                           "_Tvx設定_線種･文字その他.reg", "_Tvx設定_線種･文字その他_C.txt",
                           "_Tvx設定_vuvevirの動作_Z.regx"})
    tvxtest::WriteFile(dir + "/" + name, "REGEDIT4\r\n");
  const CString folder = CString(tvx_from_utf8(dir).c_str()) + L"/";
  CStringArray names;
  Tvx_ListGroupFiles(folder, 0, names);
  std::string got;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) got += U(names[i]) + ";";
  // "a" (found first, as .regx) stands for "A" too; the files of other groups and types are not listed.
  EXPECT_EQ(got, "a;b;旧Ver;");
  Tvx_ListGroupFiles(folder, 1, names);
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_EQ(U(names[0]), "Z");
  Tvx_ListGroupFiles(folder, 2, names);
  EXPECT_EQ(names.GetSize(), 0);
}

}  // namespace
}  // namespace cfgtest
