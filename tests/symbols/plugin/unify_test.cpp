// A test plug-in standing in for the Block Viewer around the unification dialog: UNIFYTEST runs a
// modal "Viewer" that opens "ブロックの統合" as its modeless child at once, prints the end of the
// unification ("reload=1" after OK, "reload=0" after "終了") and closes with it.
#include <memory>

#include "unify_dialog.h"

namespace {

const TCHAR kGroup[] = L"UNIFYTEST_COMMANDS";

class StandInViewer : public CDialog {
 public:
  StandInViewer() : CDialog(0u, acedGetAcadFrame()) {
    TvxDlgTemplate t;
    t.caption = L"Viewer";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 300;
    t.cy = 200;
    SetTemplate(t);
  }
  ~StandInViewer() override { delete m_unify; }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_unify = Tvx_OpenUnifyDialog(this, [this](bool reload) {
      acutPrintf(L"\nreload=%d", reload ? 1 : 0);
      EndDialog(IDOK);
    });
    if (!m_unify) acutPrintf(L"\nno unification dialog");
    return TRUE;
  }

  CUnifyDropTarget* m_unify = nullptr;
};

void CmdUnifyTest() {
  StandInViewer viewer;
  viewer.DoModal();
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  auto* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK_NAME));
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      if (stack)
        stack->addCommand(kGroup, L"UNIFYTEST", L"UNIFYTEST", ACRX_CMD_MODAL,
                          reinterpret_cast<AcRxFunctionPtr>(&CmdUnifyTest), nullptr, -1, nullptr, nullptr);
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      if (stack) stack->removeGroup(kGroup);
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
