// TVX_ELLIPSE without fibers: ellipses by axis end points, by centre, as isometric circles and as
// elliptical arcs, prompted here and built with CEllipseDt; the ellipse inscribed in a
// parallelogram is drawn by the host's ELLIPSE. The mode is kept per drawing in ELLIPSESTAT.
#include <cmath>

#include "cdrag.h"
#include "cmd_ellipse.h"
#include "draw_module.h"
#include "draw_output.h"
#include "draw_utils.h"
#include "ellipse_data.h"
#include "ge/geads.h"
#include "tvx_bind.h"
#include "tvx_drafting.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Ends a waiting prompt of the parallelogram mode; the other modes are ended with Enter or a
// keyword.
const TCHAR kCancel[] = L"\x03";

struct EllipsePrompt {
  const TCHAR* text;
  const TCHAR* shortText;  // null: the text itself
};

// The index is the prompt number used throughout the class: Input, UpdatePanel and OnTile all
// compare against these positions, so an entry put in between would shift them all. 1 to 4 ask for
// the first axis point, 7 and 8 for the arc's start, 9 to 11 for its end.
const EllipsePrompt kPrompts[19] = {
    {L"", nullptr},
    {L"楕円の軸の 1 点目を指定 または [円弧(A)/中心(C)]", L"楕円の軸の 1 点目を指定"},
    {L"楕円の軸の 1 点目を指定 または [円弧(A)/中心(C)/等角円(I)]", L"楕円の軸の 1 点目を指定"},
    {L"楕円弧の軸の 1 点目を指定 または [中心(C)]", L"楕円弧の軸の 1 点目を指定"},
    {L"楕円弧の軸の 1 点目を指定 または [中心(C)/等角円(I)]", L"楕円弧の軸の 1 点目を指定"},
    {L"軸の 2 点目を指定", nullptr},
    {L"もう一方の軸の距離を指定 または [回転(R)]", L"もう一方の軸の距離を指定"},
    {L"始点での角度を指定 または [パラメータ(P)]", L"開始角度を指定"},
    {L"開始パラメータを指定 または [角度(A)]", L"開始パラメータを指定"},
    {L"終点での角度を指定 または [パラメータ(P)/中心角(I)]", L"終了角度を指定"},
    {L"終了パラメータを指定 または [角度(A)/中心角(I)]", L"終了パラメータを指定"},
    {L"円弧の中心角を指定 <180>", L"円弧の中心角を指定"},
    {L"楕円の中心を指定", nullptr},
    {L"軸の端点を指定", nullptr},
    {L"主軸を基準とする回転角度を指定", nullptr},
    {L"等角円の中心を指定", nullptr},
    {L"等角円の半径を指定 または [直径(D)]", L"等角円の半径を指定"},
    {L"等角円の直径を指定", nullptr},
    {L"楕円弧の中心を指定", nullptr},
};

const TCHAR kHintPoint[] = L"\n点を指定 または オプションのキーワードを入力してください。";
const TCHAR kZeroAxis[] = L"\n長さ 0 の主軸を無視します。";
const TCHAR kHintRadius[] = L"\n距離を数値で入力してください, 2 点目を指定 または オプションのキーワードを入力してください。";
const TCHAR kHintDiameter[] = L"\n距離を数値で入力してください または 2 点目を指定。";
const TCHAR kNotPositive[] = L"\n入力する値は ゼロ以外の正の数でなければなりません。";
const TCHAR kHintRotation[] = L"2D 点が無効です。";
const TCHAR kHintAngle[] = L"\n角度を数値で入力してください, 2 点目を指定 または オプションのキーワードを入力してください。";
const TCHAR kInvalid[] = L"\n無効";

// Mode of the command from the stored mode of ELLIPSESTAT, and back.
const int kModeOfStored[5] = {0, 1, 2, 4, 3};
// Modes 3 and 4 change places: stored 3 is the isometric circle, mode 4, and stored 4 is the
// parallelogram, mode 3. The swap is its own inverse, so both tables hold the same numbers.
const int kStoredOfMode[5] = {0, 1, 2, 4, 3};

// kStop covers both a pressed tile and a cancel; callers tell them apart by m_nTile and
// m_bCancelled.
enum class Ask { kValue, kKeyword, kStop };
enum class Kind { kPoint, kDist, kAngle };

AcGePoint3d ToUcs(const AcGePoint3d& wcs) {
  return Tvx_DrawToUcs(wcs);
}

CDrag* g_pEllipse = nullptr;

}  // namespace

class CFuncELLIPSEFiberOff : public CDrag {
 public:
  explicit CFuncELLIPSEFiberOff(CDrag** slot) {
    m_strDlgKey = L"CMDELLIPSE";
    BeginJob(slot, kDragFreezeDrag | kDragCmdDialog | kDragCmdLineCoord);
    m_nSnapStyl = Tvx_DrawGetShort(L"SNAPSTYL", 0);
    int stored = Tvx_GetCfgCurInt(L"ELLIPSESTAT", 0);
    // A stored value outside the table would index past kModeOfStored, so it falls back to the
    // axis mode.
    if (stored < 0 || stored > 4) stored = 0;
    // The isometric circle needs a SNAPSTYL other than 0; without it the command starts in the
    // axis mode.
    if (m_nSnapStyl == 0 && stored == 3) stored = 0;
    m_nStored = stored;
    m_nMode = kModeOfStored[stored];
    Tvx_UndoAutoOn(&m_bUndoAutoWasOn);
    m_data.Reset();
  }
  // Stores the last mode for the next start and puts back the undo setting changed by the
  // constructor.
  ~CFuncELLIPSEFiberOff() override {
    Tvx_SetCfgCurInt(L"ELLIPSESTAT", m_nStored);
    Tvx_UndoAutoRestore(m_bUndoAutoWasOn);
    m_data.DeleteEllipse();
  }

