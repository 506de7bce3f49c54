// TVX_TBLFRAME: a ruled frame from column and row pitch lists, hung on the insertion point by one
// of eight corners; every line carries the object-scale record.
#include <cwchar>

#include "cdrag.h"
#include "draw_module.h"
#include "draw_output.h"
#include "draw_shapes.h"
#include "win/beep.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_drafting.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

// Shown when a picked point yields no lines; Run then goes round its loop again instead of ending
// the command.
const TCHAR kCannotDraw[] = L"ｵﾌﾞｼﾞｪｸﾄを描画できません.";
const TCHAR kBadPitch[] = L"'25'(長さ25)または'25_3'(長さ25,3つ)のように入力してください.";
// Limit for one list. OnText compares the size before adding, so the 128th entry is still taken
// and the next one is refused.
constexpr int kMaxEntries = 128;

// Kept while the module is loaded; the lists only with "keep lists" on.
struct FrameMemory {
  int type = 0;
  int outer = 1;
  int oneToOne = 1;
  int keep = 0;
  std::vector<CString> lists[2];
};
FrameMemory g_frameMemory;

class CFuncFRAME;
CDrag* g_pFrame = nullptr;
// The dialog callbacks and the drag sampler are plain functions without a this pointer, so they
// reach the running command through the slot. CFuncFRAME is only forward declared here, which
// rules out static_cast; the reinterpret_cast relies on CDrag being the sole base and sitting at
// the start of the object. The result is null while no command runs, and callers have to test it.
CFuncFRAME* Current() {
  return reinterpret_cast<CFuncFRAME*>(g_pFrame);
}

// The edit of each list: columns 4, rows 6.
const int kEdit[2] = {4, 6};

// Evaluator handed to Tvx_ParsePitch by address, so the check in OnText and the later conversion
// in Pitches read numbers by the same rules.
bool Calc(const TCHAR* text, double* value) {
  return Tvx_DrawCalc(text, value);
}

}  // namespace

int Tvx_IsFocusOffDocument() {
  HWND focus = ::GetFocus();
  HWND doc = adsw_acadDocWnd();
  // Gives 0 only when both windows exist and are the same. With no focus window or no document
  // window the answer is 1, so Sampler treats that as focus being elsewhere.
  return focus && doc && focus == doc ? 0 : 1;
}

namespace {

// True when the keyboard focus is on a control of the GUI's command dialog.
bool FocusInCommandDialog() {
  HWND focus = ::GetFocus();
  if (!focus) return false;
  HWND parent = ::GetParent(focus);
  if (!parent) return false;
  // The parent window is recognised by its caption, product name plus suffix. A window without a
  // title fails at once, and the limit of 78 leaves room in the buffer for the terminator.
  TCHAR caption[80] = L"";
  if (::GetWindowTextW(parent, caption, 78) <= 0) return false;
  CString expected;
  expected.Format(L"%sｺﾏﾝﾄﾞ", static_cast<const TCHAR*>(thunk_getTvxProductName()));
  return wcscmp(caption, expected) == 0;
}

// One run of the frame command. Dialog callbacks edit the two pitch lists while DragGen is
// tracking the cursor; Sampler and OnInputPoint read the same lists to decide whether a preview is
// possible, and Run draws from them once a point is picked. The entries stay as typed text and are
// converted on demand, so switching corner, outer or one-to-one in mid-drag affects the next
// preview.
class CFuncFRAME : public CDrag {
 public:
  explicit CFuncFRAME(CDrag** slot) {
    m_strDlgKey = L"CMDWAKU";
    BeginJob(slot, 0x40B | 0x59);
    m_nType = g_frameMemory.type;
    m_bOuter = g_frameMemory.outer;
    m_bOneToOne = g_frameMemory.oneToOne;
    m_bKeep = g_frameMemory.keep;
    if (m_bKeep)
      for (int i = 0; i < 2; ++i) m_lists[i] = g_frameMemory.lists[i];
  }
  ~CFuncFRAME() override {
    g_frameMemory.type = m_nType;
    g_frameMemory.outer = m_bOuter;
    g_frameMemory.oneToOne = m_bOneToOne;
    g_frameMemory.keep = m_bKeep;
    // With "keep lists" off, empty vectors are stored, so lists remembered from an earlier run are
    // dropped here too.
    for (int i = 0; i < 2; ++i) g_frameMemory.lists[i] = m_bKeep ? m_lists[i] : std::vector<CString>();
    if (*m_ppCurrent == this) *m_ppCurrent = nullptr;
  }

