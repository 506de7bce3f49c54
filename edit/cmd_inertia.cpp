// TVX_INERTIA: mass properties of a body made from picked plane profiles (solids minus holes),
// revolved about an axis of symmetry or extruded by a thickness, shown in dialog 144 and placed as
// text when asked. Everything the picking made is undone as soon as the dialog closes.
#include <cmath>

#include "CReference.h"
#include "cdrag.h"
#include "cmd_deldup.h"
#include "cmd_masprop.h"
#include "edit_commands.h"
#include "edit_docdata.h"
#include "edit_hostcmd.h"
#include "edit_utils.h"
#include "inertia_dialog.h"
#include "lisp_filehelp.h"
#include "section_profiles.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_ssnewer.h"
#include "tvx_undo.h"
#include "work_file.h"

namespace {

// Sent to the command line to break off a waiting prompt, so that a dialog button can take over.
const TCHAR kCancel[] = {3, 0};
constexpr int kPickedObject = 0x1, kPickedPoint = 0x2;
constexpr int kKindLine = 1, kKindXline = 8, kKindRay = 16;
constexpr int kAxisKinds = kKindLine | kKindXline | kKindRay;
// Results of the region methods, next to 0 for success: kTryAgain returns to the pick prompt,
// kFailed undoes and ends the run.
constexpr int kTryAgain = 1, kFailed = RTERROR;

// Handed to BeginJob by the constructor and cleared once the command object is deleted.
CDrag* g_pCurrent = nullptr;

// A refusal: printed on the command line, shown with the product name as caption.
void Refuse(const TCHAR* printed, const TCHAR* shown) {
  acutPrintf(L"\n%s", printed);
  MessageBoxW(adsw_acadMainWnd(), shown, thunk_getTvxProductName(), MB_OK);
}
void Refuse(const TCHAR* text) {
  Refuse(text, text);
}

// Closes the open undo group and takes it back in one step. It must run only while a group of this
// command is open, otherwise U would undo the user's own earlier work.
void UndoRun() {
  TvxTokens().Str(L"UNDO").Str(L"E").Run();
  TvxTokens().Str(L"U").Run();
}

bool SameName(const ads_name a, const ads_name b) {
  return a[0] == b[0] && a[1] == b[1];
}

// Selections without point objects.
resbuf* NoPointsFilter() {
  // Keeps the origin marker, itself a POINT, out of the selections whose scales are checked. The
  // caller releases the list.
  return acutBuildList(-4, L"<NOT", RTDXF0, L"POINT", -4, L"NOT>", 0);
}

// One run of the command, stepped through by Run() while a modeless panel stays usable. Panel
// events arrive through the two callbacks during a prompt and change the members directly; a
// button that needs the prompt itself leaves a request and cancels it, and the prompt loop then
// serves the request and asks again.
class CFuncInertia : public CDrag {
 public:
  explicit CFuncInertia(CDocData* data);
  int Run();
  void OnDialogText(int item, const TCHAR* text);
  void OnDialogTile(int tile);

 private:
  void Init();
  bool PickOrigin();
  bool CollectRegions();
  bool PickAxis();
  bool ShowDialog();
  bool PlaceReport();
  int RegionFromEntity(const ads_name entity);
  int RegionFromPoint(const ads_point point);
  int CheckScales(const ads_name ss);
  int NewRegion(const ads_name before, bool hadBefore);
  void PickTextValue();
  void UpdateTextGroup();

