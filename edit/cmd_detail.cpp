/*
 * Asks for a rectangular or circular border and then copies, moves or deletes what lies inside it.
 * Run fills the panel and loops on m_nStep: steps 0 and 1 take the border in InputBorder, and step
 * 2 calls Operate, which selects the objects, draws the border and passes both sets to the branch
 * for m_nMode. The tile callback and the drag sampler carry no object of their own, so they reach
 * the running command through g_pCurrent. All drawing changes sit in one undo group, which Run
 * takes back unless a branch has set m_bKept.
 */
#include "cmd_detail.h"

#include <cmath>
#include <cwchar>
#include <utility>

#include "detail_clip.h"
#include "detail_place.h"
#include "edit_commands.h"
#include "edit_hostcmd.h"
#include "edit_utils.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_ssnewer.h"

namespace {

// Indexed directly by m_nStepKind, so the order is fixed and slot 0 is only a filler.
const TCHAR* const kPrompts[] = {
    L"",           L"1点目を指示", L"もう一方の角を指示", L"目的点を指示", L"円の中心を指示",
    L"半径を指示", L"角度を入力",  L"*ｷｬﾝｾﾙ*",
};
// Character 3 is Ctrl+C; sent to the command line, it breaks off the input that is waiting there.
const TCHAR kCancel[] = {3, 0};

// Kept while the module is loaded.
CDrag* g_pCurrent = nullptr;
// Remembered from one run to the next: the constructor copies these into the object, and Run
// writes the texts and the colour back from the panel at its end.
CString g_strLayer, g_strLtype, g_strColor;
double g_dColor = 256;
// Unlike the texts, this is written back by the destructor.
int g_nMode = 0;

CFuncDETAIL* Current() {
  return static_cast<CFuncDETAIL*>(g_pCurrent);
}

// Zeroes the name after freeing, so a second call on the same set does nothing and sets that were
// never filled can be passed too.
void FreeSet(ads_name ss) {
  if (ss[0] || ss[1]) acedSSFree(ss);
  ss[0] = ss[1] = 0;
}

// Erases the members but leaves the set itself to be freed by the caller. acdbEntDel toggles, so a
// second pass over the same set would bring the entities back.
void EraseSet(const ads_name ss) {
  for (Adesk::Int32 i = 0, n = Tvx_SsCount(ss); i < n; ++i) {
    ads_name e;
    if (acedSSName(ss, i, e) == RTNORM) acdbEntDel(e);
  }
}

// `out` must hold 40 characters. wcsncpy writes no terminator when the text has 39 characters or
// more, hence the explicit one; longer texts are cut.
void Copy40(TCHAR* out, const TCHAR* text) {
  std::wcsncpy(out, text ? text : L"", 39);
  out[39] = L'\0';
}

// A system variable as the border texts take it: a string as it is, a number as "%d".
void VarText(const TCHAR* name, TCHAR* out) {
  // Leaves `out` as it was when the variable cannot be read or is neither a string nor a short.
  resbuf rb{};
  if (Tvx_GetVar(name, &rb) != RTNORM) return;
  if (rb.restype == RTSTR) {
    Copy40(out, rb.resval.rstring);
    // The string of a result buffer filled for us belongs to the caller and has to be released
    // here.
    acutDelString(rb.resval.rstring);
  } else if (rb.restype == RTSHORT) {
    tvx_swprintf(out, 40, L"%d", rb.resval.rint);
  }
}

void NoText(int, const TCHAR*) {}
// Typing in the panel's text fields triggers no action: ApplyLineProps and the end of Run read the
// texts when they need them.
int NoTextCallback(int item, const TCHAR* text) {
  NoText(item, text);
  return 1;
}

}  // namespace

void Tvx_DetailOnTile(int tile) {
  if (CFuncDETAIL* work = Current()) work->OnTile(tile);
}

resbuf* Tvx_RectangleVectors(const ads_point corner1, const ads_point corner2, int colour, int* status) {
  ads_point c[4] = {{corner1[0], corner1[1], corner1[2]},
                    {corner2[0], corner1[1], corner1[2]},
                    {corner2[0], corner2[1], corner1[2]},
                    {corner1[0], corner2[1], corner1[2]}};
  // Each side is a pair of points, so inner corners appear twice. Corners (0,0) and (4,3) give
  // (0,0)-(4,0), (4,0)-(4,3), (4,3)-(0,3) and (0,3)-(0,0), all at the height of the first corner.
  resbuf* list = acutBuildList(RTSHORT, colour, RTPOINT, c[0], RTPOINT, c[1], RTPOINT, c[1], RTPOINT, c[2], RTPOINT,
                               c[2], RTPOINT, c[3], RTPOINT, c[3], RTPOINT, c[0], 0);
  if (!list) {
    acutPrintf(L"\nTvxGetVectorSpc() エラー: メモリーが足りません");
    *status = -1;
    return nullptr;
  }
  *status = 1;
  return list;
}

