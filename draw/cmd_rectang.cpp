// TVX_RECTANG: rectangles by two corners or by a placement point and typed sizes, turned by an
// angle, as four lines or one closed polyline; one rectangle per pass until the first step is
// cancelled.
#include "CReference.h"
#include "cdrag.h"
#include "draw_module.h"
#include "draw_output.h"
#include "draw_shapes.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

const TCHAR kCannotDraw[] = L"ｵﾌﾞｼﾞｪｸﾄを描画できません.";
const TCHAR kCancel[] = L"\x03";

// Kept while the module is loaded.
struct RectMemory {
  int type = 0;
  int polyline = 0;
  CString texts[3] = {L"0", L"", L""};
};
RectMemory g_rectMemory;

class CFuncRECT;
CDrag* g_pRect = nullptr;
CFuncRECT* Current() {
  return reinterpret_cast<CFuncRECT*>(g_pRect);
}

// Text items of the angle, horizontal and vertical distance.
const int kTextItem[3] = {3, 6, 8};

class CFuncRECT : public CDrag {
 public:
  CFuncRECT(CDrag** slot, std::uint32_t options) {
    m_strDlgKey = L"CMDRECTANG";
    BeginJob(slot, options | 0x59);
    m_nType = g_rectMemory.type;
    m_bPolyline = g_rectMemory.polyline;
    for (int i = 0; i < 3; ++i) m_texts[i] = g_rectMemory.texts[i];
  }
  ~CFuncRECT() override {
    g_rectMemory.type = m_nType;
    g_rectMemory.polyline = m_bPolyline;
    for (int i = 0; i < 3; ++i) g_rectMemory.texts[i] = m_texts[i];
  }

  bool Placement() const { return m_nType != 0; }

  void SetUp() {
    for (int i = 0; i < 3; ++i) {
      m_values[i] = 0;
      if (i > 0 && (m_texts[i].IsEmpty() || m_texts[i][0] < 0x20)) continue;
      TvxDlgSetTextById(kTextItem[i], m_texts[i]);
      double v = 0;
      if (!m_texts[i].IsEmpty() && Tvx_DrawCalc(m_texts[i], &v)) m_values[i] = v;
    }
    TvxDlgSetTileById(m_nType + 1, 1);
    if (m_bPolyline) TvxDlgSetTileById(11, 1);
    if (!Placement()) EnablePlacementItems(false);
  }

  void EnablePlacementItems(bool on) {
    for (int item = 4; item <= 8; ++item) TvxDlgModeTextById(item, on ? 1 : 0, on ? 1 : 0);
    for (int tile = 13; tile <= 15; ++tile) TvxDlgModeTileById(tile, on ? 1 : 0);
  }

  CString ShowPrompt(bool print) {
    CString prompt;
    if (m_nReference == 1) {
      prompt.Format(L"(%s参照)%d%s", L"角度", m_nStep + 1, L"点目または直線を指示 :");
    } else if (m_nReference > 1) {
      prompt.Format(m_nStep == 0 ? L"(%s参照)1%s" : L"(%s参照)2%s", m_nReference == 2 ? L"横の距離" : L"縦の距離",
                    m_nStep == 0 ? L"点目または直線を指示 :" : L"点目を指示 :");
      ReplaceFirst(prompt);
    } else if (Placement()) {
      if (m_values[1] <= 0 || m_values[2] <= 0) {
        bool width = m_values[1] <= 0;
        prompt = CString(width ? L"横の距離" : L"縦の距離") + L"を入力(または直線,2点を指示) :";
        ReplaceFirst(prompt);
        TvxDlgSetFocusTextById(width ? 6 : 8, 0);
      } else {
        prompt = L"配置点を指示 :";
      }
    } else {
      prompt = m_nStep == 0 ? L"第一の頂点を指示 :" : L"反対側の頂点を指示 :";
    }
    ArxCmdSetText(prompt);
    if (print) acutPrintf(L"\n%s", static_cast<const TCHAR*>(prompt));
    CString drag;
    drag.Format(L"                                        %c%s", L'\r', static_cast<const TCHAR*>(prompt));
    return drag;
  }

  static void ReplaceFirst(CString& text) {
    int at = text.Find(L"直線");
    if (at >= 0) text = text.Left(at) + L"線分" + text.Mid(at + 2);
  }

