// TVX_OVAL: slot outlines of four kinds (two arc centres, two outer ends, centre with centre
// distance, centre with overall length), as two lines and two arcs or one closed polyline, with
// optional centre lines; one oval per pass until the first point is cancelled.
#include <cwchar>

#include "CReference.h"
#include "cdrag.h"
#include "draw_module.h"
#include "draw_output.h"
#include "draw_shapes.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_drafting.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_reactors.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

const TCHAR kCannotDraw[] = L"ｵﾌﾞｼﾞｪｸﾄを描画できません.";
const TCHAR kCancel[] = L"\x03";

// Kept while the module is loaded.
struct OvalMemory {
  CString texts[3];
  // Radius, distance and angle, in the order of texts and kBox. Minus one means a length not given
  // yet; angle 0 is a real value.
  double values[3] = {-1, -1, 0};
  int polyline = 0;
  // Types 0 to 3 match dialog tiles 1 to 4; 2 and 3 are placed by one centre pick, 0 and 1 by two
  // points.
  int type = 0;
  int centerLines = 0;
  int currentProps = 0;
};
OvalMemory g_ovalMemory;

class CFuncOVAL;
CDrag* g_pOval = nullptr;
CFuncOVAL* Current() {
  // The class is only declared at this point, so static_cast would not compile. The
  // reinterpret_cast holds because CDrag is the sole base and shares the object's address; a
  // further base placed ahead of it would break the callbacks.
  return reinterpret_cast<CFuncOVAL*>(g_pOval);
}

// Text items of the radius, the distance and the angle.
const int kBox[3] = {4, 6, 8};

// Holds the dialog state and the picks of one command. Run loops over AskPoint and Draw; tile and
// text callbacks change the members while a prompt is pending, and OnInputPoint previews from the
// same members, so preview and result follow the same inputs.
class CFuncOVAL : public CDrag {
 public:
  explicit CFuncOVAL(CDrag** slot) {
    m_strDlgKey = L"CMDOVAL";
    BeginJob(slot, 0x45B);
    for (int i = 0; i < 3; ++i) m_texts[i] = g_ovalMemory.texts[i], m_values[i] = g_ovalMemory.values[i];
    m_bPolyline = g_ovalMemory.polyline;
    m_nType = g_ovalMemory.type;
    m_bCenterLines = g_ovalMemory.centerLines;
    m_bCurrentProps = g_ovalMemory.currentProps;
  }
  // Writes the dialog state back for the next run, so the delete in Tvx_CmdOval is what makes it
  // last. The diameter switch is not among it: Run stores that in the settings.
  ~CFuncOVAL() override {
    for (int i = 0; i < 3; ++i) g_ovalMemory.texts[i] = m_texts[i], g_ovalMemory.values[i] = m_values[i];
    g_ovalMemory.polyline = m_bPolyline;
    g_ovalMemory.type = m_nType;
    g_ovalMemory.centerLines = m_bCenterLines;
    g_ovalMemory.currentProps = m_bCurrentProps;
  }

  bool ByCentre() const { return m_nType >= 2; }
  // The distance counts only for the centre types: radius 5 with distance -1 is complete for type
  // 1 but missing for type 2. An emptied box leaves 0, which is missing too.
  bool ValuesMissing() const { return m_values[0] <= 0 || (ByCentre() && m_values[1] <= 0); }

  void EnableCentreItems() {
    bool on = ByCentre();
    for (int item = 5; item <= 8; ++item) TvxDlgModeTextById(item, on ? 1 : 0, on ? 1 : 0);
    TvxDlgModeTileById(7, on ? 1 : 0);
    TvxDlgModeTileById(8, on ? 1 : 0);
  }