  int Run();
  void OnTile(int tile);
  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) override;

 private:
  Ask Input(int prompt, Kind kind, const AcGePoint3d* baseUcs, const TCHAR* keywords, const TCHAR* hint,
            AcGePoint3d* point, double* value, CString* keyword);
  bool InputAxis();
  bool InputCenter();
  bool InputOtherAxis();
  bool InputIsocircle();
  bool InputArc();
  bool InputArcAngles();
  bool InputParallelogram() {
    // -1 matches no prompt number, so UpdatePanel leaves the panel alone and OnTile takes its
    // branches for other prompts.
    m_nPrompt = -1;
    return Tvx_EllipseInputParallelogram(m_nTile, m_bCancelled);
  }
  void UpdatePanel();
  void FirstPointState();
  void ArcStartState();
  // Keeps the mode and its stored form in step; the destructor writes the stored one.
  void SetMode(int mode) {
    m_nMode = mode;
    m_nStored = kStoredOfMode[mode];
  }
  bool Arc() const { return m_nMode == 1; }
  AcGePoint3d CentreUcs() const { return ToUcs(m_data.GetCenter()); }

  BYTE m_bUndoAutoWasOn = 1;
  int m_nPrompt = 1;
  // The last tile pressed, 0 for none. OnTile sets it while a prompt is waiting, and the input
  // methods read it once the prompt returns.
  int m_nTile = 0;
  // 0 axis end points, 1 elliptical arc, 2 centre, 3 parallelogram, 4 isometric circle.
  int m_nMode = 0;
  // Set when a prompt ends by neither a value, a keyword nor Enter; with no tile pressed it ends
  // the command.
  BYTE m_bCancelled = 0;
  int m_nSnapStyl = 0;
  int m_nStored = 0;
  // How the full ellipse under an arc is entered: 0 by axis, 1 by centre, 2 as an isometric
  // circle.
  int m_nArcFirst = 0;
  CEllipseDt m_data;
  int m_nEcho = 1;
};

namespace {
CFuncELLIPSEFiberOff* Current() {
  return static_cast<CFuncELLIPSEFiberOff*>(g_pEllipse);
}
}  // namespace

// Each pass enters and draws one ellipse. The input methods return false both for a cancel and for
// a change of mode, and the pass is then repeated unless it was a plain cancel.
int CFuncELLIPSEFiberOff::Run() {
  Tvx_SetCmdEcho(&m_nEcho, 1);
  *m_ppCurrent = this;
  for (;;) {
    // The marks of the last pass must go first, or an old tile would be taken for a new request.
    m_nTile = 0;
    m_bCancelled = 0;
    m_data.Reset();
    UpdatePanel();
    bool ok = false;
    switch (m_nMode) {
      case 0:
        ok = InputAxis();
        break;
      case 1:
        ok = InputArc();
        break;
      case 2:
        ok = InputCenter();
        break;
      case 3:
        TvxDlgModeTextById(2, 0, 0);
        TvxDlgModeTextById(5, 0, 0);
        TvxDlgSetTileById(13, 1);
        ok = InputParallelogram();
        TvxDlgModeTextById(2, 1, 1);
        TvxDlgModeTextById(5, 1, 1);
        break;
      default:
        ok = InputIsocircle();
        break;
    }
    if (ok) {
      // The parallelogram mode has already drawn its ellipse through the host, so m_data holds
      // nothing to append.
      if (m_nMode == 3) continue;
      // The group makes the new ellipse one undo step; when appending fails, the group is closed
      // and taken back.
      Tvx_UndoNextGroupQuiet();
      if (m_data.AppendEllipse()) {
        Tvx_UndoEndQuiet();
      } else {
        Tvx_UndoGroupEndAndBack();
        acutPrintf(L"\n楕円の作図ができません.");
      }
      continue;
    }
    // Typing A at the first prompt, for example, sets mode 1 and returns false with both marks
    // clear, so the next pass runs InputArc.
    if (m_nTile != 0 || !m_bCancelled) continue;
    break;
  }
  acedRestoreStatusBar();
  ArxCmdSetLastPt();
  TvxDlgUnload();
  Tvx_RestoreCmdEcho(m_nEcho);
  return RTNORM;
}

