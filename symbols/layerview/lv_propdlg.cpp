/*
 * Edits the properties of one layer, or collects those of a new one, on a child page of the main
 * dialog. LoadLayer fills the controls from a layer entry, or with defaults when it is given null,
 * and builds a preview pane for an existing entry. The preview button writes colour and line type
 * to the entry so that the pane can show them; OK writes the controls to the layer record through
 * UpdateLayer, and Cancel puts the two loaded values back. The outcome reaches the main dialog as
 * a code passed to OnPageClosed. SetContext must come before Create, because OnInitDialog gives up
 * without settings.
 */
#include "layerview/lv_propdlg.h"

#include "layerview/lv_layernames.h"
#include "layerview/lv_layers.h"
#include "layerview/lv_maindlg.h"
#include "layerview/lv_model.h"
#include "layerview/lv_paneview.h"
#include "layerview/lv_settings.h"
#include "layerview_util.h"
#include "symbols_module.h"

namespace {

// The handle is null while the module is not loaded, and asking for it adds no reference.
// RegisterTemplate allows for the null.
HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

using P = CLayerSettingDlg;

// The order is that of m_labels: OnInitDialog attaches label i to id i, so both must keep seven
// entries.
constexpr UINT kLabelIds[7] = {P::kNameLabel,  P::kSwitchLabel,    P::kColorLabel,      P::kLinetypeLabel,
                               P::kWeightLabel, P::kPlotStyleLabel, P::kDescriptionLabel};

// Builds the page in dialog units, which grow with the font. A combo box height of 120 covers the
// dropped list as well as the closed field.
TvxDlgTemplate PageTemplate() {
  TvxDlgTemplate t;
  t.id = P::IDD;
  t.style = WS_CHILD | DS_CONTROL | DS_SETFONT | WS_CLIPCHILDREN;
  t.cx = 548;
  t.cy = 215;
  t.pointSize = 8;
  auto add = [&t](UINT id, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy,
                  bool hidden = false) {
    TvxDlgItem item{id, cls, text, style, x, y, cx, cy};
    item.hidden = hidden;
    t.items.push_back(item);
  };
  const DWORD check = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP;
  const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  add(P::kNameLabel, L"Static", L"名前：", 0, 8, 10, 60, 8);
  add(P::kName, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 72, 8, 150, 12);
  add(P::kSwitchLabel, L"Static", L"表示 / ロック /\r\n　フリーズ  / 印刷：", 0, 8, 28, 62, 18);
  add(P::kOff, L"Button", L"", check, 72, 28, 16, 16);
  add(P::kLocked, L"Button", L"", check, 92, 28, 16, 16);
  add(P::kFrozen, L"Button", L"", check, 112, 28, 16, 16);
  add(P::kNoPlot, L"Button", L"", check, 132, 28, 16, 16);
  add(P::kColorLabel, L"Static", L"色：", 0, 8, 54, 60, 8);
  add(P::kColor, L"ComboBox", L"", list, 72, 52, 150, 120);
  add(P::kLinetypeLabel, L"Static", L"線種：", 0, 8, 72, 60, 8);
  add(P::kLinetype, L"ComboBox", L"", list, 72, 70, 150, 120);
  add(P::kWeightLabel, L"Static", L"線の太さ：", 0, 8, 90, 60, 8);
  add(P::kWeight, L"ComboBox", L"", list, 72, 88, 150, 120);
  add(P::kPlotStyleLabel, L"Static", L"印刷スタイル：", 0, 8, 108, 60, 8);
  add(P::kPlotStyle, L"ComboBox", L"", list, 72, 106, 150, 120);
  add(P::kDescriptionLabel, L"Static", L"説明：", 0, 8, 126, 60, 8);
  add(P::kDescription, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 72, 124, 150, 12);
  add(P::kOkButton, L"Button", L"OK", BS_PUSHBUTTON | WS_TABSTOP, 72, 190, 60, 16);
  add(P::kCancelButton, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 140, 190, 60, 16);
  // A hidden placeholder: its rectangle is where LoadLayer puts the preview pane and where OnPaint
  // draws the empty area. It ends at 236 + 304 = 540, which leaves 8 units of the page width of
  // 548.
  add(P::kPreviewArea, L"Static", L"", 0, 236, 8, 304, 176, true);
  // Taking the check box type out of the style leaves type 0, a plain push button, so the preview
  // button keeps no checked state.
  add(P::kPreview, L"Button", L"プレビュー", check & ~BS_AUTOCHECKBOX, 480, 190, 60, 16);
  return t;
}

// Registers the template once per module and id; a second page object finds it and leaves it
// alone.
void RegisterTemplate() {
  HINSTANCE inst = ModuleInstance();
  if (!tvx_find_dialog(inst, P::IDD)) tvx_register_dialog(inst ? tvx_module_file_name(inst) : L"", PageTemplate());
}

void ErrorBox(CWnd* owner, const CString& text) {
  owner->MessageBox(text, L"画層", MB_OK | MB_ICONERROR);
}

// PSTYLEMODE 1, or a value that cannot be read, makes plot styles follow the colours.
bool ColorDependentPlotStyles() {
  resbuf value;
  if (acedGetVar(L"PSTYLEMODE", &value) != RTNORM) return true;
  if (value.restype == RTSHORT) return value.resval.rint == 1;
  return true;
}

// Gives the starting line type of a new layer. The id is null when there is no working database or
// its table cannot be opened, and WriteControls then leaves the record's own line type in place.
AcDbObjectId ContinuousLinetype() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLinetypeTable* table = nullptr;
  AcDbObjectId id;
  if (!db || db->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk) return id;
  table->getAt(L"CONTINUOUS", id);
  table->close();
  return id;
}

}  // namespace