  CDocData* m_pData;
  // 0 revolves the profile and needs an axis, 1 extrudes it.
  int m_nMode = 0;
  int m_bHole = 0;
  int m_bPlace = 0;
  int m_nAlignment = 0;
  // 1 to pick the text height, 2 to pick the line spacing, 0 for none. It is what tells a button's
  // cancel from the user's own.
  int m_nRequest = 0;
  CString m_strHeight, m_strSpacing, m_strStyle;
  AcGePoint3d m_origin;  // UCS
  // Regions drawn inside the undo group; the ids are of use only until ShowDialog() undoes that
  // group.
  std::vector<AcDbObjectId> m_solids, m_holes;
  AcGePoint3d m_axis1, m_axis2;  // world
  TvxSelectInfo m_sel;
  // Object scale divided by the drawing scale, meaningful once m_bScaleFound is set.
  double m_dScale = 1.0;
  bool m_bScaleFound = false;
  int m_nRotation = 1, m_nMaterial = -1;
  CString m_strThickness = L"1.0", m_strDensity, m_strReport;
};

CFuncInertia* Current() {
  CDocData* data = Tvx_CurDocData();
  // The cast below is unchecked, so the key has to prove that the active command is this class
  // before a panel event may touch it.
  if (!data || !data->m_pActiveCommand || data->m_pActiveCommand->m_strDlgKey.CompareNoCase(L"CMDINERTIA") != 0)
    return nullptr;
  return static_cast<CFuncInertia*>(data->m_pActiveCommand);
}

int OnTextCallback(int item, const TCHAR* text) {
  CFuncInertia* work = Current();
  if (!work) return 0;
  work->OnDialogText(item, text);
  return 1;
}

void OnTileCallback(int tile) {
  if (CFuncInertia* work = Current()) work->OnDialogTile(tile);
}

CFuncInertia::CFuncInertia(CDocData* data) : m_pData(data) {
  // Current() recognises the object by this key.
  m_strDlgKey = L"CMDINERTIA";
  BeginJob(&g_pCurrent, kDragCmdDialog);
}

void CFuncInertia::OnDialogText(int item, const TCHAR* text) {
  if (item == 5)
    m_strHeight = text;
  else if (item == 7)
    m_strSpacing = text;
  else if (item == 101 && text && *text)
    m_strStyle = text;
}

// Tile numbers map straight to values: 1 and 2 to modes 0 and 1, 5 to 7 to alignments 0 to 2, 8
// and 9 to requests 1 and 2.
void CFuncInertia::OnDialogTile(int tile) {
  switch (tile) {
    case 1:
    case 2:
      m_nMode = tile - 1;
      break;
    case 3:
      m_bHole = !m_bHole;
      TvxDlgSetTileText(3, m_bHole ? L"実体に切替" : L"島抜きに切替");
      // The flag has already changed; the keyword only ends the waiting pick, so that
      // CollectRegions() comes round and shows the prompt for the new state.
      Tvx_SendCommandString(L"A\n");
      break;
    case 4:
      m_bPlace = !m_bPlace;
      UpdateTextGroup();
      break;
    case 5:
    case 6:
    case 7:
      m_nAlignment = tile - 5;
      break;
    case 8:
    case 9:
      // Set before the cancel goes out, since the prompt reads it as soon as it returns.
      m_nRequest = tile - 7;
      Tvx_SendCommandString(kCancel);
      break;
    default:
      break;
  }
}

void CFuncInertia::UpdateTextGroup() {
  TvxDlgModeTextById(2, m_bPlace ? 1 : 0, 1);
  TvxDlgModeTextById(2, 1, 0);
  TvxDlgModeTileById(4, 1);
}

// Serves the pending request by measuring a distance on screen. The panel's text groups are
// switched for the duration and switched back afterwards, whether or not a value was obtained.
void CFuncInertia::PickTextValue() {
  TvxDlgModeTextById(1, 0, 1);
  TvxDlgModeTextById(2, 0, 1);
  CString* text = nullptr;
  int item = 0;
  if (m_nRequest == 1) {
    ArxCmdSetText(L"文字高さを指示 :");
    text = &m_strHeight;
    item = 5;
  } else if (m_nRequest == 2) {
    ArxCmdSetText(L"改行幅を指示 :");
    text = &m_strSpacing;
    item = 7;
  }
  if (text) {
    CReference ref(3);
    ref.m_dValue = _wtof(*text);
    // Stored relative to the dimension scale: a measured 32 at scale 10 becomes 3.2. An abandoned
    // pick leaves the text alone.
    if (ref.Run(L"または線分", false)) {
      *text = Tvx_RealToText(ref.m_dValue / Tvx_GetDimScale());
      TvxDlgSetTextById(item, *text);
    }
  }
  // Without this reset, the user's next real cancel would be taken for another request and the
  // prompt could not be left.
  m_nRequest = 0;
  TvxDlgModeTextById(1, 1, 1);
  UpdateTextGroup();
}

// Restores the settings of the last completed run and mirrors them in the panel. The solid or hole
// choice is not remembered and starts at solid.
void CFuncInertia::Init() {
  m_nMode = m_pData->GetInertiaMode();
  TvxDlgSetTileById(m_nMode + 1, 1);
  m_bPlace = m_pData->GetInertiaFlag() ? 1 : 0;
  if (m_bPlace) TvxDlgSetTileById(4, 1);
  m_nAlignment = m_pData->GetInertiaOption();
  TvxDlgSetTileById(m_nAlignment + 5, 1);
  m_strHeight = m_pData->GetInertiaText1();
  m_strSpacing = m_pData->GetInertiaText2();
  m_strStyle = m_pData->GetInertiaText3();
  m_nRotation = m_pData->GetInertiaRevolution();
  m_strThickness = m_pData->GetInertiaThickness();
  m_strDensity = m_pData->GetInertiaDensity();
  m_nMaterial = m_pData->GetInertiaMaterial();
  m_bHole = 0;
  TvxDlgModeTileById(3, 0);
  // If either text is missing, both are replaced so that they match: the configured height, or
  // 3.2, and one and a half times that as spacing, 4.8.
  if (m_strHeight.IsEmpty() || m_strSpacing.IsEmpty()) {
    TCHAR height[256] = L"";
    Tvx_GetCfgCmnStr(L"TvxTextHeight", height, L"3.2");
    m_strHeight = height;
    TCHAR spacing[64] = L"";
    Tvx_RToS(_wtof(height) * 1.5, 2, 2, spacing, 64);
    m_strSpacing = spacing;
  }
  TvxDlgSetTextById(5, m_strHeight);
  TvxDlgSetTextById(7, m_strSpacing);
  TvxFillSectionStyleList(&m_strStyle);
  UpdateTextGroup();
  m_nRequest = 0;
}

bool CFuncInertia::PickOrigin() {
  for (;;) {
    TvxDlgModeTileById(3, 0);
    ads_point point = {0, 0, 0};
    const int rc = acedGetPoint(nullptr, L"\n測定の原点を指示 : ", point);
    // A cancel with a request pending comes from a panel button, so the value is picked and the
    // origin asked for again.
    if (rc == RTCAN && m_nRequest) {
      PickTextValue();
      continue;
    }
    if (rc != RTNORM) return false;
    m_origin.set(point[0], point[1], point[2]);
    break;
  }
  // The undo group opens only once the origin is known. A cancel before this needs no cleanup;
  // after it, every failing step has to call UndoRun().
  Tvx_UndoNextGroup();
  TvxTokens().Str(L"_.COLOR").Str(L"12").Run();
  resbuf mode{};
  mode.restype = RTSHORT;
  mode.resval.rint = 34;
  acedSetVar(L"PDMODE", &mode);
  Tvx_SetRealVar(L"PDSIZE", -3.0);
  // NON switches off the running object snaps for this point, so the marker lands exactly on the
  // origin.
  TvxTokens().Str(L"_.POINT").Str(L"NON").Point(m_origin).Run();
  return true;
}

// Every entity of the set must carry the run's object scale (the first one found sets it).
int CFuncInertia::CheckScales(const ads_name ss) {
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name ent;
    AcDbObjectId id;
    TCHAR text[256] = L"";
    if (acedSSName(ss, i, ent) != RTNORM || acdbGetObjectId(id, ent) != Acad::eOk || !Tvx_GetObjScText(id, text)) {
      Refuse(L"図形尺度の取得が出来ませんでした.");
      return kTryAgain;
    }
    // An object scale factor of 2 in a drawing with factor 1 gives 2. Regions of different ratios
    // cannot be measured together because one m_dScale is handed to the dialog.
    const double r = Tvx_GetScaleFactor(text) / Tvx_GetScaleFactor(L"DWGSCALE");
    if (!m_bScaleFound) {
      m_dScale = r;
      m_bScaleFound = true;
    } else if (!Tvx_IsNearZero(m_dScale - r, 6)) {
      Refuse(L"選択図形内に複数の図形尺度が存在します.");
      return kTryAgain;
    }
  }
  return 0;
}