  void LoadCenterLineSettings() {
    TCHAR text[256] = L"";
    Tvx_GetCfgCmnStr(L"TvxCenterRatio", text, L"1.2");
    Tvx_ParseOverhang(text, &m_nOverhangMode, &m_dOverhang);
    m_bTableInUse = Tvx_GetCfgCmnInt(L"TvxLineType/Use", 0);
    if (m_bTableInUse) {
      TCHAR name[256] = L"";
      Tvx_GetCfgCmnStr(L"TvxLineType/Par000", name, L"*");
      if (wcscmp(name, L"*") != 0) TvxDlgSetCmbText(1, name);
    }
  }

  void SetUp() {
    if (m_values[2] < 0) m_values[2] = 0;
    m_texts[2] = Tvx_DrawAngleText(m_values[2]);
    for (int i = 0; i < 2; ++i)
      if (m_values[i] > 0) TvxDlgSetTextById(kBox[i], m_texts[i]);
    TvxDlgSetTextById(kBox[2], m_texts[2]);
    TvxDlgSetTileById(m_nType + 1, 1);
    if (m_bPolyline) TvxDlgSetTileById(5, 1);
    m_bDiameter = Tvx_GetCfgCmnInt(L"TvxNoRadius3", 0) ? 1 : 0;
    if (m_bDiameter) {
      TvxDlgSetTextById(3, L"直径:");
      TvxDlgSetTileById(9, 1);
    }
    EnableCentreItems();
    LoadCenterLineSettings();
    if (m_bTableInUse) {
      TvxDlgShowTile(11, 0);
      TvxDlgShowCombo(1, 1);
    } else {
      TvxDlgShowCombo(1, 0);
      TvxDlgShowTile(11, 1);
    }
    if (m_bCenterLines) {
      TvxDlgModeTextById(9, 1, 1);
      TvxDlgSetTileById(10, 1);
    } else {
      TvxDlgModeTextById(9, 0, 0);
      // Tile 10 is the centre line switch itself, so it stays enabled while its text item is off;
      // otherwise the lines could not be switched on again.
      TvxDlgModeTileById(10, 1);
    }
    if (m_bCurrentProps) TvxDlgSetTileById(11, 1);
  }

  void UpdatePrompt() {
    static const TCHAR* const kField[3] = {L"半径", L"距離", L"角度"};
    CString prompt;
    // The order sets the priority: a pending reference first, then a missing length, then the
    // pick. Reference codes run from 1 to 3, hence the minus one into kField.
    if (m_nReference) {
      prompt.Format(m_nIndex == 0 ? L"(%s参照)1%s" : L"(%s参照)2%s", kField[m_nReference - 1],
                    m_nIndex == 0 && m_bDynSel ? L"点目または直線を指示 :" : L"点目を指示 :");
      // Radius and distance references take a segment, so the two characters of 直線 are replaced by
      // 線分; the angle reference keeps 直線. Without that word in the prompt, Find gives -1 and the
      // text stays.
      if (m_nReference < 3) {
        int at = prompt.Find(L"直線");
        if (at >= 0) prompt = prompt.Left(at) + L"線分" + prompt.Mid(at + 2);
      }
    } else if (ValuesMissing()) {
      int field = m_values[0] <= 0 ? 0 : 1;
      prompt = CString(kField[field]) +
               (m_bDynSel ? L"を入力(または円,円弧,2点を指示) :" : L"を入力(または2点を指示) :");
      TvxDlgSetFocusTextById(kBox[field], 0);
    } else if (ByCentre()) {
      prompt = L"中心を指示 :";
    } else {
      prompt = m_nIndex == 0 ? L"1点目を指示 :" : L"2点目を指示 :";
    }
    ArxCmdSetText(prompt);
  }

  TvxOvalInput Input() const {
    TvxOvalInput in;
    in.type = m_nType;
    in.radius = m_values[0];
    in.distance = m_values[1];
    in.angle = m_values[2];
    in.diameter = m_bDiameter != 0;
    in.axisFilter = m_nAxisFilter;
    in.scale = Tvx_GetCurScale();
    return in;
  }

  // The second point as the oval takes it: ORTHOMODE squares it to the first.
  AcGePoint3d SecondPoint(const AcGePoint3d& p) const {
    if (ByCentre() || Tvx_DrawGetShort(L"ORTHOMODE", 0) == 0) return p;
    AcGePoint3d out;
    OrthoPoint(out, m_first, p);
    return out;
  }