// The template has to be registered before Create looks it up by id, so the constructor does it.
CLayerSettingDlg::CLayerSettingDlg() {
  RegisterTemplate();
  m_brush.CreateSolidBrush(kPageColor);
}

CLayerSettingDlg::~CLayerSettingDlg() {
  DestroyPreview();
}

BOOL CLayerSettingDlg::Create(CWnd* parent) {
  return CDialog::Create(IDD, parent);
}

// Climbs the parent chain, so the page need not be a direct child of the main dialog. Null is a
// normal result when no such dialog is above it, and callers test for it.
CMainLayerViewDlg* CLayerSettingDlg::Main() const {
  for (CWnd* p = GetParent(); p; p = p->GetParent())
    if (auto* main = dynamic_cast<CMainLayerViewDlg*>(p)) return main;
  return nullptr;
}

// Gives the rectangle in client coordinates of the page, as MoveWindow on a child expects. An
// unknown id gives an empty rectangle.
CRect CLayerSettingDlg::ControlRect(UINT id) const {
  CRect r;
  if (CWnd* w = GetDlgItem(id)) {
    w->GetWindowRect(&r);
    ScreenToClient(&r);
  }
  return r;
}

BOOL CLayerSettingDlg::OnInitDialog() {
  if (!m_settings) return FALSE;
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  m_tooltipButtons.RemoveAll();
  GetDlgItem(kPreviewArea)->ShowWindow(SW_HIDE);
  for (int i = 0; i < 7; ++i) {
    m_labels[i].SubclassDlgItem(kLabelIds[i], this);
    m_labels[i].SetBkColor(kPageColor);
  }
  // Pairs a switch with the icon numbers for its checked and unchecked state; for the off switch
  // these are 166 and 167.
  struct Switch {
    symbols::CTvxBtn* button;
    UINT id;
    int checked, unchecked;
  } switches[] = {{&m_off, kOff, 166, 167},
                  {&m_locked, kLocked, 165, 164},
                  {&m_frozen, kFrozen, 163, 162},
                  {&m_noPlot, kNoPlot, 196, 195}};
  for (const Switch& s : switches) {
    s.button->SubclassDlgItem(s.id, this);
    s.button->SetIconIds(s.checked, s.unchecked);
    s.button->SetBackBrushColor(kPageColor);
  }
  m_previewButton.SubclassDlgItem(kPreview, this);
  m_previewButton.SetIconIds(240, 0);
  m_previewButton.SetBackBrushColor(kPageColor);
  m_previewButton.SetTooltipText(L"プレビューを表示します");
  m_tooltipButtons.Add(&m_previewButton);
  m_ok.SubclassDlgItem(kOkButton, this);
  m_cancel.SubclassDlgItem(kCancelButton, this);

  m_color.SubclassDlgItem(kColor, this);
  // The by-layer and by-block choices are turned off before the control is attached, since a layer
  // cannot take its own properties from a layer or a block.
  m_linetype.SetUseByLayer(false);
  m_linetype.SetUseByBlock(false);
  m_linetype.SubclassDlgItem(kLinetype, this);
  m_weight.SetUseByLayer(false);
  m_weight.SetUseByBlock(false);
  m_weight.SetUseDefault(true);
  m_weight.SubclassDlgItem(kWeight, this);
  m_plotStyle.SetUseByLayer(false);
  m_plotStyle.SetUseByBlock(false);
  m_plotStyle.SubclassDlgItem(kPlotStyle, this);

  // Records how far the preview area stays from the right and bottom edges. OnSize keeps these
  // distances, so they must be measured before the page is first resized by its owner.
  CRect client, area = ControlRect(kPreviewArea);
  GetClientRect(&client);
  m_rightMargin = client.right - area.right;
  m_bottomMargin = client.bottom - area.bottom;
  return TRUE;
}

