// CIRCLE, CIRCLE3P, CIRCLECP, CIRCLE2PR and CIRCLECR: one command object in four construction
// modes. Each element is a point, a straight object or a circle; the circle follows the cursor as
// a preview, and every circle drawn is one undo step.
#include <cmath>
#include <vector>

#include "CReference.h"
#include "cdrag.h"
#include "circle_solve.h"
#include "construct_module.h"
#include "construct_util.h"
#include "tvx_bind.h"
#include "tvx_colors.h"
#include "tvx_dlgdriver.h"
#include "tvx_draftline.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

constexpr int kAllKinds = 0x3F;
// The mask of the second element in mode 2 once the first element is an object: what is left to
// give then is the centre.
constexpr int kPointsOnly = 0x20;
constexpr double kPi = 3.14159265358979323846;

class CFuncC4;
// The dialog callbacks reach the running command through this pointer. The destructor sets it back
// to null, and both callbacks test for null before they use it.
CFuncC4* g_pCurrent = nullptr;

// Indexed by mode, so entry 0 is a filler: mode 1 takes 3 elements, modes 2 and 3 take 2, mode 4
// takes 1. A mode outside 1 to 4 gives 0, and Cycle then returns false and ends the command.
int ElementsOfMode(int mode) {
  static const int kCounts[] = {0, 3, 2, 2, 1};
  return mode >= 1 && mode <= 4 ? kCounts[mode] : 0;
}

void SetLastPoint(const AcGePoint3d& p) {
  ads_point pt = {p.x, p.y, p.z};
  Tvx_SetLastPoint(pt);
}

// Run prepares the dialog and repeats Cycle, which gathers the elements of one circle through
// RadiusReady and TakeElement and hands them to DrawResult. While an input is pending,
// OnInputPoint draws the preview, and OnText and OnTile change the radius, the list or the mode.
// The callbacks cannot leave the input themselves: they set m_nRefState or m_bRestart and send a
// cancel, and the interrupted method reads those fields to tell this from a cancel by the user.
class CFuncC4 : public CDrag {
 public:
  explicit CFuncC4(std::uint32_t options) {
    m_strDlgKey = L"CMDCIRCLE";
    BeginJob(reinterpret_cast<CDrag**>(&g_pCurrent), options | 0x1058);
  }
  ~CFuncC4() override {
    delete m_pDraft;
    g_pCurrent = nullptr;
  }

  // ---- start and end of a run ----

  void Run() {
    CAutoDraft autoDraft(m_nKind == 0);
    // Needed before SetUpDialog, which asks it for the draft mode, and later by Append. The
    // command owns it until the destructor.
    m_pDraft = new CTvxDraftInfo(m_pDoc);
    m_pDraft->Reset();
    m_pDraft->Init();
    m_bDia3 = Tvx_GetCfgCmnInt(L"TvxNoRadius1", 0) != 0;
    m_bDia4 = Tvx_GetCfgCmnInt(L"TvxNoRadius2", 0) != 0;
    TvxConstructStorage& s = Tvx_ConstructStorage();
    // The first run clears the stored radius, angle and list; later runs start with what the
    // previous one left there.
    if (!s.circleLoaded) {
      s.circleLoaded = true;
      s.circleRadiusText.Empty();
      s.circleRadius = 0;
      s.circleAngleText.Empty();
      s.circleAngle = 0;
      s.circleList.RemoveAll();
      s.circleKeepList = false;
    }
    // Loaded ahead of SetUpDialog and SetUpMode, which write these texts and switches into the
    // dialog.
    m_strRadius = s.circleRadiusText;
    m_dRadius = s.circleRadius;
    m_strAngle = s.circleAngleText;
    m_dAngle = s.circleAngle;
    m_bMark = s.circleMark;
    m_bCurProps = s.circleCurProps;
    SetUpDialog();
    m_nFallbackColor = Con_DraftFallbackColor();
    SetUpMode();
    // The list comes back only if the keep switch was on when the last run ended.
    if (s.circleKeepList) {
      m_bKeepList = true;
      TvxDlgSetTileById(7, 1);
      m_list.Restore(s.circleList);
    }
    for (TvxSelectInfo& r : m_rec) r.Reset();

    // All the work is in Cycle; the loop has no body. True means another circle or a fresh start,
    // false the end of the command.
    while (Cycle()) {
    }

    ClearPreview();
    Unhighlight();
    ArxCmdSetLastPt();
    s.circleKeepList = m_bKeepList;
    // Emptied in either case, so that a list the user chose not to keep does not turn up in a
    // later run.
    s.circleList.RemoveAll();
    if (m_bKeepList) m_list.Keep(s.circleList);
    s.circleRadiusText = m_strRadius;
    s.circleRadius = m_dRadius;
    s.circleAngleText = m_strAngle;
    s.circleAngle = m_dAngle;
    Tvx_SetCfgCmnInt(L"TvxNoRadius1", m_bDia3 ? 1 : 0);
    Tvx_SetCfgCmnInt(L"TvxNoRadius2", m_bDia4 ? 1 : 0);
    s.circleMark = m_bMark;
    s.circleCurProps = m_bCurProps;
  }

