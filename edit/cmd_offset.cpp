/*
 * Offsets one picked object after another with the host's OFFSET, either by each distance in a
 * list or through a point. Run loops over the passes: it gets a distance if none is listed, gets
 * the object, then lets PolylineStep and SideStep work on it. The dialog callbacks arrive while a
 * pick is waiting; they change the settings, record the reason in m_nWait and cancel the pick, and
 * the loop then reads m_nWait before the pick's own result. Settings pass from one command to the
 * next through g_memory and the configuration.
 */
#include "cmd_offset.h"

#include <cwchar>

#include "edit_commands.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

namespace {

CDrag* g_pCurrent = nullptr;

CFuncOFFSET* Current() {
  return static_cast<CFuncOFFSET*>(g_pCurrent);
}

// Character 3 is Ctrl+C, which cancels the input the host is waiting for.
const TCHAR kCancel[] = {3, 0};
const TCHAR kFull[] = L"\n入力項目は 128 個までです";

// Indexed by m_nStep. Entry 5 is a message about block references rather than a prompt, so
// ShowStep is not called with it.
const TCHAR* const kSteps[7] = {
    L"間隔(正の数)を入力 :",
    L"基準になる図形を指示 :",
    L"ﾎﾟﾘﾗｲﾝ化するｵﾌﾞｼﾞｪｸﾄを選択 :",
    L"ｵﾌｾｯﾄする側を指示 :",
    L"第1要素に結合する要素を指示 :",
    L"この図形は複合図形なので分解する必要があります.",
    L"通過点を指示 :",
};

// Kept while the module is loaded and no command runs.
struct OffsetMemory {
  int keepList = 0;
  int through = 0;
  int count = 0;
  TCHAR text[CFuncOFFSET::kMaxDistances][40] = {};
  double distance[CFuncOFFSET::kMaxDistances] = {};
};
OffsetMemory g_memory;

void EndHostCommand() {
  resbuf none{};
  none.restype = RTNONE;
  acedCmdS(&none);
}

// Tells a missed pick from an empty answer after acedEntSel, which returns an error for both: 7
// means nothing was under the cursor, 52 means Enter was pressed.
int ErrNo() {
  resbuf rb{};
  return acedGetVar(L"ERRNO", &rb) == RTNORM && rb.restype == RTSHORT ? rb.resval.rint : 0;
}

int OnTextCallback(int item, const TCHAR* text) {
  CFuncOFFSET* work = Current();
  if (!work) return 0;
  work->OnDialogText(item, text);
  return 1;
}
void OnTileCallback(int tile) {
  if (CFuncOFFSET* work = Current()) work->OnDialogTile(tile);
}

}  // namespace

// Takes up what the previous command's destructor stored. The list is copied even when it is not
// to be kept; Run drops it in that case.
CFuncOFFSET::CFuncOFFSET() {
  m_strDlgKey = L"CMDOFFSET";
  BeginJob(&g_pCurrent, kDragCmdDialog | kDragCmdLineCoord);
  m_bKeepList = g_memory.keepList;
  m_bThrough = g_memory.through;
  m_nCount = g_memory.count;
  for (int i = 0; i < m_nCount; ++i) {
    std::wcscpy(m_szText[i], g_memory.text[i]);
    m_dDistance[i] = g_memory.distance[i];
  }
  m_bPolyline = Tvx_GetCfgCurInt(L"OFFSETPOLYON", 0);
}

CFuncOFFSET::~CFuncOFFSET() {
  g_memory.keepList = m_bKeepList;
  g_memory.through = m_bThrough;
  g_memory.count = m_nCount;
  for (int i = 0; i < m_nCount; ++i) {
    std::wcscpy(g_memory.text[i], m_szText[i]);
    g_memory.distance[i] = m_dDistance[i];
  }
  Tvx_SetCfgCurInt(L"OFFSETPOLYON", m_bPolyline);
}

// The type name is in the group with code 0, so the search stops there, and its place in the table
// plus one is the result: SPLINE at index 2 gives 3. An entity that cannot be read has an empty
// list and gives 0.
int CFuncOFFSET::GetObjectKind(const ads_name entity) {
  resbuf* list = acdbEntGet(entity);
  int kind = 0;
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype != 0 || !rb->resval.rstring) continue;
    CString name = rb->resval.rstring;
    const TCHAR* const names[] = {L"LWPOLYLINE", L"POLYLINE", L"SPLINE", L"ELLIPSE", L"INSERT"};
    for (int i = 0; i < 5; ++i)
      if (name.CompareNoCase(names[i]) == 0) kind = i + 1;
    break;
  }
  acutRelRb(list);
  return kind;
}