void CLayerSettingDlg::OnDestroy() {
  DestroyPreview();
  m_font.Detach();
  CDialog::OnDestroy();
}

// Destroys the window before the object that handles its messages. Calling it again, or without a
// preview, does nothing.
void CLayerSettingDlg::DestroyPreview() {
  if (m_preview && m_preview->m_hWnd) m_preview->DestroyWindow();
  m_preview.reset();
}

// Shows an entry, or prepares a new layer when entry is null. The old preview goes first because
// it shows the previous entry. Colour and line type are remembered here for OnCancelButton, as
// OnPreview may overwrite them in the entry.
void CLayerSettingDlg::LoadLayer(CLayerItem* entry) {
  DestroyPreview();
  m_entry = entry;
  m_colorDependent = ColorDependentPlotStyles();
  CString name, description, plotStyle;
  bool off = false, locked = false, frozen = false, plottable = true;
  AcCmColor color;
  AcDbObjectId linetype;
  int weight = -3;
  if (entry) {
    name = entry->GetName();
    off = entry->IsOff();
    locked = entry->IsLocked();
    frozen = entry->IsFrozen();
    plottable = entry->IsPlottable();
    color = entry->GetColorIndex() == 7 ? entry->GetColor() : Tvx_ExactIndexColor(entry->GetColor());
    linetype = entry->GetLinetypeId();
    weight = entry->GetLineWeight();
    plotStyle = entry->GetPlotStyle();
    description = entry->GetDescription();
    entry->GetRGB(m_loadRed, m_loadGreen, m_loadBlue);
    m_loadLinetype = linetype;
  } else {
    name = MakeNewLayerName();
    color.setColorIndex(7);
    linetype = ContinuousLinetype();
  }
  // Without a window the entry and the remembered values are still set; just the controls and the
  // preview are skipped.
  if (!m_hWnd) return;
  SetDlgItemText(kName, name);
  m_off.SetCheck(off ? 1 : 0);
  m_locked.SetCheck(locked ? 1 : 0);
  m_frozen.SetCheck(frozen ? 1 : 0);
  m_noPlot.SetCheck(plottable ? 0 : 1);
  // A colour that has no row yet is added to the recent colours first, so that SetColor has
  // something to select.
  if (m_color.FindColor(color) < 0) CAcUiTrueColorComboBox::AddRecentColor(color);
  m_color.SetColor(color);
  m_linetype.SetLinetype(linetype);
  // Row 0 stands for the default weight, -3, both here and in WriteControls. A weight that
  // FindLineWeight does not find also selects row 0.
  if (weight == -3) {
    m_weight.SetCurSel(0);
  } else {
    int at = m_weight.FindLineWeight(weight, 0);
    m_weight.SetCurSel(at >= 0 ? at : 0);
  }
  m_plotStyle.EnableWindow(m_colorDependent ? FALSE : TRUE);
  if (!m_colorDependent) {
    // SetName fails for a name that is not in the list. An empty name then takes the first row,
    // while any other is added and selected so that the layer's style stays visible.
    if (!m_plotStyle.SetName(plotStyle)) {
      if (plotStyle.IsEmpty())
        m_plotStyle.SetCurSel(0);
      else
        m_plotStyle.SetCurSel(m_plotStyle.AddName(plotStyle));
    }
  }
  SetDlgItemText(kDescription, description);

  // A new layer has no objects to preview. Repainting lets OnPaint fill the area with the
  // drawing's background colour.
  if (!entry) {
    Invalidate();
    return;
  }
  // A temporary group with just this entry feeds the pane record. The view size setting 1, stored
  // by the view options page for its second choice, makes the pane use the layer's own extents;
  // any other value passes 0.
  CLayerGroup single;
  single.AddLayer(entry, false);
  CLayerPane record;
  record.SetGroup(&single);
  record.SetOwnExtents(m_settings && m_settings->GetDefViewSize() == 1 ? 1 : 0);
  single.ClearEntries();
  m_preview = std::make_unique<CLayerViewDlg>();
  m_preview->Setup(&record, m_model, m_settings, CLayerViewDlg::kPreview);
  if (!m_preview->Create(this)) {
    m_preview.reset();
    return;
  }
  CRect place = ControlRect(kPreviewArea);
  m_preview->MoveWindow(&place);
  m_preview->ShowWindow(SW_SHOW);
}