  void SetUpDialog() {
    TCHAR buf[256] = L"";
    Tvx_GetCfgCmnStr(L"TvxCenterRatio", buf, L"1.2");
    m_strExt = buf;
    // _wtof gives 0 for text that is no number. The test is written as not greater than 0, so
    // zero, negative values and NaN all become 1.2. The text itself stays in m_strExt, because
    // MarkEnds passes on both forms.
    m_dExt = _wtof(buf);
    if (!(m_dExt > 0)) m_dExt = 1.2;
    // With this setting on, the line type and colour of the centre lines come from the settings
    // and tile 11, the current properties switch, is hidden. With it off, tile 11 decides.
    m_bUse = Tvx_GetCfgCmnInt(L"TvxLineType/Use", 0) != 0;
    if (m_bUse) {
      Tvx_GetCfgCmnStr(L"TvxLineType/Par000", buf, L"*");
      if (CString(buf) != L"*") m_strElem0 = buf;
      Tvx_GetCfgCmnStr(L"TvxLineType/Col000", buf, L"1");
      m_nMarkColor = Tvx_ColorNameToIndex(CString(buf));
      TvxDlgShowTile(11, 0);
      TvxDlgShowCombo(2, 1);
      TvxDlgSetTextById(102, m_strElem0);
    } else {
      TvxDlgShowTile(11, 1);
      TvxDlgSetTileById(11, m_bCurProps ? 1 : 0);
      TvxDlgShowCombo(2, 0);
    }
    if (m_dAngle != 0) TvxDlgSetTextById(6, m_strAngle);
    TvxDlgSetTileById(9, m_bMark ? 1 : 0);
    // Construction circles in draft mode are drafts themselves: no centre lines.
    if (m_nKind == 1 && m_pDraft->GetHojoMode() != 0) {
      m_bMark = false;
      TvxDlgSetTileById(9, 0);
      TvxDlgModeTextById(4, 0, 1);
    } else if (m_bMark) {
      TvxDlgModeTextById(4, 1, 1);
    } else {
      TvxDlgModeTextById(4, 0, 1);
      TvxDlgModeTileById(9, 1);
    }
  }

  void SetUpMode() {
    // These modes are solved from the elements alone, so the radius tiles are hidden.
    if (m_nMode == 1 || m_nMode == 2) {
      TvxDlgModeTextById(2, 0, 0);
      TvxDlgModeTextById(3, 0, 0);
      TvxDlgShowCombo(1, 0);
      TvxDlgModeTileById(5, 0);
      for (int t : {6, 7, 8}) TvxDlgShowTile(t, 0);
    } else {
      TvxDlgModeTextById(2, 1, 0);
      TvxDlgModeTileById(5, 1);
      TvxDlgShowTile(8, 1);
      if (m_nMode == 3) {
        TvxDlgModeTextById(3, 1, 0);
        TvxDlgSetTextById(3, m_strRadius);
        TvxDlgShowCombo(1, 0);
        TvxDlgShowTile(6, 0);
        TvxDlgShowTile(7, 0);
      } else {
        // Radii of the list are typed into the field.
        TvxDlgModeTextById(3, 1, 0);
        TvxDlgSetTextById(3, L"");
        TvxDlgShowCombo(1, 1);
        TvxDlgShowTile(6, 1);
        TvxDlgShowTile(7, 1);
      }
      TvxDlgSetTileById(8, Diameter() ? 1 : 0);
      TvxDlgSetTextById(2, Diameter() ? L"直径入力" : L"半径入力");
    }
    // The tile numbers 1 to 4 are the mode numbers; OnTile relies on the same match.
    TvxDlgSetTileById(m_nMode, 1);
  }

  // Modes 3 and 4 each remember their own diameter switch. In the other modes there is no radius
  // to enter and the answer is false.
  bool Diameter() const { return m_nMode == 3 ? m_bDia3 : m_nMode == 4 ? m_bDia4 : false; }

  // ---- one circle ----

