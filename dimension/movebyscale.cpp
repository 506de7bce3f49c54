// TVX_MOVEBYSCALE: moves objects from one scale area of a drawing to another and scales them on the
// way, so that they keep their true size. The areas are lightweight polylines carrying the scale
// area record "GENIUS_GENSCREG_15", which is only read here.
#include <vector>

#include "cdrag.h"
#include "dim_commands.h"
#include "dim_docdata.h"
#include "dim_dragloop.h"
#include "dim_helpers.h"
#include "tvx_numeric.h"
#include "ed/xformss.h"
#include "tvx_pick.h"
#include "tvx_scale.h"

namespace {

constexpr const TCHAR* kAreaApp = L"GENIUS_GENSCREG_15";

struct ScaleArea {
  double scale;
  AcGePoint3d corner1, corner2;
};

// Temporary-tracking input of the drag: sent, and sent while the cursor has not left the base point.
bool g_trackSent = false;
bool g_trackFresh = false;

int ShortVar(const TCHAR* name) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return 0;
  return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}

// The last (a, b) real pair gives 1/a, or 1/b when a is 1; 0 when there is none usable.
double ReadAreaScale(const resbuf* xd) {
  double scale = 0.0;
  for (const resbuf* rb = xd; rb; rb = rb->rbnext) {
    if (rb->restype != 1040 || !rb->rbnext || rb->rbnext->restype != 1040) continue;
    double a = rb->resval.rreal, b = rb->rbnext->resval.rreal;
    double divisor = a != 1.0 ? a : b;
    scale = divisor > 0.0 ? 1.0 / divisor : 0.0;
    rb = rb->rbnext;
  }
  return scale;
}

// The last pair of world positions gives the corners; false when there is no complete pair.
bool ReadAreaCorners(const resbuf* xd, AcGePoint3d& c1, AcGePoint3d& c2) {
  bool found = false;
  for (const resbuf* rb = xd; rb; rb = rb->rbnext) {
    if (rb->restype != 1011 || !rb->rbnext || rb->rbnext->restype != 1011) continue;
    c1.set(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
    c2.set(rb->rbnext->resval.rpoint[0], rb->rbnext->resval.rpoint[1], rb->rbnext->resval.rpoint[2]);
    found = true;
    rb = rb->rbnext;
  }
  return found;
}

}  // namespace

double Tvx_ScaleAtPoint(const std::vector<ScaleArea>& areas, double outside, const AcGePoint3d& p) {
  for (const ScaleArea& a : areas)
    if (a.corner1.x <= p.x && p.x <= a.corner2.x && a.corner1.y <= p.y && p.y <= a.corner2.y) return a.scale;
  return outside;
}

class CFuncMVBSCL : public CDimDragLoop<CDrag> {
 public:
  CFuncMVBSCL(CDrag** current, std::uint32_t options) { BeginJob(current, options); }
  void Run();
  static int OnDragSample(ads_point cursor, ads_matrix matrix);

 private:
  bool LoadScaleAreas();
  double ScaleAt(const AcGePoint3d& p) const { return Tvx_ScaleAtPoint(m_areas, m_dimscale, p); }
  static void Matrix(const AcGePoint3d& base, const AcGePoint3d& target, double k, ads_matrix out);

  double m_dimscale = 1.0;
  std::vector<ScaleArea> m_areas;
  AcGePoint3d m_base;
  double m_baseScale = 1.0, m_targetScale = 1.0;
  bool m_sampled = false;
  int m_lock = 0;
};

bool CFuncMVBSCL::LoadScaleAreas() {
  // A DIMSCALE of 0 would make the factors infinite: it counts as 1.
  m_dimscale = Tvx_GetDimScale();
  resbuf* filter = acutBuildList(RTDXF0, L"LWPOLYLINE", RTNONE);
  ads_name ss = {0, 0};
  int rc = acedSSGet(L"X", nullptr, nullptr, filter, ss);
  acutRelRb(filter);
  if (rc != RTNORM) return false;
  Adesk::Int32 count = 0;
  acedSSLength(ss, &count);
  // The host gives no set when nothing matches.
  if (count == 0) {
    acedSSFree(ss);
    return false;
  }
  resbuf app{};
  app.restype = RTSTR;
  app.resval.rstring = const_cast<TCHAR*>(kAreaApp);
  for (Adesk::Int32 i = 0; i < count; ++i) {
    ads_name name;
    if (acedSSName(ss, i, name) != RTNORM) continue;
    resbuf* data = acdbEntGetX(name, &app);
    if (!data) {
      acutPrintf(L"\nacdbOpenEntity failed");
      continue;
    }
    resbuf* xd = Tvx_FindResbuf(data, -3);
    ScaleArea area{};
    // An area without a usable scale or a complete corner pair is left out.
    if (xd && xd->rbnext) {
      area.scale = ReadAreaScale(xd->rbnext);
      if (area.scale > 0.0 && ReadAreaCorners(xd->rbnext, area.corner1, area.corner2)) m_areas.push_back(area);
    }
    acutRelRb(data);
  }
  acedSSFree(ss);
  return true;
}

