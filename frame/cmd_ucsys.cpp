// UCSYS: a user coordinate system in the world's XY plane by a new origin or a new rotation, the
// one that was current kept as "ucs_set". Transparent, so it also runs inside another command.
#include "cdrag.h"
#include "ge/geads.h"
#include "frame_module.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"

namespace {

class CFuncUCSYS : public CDrag {
 public:
  ~CFuncUCSYS() override = default;
  int Run();
};

CFuncUCSYS* g_pRunning = nullptr;

// A table that cannot be opened counts as the name not existing, so Run then saves without the
// overwrite answer.
bool UcsExists(const TCHAR* name) {
  AcDbUCSTable* table = nullptr;
  if (acDocManager->curDocument()->database()->getUCSTable(table, AcDb::kForRead) != Acad::eOk) return false;
  bool found = table->has(name);
  table->close();
  return found;
}

// Saves the current system, switches to World, then builds the new system from an origin and an
// angle. A picked point keeps the old angle and R keeps the old origin; Enter or a cancel at the
// first prompt leaves World in force.
int CFuncUCSYS::Run() {
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 0);
  ads_point zero = {0, 0, 0}, origin = {0, 0, 0};
  resbuf from{}, to{};
  from.restype = RTSHORT;
  from.resval.rint = 1;
  to.restype = RTSHORT;
  to.resval.rint = 0;
  // Takes (0,0,0) from the current UCS (1) to World (0). This has to happen before the switch
  // below, because R reuses the old origin.
  acedTrans(zero, &from, &to, 0, origin);
  double angle0 = 0;
  resbuf xdir{};
  if (acedGetVar(L"UCSXDIR", &xdir) == RTNORM) {
    ads_point dir = {xdir.resval.rpoint[0], xdir.resval.rpoint[1], 0};
    angle0 = acutAngle(zero, dir);
  }
  // "Y" answers the question about replacing an existing name. That question comes only when the
  // name exists, hence the check.
  int rc = UcsExists(L"ucs_set") ? acedCommandS(RTSTR, L".UCS", RTSTR, L"S", RTSTR, L"ucs_set", RTSTR, L"Y", RTNONE)
                                 : acedCommandS(RTSTR, L".UCS", RTSTR, L"S", RTSTR, L"ucs_set", RTNONE);
  // The empty answer takes the command's default, World, so the point picked below comes back in
  // world coordinates.
  if (rc == RTNORM) rc = acedCommandS(RTSTR, L".UCS", RTSTR, L"", RTNONE);
  if (rc == RTNORM) {
    const TCHAR* prompt = L"\n原点を指示(R=回転/ﾘﾀｰﾝ=絶対原点) :";
    ArxCmdSetText(prompt);
    ArxCmdNotifyNULL(1);
    acedInitGet(0, L"R");
    ads_point picked = {0, 0, 0};
    int got = acedGetPoint(nullptr, prompt, picked);
    ArxCmdNotifyNULL(0);
    double angle = angle0;
    bool apply = false;
    if (got == RTNORM) {
      origin[X] = picked[X];
      origin[Y] = picked[Y];
      origin[Z] = picked[Z];
      apply = true;
    } else if (got == RTKWORD) {
      TCHAR keyword[64] = {};
      acedGetInput(keyword);
      if (_wcsicmp(keyword, L"R") == 0) {
        TCHAR degrees[64] = {};
        acdbRToS(angle0 * 180.0 / M_PI, 2, 4, degrees);
        CString second;
        second.Format(L"\n座標回転角を入力(または2点を指示) <%s>:", degrees);
        ArxCmdSetText(second);
        ArxCmdNotifyNULL(1);
        double answer = 0;
        if (acedGetOrient(nullptr, second, &answer) == RTNORM) angle = answer;
        ArxCmdNotifyNULL(0);
        apply = true;
      }
    }
    if (apply) {
      // The angle is held in radians and the command takes degrees: M_PI / 2 becomes 90.
      double degrees = angle * 180.0 / M_PI;
      // The origin goes first, while World is current. After the turn about Z the same numbers
      // would be measured along rotated axes.
      if (acedCommandS(RTSTR, L".UCS", RTSTR, L"O", RT3DPOINT, origin, RTNONE) == RTNORM)
        acedCommandS(RTSTR, L".UCS", RTSTR, L"Z", RTREAL, degrees, RTNONE);
    }
  }
  acedCommandS(RTNONE);
  acedRestoreStatusBar();
  Tvx_RestoreCmdEcho(echo);
  return RTNORM;
}

}  // namespace

void Tvx_CmdUcsys() {
  auto* command = new CFuncUCSYS();
  g_pRunning = command;
  command->Run();
  g_pRunning = nullptr;
  delete command;
}