// The entities a host command made after `before`: 0 with the region as the last entity.
int CFuncInertia::NewRegion(const ads_name before, bool hadBefore) {
  // A zero name stands for a drawing that had no entity before the command.
  ads_name from = {hadBefore ? before[0] : 0, hadBefore ? before[1] : 0}, made = {0, 0};
  if (!Tvx_SsAddNewer(from, made)) {
    Refuse(L"境界をリージョンで作成できませんでした.");
    return kTryAgain;
  }
  // Only the existence of new entities matters; the set is released at once, and the region is
  // then fetched as the last entity.
  acedSSFree(made);
  ads_name last;
  return Tvx_EntLast(last) ? 0 : kFailed;
}

int CFuncInertia::RegionFromEntity(const ads_name entity) {
  acedRedraw(entity, 3);
  // Refusals after the highlight go through here, so that a rejected entity does not stay
  // highlighted.
  auto tryAgain = [&entity]() {
    acedRedraw(entity, 4);
    return kTryAgain;
  };
  CString type;
  if (resbuf* list = acdbEntGet(entity)) {
    for (resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 0 && rb->resval.rstring) type = rb->resval.rstring;
    acutRelRb(list);
  }
  if (type == L"INSERT") {
    Refuse(L"この図形は複合図形なので分解する必要があります。", L"この図形は複合図形なので分解する必要があります.");
    return tryAgain();
  }
  if (type != L"LINE" && type != L"ARC" && type != L"POLYLINE" && type != L"CIRCLE") {
    Refuse(L"線分、円、円弧以外は計測できません!");
    return tryAgain();
  }
  AcDbObjectId id;
  TCHAR text[256] = L"";
  if (acdbGetObjectId(id, entity) != Acad::eOk || !Tvx_GetObjScText(id, text)) {
    Refuse(L"図形尺度の取得が出来ませんでした.");
    return tryAgain();
  }
  const double r = Tvx_GetScaleFactor(text) / Tvx_GetScaleFactor(L"DWGSCALE");
  if (!m_bScaleFound) {
    m_dScale = r;
    m_bScaleFound = true;
  } else if (!Tvx_IsNearZero(m_dScale - r, 6)) {
    Refuse(L"選択図形の図形尺度が異なっています.");
    return tryAgain();
  }
  ads_name before = {0, 0};
  // Noted before REGION runs, because NewRegion() can tell the new entities only by comparison
  // with the last one before it.
  const bool hadBefore = Tvx_EntLast(before);
  // A circle is closed by itself; for the other types the rest of the outline has to be selected
  // and must carry the same scale.
  if (type != L"CIRCLE") {
    acutPrintf(L"\n第1要素に結合する要素を指示 :");
    resbuf* filter = NoPointsFilter();
    ads_name ss = {0, 0};
    const int rc = acedSSGet(nullptr, nullptr, nullptr, filter, ss);
    acutRelRb(filter);
    if (rc != RTNORM) return tryAgain();
    if (CheckScales(ss) != 0) {
      acedSSFree(ss);
      return tryAgain();
    }
    TvxTokens().Str(L"REGION").Entity(entity).Set(ss).Str(L"").Run();
    acedSSFree(ss);
  } else {
    TvxTokens().Str(L"REGION").Entity(entity).Str(L"").Run();
  }
  const int result = NewRegion(before, hadBefore);
  if (result == kTryAgain) acedRedraw(entity, 4);
  return result;
}

