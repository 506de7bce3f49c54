#include "section_profiles.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "cmd_masprop.h"
#include "edit_docdata.h"
#include "edit_hostcmd.h"
#include "edit_utils.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_sysvars.h"

namespace {

double g_figureScale = 1.0;
bool g_scaleFound = false;

const TCHAR kSolidLabel[] = L"実体";
const TCHAR kHoleLabel[] = L"島抜き";

void ShowMessage(const TCHAR* text) {
  acutPrintf(L"\n%s", text);
  MessageBoxW(adsw_acadMainWnd(), text, thunk_getTvxProductName(), MB_OK);
}

bool CmdNamesHold(const TCHAR* name) {
  resbuf rb{};
  if (acedGetVar(L"CMDNAMES", &rb) != RTNORM || rb.restype != RTSTR) return false;
  CString names(rb.resval.rstring);
  acutDelString(rb.resval.rstring);
  names.MakeUpper();
  return names.Find(name) >= 0;
}

// The entity's DXF type ("LINE", "POLYLINE"...), empty when it cannot be read.
CString EntityType(const ads_name ent, int* flags70) {
  CString type;
  resbuf* list = acdbEntGet(ent);
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == 0 && rb->resval.rstring) type = rb->resval.rstring;
    if (rb->restype == 70 && flags70) *flags70 = rb->resval.rint;
  }
  acutRelRb(list);
  return type;
}

void Highlight(const ads_name ent, bool on) {
  acedRedraw(ent, on ? 3 : 4);
}

// The object scale from the first entity a crossing window meets on the way from the point
// towards the UCS origin.
void SearchObjectScale(const ads_point picked) {
  resbuf lim{};
  const double step = Tvx_GetVar(L"LIMMAX", &lim) == RTNORM ? lim.resval.rpoint[0] / 50 : 0;
  const double len = std::hypot(picked[0], picked[1]);
  const double ux = len > 0 ? -picked[0] / len : 0, uy = len > 0 ? -picked[1] / len : 0;
  ads_point cur = {picked[0], picked[1], 0};
  for (int i = 0; i < 50 && !g_scaleFound; ++i) {
    ads_point next = {cur[0] + ux * step, cur[1] + uy * step, 0};
    ads_name ss;
    if (acedSSGet(L"C", cur, next, nullptr, ss) == RTNORM) {
      Adesk::Int32 n = 0;
      acedSSLength(ss, &n);
      for (Adesk::Int32 k = 0; k < n; ++k) {
        ads_name ent;
        AcDbObjectId id;
        if (acedSSName(ss, k, ent) != RTNORM || EntityType(ent, nullptr) == L"POINT") continue;
        if (acdbGetObjectId(id, ent) != Acad::eOk) continue;
        double factor = 0;
        if (TvxGetObjectScaleFactor(id, &factor)) g_figureScale = factor / Tvx_GetScaleFactor(L"DWGSCALE");
        g_scaleFound = true;
        break;
      }
      acedSSFree(ss);
    }
    cur[0] = next[0];
    cur[1] = next[1];
  }
  if (!g_scaleFound && g_figureScale < 1e-8) g_figureScale = 1.0;
}

// A figure: kind letter and entity; for a closed outline made or joined by the host, the drawing's
// last entity.
resbuf* Figure(const TCHAR* kind, const ads_name ent) {
  return acutBuildList(RTSTR, kind, RTENAME, ent, 0);
}

resbuf* LastFigure() {
  ads_name last;
  if (!Tvx_LastEntity(last)) return nullptr;
  return Figure(L"P", last);
}

// The elements to join to the first one: "\n第1要素に結合する要素を指示 :" and a selection.
bool SelectJoined(ads_name ss) {
  acutPrintf(L"\n第1要素に結合する要素を指示 :");
  return acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) == RTNORM;
}

// The outline around an inside point; nullptr after the message when there is none (*again set).
resbuf* BoundaryAt(const ads_point point, bool* again) {
  const AcGePoint3d p(point[0], point[1], point[2]);
  TvxTokens().Str(L"._-BHATCH").Str(L"A").Str(L"I").Str(L"N").Str(L"N").Str(L"X").Str(L"").Run();
  TvxTokens().Str(L"._BOUNDARY").Str(L"A").Str(L"I").Str(L"N").Str(L"N").Str(L"X").Point(p).Str(L"").Run();
  if (CmdNamesHold(L"BOUNDARY")) {
    acedCommandS(RTNONE);
    ShowMessage(L"境界をﾎﾟﾘﾗｲﾝで作成できませんでした.");
    *again = true;
    return nullptr;
  }
  resbuf* figure = LastFigure();
  TvxTokens().Str(L".UNDO").Str(L"E").Run();
  return figure;
}

