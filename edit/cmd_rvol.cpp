// TVX_RVOL: the volume of picked profiles turned a full circle about an axis (Pappus: 2π times the
// distance of the section's centroid from the axis times its area), in cubic centimetres.
#include <algorithm>
#include <cmath>

#include "cdrag.h"
#include "edit_commands.h"
#include "edit_hostcmd.h"
#include "lisp_filehelp.h"
#include "work_file.h"
#include "section_profiles.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_exports.h"
#include "tvx_numeric.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Set by Run through m_ppCurrent, and set again after the undo and before the axis is asked.
CDrag* g_pCurrent = nullptr;

void CancelPendingCommand() {
  acedCommandS(RTNONE);
}

class CFuncRVOL : public CDrag {
 public:
  CFuncRVOL() { BeginJob(&g_pCurrent, kDragUsePrompt); }
  int Run();
  double Volume(const std::vector<TvxSectionSegment>& segments, const AcGePoint3d& p1, const AcGePoint3d& p2);

  // Run fills these before it calls Volume, which puts its two work files into m_strTempFolder.
  CString m_strGuiFolder, m_strCfgFolder, m_strTempFolder, m_strDwgFolder, m_strLayer;
};

// The axis from a picked line (its two ends) or construction line and ray (base point and base
// point plus direction): false when the entity cannot be read.
bool AxisOfEntity(const ads_name ent, AcGePoint3d* p1, AcGePoint3d* p2) {
  resbuf* data = acdbEntGet(ent);
  if (!data) return false;
  const resbuf *type = nullptr, *g10 = nullptr, *g11 = nullptr;
  for (const resbuf* rb = data; rb; rb = rb->rbnext) {
    if (rb->restype == 0) type = rb;
    if (rb->restype == 10) g10 = rb;
    if (rb->restype == 11) g11 = rb;
  }
  // Both points are required, so an entity without group 10 or 11 is refused and the outputs stay
  // untouched.
  bool ok = type && g10 && g11;
  if (ok) {
    *p1 = Tvx_EntityPointToUcs(ent, g10);
    if (CString(type->resval.rstring) == L"LINE")
      *p2 = Tvx_EntityPointToUcs(ent, g11);
    else
      *p2 = *p1 + AcGeVector3d(g11->resval.rpoint[0], g11->resval.rpoint[1], g11->resval.rpoint[2]);
  }
  // type, g10 and g11 point into this list, so it is released only after their last use.
  acutRelRb(data);
  return ok;
}

// Picks the figures, collects their segments, takes the drawing back to its state before the
// picking, then asks for the axis and shows the volume. Without figures it goes straight to the
// restoring of the variables at the end.
int CFuncRVOL::Run() {
  *m_ppCurrent = this;
  TvxTokens().Str(L"UNDO").Str(L"BE").Run();
  const TvxSectionFolders folders = Tvx_ReadSectionFolders();
  m_strGuiFolder = folders.gui;
  m_strCfgFolder = folders.cfg;
  m_strTempFolder = folders.temp;
  m_strDwgFolder = folders.dwg;
  m_strLayer = folders.layer;

  TvxResetFigureScale();
  TvxTokens().Str(L"_.UNDO").Str(L"E").Run();
  // This mark is where the UNDO B further down returns to, which takes back what the figure
  // picking did to the drawing.
  TvxTokens().Str(L"_.UNDO").Str(L"M").Run();
  resbuf* saved = TvxSaveSysVars(L"OSMODE PLINETYPE");
  resbuf zero{};
  zero.restype = RTSHORT;
  zero.resval.rint = 0;
  // With 0 the host creates polylines in the old format instead of as lightweight ones. The saved
  // value is put back at the end.
  acedSetVar(L"PLINETYPE", &zero);

  resbuf* figures = TvxPickClosedFigures();
  if (figures) {
    double b = TvxGetFigureScale();
    // A missing or zero scale becomes 1, since the volume is later divided by its cube.
    if (b < 1e-8) b = 1;
    std::vector<TvxSectionSegment> segments;
    // The list holds two nodes per figure, so the walk advances by two. The segments of all
    // figures go into one vector and are treated as a single section with one centroid and one
    // total area. They are copied here because the undo that follows can remove the entities.
    for (const resbuf* f = figures; f && f->rbnext; f = f->rbnext->rbnext) {
      const std::vector<TvxSectionSegment> one = TvxFigureSegments(f, 1);
      segments.insert(segments.end(), one.begin(), one.end());
    }
    if (Tvx_UndoMarks() > 0) {
      TvxTokens().Str(L"_.UNDO").Str(L"B").Run();
      TvxInvokeRedraw();
      TvxTokens().Str(L"REGEN").Run();
    }
    *m_ppCurrent = this;
    AcDbObjectId id;
    double picked[3] = {0, 0, 0};
    // Bit 1 of the result means an object was picked and its id is valid, bit 2 that a free point
    // was given. If neither is set, no volume is calculated and no message appears.
    const int pick = TvxEntSelPoint(nullptr, L"回転軸の1点目､または軸となるｵﾌﾞｼﾞｪｸﾄを指示 :", L"回転軸の1点目を指示 :", 25,
                                    &id, picked, nullptr);
    bool haveVolume = false;
    double volume = -1;
    if (pick & 1) {
      ads_name ent;
      if (acdbGetAdsName(ent, id) == Acad::eOk) {
        // Mode 4 takes the highlighting off the picked axis.
        acedRedraw(ent, 4);
        AcGePoint3d p1, p2;
        volume = AxisOfEntity(ent, &p1, &p2) ? Volume(segments, p1, p2) : -1;
        haveVolume = true;
      }
    } else if (pick & 2) {
      ads_point base = {picked[0], picked[1], picked[2]}, second;
      if (acedGetPoint(base, L"\n回転軸の2点目を指示 :", second) == RTNORM) {
        volume = Volume(segments, AcGePoint3d(base[0], base[1], base[2]), AcGePoint3d(second[0], second[1], second[2]));
        haveVolume = true;
      }
    }
    if (haveVolume) {
      TCHAR text[64] = L"";
      // Lengths drawn at scale b make the volume b cubed times too large: at b = 2, a calculated
      // 80 is shown as 10.
      Tvx_RToS(volume / (b * b * b), 2, 8, text, 64);
      CString message;
      message.Format(L"回転体体積=%s[立方cm]", text);
      acedAlert(message);
    }
  }
  // The variables are restored from this list, so it is released only afterwards.
  TvxRestoreSysVars(saved);
  acutRelRb(saved);
  acutRelRb(figures);
  CancelPendingCommand();
  TvxTokens().Str(L"UNDO").Str(L"E").Run();
  acedRestoreStatusBar();
  TvxDlgUnload();
  return RTNORM;
}