// Called for each cursor move while the second corner is dragged. The fixed corner is m_pt1, so
// InputBorder must have completed step 0 before this sampler is used.
int Tvx_DetailRectangleSampler(ads_point point, ads_matrix matrix) {
  CFuncDETAIL* work = Current();
  if (!work) return RTERROR;
  AcGeMatrix3d m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m(r, c) = matrix[r][c];
  AcGePoint3d cursor(point[0], point[1], point[2]);
  work->BeginSample(cursor, m, 0);
  ads_point a = {work->m_pt1.x, work->m_pt1.y, work->m_pt1.z};
  int status = 0;
  work->m_pPreview = Tvx_RectangleVectors(point, a, 256, &status);
  if (status == 1) work->DrawPreview();
  work->EndSample(cursor, m);
  return RTNORM;
}

// Copies with equal base and target points, so the duplicates lie exactly on the originals;
// callers then treat the two sets differently.
int Tvx_CopyInPlace(const ads_name ss, const ads_point point, ads_name out) {
  out[0] = out[1] = 0;
  ads_name last = {0, 0};
  // Must be read before COPY runs: whatever is newer than this entity is taken as the copies.
  Tvx_EntLast(last);
  AcGePoint3d p(point[0], point[1], point[2]);
  TvxTokens copy;
  copy.Str(L".COPY").Set(ss).Str(L"").NonPoint(p).NonPoint(p);
  // COPY in its multiple mode asks for further points: an empty answer ends it.
  if (Tvx_GetShortVar(L"COPYMODE", 0) != 1) copy.Str(L"");
  copy.Run();
  return Tvx_SsAddNewer(last, out);
}

CFuncDETAIL::CFuncDETAIL(std::uint32_t options) {
  m_strDlgKey = L"CMDDETAIL";
  BeginJob(&g_pCurrent, options | 0x58);
  Copy40(m_szLayer, g_strLayer);
  Copy40(m_szLtype, g_strLtype);
  Copy40(m_szColor, g_strColor);
  m_dColor = g_dColor;
  m_nMode = g_nMode;
  m_nShape = Tvx_GetCfgCmnInt(L"TvxDetailBorderStyle", 0);
  m_bBorderCut = Tvx_GetCfgCmnInt(L"TvxDetailBorderDrawO", 0) != 0;
  m_bBorderPlace = Tvx_GetCfgCmnInt(L"TvxDetailBorderDrawC", 0) != 0;
  TCHAR lt[256] = L"";
  // Comes after the remembered linetype was copied in, so a non-empty configured one wins.
  if (Tvx_GetCfgCmnStr(L"TvxDetailBorderLt", lt, L"") && *lt) Copy40(m_szLtype, lt);
}

CFuncDETAIL::~CFuncDETAIL() {
  g_nMode = m_nMode;
  Tvx_SetCfgCmnInt(L"TvxDetailBorderStyle", m_nShape);
  Tvx_SetCfgCmnInt(L"TvxDetailBorderDrawO", m_bBorderCut ? 1 : 0);
  Tvx_SetCfgCmnInt(L"TvxDetailBorderDrawC", m_bBorderPlace ? 1 : 0);
  // g_strLtype holds the panel's text only once Run has finished, so the object must be deleted
  // after Run for the new choice to be stored.
  if (m_nLtUse && !g_strLtype.IsEmpty()) Tvx_SetCfgCmnStr(L"TvxDetailBorderLt", g_strLtype);
}

// Draws the circle that follows the cursor while acedGetDist waits for the radius. Only step kind
// 5 uses it; the rectangle has its own sampler.
void CFuncDETAIL::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) {
  if (!m_bDragMode2 || m_nStepKind != 5 || !drawContext) return;
  // m_pt1 is kept in user coordinates, while the viewport geometry and `point` are in world
  // coordinates.
  AcGePoint3d centre = Tvx_ToWcs(m_pt1);
  drawContext->subEntityTraits().setColor(7);
  drawContext->geometry().circle(centre, centre.distanceTo(point), AcGeVector3d::kZAxis);
}

void CFuncDETAIL::UpdatePanel() {
  // A kind outside 1 to 7 falls back to 1, which keeps the index inside kPrompts.
  int kind = m_nStepKind >= 1 && m_nStepKind <= 7 ? m_nStepKind : 1;
  ArxCmdSetText(kPrompts[kind]);
  ArxCmdStep(kind > 2 ? 1 : 0);
  TCHAR label[32];
  tvx_swprintf(label, 32, L"%s･Ｘ:", kind == 5 ? L"倍率" : L"距離");
  ArxCmdSetTextById(2, label);
}

