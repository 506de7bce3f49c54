/*
 * Runs an interactive copy or move of selected objects with scale and rotation, repeated until the
 * user stops. Run collects a selection and a base point, then Place writes the selection to a
 * temporary drawing, inserts it as a block, lets MOVE position it, and explodes it. Dialog
 * callbacks arrive while a host prompt is waiting, so they only change members and send input that
 * ends the prompt; the loops then read m_nWait and m_bRefRequest to decide what follows. Mode,
 * scale and angle outlive one command through g_memory.
 */
#include "cmd_medit.h"

#include <cmath>
#include <cstdint>
#include <cwchar>

#include "detail_clip.h"
#include "edit_commands.h"
#include "edit_docdata.h"
#include "edit_hostcmd.h"
#include "edit_utils.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_ssnewer.h"

namespace {

// The single control character 3, sent as command input to break off a waiting host command.
const TCHAR kCancel[] = {3, 0};
// Indexed by m_nPhase; entry 0 is empty because phases start at 1.
const TCHAR* const kPhasePrompts[8] = {L"",         L"ｵﾌﾞｼﾞｪｸﾄを選択", L"基点を指示", L"目的点を指示",
                                       L"角度参照中", L"倍率を入力",     L"角度を入力", L"*ｷｬﾝｾﾙ*"};

// Kept while the module is loaded.
struct MultiMemory {
  // Zero-based, 0 copy and 1 move, while the dialog tiles for it are 1 and 2.
  int mode = 0;
  // The text is kept as entered beside its evaluated value, so an expression reappears in the
  // dialog unchanged.
  TCHAR scaleText[40] = L"1";
  TCHAR angleText[40] = L"0";
  double scale = 1.0, angle = 0.0;
};
MultiMemory g_memory;
CDrag* g_pCurrent = nullptr;

// The downcast relies on g_pCurrent holding nothing but a CFuncMULTI or null.
CFuncMULTI* Current() {
  return static_cast<CFuncMULTI*>(g_pCurrent);
}

// wcsncpy adds no terminator when the text has 39 or more characters, so the last slot is always
// set; longer text is cut.
void CopyText(TCHAR (&out)[40], const TCHAR* text) {
  std::wcsncpy(out, text, 39);
  out[39] = L'\0';
}

bool FolderExists(const CString& path) {
  DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

CFuncMULTI::CFuncMULTI() {
  m_strDlgKey = L"CMDMULTI";
  BeginJob(&g_pCurrent, 0x50);
  m_nMode = g_memory.mode;
  CopyText(m_szScale, g_memory.scaleText);
  CopyText(m_szAngle, g_memory.angleText);
  m_dScale = g_memory.scale;
  m_dAngle = g_memory.angle;
}

// Saves the settings for the next run, and clears g_pCurrent so that a late dialog callback finds
// no object.
CFuncMULTI::~CFuncMULTI() {
  g_memory.mode = m_nMode;
  CopyText(g_memory.scaleText, m_szScale);
  CopyText(g_memory.angleText, m_szAngle);
  g_memory.scale = m_dScale;
  g_memory.angle = m_dAngle;
  ReleaseSource(true);
  ReleasePlaced();
  g_pCurrent = nullptr;
}

// Prefers the TempDirectory setting, then the folder holding TVXGUI.ARX. If neither is found, the
// result is a bare file name. "C:\Temp" becomes "C:\Temp\" plus the work name and ".dwg".
CString CFuncMULTI::WorkDrawingPath() const {
  CString folder;
  TCHAR env[MAX_PATH] = L"";
  if (acedGetEnv(L"TempDirectory", env, MAX_PATH) == RTNORM) {
    folder = env;
    folder.Trim();
    // A value of two characters or fewer, such as "C:", is rejected even if it exists.
    if (folder.GetLength() <= 2 || !FolderExists(folder)) folder.Empty();
    if (!folder.IsEmpty() && folder.Right(1) != L"\\" && folder.Right(1) != L"/") folder += L"\\";
  }
  if (folder.IsEmpty()) {
    TCHAR found[MAX_PATH] = L"";
    if (acedFindFile(L"TVXGUI.ARX", found, MAX_PATH) == RTNORM) {
      folder = found;
      int slash = std::max(folder.ReverseFind(L'\\'), folder.ReverseFind(L'/'));
      folder = folder.Left(slash + 1);
    }
  }
  return folder + m_strWorkName + L".dwg";
}

// The held flag makes repeated calls harmless and must match the set's real state. Pass false when
// the members have just been erased or are being replaced.
void CFuncMULTI::ReleaseSource(bool unhighlight) {
  if (!m_bSourceHeld) return;
  if (unhighlight) Tvx_HighlightSelSet(m_source, 0);
  acedSSFree(m_source);
  m_bSourceHeld = 0;
}

void CFuncMULTI::ReleasePlaced() {
  if (!m_bPlacedHeld) return;
  acedSSFree(m_placed);
  m_bPlacedHeld = 0;
}

// The block takes its name from the work drawing's file name. No reference to it may remain when
// this runs, since PURGE skips blocks in use.
void CFuncMULTI::PurgeWorkBlock() {
  acedCommandS(RTSTR, L"PURGE", RTSTR, L"B", RTSTR, static_cast<const TCHAR*>(m_strWorkName), RTSTR, L"N", RTNONE);
  Tvx_EndPendingCommand();
}

void CFuncMULTI::ShowStepPrompt() {
  ArxCmdStep(m_nPhase >= 3 ? 1 : 0);
  if (m_nPhase >= 1 && m_nPhase <= 7) ArxCmdSetText(kPhasePrompts[m_nPhase]);
  ArxCmdSetTextById(2, m_bRefRequest ? L"角度･Ｘ:" : L"距離･Ｘ:");
}

// Takes the angle from two picked points. A cancelled pick leaves the old angle, but the request
// is cleared and the button enabled again either way.
void CFuncMULTI::ReferenceAngle() {
  ArxCmdStep(0);
  ArxCmdStep(1);
  ArxCmdSetTextById(2, L"角度･Ｘ:");
  CString prompt;
  prompt.Format(L"(角度参照中)%d点目を指示 :", 1);
  ArxCmdSetText(prompt);
  ads_point first = {0, 0, 0};
  int rc = acedGetPoint(nullptr, CString(L"\n") + prompt, first);
  acutPrintf(L"\n");
  if (rc == RTNORM) {
    prompt.Format(L"(角度参照中)%d点目を指示 :", 2);
    ArxCmdSetText(prompt);
    double angle = 0;
    rc = acedGetAngle(first, CString(L"\n") + prompt, &angle);
    acutPrintf(L"\n");
    if (rc == RTNORM) {
      // acedGetAngle gives radians while m_dAngle is in degrees, so pi/2 is stored as 90.
      m_dAngle = angle * 180.0 / 3.14159265358979323846;
      Tvx_RToS(m_dAngle, -1, 10, m_szAngle, 40);
      TvxDlgSetTextById(7, m_szAngle);
    }
  }
  // Cleared before ShowStepPrompt, which picks its label from this flag.
  m_bRefRequest = 0;
  ShowStepPrompt();
  TvxDlgModeTileById(4, 1);
}

void CFuncMULTI::Run() {
  AcApDocument* doc = acDocManager->curDocument();
  // The low 32 bits of the document pointer in hex give each open document its own file and block
  // name.
  m_strWorkName.Format(L"%08lx", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(doc) & 0xffffffffu));
  // Objects selected before the command started are taken over, which skips the first prompt.
  if (acedSSGet(L"I", nullptr, nullptr, nullptr, m_source) == RTNORM) m_bSourceHeld = 1;

  TvxDlgSetTextById(1, m_nKind == 15 ? L"[増分ﾏﾙﾁ編集]" : L"[基準ﾏﾙﾁ編集]");
  TvxDlgSetTileById(m_nMode + 1, 1);
  TvxDlgSetTextById(5, m_szScale);
  TvxDlgSetTextById(7, m_szAngle);
  Tvx_RunUndo(L"BE");

  // 0 selects objects, 1 asks for the base point, 2 places; a negative value ends the loop.
  m_nLoopState = 0;
  while (m_nLoopState >= 0) {
    g_pCurrent = this;
    if (m_nLoopState == 0) {
      if (m_bSourceHeld) {
        Tvx_HighlightSelSet(m_source, 1);
        m_nLoopState = 1;
        continue;
      }
      ArxCmdStep(0);
      m_nPhase = 1;
      ShowStepPrompt();
      m_nWait = 0;
      Tvx_SetFreezeSnapLock(1, doc);
      ArxCmdNotifyNULL(1);
      int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, m_source);
      ArxCmdNotifyNULL(0);
      Tvx_SetFreezeSnapLock(0, doc);
      // The dialog button ended this prompt, so whatever was gathered is dropped and the selection
      // starts again after the angle is set.
      if (m_bRefRequest) {
        if (rc == RTNORM) acedSSFree(m_source);
        ReferenceAngle();
        continue;
      }
      if (rc != RTNORM) {
        m_nLoopState = -1;
        continue;
      }
      m_bSourceHeld = 1;
      Tvx_HighlightSelSet(m_source, 1);
      m_nLoopState = 1;
    } else if (m_nLoopState == 1) {
      m_nPhase = 2;
      ShowStepPrompt();
      ads_point base = {0, 0, 0};
      int rc = acedGetPoint(nullptr, L"\n基点を指示", base);
      if (m_bRefRequest) {
        ReferenceAngle();
        continue;
      }
      if (rc != RTNORM) {
        m_nLoopState = -1;
        continue;
      }
      m_ptBase.set(base[0], base[1], base[2]);
      m_nLoopState = 2;
    } else {
      ads_point base = {m_ptBase.x, m_ptBase.y, m_ptBase.z};
      Tvx_SetLastPoint(base);
      ArxCmdStep(1);
      Tvx_RunUndo(L"BE");
      m_nPhase = 3;
      ShowStepPrompt();
      CString path = WorkDrawingPath();
      // Kind 15 gives variants 0 and 1, kind 16 gives 2 and 3; the odd ones move. Kind 16 with
      // mode 1 is 1 + 2 * 1 = 3.
      Place(m_nMode + 2 * (m_nKind - 15), path);
      Tvx_RunUndo(L"E");
      TCHAR found[MAX_PATH] = L"";
      if (acedFindFile(path, found, MAX_PATH) == RTNORM) DeleteFile(found);
      // Place has released the source by now, so state 0 prompts for a new selection.
      m_nLoopState = 0;
    }
  }
  Tvx_EndPendingCommand();
  Tvx_RunUndo(L"E");
  ReleaseSource(true);
  ReleasePlaced();
  acedRestoreStatusBar();
  TvxDlgUnload();
}

