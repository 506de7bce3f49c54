// The command watch: the command table, the editor reactor that follows every command and LISP
// expression, the selection reactor and the shell's window-message filter.
#include <cstdint>
#include <cwctype>
#include <string>
#include <unordered_map>

#include "toolbar_display.h"
#include "cmddlg.h"
#include "cmdline.h"
#include "gui_app.h"
#include "gui_commands.h"
#include "gui_shell.h"
#include "gui_watch.h"
#include "toolbars.h"
#ifdef TVX_GUI_TABBAR
#include "tabbar.h"
#include "tabbar_frame.h"
#endif
#include "toolbar_watch.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

struct CommandRow {
  int kind;
  int mode;
  const TCHAR* name;  // null: a separator between groups
};

// Groups are numbered from 1 and named rows within a group from 1: code = group x 100 + position.
const CommandRow kRows[] = {
    {4, 1, L"TVX_LINELA"},  // 101
    {4, 1, L"TVX_LINEA"},
    {4, 1, L"TVX_LINEV"},
    {4, 1, L"TVX_LINEH"},
    {4, 1, L"TVX_LINE2P"},
    {4, 1, L"TVX_CIRCLE3P"},
    {4, 1, L"TVX_CIRCLECP"},
    {4, 1, L"TVX_CIRCLECR"},
    {4, 1, L"TVX_PRJCT"},
    {4, 1, L"TVX_PT"},
    {4, 1, L"TVX_UDRW"},
    {4, 1, L"TVX_CIRCLE2PR"},
    {4, 1, L"TVX_DIVLINE"},
    {4, 1, L"TVX_DIVPT"},
    {4, 1, L"TVX_PARSPC"},
    {4, 1, L"TVX_PARDST"},
    {4, 1, L"TVX_DELDRAFT"},
    {4, 1, L"TVX_ODRW"},
    {-1, -1, nullptr},
    {0, 1, L"TVX_PLINE"},  // 201
    {0, 1, L"TVX_CIRCLE"},
    {0, 1, L"TVX_ARC"},
    {0, 1, L"TVX_LINE"},
    {0, 1, L"TVX_SPLINE"},
    {0, 1, L"TVX_POLYGON"},
    {0, 1, L"TVX_ELLIPSE"},
    {0, 1, L"TVX_OVAL"},
    {0, 1, L"TVX_SOLID"},
    {0, 1, L"TVX_CENTER"},
    {0, 1, L"TVX_DONUT"},
    {0, 1, L"TVX_RECTANG"},
    {0, 1, L"TVX_TBLFRAME"},
    {3, 0, L"TVX_HATCH"},  // 214
    {3, 0, L"TVX_BHAT"},
    {-1, -1, nullptr},
    {0, 1, L"TVX_DETAIL"},  // 301
    {0, 1, L"TVX_MIRRORC"},
    {0, 1, L"TVX_ROTATEC"},
    {0, 1, L"TVX_COPY"},
    {0, 1, L"TVX_ARRAY"},
    {0, 1, L"TVX_MIRRORM"},
    {0, 1, L"TVX_ROTATEM"},
    {0, 1, L"TVX_MOVE"},
    {0, 1, L"TVX_MEDITR"},
    {0, 1, L"TVX_MEDITA"},
    {0, 1, L"TVX_SCALE"},
    {0, 1, L"TVX_OFFSET"},
    {0, 1, L"TVX_FILLEDIT"},
    {0, 1, L"TVX_FILLET"},
    {0, 0, L"STRETCH"},  // 315
    {0, 1, L"TVX_LENGTHEN"},  // 316
    {0, 1, L"TVX_CHAMEDIT"},
    {0, 1, L"TVX_CHAMFER"},
    {0, 1, L"TVX_TRIM"},
    {0, 1, L"TVX_EXTEND"},
    {0, 0, L".EXPLODE"},  // 321
    {0, 1, L"TVX_BREAK"},  // 322
    {0, 1, L"TVX_DELDUP"},
    {0, 0, L"TVX_JOIN"},  // 324
    {0, 0, L"PROPERTIES"},
    {0, 1, L"TVX_SPMLMOD"},  // 326
    {-1, -1, nullptr},
    {1, 1, L"TVX_REPCHAR"},  // 401
    {1, 1, L"TVX_PREFIX"},
    {1, 1, L"TVX_SUFFIX"},
    {1, 1, L"TVX_DTEXT"},
    {0, 1, L"TVX_TEXTCFG"},  // 405
    {1, 1, L"TVX_DELTEXT"},  // 406
    {1, 1, L"TVX_MOVETEXT"},
    {1, 1, L"TVX_TEXTEDIT"},
    {-1, 0, L"TVX_CHTEXT"},  // 409
    {1, 0, L"TVX_MASPROP"},  // 410
    {1, 1, L"TVX_TXTSPC"},  // 411
    {1, 0, L"TVX_EDIST"},  // 412
    {1, 0, L"TVX_INERTIA"},
    {-1, -1, nullptr},
    {2, 1, L"TVX_DIMANG"},  // 501
    {2, 1, L"TVX_DIMDIA"},
    {2, 1, L"TVX_DIMRAD"},
    {2, 1, L"TVX_DIMLIN"},
    {2, 1, L"TVX_DIMARC"},
    {2, 1, L"TVX_DIMCHM"},
    {2, 1, L"TVX_DIMHLF"},
    {2, 1, L"TVX_DIMOBL"},
    {2, 1, L"TVX_DELDIM"},
    {2, 1, L"TVX_DIMCAR"},
    {2, 1, L"TVX_DIMTOL"},
    {2, 1, L"TVX_DIMORD"},
    {0, 0, L"TVX_DIMCFG"},  // 513
    {2, 1, L"TVX_DIMCTH"},  // 514
    {2, 1, L"TVX_BALLOON"},
    {2, 1, L"TVX_BALLOONEDIT"},
    {2, 1, L"TVX_LEADER"},
    {-1, 0, L"TVX_CHDIM"},  // 518
    {2, 1, L"TVX_DIMPAR"},  // 519
    {2, 1, L"TVX_EDITDIM"},
    {0, 1, L"TVX_WELDSYM"},  // 521
    {0, 1, L"TVX_WELDMOD"},
    {2, 1, L"TVX_TOLSYM"},  // 523
    {2, 1, L"TVX_DATUMSYM"},
    {-1, -1, nullptr},
    {0, 1, L"TVX_INSERT"},  // 601
    {0, 2, L"TVX_INSYMBOL"},  // 602
    {0, 2, L"TVX_INPARTS"},
    {0, 2, L"TVX_PALSYMBOL"},
    {0, 2, L"PELMAR"},
    {-1, 3, L"TVX_PLOT"},  // 606
    {-1, 3, L"DRNOPEN"},
    {-1, 3, L"DRNSAVE"},
    {-1, 3, L"DRNOVW"},
    {0, 1, L"TVX_DSGCEN"},  // 610
    {-1, -1, nullptr},
    {0, 1, L"TVX_FRAME"},  // 701
    {0, 1, L"TVX_DWGSCALE"},
    {0, 1, L"TVX_SETTMPL"},
    {0, 1, L"TVX_CONFIG"},
    {0, 1, L"TVX_DRNFORM"},
    {-1, -1, nullptr},
    {-1, 1, L"TVX_CHGOBJSC"},  // 801
    {-1, 1, L"TVX_GETCURSC"},
    {-1, 1, L"TVX_REFOBJSC"},
    {-1, 1, L"TVX_SETOBJSC"},
    {-1, 1, L"TVX_SETOBJSCVAL"},
    {-1, 1, L"TVX_CHKOBJSC"},
    {0, 0, L"ARC"},  // 807
    {0, 0, L"BOUNDARY"},
    {0, 0, L"-BOUNDARY"},
    {0, 0, L"CIRCLE"},
    {2, 0, L"DIMALIGNED"},  // 811
    {2, 0, L"DIMANGULAR"},
    {0, 0, L"DIMBASELINE"},  // 813
    {2, 0, L"DIMCENTER"},  // 814
    {2, 0, L"DIMCONTINUE"},
    {2, 0, L"DIMDIAMETER"},
    {2, 0, L"DIMLINEAR"},
    {2, 0, L"DIMORDINATE"},
    {2, 0, L"DIMRADIUS"},
    {0, 0, L"DIVIDE"},  // 820
    {0, 0, L"DONUT"},
    {0, 0, L"DTEXT"},
    {0, 0, L"ELLIPSE"},
    {3, 0, L"HATCH"},  // 824
    {0, 0, L"INSERT"},  // 825
    {0, 0, L"LEADER"},
    {0, 0, L"LINE"},
    {0, 0, L"MEASURE"},
    {0, 0, L"MINSERT"},
    {0, 0, L"MLINE"},
    {1, 0, L"MTEXT"},  // 831
    {0, 0, L"PLINE"},  // 832
    {0, 0, L"POINT"},
    {0, 0, L"POLYGON"},
    {0, 0, L"RAY"},
    {0, 0, L"RECTANGLE"},
    {0, 0, L"SOLID"},
    {0, 0, L"SPLINE"},
    {1, 0, L"TEXT"},  // 839
    {0, 0, L"TOLERANCE"},  // 840
    {0, 0, L"TRACE"},
    {0, 0, L"XLINE"},
    {-1, 991, L"DIST"},  // 843
    {-1, 992, L"ID"},  // 844
    {-1, 991, L"TVX_DIST"},  // 845
    {-1, 991, L"TVX_PDIST"},
    {-1, 4, L"LIST"},  // 847
    {-1, 9, L"NEW"},  // 848
    {-1, 9, L"OPEN"},
    {-1, 5, L"ZOOM"},  // 850
    {-1, 5, L"RTZOOM"},
    {-1, 5, L"PAN"},
    {-1, 5, L"FILTER"},
    {-1, 3, L"TVX_REACTCMD"},  // 854
    {-1, 3, L"RESIZEDWGWND"},
    {-1, 3, L"REDRAW"},
    {-1, 3, L"REGEN"},
    {-1, 3, L"GRAPHSCR"},
    {-1, 3, L"TVX_ABOUT"},
    {-1, 3, L"TOLVEX"},
    {-1, 3, L"TVX_OBJON"},
    {-1, 3, L"TVX_OBJOFF"},
    {-1, 3, L"DSVIEWER"},
    {-1, 3, L"TVX_SETOBJSC"},
};
constexpr int kRowCount = sizeof(kRows) / sizeof(kRows[0]);

