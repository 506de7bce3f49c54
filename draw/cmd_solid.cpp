// TVX_SOLID without fibers: the corners are asked here and the host's SOLID draws one solid per set
// of four, the next one continuing from the last edge.
#include "cdrag.h"
#include "draw_module.h"
#include "draw_output.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"

namespace {

const TCHAR* const kCornerPrompts[] = {L"コマンド", L"1 点目を指定", L"2 点目を指定", L"3 点目を指定",
                                       L"4 点目を指定 または <終了>", L"*キャンセル*"};

CDrag* g_pSolid = nullptr;

class CFuncSOLIDFiberOff : public CDrag {
 public:
  explicit CFuncSOLIDFiberOff(CDrag** slot) { BeginJob(slot, 0x40); }

  int GetCorner(int index, ads_point out) {
    ArxCmdSetText(kCornerPrompts[index]);
    int rc = acedGetPoint(nullptr, kCornerPrompts[index], out);
    if (rc != RTNORM) return rc;
    if (index == 1) ArxCmdStep(1);
    Tvx_SetLastPoint(out);
    return RTNORM;
  }

  int Run() {
    ArxCmdStep(0);
    int echo = 1;
    Tvx_SetCmdEcho(&echo, 1);
    ads_point c[4];
    int result = RTNORM;
    for (int i = 0; i < 3 && result == RTNORM; ++i)
      if (GetCorner(i + 1, c[i]) != RTNORM) result = RTCAN;
    while (result == RTNORM) {
      int rc = GetCorner(4, c[3]);
      if (rc == RTNONE) {
        for (int k = 0; k < 3; ++k) c[3][k] = c[2][k];
      } else if (rc != RTNORM) {
        break;
      }
      int drawn = RTNORM;
      {
        CTvxDrawStep step;
        drawn = acedCommandS(RTSTR, L".SOLID", RT3DPOINT, c[0], RT3DPOINT, c[1], RT3DPOINT, c[2], RT3DPOINT, c[3],
                             RTSTR, L"", RTNONE);
      }
      if (drawn != RTNORM) break;
      for (int k = 0; k < 3; ++k) {
        c[0][k] = c[2][k];
        c[1][k] = c[3][k];
      }
      if (GetCorner(3, c[2]) != RTNORM) break;
    }
    acedCommandS(RTNONE);
    acedRestoreStatusBar();
    Tvx_RestoreCmdEcho(echo);
    return result;
  }
};

}  // namespace

void Tvx_CmdSolid() {
  auto* work = new CFuncSOLIDFiberOff(&g_pSolid);
  work->Run();
  delete work;
  g_pSolid = nullptr;
}
