// Pmr2win: the command PELMAR, which shows the menu of the parametric symbols until the user
// leaves it, inside one undo group.
#include <memory>

#include "pmr_menu.h"
#include "tvx_bind.h"
#include "tvx_filetests.h"
#include "tvx_cmdstack.h"

namespace {

bool g_registered = false;

// Shared by name with the symbol and the drawing-management modules: removing it removes their
// commands too.
CString GroupName() {
  return Tvx_CommandGroupName(6);
}

struct MenuTarget {
  const TCHAR* module;
  const char* shortName;
};
// Choices 1 to 5.
const MenuTarget kTargets[5] = {
    {L"Crendal.arx", "PmrDef"},    {L"Lodrane.arx", "PmrSmbLod"}, {L"Lodrane.arx", "PmrLod"},
    {L"Lodrane.arx", "PmrTblEdt"}, {L"Lodrane.arx", "PmrPdfEdt"},
};

int ShowMenu() {
  CAcModuleResourceOverride resources(GetModuleHandleW(L"Pmr2win.arx"));
  // Owned here, so that a command the platform cancels inside DoModal frees it as it unwinds.
  auto dlg = std::make_unique<CPmrDlg>(CWnd::FromHandle(adsw_acadMainWnd()));
  dlg->DoModal();
  return dlg->m_nChoice;
}

void RunExport(const MenuTarget& target) {
  char exportName[64];
  snprintf(exportName, sizeof exportName, "dll_tvx_%s", target.shortName);
  if (auto fn = Tvx_Bind<int (*)()>(target.module, exportName, nullptr)) fn();
}

void OpenDataFolder() {
  TCHAR found[256] = L"";
  if (acedFindFile(L"pmr2win.arx", found, 256) != RTNORM) return;
  if (TCHAR* slash = wcsrchr(found, L'\\')) *slash = L'\0';
  TCHAR winDir[256] = L"";
  acedGetEnv(L"WinDir", winDir, 256);
  CString program, params;
  program.Format(L"%s\\explorer.exe", winDir);
  params.Format(L"/e,%s\\zidivuv\\data", found);
  auto rc = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", program, params, nullptr, SW_SHOWNORMAL));
  if (rc < 32)
    acutPrintf(L"ｴｸｽﾌﾟﾛｰﾗの起動に失敗しました(%d) - [%s %s]", static_cast<int>(rc),
               static_cast<const TCHAR*>(program), static_cast<const TCHAR*>(params));
}

void CmdPelmar() {
  CCurDirKeeper keeper(2);
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"BE", RTNONE);
  acedCommandS(RTNONE);
  for (;;) {
    acedPrompt(L"処理を選択してください");
    int choice = ShowMenu();
    if (choice < 1) break;
    if (choice <= 5)
      RunExport(kTargets[choice - 1]);
    else if (choice == 6)
      OpenDataFolder();
  }
  acedCommandS(RTNONE);
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"E", RTNONE);
}

void Register() {
  auto* stack = Tvx_CommandStack();
  if (!stack) return;
  stack->addCommand(GroupName(), L"PELMAR", L"PMR", ACRX_CMD_USEPICKSET, &CmdPelmar, nullptr, -1, nullptr,
                    nullptr);
  Tvx_RecordModuleLoadDir();
  g_registered = true;
}

void Unregister() {
  Tvx_RemoveCommandGroupOnce(g_registered, GroupName());
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      Register();
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      Unregister();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