// The linetype stays editable whenever a border is to be kept. Layer and colour are open only
// while m_nLtUse is 0, since otherwise ApplyLineProps takes them from the linetype's entry.
void CFuncDETAIL::EnableBorderItems() {
  bool any = m_bBorderCut || m_bBorderPlace;
  TvxDlgModeTextById(102, any ? 1 : 0, 0);
  bool own = any && !m_nLtUse;
  TvxDlgModeTextById(101, own ? 1 : 0, 0);
  TvxDlgModeTextById(103, own ? 1 : 0, 0);
  TvxDlgModeTileById(5, own ? 1 : 0);
}

// Tiles 1 and 2 choose the shape, 3 and 4 toggle the two borders, 5 picks the colour, and 6 to 8
// set the mode.
void CFuncDETAIL::OnTile(int tile) {
  if (tile == 1 || tile == 2) {
    m_nShape = tile - 1;
    if (m_nInputState == 1) {
      // Set before the cancel is sent: when the broken-off input returns, Run sees state 2 and
      // starts again at step 0 with the new shape instead of ending the command.
      m_nInputState = 2;
      Tvx_SendCommandString(kCancel);
    }
  } else if (tile == 3 || tile == 4) {
    // The fields are flipped, not read from the panel, so they agree with the check marks only
    // because Run set the marks from the same fields.
    if (tile == 3)
      m_bBorderCut = !m_bBorderCut;
    else
      m_bBorderPlace = !m_bBorderPlace;
    EnableBorderItems();
  } else if (tile == 5) {
    resbuf* args = acutBuildList(RTSTR, L"acad_colordlg", RTSHORT, static_cast<int>(m_dColor), 0);
    resbuf* result = nullptr;
    // A cancelled or failed dialog leaves number and text unchanged. Both are updated together
    // otherwise: 0 becomes BYBLOCK, 256 becomes BYLAYER, and 3 becomes "3".
    if (acedInvoke(args, &result) == RTNORM && result && result->restype == RTSHORT && result->resval.rint != 9999) {
      int colour = result->resval.rint;
      m_dColor = colour;
      if (colour == 0)
        Copy40(m_szColor, L"BYBLOCK");
      else if (colour == 256)
        Copy40(m_szColor, L"BYLAYER");
      else
        tvx_swprintf(m_szColor, 40, L"%d", colour);
      TvxDlgSetTextById(103, m_szColor);
    }
    if (result) acutRelRb(result);
    acutRelRb(args);
  } else if (tile >= 6 && tile <= 8) {
    m_nMode = tile - 6;
    // Deleting places nothing, so the toggle for the placed border is closed in mode 2.
    TvxDlgModeTileById(4, m_nMode == 2 ? 0 : 1);
  }
}

void CFuncDETAIL::ApplyLineProps(const ads_name ss) {
  // The panel's texts as the user left them (the fields hold them when there is no panel).
  TCHAR text[256];
  for (auto [item, field] : {std::pair<int, TCHAR*>{101, m_szLayer}, {102, m_szLtype}, {103, m_szColor}}) {
    // The buffer starts with the field's own text, so a read that delivers nothing keeps the
    // field.
    std::wcscpy(text, field);
    TvxDlgGetText(item, text);
    Copy40(field, text);
  }
  CString layer = m_szLayer, ltype = m_szLtype;
  int colour = -1;
  if (m_nLtUse) {
    CTvxLayManager manager(TVX_LAYKIND_LINETYPE, -1);
    int index = manager.FindEntry(m_szLtype);
    // Without an entry for this linetype nothing is changed, and the border keeps the properties
    // it was drawn with.
    if (index < 0) return;
    manager.m_nIndex = index;
    if (!manager.Load()) return;
    manager.LoadLinetypes();
    manager.CreateLayer();
    layer = manager.Text(CTvxLayManager::kLay);
    ltype = manager.Text(CTvxLayManager::kLin);
    colour = std::wcstol(manager.Text(CTvxLayManager::kCol), nullptr, 10);
  } else {
    // "BYLAYER" gives 256 in any letter case and "3" gives 3. Negative numbers are raised to 0,
    // and a text without leading digits also ends as 0.
    CString c = m_szColor;
    if (c.CompareNoCase(L"BYBLOCK") == 0)
      colour = 0;
    else if (c.CompareNoCase(L"BYLAYER") == 0)
      colour = 256;
    else
      colour = std::max(0, static_cast<int>(std::wcstol(c, nullptr, 10)));
  }
  AcDbDatabase* db = Tvx_WorkingDatabase();
  // Both names are looked up first; one that the drawing does not have leaves that property of the
  // entities alone.
  bool hasLayer = false, hasLtype = false;
  if (db) {
    AcDbLayerTable* layers = nullptr;
    if (!layer.IsEmpty() && db->getLayerTable(layers, AcDb::kForRead) == Acad::eOk) {
      hasLayer = layers->has(layer);
      layers->close();
    }
    AcDbLinetypeTable* ltypes = nullptr;
    if (!ltype.IsEmpty() && db->getLinetypeTable(ltypes, AcDb::kForRead) == Acad::eOk) {
      hasLtype = ltypes->has(ltype);
      ltypes->close();
    }
  }
  for (Adesk::Int32 i = 0, n = Tvx_SsCount(ss); i < n; ++i) {
    ads_name e;
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    if (acedSSName(ss, i, e) != RTNORM || acdbGetObjectId(id, e) != Acad::eOk ||
        acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk)
      continue;
    if (hasLayer) entity->setLayer(layer, true);
    if (hasLtype) entity->setLinetype(ltype, true);
    if (colour >= 0) entity->setColorIndex(static_cast<Adesk::UInt16>(colour), true);
    entity->close();
  }
}