void CFuncOFFSET::ShowStep(int step) {
  m_nStep = step;
  ArxCmdSetText(kSteps[step]);
}

void CFuncOFFSET::EnableDistanceItems() {
  int on = m_bThrough ? 0 : 1;
  TvxDlgModeTextById(2, on, 0);
  TvxDlgModeTileById(1, on);
  TvxDlgModeTileById(2, on);
  TvxDlgModeCmbList(1, on);
}

// Text beyond 39 characters is cut, but the value stays that of the whole expression. The list box
// receives the cut text too, so a later removal by text still finds the entry.
bool CFuncOFFSET::AddDistance(const TCHAR* text, double value) {
  if (m_nCount >= kMaxDistances) {
    acutPrintf(kFull);
    return false;
  }
  std::wcsncpy(m_szText[m_nCount], text, 39);
  m_szText[m_nCount][39] = L'\0';
  m_dDistance[m_nCount] = value;
  TvxDlgAddCmbList(1, m_szText[m_nCount]);
  ++m_nCount;
  return true;
}

// The state is set before the cancel goes out, because the waiting pick returns the same failure
// as for the user's own Esc and m_nWait is what tells the two apart.
void CFuncOFFSET::Interrupt(int state) {
  m_nWait = state;
  Tvx_SendCommandString(kCancel);
}

// Item 2 is the distance field and item 101 a removal from the list. An expression that cannot be
// calculated is ignored and stays in the field.
void CFuncOFFSET::OnDialogText(int item, const TCHAR* text) {
  if (item == 2) {
    double value = 0.0;
    TCHAR result[64] = L"";
    if (text && *text && Tvx_CalcExpression(text, result, 64, &value)) {
      if (AddDistance(text, value)) {
        TvxDlgSetTextById(2, L"");
        TvxDlgSetFocusTextById(2, 1);
        if (m_nWait == 1) Interrupt(2);
      }
    }
  } else if (item == 101 && text) {
    // Closes the gaps in place and removes every entry with the same text. With 5, 10, 5 and the
    // text 5, only 10 moves to index 0, kept ends at 1, and the list box gets two delete calls.
    int kept = 0;
    for (int i = 0; i < m_nCount; ++i) {
      if (std::wcscmp(m_szText[i], text) == 0) continue;
      if (kept != i) {
        std::wcscpy(m_szText[kept], m_szText[i]);
        m_dDistance[kept] = m_dDistance[i];
      }
      ++kept;
    }
    for (int removed = m_nCount - kept; removed > 0; --removed) TvxDlgDelCmbListById(1, text);
    m_nCount = kept;
    if (m_nCount == 0) TvxDlgSetFocusTextById(1, 1);
  }
  if (m_nCount == 0) {
    ShowStep(0);
    acutPrintf(L"\n%s", kSteps[0]);
  }
}

// Changes that affect the waiting pick interrupt it with a state saying where to resume. Tile 1
// only records the request, since the measuring needs picks of its own, which Run starts once the
// current one has returned.
void CFuncOFFSET::OnDialogTile(int tile) {
  switch (tile) {
    case 1:
      if (m_bRefRequest) return;
      m_bRefRequest = 1;
      TvxDlgModeTileById(1, 0);
      if (m_nWait == 1) Interrupt(2);
      return;
    case 2:
      TvxDlgClrCmbList(1);
      TvxDlgSetFocusTextById(2, 1);
      m_nCount = 0;
      if (m_nWait == 1) Interrupt(2);
      return;
    case 3:
      m_bPolyline = !m_bPolyline;
      if (m_nWait == 3) Interrupt(4);
      return;
    case 4:
      m_bKeepList = !m_bKeepList;
      return;
    case 5:
      m_bThrough = !m_bThrough;
      EnableDistanceItems();
      // While a distance is being measured m_nWait is 0, so that case is recognised by
      // m_bRefRequest and its pick is cancelled without a state.
      if (m_nWait == 1) Interrupt(2);
      else if (m_nWait == 3) Interrupt(5);
      else if (m_bRefRequest) Tvx_SendCommandString(kCancel);
      return;
    default:
      return;
  }
}