resbuf* FigureOfEntity(const ads_name ent) {
  Highlight(ent, true);
  int flags = -1;
  const CString type = EntityType(ent, &flags);
  resbuf* figure = nullptr;
  if (type == L"INSERT") {
    acutPrintf(L"\nこの図形は複合図形なので分解する必要があります。");
  } else if (type == L"POLYLINE") {
    if (flags != -1 && flags != 1) {
      ads_name ss;
      if (SelectJoined(ss)) {
        TvxTokens().Str(L".PEDIT").Entity(ent).Str(L"J").Set(ss).Str(L"").Str(L"X").Run();
        figure = LastFigure();
        acedSSFree(ss);
      }
    } else {
      figure = Figure(L"P", ent);
    }
    Highlight(ent, false);
  } else if (type == L"CIRCLE") {
    figure = Figure(L"C", ent);
  } else if (type == L"LINE" || type == L"ARC") {
    ads_name ss;
    if (SelectJoined(ss)) {
      TvxTokens().Str(L"_.PEDIT").Entity(ent).Str(L"Y").Str(L"J").Set(ss).Str(L"").Str(L"X").Run();
      figure = LastFigure();
      acedSSFree(ss);
    }
    Highlight(ent, false);
  } else {
    ShowMessage(L"線分、円、円弧以外は計測できません!");
  }
  return figure;
}

// One pick: a figure, the keyword marker "A", or null.
resbuf* PickClosedFigure(bool solid) {
  for (;;) {
    CString prompt;
    prompt.Format(solid ? L"\n(%s)閉図形内の点または、閉図形の第1要素を指示(A=島抜きへの切換え) :"
                        : L"\n(%s)閉図形内の点または、閉図形の第1要素を指示(A=実体への切換え) :",
                  solid ? kSolidLabel : kHoleLabel);
    Tvx_SetOsmode(0);
    acedInitGet(0, L"A");
    ads_name ent = {0, 0};
    ads_point point = {0, 0, 0};
    const int rc = TvxEntSelOrPoint(prompt, ent, point);
    TvxDlgResetOsmode();
    if (rc == kTvxPickEnded) {
      CDocData* data = Tvx_CurDocData();
      if (data && Tvx_ServeSectionTextRequest(data->m_pActiveCommand)) continue;
      return nullptr;
    }
    if (rc == kTvxPickKeyword) return acutBuildList(RTSTR, L"A", 0);
    if (rc != kTvxPickEntity && rc != kTvxPickPoint) return nullptr;
    if (!g_scaleFound) SearchObjectScale(point);
    if (rc == kTvxPickEntity) return FigureOfEntity(ent);
    bool again = false;
    resbuf* figure = BoundaryAt(point, &again);
    if (!again) return figure;
  }
}

bool SameEntity(const resbuf* a, const resbuf* b) {
  return a->resval.rlname[0] == b->resval.rlname[0] && a->resval.rlname[1] == b->resval.rlname[1];
}

}  // namespace

AcGePoint3d Tvx_EntityPointToUcs(const ads_name ent, const resbuf* point) {
  resbuf from{}, to{};
  from.restype = RTENAME;
  from.resval.rlname[0] = ent[0];
  from.resval.rlname[1] = ent[1];
  to.restype = RTSHORT;
  to.resval.rint = 1;
  const AcGePoint3d p(point->resval.rpoint[0], point->resval.rpoint[1], point->resval.rpoint[2]);
  ads_point out = {p.x, p.y, p.z};
  if (acedTrans(point->resval.rpoint, &from, &to, 0, out) != RTNORM) return Tvx_ToUcs(p);
  return {out[0], out[1], out[2]};
}

void TvxResetFigureScale() {
  g_figureScale = 1.0;
  g_scaleFound = false;
}

double TvxGetFigureScale() {
  return g_figureScale;
}

int TvxEntSelOrPoint(const TCHAR* prompt, ads_name entity, ads_point point) {
  resbuf zero{};
  zero.restype = RTSHORT;
  zero.resval.rint = 0;
  acedSetVar(L"ERRNO", &zero);
  Tvx_SetCfgCurInt(L"CheckRButton", 4);
  Tvx_SetCfgCurInt(L"ResultButton", 3);
  const int rc = acedEntSel(prompt, entity, point);
  if (rc == RTNORM || rc == RTKWORD) return rc;
  resbuf err{};
  const int errNo = acedGetVar(L"ERRNO", &err) == RTNORM ? err.resval.rint : 0;
  if (Tvx_GetCfgCurInt(L"ResultButton", 0) >= 2 || errNo == 52) return kTvxPickEnded;
  int type = 0;
  resbuf where{};
  if (acedGrRead(1, &type, &where) == RTNORM && type == 5) {
    point[0] = where.resval.rpoint[0];
    point[1] = where.resval.rpoint[1];
    point[2] = where.resval.rpoint[2];
    return kTvxPickPoint;
  }
  return rc;
}

