// TVX_DIMCAR: the arrow head at the picked end of a dimension, or a leader's arrow, becomes the
// arrow type chosen in the command dialog, one undo group per pick. The settings hub chooses the
// variant: the product's arrow blocks (drawings in the GUI folder's "cfg"), or the host's arrows
// remapped through the hub plus the flip of the picked end.
#include <cwctype>

#include "cdrag.h"
#include "dim_cmdbase.h"
#include "dim_commands.h"
#include "dim_docdata.h"
#include "dim_entsel.h"
#include "dim_helpers.h"
#include "dimcar.h"
#include "dimcar_thunks.h"
#include "tvx_actrn.h"
#include "tvx_dlgdriver.h"
#include "tvx_settings.h"
#include "tvx_undo.h"
#include "weld_helpers.h"

namespace {

// Runs a pick loop that swaps one arrow head at a time, in two variants that share the pick and
// the preparation of a dimension. The entry function chooses the variant, fills its table of arrow
// names and then calls Run. Each turn reads the arrow index only after the pick returns, because
// the dialog callbacks may change it while the prompt waits. An undo group is opened ahead of the
// first pick and again after each completed one. The chosen index lives in the current settings
// during the command and is copied to the common ones when the command object is destroyed.
constexpr int kNameLength = 80;
constexpr int kArrowListItem = 101;
// The seventh slot, behind the six arrow names that come from the settings hub; it stands for an
// action, so no block is looked up for it.
constexpr int kFlipIndex = 6;
constexpr int kEndLoop = 1;  // a dimension whose end cannot be constructed ends the loop normally
constexpr const TCHAR* kPrompt = L"矢印を指示:";
constexpr const TCHAR* kProductKey = L"TvxChangeArrowType";
constexpr const TCHAR* kStandardKey = L"TvxChangeArrowTypeStd";
constexpr const TCHAR* kNotADimension = L"寸法図形を選択してください.";

// The order is that of the dialog tiles, and the saved setting is a position in this table, so
// moving an entry changes what stored settings mean. "." is the host's default arrow and needs no
// block.
const TCHAR* const kProductArrows[] = {L"NON", L"ARRI", L"TRI", L".", L"DOT", L"SLASH", L"DBO1", L"DBO2", L"ARRO"};

void ShowStatus(const TCHAR* text) {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(text);
}

// "._DIMOVERRIDE" with variable/value pairs on the one-entity selection set.
void Override(const ads_name ss, std::initializer_list<const TCHAR*> pairs) {
  resbuf* head = acutBuildList(RTSTR, L"._DIMOVERRIDE", RTNONE);
  resbuf* tail = head;
  // Walks on to the end of what was added, so that a chunk of several nodes, such as the closing
  // one with the selection set, can be appended as well.
  auto append = [&](resbuf* rb) {
    tail->rbnext = rb;
    while (tail->rbnext) tail = tail->rbnext;
  };
  for (const TCHAR* token : pairs) append(acutBuildList(RTSTR, token, RTNONE));
  // The objects come after all the pairs because the command asks for the variables first. The
  // selection set stays the caller's, who reuses it for further overrides.
  append(acutBuildList(RTSTR, L"", RTPICKS, ss, RTSTR, L"", RTNONE));
  acedCmdS(head);
  acutRelRb(head);
}

// The stored arrow index of the variant, stored at once as "4" when empty; a value outside the
// table counts as empty.
int ReadArrowIndex(const TCHAR* key, int count) {
  TCHAR text[256] = L"";
  Tvx_GetCfgCmnStr(key, text, L"");
  // Text that is not a number reads as 0 and so selects the first arrow; only a missing or
  // out-of-range value leads to the default.
  int index = text[0] ? _wtoi(text) : -1;
  // With a count of 7, a stored "6" is kept, while "7" is replaced by 4.
  if (index < 0 || index >= count) {
    wcscpy(text, L"4");
    Tvx_SetCfgCmnStr(key, text);
    index = 4;
  }
  // The current setting is filled here even if no tile is ever clicked, so the copy back at the
  // end of the command finds a valid value.
  Tvx_SetCfgCurStr(key, text);
  return index;
}

// Writes the current setting only; the common one follows when the command object is destroyed.
void StoreArrowIndex(const TCHAR* key, int index) {
  TCHAR text[32];
  swprintf(text, 32, L"%d", index);
  Tvx_SetCfgCurStr(key, text);
}

// The group opened for the next pick holds nothing when the command ends: it leaves no undo step,
// so that U takes back the last pick.
void EndEmptyGroup() {
  resbuf rb{};
  // Bit 8 of UNDOCTL says that a group is active. Without it, or when the variable cannot be read,
  // the group is just ended and nothing is taken back.
  if (acedGetVar(L"UNDOCTL", &rb) == RTNORM && rb.restype == RTSHORT && (rb.resval.rint & 8))
    Tvx_UndoGroupEndAndBack();
  else
    Tvx_UndoEnd();
}

void CopyDocumentSetting(const TCHAR* key) {
  TCHAR text[256] = L"";
  Tvx_GetCfgCurStr(key, text, L"");
  // An empty current value leaves the common setting as it was.
  if (text[0]) Tvx_SetCfgCmnStr(key, text);
}

// Both ends of a dimension with DIMSAH on get the DIMBLK block where they have none of their own.
void Dim_FillArrowBlocks(const ads_name ss) {
  ads_name first;
  AcDbObjectId id;
  if (acedSSName(ss, 0, first) != RTNORM || acdbGetObjectId(id, first) != Acad::eOk) return;
  AcDbDimension* dim = nullptr;
  if (acdbOpenObject(dim, id, AcDb::kForRead) != Acad::eOk) return;
  // Everything needed is read before the close, since the override command has to open the
  // dimension itself.
  bool sah = dim->dimsah();
  CString block = Dim_GetBlockName(dim->dimblk());
  bool unset1 = dim->dimblk1().isNull(), unset2 = dim->dimblk2().isNull();
  dim->close();
  if (!sah || block.IsEmpty()) return;
  // The name is written to the end itself because the variants set DIMBLK to "." afterwards, and
  // it could no longer be read from there.
  if (unset1) Override(ss, {L"DIMBLK1", block});
  if (unset2) Override(ss, {L"DIMBLK2", block});
}

}  // namespace

