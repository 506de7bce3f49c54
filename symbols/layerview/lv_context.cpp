/*
 * Runs the Layer View as a loop: the main dialog lets the user choose layers and an operation, the
 * operation runs on the drawing, and the dialog opens again until no operation is chosen. The
 * context owns the settings, the model and the state, and the state carries the operation, the
 * selected panes and the step count from one round to the next. During an operation the layers
 * outside the selection are off, locked layers are unlocked and most host windows are disabled;
 * this is undone before the next round.
 */
#include "layerview/lv_context.h"

#include <memory>

#include "layerview/lv_layers.h"
#include "layerview/lv_maindlg.h"
#include "layerview/lv_model.h"
#include "layerview/lv_modydlg.h"
#include "layerview/lv_settings.h"
#include "symbols_module.h"
#include "tvx_layerlock.h"
#include "tvx_settings.h"
#include "tvx_sysvars.h"

namespace {

// A test may put its own main dialog and CAD operation in (null: the Layer View's own).
TvxLayerViewMainDialogFn g_mainDialog = nullptr;
TvxLayerViewOperationFn g_operation = nullptr;

// The host ignores every message whose wParam names the Ctrl key while the Layer View runs.
bool CtrlMessageFilter(MSG* msg) {
  return msg && LOWORD(msg->wParam) == 0x11;
}

// A layer that cannot be opened for writing keeps its state, and the caller is not told.
void SetLayerOn(AcDbObjectId id, bool on) {
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, id, AcDb::kForWrite) != Acad::eOk) return;
  layer->setIsOff(!on);
  layer->close();
}

}  // namespace

void Tvx_SetLayerViewMainDialog(TvxLayerViewMainDialogFn fn) {
  g_mainDialog = fn;
}

void Tvx_SetLayerViewOperation(TvxLayerViewOperationFn fn) {
  g_operation = fn;
}

// ---- the view state ----

CLayerViewState::CLayerViewState() {
  Reset();
}

CLayerViewState::~CLayerViewState() {
  Reset();
}

void CLayerViewState::DeletePanes(CLayerPaneArray& panes) {
  for (INT_PTR i = 0; i < panes.GetSize(); ++i) delete panes[i];
  panes.RemoveAll();
}

void CLayerViewState::CopyPanes(const CLayerPaneArray& from, CLayerPaneArray& to) {
  // The copies are made before the old ones go: the source may be one of the stored lists.
  CLayerPaneArray copies;
  for (INT_PTR i = 0; i < from.GetSize(); ++i) {
    // Null entries are dropped, so the copy can be shorter than its source.
    if (!from[i]) continue;
    auto* copy = new CLayerPane;
    copy->CopyFrom(from[i]);
    copies.Add(copy);
  }
  DeletePanes(to);
  for (INT_PTR i = 0; i < copies.GetSize(); ++i) to.Add(copies[i]);
}

// Deletes the groups, the target pane and the three pane lists, all of which the state owns, then
// returns to page 1 with no operation. Pointers handed out earlier are dangling afterwards.
void CLayerViewState::Reset() {
  m_operation = 0;
  for (INT_PTR i = 0; i < m_groups.GetSize(); ++i) {
    if (m_groups[i]) m_groups[i]->ClearEntries();
    delete m_groups[i];
  }
  m_groups.RemoveAll();
  delete m_target;
  m_target = nullptr;
  DeletePanes(m_allPanes);
  DeletePanes(m_selectedPanes);
  DeletePanes(m_displayPanes);
  for (int& v : m_threeState) v = 0;
  m_page = 1;
  m_division = 0;
  m_caption.Empty();
  m_search.Empty();
  // Only forgotten, not deleted, unlike the groups and panes above.
  m_filter = nullptr;
  m_displayCombo = m_groupToggle = m_sortIndex = 0;
  m_entities.setLogicalLength(0);
  m_operationCount = 0;
}

// Adds deep copies after the groups already stored; the caller keeps its own objects.
void CLayerViewState::SetGroups(const CLayerGroupArray& groups) {
  for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
    auto* copy = new CLayerGroup;
    copy->CopyFrom(groups[i]);
    m_groups.Add(copy);
  }
}

