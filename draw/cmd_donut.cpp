// TVX_DONUT: donuts with the host's DONUT; the diameters are typed into the command dialog or
// measured by two points, in paper units, and drawn at the current scale. With fibers the host's
// DONUT takes the centres by pauses.
#include "cdrag.h"
#include "draw_fiber.h"
#include "draw_module.h"
#include "draw_output.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

namespace {

// Sent as typed input by Interrupt, to make the prompt that is waiting return.
const TCHAR kCancel[] = L"\x03";
const TCHAR* const kPrompts[] = {L"ドーナツの内側の直径を指定 または1点目を指定 :",
                                 L"ドーナツの外側の直径を指定 または1点目を指定 :", L"ドーナツの中心を指定 :", L"",
                                 L"1 点目を指定 :", L"2 点目を指定 :"};

// Kept while the module is loaded; a diameter not above 0 is not given.
struct DonutMemory {
  CString texts[2];
  // -1 means no value yet, while 0 means an entry that gave no positive number. Run fetches first
  // values only when the inner one is negative.
  double diameters[2] = {-1, -1};
  int fill = 1;
};
DonutMemory g_donutMemory;

class CFuncDONUT;
CDrag* g_pDonut = nullptr;
CFuncDONUT* Current() {
  // CFuncDONUT is only declared at this point, so static_cast is not available. The cast relies on
  // CDrag staying its first and only base.
  return reinterpret_cast<CFuncDONUT*>(g_pDonut);
}

class CFuncDONUT : public CDrag {
 public:
  explicit CFuncDONUT(CDrag** slot) {
    m_strDlgKey = L"CMDDONUT";
    BeginJob(slot, 0x50);
    for (int i = 0; i < 2; ++i) {
      m_texts[i] = g_donutMemory.texts[i];
      m_d[i] = g_donutMemory.diameters[i];
    }
    m_nFill = g_donutMemory.fill;
  }
  // Writes the state back on every way out of the command, a cancel included, so the next start
  // shows the same entries.
  ~CFuncDONUT() override {
    for (int i = 0; i < 2; ++i) {
      g_donutMemory.texts[i] = m_texts[i];
      g_donutMemory.diameters[i] = m_d[i];
    }
    g_donutMemory.fill = m_nFill;
  }

  // With fibers: the host's DONUT is started and answered with Enter, and the defaults it shows
  // become the module's first values.
  void FirstUseFiber() {
    int echo = 1;
    Tvx_SetCmdEcho(&echo, 1);
    // Step 0 starts the command, and each later step answers Enter to reach the next prompt. The
    // loop ends once the outer diameter has been seen.
    for (int step = 0; step < 3; ++step) {
      acutPrintf(L"\n");
      if (step == 0) {
        acedCommandS(RTSTR, L".donut", RTNONE);
      } else if (!Tvx_FiberHostWaiting() || acedCommandS(RTSTR, L"", RTNONE) != RTNORM) {
        break;
      }
      CString prompt;
      if (!Tvx_FiberLastPrompt(prompt)) continue;
      int which = prompt.Find(L"内側の直径") >= 0 ? 0 : prompt.Find(L"外側の直径") >= 0 ? 1 : -1;
      if (which < 0) continue;
      // Cuts out the default between the angle brackets: a prompt ending in <0.5> yields the text
      // 0.5. Without a closing bracket, or with text that does not evaluate, the diameter stays as
      // it was.
      int open = prompt.Find(L'<'), close = open < 0 ? -1 : prompt.Find(L'>', open);
      TCHAR text[80] = L"";
      double value = 0;
      if (close > open && Tvx_CalcExpression(prompt.Mid(open + 1, close - open - 1), text, 80, &value)) {
        m_texts[which] = prompt.Mid(open + 1, close - open - 1);
        m_d[which] = value;
      }
      if (which == 1) break;
    }
    // A call holding only RTNONE cancels the host command, which is still waiting for a centre.
    acedCommandS(RTNONE);
    Tvx_RestoreCmdEcho(echo);
  }

