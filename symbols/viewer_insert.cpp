/*
 * Runs the block viewer command, from listing the drawing's blocks to placing them, and supplies
 * the purge and rename of a single block. The command creates a session whose Run loop loads
 * previews, shows the viewer modally and acts on the name and action it leaves behind. InsertBlock
 * repeats .-INSERT while a modeless CInsertDlg supplies scale and angle. The dialog answers by
 * storing a request and cancelling the running command; the loop then reads the request to choose
 * between another pass and the end. Each pass has its own undo group, closed on success and rolled
 * back otherwise.
 */
#include "viewer_insert.h"

#include <cwchar>

#include "block_routines.h"
#include "symbols_module.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_productname.h"
#include "tvx_settings.h"
#include "tvx_ssnewer.h"
#include "tvx_sysvars.h"
#include "tvx_objscale.h"
#include "tvx_undo.h"
#include "viewer_design.h"

namespace {

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

constexpr TCHAR kPointPrompt[] = L"挿入位置を指定:";
constexpr TCHAR kFieldCaption[] = L"Block挿入";
constexpr TCHAR kCancel[] = L"\x03";
constexpr double kPi = 3.14159265358979323846;

// Matched as prefixes of an upper-cased name, so entries must be in upper case. The bare * covers
// every anonymous block, such as *U12, and _OPEN covers _OPEN30 as well.
const TCHAR* const kHiddenPrefixes[] = {
    L"*MODEL_SPACE", L"*PAPER_SPACE", L"*",          L"_ARCHTICK", L"_BOXBLANK",  L"_BOXFILLED",
    L"_CLOSED",      L"_CLOSEDBLANK", L"_DATUMBLANK", L"_DATUMFILLED", L"_DOTBLANK", L"_INTEGRAL",
    L"_OBLIQUE",     L"_OPEN",        L"_OPEN30",    L"_OPEN90",   L"_DOT",       L"_DOTSMALL",
    L"_ORIGIN",      L"_ORIGIN2",     L"_SMALL",     L"ARRI",      L"PELMARV2_LOAD_PDF_INITIAL_BLOCK",
};

TvxDlgTemplate InsertTemplate() {
  TvxDlgTemplate t;
  t.id = CInsertDlg::IDD;
  t.caption = L"Blockの配置";
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.exStyle = WS_EX_TOPMOST;
  t.cx = 112;
  t.cy = 84;
  auto add = [&t](UINT id, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy) {
    t.items.push_back({id, cls, text, style, x, y, cx, cy});
  };
  add(0xFFFF, L"Button", L"倍率/回転角", BS_GROUPBOX, 4, 2, 104, 58);
  add(0xFFFF, L"Static", L"X：", 0, 10, 15, 16, 8);
  add(CInsertDlg::kXField, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 30, 13, 72, 12);
  add(CInsertDlg::kYLabel, L"Static", L"Y：", 0, 10, 29, 16, 8);
  add(CInsertDlg::kYField, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 30, 27, 72, 12);
  add(0xFFFF, L"Static", L"角度：", 0, 10, 43, 20, 8);
  add(CInsertDlg::kAngleField, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 30, 41, 56, 12);
  add(CInsertDlg::kAngleButton, L"Button", L"", BS_PUSHBUTTON | WS_TABSTOP, 88, 40, 14, 14);
  add(IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 31, 65, 50, 14);
  return t;
}

void RegisterInsertTemplate() {
  HINSTANCE inst = ModuleInstance();
  if (tvx_find_dialog(inst, CInsertDlg::IDD)) return;
  const std::wstring module = inst ? tvx_module_file_name(inst) : L"";
  tvx_register_dialog(module, InsertTemplate());
  // Filed under the same module as the template, because OnInitDialog asks for icon 111 by number.
  tvx_register_icon_file(module, 111, tvx_install_dir() + "/Resource/FUNC6/ANGLE111.ICO");
}

CWnd* DocumentWindow() {
  return acedGetAcadDwgView();
}

void FocusDocument() {
  if (CWnd* doc = DocumentWindow()) doc->SetFocus();
}

// 1 for a block that allows only uniform scaling, and for one that cannot be read.
bool IsUniformBlock(const CString& name) {
  AcDbBlockTable* table = nullptr;
  if (acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return true;
  AcDbBlockTableRecord* record = nullptr;
  const bool found = table->getAt(name, record, AcDb::kForRead) == Acad::eOk;
  table->close();
  if (!found) return true;
  const bool uniform = record->blockScaling() == 1;
  record->close();
  return uniform;
}

// The object scale for every entity the insert left, and the dimensions' own scale factors.
void ScaleNewEntities(ads_name last, const TCHAR* scaleText, double symbolScale, double dimScale) {
  ads_name created;
  if (!Tvx_SsAddNewer(last, created)) return;
  Adesk::Int32 length = 0;
  acedSSLength(created, &length);
  // The ids are copied first, so the selection set can be freed before any entity is changed.
  AcDbObjectIdArray ids;
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name entity;
    AcDbObjectId id;
    if (acedSSName(created, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk) ids.append(id);
  }
  acedSSFree(created);
  AcDbTransactionManager* manager = acdbTransactionManager;
  for (int i = 0; i < ids.length(); ++i) {
    Tvx_SetObjectScale(ids[i], scaleText, dimScale);
    if (!manager) continue;
    manager->startTransaction();
    AcDbObject* object = nullptr;
    if (manager->getObject(object, ids[i], AcDb::kForWrite) == Acad::eOk) {
      if (auto* dimension = AcDbDimension::cast(object)) {
        // Undoes the symbol scale in the measured value. At scale 50 a length of 100 in the block
        // measures 5000 once exploded, and 5000 * (1 / 50) shows 100 again. InsertBlock guarantees
        // that symbolScale is not zero.
        dimension->setDimlfac(1.0 / symbolScale);
        dimension->setDimscale(dimScale);
      }
    }
    // Ends the transaction whether or not the object could be opened, so each start has its end.
    manager->endTransaction();
  }
}

}  // namespace

// ---- session ----

CBlockViewerSession::~CBlockViewerSession() {
  // The array holds plain pointers, so the previews have to be freed before it.
  if (m_blocks) Tvx_DeleteBlockPreviews(*m_blocks);
  delete m_blocks;
}

// A finished insertion leads back to a freshly loaded viewer, so several blocks can be placed in
// one command. Block edit, a closed viewer, a failed load or a block that cannot be checked ends
// the loop.
void CBlockViewerSession::Run() {
  for (;;) {
    if (!ReloadBlocks() || !ShowViewer()) return;
    if (m_action == CDesignDlg::kBlockEdit) {
      acedCommandS(RTSTR, L"BEDIT", RTSTR, static_cast<const TCHAR*>(m_blockName), RTNONE);
      return;
    }
    if (m_action != CDesignDlg::kInsertBlock && m_action != CDesignDlg::kExplode) return;
    DisableAcadWindows();
    const bool inserted = InsertBlock();
    EnableAcadWindows();
    if (!inserted) return;
  }
}

// The array object is created once and then reused, because an open viewer holds a pointer to it.
// Previews from before the call are gone afterwards.
bool CBlockViewerSession::ReloadBlocks() {
  if (m_blocks)
    Tvx_DeleteBlockPreviews(*m_blocks);
  else
    m_blocks = new CBlockPreviewArray;
  return LoadBlocks(acdbHostApplicationServices()->workingDatabase());
}

// Upper-cases its own copy, so callers may pass a name in any case. Names with a | , such as
// PLAN|DOOR, belong to an external reference and are hidden too.
bool CBlockViewerSession::IsHiddenBlockName(const CString& name) {
  CString upper = name;
  upper.MakeUpper();
  for (const TCHAR* prefix : kHiddenPrefixes)
    if (std::wcsncmp(upper, prefix, std::wcslen(prefix)) == 0) return true;
  return upper.Find(L'|') >= 0;
}

// Expects m_blocks to exist and adds to it; ReloadBlocks sees to both. False means there is
// nothing to show, and the user has already been told why.
bool CBlockViewerSession::LoadBlocks(AcDbDatabase* db) {
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(L"\nブロックテーブルの取得に失敗しました。");
    return false;
  }
  AcDbBlockTableIterator* it = nullptr;
  const Acad::ErrorStatus es = table->newIterator(it, true, true);
  table->close();
  if (es != Acad::eOk || !it) {
    acutPrintf(L"\nブロックテーブルイテレータの取得に失敗しました。");
    return false;
  }
  int position = 0;
  for (; !it->done(); it->step()) {
    AcDbBlockTableRecord* record = nullptr;
    if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
    if (record->xrefStatus() != AcDb::kXrfNotAnXref) {
      record->close();
      continue;
    }
    const ACHAR* text = nullptr;
    CString name;
    if (record->getName(text) == Acad::eOk && text) name = text;
    name.MakeUpper();
    record->close();
    if (IsHiddenBlockName(name)) continue;
    if (CBlockPreview* preview = CBlockPreview::Load(name, position)) {
      m_blocks->Add(preview);
      // Advances only for a preview that loaded, so positions run 0, 1, 2 without gaps even when
      // blocks are skipped.
      ++position;
    }
  }
  delete it;
  if (m_blocks->GetSize() == 0) {
    ::MessageBoxW(adsw_acadMainWnd(), L"ブロック図形が存在しませんでした.", Tvx_GetProductNameYear(), MB_OK);
    return false;
  }
  return true;
}