// Hands out the stored pointers themselves. The state still owns them, so the receiver must not
// delete them or use them after Reset.
void CLayerViewState::AppendGroupsTo(CLayerGroupArray& groups) const {
  for (INT_PTR i = 0; i < m_groups.GetSize(); ++i) groups.Add(m_groups[i]);
}

void CLayerViewState::SetTargetPane(const CLayerPane* pane) {
  // Without this test the stored pane would be deleted and then copied from. Passing null clears
  // the target.
  if (pane == m_target) return;
  delete m_target;
  m_target = nullptr;
  if (!pane) return;
  m_target = new CLayerPane;
  m_target->CopyFrom(pane);
}

// Also turns layers on: each layer in the table ends up on if a selected pane's group holds it,
// and off otherwise. With nothing selected, every layer found goes off.
void CLayerViewState::TurnOffUnselectedLayers() const {
  AcDbObjectIdArray selected;
  for (INT_PTR i = 0; i < m_selectedPanes.GetSize(); ++i) {
    const CLayerGroup* group = m_selectedPanes[i] ? m_selectedPanes[i]->GetGroup() : nullptr;
    if (!group) continue;
    const auto& entries = group->GetEntries();
    for (INT_PTR j = 0; j < entries.GetSize(); ++j)
      if (!selected.contains(entries[j]->GetLayerId())) selected.append(entries[j]->GetLayerId());
  }
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLayerTable* table = nullptr;
  if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbLayerTableIterator* raw = nullptr;
  AcDbObjectIdArray all;
  // The second flag skips erased records.
  if (table->newIterator(raw, true, true) == Acad::eOk && raw) {
    std::unique_ptr<AcDbLayerTableIterator> it(raw);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getRecordId(id) == Acad::eOk) all.append(id);
    }
  }
  // The ids are gathered first, so the table is closed again before any record is opened for
  // writing.
  table->close();
  for (int i = 0; i < all.length(); ++i) SetLayerOn(all[i], selected.contains(all[i]));
}

// ---- the context ----

CLayerViewContext::CLayerViewContext() {
  m_settings = new CLayerViewSetting;
  m_settings->LoadFromStore();
  m_state = new CLayerViewState;
  m_model = new CLayerViewModel;
}

CLayerViewContext::~CLayerViewContext() {
  delete m_state;
  delete m_settings;
  delete m_model;
  m_disabled.RemoveAll();
}

// True means the main dialog ended without an operation; false means that ShouldOpenMainDialog
// refused a round.
bool CLayerViewContext::Run() {
  while (ShouldOpenMainDialog() && OpenMainDialog()) {
    RunCadOperation();
    if (m_state->GetOperation() == 0) return true;
  }
  return false;
}

bool CLayerViewContext::ShouldOpenMainDialog() {
  // The last operation reported no steps, so the dialog opens again on the model as it stands.
  if (m_state->GetOperation() != 0 && m_state->GetOperationCount() == 0) return true;
  if (!acdbHostApplicationServices()->workingDatabase()) return false;
  // The layers are loaded only while no operation is set, as in the first round. After an
  // operation with steps just the draw objects are rebuilt.
  if (m_state->GetOperation() == 0 && !m_model->LoadLayers(m_settings)) return false;
  return m_model->BuildDrawObjects();
}

bool CLayerViewContext::OpenMainDialog() {
  m_model->SetState(m_state);
  (g_mainDialog ? g_mainDialog : Tvx_RunLayerViewMainDialog)(m_model, m_state, m_settings);
  // Says nothing about the user's choice; closing the dialog without one shows up as operation 0
  // in the state.
  return true;
}

