// TVX_PARA1/PARA2 and TVX_PERP1/PERP2: lines parallel or perpendicular to a picked line, ray or
// construction line; the "2" forms copy the reference's properties and object scale.
#include <cmath>

#include "draw_guide.h"
#include "draw_module.h"
#include "draw_utils.h"
#include "tvx_bind.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_pick.h"
#include "tvx_scale.h"

namespace {

// The mode each family starts a cycle in, kept while the module is loaded.
int g_nParaMode = kTvxGuidePerp;
int g_nPerpMode = kTvxGuidePerp;

AcGePoint3d Ucs(const AcGePoint3d& wcs) {
  ads_point in = {wcs.x, wcs.y, wcs.z}, out;
  Tvx_WcsToUcs(out, in);
  return AcGePoint3d(out[0], out[1], out[2]);
}

class CFuncParallel : public CTvxGuideDrag {
 public:
  CFuncParallel(CDrag** slot, bool perpendicular, bool copy) : m_bPerp(perpendicular), m_bCopy(copy) {
    BeginJob(slot, 0x40B | 9);
  }

  // Each pass takes one reference and draws one line, until a pick or point is refused. The start
  // mode is a reference to the family's own variable and is updated only after a line was drawn,
  // so a cancelled pass leaves it as it was.
  void Run() {
    *m_ppCurrent = this;
    int& kept = m_bPerp ? g_nPerpMode : g_nParaMode;
    for (;;) {
      m_guide.mode = kept;
      int rc = PickReference();
      if (rc != RTNORM) return;
      bool drawn = Cycle();
      Highlight(false);
      if (!drawn) return;
      kept = m_guide.mode;
    }
  }