bool CBlockViewerSession::ShowViewer() {
  m_blockName.Empty();
  m_action = 0;
  CAcModuleResourceOverride resources(ModuleInstance());
  CDesignDlg viewer(nullptr);
  viewer.SetSession(this);
  viewer.SetBlocks(m_blocks);
  TCHAR text[4001] = L"";
  acedGetEnv(L"Background", text, 4000);
  const long value = std::wcstol(text, nullptr, 10);
  AcCmEntityColor background(static_cast<Adesk::UInt8>((value >> 16) & 0xFF),
                             static_cast<Adesk::UInt8>((value >> 8) & 0xFF), static_cast<Adesk::UInt8>(value & 0xFF));
  viewer.SetBackgroundColor(background);
  const INT_PTR result = viewer.DoModal();
  // Copied out here because the viewer is a local object and ends with this function.
  m_blockName = viewer.GetResultName();
  m_action = viewer.GetAction();
  return result == IDOK && !m_blockName.IsEmpty();
}

// Blocks the application's other windows during placement. The whole list is gathered first and
// disabled afterwards. Only windows enabled at that moment are listed, so EnableAcadWindows does
// not switch on one that was disabled before.
void CBlockViewerSession::DisableAcadWindows() {
  m_disabled.RemoveAll();
  TCHAR cls[4001] = L"";
  for (HWND child = ::GetWindow(adsw_acadMainWnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    ::GetClassNameW(child, cls, 4000);
    // The drawing area stays enabled, or no insertion point could be picked.
    if (std::wcscmp(cls, L"MDIClient") == 0) continue;
    // Control bars are handled child by child, so that the one bar excepted below keeps working
    // inside its container.
    if (std::wcscmp(cls, L"AfxControlBar") == 0) {
      for (HWND inner = ::GetWindow(child, GW_CHILD); inner; inner = ::GetWindow(inner, GW_HWNDNEXT)) {
        if (!::IsWindowEnabled(inner)) continue;
        TCHAR innerCls[4001] = L"", title[4001] = L"";
        ::GetClassNameW(inner, innerCls, 4000);
        ::GetWindowTextW(inner, title, 4000);
        if (std::wcscmp(innerCls, L"AfxWnd110u") == 0 && _wcsicmp(title, L"作図補助") == 0) continue;
        m_disabled.Add(inner);
      }
      continue;
    }
    if (::IsWindowEnabled(child)) m_disabled.Add(child);
  }
  for (INT_PTR i = 0; i < m_disabled.GetSize(); ++i) ::EnableWindow(m_disabled[i], FALSE);
}

void CBlockViewerSession::EnableAcadWindows() {
  for (INT_PTR i = 0; i < m_disabled.GetSize(); ++i) ::EnableWindow(m_disabled[i], TRUE);
}

// Both steps can be cancelled; degrees is then left as it was and the caller keeps its old angle.
bool CBlockViewerSession::PickReferenceAngle(double& degrees) {
  ArxCmdStep(0);
  ArxCmdSetTextById(2, L"角度･Ｘ:");
  ArxCmdSetText(L"(角度参照中)1点目を指示 :");
  ads_point first = {0, 0, 0};
  if (acedGetPoint(nullptr, L"(角度参照中)1点目を指示 :", first) != RTNORM) return false;
  ArxCmdStep(1);
  ArxCmdSetTextById(2, L"角度･Ｘ:");
  ArxCmdSetText(L"(角度参照中)2点目を指示 :");
  double angle = 0;
  if (acedGetAngle(first, L"(角度参照中)2点目を指示 :", &angle) != RTNORM) return false;
  // acedGetAngle answers in radians: 1.5708 becomes 90.
  degrees = angle * 180.0 / kPi;
  return true;
}

// Returns false only when the block's attribute definitions cannot be checked, which happens
// before any setting is changed. From there on every path leaves through the clean-up at the end,
// so an added early return would leave ATTREQ, ATTDIA and the undo state altered.
bool CBlockViewerSession::InsertBlock() {
  bool attributes = false;
  if (!Tvx_BlockHasAttdefs(m_blockName, &attributes)) {
    ::MessageBoxW(adsw_acadMainWnd(), L"** システムが不安定なため挿入できません。 **", L"ブロック挿入",
                  MB_OK | MB_ICONINFORMATION);
    return false;
  }
  const int attreq = Tvx_VarShort(L"ATTREQ", 0), attdia = Tvx_VarShort(L"ATTDIA", 0);
  // With ATTREQ at 0, INSERT asks for no attribute values, so the argument lists below can end
  // with the angle. The values are edited afterwards through ATTEDIT.
  if (attreq == 1) Tvx_SetShortVar(L"ATTREQ", 0);
  if (attdia == 1) Tvx_SetShortVar(L"ATTDIA", 0);
  TCHAR scaleText[80] = L"";
  double dimScale = 1.0;
  double s = symbols::GetSymbolScale(scaleText, &dimScale);
  // A scale text of no size ("0/1") would insert at nothing and divide DIMLFAC by zero.
  if (!(s > 1e-8)) s = 1.0;
  bool uniform;
  {
    CAcModuleResourceOverride resources(ModuleInstance());
    uniform = IsUniformBlock(m_blockName);
  }
  CInsertDlg* dialog = Tvx_OpenInsertDialog(uniform);
  BYTE undoFlag = 1;
  Tvx_UndoAutoOn(&undoFlag);
  CDocInsertState* state = Tvx_GetCurDocInsertState();
  const TCHAR* name = m_blockName;
  for (;;) {
    FocusDocument();
    ArxCmdSetText(kPointPrompt);
    acutPrintf(L"\n%s", kPointPrompt);
    ads_name last = {0, 0};
    // Without a last entity the name is zeroed, so ScaleNewEntities does not start from leftover
    // values.
    if (!Tvx_EntLast(last)) last[0] = last[1] = 0;
    // Opens the undo group of this pass. Each way out must either close it or roll it back once.
    Tvx_UndoNextGroupQuiet();
    // Clears the answer of the previous pass; otherwise a plain cancel would be taken for the old
    // request.
    dialog->ClearRequest();
    Tvx_SetRButtonCheck(1);
    if (state) state->BeginInsert();
    // Read anew on each pass, which is how a value typed during the last prompt takes effect. A
    // field value of 2 with a symbol scale of 50 inserts at 100.
    const double x = dialog->GetScaleX() * s, y = dialog->GetScaleY() * s, angle = dialog->GetAngle();
    // A uniform block takes the single factor S, so the Y value is not used for it.
    const int rc = uniform ? acedCommandS(RTSTR, L".-INSERT", RTSTR, name, RTSTR, L"S", RTREAL, x, RTSTR, L"R", RTREAL,
                                          angle, RTNONE)
                           : acedCommandS(RTSTR, L".-INSERT", RTSTR, name, RTSTR, L"X", RTREAL, x, RTSTR, L"Y", RTREAL,
                                          y, RTSTR, L"Z", RTREAL, x, RTSTR, L"R", RTREAL, angle, RTNONE);
    if (state) state->EndInsert();
    const int button = Tvx_GetCfgCurInt(L"ResultButton", 0);
    Tvx_ClearRButton();
    if (button == 2 || button == 3) break;
    // Without a state object a cancel is seen only through rc, and the loop ends instead of
    // honouring a request.
    if (state && state->WasCancelled()) {
      // Tells the dialog's own cancel from the user's: no pending request means that the user
      // wants to stop.
      const int request = dialog->GetRequest();
      if (request <= 0) break;
      if (request == CInsertDlg::kRequestAngle) {
        dialog->ShowWindow(SW_HIDE);
        double degrees = 0;
        if (PickReferenceAngle(degrees)) dialog->SetAngle(degrees);
        dialog->ShowWindow(SW_SHOW);
      }
      // Drops the cancelled pass before the next one opens a new group.
      Tvx_UndoBack();
      continue;
    }
    if (rc != RTNORM) break;
    if (m_action == CDesignDlg::kExplode) {
      acedCommandS(RTSTR, L".EXPLODE", RTSTR, L"L", RTNONE);
    } else if (attributes) {
      dialog->ShowWindow(SW_HIDE);
      // Makes the next command show its dialog box, although it is started from code.
      acedInitDialog(true);
      acedCommandS(RTSTR, L".ATTEDIT", RTSTR, L"LAST", RTNONE);
      // DIASTAT is 1 after OK. Cancelling the attribute dialog leaves the loop with the group
      // still open, so the rollback below removes the block just inserted.
      if (Tvx_VarShort(L"DIASTAT", 0) != 1) break;
      dialog->ShowWindow(SW_SHOW);
    }
    // Runs after the explode, so it reaches the resulting pieces, the dimensions among them.
    ScaleNewEntities(last, scaleText, s, dimScale);
    Tvx_UndoEndQuiet();
  }
  // Each break leaves the current group open, so this one call rolls back just the unfinished
  // pass; earlier insertions have closed groups and stay.
  Tvx_UndoBack();
  if (dialog->m_hWnd) dialog->DestroyWindow();
  delete dialog;
  Tvx_SetShortVar(L"ATTREQ", attreq);
  Tvx_SetShortVar(L"ATTDIA", attdia);
  Tvx_UndoAutoRestore(undoFlag);
  return true;
}

// ---- placement dialog ----

CInsertDlg::CInsertDlg(bool uniform, CWnd* parent) : CDialog(IDD, parent), m_uniform(uniform) {
  RegisterInsertTemplate();
}

// The caller owns the returned dialog and must destroy its window and delete it. It opens at the
// top left corner of the drawing view, and the focus goes back to the drawing so that picking can
// start at once.
CInsertDlg* Tvx_OpenInsertDialog(bool uniform) {
  CAcModuleResourceOverride resources(ModuleInstance());
  CWnd* desktop = CWnd::GetDesktopWindow();
  auto* dialog = new CInsertDlg(uniform, desktop);
  dialog->Create(CInsertDlg::IDD, desktop);
  dialog->ShowWindow(SW_SHOW);
  if (CWnd* doc = DocumentWindow()) {
    CRect docRect, own;
    doc->GetWindowRect(&docRect);
    dialog->GetWindowRect(&own);
    dialog->MoveWindow(docRect.left, docRect.top, own.Width(), own.Height());
    doc->SetFocus();
  }
  return dialog;
}

BOOL CInsertDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  m_xField.SubclassDlgItem(kXField, this);
  m_yField.SubclassDlgItem(kYField, this);
  m_angleField.SubclassDlgItem(kAngleField, this);
  m_xField.SetWindowText(L"1");
  m_yField.SetWindowText(L"1");
  m_angleField.SetWindowText(L"0");
  // Must agree with the texts set above, since a field is evaluated only on Enter or when it loses
  // the focus.
  m_scaleX = m_scaleY = 1.0;
  m_angle = 0.0;
  m_angleButton.SubclassDlgItem(kAngleButton, this);
  m_angleButton.SetIconIds(111, 0);
  m_request = -1;
  if (m_uniform) {
    m_yField.EnableWindow(FALSE);
    if (CWnd* label = GetDlgItem(kYLabel)) label->EnableWindow(FALSE);
  }
  return TRUE;
}