int g_lastCommandCode = 0;
bool g_drnSave = false;

// The name against one without regard to case, without a copy: every command's end compares its
// name with several.
bool NameIs(const TCHAR* name, const TCHAR* other) {
  return tvx_compare_no_case(name, other) == 0;
}

bool IsDrnSave(const TCHAR* name) {
  return NameIs(name, L"DRNSAVE") || NameIs(name, L"DRNOVW");
}

// CMDNAMES as MakeUpper would make it against the name upper-cased, without copies.
bool UpperIs(const wchar_t* names, const TCHAR* name) {
  size_t i = 0;
  for (; names[i] && name[i]; ++i)
    if (names[i] != name[i] && tvx_upper_case(names[i]) != tvx_upper_case(name[i])) return false;
  return !names[i] && !name[i];
}

// The first 11 letters are "COMMANDLINE" (any case).
bool IsCommandLineCommand(const TCHAR* name) {
  return wcslen(name) >= 11 && CString(name).Left(11).CompareNoCase(L"COMMANDLINE") == 0;
}

// Modes 991 and 992 follow the text-flip settings: list output (4) while the setting is 0.
int ResolveMode(int mode) {
  if (mode == 991) return Tvx_GetCfgCmnInt(L"TvxTextFlip1", 0) == 0 ? 4 : 0;
  if (mode == 992) return Tvx_GetCfgCmnInt(L"TvxTextFlip2", 0) == 0 ? 4 : 0;
  return mode;
}