// The naming rule comes from the settings, with a built-in word as the rule when there are none.
// The working database is passed along with it.
CString CLayerSettingDlg::MakeNewLayerName() const {
  CString format = m_settings ? m_settings->GetNewLayerName() : CString(L"画層");
  return Tvx_LvMakeNewLayerName(acdbHostApplicationServices()->workingDatabase(), format);
}

// Compares the row text without regard to case, so both "ByLayer" and "BYLAYER" match. No
// selection counts as false.
bool CLayerSettingDlg::SelectedLinetypeIsByName() const {
  int sel = m_linetype.GetCurSel();
  if (sel < 0) return false;
  CString text;
  m_linetype.GetLBText(sel, text);
  return text.CompareNoCase(L"BYLAYER") == 0 || text.CompareNoCase(L"BYBLOCK") == 0;
}

// Checks the input, then either hands a new layer to the main dialog or updates the existing one.
// OnPageClosed gets 3 for a new layer, 2 after a successful update and -1 after a failed one. A
// failed check leaves the page open.
void CLayerSettingDlg::OnOkButton() {
  CWnd* nameEdit = GetDlgItem(kName);
  // The name is checked only while its field is visible, since the user could not correct a field
  // that is not shown.
  if (nameEdit && nameEdit->IsWindowVisible()) {
    CString name;
    GetDlgItemText(kName, name);
    CLayerList* layers = m_model ? m_model->GetLayerList() : nullptr;
    TvxLvNameCheck check = Tvx_LvCheckLayerName(m_entry, name, layers);
    if (check != kLvNameOk) {
      ErrorBox(this, Tvx_LvLayerNameMessage(check, name));
      nameEdit->SetFocus();
      return;
    }
  }
  if (SelectedLinetypeIsByName()) {
    ErrorBox(this, L"選択した線種への設定はできません。\r\n次の線種への設定はできません:\r\n　・ByLayer\r\n　・ByBLock");
    return;
  }
  CMainLayerViewDlg* main = Main();
  // Nothing is created here. The controls still hold the values, and CreateLayer reads them when
  // it is called.
  if (!m_entry) {
    if (main) main->OnPageClosed(3);
    return;
  }
  ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  if (main) main->SetPrompt(L"処理中です。しばらくお待ちください。", 0);
  bool ok = UpdateLayer();
  if (main) main->SetPrompt(L"", 0);
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  if (main) main->OnPageClosed(ok ? 2 : -1);
}

// Undoes what OnPreview wrote to the entry. Colour and line type suffice, because the other
// controls do not touch the entry before UpdateLayer.
void CLayerSettingDlg::OnCancelButton() {
  if (m_entry) {
    m_entry->SetRGB(m_loadRed, m_loadGreen, m_loadBlue);
    m_entry->SetLinetypeId(m_loadLinetype);
  }
  if (CMainLayerViewDlg* main = Main()) main->OnPageClosed(1);
}

// The current layer cannot be frozen, so the switch is turned back after the message. Unfreezing,
// other layers and new layers pass through.
void CLayerSettingDlg::OnFreezeClicked() {
  if (!m_entry || !m_frozen.GetCheck() || m_entry->GetLayerId() != Tvx_CurrentLayerId()) return;
  if (CMainLayerViewDlg* main = Main()) main->ShowCurrentLayerFreezeError();
  m_frozen.SetCheck(0);
}