// Takes one point or the radius, according to m_nStep, and returns the input's result code. RTNORM
// lets Run go on; any other code ends the command unless a shape change caused it.
int CFuncDETAIL::InputBorder() {
  g_pCurrent = this;
  m_nInputState = 1;
  // Steps 0 and 1 become kinds 1 and 2 for a rectangle, or 4 and 5 for a circle.
  m_nStepKind = m_nShape == 0 ? m_nStep + 1 : m_nStep + 4;
  UpdatePanel();
  int rc = RTERROR;
  ads_point p;
  switch (m_nStepKind) {
    case 1:
    case 4:
      rc = acedGetPoint(nullptr, kPrompts[m_nStepKind], p);
      if (rc == RTNORM) m_pt1.set(p[0], p[1], p[2]);
      break;
    case 2:
      rc = DragGen(m_tmpSS, kPrompts[2], 0, Tvx_DetailRectangleSampler, p);
      // The rubber rectangle is removed whether or not a corner was given.
      ClearGrVecs();
      if (rc == RTNORM) m_pt2.set(p[0], p[1], p[2]);
      break;
    case 5: {
      ArxCmdSetText(L"半径を指示：");
      acutPrintf(L"\n半径を指示：");
      ads_name last = {0, 0};
      Tvx_EntLast(last);
      // acedInitGet applies to the next input call alone, so no other one may come between it and
      // acedGetDist.
      acedInitGet(111, nullptr);
      BeginDrag(L"acedGetDist", nullptr, false);
      ads_point base = {m_pt1.x, m_pt1.y, m_pt1.z};
      double dist = 0;
      rc = acedGetDist(base, L"\n半径を指示：", &dist);
      EndDrag();
      if (rc == RTNORM) {
        // The radius is taken from a real circle that the host draws and that is erased at once;
        // Operate draws the lasting border itself.
        TvxTokens().Str(L".CIRCLE").NonPoint(m_pt1).Real(dist).Run();
        // From here only a circle that was found and opened counts as success.
        rc = RTERROR;
        ads_name made;
        // In a drawing that had no entity yet, the null argument makes acdbEntNext return the
        // first one, which is then the new circle.
        if (acdbEntNext(last[0] || last[1] ? last : nullptr, made) == RTNORM) {
          AcDbObjectId id;
          AcDbCircle* circle = nullptr;
          if (acdbGetObjectId(id, made) == Acad::eOk && acdbOpenObject(circle, id, AcDb::kForWrite) == Acad::eOk) {
            m_dRadius = circle->radius();
            circle->erase();
            circle->close();
            rc = RTNORM;
          }
        }
      }
      break;
    }
    default:
      break;
  }
  acedRestoreStatusBar();
  return rc;
}

// Selects by the border, widened by a positive `grow` and narrowed by a negative one. Mode "CP"
// also takes objects that cross the edge, "WP" only those wholly inside. On RTNORM the caller owns
// `out`; it starts as an empty name.
int CFuncDETAIL::SelectRegion(const TCHAR* mode, double grow, ads_name out) {
  out[0] = out[1] = 0;
  ads_point a = {m_pt1.x, m_pt1.y, 0};
  if (m_nShape == 0) {
    ads_point b = {m_pt2.x, m_pt2.y, 0};
    double g = grow;
    // The corners may be picked in any order. (10,0) and (0,5) with `grow` 1 give (-1,-1) and
    // (11,6).
    ads_point lo = {std::min(a[0], b[0]) - g, std::min(a[1], b[1]) - g, 0};
    ads_point hi = {std::max(a[0], b[0]) + g, std::max(a[1], b[1]) + g, 0};
    return Tvx_SelectInRectangle(mode, lo, hi, nullptr, out, 0);
  }
  // The circle is selected through a polygon, so this edge is approximate; several callers shift
  // it by a pixel with `grow`.
  resbuf* polygon = Tvx_CirclePolygon(a, m_dRadius + grow);
  int rc = acedSSGet(mode, polygon, nullptr, nullptr, out);
  acutRelRb(polygon);
  return rc;
}