// Works in two passes over the same point. The first makes a polyline boundary, used only to find
// the entities around the area and check their scales, then erased; the second makes the region
// itself. Checking first means that a refused area leaves no region behind.
int CFuncInertia::RegionFromPoint(const ads_point point) {
  const AcGePoint3d at(point[0], point[1], point[2]);
  ads_name before = {0, 0};
  bool hadBefore = Tvx_EntLast(before);
  TvxTokens().Str(L"._-BHATCH").Str(L"A").Str(L"I").Str(L"N").Str(L"N").Str(L"X").Str(L"").Run();
  TvxTokens()
      .Str(L"._BOUNDARY").Str(L"A").Str(L"O").Str(L"P").Str(L"I").Str(L"N").Str(L"N").Str(L"X")
      .Point(at).Str(L"").Run();
  CString names = Tvx_VarText(L"CMDNAMES");
  names.MakeUpper();
  // BOUNDARY still listed after its input was sent is waiting for more, so it has to be ended
  // before the pick prompt can return.
  if (names.Find(L"BOUNDARY") > 0) {
    Tvx_EndPendingCommand();
    Refuse(L"線分・円・円弧以外の図形は選択できません.");
    return kTryAgain;
  }
  ads_name boundary = {0, 0};
  // An unchanged last entity means that no boundary was made.
  if (!Tvx_EntLast(boundary) || (hadBefore && SameName(boundary, before))) {
    Refuse(L"境界をリージョンで作成できませんでした.");
    return kTryAgain;
  }
  // The boundary's corners in the UCS; the polyline itself goes again.
  std::vector<AcGePoint3d> corners;
  bool read = false;
  AcDbObjectId id;
  AcDbEntity* e = nullptr;
  // Opened for writing because the boundary is erased right after its corners are read.
  if (acdbGetObjectId(id, boundary) == Acad::eOk && acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) {
    // The corners are read in world coordinates, while the polygon selection below takes UCS
    // points.
    auto toUcs = [&corners](const AcGePoint3d& w) {
      ads_point in = {w.x, w.y, w.z}, out = {0, 0, 0};
      Tvx_WcsToUcs(out, in);
      corners.emplace_back(out[0], out[1], out[2]);
    };
    // The boundary may be a lightweight or an old-style polyline; the latter keeps its vertices as
    // separate objects that have to be opened one by one.
    if (auto* pl = AcDbPolyline::cast(e)) {
      for (unsigned i = 0; i < pl->numVerts(); ++i) {
        AcGePoint3d p;
        pl->getPointAt(i, p);
        toUcs(p);
      }
      read = true;
    } else if (auto* heavy = AcDb2dPolyline::cast(e)) {
      AcDbObjectIterator* it = heavy->vertexIterator();
      read = true;
      for (; it && !it->done(); it->step()) {
        AcDb2dVertex* v = nullptr;
        if (acdbOpenObject(v, it->objectId(), AcDb::kForRead) != Acad::eOk) {
          // A vertex that cannot be opened spoils the outline, but the loop is only left, so that
          // the iterator is freed and the boundary still erased before the refusal.
          read = false;
          break;
        }
        toUcs(heavy->vertexPosition(*v));
        v->close();
      }
      delete it;
    }
    e->erase();
    e->close();
  }
  if (!read) {
    Refuse(L"図形尺度の取得が出来ませんでした.");
    return kTryAgain;
  }
  // Two corners, as in a circle drawn with two arcs, make no polygon; repeating the first one
  // gives the three points it needs. Only vertices are used, so arcs count as their chords.
  if (corners.size() == 2) corners.push_back(corners.front());
  resbuf* polygon = nullptr;
  resbuf* tail = nullptr;
  for (const AcGePoint3d& p : corners) {
    resbuf* rb = acutNewRb(RTPOINT);
    rb->resval.rpoint[0] = p.x;
    rb->resval.rpoint[1] = p.y;
    rb->resval.rpoint[2] = p.z;
    (tail ? tail->rbnext : polygon) = rb;
    tail = rb;
  }
  resbuf* filter = NoPointsFilter();
  ads_name ss = {0, 0};
  // A crossing polygon also takes entities that merely touch the outline, which is how the source
  // geometry of the boundary is caught.
  const int rc = acedSSGet(L"CP", polygon, nullptr, filter, ss);
  acutRelRb(filter);
  acutRelRb(polygon);
  if (rc != RTNORM) {
    Refuse(L"図形尺度の取得が出来ませんでした.");
    return kTryAgain;
  }
  const int scales = CheckScales(ss);
  acedSSFree(ss);
  if (scales != 0) return kTryAgain;
  // Taken afresh now that the polyline is gone, so that NewRegion() counts only what the second
  // pass makes.
  hadBefore = Tvx_EntLast(before);
  TvxTokens()
      .Str(L"._BOUNDARY").Str(L"A").Str(L"O").Str(L"R").Str(L"I").Str(L"N").Str(L"N").Str(L"X")
      .Point(at).Str(L"").Run();
  return NewRegion(before, hadBefore);
}