 private:
  // RTNORM with the reference read; anything else ends the command.
  int PickReference() {
    for (;;) {
      ads_name picked;
      ads_point at;
      int rc = acedEntSel(L"\r基準となる線分または直線を指示: ", picked, at);
      if (rc == RTCAN) return RTCAN;
      if (rc != RTNORM) {
        resbuf err{};
        // ERRNO 7 is what a pick that hit nothing leaves behind, so only that case asks again;
        // Enter and other failures end the command.
        if (acedGetVar(L"ERRNO", &err) == RTNORM && err.restype == RTSHORT && err.resval.rint == 7) continue;
        return RTERROR;
      }
      AcDbEntity* e = nullptr;
      if (acdbGetObjectId(m_refId, picked) != Acad::eOk ||
          acdbOpenAcDbEntity(e, m_refId, AcDb::kForRead) != Acad::eOk) {
        acutPrintf(L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗");
        return RTERROR;
      }
      AcGePoint3d base;
      AcGeVector3d dir;
      bool linear = true;
      if (auto* line = AcDbLine::cast(e)) {
        base = line->startPoint();
        dir = line->endPoint() - base;
      } else if (auto* ray = AcDbRay::cast(e)) {
        base = ray->basePoint();
        dir = ray->unitDir();
      } else if (auto* xline = AcDbXline::cast(e)) {
        base = xline->basePoint();
        dir = xline->unitDir();
      } else {
        linear = false;
      }
      if (!linear) {
        e->close();
        acutPrintf(L"\n直線以外は選択できません");
        continue;
      }
      ReadProperties(e);
      e->close();
      m_ptRefStart = Ucs(base);
      // A direction cannot go through the point conversion alone, as that would bring in the UCS
      // origin; the difference of two converted points is free of it. With the UCS origin at
      // (10,0), base (12,0) and direction (1,0) give (2,0), (3,0) and so (1,0).
      AcGePoint3d tip = Ucs(base + dir);
      m_refDir = tip - m_ptRefStart;
      m_dRefAngle = Tvx_NormalizeAngle(std::atan2(m_refDir.y, m_refDir.x), 6);
      acdbGetAdsName(m_refName, m_refId);
      Highlight(true);
      return RTNORM;
    }
  }

  void ReadProperties(AcDbEntity* e) {
    m_previewLinetype = m_bCopy ? e->linetypeId() : AcDbObjectId();
    m_previewLayer = m_bCopy ? e->layerId() : AcDbObjectId();
    m_nPreviewColor = -1;
    if (!m_bCopy) return;
    m_nPreviewColor = e->colorIndex();
    // 256 is ByLayer, so the layer's own colour is looked up for the preview; if the layer does
    // not open, 256 stays.
    if (m_nPreviewColor == 256) {
      AcDbLayerTableRecord* layer = nullptr;
      if (acdbOpenObject(layer, e->layerId(), AcDb::kForRead) == Acad::eOk) {
        m_nPreviewColor = layer->color().colorIndex();
        layer->close();
      }
    }
  }

  void Highlight(bool on) {
    if (m_refName[0] || m_refName[1]) Tvx_HighlightEntity(m_refName, on ? 1 : 0);
    // Zeroing the name makes a second call without a highlight do nothing.
    if (!on) m_refName[0] = m_refName[1] = 0;
  }

  // The through point (PARA: or a distance and a side); false when the command ends.
  bool ThroughPoint() {
    if (m_bPerp) {
      ads_point p;
      if (acedGetPoint(nullptr, L"\n通る点を指示: ", p) != RTNORM) return false;
      m_guide.through.set(p[0], p[1], p[2]);
      return true;
    }
    for (;;) {
      // 128 lets arbitrary text through, returned as RTKWORD, so a distance can be typed at a
      // point prompt. Text that does not evaluate asks again.
      acedInitGet(128, nullptr);
      ads_point p;
      int rc = acedGetPoint(nullptr, L"\n通る点を指示(または距離を入力): ", p);
      if (rc == RTNORM) {
        m_guide.through.set(p[0], p[1], p[2]);
        return true;
      }
      if (rc != RTKWORD) return false;
      TCHAR text[80] = L"";
      if (acedGetInput(text) != RTNORM) return false;
      double distance = 0;
      if (!Tvx_CalcExpression(text, nullptr, 0, &distance)) continue;
      return SideOfDistance(distance);
    }
  }

  // The through point at the distance, on the side of a picked point.
  bool SideOfDistance(double distance) {
    // Until the side is picked, the guide runs along the reference itself.
    m_guide.through = m_ptRefStart;
    m_guide.dir = m_refDir;
    m_guide.constrained = false;
    ads_point picked;
    BeginDrag(L"TvxDragGen", nullptr, false);
    int rc = acedGetPoint(nullptr, L"\rどちら側に線分を作成しますか？", picked);
    EndDrag();
    if (rc != RTNORM) return false;
    double c = std::cos(m_dRefAngle), s = std::sin(m_dRefAngle);
    double dx = picked[0] - m_ptRefStart.x, dy = picked[1] - m_ptRefStart.y;
    // u is the pick's position along the reference and w its offset to the left of it. For a
    // reference from (0,0) at angle 0, distance 5 and a pick at (3,-2), u = 3, w = -2 and d = -5,
    // which puts the through point at (3,-5).
    double u = dx * c + dy * s;
    double w = dy * c - dx * s;
    // Only the side of the pick sets the sign; a typed minus is ignored, and a pick on the line
    // itself counts as the right side.
    double d = w >= 1e-8 ? std::fabs(distance) : -std::fabs(distance);
    m_guide.through.set(m_ptRefStart.x + u * c - d * s, m_ptRefStart.y + u * s + d * c, m_ptRefStart.z);
    return true;
  }

  bool Cycle() {
    if (!ThroughPoint()) return false;
    // A quarter turn clockwise: (1,0) becomes (0,-1).
    m_guide.dir = m_bPerp ? AcGeVector3d(m_refDir.y, -m_refDir.x, 0) : m_refDir;
    m_guide.constrained = Tvx_IsObliqueAngle(m_dRefAngle);
    AcGePoint3d start, end;
    if (GetGuidePoint(0, L"\r始点を指示: ", nullptr, false, start) != RTNORM) return false;
    if (GetGuidePoint(1, L"\r終点を指示: ", &start, true, end) != RTNORM) return false;
    AcDbEntity* source = nullptr;
    // The reference is opened again only after both points are in, and closed whether or not the
    // append worked, so it is not held open during the prompts.
    if (m_bCopy && acdbOpenAcDbEntity(source, m_refId, AcDb::kForRead) != Acad::eOk) {
      acutPrintf(L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗");
      return false;
    }
    AcDbObjectId added;
    bool ok = AppendLine(start, end, source, &added);
    if (source) source->close();
    if (ok && m_bCopy) {
      TCHAR scale[256] = L"";
      if (Tvx_ReadObjScText(m_refId, scale)) Tvx_SetObjectScale(added, scale, Tvx_GetDimScale());
    }
    return ok;
  }

  bool m_bPerp;
  bool m_bCopy;
  AcDbObjectId m_refId;
  ads_name m_refName = {0, 0};
  AcGePoint3d m_ptRefStart;
  AcGeVector3d m_refDir;
  double m_dRefAngle = 0;
};

}  // namespace

// The two flags are perpendicular and copy; all four commands share the class and the slot
// g_pTvxGuide.
void Tvx_CmdPara1() {
  Tvx_RunDragCommand<CFuncParallel>(&g_pTvxGuide, false, false);
}
void Tvx_CmdPara2() {
  Tvx_RunDragCommand<CFuncParallel>(&g_pTvxGuide, false, true);
}
void Tvx_CmdPerp1() {
  Tvx_RunDragCommand<CFuncParallel>(&g_pTvxGuide, true, false);
}
void Tvx_CmdPerp2() {
  Tvx_RunDragCommand<CFuncParallel>(&g_pTvxGuide, true, true);
}