void CFuncDETAIL::ExplodeCrossing(ads_name ss) {
  ads_point a = {m_pt1.x, m_pt1.y, 0}, b = {m_pt2.x, m_pt2.y, 0};
  if (m_nShape == 0)
    Tvx_ExplodeCrossingInsertsRect(a, b, ss);
  else
    Tvx_ExplodeCrossingInsertsCircle(a, m_dRadius, ss);
}

// Callers pass flag 0 for the pieces that go to the detail and 1 for the originals that stay
// around the border.
void CFuncDETAIL::Clip(ads_name ss, const ads_name border, int flag) {
  ads_point a = {m_pt1.x, m_pt1.y, 0}, b = {m_pt2.x, m_pt2.y, 0};
  if (m_nShape == 0)
    Tvx_ClipByRectangle(a, b, ss, border, flag);
  else
    Tvx_ClipByCircle(a, m_dRadius, ss, border, flag);
}

// Works on duplicates, so the selected originals stay as they are. Returns -1 even when placing
// fails: the command ends, and Run undoes the group because m_bKept is still false.
int CFuncDETAIL::OperateCopy(ads_name work, ads_name cutBorder) {
  ads_point centre = {m_pt1.x, m_pt1.y, 0};
  if (m_nShape == 0) {
    // The base for scaling is the middle of the border: corners (0,0) and (10,6) give (5,3). For a
    // circle, m_pt1 is the centre already.
    centre[0] = (m_pt1.x + m_pt2.x) / 2;
    centre[1] = (m_pt1.y + m_pt2.y) / 2;
  }
  CString scale = Tvx_CommonObjectScale(work);
  ads_name copies = {0, 0}, placed = {0, 0};
  ads_point at = {m_pt1.x, m_pt1.y, m_pt1.z};
  Tvx_CopyInPlace(work, at, copies);
  bool exploded = false;
  {
    ads_point a = {m_pt1.x, m_pt1.y, 0}, b = {m_pt2.x, m_pt2.y, 0};
    exploded = m_nShape == 0 ? Tvx_ExplodeCrossingInsertsRect(a, b, copies)
                             : Tvx_ExplodeCrossingInsertsCircle(a, m_dRadius, copies);
  }
  // The small linetype scale is meant for the clipping alone. The value read by Run must be put
  // back right after it, here and in the other two branches.
  Tvx_SetLtscaleAndUpdate(copies, 1e-6);
  Clip(copies, cutBorder, 0);
  Tvx_SetLtscaleAndUpdate(copies, m_dLtscale);
  // Exploding can leave parts that lie wholly outside the border and are therefore not cut; those
  // the region does not touch are erased.
  if (exploded) {
    ads_name inside;
    if (SelectRegion(L"CP", 0, inside) == RTNORM) {
      // Runs backwards because acedSSDel shortens the set: removing index 3 shifts only members
      // that were already visited.
      for (Adesk::Int32 i = Tvx_SsCount(copies) - 1; i >= 0; --i) {
        ads_name e;
        if (acedSSName(copies, i, e) == RTNORM && acedSSMemb(e, inside) != RTNORM) {
          acdbEntDel(e);
          acedSSDel(e, copies);
        }
      }
      acedSSFree(inside);
    }
  }
  // Without a placed border the set stays an empty name, which ScaleAndPlace receives as such.
  if (m_bBorderPlace) {
    Tvx_CopyInPlace(cutBorder, at, placed);
    ApplyLineProps(placed);
  }
  int ok = ScaleAndPlace(copies, placed, centre);
  if (!ok || !m_bBorderCut) {
    EraseSet(cutBorder);
  } else {
    ApplyLineProps(cutBorder);
    Tvx_SetObjectScaleOfSet(cutBorder, scale);
  }
  if (ok) m_bKept = true;
  FreeSet(copies);
  FreeSet(placed);
  return -1;
}