// Asks one prompt until it gives a value or a keyword, or is stopped. Points go in and out in the
// current UCS, so callers must convert the base after each UCS change. An output pointer may be
// null where the kind of prompt does not fill it.
Ask CFuncELLIPSEFiberOff::Input(int prompt, Kind kind, const AcGePoint3d* baseUcs, const TCHAR* keywords,
                                const TCHAR* hint, AcGePoint3d* point, double* value, CString* keyword) {
  for (;;) {
    m_nPrompt = prompt;
    UpdatePanel();
    // acedInitGet holds for the next input call only, so it is repeated on every pass. Flag 0 lets
    // Enter through as RTNONE, which the tiles depend on.
    acedInitGet(0, keywords);
    Tvx_SetRButtonCheck(17);
    CString text;
    text.Format(L"\n%s:", kPrompts[prompt].text);
    ads_point base = {0, 0, 0};
    if (baseUcs) {
      base[0] = baseUcs->x;
      base[1] = baseUcs->y;
      base[2] = baseUcs->z;
    }
    int rc = RTERROR;
    if (kind == Kind::kPoint) {
      ads_point p;
      rc = acedGetPoint(baseUcs ? base : nullptr, text, p);
      if (rc == RTNORM && point) point->set(p[0], p[1], p[2]);
    } else {
      // The preview is wanted for distances and angles alone; EndDrag follows on every result
      // before it is looked at.
      BeginDrag(kind == Kind::kDist ? L"acedGetDist" : L"acedGetAngle", baseUcs, false);
      ads_real v = 0;
      rc = kind == Kind::kDist ? acedGetDist(baseUcs ? base : nullptr, text, &v)
                               : acedGetAngle(baseUcs ? base : nullptr, text, &v);
      EndDrag();
      if (rc == RTNORM && value) *value = v;
    }
    Tvx_ClearRButton();
    if (rc == RTNORM) return Ask::kValue;
    if (rc == RTKWORD) {
      TCHAR buffer[64] = L"";
      acedGetInput(buffer);
      if (keyword) *keyword = buffer;
      return Ask::kKeyword;
    }
    if (rc == RTNONE) {
      // Many tiles end the prompt by sending Enter, so Enter with a tile set is a request from the
      // panel and not an empty answer.
      if (m_nTile != 0) return Ask::kStop;
      // The included angle shows its default: Enter takes the half turn.
      if (prompt == 11 && value) {
        *value = kPi;
        return Ask::kValue;
      }
      if (hint) acutPrintf(hint);
      continue;
    }
    // Esc and errors both end up here.
    m_bCancelled = 1;
    return Ask::kStop;
  }
}

bool CFuncELLIPSEFiberOff::InputAxis() {
  // Picks the prompt that fits the snap style and the arc mode: SNAPSTYL 1 gives 4 for an arc and
  // 2 otherwise, and SNAPSTYL 0 gives 3 or 1. The same number picks the keyword list.
  int prompt = m_nSnapStyl == 0 ? (Arc() ? 3 : 1) : (m_nSnapStyl == 1 && !Arc() ? 2 : 4);
  static const TCHAR* const kKeywords[5] = {nullptr, L"A C", L"A C I", L"C", L"C I"};
  AcGePoint3d first, second;
  CString kw;
  Ask r = Input(prompt, Kind::kPoint, nullptr, kKeywords[prompt], kHintPoint, &first, nullptr, &kw);
  if (r == Ask::kKeyword) {
    // OnTile has already set the mode before sending the keyword, so the keyword has done its work
    // by ending the prompt.
    if (m_nTile != 0) return false;
    if (Arc()) {
      // Within an arc the mode stays 1; just the way of entering the full ellipse changes, and Run
      // calls InputArc again.
      if (kw.CompareNoCase(L"C") == 0) m_nArcFirst = 1;
      if (kw.CompareNoCase(L"I") == 0) m_nArcFirst = 2;
    } else if (kw.CompareNoCase(L"A") == 0) {
      SetMode(1);
    } else if (kw.CompareNoCase(L"C") == 0) {
      SetMode(2);
    } else if (kw.CompareNoCase(L"I") == 0) {
      SetMode(4);
    } else {
      m_bCancelled = 1;
    }
    return false;
  }
  if (r != Ask::kValue) return false;
  m_data.SetAxisStart(first);
  for (;;) {
    if (Input(5, Kind::kPoint, &first, nullptr, kHintPoint, &second, nullptr, nullptr) != Ask::kValue) return false;
    // An end point on top of the start gives the axis no direction, so it is asked for again.
    if (first.distanceTo(second) < 0.5e-6) continue;
    if (m_data.SetAxisEnd(second)) break;
  }
  if (!InputOtherAxis()) return false;
  if (!m_data.MakeEllipse()) {
    acutPrintf(kInvalid);
    return false;
  }
  return true;
}

bool CFuncELLIPSEFiberOff::InputCenter() {
  AcGePoint3d centre, end;
  if (Input(Arc() ? 18 : 12, Kind::kPoint, nullptr, nullptr, kHintPoint, &centre, nullptr, nullptr) != Ask::kValue)
    return false;
  m_data.SetCenter(centre);
  for (;;) {
    // Read back from m_data in the current UCS, so the base and the typed end point are in the
    // same coordinates.
    AcGePoint3d base = CentreUcs();
    if (Input(13, Kind::kPoint, &base, nullptr, kHintPoint, &end, nullptr, nullptr) != Ask::kValue) return false;
    if (base.distanceTo(end) < 0.5e-6) {
      acutPrintf(kZeroAxis);
      continue;
    }
    if (m_data.SetAxisEndFromCenter(end)) break;
  }
  if (!InputOtherAxis()) return false;
  if (!m_data.MakeEllipse()) {
    acutPrintf(kInvalid);
    return false;
  }
  return true;
}

// Needs the first axis in m_data, as the base is its centre. Prompt 6 takes the distance from the
// centre and 14 a rotation; the R keyword leads from the first to the second, and tile 5 leads
// back.
bool CFuncELLIPSEFiberOff::InputOtherAxis() {
  AcGePoint3d base = CentreUcs();
  int prompt = 6;
  for (;;) {
    double value = 0;
    CString kw;
    Ask r = prompt == 6 ? Input(6, Kind::kDist, &base, L"R", kHintPoint, nullptr, &value, &kw)
                        : Input(14, Kind::kAngle, &base, nullptr, kHintRotation, nullptr, &value, nullptr);
    if (r == Ask::kKeyword) {
      prompt = 14;
      continue;
    }
    if (r == Ask::kStop) {
      // Tile 5 sent Enter to leave the rotation prompt. The mark is cleared because the request
      // ends here; left set, the next Enter would count as a tile.
      if (m_nTile == 5) {
        m_nTile = 0;
        prompt = 6;
        continue;
      }
      return false;
    }
    if (prompt == 6) {
      if (Tvx_IsNearZero(value, 6)) {
        acutPrintf(kZeroAxis);
        continue;
      }
      m_data.SetOtherAxisDistance(value);
      return true;
    }
    // The second axis is the first times the cosine of the folded rotation: 60 degrees on an axis
    // of 10 gives 5. At 90 degrees it would have no length, so that angle is refused.
    if (Tvx_IsNearZero(kPi / 2 - CEllipseDt::FoldRotation(value), 6)) {
      acutPrintf(kZeroAxis);
      continue;
    }
    m_data.SetRotation(value);
    return true;
  }
}