// What both variants share: the pick, the end rule and the preparation of a dimension.
class CFuncDIMCHARRWBase : public CDrag {
 public:
  CFuncDIMCHARRWBase(CDrag** current, const TCHAR* dlgKey) {
    m_strDlgKey = dlgKey;
    BeginJob(current, 0x75B);
  }

  // Counts from 0, while the dialog tiles count from 1.
  int arrowIndex = 0;
  // Must be filled before Run. The standard variant uses the first seven slots, and its dialog can
  // rewrite the first six.
  TCHAR m_arrows[9][kNameLength] = {};
  CString m_prompt = kPrompt;

 protected:
  // 2 a dimension or leader, 1 pick again, 0 or below end.
  int PickDimOrLeader(ads_name entity, ads_point point, bool refuseLeaders);
  // Makes both ends keep their look before one of them changes, runs the variant's override,
  // updates the entity.
  template <class Own>
  void PrepareDimension(const ads_name entity, const CString& block, bool sah, Own own);
};

// A missed pick or an object of the wrong kind gives 1, so the caller asks again; a cancelled pick
// gives 0.
int CFuncDIMCHARRWBase::PickDimOrLeader(ads_name entity, ads_point point, bool refuseLeaders) {
  ArxCmdStep(0);
  ArxCmdSetText(m_prompt);
  DimPick picked = Dim_EntSel(m_prompt, entity, point);
  if (picked != DimPick::kPicked) return picked == DimPick::kMissed ? 1 : 0;
  AcDbObjectId id;
  if (acdbGetObjectId(id, entity) != Acad::eOk) return 1;
  CAcTrn trans;
  // RTERROR is negative, so the callers' test for 0 or below ends their loops here too.
  if (!trans.m_pTrans) return RTERROR;
  AcDbObject* object = nullptr;
  if (trans.m_pTrans->getObject(object, id, AcDb::kForRead) != Acad::eOk) return 1;
  if (AcDbDimension::cast(object)) return 2;
  // Leaders are refused while flipping is chosen, since the flip works on the first or second end
  // of a dimension.
  if (AcDbLeader::cast(object)) return refuseLeaders ? 1 : 2;
  return 1;
}

// The caller reads `block` and `sah` before closing the dimension, and it must be closed here
// because commands change it. The variant's own override comes last, when both ends already carry
// their own blocks.
template <class Own>
void CFuncDIMCHARRWBase::PrepareDimension(const ads_name entity, const CString& block, bool sah, Own own) {
  ads_name ss;
  if (acedSSAdd(entity, nullptr, ss) != RTNORM) return;
  Dim_FillArrowBlocks(ss);
  // With DIMSAH off, one block serves both ends. If DIMBLK is "DOT", both DIMBLK1 and DIMBLK2
  // become "DOT" first, so changing the picked end later leaves the other a dot.
  if (!sah) {
    CString b = block.IsEmpty() ? CString(L".") : block;
    Override(ss, {L"DIMSAH", L"ON", L"DIMBLK1", b, L"DIMBLK2", b});
  }
  own(ss);
  acdbEntUpd(entity);
  acedSSFree(ss);
}