void CFuncOFFSET::ReferenceDistance() {
  if (m_nCount >= kMaxDistances) {
    acutPrintf(kFull);
  } else {
    const TCHAR* first = L"(距離参照中)1点目を指示 :";
    const TCHAR* second = L"(距離参照中)2点目を指示 :";
    ArxCmdSetText(first);
    acutPrintf(L"\n%s", first);
    ads_point p1;
    double distance = 0.0;
    int rc = acedGetPoint(nullptr, L"", p1);
    if (rc == RTNORM) {
      ArxCmdSetText(second);
      acutPrintf(L"\n%s", second);
      rc = acedGetDist(p1, L"", &distance);
    }
    if (rc == RTNORM) {
      // Measured in the drawing, listed in paper units.
      double factor = Tvx_GetCurScaleFactor();
      // With a factor of 50, a measured 500 is listed as 10, and OffsetByDistances multiplies it
      // back to 500. Both places skip a factor near zero, so they stay in agreement.
      if (factor > 1e-8) distance /= factor;
      TCHAR text[40] = L"";
      Tvx_RToS(distance, -1, 10, text, 40);
      AddDistance(text, distance);
    }
  }
  m_bRefRequest = 0;
  ShowStep(m_nStep);
}

void CFuncOFFSET::Release() {
  if (!m_bHeld) return;
  Tvx_HighlightEntity(m_base, 0);
  m_bHeld = false;
}

// kSide means the held object is ready to be offset, kPass that it was given up and another is to
// be picked, kEnd that the command stops.
CFuncOFFSET::Next CFuncOFFSET::PolylineStep() {
  if (!m_bPolyline) return Next::kSide;
  // Stays disabled until Run starts the next pass, so polyline mode cannot be switched off while
  // this object is being worked on.
  TvxDlgModeTileById(3, 0);
  int kind = GetObjectKind(m_base);
  if (kind == 5) {
    acutPrintf(L"\n%s", kSteps[5]);
    if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(kSteps[5]);
    Release();
    return Next::kPass;
  }
  if (kind != 0) return Next::kSide;
  ShowStep(2);
  acutPrintf(L"\n");
  ads_name ss;
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) {
    Release();
    return Next::kPass;
  }
  // The y accepts PEDIT's offer to turn a line or arc into a polyline. An object that already is a
  // polyline gets no such question, which is why only kind 0 comes this far. The empty string ends
  // the join selection and x leaves PEDIT.
  Tvx_HighlightEntity(m_base, 0);
  int rc = acedCommandS(RTSTR, L".pedit", RTENAME, m_base, RTSTR, L"y", RTSTR, L"j", RTPICKS, ss, RTSTR, L"", RTSTR,
                        L"x", RTNONE);
  acedSSFree(ss);
  EndHostCommand();
  // The picked object may have been replaced by the joined polyline, so its name is given up first
  // and the newest entity is held instead.
  m_bHeld = false;
  if (rc != RTNORM || !Tvx_EntLast(m_base)) return Next::kEnd;
  m_bHeld = true;
  Tvx_HighlightEntity(m_base, 1);
  return Next::kSide;
}

void CFuncOFFSET::OffsetByDistances(const ads_point point) {
  EndHostCommand();
  double factor = Tvx_GetCurScaleFactor();
  // Every OFFSET starts from m_base and not from the previous result: distances 5 and 10 give
  // copies at 5 and 10, not at 5 and 15.
  for (int i = 0; i < m_nCount; ++i) {
    double d = m_dDistance[i];
    if (factor > 1e-8) d *= factor;
    acedCommandS(RTSTR, L".offset", RTREAL, d, RTENAME, m_base, RTPOINT, point, RTSTR, L"", RTNONE);
  }
}

void CFuncOFFSET::OffsetThrough(const ads_point point) {
  acedCommandS(RTSTR, L".offset", RTSTR, L"T", RTENAME, m_base, RTPOINT, point, RTSTR, L"", RTNONE);
  ads_name result;
  AcDbObjectId id;
  AcDbCurve* curve = nullptr;
  if (!Tvx_EntLast(result) || acdbGetObjectId(id, result) != Acad::eOk ||
      acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk) {
    acedAlert(L"ｵﾌﾞｼﾞｪｸﾄをｵｰﾌﾟﾝできません");
    return;
  }
  ads_point wcs;
  // The picked point is in the user coordinate system, but curves are measured in world
  // coordinates.
  Tvx_UcsToWcs(wcs, point);
  AcGePoint3d target(wcs[0], wcs[1], wcs[2]), closest;
  bool off = curve->getClosestPointTo(target, closest) == Acad::eOk && closest.distanceTo(target) > 1e-8;
  curve->close();
  if (!off) return;
  // The host offsets by the distance to the nearest point of the object; once more from the result
  // to pass through the point itself.
  acedCommandS(RTSTR, L".offset", RTSTR, L"T", RTENAME, result, RTPOINT, point, RTSTR, L"", RTNONE);
  // The first result served only as the start of the second offset.
  acdbEntDel(result);
}