  // False when the command ends.
  bool Cycle() {
    g_pCurrent = this;
    ReadDynSelMode();
    m_bRestart = 0;
    m_bWaitRadius = false;
    ClearPreview();
    Unhighlight();
    // Clears what the last circle left, including the narrower mask that Store may have set on the
    // second record.
    for (TvxSelectInfo& r : m_rec) {
      r.Reset();
      r.m_nMask = kAllKinds;
    }
    Tvx_SetFreezeOsMode(0);
    TvxDlgResetOsmode();
    m_nCount = 0;
    ShowPrompt(true);
    int needed = ElementsOfMode(m_nMode);
    for (int i = 0; i < needed; ++i) {
      // Asked before each element, not once per circle, because the user can empty the radius
      // field or the list between two picks. RadiusReady also returns true on a restart, hence the
      // separate test after it.
      if (!RadiusReady()) break;
      if (m_bRestart) break;
      if (!TakeElement(i)) break;
    }
    // Tested before the count: a restart drops the elements gathered so far but must not end the
    // command.
    if (m_bRestart) return true;
    if (m_nCount == needed && needed > 0) {
      DrawResult();
      return true;
    }
    // Reached when the input stopped early. With elements already taken, the next cycle begins
    // from nothing; with none, the command ends. For example, a cancel at the third point of mode
    // 1 finds m_nCount at 2 and starts over, and a second cancel at the first point then finds 0
    // and leaves.
    return m_nCount > 0;
  }

  // Asks for a radius on the command line while the mode needs one; false when the user ends it.
  bool RadiusReady() {
    for (;;) {
      // Mode 3 needs its one radius and mode 4 at least one list entry. A pending reference state
      // in mode 3 counts as not missing.
      bool missing = (m_nMode == 3 && m_strRadius.IsEmpty() && m_nRefState == 0) ||
                     (m_nMode == 4 && m_list.empty());
      if (!missing || m_bRestart) return true;
      // Tells OnText that acedGetReal is waiting, so that a radius typed in the dialog has to
      // break off this input as well.
      m_bWaitRadius = true;
      // The bits 1, 2 and 4 make acedGetReal refuse empty input, zero and negative numbers, so a
      // value returned with RTNORM is positive.
      acedInitGet(7, nullptr);
      double value = 0;
      int rc = acedGetReal(L"\n半径を入力:", &value);
      m_bWaitRadius = false;
      if (rc == RTNORM) {
        CString text = Con_RealText(value);
        if (m_nMode == 3) {
          m_strRadius = text;
          m_dRadius = value;
          TvxDlgSetTextById(3, text);
        } else {
          m_list.Add(text, value);
        }
        // Back to the test at the top, which now finds the radius and returns true.
        continue;
      }
      // State 3 means that OnText stored a radius and sent the cancel itself. The state is cleared
      // and the test repeated, so the command carries on.
      if (m_nRefState == 3) {
        m_nRefState = 0;
        continue;
      }
      // The reference tile caused the cancel. RunReference sets m_bRestart, so the next pass
      // returns true and Cycle starts again.
      if (m_nRefState == 1 || m_nRefState == 2) {
        RunReference();
        continue;
      }
      return false;
    }
  }

  // False when the element loop ends (nothing given, cancelled or a reference carried out).
  bool TakeElement(int index) {
    Tvx_SetRButtonCheck(0);
    ResetAppInt();
    if (m_nRefState != 3) m_nRefState = 0;
    ReadDynSelMode();
    // Both flags start afresh for each element, so that DrawResult judges by the preview of the
    // last element and not by an earlier one.
    m_bCannotDraw = true;
    m_bPreviewRan = false;
    m_nElement = index;
    CString withObjects, plain;
    Prompts(index, withObjects, plain);
    m_nOption = 0x45B | (m_bDynSel ? 0x100u : 0u);
    // Set before the input starts, since OnInputPoint is called during it and reads both this and
    // m_nElement.
    m_nPreviewKind = PreviewKindFor(index);
    ArxCmdSetText(m_bDynSel ? withObjects : plain);
    ArxCmdStep(index);

    int result = 0;
    ads_point pt = {0, 0, 0};
    AcDbObjectId id;
    // A single centre needs no object, so mode 4 uses acedGetPoint and turns its return code into
    // the result bits of the other branch. Return codes other than RTNORM and RTCAN become 0,
    // which takes nothing.
    if (m_nMode == 4) {
      BeginDrag(L"acedGetPoint", nullptr, false);
      int rc = acedGetPoint(nullptr, L"\n円の中心を指示 :", pt);
      EndDrag();
      result = rc == RTNORM ? kConSelPoint : rc == RTCAN ? kConSelCancel : 0;
    } else {
      TCHAR keyword[512] = L"";
      result = thunk_tvx_entselpWD(this, &m_rec[index], nullptr, withObjects, plain, m_rec[index].m_nMask, &id, pt,
                                   keyword);
    }
    // Kind 1 switches the preview off as soon as the input is over.
    m_nPreviewKind = 1;
    for (TvxSelectInfo& r : m_rec)
      if (!r.m_idPicked.isNull()) r.Highlight(1);

    bool taken = false;
    // Comes before the test of the result: the click on the reference tile cancelled the input,
    // and the user wants the reference carried out, not the element loop ended by that cancel.
    if (m_nRefState == 1 || m_nRefState == 2) {
      RunReference();
    } else if (!(result & kConSelCancel) && (result & (kConSelObject | kConSelPoint))) {
      taken = Store(index, result, id, AcGePoint3d(pt[0], pt[1], pt[2]));
    }
    Tvx_SetRButtonCheck(0);
    Tvx_SetFreezeOsMode(0);
    TvxDlgResetOsmode();
    acedRestoreStatusBar();
    return taken;
  }

