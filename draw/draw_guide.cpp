#include "draw_guide.h"

#include <cmath>

#include "draw_output.h"
#include "draw_utils.h"
#include "tvx_drafting.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

CDrag* g_pTvxGuide = nullptr;

namespace {

constexpr double kHalfPi = 1.57079632679489661923;
const TCHAR kStartPrompt[] = L"\r始点を指示 (拘束{H=水平/V=垂直/P=直交})<現在=%s>: ";
const TCHAR kEndPrompt[] = L"\r終点を指示 (拘束{H=水平/V=垂直/P=直交})<現在=%s>: ";
const TCHAR* const kModeLetters[] = {L"P", L"H", L"V"};

CTvxGuideDrag* Current() {
  return static_cast<CTvxGuideDrag*>(g_pTvxGuide);
}

int Sampler(ads_point point, ads_matrix) {
  CTvxGuideDrag* work = Current();
  AcGePoint3d p(point[0], point[1], point[2]);
  AcGeMatrix3d m;
  if (!work || !work->BeginSample(p, m, 0)) return RTERROR;
  work->EndSample(p, m);
  return RTNORM;
}

bool KeyFilter(MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return false;
  CTvxGuideDrag* work = Current();
  return work && work->OnModeKey(static_cast<int>(msg->wParam));
}

CString GuidePrompt(int step, int mode) {
  CString text;
  text.Format(step == 0 ? kStartPrompt : kEndPrompt, kModeLetters[mode]);
  return text;
}

int CurrentColor() {
  return Tvx_DrawCurrentColor();
}

AcGePoint3d Wcs(const AcGePoint3d& ucs) {
  return Tvx_DrawToWcs(ucs);
}

AcGePoint3d Ucs(const AcGePoint3d& wcs) {
  return Tvx_DrawToUcs(wcs);
}

}  // namespace

bool TvxGuideLine::Project(const AcGePoint3d& cursor, AcGePoint3d& out) const {
  double len2 = dir.x * dir.x + dir.y * dir.y;
  if (len2 <= 0) return false;
  if (!constrained || mode == kTvxGuidePerp) {
    double t = ((cursor.x - through.x) * dir.x + (cursor.y - through.y) * dir.y) / len2;
    out.set(through.x + t * dir.x, through.y + t * dir.y, through.z);
    return true;
  }
  if (mode == kTvxGuideHorz) {
    if (std::fabs(dir.y) < 1e-12) return false;
    out.set((cursor.y - through.y) * dir.x / dir.y + through.x, cursor.y, through.z);
    return true;
  }
  if (std::fabs(dir.x) < 1e-12) return false;
  out.set(cursor.x, (cursor.x - through.x) * dir.y / dir.x + through.y, through.z);
  return true;
}

bool Tvx_IsObliqueAngle(double angle) {
  double r = std::fmod(angle, kHalfPi);
  if (r < 0) r += kHalfPi;
  return !(std::fabs(r) <= 1e-6 || std::fabs(kHalfPi - r) <= 1e-6);
}

void CTvxGuideDrag::EndSample(const AcGePoint3d&, const AcGeMatrix3d&) {
  m_ptLast = m_ptCur;
}

void CTvxGuideDrag::OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) {
  if (m_nPreview != 1 || !draw || !m_bDragMode2) return;
  AcGePoint3d projected;
  if (!m_guide.Project(Ucs(point), projected)) return;
  AcDbPolyline line(2);
  AcGePoint3d to = Wcs(projected);
  line.addVertexAt(0, AcGePoint2d(m_ptPreviewBase.x, m_ptPreviewBase.y));
  line.addVertexAt(1, AcGePoint2d(to.x, to.y));
  int color = m_nPreviewColor >= 0 ? m_nPreviewColor : CurrentColor();
  line.setColorIndex(static_cast<Adesk::UInt16>(color));
  AcDbObjectId linetype = m_previewLinetype.isNull() ? Tvx_GetCurrentLinetypeId() : m_previewLinetype;
  if (!linetype.isNull()) line.setLinetype(linetype);
  draw->subEntityTraits().setColor(static_cast<Adesk::UInt16>(color));
  draw->geometry().draw(&line);
}

bool CTvxGuideDrag::OnModeKey(int key) {
  int mode = key == 'H' || key == 'h' ? kTvxGuideHorz : key == 'V' || key == 'v' ? kTvxGuideVert
                                                      : key == 'P' || key == 'p' ? kTvxGuidePerp
                                                                                 : -1;
  if (mode < 0 || !m_guide.constrained) return false;
  m_guide.mode = mode;
  acutPrintf(L"%s", static_cast<const TCHAR*>(GuidePrompt(m_nStep, mode)));
  return true;
}

int CTvxGuideDrag::GetGuidePoint(int step, const TCHAR* plainPrompt, const AcGePoint3d* base, bool preview,
                                 AcGePoint3d& projected) {
  m_nStep = step;
  ads_point picked;
  int rc = RTNORM;
  if (m_guide.constrained || preview) {
    CString prompt = m_guide.constrained ? GuidePrompt(step, m_guide.mode) : CString(plainPrompt);
    if (m_guide.constrained) acedRegisterFilterWinMsg(&KeyFilter);
    for (;;) {
      BeginDrag(L"TvxDragGen", base, false);
      if (base) m_ptPreviewBase = Wcs(*base);
      m_nPreview = preview && base ? 1 : -1;
      rc = DragGen(m_tmpSS, prompt, 0, &Sampler, picked);
      m_nPreview = -1;
      EndDrag();
      // A drag that ended on the sampler's cadence without a point is taken up again.
      if (rc == RTNONE && m_nSampleCount >= m_nSampleLimit) continue;
      break;
    }
    if (m_guide.constrained) acedRemoveFilterWinMsg(&KeyFilter);
  } else {
    rc = acedGetPoint(nullptr, plainPrompt, picked);
  }
  if (rc != RTNORM) return rc;
  Tvx_SetLastPoint(picked);
  AcGePoint3d point(picked[0], picked[1], picked[2]);
  AcGePoint3d result = point;
  m_guide.Project(point, result);
  projected = result;
  return RTNORM;
}

bool CTvxGuideDrag::AppendLine(const AcGePoint3d& start, const AcGePoint3d& end, AcDbEntity* source,
                               AcDbObjectId* id) {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  if (!db) return false;
  auto* line = new AcDbLine(Wcs(start), Wcs(end));
  line->setDatabaseDefaults(db);
  if (source) line->setPropertiesFrom(source);
  AcDbBlockTable* table = nullptr;
  AcDbBlockTableRecord* space = nullptr;
  bool ok = false;
  if (db->getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
    if (table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite) == Acad::eOk) {
      AcDbObjectId added;
      ok = space->appendAcDbEntity(added, line) == Acad::eOk;
      if (ok && id) *id = added;
      space->close();
    }
    table->close();
  }
  if (ok)
    line->close();
  else
    delete line;
  return ok;
}