  void Run() {
    SetUp();
    int last = RTNORM;
    for (;;) {
      m_nPreview = -1;
      m_bRestart = 0;
      m_nRestart = 0;
      m_nReference = 0;
      *m_ppCurrent = this;
      m_nStep = 0;
      AcGePoint3d place;
      bool again = false;
      while (m_nStep == 0 || (m_nStep == 1 && !Placement())) {
        ShowPrompt(true);
        ArxCmdStep(m_nStep);
        ResetAppInt();
        m_nSampleCount = m_nSampleLimit;
        CString dragPrompt = ShowPrompt(false);
        BeginDrag(L"TvxDragGen", nullptr, false);
        m_nPreview = Placement() ? 3 : m_nStep == 0 ? 1 : 2;
        ads_point result = {0, 0, 0};
        last = DragGen(m_tmpSS, dragPrompt, 0, &Sampler, result);
        EndDrag();
        m_nPreview = -1;
        if (m_nReference) {
          TakeReference();
          again = true;
          break;
        }
        if (m_nRestart) {
          if (!Placement()) ::SetFocus(acedGetAcadFrame() ? acedGetAcadFrame()->m_hWnd : nullptr);
          again = true;
          break;
        }
        acedRestoreStatusBar();
        if (last != RTNORM) {
          if (m_nStep == 1 && !Placement()) {
            again = true;
          }
          break;
        }
        AcGePoint3d p(result[0], result[1], result[2]);
        Tvx_SetLastPoint(result);
        if (Placement()) {
          place = p;
          break;
        }
        if (m_nStep == 0) {
          m_first = p;
          m_nStep = 1;
        } else {
          place = p;
          break;
        }
      }
      ClearGrVecs();
      if (again) continue;
      if (last != RTNORM) break;
      if (m_bCannotDraw || (Placement() && (m_values[1] <= 0 || m_values[2] <= 0))) {
        Tvx_DrawStatus(kCannotDraw);
        m_bCannotDraw = 0;
        continue;
      }
      AcGePoint3d corners[4];
      Corners(place, corners);
      Append(corners);
    }
    acedRestoreStatusBar();
    TvxDlgUnload();
  }

  void Corners(const AcGePoint3d& p, AcGePoint3d corners[4]) const {
    if (Placement()) {
      double f = Tvx_GetCurScale();
      double w = m_values[1], h = m_values[2];
      if (f > 1e-8) w *= f, h *= f;
      Tvx_RectPlacedCorners(m_nType, p, w, h, m_values[0], corners);
    } else {
      Tvx_RectTwoCorners(m_first, p, m_values[0], corners);
    }
  }