// The product's nine arrow blocks.
class CFuncDIMCHARRW : public CFuncDIMCHARRWBase {
 public:
  CFuncDIMCHARRW(CDrag** current, std::uint32_t) : CFuncDIMCHARRWBase(current, L"CMDARCHG") {}
  ~CFuncDIMCHARRW() override { CopyDocumentSetting(kProductKey); }

  int Run();
  void OnText(int, const TCHAR*) {}
  void OnTile(int tile);

 private:
  int End() {
    EndEmptyGroup();
    acedRestoreStatusBar();
    TvxDlgUnload();
    return RTNORM;
  }
};

int CFuncDIMCHARRW::Run() {
  arrowIndex = ReadArrowIndex(kProductKey, 9);
  TvxDlgSetTileById(arrowIndex + 1, 1);
  Tvx_UndoNextGroup();
  for (;;) {
    ads_name entity = {0, 0};
    ads_point point = {0, 0, 0};
    int picked = PickDimOrLeader(entity, point, false);
    if (picked <= 0) return End();
    // A refused pick changed nothing: the open group serves the next one.
    if (picked == 1) {
      ShowStatus(kNotADimension);
      continue;
    }
    acedRestoreStatusBar();
    if (entity[0] == 0 && entity[1] == 0) return End();
    // Read after the pick, so a tile clicked while the prompt was waiting already counts for this
    // dimension.
    const TCHAR* name = m_arrows[arrowIndex];
    if (wcscmp(name, L".") != 0) {
      TCHAR folder[MAX_PATH] = L"";
      Tvx_GetGuiFolder(folder, MAX_PATH);
      CString path;
      path.Format(L"%s\\cfg\\%s.dwg", folder, name);
      // The block has to be in the drawing before the override below can refer to it by name.
      Tvx_InsertDwgAsBlock(path);
    }
    AcDbObjectId id;
    AcDbEntity* object = nullptr;
    if (acdbGetObjectId(id, entity) != Acad::eOk || acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) {
      acutPrintf(L"\nacdbOpenEntity failed");
      return End();
    }
    if (AcDbLeader::cast(object)) {
      object->close();
      ads_name ss;
      if (acedSSAdd(entity, nullptr, ss) == RTNORM) {
        // A leader has a single arrow, held in DIMLDRBLK, so no choice of end is needed.
        Override(ss, {L"DIMSAH", L"ON", L"DIMLDRBLK", name});
        acdbEntUpd(entity);
        acedSSFree(ss);
      }
    } else if (auto* dim = AcDbDimension::cast(object)) {
      CString block = Dim_GetBlockName(dim->dimblk());
      bool sah = dim->dimsah();
      // With false, arc-length dimensions yield kNone and are left unchanged by this variant.
      DimArrowEnd end = Dim_ChooseArrowEnd(dim, AcGePoint3d(point[0], point[1], point[2]), false);
      dim->close();
      if (end == DimArrowEnd::kFailed) {
        Tvx_UndoEnd();
        return RTERROR;
      }
      if (end != DimArrowEnd::kNone) {
        // A pick nearer the first end with index 4 sets DIMBLK1 to "DOT" and leaves DIMBLK2 alone.
        const TCHAR* variable = end == DimArrowEnd::kFirst ? L"DIMBLK1" : L"DIMBLK2";
        PrepareDimension(entity, block, sah, [&](const ads_name ss) {
          Override(ss, {L"DIMSAH", L"ON", L"DIMBLK", L".", variable, name});
        });
      }
    } else {
      object->close();
    }
    Tvx_UndoNextGroup();
  }
}

// Tile 5 gives index 4; numbers outside 1 to 9 are ignored. The new arrow applies from the next
// completed pick.
void CFuncDIMCHARRW::OnTile(int tile) {
  if (tile < 1 || tile > 9) return;
  arrowIndex = tile - 1;
  StoreArrowIndex(kProductKey, arrowIndex);
}

