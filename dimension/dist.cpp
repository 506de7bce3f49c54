// TVX_DIST and TVX_PDIST: distances between picked points in the real size of the objects under
// them, listed on the command line and shown as temporary red vectors.
#include <cmath>
#include <vector>

#include "dim_commands.h"
#include "ge/geads.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

namespace {

const TCHAR* const kPrompts[3] = {L"\n１点目を指示:", L"\n２点目を指示:", L"\n次の点を指示:"};
constexpr const TCHAR* kDistRule = L"\n--------------------------------------------------------------------";
constexpr const TCHAR* kPDistRule = L"\n---------------------------------------------------------------------------";
constexpr const TCHAR* kDistHeader = L"\n   長さ          角度(°)      ﾃﾞﾙﾀ-X        ﾃﾞﾙﾀ-Y        ﾃﾞﾙﾀ-Z";
constexpr const TCHAR* kPDistHeader = L"\n点No.     長さ          角度(°)      ﾃﾞﾙﾀ-X        ﾃﾞﾙﾀ-Y        ﾃﾞﾙﾀ-Z";
constexpr int kUnresolved = -5001;

// There is one saved value for all commands here: a second Dist_SaveDimlfac before the restore
// overwrites it.
double g_savedDimlfac = 1.0;

double RealVar(const TCHAR* name, double def) {
  resbuf rb{};
  if (Tvx_GetVar(name, &rb) != RTNORM || rb.restype != RTREAL) return def;
  return rb.resval.rreal;
}

void SetDimlfac(double value) {
  resbuf rb{};
  rb.restype = RTREAL;
  rb.resval.rreal = value;
  acedSetVar(L"DIMLFAC", &rb);
}

}  // namespace

void Dist_SaveDimlfac() {
  g_savedDimlfac = RealVar(L"DIMLFAC", 1.0);
}

void Dist_RestoreDimlfac() {
  SetDimlfac(g_savedDimlfac);
}

void Dist_ShowPrompt(int index) {
  if (index < 0 || index > 2) return;
  ArxCmdStep(index == 0 ? 0 : 1);
  ArxCmdSetText(kPrompts[index]);
}

// Besides picking, this sets DIMLFAC to the factor that turns drawn lengths into real ones. The
// callers read it back from there, so they have to save DIMLFAC before the first pick and restore
// it on every way out. `prompt` must be 0 to 2, because it also indexes kPrompts directly.
int Dist_PickPoint(const double* base, int prompt, ads_point out) {
  Dist_ShowPrompt(prompt);
  int rc = acedGetPoint(base, kPrompts[prompt], out);
  if (rc != RTNORM) return rc;
  // A DIMSCALE of 0 would make the factor infinite: it counts as 1.
  double dimscale = Tvx_GetDimScale();
  TCHAR scale[256] = L"";
  ads_name ss = {0, 0};
  // The object under the point decides the scale, and the current scale text serves where there is
  // none. The set is freed on both paths, since AutoCAD allows only a limited number of open sets.
  if (acedSSGet(nullptr, out, nullptr, nullptr, ss) == RTNORM) {
    ads_name entity = {0, 0};
    AcDbObjectId id;
    int status = acedSSName(ss, 0, entity);
    if (status != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk) {
      acutPrintf(L"\nacdbGetObjectId failed");
      acutPrintf(L"\nssName==(%lx,%lx), retStat==%d\n", static_cast<long>(entity[0]), static_cast<long>(entity[1]),
                 status);
      acedSSFree(ss);
      return kUnresolved;
    }
    Tvx_GetObjectScale(id, scale);
    acedSSFree(ss);
  } else {
    Tvx_GetCurScaleText(scale);
  }
  double s = Tvx_GetScaleFactor(scale);
  // A zero scale would divide by zero below, and a negative one would make lengths negative.
  if (s <= 0.0) s = 1.0;
  // A scale of 0.5 with a DIMSCALE of 1 gives 1 / 1 / 0.5 = 2, so 50 drawn units count as 100.
  SetDimlfac(1.0 / dimscale / s);
  return RTNORM;
}

namespace {

CString Row(const ads_point a, const ads_point b, double factor) {
  CString row;
  // The factor applies to the length and the unsigned deltas. The angle does not depend on scale
  // and is only converted from radians to degrees.
  row.Format(L"%12.6f  %12.6f  %12.6f  %12.6f  %12.6f", acutDistance(a, b) * factor, acutAngle(a, b) * 57.29577951308232, std::fabs(a[0] - b[0]) * factor, std::fabs(a[1] - b[1]) * factor,
             std::fabs(a[2] - b[2]) * factor);
  return row;
}

}  // namespace

void Cmd_Dist() {
  Dist_SaveDimlfac();
  ads_point first, second;
  if (Dist_PickPoint(nullptr, 0, first) != RTNORM || Dist_PickPoint(first, 1, second) != RTNORM) {
    // The first pick may already have changed DIMLFAC, so a cancelled second pick has to restore
    // it too.
    Dist_RestoreDimlfac();
    return;
  }
  // The second pick set DIMLFAC last, so its scale decides the factor.
  double factor = RealVar(L"DIMLFAC", 1.0);
  acedPrompt(kDistRule);
  acedPrompt(kDistHeader);
  acedPrompt(L"\n" + Row(first, second, factor));
  acedPrompt(kDistRule);
  Dist_RestoreDimlfac();
  resbuf* vectors = acutBuildList(RTSHORT, 1, RTPOINT, first, RTPOINT, second, RTNONE);
  acedGrVecs(vectors, nullptr);
  acutRelRb(vectors);
}

void Cmd_PDist() {
  Dist_SaveDimlfac();
  std::vector<AcGePoint3d> points;
  ads_point p;
  if (Dist_PickPoint(nullptr, 0, p) != RTNORM) {
    Dist_RestoreDimlfac();
    return;
  }
  // Read once after the first point: later picks set DIMLFAC again, but all rows use this factor.
  double factor = RealVar(L"DIMLFAC", 1.0);
  points.emplace_back(p[0], p[1], p[2]);
  for (;;) {
    ads_point base = {points.back().x, points.back().y, points.back().z}, next;
    int rc = Dist_PickPoint(base, 2, next);
    if (rc == RTCAN || rc == RTERROR) {
      Dist_RestoreDimlfac();
      return;
    }
    // Enter ends the series and lists it, while a cancel above leaves without a list.
    if (rc == RTNONE) break;
    points.emplace_back(next[0], next[1], next[2]);
  }
  acedPrompt(kPDistRule);
  acedPrompt(kPDistHeader);
  acedPrompt(kPDistRule);
  resbuf* vectors = acutBuildList(RTSHORT, 1, RTNONE);
  // `tail` stays on the last node, so the next pair is linked behind the previous one.
  resbuf* tail = vectors;
  for (size_t i = 1; i < points.size(); ++i) {
    ads_point a = {points[i - 1].x, points[i - 1].y, points[i - 1].z}, b = {points[i].x, points[i].y, points[i].z};
    CString row;
    row.Format(L"\n%02d-%02d  ", static_cast<int>(i), static_cast<int>(i + 1));
    acedPrompt(row + Row(a, b, factor));
    tail->rbnext = acutBuildList(RTPOINT, a, RTPOINT, b, RTNONE);
    while (tail->rbnext) tail = tail->rbnext;
  }
  acedPrompt(kPDistRule);
  Dist_RestoreDimlfac();
  // With a single point the list holds only the colour and there is nothing to draw, but it still
  // has to be released.
  if (points.size() > 1) acedGrVecs(vectors, nullptr);
  acutRelRb(vectors);
}