// CMDNAMES upper-cased, made again only when a command has started or ended since: every command
// start and end asks twice.
const CString& CmdNames() {
  static CString names;
  static uint64_t madeAt = 0;
  if (madeAt != tvx_command_names_changes()) {
    names.str() = tvx_command_names();
    names.MakeUpper();
    madeAt = tvx_command_names_changes();
  }
  return names;
}

// The commands around the one that starts or ends: the host lists that command in CMDNAMES during
// its own start and end events, the watch asks what runs outside it.
CString OuterCmdNames(const TCHAR* name, int isLisp) {
  // One command alone, the usual case: nothing runs outside it, found without upper-casing.
  if (!isLisp && name) {
    const std::wstring& raw = tvx_command_names();
    if (raw.empty() || (raw.find(L'\'') == std::wstring::npos && UpperIs(raw.c_str(), name)))
      return CString();
  }
  const CString& names = CmdNames();
  if (isLisp || !name) return names;
  int quote = names.ReverseFind(L'\'');
  const wchar_t* last = names.GetString() + quote + 1;
  size_t i = 0;
  while (last[i] && name[i] && last[i] == tvx_upper_case(name[i])) ++i;
  if (!last[i] && !name[i]) return quote < 0 ? CString() : names.Left(quote);
  return names;
}