// Puts the chosen colour and line type into the entry, not into the layer record, and repaints the
// pane. OnCancelButton can therefore take them back without a host undo.
void CLayerSettingDlg::OnPreview() {
  if (!m_entry) return;
  m_entry->SetColorFrom(m_color.GetColor());
  m_entry->SetLinetypeId(m_linetype.GetLinetype());
  if (m_preview && m_preview->m_hWnd) m_preview->Invalidate();
}

// Shared by CreateLayer and UpdateLayer. Description and plot style are left to the callers, which
// treat them differently. The no-plot switch is the reverse of the record's flag: checked means
// not plottable.
void CLayerSettingDlg::WriteControls(AcDbLayerTableRecord* layer, bool withName) {
  CString text;
  if (withName) {
    GetDlgItemText(kName, text);
    layer->setName(text);
  }
  layer->setIsOff(m_off.GetCheck() != 0);
  layer->setIsLocked(m_locked.GetCheck() != 0);
  layer->setIsFrozen(m_frozen.GetCheck() != 0);
  layer->setIsPlottable(m_noPlot.GetCheck() == 0);
  layer->setColor(m_color.GetColor());
  AcDbObjectId linetype = m_linetype.GetLinetype();
  // A null id would name no line type, so the record keeps the one it has.
  if (!linetype.isNull()) layer->setLinetypeObjectId(linetype);
  int sel = m_weight.GetCurSel();
  layer->setLineWeight(static_cast<AcDb::LineWeight>(sel <= 0 ? -3 : m_weight.GetLineWeight(sel)));
}

// Adds a layer built from the controls and returns its model entry, or null on failure. The undo
// mark is opened before the first change, so each later exit must either cancel it or end the
// step.
CLayerItem* CLayerSettingDlg::CreateLayer() {
  if (!m_settings || !m_model) return nullptr;
  m_model->PushUndoMark(2);
  auto* layer = new AcDbLayerTableRecord;
  WriteControls(layer, true);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLayerTable* table = nullptr;
  AcDbObjectId id;
  if (!db || db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) {
    delete layer;
    m_model->CancelLastUndoMark();
    return nullptr;
  }
  // Until the table accepts the record it belongs to this method and must be deleted. After a
  // successful add the database owns it, and it may only be closed or erased.
  if (table->add(id, layer) != Acad::eOk) {
    table->close();
    delete layer;
    m_model->CancelLastUndoMark();
    return nullptr;
  }
  table->close();
  layer->close();
  layer = nullptr;
  // The record is opened again by id, now as a resident of the database, before the description
  // and the plot style name are set.
  if (acdbOpenObject(layer, id, AcDb::kForWrite) != Acad::eOk) {
    m_model->CancelLastUndoMark();
    return nullptr;
  }
  CString description;
  GetDlgItemText(kDescription, description);
  layer->setDescription(description);
  layer->setPlotStyleName(m_plotStyle.GetCurSel() >= 0 ? static_cast<LPCWSTR>(m_plotStyle.GetName()) : L"");
  CStringArray excluded;
  m_settings->GetExcludedLayers(excluded);
  auto* entry = new CLayerItem;
  // If the entry cannot be filled from the record, the new layer is erased again, so that the
  // drawing holds no layer the model does not know.
  if (!entry->Load(layer, excluded)) {
    layer->close();
    if (acdbOpenObject(layer, id, AcDb::kForWrite) == Acad::eOk) {
      layer->erase();
      layer->close();
    }
    delete entry;
    m_model->CancelLastUndoMark();
    return nullptr;
  }
  layer->close();
  m_model->AppendLayer(entry);
  m_model->EndUndoStep();
  return entry;
}

// Writes the controls to the entry's layer record and reads the entry back from it. The record is
// opened before the undo mark is set, so a failed open leaves no mark behind.
bool CLayerSettingDlg::UpdateLayer() {
  if (!m_settings || !m_model || !m_entry) return false;
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, m_entry->GetLayerId(), AcDb::kForWrite) != Acad::eOk) return false;
  m_model->PushUndoMark(1);
  // A name with a bar, such as "plan|wall", belongs to an external reference and cannot be
  // changed, so the name is left out for it.
  WriteControls(layer, m_entry->GetName().Find(L'|') < 0);
  // The list is disabled when plot styles follow the colours; a style name must not be written
  // then.
  if (m_plotStyle.GetCurSel() >= 0 && m_plotStyle.IsWindowEnabled()) layer->setPlotStyleName(m_plotStyle.GetName());
  CString description;
  GetDlgItemText(kDescription, description);
  layer->setDescription(description);
  CStringArray excluded;
  m_settings->GetExcludedLayers(excluded);
  // Load works from the list of excluded names. A layer excluded before must stay so even if its
  // new name is not on that list.
  bool wasExcluded = m_entry->IsExcluded();
  m_entry->Load(layer, excluded);
  if (wasExcluded) m_entry->SetExcluded(true);
  layer->close();
  m_model->EndUndoStep();
  return true;
}

