// ODRW: real lines and arcs traced over construction geometry from intersection to intersection.
// The user gives the first intersection, then points just before each next one; the element under
// the cursor is searched along for the nearest intersection and the segment is drawn with the
// host's LINE or ARC. Tile 1 draws a free three-point arc, tile 2 takes the last segment back.
#include <cmath>
#include <vector>

#include "cdrag.h"
#include "construct_module.h"
#include "construct_util.h"
#include "odrw_search.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_drafting.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

// The index is the argument of Prompt: 0 and 1 for the chain, 2 and 3 for the two inputs of the
// free arc.
const TCHAR* const kPrompts[] = {L"1点目の交点を指示 :", L"次の交点の手前を指示 :", L"円弧(中点付近の要素)を指示 :",
                                 L"円弧の終点を指示 :"};
const TCHAR kPadding[] = L"                                        \r";

// One state holds at a time. The two requests are set by OnTile and turned back into kTracing by
// the method that serves them.
enum { kFirstPoint = 0, kTracing = 1, kArcRequested = 2, kUndoRequested = 4 };

class CFuncOVW;
CFuncOVW* g_pCurrent = nullptr;

// Returns def when the variable cannot be read or is not a short, so callers need no error path.
int GetShort(const TCHAR* name, int def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT) return def;
  return rb.resval.rint;
}