bool CFuncELLIPSEFiberOff::InputIsocircle() {
  AcGePoint3d centre;
  if (Input(15, Kind::kPoint, nullptr, nullptr, kHintPoint, &centre, nullptr, nullptr) != Ask::kValue) return false;
  m_data.SetCenter(centre);
  AcGePoint3d base = CentreUcs();
  int prompt = 16;
  for (;;) {
    double value = 0;
    CString kw;
    Ask r = Input(prompt, Kind::kDist, &base, prompt == 16 ? L"D" : nullptr,
                  prompt == 16 ? kHintRadius : kHintDiameter, nullptr, &value, &kw);
    if (r == Ask::kKeyword) {
      prompt = 17;
      continue;
    }
    if (r == Ask::kStop) {
      if (m_nTile == 5 && prompt == 17) {
        m_nTile = 0;
        prompt = 16;
        continue;
      }
      return false;
    }
    // Prompt 16 takes a radius and 17 a diameter: 5 at the first and 10 at the second give the
    // same circle.
    double diameter = prompt == 16 ? 2 * value : value;
    if (Tvx_IsNotPositive(diameter, 6)) {
      acutPrintf(kNotPositive);
      continue;
    }
    m_data.SetIsoDiameter(diameter);
    break;
  }
  if (!m_data.MakeEllipse()) {
    acutPrintf(kInvalid);
    return false;
  }
  return true;
}

// The full ellipse has to be complete before the angles are asked, because InputArcAngles takes
// its x axis from the major axis. The angles are applied last.
bool CFuncELLIPSEFiberOff::InputArc() {
  bool ok = m_nArcFirst == 1 ? InputCenter() : m_nArcFirst == 2 ? InputIsocircle() : InputAxis();
  if (!ok || !InputArcAngles()) return false;
  if (!m_data.ApplyArcAngles()) {
    acutPrintf(kInvalid);
    return false;
  }
  return true;
}

// Start and end of an elliptical arc, measured from the major axis: the angle and parameter
// prompts run in a UCS whose x axis is the major axis; the UCS changes are taken back with the
// undo group around them.
bool CFuncELLIPSEFiberOff::InputArcAngles() {
  Tvx_UndoNextGroupQuiet();
  AcGeMatrix3d kept;
  // Without a readable UCS the world axes stand in, so there is a definite system to return to.
  if (acedGetCurrentUCS(kept) != RTNORM) kept = AcGeMatrix3d::kIdentity;
  AcGePoint3d origin;
  AcGeVector3d ux, uy, uz;
  kept.getCoordSystem(origin, ux, uy, uz);
  // The new x axis follows the major axis and z keeps the old plane. With the major axis at 30
  // degrees, a point picked in the direction of 75 degrees lies 45 degrees from it.
  AcGeVector3d x = m_data.GetMajorAxis().normal();
  AcGeVector3d z = ux.crossProduct(uy).normal();
  AcGeVector3d y = z.crossProduct(x);
  AcGeMatrix3d own;
  own.setCoordSystem(origin, x, y, z);
  // The centre has other coordinates after each switch, so the base is handed back together with
  // the change.
  auto useUcs = [&](const AcGeMatrix3d& m) {
    acedSetCurrentUCS(m);
    return CentreUcs();
  };
  bool ok = false;
  AcGePoint3d base = useUcs(own);
  int prompt = 7;
  for (;;) {
    double value = 0;
    CString kw;
    Ask r = Input(prompt, Kind::kAngle, &base, prompt == 7 ? L"P" : L"A", kHintAngle, nullptr, &value, &kw);
    if (r == Ask::kKeyword) {
      // Only one keyword is offered at a time, P at prompt 7 and A at 8, so a keyword means the
      // other of the two.
      prompt = prompt == 7 ? 8 : 7;
      continue;
    }
    if (r != Ask::kValue) break;
    value = Tvx_NormalizeAngle(value, 6);
    if (prompt == 7)
      m_data.SetStartAngle(value);
    else
      m_data.SetStartParam(value);
    ok = true;
    break;
  }
  if (ok) {
    ok = false;
    // The end is asked in the same measure as the start: 7 leads to 9 for angles, 8 to 10 for
    // parameters.
    prompt = prompt == 7 ? 9 : 10;
    for (;;) {
      // The included angle is not measured from the major axis, so its prompt runs in the user's
      // own UCS; the other two need the turned one.
      base = useUcs(prompt == 11 ? kept : own);
      double value = 0;
      CString kw;
      const TCHAR* keywords = prompt == 9 ? L"P I" : prompt == 10 ? L"A I" : nullptr;
      Ask r = Input(prompt, Kind::kAngle, &base, keywords, prompt == 11 ? nullptr : kHintAngle, nullptr, &value, &kw);
      if (r == Ask::kKeyword) {
        prompt = kw.CompareNoCase(L"P") == 0 ? 10 : kw.CompareNoCase(L"A") == 0 ? 9 : 11;
        continue;
      }
      if (r == Ask::kStop) {
        // From the included angle, tiles 7 and 8 send Enter and name the prompt to go to. Clearing
        // the mark lets the loop carry on.
        if (m_nTile == 7 || m_nTile == 8) {
          prompt = m_nTile == 7 ? 9 : 10;
          m_nTile = 0;
          continue;
        }
        break;
      }
      value = Tvx_NormalizeAngle(value, 6);
      if (prompt == 9)
        m_data.SetEndAngle(value);
      else if (prompt == 10)
        m_data.SetEndParam(value);
      else
        m_data.SetIncludedAngle(value);
      ok = true;
      break;
    }
  }
  // Both loops are left by break and never by return, so the UCS is put back on every path. Run
  // appends the ellipse after this method, so the undo step does not take it away.
  acedSetCurrentUCS(kept);
  Tvx_UndoBack();
  return ok;
}

