/*
 * Changes the size of an existing fillet arc or chamfer line by erasing it and running FILLET or
 * CHAMFER again on its two neighbours. Run repeats the pick until the user cancels, and
 * ChangeCorner does the replacement in an undo group of its own. The neighbours come from extended
 * data on the old corner, which is copied to the new one so that it can be changed again. The
 * panel's text callback works beside the pick: it stores the size and restarts a waiting pick
 * through m_nDragState. Mode 0 means arcs and mode 1 lines, and it indexes the stored sizes.
 */
#include "cmd_filledit.h"

#include <cmath>

#include "cmd_break.h"
#include "cmd_fillet.h"
#include "detail_clip.h"
#include "edit_commands.h"
#include "edit_hostcmd.h"
#include "edit_utils.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

namespace {

// Entry 0 asks for a size while none is set; otherwise the index is the mode plus 1.
const TCHAR* const kPrompts[3] = {L"新しい面取り寸法を入力 :", L"変更するR面取部を選択 :", L"変更するC面取部を選択 :"};
const TCHAR* const kTitles[2] = {L"[R面取変更]", L"[C面取変更]"};

// Kept while the module is loaded.
TCHAR g_szValue[2][40] = {L"", L""};
// One size per mode, carried between runs by the constructor and the destructor.
double g_dValue[2] = {0.0, 0.0};
CDrag* g_pCurrent = nullptr;

CFuncCHGCR* Current() {
  return static_cast<CFuncCHGCR*>(g_pCurrent);
}

// An entity name is a pair of values, and both must agree.
bool SameName(const ads_name a, const ads_name b) {
  return a[0] == b[0] && a[1] == b[1];
}

bool InSet(const ads_name ss, const ads_name entity) {
  Adesk::Int32 n = 0;
  if ((ss[0] == 0 && ss[1] == 0) || acedSSLength(ss, &n) != RTNORM) return false;
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name member;
    if (acedSSName(ss, i, member) == RTNORM && SameName(member, entity)) return true;
  }
  return false;
}

}  // namespace

// Loads the sizes of the last run, so that a corner can be picked at once without typing.
CFuncCHGCR::CFuncCHGCR() {
  m_strDlgKey = L"CMDMENCHG";
  BeginJob(&g_pCurrent, 0x59);
  for (int i = 0; i < 2; ++i) {
    wcscpy(m_szValue[i], g_szValue[i]);
    m_dValue[i] = g_dValue[i];
  }
}

CFuncCHGCR::~CFuncCHGCR() {
  for (int i = 0; i < 2; ++i) {
    wcscpy(g_szValue[i], m_szValue[i]);
    g_dValue[i] = m_dValue[i];
  }
  // A text callback that arrives later finds no command and returns 0.
  g_pCurrent = nullptr;
}

void CFuncCHGCR::EndSample(const AcGePoint3d&, const AcGeMatrix3d&) {
  Tvx_EditEndSample(this);
}

int CFuncCHGCR::Kind() const {
  return m_nMode == 1 ? kTvxKindLine : kTvxKindArc;
}

// Needs a positive size and a picked entity that still opens and reads as the curve kind of this
// mode. It also refreshes m_corner.m_curve as a side effect.
bool CFuncCHGCR::IsValidCorner() {
  if (!(m_dValue[m_nMode] > 0) || m_corner.m_idPicked.isNull()) return false;
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, m_corner.m_idPicked, AcDb::kForRead) != Acad::eOk) return false;
  bool ok = m_corner.m_curve.Read(e, 1.0) && m_corner.m_curve.m_nKind == Kind();
  e->close();
  return ok;
}

// Highlights the curve under the cursor during the pick and draws the preview only when the corner
// could really be changed.
int CFuncCHGCR::DragSampler(ads_point point, ads_matrix matrix) {
  CFuncCHGCR* work = Current();
  if (!work) return RTERROR;
  AcGePoint3d p(point[0], point[1], point[2]);
  AcGeMatrix3d m;
  (void)matrix;
  if (!work->BeginSample(p, m, 0)) return RTERROR;
  if (work->m_bDragMode2) {
    TvxSelectAndHilight(&work->m_corner, point, nullptr, -1);
    if (work->IsValidCorner()) work->DrawPreview();
  }
  work->EndSample(p, m);
  return RTNORM;
}

