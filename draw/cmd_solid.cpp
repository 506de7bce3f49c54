// TVX_SOLID. Without fibers the corners are asked here and the host's SOLID draws one solid per set
// of four, the next one continuing from the last edge; with fibers the first corner is asked here
// and the host's SOLID takes the rest by pauses, its prompts shown on the panel.
#include "cdrag.h"
#include "draw_fiber.h"
#include "draw_module.h"
#include "draw_output.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"

namespace {

const TCHAR* const kCornerPrompts[] = {L"コマンド", L"1 点目を指定", L"2 点目を指定", L"3 点目を指定",
                                       L"4 点目を指定 または <終了>", L"*キャンセル*"};

const TCHAR* const kPanelTexts[] = {L"", L"1 点目:", L"2 点目:", L"3 点目:", L"4 点目:", L""};
constexpr int kPromptCount = 6;

CDrag* g_pSolid = nullptr;

class CFuncSOLID : public CDrag {
 public:
  explicit CFuncSOLID(CDrag** slot) { BeginJob(slot, 0x40); }

  // The prompt the host shows: the first entry (in table order) that LASTPROMPT contains, read up
  // to three times; -1 when no read finds one.
  int ReadPrompt() {
    int found = -1;
    for (int attempt = 0; attempt < 3; ++attempt) {
      acutPrintf(L"\n");
      CString prompt;
      if (!Tvx_FiberLastPrompt(prompt)) continue;
      for (int i = 0; i < kPromptCount; ++i) {
        if (prompt.Find(kCornerPrompts[i]) >= 0) {
          found = i;
          break;
        }
      }
    }
    return found;
  }

  int Run() {
    m_nPrompt = 1;
    ArxCmdStep(0);
    int echo = 1;
    Tvx_SetCmdEcho(&echo, 1);
    bool started = false;
    while (m_nPrompt == 1) {
      *m_ppCurrent = this;
      ArxCmdSetText(kCornerPrompts[1]);
      ads_point p;
      if (acedGetPoint(nullptr, kCornerPrompts[1], p) != RTNORM) break;
      ArxCmdStep(1);
      Tvx_SetLastPoint(p);
      if (acedCommandS(RTSTR, L"SOLID", RTSTR, L"NON", RT3DPOINT, p, RTNONE) != RTNORM) break;
      m_nPrompt = 2;
      started = true;
    }
    while (started) {
      int found = ReadPrompt();
      if (found == 0 || found == 5) break;
      if (found > 0) m_nPrompt = found;
      *m_ppCurrent = this;
      ArxCmdSetText(*kPanelTexts[m_nPrompt] ? kPanelTexts[m_nPrompt] : kCornerPrompts[m_nPrompt]);
      if (Tvx_FiberPause() != RTNORM) break;
      Tvx_ShowLastPoint();
    }
    acedCommandS(RTNONE);
    acedRestoreStatusBar();
    Tvx_RestoreCmdEcho(echo);
    return RTNORM;
  }

 private:
  int m_nPrompt = 0;
};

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

void Tvx_CmdSolidFiber() {
  auto* work = new CFuncSOLID(&g_pSolid);
  work->Run();
  delete work;
  g_pSolid = nullptr;
}