// Repeats the pick until the user ends it. True means at least one solid is held and the undo
// group is still open; on false the group has already been undone.
bool CFuncInertia::CollectRegions() {
  m_solids.clear();
  m_holes.clear();
  m_dScale = 1.0;
  m_bScaleFound = false;
  for (;;) {
    // A refused pick may have fixed the scale already. While no region is held, it is forgotten so
    // that it cannot bind the next pick.
    if (m_bScaleFound && m_solids.empty() && m_holes.empty()) {
      m_dScale = 1.0;
      m_bScaleFound = false;
    }
    TvxDlgModeTileById(3, 1);
    acedInitGet(0, L"A");
    ads_name ent = {0, 0};
    ads_point point = {0, 0, 0};
    const int rc = TvxEntSelOrPoint(m_bHole ? L"\n(島抜き)閉図形内の点または、閉図形の第1要素を指示(A=実体への切換え) :"
                                            : L"\n(実体)閉図形内の点または、閉図形の第1要素を指示(A=島抜きへの切換え) :",
                                    ent, point);
    if ((rc == kTvxPickEnded || rc == kTvxPickCancel) && m_nRequest) {
      PickTextValue();
      continue;
    }
    if (rc == kTvxPickEnded) {
      // Holes alone are no body: ending the pick without a solid undoes the run.
      if (!m_solids.empty()) return true;
      UndoRun();
      return false;
    }
    if (rc == kTvxPickKeyword) continue;
    // A cancel without a request matches neither pick branch, so it keeps this value and ends the
    // run below.
    int result = kFailed;
    if (rc == kTvxPickPoint)
      result = RegionFromPoint(point);
    else if (rc == kTvxPickEntity)
      result = RegionFromEntity(ent);
    if (result == kTryAgain) continue;
    if (result != 0) {
      UndoRun();
      return false;
    }
    ads_name region;
    AcDbObjectId id;
    if (!Tvx_EntLast(region) || acdbGetObjectId(id, region) != Acad::eOk) {
      acdbEntDel(region);
      Refuse(L"境界リージョンのデータの取得が出来ませんでした.");
      continue;
    }
    (m_bHole ? m_holes : m_solids).push_back(id);
    // Holes turn red and solids cyan, so the user can see how each region will count. The region
    // is highlighted again after the property change.
    TvxTokens().Str(L"_.CHPROP").Entity(region).Str(L"").Str(L"C").Str(m_bHole ? L"1" : L"4").Str(L"").Run();
    ads_name last;
    if (Tvx_EntLast(last)) acedRedraw(last, 3);
  }
}