BOOL CLayerSettingDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  UINT code = HIWORD(wParam);
  if (lParam != 0 && code == BN_CLICKED) {
    // The clicked control gets the message first, so that a switch has turned over before
    // OnFreezeClicked reads it.
    LRESULT reflected = 0;
    if (ReflectToChild(WM_COMMAND, wParam, lParam, &reflected)) return TRUE;
    switch (id) {
      case kOkButton:
        OnOkButton();
        return TRUE;
      case kCancelButton:
        OnCancelButton();
        return TRUE;
      case kFrozen:
        OnFreezeClicked();
        return TRUE;
      case kPreview:
        OnPreview();
        return TRUE;
      default:
        // Reflected once already: the base class would turn a switch over a second time.
        return TRUE;
    }
  }
  // Enter and Escape can arrive as these commands. The base class would end the dialog, which must
  // not happen to a page embedded in another window.
  if (id == IDOK || id == IDCANCEL) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CLayerSettingDlg::PreTranslateMessage(MSG* msg) {
  // The buttons see the message first because they need mouse messages to time their tooltips.
  for (INT_PTR i = 0; i < m_tooltipButtons.GetSize(); ++i) m_tooltipButtons[i]->PreTranslateMessage(msg);
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

// Fills the preview area with the drawing's background when there is no pane, or black without a
// model. With a pane, the pane is asked to repaint itself instead.
void CLayerSettingDlg::OnPaint() {
  CPaintDC dc(this);
  if (m_preview && m_preview->m_hWnd) {
    m_preview->Invalidate();
    return;
  }
  AcCmColor background = m_model ? m_model->GetBackgroundColor() : AcCmColor();
  COLORREF c = m_model ? RGB(background.red(), background.green(), background.blue()) : RGB(0, 0, 0);
  CPen pen(PS_SOLID, 1, c);
  CBrush brush(c);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  CRect area = ControlRect(kPreviewArea);
  dc.Rectangle(&area);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

// Stretches the preview area with the page. With a right margin of 8 and a new width of 800 its
// right edge goes to 792; if it was at 700 before, the preview button moves right by 92 as well.
void CLayerSettingDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  CWnd* area = GetDlgItem(kPreviewArea);
  // Both margins are zero until OnInitDialog has measured them, and sizes that arrive earlier are
  // ignored.
  if (!area || (m_rightMargin == 0 && m_bottomMargin == 0)) return;
  CRect old = ControlRect(kPreviewArea);
  CRect now(old.left, old.top, cx - m_rightMargin, cy - m_bottomMargin);
  area->MoveWindow(&now);
  if (m_preview && m_preview->m_hWnd) m_preview->MoveWindow(&now);
  if (CWnd* button = GetDlgItem(kPreview)) {
    CRect b = ControlRect(kPreview);
    button->MoveWindow(b.left + now.right - old.right, b.top, b.Width(), b.Height());
  }
  Invalidate();
}

// Controls with their own colour answer for themselves. The rest get the page brush, which must
// live as long as the window because the system paints with it after this returns.
HBRUSH CLayerSettingDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (HBRUSH own = CTvxColorControl::Reflect(wnd, dc, ctlColor)) return own;
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(kPageColor);
  return m_brush;
}

BOOL CLayerSettingDlg::OnMouseWheel(UINT flags, short delta, CPoint pt) {
  (void)flags;
  // The wheel position is in screen coordinates, so it is compared with the window rectangle and
  // not with the client area.
  CRect r;
  GetWindowRect(&r);
  if (delta != 0 && r.PtInRect(pt) && m_preview && m_preview->m_hWnd) m_preview->WheelZoom(delta, pt);
  return TRUE;
}
