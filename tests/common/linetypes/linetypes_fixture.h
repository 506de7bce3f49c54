// The drafting fixture (real settings hub, TEST.LIN on the support path) with the headers of this
// folder's routines and a "TX.LIN" of the default file base name beside TEST.LIN.
#pragma once

#include "../drafting/drafting_fixture.h"
#include "tvx_colors.h"
#include "tvx_draftline.h"
#include "tvx_elementtext.h"
#include "tvx_framelists.h"

namespace linetypestest {

// DRAFT and DASHX only: other names of the drafting file are not in it.
constexpr char kTxLin[] =
    "*DRAFT,Draft\r\nA,0,-1\r\n"
    "*DASHX,Dash\r\nA,4,-1\r\n";

class LinetypesTest : public draftingtest::DraftingTest {
 protected:
  void SetUp() override {
    DraftingTest::SetUp();
    tvxtest::WriteFile(support_ + "/TX.LIN", kTxLin);
  }
  static AcDbObjectId LinetypeId(const wchar_t* name) {
    AcDbObjectId id;
    Tvx_GetLinetypeId(name, &id);
    return id;
  }
  static std::wstring Cmn(const wchar_t* key) {
    TCHAR value[256] = L"";
    if (!Tvx_GetCfgCmnStr(key, value, nullptr)) return L"<missing>";
    return value;
  }
};

}  // namespace linetypestest