void CLayerViewContext::DisableAcadWindows() {
  m_disabled.RemoveAll();
  // Callers pass only windows that are enabled now. EnableAcadWindows enables everything on this
  // list, so a window the host had disabled itself must not get onto it.
  auto take = [this](HWND w) {
    m_disabled.Add(w);
    ::EnableWindow(w, FALSE);
  };
  TCHAR cls[4001] = L"";
  for (HWND child = ::GetWindow(adsw_acadMainWnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    ::GetClassNameW(child, cls, 4000);
    // The drawing area stays usable, since the operation works in it.
    if (wcscmp(cls, L"MDIClient") == 0) continue;
    // The bar itself is left enabled and its children are taken one by one: a disabled parent
    // would block input to the one child that is spared below.
    if (wcscmp(cls, L"AfxControlBar") == 0) {
      for (HWND inner = ::GetWindow(child, GW_CHILD); inner; inner = ::GetWindow(inner, GW_HWNDNEXT)) {
        if (!::IsWindowEnabled(inner)) continue;
        TCHAR innerCls[4001] = L"", title[4001] = L"";
        ::GetClassNameW(inner, innerCls, 4000);
        ::GetWindowTextW(inner, title, 4000);
        if (wcscmp(innerCls, L"AfxWnd110u") == 0 && _wcsicmp(title, L"作図補助") == 0) continue;
        take(inner);
      }
      continue;
    }
    if (::IsWindowEnabled(child)) take(child);
  }
}

void CLayerViewContext::EnableAcadWindows() {
  for (INT_PTR i = 0; i < m_disabled.GetSize(); ++i) ::EnableWindow(m_disabled[i], TRUE);
}

void CLayerViewContext::RunCadOperation() {
  int operation = m_state->GetOperation();
  if (operation == 0) return;
  DisableAcadWindows();
  m_state->TurnOffUnselectedLayers();
  AcDbObjectIdArray unlocked;
  // The ids collected here go to Tvx_RelockLayers below, so that call works from this list and not
  // from the layer table.
  if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) Tvx_UnlockAllLayers(db, unlocked);

  int steps = 0;
  AcDbObjectIdArray collected;
  int last = (g_operation ? g_operation : Tvx_RunLayerViewCadDialog)(operation, m_settings, &steps, &collected);
  // Only this end code replaces the stored entities; after any other the earlier ones stay.
  if (last == 8) {
    m_state->ClearEntities();
    m_state->SetEntities(collected);
  }
  // A count of 0 makes the next ShouldOpenMainDialog skip the rebuild.
  m_state->SetOperationCount(steps);
  // The dialog keeps its place relative to the document window.
  Tvx_SetCfgCmnReal(L"TvxLayerView/CadDlgPosRatioX", m_settings->GetDlgPosRatioX());
  Tvx_SetCfgCmnReal(L"TvxLayerView/CadDlgPosRatioY", m_settings->GetDlgPosRatioY());

  // Locks and layer states are put back while the host's windows are still disabled.
  Tvx_RelockLayers(unlocked);
  m_model->RestoreLayerStates();
  EnableAcadWindows();
}

// ---- the command ----

void Tvx_CmdLayerView() {
  if (!Tvx_VarText(L"REFEDITNAME").IsEmpty()) {
    acutPrintf(L"\n インプレース編集中は実行できません。");
    return;
  }
  if (Tvx_VarShort(L"BLOCKEDITOR", 0) == 1) {
    acutPrintf(L"\n ブロック編集中は実行できません。");
    return;
  }
  // The bit of value 4 in UNDOCTL is the Auto option. At 1 it is switched on here and off again at
  // the end; at 5 it is already on and is left alone both times.
  bool switchedOn = (Tvx_VarShort(L"UNDOCTL", 0) & 4) == 0;
  if (switchedOn) acedCommandS(RTSTR, L"._UNDO", RTSTR, L"A", RTSTR, L"ON", RTNONE);
  bool filtered = acedRegisterFilterWinMsg(&CtrlMessageFilter);
  if (!filtered) acutPrintf(L"\nZezERU Error:Ctr_MsgFunction");

  auto* context = new CLayerViewContext;
  context->Run();

  // Removed only if it was registered; left in place, it would go on swallowing Ctrl messages
  // after the command.
  if (filtered) acedRemoveFilterWinMsg(&CtrlMessageFilter);
  if (switchedOn) acedCommandS(RTSTR, L"._UNDO", RTSTR, L"A", RTSTR, L"OF", RTNONE);
  delete context;
}