// The host's arrows as the settings hub maps them, and the flip of the picked end.
class CFuncDIMCHARRWSTD : public CFuncDIMCHARRWBase {
 public:
  CFuncDIMCHARRWSTD(CDrag** current, std::uint32_t) : CFuncDIMCHARRWBase(current, L"CMDARCHGSTD") {}
  ~CFuncDIMCHARRWSTD() override { CopyDocumentSetting(kStandardKey); }

  int Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);

  // Belongs to the dialog and is null until Run finds it; the callbacks do nothing with the list
  // before that.
  CWnd* m_pArrowList = nullptr;
  AcApDocument* m_pDoc = nullptr;

 private:
  void SyncList();
  int ChangeDimension(const ads_name entity, AcDbDimension* dim, const ads_point point, AcDbObjectId arrow);
};

void CFuncDIMCHARRWSTD::SyncList() {
  auto* list = static_cast<CComboBox*>(m_pArrowList);
  if (!list) return;
  // Flipping needs no arrow name, so the list is locked until another tile is chosen.
  if (arrowIndex == kFlipIndex) {
    list->EnableWindow(FALSE);
    return;
  }
  list->EnableWindow(TRUE);
  CString japanese = thunk_ConvertArrowBlockNameFromEN(m_arrows[arrowIndex]);
  // The list shows Japanese names while the table holds the English ones. A name not in the list
  // gives -1, which clears the selection.
  list->SetCurSel(list->FindStringExact(-1, japanese));
}

int CFuncDIMCHARRWSTD::Run() {
  arrowIndex = ReadArrowIndex(kStandardKey, 7);
  TvxDlgSetTileById(arrowIndex + 1, 1);
  if (CWnd* dialog = thunk_getTvxDialog()) {
    // Looks at the dialog's direct children and takes the first combo box it meets.
    for (CWnd* child = dialog->GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
      TCHAR cls[64] = L"";
      GetClassName(child->GetSafeHwnd(), cls, 64);
      if (_wcsicmp(cls, L"ComboBox") == 0) {
        m_pArrowList = child;
        break;
      }
    }
  }
  if (!m_pArrowList) return RTERROR;
  SyncList();
  m_pDoc = acDocManager->curDocument();
  Tvx_UndoNextGroup();
  // Switching to another drawing ends the loop, so picks are taken only in the document the
  // command started in.
  while (acDocManager->curDocument() == m_pDoc) {
    ads_name entity = {0, 0};
    ads_point point = {0, 0, 0};
    int picked = PickDimOrLeader(entity, point, arrowIndex == kFlipIndex);
    if (picked <= 0) break;
    // A refused pick changed nothing: the open group serves the next one.
    if (picked == 1) {
      ShowStatus(kNotADimension);
      continue;
    }
    acedRestoreStatusBar();
    if (entity[0] == 0 && entity[1] == 0) break;
    const TCHAR* name = m_arrows[arrowIndex];
    // Stays null for "." and for the flip; a null id stands for the default arrow.
    AcDbObjectId arrow;
    if (arrowIndex != kFlipIndex && wcscmp(name, L".") != 0) {
      if (!Arrow_EnsureBlock(name)) {
        Tvx_UndoEnd();
        return RTERROR;
      }
      arrow = Arrow_GetBlockId(name);
    }
    AcDbObjectId id;
    AcDbEntity* object = nullptr;
    if (acdbGetObjectId(id, entity) != Acad::eOk || acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) {
      acutPrintf(L"\nacdbOpenEntity failed");
      Tvx_UndoEnd();
      return RTERROR;
    }
    if (auto* leader = AcDbLeader::cast(object)) {
      // The object was opened for reading, which is enough to tell its kind; only a leader is
      // changed through this pointer.
      if (leader->upgradeOpen() != Acad::eOk) {
        acutPrintf(L"\nupgradeOpen failed");
        leader->close();
        Tvx_UndoEnd();
        return RTERROR;
      }
      leader->setDimsah(true);
      leader->setDimldrblk(arrow);
      leader->close();
    } else if (auto* dim = AcDbDimension::cast(object)) {
      int rc = ChangeDimension(entity, dim, point, arrow);
      // Leaves by the common exit below, which closes the group and unloads the dialog.
      if (rc == kEndLoop) break;
      if (rc != RTNORM) {
        Tvx_UndoEnd();
        return rc;
      }
    } else {
      object->close();
      acutPrintf(L"\nSelectEntError failed");
    }
    Tvx_UndoNextGroup();
  }
  EndEmptyGroup();
  acedRestoreStatusBar();
  TvxDlgUnload();
  return RTNORM;
}