  bool Ready() const { return !m_lists[0].empty() && !m_lists[1].empty(); }
  // Counterpart of Ready: -1 comes back exactly when both lists hold something, and columns are
  // asked for before rows.
  int FirstEmpty() const { return m_lists[0].empty() ? 0 : m_lists[1].empty() ? 1 : -1; }

  void FocusFirstEmpty() {
    int list = FirstEmpty();
    if (list >= 0) TvxDlgSetFocusTextById(kEdit[list], 0);
  }

  void ShowPrompt() {
    ArxCmdSetText(Ready() ? L"列/行のﾋﾟｯﾁを入力または挿入基点を指示 :" : L"列/行のﾋﾟｯﾁを入力 :");
  }

  // k: the drawing scale of a one-to-one frame, or the current scale factor.
  double Factor() const {
    // The two modes use different sources: one-to-one reads the drawing scale text from the
    // settings, the other takes the current factor as it is.
    if (!m_bOneToOne) return Tvx_GetCurScale();
    TCHAR text[256] = L"";
    Tvx_GetCfgCurStr(L"TvxDwgScaleStr", text, L"");
    CString s = text;
    int at = s.Find(m_sep);
    int colon = s.Find(L':');
    // The text is split at the configured separator or at a colon. With '/' configured, "1/50"
    // splits at index 1 and gives 50 / 1 = 50; "1:50" has no '/', so the colon at index 1 is used
    // and gives 50 as well. Text without a separator, or with nothing before it, gives 1, and so
    // does a zero first number, which would otherwise be divided by.
    if (at < 0 || (colon >= 0 && colon >= at)) at = colon;
    if (at <= 0) return 1;
    double a = _wtof(s.Left(at)), b = _wtof(s.Mid(at + 1));
    return a != 0 ? b / a : 1;
  }

  bool Pitches(std::vector<TvxPitch> out[2]) const {
    double k = Factor();
    for (int i = 0; i < 2; ++i) {
      out[i].clear();
      for (const CString& entry : m_lists[i]) {
        TvxPitch p{};
        // One unreadable entry fails the whole conversion. The output may then be half filled, so
        // callers must not use it; Lines returns an empty vector instead.
        if (!Tvx_ParsePitch(entry, k, &Calc, &p.pitch, &p.count)) return false;
        out[i].push_back(p);
      }
    }
    return true;
  }

  // Shared by preview and final drawing, so what is drawn follows the same rules as what was
  // shown. The point and the resulting lines are in UCS coordinates; callers convert to WCS, which
  // keeps the frame aligned with the user's axes.
  std::vector<TvxFrameLine> Lines(const AcGePoint3d& at) const {
    std::vector<TvxPitch> p[2];
    if (!Pitches(p)) return {};
    return Tvx_FrameLines(m_nType, m_bOuter != 0, p[0], p[1], at);
  }