  // Turns a pick into a point or an object element. An object that cannot be read returns false
  // before m_elem and m_nCount change, so the elements before it stay as they were. Without an
  // object, the x and y of the pick become the point.
  bool Store(int index, int result, AcDbObjectId id, const AcGePoint3d& pt) {
    ConElement e;
    e.kind = kConPoint;
    e.point = {pt.x, pt.y};
    if ((result & kConSelObject) && !id.isNull()) {
      if (!Con_ReadElement(id, pt, &e)) return false;
      m_rec[index].m_idPicked = id;
    } else {
      m_rec[index].m_idPicked = AcDbObjectId();
    }
    m_elem[index] = e;
    m_nCount = index + 1;
    // Mode 2 needs a centre and something to pass through. If the first element is a point, it is
    // the centre and the second may be of any kind; if it is an object, the second has to be the
    // centre point. Prompts makes the same distinction.
    if (m_nMode == 2 && index == 0) m_rec[1].m_nMask = e.kind == kConPoint ? kAllKinds : kPointsOnly;
    SetLastPoint(pt);
    return true;
  }

  // Kind 1 means no preview. A circle can be shown only when the cursor supplies the last element:
  // the third in mode 1, the second in modes 2 and 3, the first in mode 4.
  int PreviewKindFor(int index) const {
    switch (m_nMode) {
      case 1:
        return index == 2 ? 2 : 1;
      case 2:
        return index == 1 ? (m_elem[0].kind == kConPoint ? 4 : 3) : 1;
      case 3:
        return index == 1 ? 5 : 1;
      default:
        return 6;
    }
  }

  // ---- prompts ----

  void Prompts(int index, CString& withObjects, CString& plain) const {
    CString n;
    n.Format(L"%d", index + 1);
    // The reference states are tested first because RunReference shows its prompt while the mode
    // stays unchanged.
    if (m_nRefState == 1) {
      plain = L"(半径参照)1点目を指示 :";
      withObjects = L"(半径参照)1点目または,円･円弧を指示 :";
    } else if (m_nRefState == 2) {
      plain = L"(角度参照)1点目を指示 :";
      withObjects = L"(角度参照)1点目または直線を指示 :";
    } else if (m_nMode == 2) {
      if (index == 0) {
        plain = L"中心を指示 :";
        withObjects = L"中心または,直線･円･円弧を指示 :";
      } else if (m_elem[0].kind != kConPoint) {
        plain = withObjects = L"中心を指示 :";
      } else {
        plain = L"通る点を指示 :";
        withObjects = L"通る点または,直線･円･円弧を指示 :";
      }
    } else if (m_nMode == 3 && m_strRadius.IsEmpty()) {
      plain = withObjects = L"半径を入力 :";
    } else if (m_nMode == 4) {
      plain = withObjects = m_list.empty() ? L"半径を入力 :" : L"中心を指示 :";
    } else {
      plain = n + L"点目を指示 :";
      withObjects = n + L"点目または、直線,円,円弧を指示 :";
    }
  }

  void ShowPrompt(bool print) {
    CString withObjects, plain;
    // Shows the prompt of the first element, whichever element is being asked for.
    Prompts(0, withObjects, plain);
    const CString& shown = m_bDynSel ? withObjects : plain;
    ArxCmdSetText(shown);
    ArxCmdStep(0);
    if (print) acutPrintf(L"\n%s", static_cast<const TCHAR*>(shown));
  }

  // ---- solving and drawing ----