void ShowBar() {
  if (CCapWnd* cap = Tvx_GetCmdLine()) cap->ShowDocBar(acDocManager->curDocument());
}

void HideBar() {
  if (CCapWnd* cap = Tvx_GetCmdLine()) cap->ShowDocBar(nullptr);
}

void PostToolBoxRepaint() {
  Tvx_PostToolBoxRefresh();
}

// Display toolbar bits of the element kinds 1..4 (text, dimension, hatching, draft line) and the
// object kinds of the visibility switch.
const int kVisibleBits[5] = {0, 8, 4, 2, 1};
const int kObjectKinds[5] = {0, 1, 2, 4, 8};

// Objects of the kind a command draws are shown again when they were hidden.
void ShowKindFor(int kind, const CString& text) {
  if (kind < 1 || kind > 4) return;
  if (kind == 4 && text != L"TVX_ODRW" && Tvx_GetCfgCurInt(L"TvxHojoMode", 0) == 0) return;
  int visible = Tvx_GetCfgCurInt(L"TvxVisibleMode", 0);
  if (visible & kVisibleBits[kind]) return;
  Tvx_SetObjectVisibility(kObjectKinds[kind], true);
  Tvx_SetCfgCurInt(L"TvxVisibleMode", visible | kVisibleBits[kind]);
  Tvx_Bar2SetVisible(visible | kVisibleBits[kind]);
  PostToolBoxRepaint();
}

}  // namespace

int Tvx_CommandTableSize() {
  return kRowCount;
}