void CFuncMVBSCL::Matrix(const AcGePoint3d& base, const AcGePoint3d& target, double k, ads_matrix out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[r][c] = r == c ? (r < 3 ? k : 1.0) : 0.0;
  out[0][3] = target.x - k * base.x;
  out[1][3] = target.y - k * base.y;
  out[2][3] = target.z - k * base.z;
}

int CFuncMVBSCL::OnDragSample(ads_point cursor, ads_matrix matrix) {
  CDocData* data = Dim_GetDocData(nullptr);
  auto* cmd = data ? dynamic_cast<CFuncMVBSCL*>(data->m_pCurCmd) : nullptr;
  if (!cmd) return RTERROR;
  AcGePoint3d at(cursor[0], cursor[1], cursor[2]);
  cmd->BeginSample(at, AcGeMatrix3d::kIdentity, 0);
  ads_point base = {cmd->m_base.x, cmd->m_base.y, cmd->m_base.z};
  bool in = Tvx_IsInAperture(base, cursor);
  if (ShortVar(L"AUTOSNAP") & 8) {
    if (!g_trackSent) {
      Tvx_SendCommandString(L"_TT _NON @\n");
      g_trackSent = g_trackFresh = true;
    }
    if (in && g_trackSent && !g_trackFresh)
      g_trackSent = false;
    else if (!in && g_trackSent)
      g_trackFresh = false;
  } else if (g_trackSent) {
    Tvx_SendCommandString(L"TT NON @\n");
    g_trackSent = false;
  }
  AcGePoint3d p = at;
  if (cmd->m_lock == 1)
    p.y = cmd->m_base.y;
  else if (cmd->m_lock == 2)
    p.x = cmd->m_base.x;
  else if (ShortVar(L"ORTHOMODE") == 1)
    cmd->OrthoPoint(p, cmd->m_base, at);
  cmd->m_targetScale = cmd->ScaleAt(p);
  cmd->m_sampled = true;
  Matrix(cmd->m_base, p, cmd->m_targetScale / cmd->m_baseScale, matrix);
  ads_point from = {cmd->m_base.x, cmd->m_base.y, cmd->m_base.z}, to = {p.x, p.y, p.z};
  if (cmd->m_pPreview) acutRelRb(cmd->m_pPreview);
  cmd->m_pPreview = acutBuildList(RTSHORT, 256, RTPOINT, from, RTPOINT, to, RTNONE);
  cmd->DrawPreview();
  cmd->EndSample(at, AcGeMatrix3d::kIdentity);
  return RTNORM;
}

void CFuncMVBSCL::Run() {
  if (!LoadScaleAreas()) {
    acutPrintf(L"\nTvxACM_Scale Error: ACM異尺ﾃﾞｰﾀの読込みに失敗しました.");
    return;
  }
  ads_name ss = {0, 0};
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return;
  ads_point base;
  if (acedGetPoint(nullptr, L"\n基点を指示: ", base) != RTNORM) {
    acedSSFree(ss);
    return;
  }
  Tvx_UcsToWcs(base, base);
  m_base.set(base[0], base[1], base[2]);
  m_baseScale = ScaleAt(m_base);
  acutPrintf(L"\nsclRet=%f", m_baseScale);
  resbuf last{};
  last.restype = RTPOINT;
  Tvx_WcsToUcs(last.resval.rpoint, base);
  acedSetVar(L"LASTPOINT", &last);
  g_trackSent = g_trackFresh = false;
  m_lock = ClearXYFilter();
  m_sampled = false;
  ads_point target = {0, 0, 0};
  int rc = acedDragGen(ss, Dim_DragPrompt(L"目的点を指示:"), 0, &CFuncMVBSCL::OnDragSample, target);
  Dim_EndDragLoop(*this, target, false);
  if (rc == RTNORM && m_baseScale > 0.0) {
    Tvx_UcsToWcs(target, target);
    AcGePoint3d to(target[0], target[1], target[2]);
    // The scale of the last sample; a point given without any sample takes its own.
    if (!m_sampled) m_targetScale = ScaleAt(to);
    ads_matrix m;
    Matrix(m_base, to, m_targetScale / m_baseScale, m);
    acedXformSS(ss, m);
  }
  acedSSFree(ss);
}

void Cmd_MoveByScale() {
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data) return;
  auto* cmd = new CFuncMVBSCL(&data->m_pCurCmd, 0);
  data->m_pCurCmd = cmd;
  cmd->Run();
  delete cmd;
  if (CDocData* after = Dim_GetDocData(nullptr)) after->m_pCurCmd = nullptr;
}