// Duplicates the objects and the border in place: the duplicates are clipped to the inside and
// moved, while the originals are clipped to the outside and stay. Returns 0 when there is nothing
// to move, which makes Run ask for a new border.
int CFuncDETAIL::OperateMove(ads_name work, ads_name cutBorder) {
  if (Tvx_SsCount(work) == 0) {
    Tvx_ShowStatusText(L"有効な図形が選択されていません.");
    EraseSet(cutBorder);
    return 0;
  }
  ads_point centre = {m_pt1.x, m_pt1.y, 0};
  if (m_nShape == 0) {
    centre[0] = (m_pt1.x + m_pt2.x) / 2;
    centre[1] = (m_pt1.y + m_pt2.y) / 2;
  }
  CString scale = Tvx_CommonObjectScale(work);
  // One screen pixel in drawing units, the tolerance for selections along the edge.
  double k = Tvx_PixelSize();
  ExplodeCrossing(work);
  ads_point at = {m_pt1.x, m_pt1.y, m_pt1.z};
  ads_name pieces = {0, 0}, placed = {0, 0};
  Tvx_CopyInPlace(work, at, pieces);
  Tvx_CopyInPlace(cutBorder, at, placed);
  // Originals and duplicates coincide, so the pair not being clipped is set to true, and the roles
  // swap for the second clip. Each set must be back at false before this method returns, also on
  // the early return.
  Tvx_SetEntitiesVisible(work, true);
  Tvx_SetEntitiesVisible(cutBorder, true);
  Tvx_SetLtscaleAndUpdate(pieces, 1e-6);
  Clip(pieces, placed, 0);
  ads_name reach;
  // Finds the pieces that really reach into the border. The rectangle is narrowed by a pixel, so
  // objects that merely touch its edge from outside are not counted.
  if (SelectRegion(L"CP", m_nShape == 0 ? -k : k, reach) == RTNORM) {
    Tvx_SsSubtract(reach, placed);
  } else {
    reach[0] = reach[1] = 0;
  }
  for (Adesk::Int32 i = Tvx_SsCount(pieces) - 1; i >= 0; --i) {
    ads_name e;
    if (acedSSName(pieces, i, e) != RTNORM) continue;
    CString type = Tvx_EntityType(e);
    // These belong to an insert or a polyline and share its fate, so they are not tested alone.
    if (type == L"ATTRIB" || type == L"SEQEND") continue;
    // With an empty selection every tested piece is erased, which leads to the message and the
    // return below.
    if (Tvx_SsCount(reach) == 0 || acedSSMemb(e, reach) != RTNORM) {
      acdbEntDel(e);
      acedSSDel(e, pieces);
    }
  }
  FreeSet(reach);
  Tvx_SetLtscaleAndUpdate(pieces, m_dLtscale);
  if (Tvx_SsCount(pieces) == 0) {
    Tvx_ShowStatusText(L"移動可能な図形がありません.");
    EraseSet(cutBorder);
    EraseSet(placed);
    Tvx_SetEntitiesVisible(work, false);
    Tvx_SetEntitiesVisible(cutBorder, false);
    FreeSet(pieces);
    FreeSet(placed);
    return 0;
  }
  Tvx_SetEntitiesVisible(work, false);
  Tvx_SetEntitiesVisible(cutBorder, false);
  Tvx_SetEntitiesVisible(pieces, true);
  Tvx_SetEntitiesVisible(placed, true);
  Clip(work, cutBorder, 1);
  Tvx_SetEntitiesVisible(pieces, false);
  Tvx_SetEntitiesVisible(placed, false);
  int ok = ScaleAndPlace(pieces, placed, centre);
  // If placing failed, a border left here does no harm: m_bKept stays false and Run undoes the
  // whole group.
  if (!m_bBorderCut) {
    EraseSet(cutBorder);
  } else if (ok) {
    ApplyLineProps(cutBorder);
    Tvx_SetObjectScaleOfSet(cutBorder, scale);
  }
  if (m_bBorderPlace) {
    if (ok) ApplyLineProps(placed);
  } else {
    EraseSet(placed);
  }
  if (ok) {
    ads_name inside;
    int rc = m_nShape == 0 ? SelectRegion(L"WP", 0, inside) : SelectRegion(L"WP", -k, inside);
    if (rc == RTNORM) {
      // The user may have dropped the detail on top of its source. The moved pieces and both
      // borders are taken out first, so that only leftovers of the originals are erased.
      Tvx_SsSubtract(inside, pieces);
      Tvx_SsSubtract(inside, cutBorder);
      Tvx_SsSubtract(inside, placed);
      Tvx_DropOldPolylinesAndLocked(inside);
      if (Tvx_SsCount(inside) > 0) TvxTokens().Str(L".ERASE").Set(inside).Str(L"").Run();
      acedSSFree(inside);
    }
    m_bKept = true;
  }
  FreeSet(pieces);
  FreeSet(placed);
  return -1;
}

// Cuts the originals at the border and erases what is left inside. Nothing is dragged, so no
// placement can fail and the result is kept once there was something to work on.
int CFuncDETAIL::OperateDelete(ads_name work, ads_name cutBorder) {
  if (Tvx_SsCount(work) == 0) {
    Tvx_ShowStatusText(L"有効な図形が選択されていません.");
    EraseSet(cutBorder);
    return 0;
  }
  CString scale = Tvx_CommonObjectScale(work);
  double k = Tvx_PixelSize();
  ExplodeCrossing(work);
  Tvx_SetLtscaleAndUpdate(work, 1e-6);
  Clip(work, cutBorder, 1);
  Tvx_SetLtscaleAndUpdate(work, m_dLtscale);
  ads_name inside;
  int rc = m_nShape == 0 ? SelectRegion(L"WP", 0, inside) : SelectRegion(L"CP", -k, inside);
  if (rc == RTNORM) {
    Tvx_SsSubtract(inside, cutBorder);
    // This is a fresh selection from the drawing, not the filtered `work` set, so the exclusions
    // made in Operate have to be repeated before erasing.
    Tvx_DropOldPolylinesAndLocked(inside);
    ads_point a = {m_pt1.x, m_pt1.y, 0}, b = {m_pt2.x, m_pt2.y, 0};
    if (m_nShape == 0)
      Tvx_DropCrossingDimsRect(inside, a, b);
    else
      Tvx_DropCrossingDimsCircle(inside, a, m_dRadius);
    if (Tvx_SsCount(inside) > 0) TvxTokens().Str(L".ERASE").Set(inside).Str(L"").Run();
    acedSSFree(inside);
  }
  if (m_bBorderCut) {
    ApplyLineProps(cutBorder);
    Tvx_SetObjectScaleOfSet(cutBorder, scale);
  } else {
    EraseSet(cutBorder);
  }
  m_bKept = true;
  return -1;
}