void SetShort(const TCHAR* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

bool LastEntity(ads_name out) {
  return acdbEntLast(out) == RTNORM;
}

// Run is a loop over m_nState: FirstPoint starts a chain, Trace adds segments, and FreeArc and
// UndoSegment serve the dialog's requests. While Trace drags, the host calls Sampler, which
// searches at the cursor and leaves the segment in m_segment for the click to use. m_ptCurrent is
// the chain's end and m_points holds the earlier ends.
class CFuncOVW : public CDrag {
 public:
  explicit CFuncOVW(std::uint32_t options) {
    m_strDlgKey = L"CMDOVERW";
    BeginJob(reinterpret_cast<CDrag**>(&g_pCurrent), options | 0x58);
    Tvx_FreezeOsMode(0);
  }
  ~CFuncOVW() override { g_pCurrent = nullptr; }

  void Prompt(int index) {
    // Remembered so that InputPrompt repeats the same text on the command line.
    m_nPrompt = index;
    Con_ShowPrompt(kPrompts[index]);
  }
  // The blanks and the carriage return wipe what stands at the start of the command line before
  // the prompt is written there.
  CString InputPrompt() const { return CString(kPadding) + kPrompts[m_nPrompt]; }

  void Run() {
    int flag = 0;
    Tvx_GetPrevCL(&m_nPreviewColor, &flag);
    BYTE autoFlag = 0;
    Tvx_UndoAutoOn(&autoFlag);
    m_points.clear();
    m_nState = kFirstPoint;
    for (;;) {
      g_pCurrent = this;
      TvxDlgModeTileById(2, m_points.empty() ? 0 : 1);
      Tvx_SetRButtonCheck(0);
      ArxCmdStep(0);
      if (m_nState == kFirstPoint) {
        if (!FirstPoint()) {
          // OnTile cancels the input when it asks for an undo, so a failed first point ends the
          // command only if no undo was requested.
          if (m_nState != kUndoRequested) break;
        }
      }
      // When the chain ends the loop starts over, to ask for a new first point. On true the pass
      // goes on, so a request made during the drag is served at once.
      if (m_nState == kTracing && !Trace()) continue;
      if (m_nState == kArcRequested) FreeArc();
      if (m_nState == kUndoRequested) UndoSegment();
    }
    ErasePreview();
    acedRestoreStatusBar();
    Tvx_UndoAutoRestore(autoFlag);
  }

  // The first intersection, with the intersection snap alone.
  bool FirstPoint() {
    Tvx_SetFreezeOsMode(1);
    // The value 32 is the host's bit for the intersection snap. It is set while the user's own
    // snap mode is frozen.
    SetShort(L"OSMODE", 32);
    // At 1, OnTile may cancel the waiting input; it sets 2 when it has done so. At 0 no input may
    // be cancelled.
    m_nRestartAllowed = 1;
    Prompt(0);
    TvxDlgModeTileById(1, 0);
    ads_point pt = {0, 0, 0};
    int rc = acedGetPoint(nullptr, InputPrompt(), pt);
    Tvx_SetFreezeOsMode(0);
    m_nRestartAllowed = 0;
    if (rc != RTNORM) return false;
    acedRestoreStatusBar();
    Tvx_FreezeOsMode(0);
    // The chain is kept in world coordinates and converted whenever a point goes to the host or
    // comes from it.
    m_ptCurrent = Con_UcsToWcs(AcGePoint3d(pt[0], pt[1], pt[2]));
    m_nState = kTracing;
    return true;
  }

  // One segment; false when the chain ends (a new one starts).
  bool Trace() {
    ArxCmdStep(1);
    Prompt(1);
    TvxDlgModeTileById(1, 1);
    m_nRestartAllowed = 1;
    // The search step and window depend on the zoom, so they must be known before the first sample
    // arrives.
    ComputeView();
    Tvx_FreezeOsMode(1);
    m_nSampleLimit = 3;
    m_nSampleCount = m_nSampleLimit;
    m_bDragMode2Start = Tvx_GetDragMode() == 2;
    BeginDrag(L"TvxDragGen", nullptr, false);
    ads_point pt = {0, 0, 0};
    int rc = RTNONE;
    while (m_nSampleCount >= m_nSampleLimit) {
      m_nSampleCount = 0;
      rc = DragGen(m_tmpSS, InputPrompt(), 2, &Sampler, pt);
      if (rc == RTNORM || rc == RTCAN || rc == RTNONE) break;
    }
    EndDrag();
    // Takes over the last sample's outcome and resets the field, so that the next drag cannot
    // inherit it.
    int found = m_nFound;
    m_nFound = -1;
    Tvx_FreezeOsMode(0);
    ErasePreview();
    acedRestoreStatusBar();
    // A drag cancelled by OnTile also fails, so this is tested before rc. True lets Run serve the
    // request with the chain intact.
    bool interrupted = m_nRestartAllowed == 2;
    m_nRestartAllowed = 0;
    if (interrupted) return true;
    if (rc != RTNORM) {
      // The user ended the chain, and the next pass asks for a new first point. m_points is kept,
      // so an undo can still reach back into the earlier chain.
      m_nState = m_nState == kTracing ? kFirstPoint : kTracing;
      return false;
    }
    AcGePoint3d click = Con_UcsToWcs(AcGePoint3d(pt[0], pt[1], pt[2]));
    OdrwSegment segment;
    OdrwElement element;
    bool haveElement = ElementAt(click, &element);
    bool searched = false;
    if (m_bDragMode2Start) {
      // If the last sample found a segment, that one is drawn, just as the preview showed it.
      // Otherwise the search is tried once more at the click itself. With another drag mode no
      // search is made.
      searched = found == 1 ? (segment = m_segment, true) : (haveElement && Search(element, click, &segment));
    } else {
      Tvx_FreezeOsMode(0);
    }
    if (!searched) {
      int osmode = GetShort(L"OSMODE", 0);
      // Above 16383 the host's bit for suspended snaps is set, so 16417 (16384 + 33) counts as
      // off, like 0. With snaps off over an element of kind 2 or 4 nothing is drawn and the chain
      // goes on. With a snap active, such as 33, the click is taken as the end of a straight line.
      if ((osmode == 0 || osmode > 16383) && haveElement && (element.kind == 2 || element.kind == 4)) {
        Con_StatusText(L"交点が見つかりません.");
        return true;
      }
      segment = OdrwSegment();
      segment.start = m_ptCurrent;
      segment.end = click;
    }
    DrawSegment(segment, click);
    return true;
  }

  void DrawSegment(const OdrwSegment& s, const AcGePoint3d& cursor) {
    // The undo group makes the segment a single step, to be closed with the matching E below
    // whether or not drawing succeeded.
    Con_HostCommand(acutBuildList(RTSTR, L"_.UNDO", RTSTR, L"BE", RTNONE));
    AcGePoint3d next = s.end;
    int rc;
    if (s.arc) {
      AcGePoint3d p[3];
      Tvx_OdrwArcPoints(s, cursor, p);
      rc = Con_HostCommand(acutBuildList(RTSTR, L"_.ARC", RT3DPOINT, ConAdsPoint(Con_WcsToUcs(p[0])).v, RT3DPOINT,
                                         ConAdsPoint(Con_WcsToUcs(p[1])).v, RT3DPOINT,
                                         ConAdsPoint(Con_WcsToUcs(p[2])).v, RTNONE));
      // The next start is the first arc point if it is away from the chain's end. If it coincides
      // with the chain's end, s.end stays the next start.
      if (p[0].distanceTo(m_ptCurrent) > 1e-8) next = p[0];
    } else {
      // The empty string at the end closes LINE, which would otherwise go on asking for points.
      rc = Con_HostCommand(acutBuildList(RTSTR, L"_.LINE", RT3DPOINT, ConAdsPoint(Con_WcsToUcs(s.start)).v, RT3DPOINT,
                                         ConAdsPoint(Con_WcsToUcs(s.end)).v, RTSTR, L"", RTNONE));
    }
    Con_FinishHostInput();
    Con_HostCommand(acutBuildList(RTSTR, L"_.UNDO", RTSTR, L"E", RTNONE));
    if (rc == RTNORM) {
      // The old end is saved, not the new one. Drawing from A to B leaves A in m_points and B as
      // the current end, so an undo returns to A.
      m_points.push_back(m_ptCurrent);
      m_ptCurrent = next;
    }
    m_nState = kTracing;
    ads_point last = {m_ptCurrent.x, m_ptCurrent.y, m_ptCurrent.z};
    // The last point goes to the host in user coordinates, so the world values above are replaced.
    AcGePoint3d u = Con_WcsToUcs(m_ptCurrent);
    last[0] = u.x;
    last[1] = u.y;
    last[2] = u.z;
    Tvx_SetLastPoint(last);
  }

  // A free arc through the chain's end, a picked point and an end the user gives.
  void FreeArc() {
    TvxDlgModeTileById(1, 0);
    TvxDlgModeTileById(2, 0);
    Tvx_FreezeOsMode(0);
    Prompt(2);
    int osmode = GetShort(L"OSMODE", 0);
    // Adds the nearest snap, bit 512, to the user's modes: 33 becomes 545. The old value is put
    // back right after the input, before any return.
    SetShort(L"OSMODE", osmode | 0x200);
    ads_point on = {0, 0, 0};
    int rc = acedGetPoint(nullptr, InputPrompt(), on);
    SetShort(L"OSMODE", osmode);
    // Set before the return, so that a cancelled input does not leave the arc request standing and
    // ask again.
    m_nState = kTracing;
    if (rc != RTNORM) return;
    Prompt(3);
    Tvx_SetRButtonCheck(1);
    Con_FinishHostInput();
    Con_HostCommand(acutBuildList(RTSTR, L"_.UNDO", RTSTR, L"BE", RTNONE));
    // With fibers a pause hands the host's ARC the end point; without, the host asks for it itself
    // while the document's record watches for a cancel.
    const bool fiber = acedFiberWorld();
    CDocData* data = fiber ? nullptr : Tvx_ConstructDocData(m_pDoc);
    if (data) data->BeginHostCommand();
    AcGePoint3d start = Con_WcsToUcs(m_ptCurrent);
    // NON before each point keeps running snaps from moving it.
    resbuf* tokens = acutBuildList(RTSTR, L".ARC", RTSTR, L"NON", RT3DPOINT, ConAdsPoint(start).v, RTSTR, L"NON",
                                   RT3DPOINT, on, RTNONE);
    if (fiber) {
      // The pause must be the last token, so it is hung on the end of the finished list.
      resbuf* tail = tokens;
      while (tail && tail->rbnext) tail = tail->rbnext;
      if (tail) tail->rbnext = acutBuildList(RTSTR, L"\\", RTNONE);
    }
    rc = Con_HostCommand(tokens);
    if (fiber) Con_FinishHostInput();
    bool cancelled = data && data->IsHostCommandCancelled();
    if (data) data->EndHostCommand();
    Con_HostCommand(acutBuildList(RTSTR, L"_.UNDO", RTSTR, L"E", RTNONE));
    Tvx_ClearRButton();
    resbuf last{};
    // The host took the end point itself, so it is read back from LASTPOINT. After a failure or
    // cancel, neither the chain's end nor m_points changes, which keeps them in step with what was
    // drawn.
    if (rc == RTNORM && !cancelled && acedGetVar(L"LASTPOINT", &last) == RTNORM) {
      m_points.push_back(m_ptCurrent);
      m_ptCurrent = Con_UcsToWcs(AcGePoint3d(last.resval.rpoint[0], last.resval.rpoint[1], last.resval.rpoint[2]));
    }
  }

  // Takes the last segment back: U until the drawing's last entity changes, at most 20 times.
  void UndoSegment() {
    m_nState = kTracing;
    if (m_points.empty()) return;
    ads_name before{};
    bool had = LastEntity(before);
    for (int i = 0; i < 20; ++i) {
      Con_HostCommand(acutBuildList(RTSTR, L"_.U", RTNONE));
      ads_name now{};
      bool has = LastEntity(now);
      // The last entity has changed if one has appeared or vanished or its name differs. Undo
      // steps that leave it alone are passed over.
      if (has != had || (has && (now[0] != before[0] || now[1] != before[1]))) break;
    }
    // The chain goes back one point even if the 20 tries brought no change.
    m_ptCurrent = m_points.back();
    m_points.pop_back();
    m_nPrompt = m_points.empty() ? 0 : 1;
  }

  // ---- the search ----

  void ComputeView() {
    resbuf rb{};
    double viewSize = 1;
    if (acedGetVar(L"VIEWSIZE", &rb) == RTNORM && rb.restype == RTREAL) viewSize = rb.resval.rreal;
    double sx = 1, sy = 1;
    if (acedGetVar(L"SCREENSIZE", &rb) == RTNORM) {
      sx = rb.resval.rpoint[0];
      sy = rb.resval.rpoint[1];
    }
    // Guards the divisions below; the test also catches a value that is not a number.
    if (!(sy > 0)) sy = 1;
    int pickbox = GetShort(L"PICKBOX", 3);
    // Drawing units per pixel times twice the pick box: a view 1000 high on 500 pixels with a pick
    // box of 3 gives 2 * 3 * 2 = 12.
    m_dStep = viewSize / sy * pickbox * 2;
    AcGePoint3d centre;
    if (acedGetVar(L"VIEWCTR", &rb) == RTNORM) centre.set(rb.resval.rpoint[0], rb.resval.rpoint[1], 0);
    double unit = viewSize / sy;
    // The window is the visible area plus 8 pixels on each side, rounded outwards. With 800 by 500
    // pixels at 2 units each, halfW is 408 * 2 = 816 and halfH is 258 * 2 = 516.
    double halfW = (sx / 2 + 8) * unit, halfH = (sy / 2 + 8) * unit;
    m_ptWinMin.set(std::floor(centre.x - halfW), std::floor(centre.y - halfH), 0);
    m_ptWinMax.set(std::ceil(centre.x + halfW), std::ceil(centre.y + halfH), 0);
    m_ptViewCtrSeen = centre;
    m_dViewSizeSeen = viewSize;
  }

  bool ElementAt(const AcGePoint3d& world, OdrwElement* element) {
    AcGePoint3d u = Con_WcsToUcs(world);
    ads_point pt = {u.x, u.y, u.z};
    ads_name en{};
    ads_matrix xform;
    resbuf* refs = nullptr;
    // The flag 1 makes the host use pt without asking the user. The call also finds entities
    // nested in blocks and may return a list of them, which has to be released here.
    if (acedNEntSelP(nullptr, en, pt, 1, xform, &refs) != RTNORM) return false;
    if (refs) acutRelRb(refs);
    AcDbObjectId id;
    return acdbGetObjectId(id, en) == Acad::eOk && Tvx_OdrwReadElement(id, element);
  }

  bool Search(const OdrwElement& element, const AcGePoint3d& cursor, OdrwSegment* out) {
    return Tvx_OdrwSearch(element, cursor, m_ptCurrent, m_dStep, m_ptWinMin, m_ptWinMax, out);
  }

  // The host takes a plain function, so the object is reached through g_pCurrent.
  static int Sampler(ads_point pt, ads_matrix) {
    CFuncOVW* cmd = g_pCurrent;
    return cmd ? cmd->OnSample(AcGePoint3d(pt[0], pt[1], pt[2])) : RTNONE;
  }

  int OnSample(const AcGePoint3d& ucs) {
    AcGePoint3d cursor = Con_UcsToWcs(ucs);
    resbuf rb{};
    // The user can zoom during the drag, which would leave the step and window wrong for the new
    // scale.
    if (acedGetVar(L"VIEWSIZE", &rb) == RTNORM && rb.resval.rreal != m_dViewSizeSeen) ComputeView();
    ErasePreview();
    // Zero means sampled without a result, 1 means m_segment is valid, and -1 means no sample
    // since the last drag.
    m_nFound = 0;
    OdrwElement element;
    if (ElementAt(cursor, &element) && Search(element, cursor, &m_segment)) {
      m_nFound = 1;
      Tvx_FreezeOsMode(1);
    }
    DrawPreview(cursor);
    return RTNORM;
  }

  // A temporary line to the cursor, or the segment found (an arc as chords).
  void DrawPreview(const AcGePoint3d& cursor) {
    m_preview.clear();
    if (m_nFound != 1) {
      m_preview.push_back(m_ptCurrent);
      m_preview.push_back(cursor);
    } else if (!m_segment.arc) {
      m_preview.push_back(m_segment.start);
      m_preview.push_back(m_segment.end);
    } else {
      AcGePoint3d p[3];
      Tvx_OdrwArcPoints(m_segment, cursor, p);
      double a0 = std::atan2(p[0].y - m_segment.center.y, p[0].x - m_segment.center.x);
      double am = std::atan2(p[1].y - m_segment.center.y, p[1].x - m_segment.center.x);
      double a1 = std::atan2(p[2].y - m_segment.center.y, p[2].x - m_segment.center.x);
      const double twoPi = 2 * 3.14159265358979323846;
      // Brings the difference into the range from 0 up to a full turn, so -90 degrees becomes 270.
      auto ccw = [&](double from, double to) { return std::fmod(std::fmod(to - from, twoPi) + twoPi, twoPi); };
      double sweep = ccw(a0, a1);
      // If the middle point lies beyond the end when going counterclockwise, the arc runs the
      // other way. From 0 to 90 degrees with the middle at 180, the sweep becomes 90 - 360 = -270.
      if (ccw(a0, am) > sweep) sweep -= twoPi;
      for (int i = 0; i <= 16; ++i) {
        double a = a0 + sweep * i / 16;
        m_preview.push_back(m_segment.center + AcGeVector3d(std::cos(a), std::sin(a), 0) * m_segment.radius);
        // The list is read in pairs, so each inner point is stored twice, as the end of one chord
        // and the start of the next. The 17 points become 32 entries, or 16 chords.
        if (i > 0 && i < 16) m_preview.push_back(m_preview.back());
      }
    }
    for (size_t i = 0; i + 1 < m_preview.size(); i += 2) {
      AcGePoint3d a = Con_WcsToUcs(m_preview[i]), b = Con_WcsToUcs(m_preview[i + 1]);
      ads_point from = {a.x, a.y, a.z}, to = {b.x, b.y, b.z};
      acedGrDraw(from, to, m_nPreviewColor, 0);
    }
  }

  void ErasePreview() {
    // The redraw covers the whole viewport, so it is skipped when nothing was drawn.
    if (m_preview.empty()) return;
    m_preview.clear();
    acedRedraw(nullptr, 0);
  }

  void OnTile(int tile) {
    // An arc needs a chain to start from, so it is accepted only while tracing. An undo is also
    // accepted at the first point and replaces a waiting arc request.
    if (tile == 1 && m_nState == kTracing) {
      m_nState = kArcRequested;
    } else if (tile == 2 && m_nState != kUndoRequested) {
      m_nState = kUndoRequested;
    } else {
      return;
    }
    // Moving from 1 to 2 sends one cancel per input and tells Trace where it came from. Otherwise
    // only the state changes, and Run sees it when it next tests it.
    if (m_nRestartAllowed == 1) {
      m_nRestartAllowed = 2;
      Tvx_SendCommandString(L"\x03");
    }
  }

  int m_nState = kFirstPoint;
  int m_nPrompt = 0;
  int m_nRestartAllowed = 0;
  AcGePoint3d m_ptCurrent;
  std::vector<AcGePoint3d> m_points;
  OdrwSegment m_segment;
  int m_nFound = -1;
  double m_dStep = 1;
  AcGePoint3d m_ptWinMin, m_ptWinMax, m_ptViewCtrSeen;
  double m_dViewSizeSeen = 0;
  bool m_bDragMode2Start = true;
  int m_nPreviewColor = 1;
  std::vector<AcGePoint3d> m_preview;
};

void TileCallback(int tile) {
  if (CFuncOVW* cmd = g_pCurrent) cmd->OnTile(tile);
}

}  // namespace

void Tvx_CmdOdrw() {
  auto* cmd = new CFuncOVW(0x50F);
  TvxDlgFpTile(TileCallback);
  cmd->m_nFound = -1;
  thunk_Start_DragFilter(cmd->m_pDoc, cmd);
  cmd->Run();
  thunk_End_DragFilter(cmd->m_pDoc);
  delete cmd;
}