// Hands the section to Tvxads_Grav through a text file and reads centroid and area back from a
// second one. Returns -1 when a file cannot be opened or the call fails, otherwise a value of zero
// or more.
double CFuncRVOL::Volume(const std::vector<TvxSectionSegment>& segments, const AcGePoint3d& p1,
                         const AcGePoint3d& p2) {
  acutPrintf(L"\n計算中!");
  CString in, out;
  in.Format(L"%s\\inrt.dat", (LPCTSTR)m_strTempFolder);
  out.Format(L"%s\\inrt.ret", (LPCTSTR)m_strTempFolder);
  FILE* f = Tvx_OpenWorkFile(in, L"w");
  if (f == nullptr) return -1;
  for (const TvxSectionSegment& s : segments) {
    // One number per line, five lines per segment in this fixed order; two segments make ten
    // lines.
    for (double v : {s.x1, s.y1, s.x2, s.y2, s.bulge}) {
      TCHAR text[64] = L"";
      acdbRToS(v, 2, 15, text);
      fwprintf(f, L"%s\n", text);
    }
  }
  // Ctrl+Z, the old end-of-file mark of text files.
  fputwc(0x1A, f);
  fclose(f);

  // The function writes over the claimed name: one planted by another user is never handed to it.
  if (!Tvx_ClaimWorkFile(out)) return -1;
  resbuf* args = acutBuildList(RTSTR, L"Tvxads_Grav", RTSTR, (LPCTSTR)in, RTSTR, (LPCTSTR)out, 0);
  resbuf* result = nullptr;
  const int rc = acedInvoke(args, &result);
  // Both lists are released before rc is tested, so the failure path needs no cleanup of its own.
  acutRelRb(result);
  acutRelRb(args);
  if (rc != RTNORM) {
    acutPrintf(L"\nTvxｴﾗｰ:Tvxads_Grav の呼び出しに失敗しました.");
    return -1;
  }
  FILE* r = Tvx_OpenWorkFile(out, L"r");
  if (r == nullptr) return -1;
  double values[3] = {0, 0, 0};
  for (double& v : values) {
    TCHAR line[256] = L"";
    // If the file is too short, the remaining values stay 0; a missing area therefore gives a
    // volume of 0.
    if (fgetws(line, 255, r) == nullptr) break;
    CString text(line);
    text.TrimRight();
    v = _wtof(text);
  }
  fclose(r);
  const double gx = values[0], gy = values[1], area = values[2];
  // atan2 also copes with a vertical axis, where a slope would divide by zero. Two equal points
  // give angle 0, that is, a horizontal axis through p1.
  const double angle = std::atan2(p2.y - p1.y, p2.x - p1.x);
  // The centroid's second coordinate in a frame turned to the axis: its signed distance.
  const double d = -(gx - p1.x) * std::sin(angle) + (gy - p1.y) * std::cos(angle);
  // The side of the axis does not matter, hence fabs. Dividing by 1000 turns cubic millimetres
  // into cubic centimetres: area 100 at distance 20 gives about 12566, shown as 12.57 at scale 1.
  return std::fabs(d) * 2 * kPi * area / 1000;
}

}  // namespace

// Returns 0, the same as no pick, when the export cannot be bound.
int TvxEntSelPoint(const double* base, const TCHAR* prompt1, const TCHAR* prompt2, int kinds, AcDbObjectId* id,
                   double* point, TCHAR* keyword) {
  auto fn = reinterpret_cast<PFN_dll_tvx_entselp>(Tvx_BindExport(L"TvxDll.arx", "dll_tvx_entselp", nullptr));
  return fn ? fn(base, prompt1, prompt2, kinds, id, point, keyword) : 0;
}

void Tvx_CmdRvol() {
  // Keeps the user from switching drawings while the picks run. Run has a single exit, so
  // activation is enabled again after it.
  acDocManager->disableDocumentActivation();
  auto* work = new CFuncRVOL();
  work->Run();
  delete work;
  acDocManager->enableDocumentActivation();
}