// Each pass inserts the work drawing at the current scale and angle and has the user position it.
// A typed value or a reference angle discards the insert and repeats the pass; a cancel or right
// button ends the loop. The variant is fixed for the whole call.
void CFuncMULTI::Place(int variant, const CString& path) {
  const bool incremental = variant <= 1;
  const bool move = variant == 1 || variant == 3;
  double s = m_dScale, a = m_dAngle;
  if (!Tvx_WriteSelectionToDrawing(path, Tvx_ToWcs(m_ptBase), m_source)) {
    Tvx_ShowStatusText(L"TvxDrawｴﾗｰ:選択された図形が処理できません.");
    ReleaseSource(true);
    return;
  }
  acedCommandS(RTSTR, L"REGEN", RTNONE);
  double previousScale = m_dScale, previousAngle = m_dAngle;

  for (;;) {
    // Marks the newest entity before the insert, so that everything added afterwards can be told
    // apart.
    ads_name last = {0, 0};
    Tvx_EntLast(last);
    ads_point base = {m_ptBase.x, m_ptBase.y, m_ptBase.z};
    acedCommandS(RTSTR, L"insert", RTSTR, static_cast<const TCHAR*>(path), RTSTR, L"x", RTREAL, s, RTSTR, L"y", RTREAL, s,
                 RTSTR, L"z", RTREAL, s, RTSTR, L"r", RTREAL, a, RTSTR, L"NON", RTPOINT, base, RTNONE);
    Tvx_EndPendingCommand();
    ReleasePlaced();
    ads_name from = {last[0], last[1]};
    if (Tvx_SsAddNewer(from, m_placed)) m_bPlacedHeld = 1;
    if (incremental && m_bPlacedHeld) Tvx_HighlightSelSet(m_placed, 1);

    Tvx_SetRButtonCheck(1);
    // 1 tells the dialog handlers that a command is waiting; they set 2 when they cancel it to
    // have the pass repeated.
    m_nWait = 1;
    CDocData* data = Tvx_CurDocData();
    if (data) data->BeginHostCommand();
    int rc = RTERROR;
    if (m_bPlacedHeld)
      rc = acedCommandS(RTSTR, L".MOVE", RTPICKS, m_placed, RTSTR, L"", RTSTR, L"NON", RTPOINT, base, RTNONE);
    int button = Tvx_GetCfgCurInt(L"ResultButton", 1);
    bool cancelled = false;
    if (data) {
      data->EndHostCommand();
      cancelled = data->IsHostCommandCancelled();
    }
    Tvx_ClearRButton();
    Tvx_EndPendingCommand();
    if (incremental) {
      if (m_bPlacedHeld) Tvx_HighlightSelSet(m_placed, 0);
    } else if (m_bSourceHeld) {
      Tvx_HighlightSelSet(m_source, 0);
    }
    if (cancelled) rc = RTCAN;
    else if (button == 2) rc = RTNONE;
    const bool interrupted = m_nWait == 2;
    m_nWait = 0;

    if (m_bRefRequest || interrupted || rc != RTNORM) {
      ads_name inserted;
      // The comparison with the mark keeps a failed insert from deleting the user's own newest
      // entity.
      if (Tvx_EntLast(inserted) && !(inserted[0] == last[0] && inserted[1] == last[1])) acdbEntDel(inserted);
      PurgeWorkBlock();
      if (m_bRefRequest) {
        ReferenceAngle();
      } else if (!interrupted) {
        break;
      }
    } else {
      Tvx_ShowLastPoint();
      // Exploding must come before the purge, because the reference would keep the block
      // definition in use.
      ExplodeLast();
      PurgeWorkBlock();
      if (move) {
        for (ads_name* set : {&m_source, &m_placed}) {
          bool held = set == &m_source ? m_bSourceHeld : m_bPlacedHeld;
          if (held) acedCommandS(RTSTR, L"ERASE", RTPICKS, *set, RTSTR, L"", RTNONE);
        }
        ReleaseSource(false);
        ReleasePlaced();
      }
      if (incremental || variant == 3) {
        // The new pieces become the source, so a following move erases them and not the originals.
        ReleaseSource(false);
        ads_name start = {last[0], last[1]};
        if (Tvx_SsAddNewer(start, m_source)) m_bSourceHeld = 1;
      }
    }

    if (!incremental) {
      s = m_dScale;
      a = m_dAngle;
    } else {
      // s is the total scale, as the work drawing stays unscaled. After a placement at 2 the field
      // returns to 1; typing 3 gives 2 * 3 / 1 = 6, and correcting that to 4 gives 6 * 4 / 3 = 8.
      if (m_dScale != previousScale && previousScale != 0) s *= m_dScale / previousScale;
      if (m_dAngle != previousAngle) a += m_dAngle - previousAngle;
      if (!interrupted && !m_bRefRequest && rc == RTNORM) {
        CopyText(m_szScale, L"1");
        CopyText(m_szAngle, L"0");
        m_dScale = 1.0;
        m_dAngle = 0.0;
        TvxDlgSetTextById(5, m_szScale);
        TvxDlgSetTextById(7, m_szAngle);
        resbuf last{};
        // The next insert starts where this one landed; ExplodeLast put that point in LASTPOINT.
        if (acedGetVar(L"LASTPOINT", &last) == RTNORM) m_ptBase.set(last.resval.rpoint[0], last.resval.rpoint[1], last.resval.rpoint[2]);
      }
    }
    previousScale = m_dScale;
    previousAngle = m_dAngle;
  }
  ReleaseSource(true);
  ReleasePlaced();
  Tvx_EndPendingCommand();
}

