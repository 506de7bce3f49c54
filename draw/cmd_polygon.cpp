// TVX_POLYGON: regular polygons with the host's POLYGON, fed from the command dialog (number of
// sides, by centre or by edge, inscribed or circumscribed) and from a first point asked here; the
// host asks the last input itself while the document record watches for a cancel (with fibers a
// pause hands it that input).
#include "cdrag.h"
#include "draw_docdata.h"
#include "draw_fiber.h"
#include "draw_module.h"
#include "draw_output.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"

namespace {

const TCHAR kCancel[] = L"\x03";

struct PolygonPrompt {
  const TCHAR* text;
  const TCHAR* label;
};
const PolygonPrompt kPrompts[] = {
    {L"ﾎﾟﾘｺﾞﾝの中心 :", L"距離･Ｘ:"},
    {L"円の半径 :", L"半径･Ｘ:"},
    {L"ｴｯｼﾞの1点目 :", L"距離･Ｘ:"},
    {L"ｴｯｼﾞの2点目 :", L"距離･Ｘ:"},
};

// Kept while the module is loaded.
struct PolygonMemory {
  int edge = 0;
  int circumscribed = 0;
  CString sidesText = L"4";
  double sides = 4.0;
};
PolygonMemory g_polygonMemory;

enum InputState { kIdle = 0, kPending = 1, kRestartPass = 2, kRepeatPoint = 3 };

class CFuncPOLYGON;
CDrag* g_pPolygon = nullptr;
CFuncPOLYGON* Current() {
  return reinterpret_cast<CFuncPOLYGON*>(g_pPolygon);
}

class CFuncPOLYGON : public CDrag {
 public:
  CFuncPOLYGON(CDrag** slot, std::uint32_t options) {
    m_strDlgKey = L"CMDPOLYGON";
    BeginJob(slot, options | 0x50);
    m_nEdge = g_polygonMemory.edge;
    m_nCircumscribed = g_polygonMemory.circumscribed;
    m_strSides = g_polygonMemory.sidesText;
    m_dSides = g_polygonMemory.sides;
  }
  ~CFuncPOLYGON() override {
    g_polygonMemory.edge = m_nEdge;
    g_polygonMemory.circumscribed = m_nCircumscribed;
    g_polygonMemory.sidesText = m_strSides;
    g_polygonMemory.sides = m_dSides;
  }

  void ShowPrompt(int index) {
    m_nPrompt = index;
    ArxCmdStep(index == 1 || index == 3 ? 1 : 0);
    ArxCmdSetText(kPrompts[index].text);
    ArxCmdSetTextById(2, kPrompts[index].label);
  }

  // The host's POLYGON asks its last input from the stream inside this call; cancelled when the
  // record saw a cancel meanwhile. With fibers it waits after the tokens and one pause hands it the
  // last input; *refused when it did not take the tokens.
  bool HostPolygon(const resbuf* tokens, bool* refused = nullptr) {
    CTvxDrawStep step;
    if (acedFiberWorld()) {
      int rc = acedCmdS(tokens);
      if (rc != RTNORM) {
        if (refused) *refused = true;
        return false;
      }
      return Tvx_FiberPause() == RTNORM;
    }
    CDocData* data = Tvx_DocData();
    if (data) data->BeginHostCommand();
    int rc = acedCmdS(tokens);
    if (data) data->EndHostCommand();
    return rc == RTNORM && !(data && data->IsHostCommandCancelled());
  }

  void EndPass() {
    acedCommandS(RTNONE);
    acedRestoreStatusBar();
    Tvx_ShowLastPoint();
  }

  int RunHostCommand() {
    int echo = 1;
    Tvx_SetCmdEcho(&echo, 1);
    m_nInput = kIdle;
    TvxDlgSetTileById(m_nEdge ? 2 : 1, 1);
    TvxDlgSetTileById(m_nCircumscribed ? 4 : 3, 1);
    if (m_nEdge) TvxDlgModeTextById(2, 0, 0);
    TvxDlgSetTextById(101, m_strSides);
    for (int n = 3; n <= 12; ++n) {
      CString t;
      t.Format(L"%d", n);
      TvxDlgAddCmbList(1, t);
    }
    bool ended = false;
    while (!ended) {
      acedCommandS(RTNONE);
      ended = m_nEdge ? ByEdge() : ByCentre();
    }
    acedCommandS(RTNONE);
    Tvx_ShowLastPoint();
    acedRestoreStatusBar();
    TvxDlgUnload();
    Tvx_RestoreCmdEcho(echo);
    return RTNORM;
  }

