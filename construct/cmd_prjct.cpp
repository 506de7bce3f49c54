// PRJCT: a source base point, the matching target base point, then one projection line in the
// target view for every further point of the source view, made with the host's XLINE.
#include "cmd_prjct.h"

#include "cdrag.h"
#include "construct_module.h"
#include "construct_util.h"
#include "tvx_dlgdriver.h"
#include "tvx_draftline.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

// Indexed by the step in Run, which counts from 1; the empty first entry keeps the numbers
// aligned.
const TCHAR* const kPrompts[] = {L"", L"元図形の基点を指示 :", L"投影先の基点を指示 :", L"投影元の参照点を指示 :"};

class CFuncTOUEI;
CFuncTOUEI* g_pCurrent = nullptr;

class CFuncTOUEI : public CDrag {
 public:
  explicit CFuncTOUEI(std::uint32_t options) {
    m_strDlgKey = L"CMDTOUEI";
    BeginJob(reinterpret_cast<CDrag**>(&g_pCurrent), options);
    m_nDirection = Tvx_ConstructStorage().prjctDirection;
  }
  ~CFuncTOUEI() override {
    Tvx_ConstructStorage().prjctDirection = m_nDirection;
    g_pCurrent = nullptr;
  }

  // Two tile groups show the same direction: for 1, tiles 2 and 6 are set. TileCallback maps
  // either one back to 1, so both groups stay in step.
  void ShowDirection() {
    TvxDlgSetTileById(m_nDirection + 1, 1);
    TvxDlgSetTileById(m_nDirection + 5, 1);
  }

  // Step 1 takes the source base and marks it, step 2 takes the target base and draws a line
  // through it, and step 3 repeats for each reference point until the point input returns
  // something other than RTNORM.
  void Run() {
    ShowDirection();
    CAutoDraft autoDraft(false);
    CTvxDraftInfo draft(m_pDoc);
    draft.Reset();
    draft.Init();
    int step = 1;
    g_pCurrent = this;
    AcGePoint3d source, target;
    AcDbObjectId marker;
    for (;;) {
      ArxCmdSetText(kPrompts[step]);
      CString prompt;
      prompt.Format(L"\n%s", kPrompts[step]);
      ads_point pt = {0, 0, 0};
      if (acedGetPoint(nullptr, prompt, pt) != RTNORM) break;
      AcGePoint3d p(pt[0], pt[1], pt[2]);
      bool hojo = draft.GetHojoMode() != 0;
      if (hojo) draft.Begin();
      if (step == 1) {
        source = p;
        marker = PlaceMarker(p);
        step = 2;
      } else {
        AcGePoint3d through = p;
        // At step 2 the line runs through the target base itself. These angles match the table in
        // Tvx_PrjctTransfer, which supplies them from step 3 on.
        double angle = (m_nDirection % 2 == 0) ? 90.0 : 0.0;
        if (step == 2)
          target = p;
        else
          Tvx_PrjctTransfer(m_nDirection, source, target, p, &through, &angle);
        Con_HostCommand(acutBuildList(RTSTR, L"XLINE", RTSTR, L"A", RTREAL, angle, RTSTR, L"NON", RT3DPOINT,
                                      ConAdsPoint(through).v, RTSTR, L"", RTNONE));
        Con_FinishHostInput();
        step = 3;
      }
      if (hojo) draft.End();
      g_pCurrent = this;
    }
    if (!marker.isNull()) {
      ads_name en;
      if (acdbGetAdsName(en, marker) == Acad::eOk) acdbEntDel(en);
    }
    acedRestoreStatusBar();
    Tvx_ShowLastPoint();
    TvxDlgUnload();
  }

  // A circled point at the source base, removed when the command ends; the point style is the
  // user's again afterwards.
  AcDbObjectId PlaceMarker(const AcGePoint3d& p) {
    resbuf mode{}, size{};
    // Only a variable that was read is restored, so a failed read never writes back an empty
    // resbuf.
    bool haveMode = acedGetVar(L"PDMODE", &mode) == RTNORM;
    bool haveSize = acedGetVar(L"PDSIZE", &size) == RTNORM;
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = 33;
    acedSetVar(L"PDMODE", &rb);
    rb.restype = RTREAL;
    rb.resval.rreal = 0.0;
    acedSetVar(L"PDSIZE", &rb);
    Tvx_SetFreezeSnapLock(1);
    ads_name before{};
    bool hadLast = acdbEntLast(before) == RTNORM;
    int rc = Con_HostCommand(acutBuildList(RTSTR, L"POINT", RTSTR, L"NON", RT3DPOINT, ConAdsPoint(p).v, RTNONE));
    Con_FinishHostInput();
    Tvx_SetFreezeSnapLock(0);
    if (haveMode) acedSetVar(L"PDMODE", &mode);
    if (haveSize) acedSetVar(L"PDSIZE", &size);
    AcDbObjectId id;
    ads_name last{};
    // If POINT returned normally but added nothing, the last entity would be an older object, and
    // Run would erase it at the end as the marker. Comparing the names before and after prevents
    // this and leaves the id null.
    if (rc == RTNORM && acdbEntLast(last) == RTNORM && !(hadLast && last[0] == before[0] && last[1] == before[1]))
      acdbGetObjectId(id, last);
    return id;
  }

  int m_nDirection = 0;
};

void TileCallback(int tile) {
  CFuncTOUEI* cmd = g_pCurrent;
  if (!cmd) return;
  // Tile 6 gives 5 % 4 = 1. Adding 4 keeps the result within 0 to 3 for a tile below 1 as well: 0
  // gives 3.
  cmd->m_nDirection = ((tile - 1) % 4 + 4) % 4;
  cmd->ShowDirection();
}

}  // namespace

// Each direction carries the offset along one source axis into the target view. With s (10,20), t
// (100,50) and p (15,27), direction 0 gives (107,50) at 90 degrees, a vertical line, and direction
// 3 gives (100,45) at 0 degrees. z is taken from t.
void Tvx_PrjctTransfer(int direction, const AcGePoint3d& s, const AcGePoint3d& t, const AcGePoint3d& p,
                       AcGePoint3d* out, double* angle) {
  struct Row {
    double xFromY, yFromX, angle;  // signs of the offsets carried over, the line's angle
  };
  static const Row kRows[4] = {{1, 0, 90}, {0, 1, 0}, {-1, 0, 90}, {0, -1, 0}};
  const Row& r = kRows[((direction % 4) + 4) % 4];
  *out = AcGePoint3d(t.x + r.xFromY * (p.y - s.y), t.y + r.yFromX * (p.x - s.x), t.z);
  *angle = r.angle;
}

void Tvx_CmdPrjct() {
  auto* cmd = new CFuncTOUEI(0x59);
  TvxDlgFpTile(TileCallback);
  cmd->Run();
  delete cmd;
}