  bool Corners(const AcGePoint3d& cursor, AcGePoint3d corners[4], double* radius) const {
    if (ValuesMissing()) return false;
    // For the centre types the cursor is the centre itself; otherwise it is the second point and
    // m_first is fixed.
    AcGePoint3d first = ByCentre() ? cursor : m_first;
    return Tvx_ComputeOval(Input(), first, SecondPoint(cursor), corners, radius, nullptr);
  }

  int Element() {
    TCHAR combo[256] = L"";
    if (m_bTableInUse) TvxDlgGetText(101, combo);
    return Tvx_DrawCenterElement(m_bTableInUse != 0, combo, m_bCurrentProps != 0);
  }

  bool CenterLines(const AcGePoint3d corners[4], AcGePoint3d lines[6]) const {
    // Corners 0-1 and 2-3 are the straight sides and the arcs join 0 to 2 and 1 to 3, so these
    // midpoints are the arc centres: (0,-5), (20,-5), (0,5), (20,5) give (0,0) and (20,0).
    AcGePoint3d f((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0);
    AcGePoint3d g((corners[1].x + corners[3].x) / 2, (corners[1].y + corners[3].y) / 2, 0);
    double rho = m_bDiameter ? m_values[0] / 2 : m_values[0];
    return Tvx_OvalCenterLines(f, g, rho, m_nOverhangMode, m_dOverhang, Tvx_DrawGetReal(L"DIMSCALE", 1),
                               Tvx_GetCurScale(), lines);
  }

  // One point of the oval: RTNORM with the point, or the input's status.
  int AskPoint(AcGePoint3d& out) {
    ResetAppInt();
    Tvx_SetRButtonCheck(0);
    ArxCmdStep(m_nIndex);
    m_bDynSel = ReadDynSelMode();
    UpdatePrompt();
    // True for the pick that completes the oval: the second point, or the centre of a centre type.
    // Only that pick has a preview.
    bool second = m_nIndex == 1 || ByCentre();
    if (second) {
      int filter = ClearXYFilter();
      if (filter) m_nAxisFilter = filter;
    }
    m_nPreview = second ? 2 : 1;
    BeginDrag(L"TvxDragGen", nullptr, false);
    ads_point result = {0, 0, 0};
    int rc = DragGen(m_tmpSS, nullptr, 0, &Sampler, result);
    EndDrag();
    m_nPreview = -1;
    out.set(result[0], result[1], result[2]);
    return rc;
  }

  void TakeReference() {
    ClearGrVecs();
    m_nIndex = 0;
    UpdatePrompt();
    int request = m_nReference;
    double value = 0;
    bool ok = false;
    if (request == 1)
      ok = Tvx_GetByReference(m_bDiameter ? kTvxRefDiameter : kTvxRefRadius, &value, L"または,円･円弧", false);
    else if (request == 2)
      ok = Tvx_GetByReference(kTvxRefDistance, &value, L"または線分", false);
    else
      ok = Tvx_GetByReference(kTvxRefAngle, &value, L"または直線", false);
    m_nReference = 0;
    if (ok) {
      int i = request - 1;
      m_values[i] = value;
      m_texts[i] = Tvx_DrawRealText(value);
      TvxDlgSetTextById(kBox[i], m_texts[i]);
    }
    // OnTile switched off all three reference tiles; the distance and angle ones return only for
    // the centre types.
    TvxDlgModeTileById(6, 1);
    TvxDlgModeTileById(7, ByCentre() ? 1 : 0);
    TvxDlgModeTileById(8, ByCentre() ? 1 : 0);
    Tvx_FreezeOsMode(0);
    TvxDlgResetOsmode();
  }

  // Each pass collects one point or two and draws one oval. A type change, a reference or a
  // cancelled second point starts the pass afresh; a cancelled first point or centre ends the
  // command.
  void Run() {
    SetUp();
    m_selInfo.Reset();
    m_selInfo.m_nMask = 63;
    for (;;) {
      *m_ppCurrent = this;
      ClearGrVecs();
      m_bRestart = 0;
      m_nReference = 0;
      m_nAxisFilter = 0;
      bool again = false, end = false;
      // Stays unset for the centre types, whose single pick goes to m_first.
      AcGePoint3d second;
      for (m_nIndex = 0; m_nIndex < (ByCentre() ? 1 : 2);) {
        AcGePoint3d p;
        int rc = AskPoint(p);
        // A tile click ends the prompt with a cancel, so rc looks like the user's own cancel. The
        // reference and restart flags must therefore be tested before rc, or a click would end the
        // command.
        if (m_nReference) {
          TakeReference();
          again = true;
          break;
        }
        if (m_bRestart) {
          again = true;
          break;
        }
        Tvx_ClearRButton();
        acedRestoreStatusBar();
        if (rc != RTNORM) {
          if (m_nIndex == 0 || ByCentre())
            end = true;
          else
            again = true;
          break;
        }
        ads_point at = {p.x, p.y, p.z};
        Tvx_SetLastPoint(at);
        if (m_nIndex == 0)
          m_first = p;
        else
          second = p;
        ++m_nIndex;
      }
      if (end) break;
      if (again) continue;
      Draw(second);
    }
    ClearGrVecs();
    Tvx_SetCfgCmnInt(L"TvxNoRadius3", m_bDiameter);
    ArxCmdSetLastPt();
    TvxDlgUnload();
  }

  void Draw(const AcGePoint3d& second) {
    AcGePoint3d c[4];
    double r = 0;
    // All geometry is worked out before the undo group opens, so a failure returns with no group
    // left open.
    if (ValuesMissing() || !Tvx_ComputeOval(Input(), m_first, SecondPoint(second), c, &r, nullptr)) {
      Tvx_DrawStatus(kCannotDraw);
      return;
    }
    AcGePoint3d lines[6];
    bool withLines = m_bCenterLines && CenterLines(c, lines);
    Tvx_UndoNextGroup();
    if (m_bPolyline) {
      ads_point p[4];
      for (int i = 0; i < 4; ++i) p[i][0] = c[i].x, p[i][1] = c[i].y, p[i][2] = c[i].z;
      // PLINE takes UCS points, so the corners go in unconverted, in outline order 0, 1, 3, 2. NON
      // keeps running object snaps from moving a corner, and the A and CL options make the two
      // ends tangent arcs.
      int rc = acedCommandS(RTSTR, L"PLINE", RTSTR, L"NON", RT3DPOINT, p[0], RTSTR, L"NON", RT3DPOINT, p[1], RTSTR,
                            L"A", RTSTR, L"NON", RT3DPOINT, p[3], RTSTR, L"L", RTSTR, L"NON", RT3DPOINT, p[2], RTSTR,
                            L"A", RTSTR, L"CL", RTNONE);
      if (rc != RTNORM) Tvx_DrawStatus(kCannotDraw);
    } else {
      AcGePoint3d w[4];
      for (int i = 0; i < 4; ++i) w[i] = Tvx_DrawToWcs(c[i]);
      Tvx_DrawAppend(new AcDbLine(w[0], w[1]));
      Tvx_DrawAppend(new AcDbLine(w[2], w[3]));
      // AcDbArc runs counterclockwise from start to end, so the order of the points decides the
      // side: from (0,5) to (0,-5) about (0,0) is 90 to 270 degrees, through the left, away from
      // the oval. Swapped, it would bulge inwards.
      Tvx_DrawAppend(Arc(w[2], w[0], r));
      Tvx_DrawAppend(Arc(w[1], w[3], r));
    }
    if (withLines) {
      CTvxLayManager manager(TVX_LAYKIND_LINETYPE, -1);
      int element = Element();
      bool apply = Tvx_DrawMakeElementCurrent(manager, element);
      for (int i = 0; i < 3; ++i) {
        auto* line = new AcDbLine(Tvx_DrawToWcs(lines[2 * i]), Tvx_DrawToWcs(lines[2 * i + 1]));
        if (apply) manager.ApplyToEntity(line);
        Tvx_DrawAppend(line);
      }
    }
    Tvx_UndoEnd();
  }

  // The half circle from `from` round to `to` about their midpoint (WCS, in the XY plane).
  static AcDbArc* Arc(const AcGePoint3d& from, const AcGePoint3d& to, double r) {
    AcGePoint3d centre((from.x + to.x) / 2, (from.y + to.y) / 2, (from.z + to.z) / 2);
    auto angle = [&](const AcGePoint3d& p) {
      double a = std::atan2(p.y - centre.y, p.x - centre.x);
      return a < 0 ? a + 2 * 3.14159265358979323846 : a;
    };
    return new AcDbArc(centre, r, angle(from), angle(to));
  }

  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) override {
    if (m_nPreview != 2 || !m_bDragging || !m_bDragMode2 || !draw) return;
    AcGePoint3d ucs = Tvx_DrawToUcs(point);
    ads_point raw = {ucs.x, ucs.y, ucs.z}, snapped;
    Tvx_OsnapPoint(raw, snapped);
    AcGePoint3d c[4];
    double r = 0;
    if (!Corners(AcGePoint3d(snapped[0], snapped[1], snapped[2]), c, &r)) return;
    AcDbPolyline outline(4);
    // The corner array lists both sides in the same direction, so 3 comes before 2 to walk round
    // the outline.
    const int order[4] = {0, 1, 3, 2};
    for (unsigned i = 0; i < 4; ++i) {
      AcGePoint3d w = Tvx_DrawToWcs(c[order[i]]);
      // A bulge of 1 is a half circle. It sits on the odd vertices, for 1 to 3 and for 2 back to
      // 0, which exists only once the polyline is closed.
      outline.addVertexAt(i, AcGePoint2d(w.x, w.y), i % 2 == 1 ? 1.0 : 0.0);
    }
    outline.setClosed(true);
    int color = Tvx_DrawCurrentColor();
    outline.setColorIndex(static_cast<Adesk::UInt16>(color));
    AcDbObjectId linetype = Tvx_GetCurrentLinetypeId();
    if (!linetype.isNull()) outline.setLinetype(linetype);
    draw->subEntityTraits().setColor(static_cast<Adesk::UInt16>(color));
    draw->geometry().draw(&outline);
    AcGePoint3d lines[6];
    if (m_bCenterLines && CenterLines(c, lines)) {
      int lineColor = 7;
      AcDbObjectId lineType;
      Tvx_DrawElementPreview(Element(), lineColor, lineType);
      for (int i = 0; i < 3; ++i)
        Tvx_DrawPreviewPolyline(draw, {Tvx_DrawToWcs(lines[2 * i]), Tvx_DrawToWcs(lines[2 * i + 1])}, false,
                                lineColor, lineType);
    }
  }