void CFuncMULTI::ExplodeLast() {
  ads_name last = {0, 0};
  if (acedSSGet(L"L", nullptr, nullptr, nullptr, last) != RTNORM) return;
  // The insertion point has to be read before EXPLODE removes the reference, and the reference
  // closed so that the command can modify it.
  if (m_nKind == 15) {
    ads_name entity;
    AcDbObjectId id;
    AcDbBlockReference* ref = nullptr;
    if (acedSSName(last, 0, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk &&
        acdbOpenObject(ref, id, AcDb::kForRead) == Acad::eOk) {
      AcGePoint3d at = Tvx_ToUcs(ref->position());
      ref->close();
      ads_point point = {at.x, at.y, at.z};
      Tvx_SetLastPointVar(point);
    }
  }
  acedCommandS(RTSTR, L"EXPLODE", RTPICKS, last, RTSTR, L"", RTNONE);
  Tvx_EndPendingCommand();
  acedSSFree(last);
}

int CFuncMULTI::OnDialogText(int item, const TCHAR* text) {
  bool scale = item == 5;
  double value = 0.0;
  TCHAR out[256] = L"";
  // A scale must exceed 1e-8, which rules out zero and negative factors; an angle may have any
  // value.
  bool accepted = text && *text && Tvx_CalcExpression(text, out, 256, &value) && (!scale || value > 1e-8);
  if (accepted) {
    if (scale) {
      CopyText(m_szScale, text);
      m_dScale = value;
    } else {
      CopyText(m_szAngle, text);
      m_dAngle = value;
    }
    if (m_nWait == 1) {
      // Set before the cancel is sent, so Place sees a changed value and not a user abort.
      m_nWait = 2;
      Tvx_SendCommandString(kCancel);
    }
  } else if (scale) {
    CopyText(m_szScale, L"1");
    m_dScale = 1.0;
    TvxDlgSetTextById(5, m_szScale);
  } else {
    CopyText(m_szAngle, L"0");
    m_dAngle = 0.0;
    TvxDlgSetTextById(7, m_szAngle);
  }
  return 1;
}

void CFuncMULTI::OnDialogTile(int tile) {
  if (tile == 1 || tile == 2) {
    if (m_nMode == tile - 1) return;
    m_nMode = tile - 1;
    // m_nWait stays 1 here, so Place treats the cancel as an end and Run starts over with the new
    // mode.
    if (m_nPhase == 3 && m_nWait == 1) Tvx_SendCommandString(kCancel);
  } else if (tile == 4 && !m_bRefRequest) {
    TvxDlgModeTileById(4, 0);
    m_bRefRequest = 1;
    if (m_nWait == 1) {
      m_nWait = 2;
      Tvx_SendCommandString(kCancel);
    } else {
      // At the selection or base point prompt an empty line ends the input, and Run then sees the
      // request.
      Tvx_SendCommandString(L"\n");
    }
  }
}

namespace {

int OnMultiText(int item, const TCHAR* text) {
  CFuncMULTI* work = Current();
  return work ? work->OnDialogText(item, text) : item;
}

void OnMultiTile(int tile) {
  if (CFuncMULTI* work = Current()) work->OnDialogTile(tile);
}

// Refused in the block editor and while a reference is edited in place.
bool Refused(const TCHAR* name) {
  CString message;
  if (Tvx_GetShortVar(L"BLOCKEDITOR", 0) == 1) {
    message.Format(L"\n** ブロックエディタ内では「%s」ｺﾏﾝﾄﾞは使えません。 **", name);
    acutPrintf(L"%s", static_cast<const TCHAR*>(message));
    return true;
  }
  resbuf rb{};
  if (acedGetVar(L"REFEDITNAME", &rb) == RTNORM && rb.restype == RTSTR) {
    // Tested before the string is freed; an empty name means no reference is being edited.
    bool editing = rb.resval.rstring && *rb.resval.rstring;
    acutDelString(rb.resval.rstring);
    if (editing) {
      message.Format(L"\n** インプレース参照編集中は「%s」ｺﾏﾝﾄﾞは使えません。 **", name);
      acutPrintf(L"%s", static_cast<const TCHAR*>(message));
      return true;
    }
  }
  return false;
}

// m_nKind must be set before Run, which derives the title and variant from it. Deleting the object
// stores the settings.
void RunMulti(int kind, const TCHAR* name) {
  if (Refused(name)) return;
  auto* work = new CFuncMULTI();
  TvxDlgFpText(&OnMultiText);
  TvxDlgFpTile(&OnMultiTile);
  work->m_nKind = kind;
  work->Run();
  delete work;
}

}  // namespace

void Tvx_CmdMeditR() {
  RunMulti(15, L"増分マルチ編集");
}

void Tvx_CmdMeditA() {
  RunMulti(16, L"基準マルチ編集");
}