void CInsertDlg::OnPaint() {
  CPaintDC dc(this);
  CRect button;
  m_angleButton.GetWindowRect(&button);
  ScreenToClient(&button);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* old = dc.SelectObject(&pen);
  // LineTo leaves out its end point and the right and bottom edges of a rectangle lie outside it,
  // hence the - 1 to stay on the button's last pixels.
  dc.MoveTo(button.left, button.top);
  dc.LineTo(button.right - 1, button.top);
  dc.LineTo(button.right - 1, button.bottom - 1);
  dc.LineTo(button.left, button.bottom - 1);
  dc.LineTo(button.left, button.top);
  dc.SelectObject(old);
}

// The member keeps full precision while the field shows eight decimals; 30 appears as 30.00000000.
// Once the field loses the focus, the shown text is evaluated and replaces the member.
void CInsertDlg::SetAngle(double degrees) {
  m_angle = degrees;
  CString text;
  text.Format(L"%.8f", degrees);
  if (m_angleField.m_hWnd) m_angleField.SetWindowText(text);
}

// Accepts an expression as well as a plain number. On failure value is untouched and the user has
// seen a message. Scales must be positive; the angle may be zero or negative.
bool CInsertDlg::EvaluateField(CEdit& field, double& value, bool positive) {
  CString text;
  field.GetWindowText(text);
  // A message box takes the focus from the field, and the resulting EN_KILLFOCUS would start a
  // second evaluation. OnCommand ignores it while this flag is set.
  m_evaluating = true;
  bool ok = false;
  // 399 characters and the terminator just fill the 400 elements of out.
  if (text.GetLength() >= 400) {
    ::MessageBoxW(m_hWnd, L"入力欄には399文字以上は入れないでください.", kFieldCaption, MB_OK | MB_ICONERROR);
  } else {
    TCHAR out[400] = L"";
    double result = 0;
    const bool evaluated = Tvx_CalcExpression(text, out, 400, &result);
    if (!evaluated || (positive && !Tvx_IsPositive(result, 6))) {
      ::MessageBoxW(m_hWnd, L"式が間違っています", kFieldCaption, MB_OK | MB_ICONERROR);
      if (!evaluated) acutPrintf(L"\n%s", kPointPrompt);
    } else {
      value = result;
      ok = true;
    }
  }
  m_evaluating = false;
  return ok;
}