// Returns the next value of m_nStep: 0 asks for a new border, -1 ends the command.
int CFuncDETAIL::Operate() {
  int sortents = Tvx_GetShortVar(L"SORTENTS", 0);
  // Only the two low bits are added, for example 96 becomes 99. Run restores the value it read
  // before the loop.
  Tvx_SetShortVar(L"SORTENTS", sortents | 3);
  for (int i = 1; i <= 3; ++i) ArxCmdModeText(i, 0);
  ads_name work = {0, 0};
  ads_point a = {m_pt1.x, m_pt1.y, 0}, b = {m_pt2.x, m_pt2.y, 0};
  // Selected before the border is drawn; otherwise the border would be among the objects to be
  // clipped.
  if (SelectRegion(L"CP", 0, work) != RTNORM) {
    Tvx_ShowStatusText(L"図形の選択に失敗しました.");
    return 0;
  }
  if (m_nShape == 0)
    Tvx_DropCrossingDimsRect(work, a, b);
  else
    Tvx_DropCrossingDimsCircle(work, a, m_dRadius);
  Tvx_DropOldPolylinesAndLocked(work);
  if (Tvx_SsCount(work) == 0) {
    Tvx_ShowStatusText(L"選択範囲内に有効な図形がありません.");
    FreeSet(work);
    return 0;
  }
  // An empty text means the objects share no common scale. The detail could not be enlarged by one
  // factor then, so the command ends.
  if (Tvx_CommonObjectScale(work).IsEmpty()) {
    if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->MessageBox(L"選択図形の尺度が一致しませんので実行できません");
    FreeSet(work);
    return -1;
  }
  ads_name last = {0, 0}, cutBorder = {0, 0};
  Tvx_EntLast(last);
  if (m_nShape == 0) {
    TvxTokens()
        .Str(L".LINE")
        .NonPoint(AcGePoint3d(a[0], a[1], 0))
        .NonPoint(AcGePoint3d(b[0], a[1], 0))
        .NonPoint(AcGePoint3d(b[0], b[1], 0))
        .NonPoint(AcGePoint3d(a[0], b[1], 0))
        .Str(L"C")
        .Run();
    // Collects the four lines as everything newer than `last`, which therefore has to be read
    // before LINE runs.
    Tvx_SsAddNewer(last, cutBorder);
  } else {
    TvxTokens().Str(L".CIRCLE").NonPoint(m_pt1).Real(m_dRadius).Run();
    ads_name circle;
    if (acdbEntLast(circle) == RTNORM) acedSSAdd(circle, nullptr, cutBorder);
  }
  int step;
  if (m_nMode == 0)
    step = OperateCopy(work, cutBorder);
  else if (m_nMode == 1)
    step = OperateMove(work, cutBorder);
  else
    step = OperateDelete(work, cutBorder);
  // Both sets are owned here; the branches may change their contents but leave the freeing to this
  // point.
  FreeSet(work);
  FreeSet(cutBorder);
  return step;
}