int TvxGetObjectScaleFactor(AcDbObjectId id, double* factor) {
  TCHAR text[256] = L"";
  if (!Tvx_GetObjScText(id, text)) return 0;
  // "DwgScale" stands for an object without a scale of its own: the drawing's factor.
  *factor = Tvx_GetScaleFactor(text);
  return CString(text) == L"DwgScale" ? 0 : 1;
}

resbuf* TvxPickClosedFigures() {
  bool solid = true;
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (resbuf* got = PickClosedFigure(solid); got; got = PickClosedFigure(solid)) {
    // The host's outline (the drawing's last entity) shows the mode it was taken in.
    TvxTokens().Str(L"_.CHPROP").Str(L"L").Str(L"").Str(L"C").Str(solid ? L"4" : L"1").Str(L"").Run();
    ads_name last;
    if (Tvx_LastEntity(last)) Highlight(last, true);
    if (got->restype == RTSTR && std::wcscmp(got->resval.rstring, L"A") == 0) {
      solid = !solid;
      acutRelRb(got);
      continue;
    }
    const resbuf* ent = got->rbnext;
    bool known = false;
    for (const resbuf* rb = head; rb; rb = rb->rbnext)
      if (rb->restype == RTENAME && SameEntity(rb, ent)) known = true;
    if (!known) {
      CString kind;
      kind.Format(L"%s%d", got->resval.rstring, solid ? 1 : 0);
      resbuf* pair = acutBuildList(RTSTR, (LPCTSTR)kind, RTENAME, ent->resval.rlname, 0);
      if (tail)
        tail->rbnext = pair;
      else
        head = pair;
      tail = pair->rbnext;
    }
    acutRelRb(got);
  }
  return head;
}

namespace {

const resbuf* Find(const resbuf* list, int code) {
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == code) return rb;
  return nullptr;
}

// A UCS whose X and Y make a left-handed frame turns every arc's direction.
bool UcsMirrored() {
  resbuf x{}, y{};
  if (acedGetVar(L"UCSXDIR", &x) != RTNORM || acedGetVar(L"UCSYDIR", &y) != RTNORM) return false;
  return y.resval.rpoint[0] * x.resval.rpoint[1] > x.resval.rpoint[0] * y.resval.rpoint[1];
}

std::vector<TvxSectionSegment> PolylineSegments(const ads_name polyline, double divisor) {
  std::vector<TvxSectionSegment> out;
  const double sign = UcsMirrored() ? -1 : 1;
  ads_name first, current, next;
  if (acdbEntNext(polyline, first) != RTNORM) return out;
  resbuf* firstData = acdbEntGet(first);
  const resbuf* firstKind = Find(firstData, 0);
  if (!firstKind || CString(firstKind->resval.rstring) != L"VERTEX") {
    acutRelRb(firstData);
    return out;
  }
  current[0] = first[0], current[1] = first[1];
  resbuf* curData = firstData;
  while (acdbEntNext(current, next) == RTNORM) {
    resbuf* nextData = acdbEntGet(next);
    const resbuf* kind = Find(nextData, 0);
    const CString type = kind ? kind->resval.rstring : L"";
    if (type != L"VERTEX" && type != L"SEQEND") {
      acutRelRb(nextData);
      break;
    }
    const bool closing = type == L"SEQEND";
    const AcGePoint3d a = Tvx_EntityPointToUcs(current, Find(curData, 10));
    const AcGePoint3d b = closing ? Tvx_EntityPointToUcs(first, Find(firstData, 10)) : Tvx_EntityPointToUcs(next, Find(nextData, 10));
    const resbuf* bulge = Find(curData, 42);
    out.push_back({a.x / divisor, a.y / divisor, b.x / divisor, b.y / divisor, sign * (bulge ? bulge->resval.rreal : 0)});
    if (curData != firstData) acutRelRb(curData);
    curData = nextData;
    current[0] = next[0], current[1] = next[1];
    if (closing) break;
  }
  if (curData != firstData) acutRelRb(curData);
  acutRelRb(firstData);
  return out;
}