// Returns the code of acedGetPoint, and fills out just on RTNORM. While SnapLockMode is on, a
// point is refused and asked for again as long as SNAPLOCKCHK reads 0.
int Tvx_EllipseSnapLockedPoint(const AcGePoint3d* base, const TCHAR* prompt, AcGePoint3d& out) {
  ArxCmdStep(1);
  CString panel;
  panel.Format(L"%s", prompt);
  ArxCmdSetText(panel);
  acutPrintf(L"\n");
  for (;;) {
    ads_point b = {0, 0, 0}, p;
    if (base) {
      b[0] = base->x;
      b[1] = base->y;
      b[2] = base->z;
    }
    int rc = acedGetPoint(base ? b : nullptr, prompt, p);
    if (rc != RTNORM) return rc;
    if (Tvx_GetCfgCmnInt(L"SnapLockMode", 0) != 0 && Tvx_GetCfgCurInt(L"SNAPLOCKCHK", 0) == 0) {
      acutPrintf(L"\r");
      continue;
    }
    out.set(p[0], p[1], p[2]);
    return RTNORM;
  }
}

// The tile comes by reference because OnTile changes it while a prompt waits; a copy would never
// show the press. Returns true when an ellipse has been drawn from three points, and false on a
// cancel or a pressed tile. After two picked segments it goes on to the next parallelogram by
// itself.
bool Tvx_EllipseInputParallelogram(const int& tile, BYTE& cancelled) {
  for (;;) {
    AcDbObjectId id;
    ads_point pick = {0, 0, 0};
    TCHAR keyword[512] = L"";
    ArxCmdStep(0);
    int bits = thunk_tvx_entselp(nullptr, L"平行四辺形の頂点または、第一線分を指示: ", L"平行四辺形の第一線分を指示: ", 129,
                                 &id, pick, keyword);
    // Bit 0x1 means a picked entity and 0x2 a bare point; a result with neither, or with 0x100 or
    // 0x200, stops the input. It counts as a cancel only when no tile caused it.
    if (bits == 0 || (bits & 0x100) || (bits & 0x200) || !(bits & 0x3)) {
      if (tile == 0) cancelled = 1;
      return false;
    }
    if (!(bits & 0x1)) {
      // A bare point is the first vertex. Leaving the second point returns to the first prompt;
      // leaving the third returns to the second point, unless a tile was pressed.
      AcGePoint3d v1(pick[0], pick[1], pick[2]), v2, v3;
      for (;;) {
        if (Tvx_EllipseSnapLockedPoint(&v1, L"２点目を指示: ", v2) != RTNORM) break;
        if (Tvx_EllipseSnapLockedPoint(&v1, L"３点目を指示: ", v3) != RTNORM) {
          if (tile != 0) return false;
          continue;
        }
        // Three points on one line make no parallelogram: nothing is drawn, the first prompt again.
        if (Tvx_EllipseInParallelogram(v1, v2, v3)) return true;
        acutPrintf(kInvalid);
        break;
      }
      if (tile != 0) return false;
      continue;
    }
    ads_point pickUcs = {pick[0], pick[1], pick[2]}, pickWcs;
    // The segments are looked up and intersected in WCS, while the pick comes in the current UCS.
    Tvx_UcsToWcs(pickWcs, pickUcs);
    AcGePoint3d s1, e1;
    if (!Tvx_GetLineSegmentAtPick(id, AcGePoint3d(pickWcs[0], pickWcs[1], pickWcs[2]), s1, e1)) continue;
    ads_name first;
    acdbGetAdsName(first, id);
    // The inner loop has breaks but no return, so the highlight is removed on every way out.
    Tvx_HighlightEntity(first, 1);
    bool drawn = false;
    for (;;) {
      AcDbObjectId id2;
      ads_point pick2 = {0, 0, 0};
      int bits2 = thunk_tvx_entsel(L"第二線分を指示: ", 129, &id2, pick2);
      if (bits2 == 0 || (bits2 & 0x100) || (bits2 & 0x200)) break;
      if (!(bits2 & 0x1)) continue;
      ads_point p2u = {pick2[0], pick2[1], pick2[2]}, p2w;
      Tvx_UcsToWcs(p2w, p2u);
      AcGePoint3d s2, e2;
      if (!Tvx_GetLineSegmentAtPick(id2, AcGePoint3d(p2w[0], p2w[1], p2w[2]), s2, e2)) continue;
      ads_point a1 = {s1.x, s1.y, s1.z}, a2 = {e1.x, e1.y, e1.z}, b1 = {s2.x, s2.y, s2.z}, b2 = {e2.x, e2.y, e2.z}, x;
      // The 0 makes acdbInters treat both segments as endless lines, so they need not touch; it
      // fails when they are parallel.
      if (acdbInters(a1, a2, b1, b2, 0, x) != RTNORM) {
        acutPrintf(L"第１線分に平行な線分は指示出来ません。");
        continue;
      }
      AcGePoint3d cross(x[0], x[1], x[2]);
      // Takes the end farther from the corner, so that the side runs from the corner over the
      // whole segment: for a segment from (2,0) to (10,0) and a corner at (0,0), 10 - 2 is above
      // the tolerance and (10,0) is taken. At equal distances the start point is used.
      AcGePoint3d v2 = e1.distanceTo(cross) - s1.distanceTo(cross) > 1e-6 ? e1 : s1;
      AcGePoint3d v3 = e2.distanceTo(cross) - s2.distanceTo(cross) > 1e-6 ? e2 : s2;
      Tvx_EllipseInParallelogram(ToUcs(cross), ToUcs(v2), ToUcs(v3));
      drawn = true;
      break;
    }
    Tvx_HighlightEntity(first, 0);
    if (!drawn && tile != 0) return false;
  }
}