  double ScaledRadius(double value, bool diameter) const {
    // Radii are kept as entered, and scale and diameter are applied at each use, so switching to
    // diameter affects values already entered. With a scale of 2, an entry of 50 gives 100, and as
    // a diameter 50. A scale of 1e-8 or less is ignored.
    double scale = Con_CurScale();
    double r = scale > 1e-8 ? value * scale : value;
    return diameter ? r / 2 : r;
  }

  bool Solve(const ConElement* elements, int count, Geo2d_Circle* out) const {
    // The radius passed is the single one of mode 3. Those of mode 4 are put in afterwards by
    // Radii, which then takes only the centre from the solved circle.
    return Tvx_SolveCircle(m_nMode, elements, count, ScaledRadius(m_dRadius, m_bDia3), out);
  }

  // Radii of the circles of a result: the solved one, or every entry of the list around the centre.
  std::vector<double> Radii(const Geo2d_Circle& c) const {
    if (m_nMode != 4) return {c.r};
    std::vector<double> radii;
    // List entries of 10 and 25, entered as diameters at scale 1, give radii of 5 and 12.5.
    for (double v : m_list.value) radii.push_back(ScaledRadius(v, m_bDia4));
    return radii;
  }

  void DrawResult() {
    Geo2d_Circle circle{0, 0, 0};
    // A result whose preview ran keeps the preview's verdict; one given without any cursor
    // movement (typed, scripted) is solved here.
    if (m_bPreviewRan && m_bCannotDraw) {
      Con_StatusText(L"ｵﾌﾞｼﾞｪｸﾄを描画できません.");
      return;
    }
    // Solved again from the stored elements even after a good preview: the preview took the cursor
    // as a point, while the last element may be an object, and that can give another circle or
    // none.
    if (!Solve(m_elem, m_nCount, &circle)) {
      if (m_bPreviewRan)
        acutPrintf(L"\n作図できない値が選択されています.");
      else
        Con_StatusText(L"ｵﾌﾞｼﾞｪｸﾄを描画できません.");
      return;
    }
    BYTE autoFlag = 0;
    Tvx_UndoAutoOn(&autoFlag);
    // Opens the group that holds the circles and their centre lines. If Append fails halfway,
    // Tvx_UndoBack takes back what was already added, and the automatic undo setting is restored
    // on both paths.
    Tvx_UndoNextGroupQuiet();
    if (Append(circle))
      Tvx_UndoEndQuiet();
    else
      Tvx_UndoBack();
    Tvx_UndoAutoRestore(autoFlag);
  }

  bool Append(const Geo2d_Circle& c) {
    bool hojo = m_nKind != 0 && m_pDraft->GetHojoMode() != 0;
    // The solver works in the plane of the UCS, while entities need WCS data. The centre is
    // converted as a point at height 0 and the normal as a vector, without the shift of the
    // origin.
    AcGePoint3d centre = Con_UcsToWcs(AcGePoint3d(c.x, c.y, 0));
    AcGeVector3d normal = Con_UcsToWcsVector(AcGeVector3d(0, 0, 1));
    std::vector<double> radii = Radii(c);
    double markRadius = 0;
    for (double r : radii) {
      // Skips radii too small to draw, without failing the whole result.
      if (r < 1e-6) continue;
      // Concentric circles share one pair of centre lines, sized by the largest: radii of 5, 12.5
      // and 8 give 12.5.
      markRadius = std::max(markRadius, r);
      auto* circle = new AcDbCircle(centre, normal, r);
      // Has to come before ApplyToEntity, because the database defaults would overwrite the draft
      // properties.
      circle->setDatabaseDefaults();
      if (hojo) m_pDraft->ApplyToEntity(circle);
      // The caller undoes the group on false, so the circles already added need no clean-up here.
      if (Tvx_AddToModelSpace(circle).isNull()) return false;
    }
    if (m_bMark && markRadius > 0) return AppendMark(c, markRadius);
    return true;
  }

  // The two centre lines: end points at the half length from the centre at 0, 180, 90 and 270
  // degrees plus the mark angle (UCS).
  void MarkEnds(const Geo2d_Circle& c, double radius, AcGePoint3d ends[4]) const {
    resbuf rb{};
    double dimscale = 1;
    // Without a readable DIMSCALE, the marks are sized with a factor of 1.
    if (acedGetVar(L"DIMSCALE", &rb) == RTNORM && rb.restype == RTREAL) dimscale = rb.resval.rreal;
    double half = Tvx_CenterMarkHalfLength(m_strExt, m_dExt, radius, dimscale);
    double base = m_dAngle * kPi / 180.0;
    // Ordered so that ends 0 and 1 form one line and ends 2 and 3 the other; the callers step
    // through them in pairs. A mark angle of 30 gives ends at 30, 210, 120 and 300 degrees.
    const double offsets[4] = {0, kPi, kPi / 2, 3 * kPi / 2};
    for (int i = 0; i < 4; ++i)
      ends[i] = AcGePoint3d(c.x + half * std::cos(base + offsets[i]), c.y + half * std::sin(base + offsets[i]), 0);
  }