int CFuncDETAIL::Run() {
  // Only a text with no remembered or configured value is filled from the drawing's current
  // settings.
  if (!*m_szLayer) VarText(L"CLAYER", m_szLayer);
  if (!*m_szLtype) VarText(L"CELTYPE", m_szLtype);
  if (!*m_szColor) VarText(L"CECOLOR", m_szColor);
  TvxDlgSetTextById(103, m_szColor);
  TvxDlgSetTileById(m_nShape + 1, 1);
  TvxDlgSetTileById(3, m_bBorderCut ? 1 : 0);
  TvxDlgSetTileById(4, m_bBorderPlace ? 1 : 0);
  m_nLtUse = Tvx_GetCfgCmnInt(L"TvxLineType/Use", 0);
  if (m_nLtUse) {
    TvxDlgModeTextById(101, 0, 0);
    TvxDlgSetTextById(102, m_szLtype);
    TvxDlgModeTextById(103, 0, 0);
    TvxDlgModeTileById(5, 0);
  } else {
    TvxDlgClrCmbList(1);
    AcDbLayerTable* layers = nullptr;
    if (Tvx_WorkingDatabase() && Tvx_WorkingDatabase()->getLayerTable(layers, AcDb::kForRead) == Acad::eOk) {
      AcDbLayerTableIterator* it = nullptr;
      if (layers->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
          AcDbLayerTableRecord* layer = nullptr;
          if (it->getRecord(layer, AcDb::kForRead) != Acad::eOk) continue;
          const TCHAR* name = nullptr;
          layer->getName(name);
          CString upper = name ? name : L"";
          upper.MakeUpper();
          TvxDlgAddCmbList(1, upper);
          layer->close();
        }
        // The iterator belongs to the caller, and each record and the table must be closed, or
        // later write access to them would fail.
        delete it;
      }
      layers->close();
    }
    TvxDlgSetTextById(101, m_szLayer);
    TvxDlgSetTextById(102, m_szLtype);
    TvxDlgSetTextById(103, m_szColor);
  }
  TvxDlgClrCmbList(3);
  TvxDlgAddCmbList(3, L"BYBLOCK");
  TvxDlgAddCmbList(3, L"BYLAYER");
  for (int i = 1; i <= 7; ++i) {
    TCHAR n[4];
    tvx_swprintf(n, 4, L"%d", i);
    TvxDlgAddCmbList(3, n);
  }
  if (!m_bBorderCut && !m_bBorderPlace) {
    TvxDlgModeTextById(101, 0, 0);
    TvxDlgModeTextById(102, 0, 0);
    TvxDlgModeTextById(103, 0, 0);
    TvxDlgModeTileById(5, 0);
  }
  TvxDlgSetTileById(m_nMode + 6, 1);
  if (m_nMode == 2) TvxDlgModeTileById(4, 0);

  // Opens the group that is closed after the loop; each change made by the steps falls between the
  // two marks.
  Tvx_RunUndo(L"BE");
  resbuf rb{};
  m_dLtscale = acedGetVar(L"LTSCALE", &rb) == RTNORM && rb.restype == RTREAL ? rb.resval.rreal : 1.0;
  m_nPickstyle = Tvx_GetShortVar(L"PICKSTYLE", 0);
  int sortents = Tvx_GetShortVar(L"SORTENTS", 0);
  // With 0, picking a member no longer selects its whole group, so only objects at the border are
  // taken.
  Tvx_SetShortVar(L"PICKSTYLE", 0);
  Tvx_GetCurScaleOrDwg(m_szCurScale);

  m_nStep = 0;
  while (m_nStep != -1) {
    if (m_nStep == 0 || m_nStep == 1) {
      int rc = InputBorder();
      // Checked before rc: the cancel sent by OnTile makes the input fail, which would otherwise
      // end the command.
      if (m_nInputState == 2) {
        m_nStep = 0;
        continue;
      }
      m_nStep = rc == RTNORM ? m_nStep + 1 : -1;
    } else {
      // No input is waiting during the operation, so a shape tile then sends no cancel.
      m_nInputState = 0;
      m_nStep = Operate();
    }
  }
  m_nInputState = 0;
  g_pCurrent = nullptr;

  Tvx_SetCurScaleText(m_szCurScale);
  resbuf none{};
  none.restype = RTNONE;
  acedCmdS(&none);
  Tvx_SetShortVar(L"PICKSTYLE", m_nPickstyle);
  Tvx_SetShortVar(L"SORTENTS", sortents);
  Tvx_RunUndo(L"E");
  // Follows the closing mark, so that a single undo takes back the whole group, including
  // temporary entities.
  if (!m_bKept) Tvx_RunU();
  TCHAR text[256] = L"";
  // The texts must be fetched before the panel is unloaded below; the destructor relies on
  // g_strLtype.
  TvxDlgGetText(102, text);
  g_strLtype = text;
  // With m_nLtUse set, layer and colour came from the linetype's entry, so the remembered ones are
  // left alone.
  if (!m_nLtUse) {
    TvxDlgGetText(101, text);
    g_strLayer = text;
    TvxDlgGetText(103, text);
    g_strColor = text;
    CString c = g_strColor;
    g_dColor = c.CompareNoCase(L"BYBLOCK") == 0 ? 0 : c.CompareNoCase(L"BYLAYER") == 0 ? 256 : std::wcstod(c, nullptr);
  }
  acedRestoreStatusBar();
  TvxDlgUnload();
  return RTNORM;
}

// Keeps the user from switching drawings while the command runs. The callbacks are installed
// before Run fills the panel, and the object is deleted only after the drag filter has ended; its
// destructor stores the settings.
void Tvx_CmdDetail() {
  acDocManager->disableDocumentActivation();
  auto* work = new CFuncDETAIL(0x40B);
  TvxDlgFpText(&NoTextCallback);
  TvxDlgFpTile(&Tvx_DetailOnTile);
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  acDocManager->enableDocumentActivation();
}