  void OnText(int item, const TCHAR* text) {
    int i = item == 4 ? 0 : item == 6 ? 1 : item == 8 ? 2 : -1;
    if (i < 0) return;
    CString t = text ? text : L"";
    bool show = true;
    if (t.IsEmpty()) {
      m_values[i] = 0;
      m_texts[i] = i == 2 ? Tvx_DrawAngleText(0) : CString();
    } else if (i == 2) {
      double v = 0;
      // Text the calculator cannot evaluate is read as a plain number instead; without leading
      // digits that is 0, and the box shows the text for angle zero.
      if (!Tvx_DrawCalc(t, &v)) v = _wtof(t);
      if (Tvx_IsNearZero(v, 8)) {
        m_values[2] = 0;
        m_texts[2] = Tvx_DrawAngleText(0);
      } else {
        m_values[2] = v;
        m_texts[2] = t;
      }
    } else {
      double v = 0;
      // A length must exceed 1e-8. Otherwise it is marked missing, and show turns false so that
      // the box keeps what was typed.
      if (!Tvx_DrawCalc(t, &v) || v <= 1e-8) {
        m_texts[i].Empty();
        m_values[i] = -1;
        show = false;
      } else {
        m_texts[i] = t;
        m_values[i] = v;
      }
    }
    if (show) TvxDlgSetTextById(item, m_texts[i]);
    UpdatePrompt();
  }