  // One pass by centre; true when the command ends.
  bool ByCentre() {
    *m_ppCurrent = this;
    ShowPrompt(0);
    m_nInput = kPending;
    acutPrintf(L"\n");
    ads_point centre;
    int rc = acedGetPoint(nullptr, kPrompts[0].text, centre);
    if (m_nInput == kRestartPass || m_nInput == kRepeatPoint) return false;
    if (rc != RTNORM) return true;
    Tvx_SetLastPoint(centre);
    for (;;) {
      ShowPrompt(1);
      m_nInput = kPending;
      m_bCheckRButton = 1;
      Tvx_SetRButtonCheck(1);
      resbuf* tokens = acutBuildList(RTSTR, L"POLYGON", RTSTR, static_cast<const TCHAR*>(m_strSides), RTSTR, L"NON",
                                     RT3DPOINT, centre, RTSTR, m_nCircumscribed ? L"C" : L"I", RTNONE);
      bool done = HostPolygon(tokens);
      acutRelRb(tokens);
      Tvx_ClearRButton();
      m_bCheckRButton = 0;
      if (done || m_nInput != kRepeatPoint) break;
    }
    EndPass();
    return false;
  }

  bool ByEdge() {
    for (;;) {
      *m_ppCurrent = this;
      ShowPrompt(2);
      m_nInput = kPending;
      acutPrintf(L"\n");
      ads_point first;
      int rc = acedGetPoint(nullptr, kPrompts[2].text, first);
      if (rc != RTNORM) return m_nInput < kRestartPass;
      Tvx_SetLastPoint(first);
      ShowPrompt(3);
      m_nInput = kPending;
      m_bCheckRButton = 1;
      Tvx_SetRButtonCheck(1);
      resbuf* tokens = acutBuildList(RTSTR, L"POLYGON", RTSTR, static_cast<const TCHAR*>(m_strSides), RTSTR, L"E",
                                     RTSTR, L"NON", RT3DPOINT, first, RTNONE);
      bool refused = false;
      bool done = HostPolygon(tokens, &refused);
      acutRelRb(tokens);
      Tvx_ClearRButton();
      m_bCheckRButton = 0;
      if (refused) return true;
      if (done || m_nInput != kRepeatPoint) break;
      acedCommandS(RTNONE);
    }
    EndPass();
    return false;
  }

  void Interrupt(int state) {
    if (m_nInput != kPending) return;
    m_nInput = state;
    Tvx_SendCommandString(kCancel);
  }

  void OnText(int item, const TCHAR* text) {
    if (item != 101) return;
    int n = text ? _wtoi(text) : 0;
    if (n < 3 || n > 1024) {
      TvxDlgSetTextById(101, m_strSides);
      Tvx_DrawStatus(L"TvxDrawｴﾗｰ:ﾎﾟﾘｺﾞﾝの頂点は3～1024で指定してください.");
      return;
    }
    if (n == static_cast<int>(m_dSides)) return;
    // The number is kept also when no input waits, so that the next polygon has it.
    m_strSides.Format(L"%d", n);
    m_dSides = n;
    Interrupt(kRepeatPoint);
  }

  void OnTile(int tile) {
    switch (tile) {
      case 1:
        if (m_nEdge) {
          TvxDlgModeTextById(2, 1, 1);
          Interrupt(kRestartPass);
        }
        m_nEdge = 0;
        break;
      case 2:
        if (!m_nEdge) {
          TvxDlgModeTextById(2, 0, 0);
          Interrupt(kRestartPass);
        }
        m_nEdge = 1;
        break;
      case 3:
        if (m_nCircumscribed) Interrupt(kRepeatPoint);
        m_nCircumscribed = 0;
        break;
      case 4:
        if (!m_nCircumscribed) Interrupt(kRepeatPoint);
        m_nCircumscribed = 1;
        break;
      default:
        break;
    }
  }

  int m_nEdge = 0;
  int m_nCircumscribed = 0;
  CString m_strSides;
  int m_nInput = kIdle;
  int m_nPrompt = 0;
  double m_dSides = 4;
};

int PolygonTextCallback(int item, const TCHAR* text) {
  if (CFuncPOLYGON* work = Current()) work->OnText(item, text);
  return RTNORM;
}

void PolygonTileCallback(int tile) {
  if (CFuncPOLYGON* work = Current()) work->OnTile(tile);
}

}  // namespace

void Tvx_CmdPolygon() {
  auto* work = new CFuncPOLYGON(&g_pPolygon, 0);
  TvxDlgFpText(&PolygonTextCallback);
  TvxDlgFpTile(&PolygonTileCallback);
  work->RunHostCommand();
  delete work;
  g_pPolygon = nullptr;
}