  // The host's DONUT takes the same defaults as the module's first values.
  void FirstUse() {
    if (acedFiberWorld()) {
      FirstUseFiber();
      return;
    }
    int echo = 1;
    Tvx_SetCmdEcho(&echo, 1);
    m_texts[0] = L"0.5";
    m_texts[1] = L"1.0";
    m_d[0] = 0.5;
    m_d[1] = 1.0;
    // The empty string answers the centre prompt with Enter, so the host keeps the two diameters
    // and draws nothing.
    acedCommandS(RTSTR, L".donut", RTSTR, L"0.5", RTSTR, L"1.0", RTSTR, L"", RTNONE);
    Tvx_RestoreCmdEcho(echo);
  }

  // The result is one-based, like m_nMeasuring: {0.5, -1} gives 2, and 0 means both are above
  // zero.
  int FirstMissing() const {
    for (int i = 0; i < 2; ++i)
      if (m_d[i] <= 0) return i + 1;
    return 0;
  }

  void End() {
    acedCommandS(RTNONE);
    Tvx_ShowLastPoint();
    acedRestoreStatusBar();
    TvxDlgUnload();
  }

  // The outer loop drops any measurement and starts afresh; the inner loop keeps it. So a break
  // ends measuring, and a continue repeats the prompt with the state the panel callbacks have
  // left.
  void Run() {
    if (m_d[0] < 0) FirstUse();
    m_nFill = Tvx_DrawGetShort(L"FILLMODE", m_nFill);
    for (int i = 0; i < 2; ++i)
      if (m_d[i] > 0 || !m_texts[i].IsEmpty()) TvxDlgSetTextById(3 + 2 * i, m_texts[i]);
    if (int missing = FirstMissing()) TvxDlgSetFocusTextById(missing == 1 ? 3 : 5, 0);
    if (m_nFill) TvxDlgSetTileById(3, 1);
    for (;;) {
      m_nMeasuring = 0;
      m_nMeasureStep = 0;
      for (;;) {
        int prompt;
        // The texts decide here, not the values: an inner diameter of "0" counts as answered, and
        // a donut without a hole can be drawn.
        if (m_nMeasuring)
          prompt = m_nMeasureStep == 0 ? 4 : 5;
        else if (m_texts[0].IsEmpty())
          prompt = 0;
        else if (m_texts[1].IsEmpty())
          prompt = 1;
        else
          prompt = 2;
        ArxCmdSetText(kPrompts[prompt]);
        *m_ppCurrent = this;
        // Cleared before each prompt, so that a set flag afterwards means the panel ended the
        // prompt and not the user.
        m_bInterrupted = 0;
        if (prompt != 2) {
          ArxCmdStep(m_nMeasureStep);
          if (m_nMeasureStep == 0) {
            int rc = acedGetPoint(nullptr, L"", m_ptFirst);
            if (m_bInterrupted) continue;
            if (rc != RTNORM) {
              End();
              return;
            }
            // A point picked at a diameter prompt also starts a measurement, for the first
            // diameter still missing.
            if (int missing = FirstMissing()) m_nMeasuring = missing;
            TvxDlgModeTileById(1, 0);
            TvxDlgModeTileById(2, 0);
            m_nMeasureStep = 1;
            continue;
          }
          double dist = 0;
          int rc = acedGetDist(m_ptFirst, L"", &dist);
          if (m_bInterrupted) continue;
          // Giving up the second point drops the measurement but not the command.
          if (rc != RTNORM) {
            EnableMeasureTiles();
            break;
          }
          TakeMeasured(dist);
          EnableMeasureTiles();
          break;
        }
        ArxCmdStep(0);
        Tvx_DrawSetShort(L"FILLMODE", m_nFill);
        // Paper units become drawing units: at scale 50 a diameter of 0.5 is drawn as 25. A scale
        // near zero leaves the values unscaled.
        double s = Tvx_GetCurScale();
        double in = m_d[0], out = m_d[1];
        if (s > 1e-8) in *= s, out *= s;
        Tvx_SetCfgCurInt(L"CheckRButton", 1);
        Tvx_SetCfgCurInt(L"ResultButton", 3);
        {
          CTvxDrawStep step;
          int rc = acedCommandS(RTSTR, L"DONUT", RTREAL, in, RTREAL, out, RTNONE);
          // With fibers the host's DONUT waits for the centres: one pause each.
          if (acedFiberWorld()) {
            while (rc == RTNORM && Tvx_FiberPause() == RTNORM) Tvx_ShowLastPoint();
            acedCommandS(RTNONE);
          }
        }
        // An interruption from the panel must not end the command, so the loop starts DONUT again
        // with the changed values.
        if (!m_bInterrupted && Tvx_GetCfgCurInt(L"ResultButton", 0) >= 2) {
          End();
          return;
        }
        acedRestoreStatusBar();
      }
    }
  }

