// TVX_INSYMBOL with the parts browser loaded: the symbol chosen in TvxParts' browser is placed with
// the host's insert again and again, its scales and rotation set in the command dialog while the
// insert waits (a change restarts the insert); blocks the run defined that nothing keeps are purged.
#include <cwchar>

#include "block_routines.h"
#include "cdrag.h"
#include "symbols_module.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_filetests.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_symbolsvc.h"
#include "tvx_sysvars.h"
#include "tvx_undo.h"
#include "tvx_xdata.h"

namespace {

constexpr std::uint32_t kPlacementOptions = 0x50;
constexpr TCHAR kSelFileKey[] = L"TvxSymbol/SelFile";
constexpr TCHAR kUnstable[] = L"\nTvxｴﾗｰ:システムが不安定なため挿入できません.";

// The values a placement leaves for the next one.
struct TvxPlacementMemory {
  double values[3] = {1.0, 1.0, 0.0};  // X scale, Y scale, rotation (degrees)
  // Parallel to values by index. The text is kept as typed, so a dialog opened later shows the
  // user's expression again while values holds its result.
  CString texts[3] = {L"1", L"1", L"0"};
  int redefine = 0;
};
TvxPlacementMemory g_placement;

class CFuncINPARTS2;
// The dialog handlers are plain functions and reach the running placement through this pointer;
// while it is null they do nothing.
CFuncINPARTS2* g_pPlacement = nullptr;
CDrag* g_pCurrentDrag = nullptr;

int thunk_tvx_sel_ps(int mode) {
  // The callers ignore the result: 1 after the call, 0 when the module or its export is missing.
  auto fn = Tvx_Bind<int (*)(int)>(L"TvxParts.arx", "dll_tvx_sel_ps", nullptr);
  if (fn) fn(mode);
  return fn ? 1 : 0;
}

// Choose reads the document store after the browser returns; the common store is the fallback
// SetUpDialog turns to. A missing setting reads as an empty path.
CString SelFile(bool document) {
  TCHAR text[256] = L"";
  if (document)
    Tvx_GetCfgCurStr(kSelFileKey, text, L"");
  else
    Tvx_GetCfgCmnStr(kSelFileKey, text, L"");
  return text;
}

// Both stores have to go: SetUpDialog falls back from one to the other, so a single one left would
// bring the failed symbol back on the next run.
void ClearSelFiles() {
  Tvx_SetCfgCurStr(kSelFileKey, L"");
  Tvx_SetCfgCmnStr(kSelFileKey, L"");
}

bool FileExists(const CString& path) {
  return !path.IsEmpty() && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// The block record of that name, when the drawing has one; null otherwise.
bool FindBlock(const CString& name, bool* isXref) {
  AcDbBlockTable* table = nullptr;
  if (Tvx_WorkingDatabase()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecord* record = nullptr;
  const bool found = table->getAt(name, record, AcDb::kForRead) == Acad::eOk;
  // Closed before the result is looked at, so neither return leaves the table open.
  table->close();
  if (!found) return false;
  // Written only when the block exists; the caller sets its flag to false beforehand.
  if (isXref) *isXref = record->isFromExternalReference();
  record->close();
  return true;
}

// Blocks the run defined that nothing references go, then those only they referenced.
void PurgeNewBlocks(int before) {
  AcDbObjectIdArray all;
  if (!Tvx_GetUserBlockIds(nullptr, all)) return;
  AcDbObjectIdArray fresh;
  // Relies on new blocks standing at the end of the id list: with 12 blocks before and 15 now,
  // entries 12 to 14 are the run's own.
  for (int i = before; i < all.length(); ++i) fresh.append(all[i]);
  AcDbDatabase* db = Tvx_WorkingDatabase();
  for (;;) {
    // purge strikes out the ids still in use, so it gets a copy. Erasing an outer block frees the
    // ones nested in it, which a later round then finds.
    AcDbObjectIdArray unused = fresh;
    if (db->purge(unused) != Acad::eOk || unused.isEmpty()) return;
    for (int i = 0; i < unused.length(); ++i) {
      AcDbObject* object = nullptr;
      if (acdbOpenObject(object, unused[i], AcDb::kForWrite) == Acad::eOk) {
        object->erase();
        object->close();
      }
      // Removed even if the block could not be opened; fresh shrinks each round and the loop is
      // sure to end.
      fresh.remove(unused[i]);
    }
  }
}

// One run of the command. The dialog handlers are called while Loop is inside the insert, so they
// only change values and flags and cancel the insert; Loop acts on them once the command has
// returned.
class CFuncINPARTS2 : public CDrag {
 public:
  CFuncINPARTS2() {
    m_strDlgKey = L"CMDSYMBOL";
    for (int i = 0; i < 3; ++i) {
      m_values[i] = g_placement.values[i];
      m_texts[i] = g_placement.texts[i];
    }
    m_nRedefine = g_placement.redefine;
  }
  ~CFuncINPARTS2() override {
    // A run without a symbol leaves the memory as it was. A negative Y scale can be placed but
    // also blocks the store, so it does not become the next run's default.
    if (!m_strPath.IsEmpty() && m_values[0] > 1e-8 && m_values[1] > 1e-8) {
      for (int i = 0; i < 3; ++i) {
        g_placement.values[i] = m_values[i];
        g_placement.texts[i] = m_texts[i];
      }
      g_placement.redefine = m_nRedefine;
    }
  }

  void SetUpDialog() {
    // The document's selection wins over the common one. A path that fails the test is dropped,
    // which makes Loop begin with the browser.
    m_strPath = SelFile(true);
    if (m_strPath.IsEmpty()) m_strPath = SelFile(false);
    if (!m_strPath.IsEmpty() && !thunk_tvx_IsExecutableFile(m_strPath, 0)) m_strPath.Empty();
    TvxDlgSetTextById(1, L"[記号配置]");
    TvxDlgSetTileText(1, L"記号選択");
    if (!m_strPath.IsEmpty()) {
      ShowPreview();
    } else {
      TvxDlgSetTextById(2, L"");
      EnableChosen(false);
    }
    for (int i = 0; i < 3; ++i) TvxDlgSetTextById(5 + 2 * i, m_texts[i]);
    if (m_nRedefine) TvxDlgSetTileById(5, 1);
  }

  // Items 5..10: the value index is (item - 5) / 2.
  int OnText(int item, const TCHAR* text) {
    if (item < 5 || item > 10) return 0;
    // Two neighbouring items share a value: 7 and 8 both give 1, the Y scale.
    const int index = (item - 5) / 2;
    // The dialog also reports an edit that merely lost the focus: restarting the insert then would
    // undo a symbol just placed.
    if (text && m_texts[index] == text) return 1;
    TCHAR evaluated[256] = L"";
    double value = 0;
    // The X scale must be above 1e-8, whereas a negative Y scale and any rotation pass.
    const bool ok = text && text[0] && Tvx_CalcExpression(text, evaluated, 256, &value) &&
                    !(index == 0 && value <= 1e-8);
    // A Y scale of 0 would make the insert refuse its token: it resets as an X scale does.
    if (!ok || (index == 1 && value == 0)) {
      m_texts[index] = index == 2 ? L"0" : L"1";
      m_values[index] = index == 2 ? 0.0 : 1.0;
      TvxDlgSetTextById(5 + 2 * index, m_texts[index]);
      return 1;
    }
    // Stored before the restart, because Loop builds the next insert from these members.
    m_texts[index] = text;
    m_values[index] = value;
    Restart();
    return 1;
  }

  void OnTile(int tile) {
    if (tile == 1) {
      if (!m_bSelect) m_bSelect = true;
    } else if (tile == 4) {
      // The tile stays off until AngleReference switches it on again, so a second press changes
      // nothing in between.
      if (!m_bAngleRef) {
        TvxDlgModeTileById(4, 0);
        m_bAngleRef = true;
      }
    } else if (tile == 5) {
      m_nRedefine = m_nRedefine ? 0 : 1;
    } else {
      return;
    }
    if (m_nWaiting == 1) Restart();
    else Tvx_SendCommandString(L"\n");
  }

  void Loop() {
    const int attreq = Tvx_VarShort(L"ATTREQ", 0), attdia = Tvx_VarShort(L"ATTDIA", 0);
    // With ATTREQ off the insert asks for no attribute values; they are edited after the placement
    // instead. The old values go back at the end of Loop.
    if (attreq == 1) Tvx_SetShortVar(L"ATTREQ", 0);
    if (attdia == 1) Tvx_SetShortVar(L"ATTDIA", 0);
    TCHAR scaleText[80] = L"";
    double m = 1.0;
    Tvx_GetSymbolScale(scaleText, &m);
    if (!FileExists(m_strPath)) m_strPath.Empty();
    AcDbObjectIdArray before;
    // The number of blocks before the first insert; both purges below treat whatever comes after
    // it as the run's own.
    Tvx_GetUserBlockIds(nullptr, before);
    for (;;) {
      if ((m_bSelect || m_strPath.IsEmpty()) && !Choose()) break;
      CString argument = L"\"" + m_strPath + L"\"";
      const CString title = Tvx_FileTitle(m_strPath);
      // The name=path form makes the insert redefine a block the drawing already has. For
      // C:\S\valve.dwg the argument is valve=C:\S\valve.dwg, otherwise just the quoted path.
      if (m_nRedefine && FindBlock(title, nullptr)) argument = title + L"=" + m_strPath;
      // An argument with a backslash holds a path, so the block table is searched for the file's
      // title instead.
      CString checked = argument.Find(L'\\') < 0 ? argument : title;
      checked.Trim(L" \x3000");
      bool xref = false;
      if (FindBlock(checked, &xref) && xref) {
        acedAlert(L"外部参照と同じ名前の記号は配置できません。");
        // The empty path sends the next pass to the browser.
        m_strPath.Empty();
        continue;
      }
      bool attributes = false;
      if (!Tvx_PrepareSymbolBlock(m_strPath, m_nRedefine != 0, &attributes)) {
        acutPrintf(L"%s", kUnstable);
        ClearSelFiles();
        break;
      }
      BYTE undoFlag = 1;
      Tvx_UndoAutoOn(&undoFlag);
      Tvx_UndoNextGroupQuiet();
      // Set before the command starts, since Restart ignores changes in any other state.
      m_nWaiting = 1;
      Tvx_SetRButtonCheck(1);
      CDocInsertState* state = Tvx_GetCurDocInsertState();
      if (state) state->BeginInsert();
      acutPrintf(L"\n挿入位置を指定:");
      // Scales and rotation come before the point, so the insert drags the symbol with them
      // applied. Z takes the X scale: with m 50 and an X scale of 2, both get 100.
      const int rc = acedCommandS(RTSTR, L".-INSERT", RTSTR, static_cast<const TCHAR*>(argument), RTSTR, L"X", RTREAL,
                                  m * m_values[0], RTSTR, L"Y", RTREAL, m * m_values[1], RTSTR, L"Z", RTREAL,
                                  m * m_values[0], RTSTR, L"R", RTREAL, m_values[2], RTNONE);
      if (state) state->EndInsert();
      const int button = Tvx_GetCfgCurInt(L"ResultButton", 0);
      Tvx_SetRButtonCheck(0);
      bool cancelled = button == 2 || button == 3 || rc != RTNORM || (state && (state->WasCancelled() || state->m_failed));
      if (state && state->m_failed) ClearSelFiles();
      // Attributes are edited only for a symbol that was really placed. acedInitDialog makes the
      // next command show its dialog, and a DIASTAT other than 1 means it was not accepted, so the
      // placement is rolled back.
      if (!cancelled && m_nWaiting != 2 && attributes) {
        acedInitDialog(true);
        acedCommandS(RTSTR, L".ATTEDIT", RTSTR, L"LAST", RTNONE);
        if (Tvx_VarShort(L"DIASTAT", 0) != 1) cancelled = true;
      }
      bool again = true;
      // Tested before cancelled, because a restart ends the insert by a cancel too; the other
      // order would end the run at each changed value.
      if (m_nWaiting == 2) {
        // Ends whatever is left of the insert, so that the angle prompts do not run inside it.
        acedCommandS(RTNONE);
        if (m_bAngleRef) AngleReference();
        m_bSelect = m_bAngleRef = false;
        m_nWaiting = 0;
        PurgeNewBlocks(before.length());
        Tvx_UndoBack();
      } else if (cancelled) {
        Tvx_UndoBack();
        again = false;
      } else {
        Tvx_UndoEndQuiet();
      }
      m_nWaiting = 0;
      Tvx_UndoAutoRestore(undoFlag);
      if (!again) break;
    }
    // Also reached by the breaks that skip the purge in the loop.
    PurgeNewBlocks(before.length());
    Tvx_SetShortVar(L"ATTREQ", attreq);
    Tvx_SetShortVar(L"ATTDIA", attdia);
  }

  CString m_strPath;

 private:
  void Restart() {
    // Several changes made before the cancel takes effect send only one Ctrl+C.
    if (m_nWaiting != 1) return;
    m_nWaiting = 2;
    Tvx_SendCommandString(L"\x03");
  }

  void ShowPreview() {
    CString shown = m_strPath;
    // A slide beside the drawing is shown in its place: valve.dwg has 9 characters, the first 6
    // are kept and SLD added, giving valve.SLD.
    if (shown.GetLength() >= 4 && shown.Right(4).CompareNoCase(L".DWG") == 0) {
      const CString slide = shown.Left(shown.GetLength() - 3) + L"SLD";
      if (FileExists(slide)) shown = slide;
    }
    TvxDlgSetTextById(2, shown);
  }

  void EnableChosen(bool on) {
    TvxDlgModeTextById(3, on ? 1 : 0, 0);
    TvxDlgModeTextById(10, on ? 1 : 0, 0);
  }

  // The browser until it gives an openable drawing; false when it gives nothing.
  bool Choose() {
    for (;;) {
      acutPrintf(L"\n配置する記号を選択:");
      thunk_tvx_sel_ps(0);
      const CString chosen = SelFile(true);
      if (chosen.IsEmpty()) return false;
      // An unusable choice opens the browser again; only an empty answer leaves without a symbol.
      if (!thunk_tvx_IsExecutableFile(chosen, 1)) continue;
      m_strPath = chosen;
      Tvx_SetCfgCmnStr(kSelFileKey, m_strPath);
      ShowPreview();
      EnableChosen(true);
      m_bSelect = false;
      return true;
    }
  }

  void AngleReference() {
    ArxCmdStep(0);
    ArxCmdStep(1);
    ArxCmdSetTextById(2, L"角度･Ｘ:");
    ads_point first = {0, 0, 0};
    double angle = 0;
    int rc = acedGetPoint(nullptr, L"(角度参照中)1点目を指示 :", first);
    acutPrintf(L"\n");
    if (rc == RTNORM) {
      rc = acedGetAngle(first, L"(角度参照中)2点目を指示 :", &angle);
      acutPrintf(L"\n");
    }
    // After a cancel at either point the old rotation stays. The angle arrives in radians, so pi/2
    // is stored as 90.
    if (rc == RTNORM) {
      m_values[2] = angle * 180.0 / 3.14159265358979323846;
      TCHAR text[80] = L"";
      Tvx_RToS(m_values[2], -1, 10, text, 80);
      // Kept before the dialog shows it: should the dialog report this text back, OnText finds it
      // equal and does not restart the insert.
      m_texts[2] = text;
      TvxDlgSetTextById(9, m_texts[2]);
    }
    m_bAngleRef = false;
    TvxDlgModeTileById(4, 1);
  }

  double m_values[3];
  CString m_texts[3];
  bool m_bSelect = false;
  int m_nRedefine = 0;
  bool m_bAngleRef = false;
  // 0 no insert running, 1 the insert waits for its point, 2 a dialog change has cancelled it and
  // Loop is to start it again.
  int m_nWaiting = 0;
};

int PlacementText(int item, const TCHAR* text) {
  return g_pPlacement ? g_pPlacement->OnText(item, text) : 0;
}

void PlacementTile(int tile) {
  if (g_pPlacement) g_pPlacement->OnTile(tile);
}

}  // namespace

void Tvx_PlaceFromBrowser() {
  CCurDirKeeper keeper(2);
  // The run works on the current drawing throughout, so switching to another one is barred until
  // the end.
  acDocManager->disableDocumentActivation();
  auto* placement = new CFuncINPARTS2();
  g_pPlacement = placement;
  placement->BeginJob(&g_pCurrentDrag, kPlacementOptions);
  placement->SetUpDialog();
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"BE", RTNONE);
  // Hooked up after SetUpDialog has filled the fields, when the members already hold the run's
  // values.
  TvxDlgFpText(&PlacementText);
  TvxDlgFpTile(&PlacementTile);
  placement->Loop();
  // Ends any command still open, so that the closing UNDO is not taken as input to it.
  acedCommandS(RTNONE);
  // The destructor is what saves scales, rotation and the redefine choice for the next run.
  delete placement;
  g_pPlacement = nullptr;
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"E", RTNONE);
  acDocManager->enableDocumentActivation();
}