void CFuncCHGCR::Run(int mode) {
  m_nMode = mode;
  m_corner.Reset();
  m_corner.m_nMask = Kind();

  // Exactly one preselected entity of the right type stands in for the first pick. More than one,
  // or another type, is ignored and the user is asked.
  bool implied = false;
  ads_name first = {0, 0};
  if (acedSSGet(L"I", nullptr, nullptr, nullptr, first) == RTNORM) {
    Adesk::Int32 n = 0;
    ads_name entity;
    AcDbObjectId id;
    AcDbEntity* e = nullptr;
    if (acedSSLength(first, &n) == RTNORM && n == 1 && acedSSName(first, 0, entity) == RTNORM &&
        acdbGetObjectId(id, entity) == Acad::eOk && acdbOpenObject(e, id, AcDb::kForRead) == Acad::eOk) {
      bool kindOk = mode == 1 ? AcDbLine::cast(e) != nullptr : AcDbArc::cast(e) != nullptr;
      if (kindOk && m_corner.m_curve.Read(e, 1.0)) {
        m_corner.m_idPicked = m_corner.m_idHilite = id;
        implied = true;
      }
      e->close();
    }
    acedSSFree(first);
  }

  TvxDlgSetTextById(1, kTitles[mode]);
  if (!*m_szValue[mode])
    TvxDlgSetFocusTextById(4, 1);
  else
    TvxDlgSetTextById(4, m_szValue[mode]);
  Tvx_RunUndo(L"BE");

  // Left only through the return below, when the pick ends with a code other than RTNORM.
  for (;;) {
    if (!implied) {
      int rc = RTNORM;
      for (;;) {
        g_pCurrent = this;
        Tvx_FreezeOsMode(1);
        ResetAppInt();
        Tvx_SetRButtonCheck(0);
        int index = *m_szValue[m_nMode] ? m_nMode + 1 : 0;
        m_nDragState = 1;
        ReadDynSelMode();
        ArxCmdSetText(kPrompts[index]);
        // Printed only when the prompt changes, so restarted picks do not fill the command line.
        if (index != m_nPromptIndex) acutPrintf(L"\n%s", kPrompts[index]);
        m_nPromptIndex = index;
        ads_point at = {m_ptCur.x, m_ptCur.y, m_ptCur.z};
        rc = DragGen(m_tmpSS, L"", 2, &CFuncCHGCR::DragSampler, at);
        // The cancel came from OnDialogText after a new size was entered, so rc is ignored and the
        // pick starts again with the matching prompt.
        if (m_nDragState == 2) continue;
        if (rc == RTNORM) {
          TvxSelectAndHilight(&m_corner, at, nullptr, -1);
          // A pick counts only with both a size and an entity; otherwise the loop asks again.
          if (*m_szValue[m_nMode] && !m_corner.m_idPicked.isNull()) break;
          continue;
        }
        break;
      }
      if (rc != RTNORM) {
        Tvx_ClearRButton();
        if (!m_corner.m_idHilite.isNull()) m_corner.Highlight(0);
        m_corner.Reset();
        acedRestoreStatusBar();
        Tvx_RunUndo(L"E");
        Tvx_FreezeOsMode(0);
        TvxDlgResetOsmode();
        TvxDlgUnload();
        return;
      }
    }
    implied = false;
    Tvx_ClearRButton();
    if (!m_corner.m_idHilite.isNull()) m_corner.Highlight(0);
    acedRestoreStatusBar();
    // No pick is waiting any more, so a size entered now is stored without sending a cancel.
    m_nDragState = 0;
    Tvx_FreezeOsMode(1);

    bool undoBegun = false;
    bool changed = false;
    if (IsValidCorner()) changed = ChangeCorner(undoBegun);
    Tvx_EndPendingCommand();
    if (!changed) {
      // ChangeCorner may already have erased the old corner when it fails; closing and undoing its
      // group brings the corner back. If the corner was not valid, no group was opened and there
      // is nothing to undo.
      if (undoBegun) {
        Tvx_RunUndo(L"E");
        Tvx_RunU();
      }
      Tvx_ShowStatusText(L"変更できません.");
    } else if (undoBegun) {
      Tvx_RunUndo(L"E");
    }
    m_corner.Reset();
    m_corner.m_nMask = Kind();
  }
}