  void OnTile(int tile) {
    if (tile >= 1 && tile <= 4) {
      if (tile - 1 != m_nType) {
        m_nType = tile - 1;
        EnableCentreItems();
        // Set before the cancel goes out, so Run takes the ended prompt for a restart with the new
        // type.
        m_bRestart = 1;
        Tvx_SendCommandString(kCancel);
      }
    } else if (tile == 5) {
      m_bPolyline = !m_bPolyline;
    } else if (tile >= 6 && tile <= 8) {
      for (int t = 6; t <= 8; ++t) TvxDlgModeTileById(t, 0);
      Tvx_SendCommandString(kCancel);
      m_nReference = tile - 5;
    } else if (tile == 9) {
      // Only the meaning changes, not the number: a radius of 10 becomes a diameter of 10.
      m_bDiameter = !m_bDiameter;
      TvxDlgSetTextById(3, m_bDiameter ? L"直径:" : L"半径:");
    } else if (tile == 10) {
      m_bCenterLines = !m_bCenterLines;
      if (m_bCenterLines) {
        TvxDlgModeTextById(9, 1, 1);
      } else {
        TvxDlgModeTextById(9, 0, 0);
        TvxDlgModeTileById(10, 1);
      }
    } else if (tile == 11) {
      if (!m_bTableInUse) m_bCurrentProps = !m_bCurrentProps;
    } else if (tile == 12) {
      for (int i = 0; i < 2; ++i) {
        m_texts[i].Empty();
        m_values[i] = -1;
        TvxDlgSetTextById(kBox[i], L"");
      }
      TvxDlgSetFocusTextById(kBox[0], 0);
    }
    UpdatePrompt();
  }