// RTNORM to go on, kEndLoop, or 0 to end the command (the dimension is closed either way).
int CFuncDIMCHARRWSTD::ChangeDimension(const ads_name entity, AcDbDimension* dim, const ads_point point,
                                       AcDbObjectId arrow) {
  CString block = Dim_GetBlockName(dim->dimblk());
  bool sah = dim->dimsah();
  DimArrowEnd end = Dim_ChooseArrowEnd(dim, AcGePoint3d(point[0], point[1], point[2]), true);
  // Kept because the pointer is invalid once the dimension is closed; it is reopened by this id
  // after the override commands.
  AcDbObjectId id = dim->objectId();
  dim->close();
  if (end == DimArrowEnd::kFailed) return kEndLoop;
  if (end == DimArrowEnd::kNone) {
    acutPrintf(L"\n SelectEntError");
    return RTNORM;
  }
  PrepareDimension(entity, block, sah,
                   [](const ads_name ss) { Override(ss, {L"DIMSAH", L"ON", L"DIMBLK", L"."}); });
  AcDbDimension* open = nullptr;
  // Opened for writing only after the commands have run, as they could not change an object that
  // is still open here.
  if (acdbOpenObject(open, id, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf(L"\n acdbOpenEntity WriteOpen failed");
    return 0;
  }
  bool first = end == DimArrowEnd::kFirst;
  // The flip is a toggle: picking the same end twice restores its first direction.
  if (arrowIndex == kFlipIndex) {
    if (first)
      open->setArrowFirstIsFlipped(!open->getArrowFirstIsFlipped());
    else
      open->setArrowSecondIsFlipped(!open->getArrowSecondIsFlipped());
  } else if (first) {
    open->setDimblk1(arrow);
  } else {
    open->setDimblk2(arrow);
  }
  // Rebuilds the dimension's drawn geometry, so the new arrow shows at once.
  open->recomputeDimBlock();
  open->close();
  return RTNORM;
}

void CFuncDIMCHARRWSTD::OnTile(int tile) {
  if (tile < 1 || tile > 7) return;
  arrowIndex = tile - 1;
  StoreArrowIndex(kStandardKey, arrowIndex);
  SyncList();
}

void CFuncDIMCHARRWSTD::OnText(int item, const TCHAR* text) {
  if (item != kArrowListItem || !m_pArrowList || arrowIndex == kFlipIndex) return;
  CString typed;
  // The text is read from the list itself, then turned into the English name that the table holds.
  m_pArrowList->GetWindowText(typed);
  CString name = thunk_ConvertArrowBlockNameFromJP(typed);
  wcsncpy(m_arrows[arrowIndex], name, kNameLength - 1);
  // wcsncpy adds no terminator when the name fills the 79 characters copied.
  m_arrows[arrowIndex][kNameLength - 1] = 0;
  (void)text;
}

void Cmd_DimCar() {
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data) return;
  // Any nonzero hub value selects the product's own blocks.
  if (thunk_get_DimChgArrowType() != 0) {
    auto* cmd = new CFuncDIMCHARRW(&data->m_pCurCmd, 0);
    data->m_pCurCmd = cmd;
    TvxDlgFpText(Dim_TextCallback<CFuncDIMCHARRW>);
    TvxDlgFpTile(Dim_TileCallback<CFuncDIMCHARRW>);
    for (int i = 0; i < 9; ++i) wcscpy(cmd->m_arrows[i], kProductArrows[i]);
    cmd->Run();
    delete cmd;
  } else {
    auto* cmd = new CFuncDIMCHARRWSTD(&data->m_pCurCmd, 0);
    data->m_pCurCmd = cmd;
    TvxDlgFpText(Dim_TextCallback<CFuncDIMCHARRWSTD>);
    TvxDlgFpTile(Dim_TileCallback<CFuncDIMCHARRWSTD>);
    for (int i = 0; i < 6; ++i) {
      CString name = thunk_get_ArrowChgType(i);
      // The table starts zeroed and at most 79 of the 80 characters are written, so the name stays
      // terminated.
      wcsncpy(cmd->m_arrows[i], name, kNameLength - 1);
    }
    wcscpy(cmd->m_arrows[kFlipIndex], L"*FlippedArrow*");
    cmd->Run();
    // Names changed in the dialog go back to the hub however Run ended; the flip slot is not
    // written.
    for (int i = 0; i < 6; ++i) thunk_set_ArrowChgType(i, cmd->m_arrows[i]);
    delete cmd;
  }
  if (CDocData* after = Dim_GetDocData(nullptr)) after->m_pCurCmd = nullptr;
}