// Returns true only when the host command made the new corner. undoBegun tells Run that a group is
// open, which holds on the failing exits too.
bool CFuncCHGCR::ChangeCorner(bool& undoBegun) {
  Tvx_RunUndo(L"BE");
  undoBegun = true;
  if (!m_corner.m_idHilite.isNull()) m_corner.Highlight(0);

  ads_name corner;
  if (acdbGetAdsName(corner, m_corner.m_idPicked) != Acad::eOk) return false;
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, m_corner.m_idPicked, AcDb::kForRead) != Acad::eOk) return false;
  m_corner.m_curve.Read(curve, 1.0);
  // The caller owns this list, so each exit from here on has to release it. The end points are
  // also read now, before the curve is erased.
  resbuf* record = curve->xData(L"TVX_MEN_XD");
  AcGePoint3d ends[2];
  curve->getStartPoint(ends[0]);
  curve->getEndPoint(ends[1]);
  curve->close();

  // The new corner is made in the old one's object scale.
  TCHAR savedScale[256] = L"", objectScale[256] = L"";
  Tvx_GetCurScaleText(savedScale);
  if (Tvx_GetObjScText(m_corner.m_idPicked, objectScale)) Tvx_SetCurScaleText(objectScale);
  auto restoreScale = [&] {
    if (*savedScale) Tvx_SetCfgDocStr(nullptr, L"TvxCurSc", savedScale);
  };

  // Erased before the neighbours are looked up, so that the selections at its end points do not
  // find the corner itself.
  if (acdbEntDel(corner) != RTNORM) {
    acutRelRb(record);
    restoreScale();
    return false;
  }
  // Calculated after the object's scale was made current: a value of 5 with a factor of 2 gives 10
  // drawing units.
  double size = m_dValue[m_nMode] * Tvx_GetCurScaleFactor();

  // The elements named by the record, each at the end point where it meets the corner.
  ads_name atEnd[2] = {{0, 0}, {0, 0}};
  for (int i = 0; i < 2; ++i) {
    ads_point p = {ends[i].x, ends[i].y, ends[i].z};
    AcGePoint3d ucs = Tvx_ToUcs(ends[i]);
    p[0] = ucs.x, p[1] = ucs.y, p[2] = ucs.z;
    // Selects whatever lies at the end point, possibly several objects; the handles in the record
    // then decide which one is meant.
    if (acedSSGet(L":E", p, nullptr, nullptr, atEnd[i]) != RTNORM) atEnd[i][0] = atEnd[i][1] = 0;
  }
  TvxSelectInfo slots[2];
  int flags[2] = {1, 1};
  bool found[2] = {false, false};
  int handles = 0;
  // Reads the first two handles (code 1005). An integer (code 1070) directly after a handle is
  // that element's flag, which stays 1 when absent.
  for (resbuf* rb = record; rb && handles < 2; rb = rb->rbnext) {
    if (rb->restype != 1005) continue;
    ++handles;
    ads_name element;
    if (acdbHandEnt(rb->resval.rstring, element) != RTNORM) continue;
    int slot = -1;
    for (int i = 0; i < 2 && slot < 0; ++i)
      if (!found[i] && InSet(atEnd[i], element)) slot = i;
    if (slot < 0) continue;
    AcDbObjectId id;
    AcDbEntity* e = nullptr;
    if (acdbGetObjectId(id, element) != Acad::eOk || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    slots[slot].m_idPicked = slots[slot].m_idHilite = id;
    slots[slot].m_ptPick = ends[slot];
    // Read before the host command trims the element, because Tvx_RestoreElement is given this
    // slot afterwards.
    bool read = slots[slot].m_curve.Read(e, 1.0);
    e->close();
    if (!read) continue;
    found[slot] = true;
    if (rb->rbnext && rb->rbnext->restype == 1070) flags[slot] = rb->rbnext->resval.rint;
  }
  for (ads_name& ss : atEnd)
    if (ss[0] || ss[1]) acedSSFree(ss);

  // Enter at the next pick ends the host command within the call: left waiting, it would take the
  // user's next input (an Escape meant for the corner pick) as its own.
  TvxTokens sizeTokens;
  if (m_nMode == 1)
    sizeTokens.Str(L".chamfer").Str(L"d").Real(size).Real(size).Str(L"");
  else
    sizeTokens.Str(L".fillet").Str(L"r").Real(size).Str(L"");
  if (sizeTokens.Run() == RTNORM) Tvx_EndPendingCommand();

  int trimMode = Tvx_GetShortVar(L"TRIMMODE", 1);
  // The elements must be trimmed to the new corner whatever the user's setting, which is put back
  // below.
  Tvx_SetShortVar(L"TRIMMODE", 1);
  ads_name lastBefore = {0, 0};
  Tvx_LastEntity(lastBefore);
  TvxTokens tokens;
  tokens.Str(m_nMode == 1 ? L".chamfer" : L".fillet");
  // Named elements are picked by entity, so other objects at the same point cannot be hit. If
  // either is missing, the bare end points are used for both.
  if (found[0] && found[1]) {
    for (int i = 0; i < 2; ++i) {
      ads_name element;
      acdbGetAdsName(element, slots[i].m_idPicked);
      tokens.Pick(element, Tvx_ToUcs(ends[i]));
    }
  } else {
    tokens.Point(Tvx_ToUcs(ends[0])).Point(Tvx_ToUcs(ends[1]));
  }
  int rc = tokens.Run();
  CString prompt = Tvx_LastPromptText();
  // The command can return normally although it refused the size, so its last message is searched
  // as well. The texts are those of a Japanese host.
  bool ok = rc == RTNORM && prompt.Find(L"大きすぎます") < 0 &&
            prompt.Find(L"アプリケーション エラー: 関数がキャンセルされました") < 0;

  ads_name lastAfter = {0, 0};
  // A changed last entity shows that a corner was added. It takes over the record, without which
  // the next change could not name its neighbours.
  if (ok && Tvx_LastEntity(lastAfter) && !SameName(lastAfter, lastBefore) && record) {
    AcDbObjectId fresh;
    AcDbObject* object = nullptr;
    if (acdbGetObjectId(fresh, lastAfter) == Acad::eOk && acdbOpenObject(object, fresh, AcDb::kForWrite) == Acad::eOk) {
      object->setXData(record);
      object->close();
    }
  }
  if (ok) {
    for (int i = 0; i < 2; ++i)
      if (found[i] && flags[i] == 0) Tvx_RestoreElement(slots[i]);
  }
  Tvx_SetShortVar(L"TRIMMODE", trimMode);
  acutRelRb(record);
  restoreScale();
  return ok;
}