// Tile 4, the isometric circle, is on only with SNAPSTYL 1. Callers that need tile 5 or 6 must
// switch them on after this call.
void CFuncELLIPSEFiberOff::FirstPointState() {
  TvxDlgModeTextById(2, 0, 0);
  for (int tile : {5, 6, 10, 11, 12}) TvxDlgModeTileById(tile, 0);
  TvxDlgModeTileById(4, m_nSnapStyl == 1 ? 1 : 0);
}

// Tiles 5 and 6 give way to 10, 11 and 12, which choose how the arc's ellipse is entered.
void CFuncELLIPSEFiberOff::ArcStartState() {
  TvxDlgModeTextById(2, 1, 1);
  TvxDlgShowTile(5, 0);
  TvxDlgShowTile(6, 0);
  for (int tile : {10, 11, 12}) {
    TvxDlgShowTile(tile, 1);
    TvxDlgModeTileById(tile, 1);
  }
  // Comes after the loop, which has just enabled all three tiles.
  TvxDlgModeTileById(12, m_nSnapStyl != 0 ? 1 : 0);
}

// Sets the panel from m_nPrompt alone, so it can be called again for a repeated prompt. Input
// calls it before each question.
void CFuncELLIPSEFiberOff::UpdatePanel() {
  const int p = m_nPrompt;
  // Keeps the index inside kPrompts; the parallelogram mode, with -1, leaves here.
  if (p < 1 || p > 18) return;
  bool first = (p >= 1 && p <= 4) || p == 12 || p == 15 || p == 18;
  ArxCmdStep(first ? 0 : 1);
  CString text;
  text.Format(L"%s :", kPrompts[p].shortText ? kPrompts[p].shortText : kPrompts[p].text);
  ArxCmdSetText(text);
  const TCHAR* caption = L"距離･Ｘ:";
  if (p == 7 || p == 9 || p == 11 || p == 14) caption = L"角度･Ｘ:";
  if (p == 8 || p == 10) caption = L"ﾊﾟﾗﾒｰﾀ･X:";
  if (p == 16) caption = L"半径･Ｘ";
  if (p == 17) caption = L"直径･Ｘ";
  ArxCmdSetTextById(2, caption);
  bool angleRows = p >= 7 && p <= 11;
  // The row and tiles for angles and parameters belong to prompts 7 to 11 and would otherwise stay
  // on from the arc before.
  if (!angleRows) {
    TvxDlgModeTextById(5, 0, 0);
    for (int tile : {7, 8, 9}) TvxDlgModeTileById(tile, 0);
  }
  auto axisTiles = [](const TCHAR* a, const TCHAR* b) {
    TvxDlgSetTileText(5, a);
    TvxDlgSetTileText(6, b);
    TvxDlgShowTile(5, 1);
    TvxDlgShowTile(6, 1);
    TvxDlgModeTileById(5, 1);
    TvxDlgModeTileById(6, 1);
  };
  switch (p) {
    case 1:
    case 2:
      FirstPointState();
      TvxDlgSetTileById(1, 1);
      TvxDlgShowTile(5, 1);
      TvxDlgShowTile(6, 1);
      for (int tile : {10, 11, 12}) TvxDlgShowTile(tile, 0);
      break;
    case 3:
    case 4:
      ArcStartState();
      TvxDlgSetTileById(10, 1);
      TvxDlgSetTileById(2, 1);
      break;
    case 5:
      if (Arc()) {
        ArcStartState();
        TvxDlgSetTileById(10, 1);
      } else {
        FirstPointState();
      }
      break;
    case 6:
      TvxDlgModeTextById(2, 1, 1);
      axisTiles(L"軸の距離", L"回転");
      for (int tile : {10, 11, 12}) TvxDlgShowTile(tile, 0);
      TvxDlgSetTileById(5, 1);
      break;
    case 7:
    case 8:
      TvxDlgSetTextById(5, L"開始角/ﾊﾟﾗﾒｰﾀ");
      TvxDlgModeTextById(5, 1, 1);
      for (int tile : {7, 8}) {
        TvxDlgShowTile(tile, 1);
        TvxDlgModeTileById(tile, 1);
      }
      // An included angle needs a start, so tile 9 stays off until the end is asked.
      TvxDlgModeTileById(9, 0);
      for (int tile : {5, 6, 10, 11, 12}) TvxDlgModeTileById(tile, 0);
      TvxDlgSetTileById(p == 7 ? 7 : 8, 1);
      break;
    case 9:
    case 10:
    case 11:
      TvxDlgSetTextById(5, L"終了角/ﾊﾟﾗﾒｰﾀ");
      TvxDlgModeTextById(5, 1, 1);
      for (int tile : {7, 8, 9}) {
        TvxDlgShowTile(tile, 1);
        TvxDlgModeTileById(tile, 1);
      }
      TvxDlgSetTileById(p == 9 ? 7 : p == 10 ? 8 : 9, 1);
      break;
    case 12:
      FirstPointState();
      TvxDlgSetTileById(3, 1);
      break;
    case 13:
      ArcStartState();
      TvxDlgSetTileById(11, 1);
      break;
    case 14:
      FirstPointState();
      TvxDlgSetTileText(5, L"軸の距離");
      TvxDlgSetTileText(6, L"回転");
      // FirstPointState has just switched these off; they are needed here so that tile 5 can lead
      // back to the distance.
      TvxDlgModeTileById(5, 1);
      TvxDlgModeTileById(6, 1);
      TvxDlgSetTileById(6, 1);
      break;
    case 15:
      if (Arc()) {
        ArcStartState();
        TvxDlgSetTileById(12, 1);
      } else {
        FirstPointState();
        TvxDlgSetTileById(4, 1);
      }
      break;
    case 16:
      TvxDlgModeTextById(2, 1, 1);
      axisTiles(L"半径", L"直径");
      for (int tile : {10, 11, 12}) TvxDlgShowTile(tile, 0);
      TvxDlgSetTileById(5, 1);
      break;
    case 17:
      FirstPointState();
      TvxDlgModeTileById(5, 1);
      TvxDlgModeTileById(6, 1);
      break;
    case 18:
      ArcStartState();
      TvxDlgShowTile(10, 1);
      TvxDlgSetTileById(11, 1);
      break;
    default:
      break;
  }
}