// Null marks an id that is no value field; OnCommand relies on this to pick out the three edits.
double* CInsertDlg::ValueOf(UINT id) {
  switch (id) {
    case kXField: return &m_scaleX;
    case kYField: return &m_scaleY;
    case kAngleField: return &m_angle;
    default: return nullptr;
  }
}

void CInsertDlg::OnEnterIn(UINT id) {
  CEdit& field = id == kXField ? m_xField : id == kYField ? m_yField : m_angleField;
  double value = 0;
  if (!EvaluateField(field, value, id != kAngleField)) {
    field.SetFocus();
    return;
  }
  *ValueOf(id) = value;
  // Value and request are stored before the cancel is sent, because InsertBlock reads both as soon
  // as the command ends.
  m_request = kRequestRestart;
  Tvx_SendCommandString(kCancel);
  // Enter cycles X, Y, angle and back to X. For a uniform block Y is disabled, so X leads straight
  // to the angle.
  CEdit& next = id == kXField ? (m_uniform ? m_angleField : m_yField) : id == kYField ? m_angleField : m_xField;
  // The field is stored already: its focus loss must not evaluate it again.
  m_evaluating = true;
  next.SetFocus();
  m_evaluating = false;
}

BOOL CInsertDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    for (CEdit* field : {&m_xField, &m_yField, &m_angleField}) {
      if (field->m_hWnd && msg->hwnd == field->m_hWnd) {
        OnEnterIn(static_cast<UINT>(field->GetDlgCtrlID()));
        return TRUE;
      }
    }
    // Enter elsewhere in the dialog is swallowed, or the default handling would turn it into IDOK
    // and close the dialog.
    if (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

BOOL CInsertDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == EN_KILLFOCUS && ValueOf(id) && !m_evaluating) {
    CEdit& field = id == kXField ? m_xField : id == kYField ? m_yField : m_angleField;
    double value = 0;
    // Leaving a field only stores its value. The running INSERT keeps its old factors until Enter
    // or the angle button restarts it.
    if (EvaluateField(field, value, id != kAngleField))
      *ValueOf(id) = value;
    else
      field.SetFocus();
    return TRUE;
  }
  if (id == kAngleButton && code == BN_CLICKED) {
    // InsertBlock does the picking once the cancelled command has returned, because the points
    // cannot be asked for while INSERT is still prompting.
    m_request = kRequestAngle;
    Tvx_SendCommandString(kCancel);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Stores no request, so InsertBlock sees a plain cancel and stops. The window is only hidden:
// InsertBlock still reads the object and destroys it itself.
void CInsertDlg::OnCancel() {
  Tvx_SendCommandString(kCancel);
  ShowWindow(SW_HIDE);
}

// ---- block operations of the viewer ----

bool Tvx_PurgeUnusedBlock(const CString& name) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecord* record = nullptr;
  const bool found = table->getAt(name, record, AcDb::kForRead) == Acad::eOk;
  table->close();
  if (!found) return false;
  const AcDbObjectId id = record->objectId();
  // Closed before the command runs, since an open record would keep PURGE from erasing it.
  record->close();
  AcDbObjectIdArray ids;
  ids.append(id);
  // This call erases nothing; it removes from the array the ids that are still referenced. The
  // block is unused only if its id remains.
  if (db->purge(ids) != Acad::eOk || !ids.contains(id)) return false;
  CString escaped;
  for (int i = 0; i < name.GetLength(); ++i) {
    // PURGE reads the name as a wildcard pattern, where @ and # match letters and digits. A#1 is
    // sent as A`#1 and matches only itself.
    if (name[i] == L'@' || name[i] == L'#') escaped += L'`';
    escaped += name[i];
  }
  // The N declines the question for each name, so the command runs without stopping. True tells
  // the caller that the command was issued.
  acedCommandS(RTSTR, L".-PURGE", RTSTR, L"B", RTSTR, static_cast<const TCHAR*>(escaped), RTSTR, L"N", RTNONE);
  return true;
}

bool Tvx_RenameBlockByCommand(const CString& oldName, const CString& newName) {
  // Names differing only in case count as the same block: the call succeeds without running a
  // command, and the old spelling stays.
  if (oldName.CompareNoCase(newName) == 0) return true;
  AcDbBlockTable* table = nullptr;
  if (acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
    return false;
  // Checked up front, so that RENAME is not started with a name it would refuse.
  const bool taken = table->has(newName);
  table->close();
  if (taken) return false;
  acedCommandS(RTSTR, L".-RENAME", RTSTR, L"B", RTSTR, static_cast<const TCHAR*>(oldName), RTSTR,
               static_cast<const TCHAR*>(newName), RTNONE);
  return true;
}

// ---- command ----

void Tvx_CmdDsgCen0() {
  auto* session = new CBlockViewerSession();
  session->Run();
  // Also frees the previews, through the session's destructor.
  delete session;
}