// Asks for the side or the through point and offsets the held object. The m_nWait states are
// checked before rc, because an interrupted pick also returns a failure and would otherwise end
// the command.
CFuncOFFSET::Next CFuncOFFSET::SideStep() {
  for (;;) {
    m_nWait = 1;
    if (m_bThrough) {
      ShowStep(6);
      m_nWait = 3;
    } else {
      ShowStep(3);
    }
    Tvx_FreezeOsMode(m_bThrough ? 0 : 1);
    acutPrintf(L"\n");
    ads_point point;
    int rc = acedGetPoint(nullptr, kSteps[m_nStep], point);
    if (m_nWait == 4) return Next::kSide;  // the polyline step again, with the held object
    if (m_nWait == 5) {
      // Through mode has just been switched off: with distances listed, the side of the same
      // object is asked next; without any, Run must ask for a distance first.
      if (m_nCount == 0) {
        Release();
        return Next::kPass;
      }
      continue;
    }
    if (m_nWait == 2) {
      // Through mode was switched on at the side prompt, so the object stays held and the prompt
      // changes. Any other interruption altered the list or asked for a measurement, and the
      // object is picked anew.
      if (m_bThrough) continue;
      Release();
      return Next::kPass;
    }
    Tvx_FreezeOsMode(1);
    m_nWait = 1;
    Tvx_HighlightEntity(m_base, 0);
    if (rc != RTNORM) return Next::kEnd;
    if (m_bThrough)
      OffsetThrough(point);
    else
      OffsetByDistances(point);
    m_bHeld = false;
    Tvx_FreezeOsMode(0);
    return Next::kPass;
  }
}

void CFuncOFFSET::Run() {
  TvxDlgSetTileById(3, m_bPolyline ? 1 : 0);
  TvxDlgSetTileById(4, m_bKeepList ? 1 : 0);
  TvxDlgSetTileById(5, m_bThrough ? 1 : 0);
  if (!m_bKeepList || m_nCount == 0) {
    m_nCount = 0;
  } else {
    for (int i = 0; i < m_nCount; ++i) TvxDlgAddCmbList(1, m_szText[i]);
  }
  EnableDistanceItems();
  POINT cursor{};
  GetCursorPos(&cursor);
  SetCursorPos(0, 0);
  Tvx_WaitPumping(150);
  SetCursorPos(cursor.x, cursor.y);
  ShowStep(0);

  for (;;) {
    g_pCurrent = this;
    m_nWait = 0;
    TvxDlgModeTileById(3, 1);
    // Served at the top of the loop, when no other pick is open; the pass then starts over with
    // the new distance in the list.
    if (m_bRefRequest) {
      ReferenceDistance();
      TvxDlgModeTileById(1, 1);
      m_bRefRequest = 0;
      continue;
    }
    // This pick only keeps the command waiting while a distance is typed in the dialog; the entity
    // picked is not used. A hit or a miss asks again, Enter or Esc ends the command.
    if (!m_bHeld && m_nCount == 0 && !m_bThrough) {
      ShowStep(0);
      acutPrintf(L"\n");
      m_nWait = 1;
      TvxDlgSetFocusTextById(2, 1);
      ads_name picked;
      ads_point at;
      int rc = acedEntSel(kSteps[0], picked, at);
      if (m_nWait == 2 || m_bRefRequest) continue;
      if (rc == RTCAN) break;
      int err = ErrNo();
      if (rc == RTNORM || err == 7) continue;
      if (err == 52) break;
    }
    if (!m_bHeld) {
      ShowStep(1);
      acutPrintf(L"\n");
      m_nWait = 1;
      ads_point at;
      int rc = acedEntSel(kSteps[1], m_base, at);
      if (m_nWait == 2 || m_bRefRequest) continue;
      if (rc == RTCAN) break;
      if (rc != RTNORM) {
        int err = ErrNo();
        if (err == 52 || err != 7) break;
        acutPrintf(L"\r");
        continue;
      }
      m_bHeld = true;
      Tvx_HighlightEntity(m_base, 1);
    }
    Next next = Next::kSide;
    while (next == Next::kSide) {
      next = PolylineStep();
      // kSide again: the polyline toggle was pressed at the through point.
      if (next == Next::kSide) next = SideStep();
    }
    if (next == Next::kEnd) break;
  }
  Release();
  Tvx_FreezeOsMode(0);
  EndHostCommand();
  Tvx_ShowLastPoint();
  acedRestoreStatusBar();
  TvxDlgUnload();
}

void Tvx_CmdOffset() {
  auto* work = new CFuncOFFSET();
  TvxDlgFpText(&OnTextCallback);
  TvxDlgFpTile(&OnTileCallback);
  work->Run();
  delete work;
  g_pCurrent = nullptr;
}