  static int Sampler(ads_point point, ads_matrix) {
    CFuncOVAL* oval = Current();
    if (!oval) return RTERROR;
    if (oval->ValuesMissing()) {
      TvxDlgSetFocusTextById(oval->m_values[0] <= 0 ? kBox[0] : kBox[1], 0);
      return RTNORM;
    }
    AcGePoint3d p(point[0], point[1], point[2]);
    AcGeMatrix3d m;
    oval->BeginSample(p, m, 0);
    oval->EndSample(p, m);
    return RTNORM;
  }

  CString m_texts[3];
  double m_values[3] = {-1, -1, 0};
  int m_bPolyline = 0;
  int m_nType = 0;
  int m_bCenterLines = 0;
  int m_bCurrentProps = 0;
  int m_bDiameter = 0;
  int m_bTableInUse = 0;
  int m_nOverhangMode = 0;
  double m_dOverhang = 1.2;
  AcGePoint3d m_first;
  int m_nIndex = 0;
  int m_nReference = 0;
  int m_nAxisFilter = 0;
  int m_nPreview = -1;
  int m_bDynSel = 1;
  TvxSelectInfo m_selInfo;
};

int OvalText(int item, const TCHAR* text) {
  if (CFuncOVAL* oval = Current()) oval->OnText(item, text);
  return RTNORM;
}

void OvalTile(int tile) {
  if (CFuncOVAL* oval = Current()) oval->OnTile(tile);
}

}  // namespace

void Tvx_CmdOval() {
  auto* work = new CFuncOVAL(&g_pOval);
  TvxDlgFpText(&OvalText);
  TvxDlgFpTile(&OvalTile);
  work->m_nPreview = -1;
  // The filter runs only while the object lives: it starts before Run and ends before the delete,
  // which also saves the dialog state. The slot is cleared last, so later callbacks find null.
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  g_pOval = nullptr;
}