  void EnableMeasureTiles() {
    TvxDlgModeTileById(1, 1);
    TvxDlgModeTileById(2, 1);
  }

  // The reverse of the scaling in Run: 25 measured at scale 50 is stored as 0.5. A length near
  // zero changes nothing.
  void TakeMeasured(double dist) {
    double s = Tvx_GetCurScale();
    if (s > 1e-8) dist /= s;
    if (dist <= 1e-8) return;
    CString text = Tvx_DrawRealText(dist);
    if (text.IsEmpty()) return;
    int i = m_nMeasuring ? m_nMeasuring - 1 : FirstMissing() - 1;
    if (i < 0) return;
    m_d[i] = dist;
    m_texts[i] = text;
    TvxDlgSetTextById(3 + 2 * i, text);
  }

  // The flag is set before the cancel is sent, because Run reads it as soon as the prompt returns.
  void Interrupt() {
    m_bInterrupted = 1;
    Tvx_SendCommandString(kCancel);
  }

  void OnText(int item, const TCHAR* text) {
    if (item != 3 && item != 5) return;
    int i = item == 3 ? 0 : 1;
    CString t = text ? text : L"";
    if (t.IsEmpty()) {
      m_texts[i].Empty();
      m_d[i] = -1;
    } else {
      double v = 0;
      // A bad entry becomes "0" and not an empty text, so Run does not ask for it again.
      if (!Tvx_DrawCalc(t, &v) || v <= 1e-8) {
        t = L"0";
        v = 0;
      }
      m_texts[i] = t;
      m_d[i] = v;
    }
    Interrupt();
  }

  void OnTile(int tile) {
    // A second measurement cannot start while one is running, so its target stays fixed.
    if ((tile == 1 || tile == 2) && m_nMeasuring == 0) {
      m_nMeasuring = tile;
      TvxDlgModeTileById(1, 0);
      TvxDlgModeTileById(2, 0);
    } else if (tile == 3) {
      m_nFill = m_nFill ? 0 : 1;
    }
    Interrupt();
  }

  CString m_texts[2];
  double m_d[2] = {-1, -1};
  int m_nFill = 1;
  // 0 when not measuring, 1 for the inner and 2 for the outer diameter.
  int m_nMeasuring = 0;
  int m_nMeasureStep = 0;
  int m_bInterrupted = 0;
  ads_point m_ptFirst = {0, 0, 0};
};

int DonutText(int item, const TCHAR* text) {
  if (CFuncDONUT* work = Current()) work->OnText(item, text);
  return RTNORM;
}

void DonutTile(int tile) {
  if (CFuncDONUT* work = Current()) work->OnTile(tile);
}

}  // namespace

void Tvx_CmdDonut() {
  auto* work = new CFuncDONUT(&g_pDonut);
  TvxDlgFpText(&DonutText);
  TvxDlgFpTile(&DonutTile);
  work->Run();
  // The destructor stores the entries; clearing the pointer afterwards makes later panel callbacks
  // do nothing.
  delete work;
  g_pDonut = nullptr;
}