  void Append(const AcGePoint3d ucs[4]) {
    // The corners travel as a vector list (colour, then the sides as point pairs), read back here.
    ads_point v[4];
    for (int i = 0; i < 4; ++i) v[i][0] = ucs[i].x, v[i][1] = ucs[i].y, v[i][2] = ucs[i].z;
    resbuf* vectors = acutBuildList(RTSHORT, 256, RT3DPOINT, v[0], RT3DPOINT, v[1], RT3DPOINT, v[1], RT3DPOINT,
                                    v[2], RT3DPOINT, v[2], RT3DPOINT, v[3], RT3DPOINT, v[3], RT3DPOINT, v[0], 0);
    if (!vectors) {
      acutPrintf(L"\nTvxGetVectorSpc() エラー: メモリーが足りません");
      return;
    }
    AcGePoint3d c[4];
    int n = 0;
    for (resbuf* rb = vectors->rbnext; rb && n < 8; rb = rb->rbnext, ++n)
      if (n % 2 == 0) c[n / 2] = Tvx_DrawToWcs(AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]));
    Tvx_UndoNextGroup();
    if (m_bPolyline) {
      resbuf rb{};
      bool light = Tvx_GetVar(L"PLINETYPE", &rb) != RTNORM || rb.restype != RTSHORT || rb.resval.rint != 0;
      if (light) {
        auto* pl = new AcDbPolyline(4);
        bool all = true;
        for (unsigned i = 0; i < 4 && all; ++i)
          all = pl->addVertexAt(i, AcGePoint2d(c[i].x, c[i].y)) == Acad::eOk;
        if (all) pl->setClosed(true);
        Tvx_DrawAppend(pl);
      } else {
        AcGePoint3dArray v;
        for (const AcGePoint3d& p : c) v.append(p);
        Tvx_DrawAppend(new AcDb2dPolyline(AcDb::k2dSimplePoly, v, 0.0, Adesk::kTrue));
      }
    } else {
      for (int i = 0; i < 4; ++i) Tvx_DrawAppend(new AcDbLine(c[i], c[(i + 1) % 4]));
    }
    Tvx_UndoEnd();
    acutRelRb(vectors);
  }

  void TakeReference() {
    ClearGrVecs();
    m_nStep = 0;
    ShowPrompt(false);
    int request = m_nReference;
    m_nReference = 0;
    double value = -1;
    bool ok = request == 1 ? Tvx_GetByReference(kTvxRefAngle, &value, L"または直線", false)
                           : Tvx_GetByReference(kTvxRefDistance, &value, L"または線分", false);
    if (ok) {
      int i = request - 1;
      m_values[i] = value;
      m_texts[i] = Tvx_DrawRealText(value);
      TvxDlgSetTextById(kTextItem[i], m_texts[i]);
    }
    TvxDlgModeTileById(12, 1);
    TvxDlgModeTileById(13, Placement() ? 1 : 0);
    TvxDlgModeTileById(14, Placement() ? 1 : 0);
    Tvx_FreezeOsMode(0);
    TvxDlgResetOsmode();
  }

  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) override {
    if (m_nPreview != 2 && m_nPreview != 3) return;
    if (!m_bDragMode2) {
      m_bCannotDraw = 0;
      return;
    }
    AcGePoint3d ucs = Tvx_DrawToUcs(point);
    ads_point raw = {ucs.x, ucs.y, ucs.z}, snapped;
    Tvx_OsnapPoint(raw, snapped);
    AcGePoint3d cursor(snapped[0], snapped[1], snapped[2]);
    if (m_nPreview == 3 && (m_values[1] <= 0 || m_values[2] <= 0)) {
      m_bCannotDraw = 1;
      return;
    }
    AcGePoint3d corners[4];
    Corners(cursor, corners);
    std::vector<AcGePoint3d> wcs;
    for (const AcGePoint3d& c : corners) wcs.push_back(Tvx_DrawToWcs(c));
    Tvx_DrawPreviewPolyline(draw, wcs, true, -1, AcDbObjectId());
    m_bCannotDraw = 0;
  }

  void OnText(int item, const TCHAR* text) {
    int i = item == 3 ? 0 : item == 6 ? 1 : item == 8 ? 2 : -1;
    if (i < 0) return;
    CString t = text ? text : L"";
    if (t.IsEmpty()) {
      m_values[i] = 0;
      m_texts[i] = i == 0 ? Tvx_DrawAngleText(0) : CString();
      TvxDlgSetTextById(item, m_texts[i]);
      return;
    }
    double v = 0;
    bool ok = Tvx_DrawCalc(t, &v);
    if (i == 0) {
      if (!ok) v = _wtof(t);
      if (Tvx_IsNearZero(v, 8)) {
        m_values[0] = 0;
        m_texts[0] = Tvx_DrawAngleText(0);
        TvxDlgSetTextById(item, m_texts[0]);
        return;
      }
    } else if (!ok || v <= 1e-8) {
      m_texts[i].Empty();
      m_values[i] = -1;
      return;
    }
    m_texts[i] = t;
    m_values[i] = v;
    ShowPrompt(true);
    TvxDlgSetTextById(item, m_texts[i]);
  }

  void OnTile(int tile) {
    if (tile >= 1 && tile <= 10) {
      int type = tile - 1;
      if (type != m_nType) {
        bool wasPlacement = Placement();
        m_nType = type;
        if (wasPlacement != Placement()) EnablePlacementItems(Placement());
        m_nRestart = 1;
        Tvx_SendCommandString(kCancel);
      }
    } else if (tile == 11) {
      m_bPolyline = m_bPolyline ? 0 : 1;
    } else if (tile >= 12 && tile <= 14) {
      for (int t = 12; t <= 14; ++t) TvxDlgModeTileById(t, 0);
      Tvx_SendCommandString(kCancel);
      m_nReference = tile - 11;
    } else if (tile == 15) {
      for (int i = 1; i <= 2; ++i) {
        m_texts[i].Empty();
        TvxDlgSetTextById(kTextItem[i], L"");
        m_values[i] = -1;
      }
      m_nRestart = 1;
      Tvx_SendCommandString(kCancel);
      TvxDlgSetFocusTextById(6, 0);
    }
    ShowPrompt(true);
  }

  static int Sampler(ads_point point, ads_matrix) {
    CFuncRECT* rect = Current();
    if (!rect) return RTERROR;
    AcGePoint3d p(point[0], point[1], point[2]);
    AcGeMatrix3d m;
    rect->BeginSample(p, m, 0);
    rect->EndSample(p, m);
    return RTNORM;
  }

  int m_nType = 0;
  int m_nStep = 0;
  int m_nReference = 0;
  int m_nRestart = 0;
  int m_bCannotDraw = 0;
  AcGePoint3d m_first;
  CString m_texts[3];
  double m_values[3] = {0, 0, 0};
  int m_bPolyline = 0;
  int m_nPreview = -1;
};

int RectText(int item, const TCHAR* text) {
  if (CFuncRECT* rect = Current()) rect->OnText(item, text);
  return RTNORM;
}

void RectTile(int tile) {
  if (CFuncRECT* rect = Current()) rect->OnTile(tile);
}

}  // namespace

void Tvx_CmdRectang() {
  auto* work = new CFuncRECT(&g_pRect, 0x40B);
  TvxDlgFpText(&RectText);
  TvxDlgFpTile(&RectTile);
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  g_pRect = nullptr;
}
