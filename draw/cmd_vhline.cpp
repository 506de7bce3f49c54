// TVX_HLINE and TVX_VLINE: lines along the UCS x or y axis through a picked point.
#include "draw_guide.h"
#include "draw_module.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"

namespace {

constexpr double kHalfPi = 1.57079632679489661923;

class CFuncVHLine : public CTvxGuideDrag {
 public:
  CFuncVHLine(CDrag** slot, std::uint32_t options, double angle) : m_dAngle(angle) {
    BeginJob(slot, options | 9);
    m_guide.dir = AcGeVector3d(angle == 0 ? 1 : 0, angle == 0 ? 0 : 1, 0);
  }

  void Run() {
    *m_ppCurrent = this;
    for (;;) {
      ads_point through;
      if (acedGetPoint(nullptr, L"\n通る点を指示: ", through) != RTNORM) return;
      m_guide.through.set(through[0], through[1], through[2]);
      AcGePoint3d start, end;
      if (GetGuidePoint(0, L"\n始点を指示: ", nullptr, false, start) != RTNORM) return;
      if (GetGuidePoint(1, L"\r終点を指示: ", &start, true, end) != RTNORM) return;
      AppendLine(start, end, nullptr, nullptr);
    }
  }

  double m_dAngle;
};

void RunVHLine(double angle) {
  TvxDlgResetDrgmode();
  Tvx_RunDragCommand<CFuncVHLine>(&g_pTvxGuide, 1035u, angle);
}

}  // namespace

void Tvx_CmdHLine() {
  RunVHLine(0);
}

void Tvx_CmdVLine() {
  RunVHLine(kHalfPi);
}