// Runs while a prompt is waiting. It records the request first and then sends text that ends the
// prompt, after which the input method or Run acts on the record. Where the waiting prompt already
// fits the tile, mostly nothing is sent.
void CFuncELLIPSEFiberOff::OnTile(int tile) {
  const int p = m_nPrompt;
  // Read before the switch, because SetMode changes the mode; the way to end the prompt depends on
  // the mode it was started in.
  const bool parallelogram = m_nMode == 3;
  auto otherwise = [&] { Tvx_SendCommandString(parallelogram ? kCancel : L"\n"); };
  m_nTile = tile;
  switch (tile) {
    case 1:
      m_nArcFirst = 0;
      SetMode(0);
      if (p != 1 && p != 2) parallelogram ? Tvx_SendCommandString(kCancel) : Tvx_SendCommandString(L"\n");
      break;
    case 2:
      m_nArcFirst = 0;
      SetMode(1);
      // Prompts 1 and 2 know the keyword A; elsewhere it would be an invalid answer, so Enter or a
      // cancel ends the prompt instead.
      if (p == 1 || p == 2)
        Tvx_SendCommandString(L"A\n");
      else if (p != 3 && p != 4)
        otherwise();
      break;
    case 3:
      m_nArcFirst = 0;
      SetMode(2);
      if (p == 1 || p == 2)
        Tvx_SendCommandString(L"C\n");
      else if (p != 12)
        otherwise();
      break;
    case 4:
      m_nArcFirst = 0;
      SetMode(4);
      // Of prompts 1 and 2, just 2 offers the keyword I.
      if (p == 2)
        Tvx_SendCommandString(L"I\n");
      else if (p != 15)
        otherwise();
      break;
    case 5:
      // Leads back from rotation to distance, or from diameter to radius; InputOtherAxis and
      // InputIsocircle look for tile 5 after the Enter.
      if (p == 14 || p == 17) Tvx_SendCommandString(L"\n");
      break;
    case 6:
      if (p == 6) Tvx_SendCommandString(L"R\n");
      if (p == 16) Tvx_SendCommandString(L"D\n");
      break;
    case 7:
      // Prompts 8 and 10 offer A. At 11 there is no such keyword, so Enter is sent and
      // InputArcAngles goes to prompt 9 by the tile number.
      if (p == 8 || p == 10)
        Tvx_SendCommandString(L"A\n");
      else if (p != 7 && p != 9)
        Tvx_SendCommandString(L"\n");
      break;
    case 8:
      if (p == 7 || p == 9)
        Tvx_SendCommandString(L"P\n");
      else if (p != 8 && p != 10)
        Tvx_SendCommandString(L"\n");
      break;
    case 9:
      if (p == 9 || p == 10)
        Tvx_SendCommandString(L"I\n");
      else if (p != 11)
        Tvx_SendCommandString(L"\n");
      break;
    case 10:
      m_nArcFirst = 0;
      if (p == 5 || p == 13 || p == 15 || p == 18) Tvx_SendCommandString(L"\n");
      break;
    case 11:
      // Set before anything is sent, since Run may call InputArc again as soon as the prompt ends.
      m_nArcFirst = 1;
      if (p == 5 || p == 13 || p == 15)
        Tvx_SendCommandString(L"\n");
      else if (p != 12 && p != 18)
        Tvx_SendCommandString(L"C\n");
      break;
    case 12:
      m_nArcFirst = 2;
      if (p == 5 || p == 13 || p == 15)
        Tvx_SendCommandString(L"\n");
      else if (p != 17)
        Tvx_SendCommandString(L"I\n");
      break;
    case 13:
      m_nArcFirst = 0;
      m_nMode = 3;
      // A second press finds the stored mode already at 4 and sends nothing, so the running input
      // is not disturbed.
      if (m_nStored != 4) {
        m_nStored = 4;
        Tvx_SendCommandString(L"\n");
      }
      break;
    default:
      // An unknown tile must not leave a mark, or the next Enter would be taken for a request from
      // the panel.
      m_nTile = 0;
      break;
  }
}