  bool AppendMark(const Geo2d_Circle& c, double radius) {
    AcGePoint3d ends[4];
    MarkEnds(c, radius, ends);
    int element = 0;
    CTvxLayManager manager(0, -1);
    // With the setting on, the entry is looked up by name; otherwise it is entry 0, or -1 when the
    // current properties are wanted. A negative entry, or one that does not load, leaves the lines
    // with the database defaults.
    if (m_bUse)
      element = manager.FindEntry(m_strElem0, 0);
    else if (m_bCurProps)
      element = -1;
    bool loaded = false;
    if (element >= 0) {
      manager.m_nIndex = element;
      if (manager.Load()) {
        manager.LoadLinetypes();
        manager.CreateLayer();
        manager.SetCurrent();
        loaded = true;
      }
    }
    for (int i = 0; i < 4; i += 2) {
      auto* line = new AcDbLine(Con_UcsToWcs(ends[i]), Con_UcsToWcs(ends[i + 1]));
      line->setDatabaseDefaults();
      if (loaded) manager.ApplyToEntity(line);
      if (Tvx_AddToModelSpace(line).isNull()) return false;
    }
    return true;
  }

  // ---- preview ----

  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) override {
    if (m_nPreviewKind < 2 || m_nPreviewKind > 6) return;
    // Set before solving, so a preview that finds no circle counts as well and DrawResult can
    // refuse the result.
    m_bPreviewRan = true;
    ads_point cursor = {point.x, point.y, point.z}, snapped = {0, 0, 0};
    Tvx_OsnapPoint(cursor, snapped);
    AcGePoint3d ucs = Con_WcsToUcs(AcGePoint3d(snapped[0], snapped[1], snapped[2]));
    ConElement elements[3];
    // The stored elements are followed by the snapped cursor as a point in place of the missing
    // one. With two elements taken in mode 1, the cursor becomes the third.
    for (int i = 0; i < m_nElement; ++i) elements[i] = m_elem[i];
    elements[m_nElement].kind = kConPoint;
    elements[m_nElement].point = {ucs.x, ucs.y};
    Geo2d_Circle c{0, 0, 0};
    if (!Solve(elements, m_nElement + 1, &c)) {
      m_bCannotDraw = true;
      return;
    }
    m_bCannotDraw = false;
    // The verdict is already recorded at this point, so it holds even when there is nothing to
    // draw on.
    if (!draw || !m_bDragMode2) return;
    int color = m_nFallbackColor;
    AcDbObjectId linetype;
    // CIRCLE previews in the current colour, with 256, ByLayer, as the start value; the other
    // commands use the colour of element 1. The string that acedGetVar returns for CECOLOR is
    // allocated for the caller and has to be released.
    if (m_nKind == 0) {
      resbuf rb{};
      color = 256;
      if (acedGetVar(L"CECOLOR", &rb) == RTSTR) {
        color = Tvx_ColorNameToIndex(CString(rb.resval.rstring));
        acutDelString(rb.resval.rstring);
      }
    } else if (!Tvx_GetElementColorLinetype(1, color, linetype)) {
      color = m_nFallbackColor;
    }
    AcGePoint3d centre = Con_UcsToWcs(AcGePoint3d(c.x, c.y, 0));
    AcGeVector3d normal = Con_UcsToWcsVector(AcGeVector3d(0, 0, 1));
    double markRadius = 0;
    for (double r : Radii(c)) {
      if (r < 1e-6) continue;
      markRadius = std::max(markRadius, r);
      draw->subEntityTraits().setColor(static_cast<Adesk::UInt16>(color));
      draw->geometry().circle(centre, r, normal);
    }
    if (m_bMark && markRadius > 0) {
      AcGePoint3d ends[4];
      MarkEnds(c, markRadius, ends);
      // Colours outside 1 to 255, such as 256 for ByLayer, are shown as 7.
      int markColor = m_nMarkColor >= 1 && m_nMarkColor <= 255 ? m_nMarkColor : 7;
      draw->subEntityTraits().setColor(static_cast<Adesk::UInt16>(markColor));
      for (int i = 0; i < 4; i += 2) {
        AcGePoint3d seg[2] = {Con_UcsToWcs(ends[i]), Con_UcsToWcs(ends[i + 1])};
        draw->geometry().polyline(2, seg);
      }
    }
  }

  // ---- the radius list and the dialog ----

  // Ends the pending input; the loop then starts the cycle again.
  void Restart() {
    // One cancel is enough. A second one could hit the input that follows the restart.
    if (m_bRestart) return;
    m_bRestart = 1;
    Tvx_SendCommandString(L"\x03");
  }

  void RunReference() {
    // Runs only after the pending input has ended, as the reference asks for input of its own. The
    // state is copied first, since it decides how the value is stored below.
    int state = m_nRefState;
    ShowPrompt(false);
    double value = 0;
    bool ok = false;
    if (state == 2)
      ok = Tvx_GetByReference(kTvxRefAngle, &value, L"または直線", false);
    else
      ok = Tvx_GetByReference(Diameter() ? kTvxRefDiameter : kTvxRefRadius, &value, L"または,円･円弧", false);
    CString text = Con_RealText10(value);
    // A failed or near-zero reference leaves the stored radius, list and angle as they were.
    if (ok && value > 1e-8) {
      if (state == 2) {
        m_strAngle = text;
        m_dAngle = value;
        TvxDlgSetTextById(6, text);
      } else if (m_nMode == 3) {
        m_strRadius = text;
        m_dRadius = value;
        TvxDlgSetTextById(3, text);
      } else if (m_nMode == 4) {
        m_list.Add(text, value);
      }
    } else if (state == 2) {
      TvxDlgSetTextById(6, L"0.0");
    } else if (m_nMode == 3) {
      TvxDlgSetFocusTextById(3, 1);
    }
    // Ends the reference and enables the tiles that OnTile disabled, the angle tile only while
    // centre lines are on.
    m_nRefState = 0;
    if (m_nMode == 3 || m_nMode == 4) TvxDlgModeTileById(5, 1);
    if (m_bMark) TvxDlgModeTileById(10, 1);
    // Set directly and not through Restart: no input is pending here that would need a cancel.
    m_bRestart = 1;
  }

  void OnText(int item, const TCHAR* text) {
    CString t = text ? text : L"";
    double value = 0;
    // A field may hold an expression. The text is stored next to its value so that the dialog can
    // show it again as typed.
    bool evaluates = !t.IsEmpty() && Con_EvalText(t, &value);
    if (item == 3 && m_nMode == 3) {
      if (!evaluates || value <= 1e-8) {
        m_strRadius.Empty();
        m_dRadius = 0;
        m_nRefState = 3;
        Restart();
      } else {
        m_strRadius = t;
        m_dRadius = value;
        // The new radius is stored before the cancel goes out, because RadiusReady looks at it
        // again right after. State 3 marks the cancel as the command's own.
        if (m_bWaitRadius) {
          m_nRefState = 3;
          Tvx_SendCommandString(L"\x03");
        }
      }
    } else if (item == 3 && m_nMode == 4) {
      if (!t.IsEmpty()) {
        if (evaluates && m_list.Add(t, value)) ArxCmdSetText(L"半径を入力 :");
        // In mode 4 the field is only an entry line: each value goes to the list and the field is
        // emptied for the next.
        TvxDlgSetTextById(3, L"");
        TvxDlgSetFocusTextById(3, 1);
        if (m_bWaitRadius && !m_list.empty()) {
          m_nRefState = 3;
          Tvx_SendCommandString(L"\x03");
        }
      } else if (!m_list.empty()) {
        ShowPrompt(true);
      }
      return;
    } else if (item == 6) {
      if (evaluates && value > 1e-8) {
        m_strAngle = t;
        m_dAngle = value;
      } else {
        m_strAngle.Empty();
        m_dAngle = 0;
        TvxDlgSetTextById(6, L"");
      }
    } else if (item == 101) {
      // Without a radius left, the cycle starts again so that RadiusReady can ask for one.
      if (m_list.Remove(t) && m_list.empty()) Restart();
    }
    if (m_nMode != 4) ShowPrompt(true);
  }

  void OnTile(int tile) {
    switch (tile) {
      case 1:
      case 2:
      case 3:
      case 4:
        // A click on the mode already active must not throw away the elements picked so far.
        if (tile != m_nMode) {
          m_nMode = tile;
          SetUpMode();
          Restart();
        }
        break;
      case 5:
      case 10:
        // One reference at a time: both tiles stay disabled until RunReference ends. Tile 5 asks
        // for a radius, tile 10 for the mark angle.
        if (m_nRefState == 0) {
          TvxDlgModeTileById(5, 0);
          TvxDlgModeTileById(10, 0);
          m_nRefState = tile == 5 ? 1 : 2;
          Tvx_SendCommandString(L"\x03");
        }
        break;
      case 6:
        if (m_nMode == 4) {
          m_list.Clear();
          TvxDlgSetFocusTextById(3, 1);
          ShowPrompt(true);
          Restart();
        }
        break;
      case 7:
        // Changes nothing in the list now; Run reads the switch when the command ends.
        m_bKeepList = !m_bKeepList;
        if (m_list.empty()) TvxDlgSetFocusTextById(3, 1);
        ShowPrompt(true);
        break;
      case 8:
        if (m_nMode == 3) m_bDia3 = !m_bDia3;
        if (m_nMode == 4) m_bDia4 = !m_bDia4;
        TvxDlgSetTextById(2, Diameter() ? L"直径入力" : L"半径入力");
        if ((m_nMode == 3 && m_strRadius.IsEmpty()) || (m_nMode == 4 && m_list.empty()))
          TvxDlgSetFocusTextById(3, 1);
        break;
      case 9:
        m_bMark = !m_bMark;
        if (m_bMark) {
          TvxDlgModeTextById(4, 1, 1);
        } else {
          TvxDlgModeTextById(4, 0, 1);
          TvxDlgModeTileById(9, 1);
        }
        break;
      case 11:
        m_bCurProps = !m_bCurProps;
        break;
      default:
        break;
    }
  }

  void Unhighlight() {
    for (TvxSelectInfo& r : m_rec)
      if (!r.m_idPicked.isNull()) r.Highlight(0);
  }

  // 0 for CIRCLE, which draws plain circles and remembers its mode; 1 for the four commands that
  // start in a fixed mode.
  int m_nKind = 0;
  // 1: three elements, 2: centre and an element to pass through, 3: two elements and a radius, 4:
  // centre and a list of radii.
  int m_nMode = 4;
  // Runs parallel to m_elem: the selection record with the picked object, next to the geometry
  // read from it.
  TvxSelectInfo m_rec[3];
  ConElement m_elem[3];
  // How many elements are stored, while m_nElement is the index of the one being asked for.
  int m_nCount = 0;
  int m_nElement = 0;
  CString m_strRadius;
  double m_dRadius = 0;
  bool m_bDia3 = false, m_bDia4 = false;
  ConValueList m_list;
  bool m_bKeepList = false;
  bool m_bMark = true;
  CString m_strExt;
  double m_dExt = 1.2;
  CString m_strAngle;
  double m_dAngle = 0;
  bool m_bCurProps = false;
  bool m_bUse = false;
  CString m_strElem0;
  int m_nMarkColor = 7;
  int m_nPreviewKind = 1;
  // 0: nothing pending, 1: radius reference, 2: angle reference, 3: the radius was changed in the
  // dialog.
  int m_nRefState = 0;
  bool m_bCannotDraw = false;
  bool m_bPreviewRan = false;
  bool m_bWaitRadius = false;
  int m_nFallbackColor = 134;
  CTvxDraftInfo* m_pDraft = nullptr;
};