// Sets both axis points in world coordinates, from a picked straight element or from two points.
// Any other outcome undoes the run and returns false.
bool CFuncInertia::PickAxis() {
  TvxDlgModeTextById(1, 0, 1);
  TvxDlgModeTextById(2, 0, 1);
  m_sel.Reset();
  m_sel.m_nMask = kAxisKinds;
  m_axis1 = m_axis2 = AcGePoint3d();
  const TCHAR* first = L"対称軸の1点,または軸となる線分を指示 :";
  ArxCmdSetText(first);
  AcDbObjectId id;
  ads_point point = {0, 0, 0};
  const int bits = thunk_tvx_entselp(nullptr, first, L"対称軸の1点を指示 :", kAxisKinds, &id, point, nullptr);
  if (bits & (kPickedObject | kPickedPoint)) {
    if (bits & kPickedObject) {
      thunk_tvx_highlight_sub(&m_sel, point);
      Tvx_SetFreezeOsMode(0, m_pDoc);
      TvxDlgResetOsmode();
    }
    const TvxCurveInfo& c = m_sel.m_curve;
    if ((bits & kPickedObject) && (c.m_nKind == kKindLine || c.m_nKind == kKindXline || c.m_nKind == kKindRay)) {
      m_axis1 = c.m_pt1;
      // An xline or ray has no second end, so a point 100 direction lengths along it is used; only
      // the direction of the axis matters there.
      m_axis2 = c.m_nKind == kKindLine ? c.m_pt2 : c.m_pt1 + 100.0 * c.m_vec;
      m_sel.Reset();
      return true;
    }
    // Also reached when the picked object is no usable axis but a point came with it. The points
    // are UCS here and are converted, unlike those of a picked curve.
    if (bits & kPickedPoint) {
      ads_point second = {0, 0, 0};
      if (acedGetPoint(point, L"対称軸の2点目を指示 :", second) == RTNORM) {
        m_axis1 = Tvx_ToWcs(AcGePoint3d(point[0], point[1], point[2]));
        m_axis2 = Tvx_ToWcs(AcGePoint3d(second[0], second[1], second[2]));
        return true;
      }
    }
  }
  UndoRun();
  return false;
}