// Draws the ellipse that the cursor position would give at the current prompt, from the values
// entered so far. Prompts without a preview return early, and m_data is only read.
void CFuncELLIPSEFiberOff::OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) {
  if (!m_bDragging || !draw) return;
  AcGePoint3d cursor = point;
  if (cursor.isEqualTo(AcGePoint3d::kOrigin)) cursor = m_ptCur;
  AcGePoint3d centre = m_data.GetCenter();
  double d = std::hypot(cursor.x - centre.x, cursor.y - centre.y);
  double cursorAngle = std::atan2(cursor.y - centre.y, cursor.x - centre.x);
  double major = 0, minor = 0, angle = 0, start = 0, end = 2 * kPi;
  const int p = m_nPrompt;
  if (p == 6) {
    // The cursor gives half of the second axis. With a first axis of 10 and the cursor 8 from the
    // centre, the second is 16 and becomes the major one, so the angle turns by 90 degrees. This
    // keeps the ratio of minor to major at 1 or below, as AcDbEllipse needs.
    double length = m_data.GetAxisLength(), other = 2 * d;
    angle = m_data.GetFirstAxisAngle();
    if (other > length) {
      major = other;
      minor = length;
      angle += kPi / 2;
    } else {
      major = length;
      minor = other;
    }
  } else if (p >= 7 && p <= 11) {
    major = m_data.GetMajorDiameter();
    minor = m_data.GetMinorDiameter();
    angle = m_data.GetAxisAngle();
    if (p >= 9) {
      // On an ellipse the angle and the parameter differ except on the axes, so angles are
      // converted before they go to setStartParam and setEndParam.
      start = m_data.ParamAtAngle(m_data.GetStartAngle());
      // Measured from the major axis: a cursor at 75 degrees and an axis at 30 give 45.
      double a = Tvx_NormalizeAngle(cursorAngle - angle, 6);
      if (p == 10)
        end = a;
      else if (p == 9)
        end = m_data.ParamAtAngle(a);
      else
        end = m_data.ParamAtAngle(Tvx_NormalizeAngle(m_data.GetStartAngle() + cursorAngle, 6));
    }
  } else if (p == 14) {
    major = m_data.GetAxisLength();
    minor = std::cos(CEllipseDt::FoldRotation(cursorAngle)) * major;
    angle = m_data.GetFirstAxisAngle();
  } else if (p == 16 || p == 17) {
    double diameter = p == 16 ? 2 * d : d;
    // An isometric circle has axes of the diameter times the roots of 1.5 and 0.5: a diameter of
    // 10 gives about 12.25 and 7.07.
    major = diameter * std::sqrt(1.5);
    minor = major / std::sqrt(3.0);
    AcDbDatabase* db = Tvx_WorkingDatabase();
    angle = CEllipseDt::IsoAxisAngle(Tvx_DrawGetShort(L"SNAPISOPAIR", 0), db ? db->ucsxdir().x : 1);
  } else {
    return;
  }
  // Also keeps the ratio below from dividing by zero when the cursor is on the centre.
  if (major <= 1e-9 || minor <= 1e-9) return;
  AcGeVector3d normal;
  Tvx_GetUcsNormal(normal, nullptr);
  AcDbEllipse preview;
  // AcDbEllipse takes half the major axis as a vector, and a ratio: 16 and 10 become a vector of
  // length 8 and 0.625.
  if (preview.set(centre, normal, AcGeVector3d(std::cos(angle), std::sin(angle), 0) * (major / 2), minor / major) !=
      Acad::eOk)
    return;
  // An exact comparison is enough, as both keep their initial values unless an arc prompt has set
  // them.
  if (start != 0 || end != 2 * kPi) {
    preview.setStartParam(start);
    preview.setEndParam(end);
  }
  int color = Tvx_DrawCurrentColor();
  preview.setColorIndex(static_cast<Adesk::UInt16>(color));
  AcDbObjectId linetype = Tvx_GetCurrentLinetypeId();
  if (!linetype.isNull()) preview.setLinetype(linetype);
  AcGeCurve3d* curve = nullptr;
  AcDbSpline* spline = nullptr;
  // getSpline creates a new spline that belongs to the caller, so it is deleted after drawing.
  if (preview.getSpline(spline) == Acad::eOk && spline) {
    spline->setColorIndex(static_cast<Adesk::UInt16>(color));
    if (!linetype.isNull()) spline->setLinetype(linetype);
    draw->subEntityTraits().setColor(static_cast<Adesk::UInt16>(color));
    draw->geometry().draw(spline);
    delete spline;
  }
  (void)curve;
}

void Tvx_EllipseOnTile(int tile) {
  // With no ellipse command running the pointer is null and the tile is ignored.
  if (CFuncELLIPSEFiberOff* work = Current()) work->OnTile(tile);
}

void Tvx_CmdEllipse() {
  auto* work = new CFuncELLIPSEFiberOff(&g_pEllipse);
  TvxDlgFpTile(&Tvx_EllipseOnTile);
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  // The filter was given the work object, so it is ended before the object is deleted; m_pDoc is
  // also read from it here.
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  g_pEllipse = nullptr;
}