int TextCallback(int item, const TCHAR* text) {
  if (CFuncC4* cmd = g_pCurrent) cmd->OnText(item, text);
  return 1;
}

void TileCallback(int tile) {
  if (CFuncC4* cmd = g_pCurrent) cmd->OnTile(tile);
}

void RunCircle(int kind, int mode) {
  auto* cmd = new CFuncC4(0x50B);
  TvxDlgFpText(TextCallback);
  TvxDlgFpTile(TileCallback);
  // Kind and mode have to be set before Run, which reads them while setting up the dialog.
  cmd->m_nKind = kind;
  cmd->m_nMode = mode;
  cmd->m_nPreviewKind = 1;
  thunk_Start_DragFilter(cmd->m_pDoc, cmd);
  cmd->Run();
  thunk_End_DragFilter(cmd->m_pDoc);
  // The mode tiles may have changed the mode, so it is read after Run and before the object is
  // deleted. The fixed-mode commands leave the remembered mode alone.
  if (kind == 0) Tvx_ConstructStorage().circleLastMode = cmd->m_nMode;
  delete cmd;
}

}  // namespace

void Tvx_CmdCircle() {
  RunCircle(0, Tvx_ConstructStorage().circleLastMode);
}
void Tvx_CmdCircle3P() {
  RunCircle(1, 1);
}
void Tvx_CmdCircleCP() {
  RunCircle(1, 2);
}
void Tvx_CmdCircle2PR() {
  RunCircle(1, 3);
}
void Tvx_CmdCircleCR() {
  RunCircle(1, 4);
}
