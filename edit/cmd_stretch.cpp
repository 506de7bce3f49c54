// TVX_STRCH: the host's STRETCH on the user's own selection only: everything else crossing the
// window, and every construction line and ray, is removed from its selection again.
#include <string>
#include <vector>

#include "cdrag.h"
#include "edit_commands.h"
#include "edit_docdata.h"
#include "edit_utils.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

CDrag* g_pCurrent = nullptr;

CString TypeName(const ads_name entity) {
  CString name;
  resbuf* list = acdbEntGet(entity);
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 0 && rb->resval.rstring) {
      name = rb->resval.rstring;
      break;
    }
  acutRelRb(list);
  return name;
}

bool InSet(const ads_name set, const ads_name entity) {
  return acedSSMemb(entity, set) == RTNORM;
}

// The selection sets of a run, released on every way out.
struct RunSets {
  ads_name selection = {0, 0}, lines = {0, 0}, window = {0, 0}, blocks = {0, 0};
  bool hasSelection = false, hasLines = false, hasWindow = false, hasBlocks = false;
  ~RunSets() {
    if (hasSelection) acedSSFree(selection);
    if (hasLines) acedSSFree(lines);
    if (hasWindow) acedSSFree(window);
    if (hasBlocks) acedSSFree(blocks);
  }
};

// A system variable changed for the run and put back when it ends.
struct SavedShort {
  const TCHAR* name;
  int old = 0;
  bool changed = false;
  explicit SavedShort(const TCHAR* n) : name(n) {}
  void SetZero() {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT || rb.resval.rint == 0) return;
    old = rb.resval.rint;
    rb.resval.rint = 0;
    changed = acedSetVar(name, &rb) == RTNORM;
  }
  ~SavedShort() {
    if (!changed) return;
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(old);
    acedSetVar(name, &rb);
  }
};

class CFuncSTRETCH : public CDrag {
 public:
  CFuncSTRETCH() { BeginJob(&g_pCurrent, kDragCmdLineCoord); }

  void Run() {
    int oldEcho = 1;
    Tvx_SetCmdEcho(&oldEcho, 1);
    {
      SavedShort pickFirst(L"PICKFIRST"), pickStyle(L"PICKSTYLE");
      RunSets sets;
      resbuf* filter = acutBuildList(-4, L"<not", RTDXF0, L"XLINE,RAY", -4, L"not>", RTNONE);
      Stretch(sets, filter, pickFirst, pickStyle);
      acutRelRb(filter);
    }
    acedRestoreStatusBar();
    Tvx_RestoreCmdEcho(oldEcho);
  }

 private:
  void Stretch(RunSets& s, resbuf* filter, SavedShort& pickFirst, SavedShort& pickStyle) {
    if (acedSSGet(L"I", nullptr, nullptr, filter, s.selection) == RTNORM) {
      s.hasSelection = true;
    } else if (Tvx_TestGroupSwitch(2) && Tvx_GetGroupSelection(s.selection)) {
      s.hasSelection = true;
    }
    if (s.hasSelection) pickFirst.SetZero();
    ArxCmdStep(0);
    if (!s.hasSelection) {
      ArxCmdSetText(L"オブジェクトを選択:");
      ArxCmdNotifyNULL(1);
      int rc = acedSSGet(nullptr, nullptr, nullptr, filter, s.selection);
      ArxCmdNotifyNULL(0);
      if (rc != RTNORM) return;
      s.hasSelection = true;
    }
    Adesk::Int32 count = 0;
    if (acedSSLength(s.selection, &count) != RTNORM || count == 0) return;
    Tvx_HighlightSelSet(s.selection, 1);
    Tvx_FreezeOsMode(1);
    ads_point c1, c2, base;
    ArxCmdSetText(L"\n拡張する範囲の1点目を指示 :");
    int rc = acedGetPoint(nullptr, L"\n拡張する範囲の1点目を指示 :", c1);
    if (rc == RTNORM) {
      ArxCmdSetText(L"\n拡張する範囲のもう一方の点を指示 :");
      rc = acedGetCorner(c1, L"\n拡張する範囲のもう一方の点を指示 :", c2);
    }
    Tvx_FreezeOsMode(0);
    if (rc != RTNORM) {
      Tvx_HighlightSelSet(s.selection, 0);
      return;
    }
    resbuf* lineFilter = acutBuildList(RTDXF0, L"XLINE,RAY", RTNONE);
    s.hasLines = acedSSGet(L"C", c1, c2, lineFilter, s.lines) == RTNORM;
    acutRelRb(lineFilter);
    pickStyle.SetZero();
    s.hasWindow = acedSSGet(L"C", c1, c2, nullptr, s.window) == RTNORM;
    if (s.hasLines) {
      Adesk::Int32 n = 0;
      acedSSLength(s.lines, &n);
      for (Adesk::Int32 i = 0; i < n; ++i) {
        ads_name e;
        if (acedSSName(s.lines, i, e) != RTNORM) continue;
        acedSSAdd(e, s.hasWindow ? s.window : nullptr, s.window);
        s.hasWindow = true;
      }
    }
    Adesk::Int32 inWindow = 0;
    if (s.hasWindow) acedSSLength(s.window, &inWindow);
    for (Adesk::Int32 i = 0; i < inWindow; ++i) {
      ads_name e;
      if (acedSSName(s.window, i, e) != RTNORM || TypeName(e).CompareNoCase(L"INSERT") != 0) continue;
      acedSSAdd(e, s.hasBlocks ? s.blocks : nullptr, s.blocks);
      s.hasBlocks = true;
    }
    ArxCmdSetText(L"\n基点を指示 :");
    if (acedGetPoint(nullptr, L"\n基点を指示 :", base) != RTNORM) {
      Tvx_HighlightSelSet(s.selection, 0);
      return;
    }
    Tvx_HighlightSelSet(s.selection, 0);
    ArxCmdSetText(L"\n目的点を指示 :");
    RunHostStretch(s, inWindow, c1, c2, base);
  }