  void SetUp() {
    TCHAR sym[256] = L"";
    Tvx_GetCfgCmnStr(L"TvxScSym", sym, L"/");
    // Factor and the "1/1" text depend on the separator, so it is read before the drag starts.
    m_sep = sym[0] ? sym[0] : L'/';
    m_oneToOneText.Format(L"1%c1", m_sep);
    CString caption;
    caption.Format(L"%sで作図", static_cast<const TCHAR*>(m_oneToOneText));
    TvxDlgSetTileText(11, caption);
    TCHAR cur[256] = L"";
    Tvx_GetCfgCurStr(L"TvxCurSc", cur, L"DwgScale");
    m_curScaleText = cur[0] ? cur : L"DwgScale";
    if (m_bKeep) {
      TvxDlgSetTileById(12, 1);
      // The lists were copied from the memory in the constructor; here they are only shown in the
      // dialog, whose list numbers start at 1.
      for (int i = 0; i < 2; ++i)
        for (const CString& entry : m_lists[i]) TvxDlgAddCmbList(i + 1, entry);
    } else {
      m_lists[0].clear();
      m_lists[1].clear();
    }
    TvxDlgSetTileById(m_nType + 1, 1);
    if (m_bOuter) TvxDlgSetTileById(9, 1);
    if (m_bOneToOne) TvxDlgSetTileById(11, 1);
  }

  void Run() {
    SetUp();
    for (;;) {
      *m_ppCurrent = this;
      FocusFirstEmpty();
      Tvx_SetRButtonCheck(36);
      ReadDynSelMode();
      ShowPrompt();
      // Preview is enabled only around DragGen; with -1 OnInputPoint draws nothing.
      m_nPreview = 1;
      BeginDrag(L"TvxDragGen", nullptr, false);
      ads_point result = {0, 0, 0};
      int rc = DragGen(m_tmpSS, nullptr, 0, &Sampler, result);
      EndDrag();
      m_nPreview = -1;
      acedRestoreStatusBar();
      // Cancelling or a dialog button that ends the command leaves the loop without drawing, but
      // still passes through the clean-up below.
      if (Tvx_GetCfgDocInt(m_pDoc, L"ResultButton", 0) > 1 || rc != RTNORM) break;
      Tvx_SetLastPoint(result);
      std::vector<TvxFrameLine> lines = Lines(AcGePoint3d(result[0], result[1], result[2]));
      if (lines.empty()) {
        Tvx_DrawStatus(kCannotDraw);
        continue;
      }
      Draw(lines);
      break;
    }
    ClearGrVecs();
    ArxCmdSetLastPt();
    TvxDlgUnload();
  }

  void Draw(const std::vector<TvxFrameLine>& lines) {
    // The application name must be registered before setXData, which refuses extended data under
    // an unknown name.
    acdbRegApp(L"TVXOBJSC");
    const CString& scale = m_bOneToOne ? m_oneToOneText : m_curScaleText;
    resbuf rb{};
    // Falls back to 1.0 when DIMSCALE cannot be read as a real, so the record still has its
    // number.
    double dimscale = Tvx_GetVar(L"DIMSCALE", &rb) == RTNORM && rb.restype == RTREAL ? rb.resval.rreal : 1.0;
    Tvx_UndoNextGroup();
    for (const TvxFrameLine& l : lines) {
      auto* line = new AcDbLine(Tvx_DrawToWcs(l.start), Tvx_DrawToWcs(l.end));
      line->setDatabaseDefaults(Tvx_WorkingDatabase());
      resbuf* xdata = acutBuildList(1001, L"TVXOBJSC", 1000,
                                    static_cast<const TCHAR*>(scale), 1040, dimscale, RTNONE);
      line->setXData(xdata);
      // setXData copies the list, so the chain is released for each line.
      acutRelRb(xdata);
      Tvx_DrawAppend(line);
    }
    Tvx_UndoEnd();
  }

  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) override {
    if (m_nPreview != 1 || !Ready() || !m_bDragMode2 || !draw) return;
    for (const TvxFrameLine& l : Lines(Tvx_DrawToUcs(point)))
      Tvx_DrawPreviewPolyline(draw, {Tvx_DrawToWcs(l.start), Tvx_DrawToWcs(l.end)}, false, -1, AcDbObjectId());
  }