bool CFuncInertia::ShowDialog() {
  int result = IDCANCEL;
  {
    CAcModuleResourceOverride resources(Tvx_EditInstance());
    CInertiaDlg dlg(nullptr);
    // The regions and the axis are in world coordinates, so the UCS origin is converted to match.
    dlg.SetRegions(m_solids, m_holes, Tvx_ToWcs(m_origin));
    dlg.SetInputs(m_nMode, m_nRotation, m_strThickness, m_strDensity, m_nMaterial);
    if (m_nMode == 0) dlg.SetAxis(m_axis1, m_axis2);
    dlg.SetScale(m_dScale);
    result = static_cast<int>(dlg.DoModal());
    // The inputs are read back only on OK and before the dialog object goes out of scope; a cancel
    // keeps the earlier values.
    if (result == IDOK) {
      m_nRotation = dlg.GetRotation();
      m_strThickness = dlg.GetThickness();
      m_strDensity = dlg.GetDensity();
      m_nMaterial = dlg.GetMaterial();
      m_strReport = dlg.GetReportPath();
    }
  }
  // The marker, the colours, the boundaries and the regions of the run go again.
  UndoRun();
  return result == IDOK;
}

bool CFuncInertia::PlaceReport() {
  // Not wanting the text counts as success, so the settings are still saved.
  if (!m_bPlace) return true;
  ads_point base = {0, 0, 0};
  // No undo group is open at this point, so a cancel may simply return.
  if (acedGetPoint(nullptr, L"\n文字挿入基点を指示 :", base) != RTNORM) return false;
  Tvx_UndoNextGroup();
  const CString alignment = TvxReportAlignment(m_nAlignment, 39);
  if (m_strStyle.IsEmpty()) m_strStyle = Tvx_VarText(L"TEXTSTYLE");
  FILE* f = Tvx_OpenWorkFile(m_strReport, L"r");
  // A failure value from the start: a report that cannot be opened takes the same way out as a
  // failed placement, and UndoRun() removes lines already placed.
  int rc = kTvxNoStyleTable;
  if (f) {
    rc = TvxPlaceReportLines(f, AcGePoint3d(base[0], base[1], base[2]), alignment, m_strStyle, _wtof(m_strHeight),
                             _wtof(m_strSpacing), 3999);
    fclose(f);
  }
  if (rc != RTNORM) {
    UndoRun();
    return false;
  }
  // Closing the group lets the user take back the whole text with one undo.
  Tvx_UndoEnd();
  return true;
}

// Runs the steps in their fixed order, each cleaning up after itself on failure. The settings are
// saved only after the last one, so a cancelled run changes none of them.
int CFuncInertia::Run() {
  Init();
  if (!PickOrigin()) return RTCAN;
  if (!CollectRegions()) return RTCAN;
  // The mode is read after the regions are picked, so a change made in the panel during picking
  // still counts.
  if (m_nMode == 0 && !PickAxis()) return RTCAN;
  if (!ShowDialog()) return RTCAN;
  if (!PlaceReport()) return RTCAN;
  m_pData->SetInertiaText1(m_strHeight);
  m_pData->SetInertiaText2(m_strSpacing);
  m_pData->SetInertiaText3(m_strStyle);
  m_pData->SetInertiaMode(m_nMode);
  m_pData->SetInertiaFlag(m_bPlace != 0);
  m_pData->SetInertiaOption(m_nAlignment);
  m_pData->SetInertiaRevolution(m_nRotation);
  m_pData->SetInertiaThickness(m_strThickness);
  m_pData->SetInertiaDensity(m_strDensity);
  m_pData->SetInertiaMaterial(m_nMaterial);
  return RTNORM;
}

}  // namespace

void Tvx_CmdInertia() {
  CDocData* data = Tvx_CurDocData();
  if (!data) return;
  auto* work = new CFuncInertia(data);
  // Has to be set before Run(), because the callbacks reach the object through this pointer.
  data->m_pActiveCommand = work;
  TvxDlgFpText(&OnTextCallback);
  TvxDlgFpTile(&OnTileCallback);
  work->Run();
  delete work;
  // The callbacks stay registered, but with this cleared Current() returns null and later panel
  // events have no effect.
  data->m_pActiveCommand = nullptr;
  g_pCurrent = nullptr;
}
