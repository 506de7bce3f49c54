// TVX_WBPARTS and TVX_WBSYMBOL: picked objects written with a base point into a temporary drawing
// (the WBLOCK undone at once, so the drawing keeps them) and a slide of the view, then moved into
// the library where the symbol save tool says.
#include "cdrag.h"
#include "kestrun_answer.h"
#include "kestrun_exchange.h"
#include "symbols_module.h"
#include "tvx_filetests.h"
#include "tvx_sysvars.h"
#include "tvx_undo.h"

namespace {

// What the two commands do apart.
struct TvxWblockKind {
  const TCHAR* name;  // in the refusals
  int partsFlag;
  bool askUntilSelected;  // else an empty selection ends the run
  bool extraCallAfterSlide;
};
constexpr TvxWblockKind kParts = {L"部品登録", 1, true, false};
constexpr TvxWblockKind kSymbol = {L"記号登録", 0, false, true};

constexpr std::uint32_t kWblockOptions = 0x20;
constexpr TCHAR kBasePrompt[] = L"\n挿入基点を指示:";
constexpr TCHAR kSlidePrompt[] = L"ｽﾗｲﾄﾞとして登録する図形を画面いっぱいに表示してﾘﾀｰﾝを押してください.";

CDrag* g_pCurrentDrag = nullptr;

class CFuncWblock : public CDrag {
 public:
  explicit CFuncWblock(const TvxWblockKind& kind) : m_kind(kind) {}

  void Run() {
    Tvx_UndoNextGroup();
    if (Capture()) {
      Tvx_WriteKestrunRequest(m_kind.partsFlag, 0, 1);
      if (Tvx_RunAndWait(Tvx_KestrunProgramPath(L"kestrunsav.exe"))) {
        CString answer, ignored;
        Tvx_ReadKestrunValue(L"RETPATH", answer, 260);
        Tvx_ReadKestrunValue(L"SAVRET", ignored);
        m_strTarget = Tvx_KestrunSaveTarget(answer);
      }
      if (!m_strTarget.IsEmpty()) MoveInto();
    }
    acedCommandS(RTNONE);
    Tvx_UndoNextGroup();
  }

 private:
  bool Capture() {
    const CString base = Tvx_KestrunTempBase();
    if (base.IsEmpty()) return false;
    m_strTempDwg = base + L".dwg";
    ads_point point = {0, 0, 0};
    if (acedGetPoint(nullptr, kBasePrompt, point) != RTNORM) return false;
    ads_name ss = {0, 0};
    if (!Select(ss)) return false;
    DeleteFileW(m_strTempDwg);
    const bool undoOff = (Tvx_VarShort(L"UNDOCTL", 1) & 1) == 0;
    if (undoOff) acedCommandS(RTSTR, L"UNDO", RTSTR, L"A", RTNONE);
    acedCommandS(RTSTR, L".WBLOCK", RTSTR, static_cast<const TCHAR*>(base), RTSTR, L"", RT3DPOINT, point, RTPICKS, ss,
                 RTSTR, L"", RTNONE);
    acedSSFree(ss);
    acedCommandS(RTSTR, L"U", RTNONE);
    if (undoOff) acedCommandS(RTSTR, L"UNDO", RTSTR, L"C", RTSTR, L"N", RTNONE);
    TCHAR typed[256] = L"";
    if (acedGetString(0, kSlidePrompt, typed, 256) != RTNORM) return false;
    acedCommandS(RTSTR, L"MSLIDE", RTSTR, static_cast<const TCHAR*>(base), RTNONE);
    if (m_kind.extraCallAfterSlide) acedCommandS(RTNONE);
    return true;
  }

  // A cancel fails; so does an empty selection, for parts after the alert and a new selection
  // (an empty set handed to WBLOCK would write nothing worth saving).
  bool Select(ads_name ss) {
    for (;;) {
      const int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
      if (rc == RTCAN) return false;
      Adesk::Int32 count = 0;
      if (rc == RTNORM && acedSSLength(ss, &count) == RTNORM && count > 0) return true;
      if (rc == RTNORM) acedSSFree(ss);
      if (!m_kind.askUntilSelected) return false;
      acedAlert(L"オブジェクトを選択してください");
    }
  }

  // The drawing and its slide to the chosen place, side by side; failures are not reported.
  void MoveInto() {
    DeleteFileW(m_strTarget);
    CopyFileW(m_strTempDwg, m_strTarget, FALSE);
    DeleteFileW(m_strTempDwg);
    const CString slide = m_strTarget.Left(m_strTarget.GetLength() - 4) + L".sld";
    const CString tempSlide = m_strTempDwg.Left(m_strTempDwg.GetLength() - 4) + L".sld";
    DeleteFileW(slide);
    CopyFileW(tempSlide, slide, FALSE);
    DeleteFileW(tempSlide);
  }

  const TvxWblockKind& m_kind;
  CString m_strTempDwg;
  CString m_strTarget;
};

void RunWblock(const TvxWblockKind& kind) {
  if (Tvx_VarShort(L"BLOCKEDITOR", 0) == 1) {
    acutPrintf(L"\n** ブロックエディタ内では「%s」ｺﾏﾝﾄﾞは使えません。 **", kind.name);
    return;
  }
  if (!Tvx_VarText(L"REFEDITNAME").IsEmpty()) {
    acutPrintf(L"\n** インプレース参照編集中は「%s」ｺﾏﾝﾄﾞは使えません。 **", kind.name);
    return;
  }
  CCurDirKeeper keeper(2);
  auto* command = new CFuncWblock(kind);
  command->BeginJob(&g_pCurrentDrag, kWblockOptions);
  command->Run();
  delete command;
}

}  // namespace

void Tvx_CmdWbParts() {
  RunWblock(kParts);
}

void Tvx_CmdWbSymbol() {
  RunWblock(kSymbol);
}