namespace {

// The table by name (names are ASCII upper case), with each row's code; built once, as every
// command start and end looks a name up.
struct RowIndex {
  std::unordered_map<std::wstring, int> byName;
  int codes[kRowCount] = {};
  RowIndex() {
    int group = 1, position = 0;
    for (int i = 0; i < kRowCount; ++i) {
      if (!kRows[i].name) {
        ++group;
        position = 0;
        continue;
      }
      codes[i] = group * 100 + ++position;
      byName.emplace(kRows[i].name, i);  // the first of a repeated name wins, as in a scan
    }
  }
};
const RowIndex& Index() {
  static const RowIndex index;
  return index;
}

// The row of a name compared without regard to case, -1 when none.
int FindRowOf(const CString& text);

// The last name's row is kept: a script repeats its commands, and every start looks its name up.
int FindRow(const TCHAR* text) {
  static std::wstring lastName;
  static int lastRow = -1;
  static bool kept = false;
  if (!kept || lastName != text) {
    lastRow = FindRowOf(CString(text));
    lastName = text;
    kept = true;
  }
  return lastRow;
}

int FindRowOf(const CString& text) {
  std::wstring key = text.str();
  for (wchar_t& c : key) {
    // Other letters may fold onto ASCII ones: those names take the scan.
    if (c > 0x7F) {
      for (int i = 0; i < kRowCount; ++i)
        if (kRows[i].name && text.CompareNoCase(kRows[i].name) == 0) return i;
      return -1;
    }
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  auto it = Index().byName.find(key);
  return it == Index().byName.end() ? -1 : it->second;
}

}  // namespace

int Tvx_CommandRowCode(int row) {
  if (row < 0 || row >= kRowCount || !kRows[row].name) return 0;
  return Index().codes[row];
}

const TCHAR* Tvx_CommandRowName(int row) {
  return row >= 0 && row < kRowCount ? kRows[row].name : nullptr;
}

int Tvx_LastCommandCode() {
  return g_lastCommandCode;
}

bool Tvx_DrnSavePending() {
  return g_drnSave;
}

void Tvx_ResetCommandWatchState() {
  g_lastCommandCode = 0;
  g_drnSave = false;
}

// Every command start and end: the text is cut only where there is something to cut.
void Tvx_NormalizeCommandName(CString& text) {
  text.MakeUpper();
  text.Trim();
  int skip = 0;
  while (skip < text.GetLength() && wcschr(L"\x03\n '(._", text[skip]) && text[skip]) ++skip;
  if (skip > 0) text = text.Mid(skip);
  if (text.GetLength() >= 2 && text[0] == L'C' && text[1] == L':') text = text.Mid(2);
  for (TCHAR stop : {L' ', L'\n', L')'}) {
    int at = text.Find(stop);
    if (at >= 0) text = text.Left(at);
  }
  if (text == L"TOLVEX") text.Empty();
}

int Tvx_LookupCommand(const TCHAR* name, int* kind, int* mode) {
  const TCHAR* text = name ? name : L"";
  int found = FindRow(text);
  int k = -1, m = 0;
  if (found >= 0) {
    k = kRows[found].kind;
    m = ResolveMode(kRows[found].mode);
    int code = Tvx_CommandRowCode(found);
    if (code <= 730) {
      g_lastCommandCode = code;
#ifdef TVX_GUI_TABBAR
      Tvx_TabBarRecordCommand(code);
#endif
    }
  }
  if (IsDrnSave(text)) g_drnSave = true;
  if (found < 0 && g_drnSave) m = 3;
  if (kind) *kind = k;
  if (mode) *mode = m;
  return found;
}

// ---- the editor reactor ----

void CCheckMode::SetMode(int mode) {
  CCheckData* rec = m_pRecord;
  if (!rec) return;
  switch (mode) {
    case 0:
      if (rec->m_nMode != 0) return;
      rec->m_nMode = 3;
      HideBar();
      rec->m_nBarState = 0;
      break;
    case 1:
      rec->m_nMode = 1;
      ShowBar();
      rec->m_nBarState = 1;
      break;
    case 2:
    case 5:
      rec->m_nMode = 2;
      HideBar();
      rec->m_nBarState = 0;
      break;
    case 4:
      HideBar();
      rec->m_nMode = 4;
      rec->m_nBarState = 0;
      break;
    case 9:
      if (rec->m_nMode != 0) return;
      rec->m_nMode = 9;
      HideBar();
      rec->m_nBarState = 0;
      break;
    default:
      break;
  }
}

void CCheckMode::OnCommandStart(const TCHAR* text, int isLisp) {
  if (isLisp)
    Tvx_NotifyDragLispStart(text);
  else
    Tvx_NotifyDragCommandStart(text);
  CString names = OuterCmdNames(text, isLisp);
  // The upper-cased and the cut name of the last text that started: a script repeats its commands.
  // A start inside this one's handlers works them out on its own.
  static int depth = 0;
  static std::wstring lastText;
  static CString lastUpper, lastCut;
  struct Depth {
    Depth() { ++depth; }
    ~Depth() { --depth; }
  } inside;
  CString ownUpper, ownCut;
  const CString* upper = &lastUpper;
  const CString* cut = &lastCut;
  const wchar_t* raw = text ? text : L"";
  if (depth > 1) {
    ownUpper = raw;
    ownUpper.MakeUpper();
    ownCut = ownUpper;
    Tvx_NormalizeCommandName(ownCut);
    upper = &ownUpper;
    cut = &ownCut;
  } else if (lastText.empty() || lastText != raw) {
    lastText = raw;
    lastUpper = raw;
    lastUpper.MakeUpper();
    lastCut = lastUpper;
    Tvx_NormalizeCommandName(lastCut);
  }
  const CString& name = *upper;
  // A zoom typed inside a zoom: the host's zoom cannot nest, so the inner one is cancelled.
  if (name.Find(L"ZOOM") >= 0 && names.Find(L"ZOOM") >= 0) {
    Tvx_SendCommandString(L"\x03");
    return;
  }
  CCheckData* rec = m_pRecord;
  if (names.IsEmpty() && (name == L"CHPROP" || name == L"OPTCHPROP")) return;
#ifdef TVX_GUI_TABBAR
  Tvx_TabBarCommandStarting(name, names.IsEmpty());
#endif
  if (!rec) return;
  const CString& cutName = *cut;
  if (cutName == L"TVX_REACTCMD" && rec->m_nBarState == 1) {
    if (!rec->m_pExtSel) rec->m_pExtSel = new CExtSel(rec);
    AcApDocument* doc = acDocManager->curDocument();
    if (!doc || doc->inputPointManager()->addInputContextReactor(rec->m_pExtSel) != Acad::eOk)
      acutPrintf(L"\nErr - SetReactor");
    rec->m_pExtSel->m_bArmed = true;
    HideBar();
  }
  int kind = -1, mode = 0;
  int row = Tvx_LookupCommand(cutName, &kind, &mode);
  if (mode == 3) return;
  if (names.IsEmpty() && rec->m_strLisp.IsEmpty()) rec->Reset();
  bool recorded = false;
  if (rec->m_nRow < 0 && rec->m_strCommand.IsEmpty() && rec->m_strLisp.IsEmpty()) {
    rec->m_nRow = row;
    (isLisp ? rec->m_strLisp : rec->m_strCommand) = cutName;
    recorded = true;
  }
  if (!rec->m_bScaleTools && kind != -1) {
    if (Tvx_App().m_pBar5) {
      rec->m_bScaleTools = 1;
      Tvx_ScaleToolsForCommand(true);
    }
    ShowKindFor(kind, cutName);
  }
  if (rec->m_nBarState == -1 && mode == 1) rec->m_nBarState = 1;
  if (rec->m_strCommand.IsEmpty()) {
    SetMode(mode);
  } else if (rec->m_strCommand == L"DDINSERT" && cutName == L"INSERT") {
    rec->m_strCommand = L"INSERT";
    rec->m_nBarState = 0;
    HideBar();
  } else if (mode == 5) {
    rec->m_nBarState = 0;
    HideBar();
  } else if (recorded) {
    SetMode(mode);
  }
}

void CCheckMode::OnCommandEnd(const TCHAR* name, int cancelled, int isLisp) {
  CString names = OuterCmdNames(name, isLisp);
  CCheckData* rec = m_pRecord;
  if (!rec) return;
  CString normalized = names;
  if (!normalized.IsEmpty()) Tvx_NormalizeCommandName(normalized);
  const TCHAR* ending = name ? name : L"";
  if (names.IsEmpty() && (NameIs(ending, L"CHPROP") || NameIs(ending, L"OPTCHPROP")))
    return;
  // While the drawing-management product saves, only its own end counts.
  if (g_drnSave) {
    if (!IsDrnSave(ending)) return;
    g_drnSave = false;
  }
  if (NameIs(ending, L"TVX_REACTCMD")) return;
  rec->DropExtSel();
  if (rec->m_nMode == 9) {
    rec->Reset();
#ifdef TVX_GUI_TABBAR
    Tvx_TabBarClosePinnedPalette();
#endif
    return;
  }
#ifndef TVX_GUI_TABBAR
  if (IsCommandLineCommand(ending)) Tvx_ToolbarsCommandLineEnded();
#endif
#ifdef TVX_GUI_TABBAR
  if (IsCommandLineCommand(ending)) Tvx_TabBarRefreshDisplayBar();
  // The host's toolbar customisation may have closed or rebuilt the host toolbars.
  if (!isLisp && (normalized.CompareNoCase(L"TBCONFIG") == 0 ||
                  (normalized.IsEmpty() && NameIs(ending, L"TBCONFIG"))))
    Tvx_TabBarReattachToolbars();
#endif
  if (!isLisp && (!normalized.IsEmpty() || !rec->m_strLisp.IsEmpty())) {
    Tvx_ToolbarsSettingsCommandEnded(normalized);
    if (normalized.CompareNoCase(L"OPEN") == 0 || normalized.CompareNoCase(L"NEW") == 0) rec->m_nMode = 9;
    // The command that goes on: the innermost one still running.
    CString outer = names;
    outer.Trim();
    int quote = outer.ReverseFind(L'\'');
    if (quote >= 0) {
      outer = outer.Mid(quote + 1);
      if (!outer.IsEmpty()) {
        for (int i = 0; i < kRowCount; ++i) {
          if (kRows[i].name && outer == kRows[i].name) {
            SetMode(ResolveMode(kRows[i].mode));
            return;
          }
        }
      }
    }
    for (int i = 0; i < kRowCount && !outer.IsEmpty(); ++i) {
      if (kRows[i].name && outer.Left(static_cast<int>(wcslen(kRows[i].name))) == kRows[i].name) {
        SetMode(ResolveMode(kRows[i].mode));
        return;
      }
    }
    if (rec->m_nRow >= 0 && kRows[rec->m_nRow].mode != 3) {
      if (ResolveMode(kRows[rec->m_nRow].mode) == 1) {
        rec->m_nBarState = 1;
        ShowBar();
      } else {
        rec->m_nBarState = 0;
        HideBar();
      }
    }
    return;
  }
  // All over.
  if (rec->m_bScaleTools) Tvx_ScaleToolsForCommand(false);
  int lastMode = rec->m_nMode;
  rec->Reset();
  CCapWnd* cap = Tvx_GetCmdLine();
  CMyBar* bar = nullptr;
  if (cap) {
    if (!cap->GetDocBar()) cap->AddDocBar(nullptr, kPanelDefault, 1);
    bar = cap->GetDocBar();
    if (bar) bar->SwitchPanel(kPanelDefault);
    if (cap->m_nStay == 1)
      ShowBar();
    else
      HideBar();
  }
#ifdef TVX_GUI_TABBAR
  if (cap && cap->m_nStay == 0 && NameIs(ending, L"CUI")) Tvx_TabBarShowAllToolbars();
#endif
  if (lastMode == 4 && !cancelled) {
    acedTextScr();
    if (bar && bar->GetSafeHwnd()) bar->Invalidate();
  }
}

// The drawing-aids bar keeps the drawing modes in step, also while its host toolbar is closed.
void CCheckMode::sysVarChanged(const ACHAR* varName, bool success) {
  if (!success || !varName) return;
  Tvx_ToolbarsSysVarChanged(varName);
}

void CExtSel::endSSGet(Acad::PromptStatus, const AcArray<AcDbObjectId>&) {
  if (!m_bArmed) return;
  m_bArmed = false;
  ShowBar();
}

// ---- the window-message filter ----

namespace {
bool IsEditWindow(HWND h) {
  wchar_t cls[32] = L"";
  ::GetClassNameW(h, cls, 32);
  return CString(cls).CompareNoCase(L"Edit") == 0;
}
#ifdef TVX_GUI_TABBAR
// The drawing-aids bar is redrawn after the status-bar double click only while the tab bar shows.
bool TabBarShown() {
  CMyTab* tab = Tvx_App().m_pTabBar;
  return tab && tab->GetSafeHwnd() && tab->IsWindowVisible();
}
#endif
}  // namespace

bool Tvx_GuiMessageFilter(MSG* msg) {
  if (!msg) return false;
#ifdef TVX_GUI_TABBAR
  if (Tvx_TabBarToolbarMenuFilter(msg)) return true;
  if (msg->message == WM_LBUTTONDBLCLK || msg->message == WM_LBUTTONUP) {
    Tvx_AidsStatusBarClick(msg, &TabBarShown);
    return false;
  }
#endif
  if (msg->message == WM_RBUTTONDOWN || msg->message == WM_RBUTTONUP) {
    CTvxCmdDlg* dlg = Tvx_CurCmdDlg();
    HWND focus = ::GetFocus();
    bool inEdit = dlg && dlg->GetSafeHwnd() && focus && ::IsChild(dlg->GetSafeHwnd(), focus) &&
                  IsEditWindow(focus);
    if (inEdit && Tvx_App().m_nRbtnMode) {
      if (msg->message == WM_RBUTTONUP) {
        if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetFocus();
      }
      return true;
    }
#ifndef TVX_GUI_TABBAR
    if (msg->message == WM_RBUTTONUP) return Tvx_ToolbarsFilter(msg);
#endif
    return false;
  }
#ifndef TVX_GUI_TABBAR
  return Tvx_ToolbarsFilter(msg);
#else
  return false;
#endif
}