  void RunHostStretch(RunSets& s, Adesk::Int32 inWindow, const ads_point c1, const ads_point c2,
                      const ads_point base) {
    resbuf* head = acutBuildList(RTSTR, L".STRETCH", RTNONE);
    resbuf* tail = head;
    auto add = [&tail](resbuf* rb) {
      tail->rbnext = rb;
      while (tail->rbnext) tail = tail->rbnext;
    };
    if (s.hasBlocks) {
      Adesk::Int32 n = 0;
      acedSSLength(s.blocks, &n);
      for (Adesk::Int32 i = 0; i < n; ++i) {
        ads_name e;
        if (acedSSName(s.blocks, i, e) == RTNORM) add(acutBuildList(RTSTR, L"A", RTENAME, e, RTNONE));
      }
    }
    add(acutBuildList(RTSTR, L"P", RTSTR, L"C", RTSTR, L"NON", RTPOINT, c1, RTSTR, L"NON", RTPOINT, c2, RTNONE));
    bool removing = false;
    Adesk::Int32 removed = 0;
    for (Adesk::Int32 i = inWindow - 1; i >= 0; --i) {
      ads_name e;
      bool readable = acedSSName(s.window, i, e) == RTNORM;
      CString type = readable ? TypeName(e) : CString();
      bool drop = !readable || type.IsEmpty() || !InSet(s.selection, e) || type.CompareNoCase(L"XLINE") == 0 ||
                  type.CompareNoCase(L"RAY") == 0;
      if (!drop) continue;
      if (!removing) add(acutBuildList(RTSTR, L"R", RTNONE));
      removing = true;
      if (readable) add(acutBuildList(RTENAME, e, RTNONE));
      ++removed;
    }
    if (inWindow > 0 && removed == inWindow) {
      if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(L"有効な選択図形がありません.");
      acutRelRb(head);
      return;
    }
    add(acutBuildList(RTSTR, L"", RTSTR, L"NON", RTPOINT, base, RTNONE));
    ArxCmdStep(1);
    Tvx_SetRButtonCheck(1);
    CDocData* data = Tvx_CurDocData();
    if (data) data->BeginHostCommand();
    BYTE autoFlag = 0;
    Tvx_UndoAutoOn(&autoFlag);
    Tvx_UndoNextGroupQuiet();
    acedCmdS(head);
    bool cancelled = false;
    if (data) {
      data->EndHostCommand();
      cancelled = data->IsHostCommandCancelled();
    }
    acutRelRb(head);
    Tvx_ClearRButton();
    if (cancelled)
      Tvx_UndoBack();
    else
      Tvx_UndoEndQuiet();
    Tvx_UndoAutoRestore(autoFlag);
  }
};

}  // namespace

void Tvx_CmdStretch() {
  auto* work = new CFuncSTRETCH();
  work->Run();
  delete work;
  g_pCurrent = nullptr;
}