std::vector<TvxSectionSegment> CircleSegments(const ads_name circle, double divisor) {
  resbuf* data = acdbEntGet(circle);
  const resbuf* centre = Find(data, 10);
  const resbuf* radius = Find(data, 40);
  std::vector<TvxSectionSegment> out;
  if (centre && radius) {
    const AcGePoint3d c = Tvx_EntityPointToUcs(circle, centre);
    const double cx = c.x / divisor, cy = c.y / divisor, r = radius->resval.rreal / divisor;
    out.push_back({cx + r, cy, cx - r, cy, 1.0});
    out.push_back({cx - r, cy, cx + r, cy, 1.0});
  }
  acutRelRb(data);
  return out;
}

}  // namespace

std::vector<TvxSectionSegment> TvxFigureSegments(const resbuf* figure, double divisor) {
  if (figure == nullptr || figure->restype != RTSTR || figure->rbnext == nullptr ||
      figure->rbnext->restype != RTENAME)
    return {};
  const CString kind = figure->resval.rstring;
  const ads_name ent = {figure->rbnext->resval.rlname[0], figure->rbnext->resval.rlname[1]};
  std::vector<TvxSectionSegment> segments =
      kind.Left(1) == L"C" ? CircleSegments(ent, divisor) : PolylineSegments(ent, divisor);
  const bool solid = kind.Mid(1, 1) == L"1";
  if (TvxSegmentsAreCounterClockwise(segments) != solid) segments = TvxReverseSegments(segments);
  return segments;
}

bool TvxSegmentsAreCounterClockwise(const std::vector<TvxSectionSegment>& segments) {
  double sum = 0;
  for (const TvxSectionSegment& s : segments) {
    sum += s.x1 * s.y2 - s.x2 * s.y1;
    if (std::fabs(s.bulge) > 1e-6) {
      const double phi = 4 * std::atan(s.bulge), c = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
      sum += (phi - std::sin(phi)) * (c * c / 4) / (1 - std::cos(phi));
    }
  }
  return sum > 0;
}

std::vector<TvxSectionSegment> TvxReverseSegments(const std::vector<TvxSectionSegment>& segments) {
  std::vector<TvxSectionSegment> out;
  out.reserve(segments.size());
  for (auto it = segments.rbegin(); it != segments.rend(); ++it) out.push_back({it->x2, it->y2, it->x1, it->y1, -it->bulge});
  return out;
}

resbuf* TvxSaveSysVars(const TCHAR* names) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  CString all(names);
  int pos = 0;
  for (CString name = all.Tokenize(L" ", pos); pos >= 0; name = all.Tokenize(L" ", pos)) {
    resbuf value{};
    if (acedGetVar(name, &value) != RTNORM) continue;
    resbuf* pair = acutBuildList(RTSTR, (LPCTSTR)name, 0);
    resbuf* copy = acutNewRb(value.restype);
    copy->resval = value.resval;  // a string value moves into the list
    pair->rbnext = copy;
    if (tail)
      tail->rbnext = pair;
    else
      head = pair;
    tail = copy;
  }
  return head;
}

void TvxRestoreSysVars(const resbuf* saved) {
  for (const resbuf* rb = saved; rb && rb->rbnext; rb = rb->rbnext->rbnext)
    if (rb->restype == RTSTR) acedSetVar(rb->resval.rstring, rb->rbnext);
}

void TvxInvokeRedraw() {
  resbuf* args = acutBuildList(RTSTR, L"Tvxads_Redraw", 0);
  resbuf* result = nullptr;
  if (acedInvoke(args, &result) != RTNORM) acutPrintf(L"\nTvxｴﾗｰ:Tvxads_Redraw の呼び出しに失敗しました.");
  acutRelRb(result);
  acutRelRb(args);
}

int Tvx_UndoMarks() {
  resbuf rb{};
  return acedGetVar(L"UNDOMARKS", &rb) == RTNORM ? rb.resval.rint : 0;
}

TvxSectionFolders Tvx_ReadSectionFolders() {
  auto withoutBackslash = [](CString folder) {
    if (!folder.IsEmpty() && folder.Right(1) == L"\\") folder = folder.Left(folder.GetLength() - 1);
    return folder;
  };
  TvxSectionFolders f;
  TCHAR gui[MAX_PATH] = L"";
  if (acedFindFile(L"tvxgui.arx", gui, MAX_PATH) == RTNORM) {
    f.gui = gui;
    f.gui = f.gui.Left(std::max(0, f.gui.GetLength() - 10));
  }
  f.cfg.Format(L"%s\\cfg", (LPCTSTR)f.gui);
  f.temp = withoutBackslash(Tvx_VarText(L"TEMPPREFIX"));
  f.dwg = withoutBackslash(Tvx_VarText(L"DWGPREFIX"));
  f.layer = Tvx_VarText(L"CLAYER");
  return f;
}