// Evaluates the typed text and shows the result, so "2*3" ends as the formatted 6. Empty text
// keeps the present size. An expression that cannot be evaluated becomes 0, which IsValidCorner
// refuses.
int CFuncCHGCR::OnDialogText(int item, const TCHAR* text) {
  if (text && *text) {
    TCHAR out[256] = L"";
    double value = 0.0;
    if (!Tvx_CalcExpression(text, out, 256, &value)) value = 0.0;
    wcsncpy(m_szValue[m_nMode], text, 39);
    m_szValue[m_nMode][39] = L'\0';
    m_dValue[m_nMode] = value;
  }
  if (m_dValue[m_nMode] == -1.0) return 1;
  Tvx_RToS(m_dValue[m_nMode], -1, 10, m_szValue[m_nMode], 40);
  TvxDlgSetTextById(item, m_szValue[m_nMode]);
  if (m_nDragState == 1) {
    // Set before the cancel is sent, so that Run takes the broken-off pick as a restart and not as
    // the user's wish to end.
    m_nDragState = 2;
    Tvx_SendCommandString(L"\x03");
  }
  return 1;
}

namespace {

int OnCornerText(int item, const TCHAR* text) {
  CFuncCHGCR* work = Current();
  return work ? work->OnDialogText(item, text) : 0;
}

// The callback is installed before Run shows the panel; deleting the object stores the sizes for
// the next run.
void RunCornerEdit(int mode) {
  auto* work = new CFuncCHGCR();
  TvxDlgFpText(&OnCornerText);
  work->Run(mode);
  delete work;
}

}  // namespace

void Tvx_CmdFillEdit() {
  RunCornerEdit(0);
}

void Tvx_CmdChamEdit() {
  RunCornerEdit(1);
}