  void OnText(int item, const TCHAR* text) {
    CString t = text ? text : L"";
    if (item == 4 || item == 6) {
      int list = item == 4 ? 0 : 1;
      if (t.IsEmpty()) {
        if (FirstEmpty() >= 0 && !FocusInCommandDialog()) FocusFirstEmpty();
        ShowPrompt();
        return;
      }
      double pitch = 0;
      int count = 0;
      // Parsed with factor 1 only to check the syntax. The text itself is stored, because the real
      // factor can still change until the frame is drawn.
      if (!Tvx_ParsePitch(t, 1, &Calc, &pitch, &count)) {
        Tvx_DrawStatus(kBadPitch);
      } else if (static_cast<int>(m_lists[list].size()) >= kMaxEntries) {
        CString message;
        message.Format(L"%d 以上は同時に入力できません.", kMaxEntries);
        Tvx_DrawStatus(message);
        // Leaves early so the refused text stays in the edit; a badly formed entry, by contrast,
        // is cleared below.
        return;
      } else {
        m_lists[list].push_back(t);
        TvxDlgAddCmbList(list + 1, t);
        TvxDlgSetFocusTextById(item, 0);
      }
      TvxDlgSetTextById(item, L"");
      ShowPrompt();
    } else if (item == 101 || item == 102) {
      int list = item - 101;
      auto& entries = m_lists[list];
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        // Removes the first match only, so of two equal entries one remains. The return is needed
        // because erase invalidates the iterator.
        if (it->CompareNoCase(t) != 0) continue;
        entries.erase(it);
        TvxDlgDelCmbListById(list + 1, t);
        if (entries.empty()) TvxDlgSetFocusTextById(kEdit[list], 0);
        ShowPrompt();
        return;
      }
      MessageBeep(MB_OK);
    }
  }

  void OnTile(int tile) {
    if (tile >= 1 && tile <= 8) {
      m_nType = tile - 1;
    } else if (tile == 9) {
      m_bOuter = !m_bOuter;
      FocusFirstEmpty();
    } else if (tile == 10) {
      m_lists[0].clear();
      m_lists[1].clear();
      TvxDlgClrCmbList(1);
      TvxDlgClrCmbList(2);
      TvxDlgSetFocusTextById(kEdit[0], 0);
    } else if (tile == 11) {
      m_bOneToOne = !m_bOneToOne;
    } else if (tile == 12) {
      m_bKeep = !m_bKeep;
      FocusFirstEmpty();
    }
    ShowPrompt();
  }

  static int Sampler(ads_point point, ads_matrix) {
    CFuncFRAME* frame = Current();
    if (!frame) return RTERROR;
    // As long as a list is empty, typing is led back to its edit, and the sample is not completed
    // with EndSample.
    if (Tvx_IsFocusOffDocument() && !frame->Ready()) frame->FocusFirstEmpty();
    AcGePoint3d p(point[0], point[1], point[2]);
    AcGeMatrix3d m;
    frame->BeginSample(p, m, 0);
    if (frame->Ready()) {
      frame->EndSample(p, m);
      return RTNORM;
    }
    frame->FocusFirstEmpty();
    return RTNORM;
  }

  int m_nType = 0;
  int m_bOuter = 1;
  int m_bOneToOne = 1;
  int m_bKeep = 0;
  std::vector<CString> m_lists[2];
  TCHAR m_sep = L'/';
  CString m_oneToOneText;
  CString m_curScaleText;
  int m_nPreview = -1;
};

int FrameText(int item, const TCHAR* text) {
  if (CFuncFRAME* frame = Current()) frame->OnText(item, text);
  return RTNORM;
}

void FrameTile(int tile) {
  if (CFuncFRAME* frame = Current()) frame->OnTile(tile);
}

}  // namespace

void Tvx_CmdFrame() {
  auto* work = new CFuncFRAME(&g_pFrame);
  TvxDlgFpText(&FrameText);
  TvxDlgFpTile(&FrameTile);
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  // The filter's end needs m_pDoc, so it comes before the delete. Callbacks arriving after the
  // slot is cleared find null and do nothing.
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  g_pFrame = nullptr;
}
