// The line-type toolbar (see toolbar_linetype.h) and the preset commands.
#include "toolbar_linetype.h"

#include <cstdlib>

#include "chglt.h"
#include "gui_app.h"
#include "gui_helpers.h"
#include "gui_resources.h"
#include "mfc/combo_ownerdraw.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#include "tvx_symtab.h"

namespace {

constexpr UINT kListId = 3324;
// Passed as the fallback when a preset field is read, so that a missing field can be told from an
// empty one.
constexpr const TCHAR* kMissing = L"Error!";

CLineReact* g_pLineReact = nullptr;

AcEditor* Editor() {
  return AcEditor::cast(acrxSysRegistry()->at(ACAD_EDITOR_OBJ));
}

// Null until the list window exists, so callers can use m_combo without testing it again.
CAToolBar6* Bar() {
  CAToolBar6* bar = Tvx_App().m_pBar6;
  return bar && bar->m_combo.GetSafeHwnd() ? bar : nullptr;
}

// The returned name is a host string that must be freed with acutDelString once copied. A failed
// lookup gives an empty text.
CString RecordName(AcDbObjectId id) {
  ACHAR* name = nullptr;
  CString text;
  if (Tvx_GetRecordName(name, id) == Acad::eOk && name) text = name;
  if (name) acutDelString(name);
  return text;
}

bool HasLayer(const CString& name) {
  resbuf* found = acdbTblSearch(L"LAYER", name, 0);
  if (!found) return false;
  // The search hands over a result buffer that the caller must release.
  acutRelRb(found);
  return true;
}

void SetTextVar(const TCHAR* name, const CString& value) {
  resbuf rb{};
  rb.restype = RTSTR;
  // The buffer only borrows the CString's characters, so it must not be released here.
  rb.resval.rstring = const_cast<ACHAR*>(static_cast<const ACHAR*>(value));
  acedSetVar(name, &rb);
}

// isKindOf also accepts derived classes, so attributes count as texts and every dimension type is
// covered.
bool IsAnnotation(AcDbEntity* entity) {
  return entity->isKindOf(AcDbText::desc()) || entity->isKindOf(AcDbMText::desc()) ||
         entity->isKindOf(AcDbDimension::desc()) || entity->isKindOf(AcDbLeader::desc());
}

// Gives the selected entities the preset's properties inside one transaction; the number changed.
// Annotations and entities drawn in the "DIMENSION" line type keep theirs.
int ApplyPreset(const ads_name ss, const TvxLinePreset& preset) {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbLinetypeTable* table = nullptr;
  if (!db || db->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk || !table) return 0;
  AcDbObjectId linetype;
  // A line type that is unspecified or not in the drawing's table is left alone; the preset's
  // other properties are still applied.
  bool setLinetype = preset.linetype != kTvxUnspecified && table->getAt(preset.linetype, linetype) == Acad::eOk;
  const int weight = Tvx_LineWeightFromText(preset.weight);
  // A negative colour leaves the colour unchanged: it is no colour index.
  const bool setColor = preset.color >= 0 && preset.color <= 256;
  int changed = 0;
  AcDbTransactionManager* tm = actrTransactionManager;
  tm->startTransaction();
  Adesk::Int32 count = 0;
  acedSSLength(ss, &count);
  for (Adesk::Int32 i = 0; i < count; ++i) {
    ads_name name;
    AcDbObjectId id;
    AcDbObject* object = nullptr;
    // An entity that cannot be resolved or opened is skipped and not counted; the rest of the
    // selection still gets the preset.
    if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) continue;
    if (tm->getObject(object, id, AcDb::kForWrite) != Acad::eOk) continue;
    AcDbEntity* entity = AcDbEntity::cast(object);
    if (!entity || IsAnnotation(entity)) continue;
    // linetype() returns an allocated string, so it is freed before the loop can move on.
    ACHAR* own = entity->linetype();
    bool dimension = own && _wcsicmp(own, L"DIMENSION") == 0;
    if (own) acutDelString(own);
    if (dimension) continue;
    if (!preset.layer.IsEmpty()) entity->setLayer(preset.layer, true);
    if (setColor) entity->setColorIndex(static_cast<Adesk::UInt16>(preset.color), true);
    if (setLinetype) entity->setLinetype(linetype, true);
    // -100 means that the preset's text gives no weight to set.
    if (weight != -100) entity->setLineWeight(static_cast<AcDb::LineWeight>(weight), true);
    ++changed;
  }
  // Ending the transaction commits the changes and closes the objects opened through it. The table
  // was opened directly and needs its own close.
  tm->endTransaction();
  table->close();
  return changed;
}

}  // namespace

CLineReact* Tvx_LineReactor() {
  return g_pLineReact;
}

// ---------------------------------------------------------------------------------------------
// The list.

void CDlgCmb::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  // Heights from 9 to 31 get two extra pixels: 16 gives 18, while 32 stays 32. A fixed owner-drawn
  // list asks for this while it is being created, so m_nSwatch must be set before Create.
  mis->itemHeight = static_cast<UINT>(m_nSwatch + (m_nSwatch >= 9 && m_nSwatch <= 31 ? 2 : 0));
}

void CDlgCmb::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!m_pBar || Tvx_App().m_bGuiIncomplete) return;
  const int index = static_cast<int>(dis->itemID);
  // The item id is -1 when the closed field has no selection, so the index is checked before it
  // reaches m_presets.
  const bool beyond = index < 0 || index >= m_pBar->m_nCount;
  // Without a match the closed field shows "Unknown", while the rows of the open list still show
  // their presets.
  const bool unknown = m_pBar->m_bNoMatch && (beyond || (dis->itemState & ODS_COMBOBOXEDIT));
  if (beyond && !unknown) {
    CComboBox::DrawItem(dis);
    return;
  }
  const bool grey = unknown || (dis->itemState & ODS_DISABLED);
  const bool selected = !grey && (dis->itemState & ODS_SELECTED);
  const int back = grey ? COLOR_INACTIVEBORDER : selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
  const int fore = grey ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
  HDC dc = dis->hDC;
  RECT rc = dis->rcItem;
  Tvx_BeginOwnerDrawnItem(dis, back, fore);

  const TvxLinePreset* preset = unknown ? nullptr : &m_pBar->m_presets[static_cast<size_t>(index)];
  const int inset = g_tvxDpi.Scale(2);
  // With m_nSwatch 16 the swatch runs from 8 to 24 pixels and the text starts at 32.
  RECT swatch{rc.left + m_nSwatch / 2, rc.top + inset, rc.left + m_nSwatch / 2 + m_nSwatch, rc.bottom - inset};
  if (!grey && preset) {
    int color = preset->color;
    // By block and by layer have no colour of their own, so the preset's layer colour fills the
    // swatch when it is known. By layer without one falls outside 0 to 255 and is drawn black.
    if ((color == 0 || color == 256) && preset->layerColor >= 1) color = preset->layerColor;
    HBRUSH fill = ::CreateSolidBrush(color >= 0 && color <= 255 ? Tvx_GuiColor(color) : RGB(0, 0, 0));
    ::FillRect(dc, &swatch, fill);
    ::DeleteObject(fill);
  }
  ::DrawEdge(dc, &swatch, EDGE_RAISED, BF_RECT);
  // The letter goes by the preset's own colour, not the substituted one, so a swatch filled with
  // the layer's colour is still marked. It is drawn twice, one pixel apart, to look bold.
  const TCHAR* letter = !preset ? L"?" : preset->color == 0 ? L"B" : preset->color == 256 ? L"L" : nullptr;
  if (letter) {
    RECT m = swatch;
    ::OffsetRect(&m, 0, -1);
    ::DrawTextW(dc, letter, -1, &m, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::OffsetRect(&m, 1, 0);
    ::DrawTextW(dc, letter, -1, &m, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  CString text(L"Unknown");
  if (preset) GetLBText(index, text);
  RECT t{rc.left + m_nSwatch2, rc.top, rc.right, rc.bottom};
  ::DrawTextW(dc, text, -1, &t, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// ---------------------------------------------------------------------------------------------
// The reactor.

void CLineReact::commandWillStart(const ACHAR* cmdStr) {
  // The flag is not cleared when the command ends; it stays set until Release, SaveButtons or
  // Tvx_Bar6FreezeReactor clears it.
  if (m_bSuppress || !cmdStr) return;
  // The settings dialogs change the presets and the current properties: the list follows at the
  // settings reload instead.
  for (const TCHAR* name : {L"TVXCONFIG", L"TVXLINECFG", L"TVXTEXTCFG"})
    if (_wcsicmp(cmdStr, name) == 0) m_bSuppress = 1;
}

void CLineReact::sysVarChanged(const ACHAR* varName, Adesk::Boolean) {
  CAToolBar6* bar = Bar();
  // The bar sets several variables in a row when it applies a preset. Without the suppress test
  // the list would be re-marked halfway, from a mix of old and new properties.
  if (!bar || !bar->ListEnabled() || m_bSuppress || !varName) return;
  CString name(varName);
  name.MakeUpper();
  for (const TCHAR* watched : {L"CELTYPE", L"CECOLOR", L"CELWEIGHT", L"CLAYER"}) {
    if (name.Find(watched) >= 0) {
      bar->SelectCurrentPreset();
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The bar.

CAToolBar6::CAToolBar6() : CAToolBar(5, true) {
  // One reactor serves the module, so a further bar adds none. It starts suppressed and is let go
  // in SaveButtons, once the list is filled.
  if (g_pLineReact) return;
  g_pLineReact = new CLineReact;
  if (AcEditor* editor = Editor()) editor->addReactor(g_pLineReact);
}

CAToolBar6::~CAToolBar6() {
  if (!g_pLineReact) return;
  // The reactor leaves the editor before it is deleted, or the editor would call a freed object.
  if (AcEditor* editor = Editor()) editor->removeReactor(g_pLineReact);
  delete g_pLineReact;
  g_pLineReact = nullptr;
}

// The window's enabled state is the switch itself: LoadPresets and EnableLineTypeTools set it, and
// the reactor, Release and SelectCurrentPreset obey it.
bool CAToolBar6::ListEnabled() const {
  return m_combo.GetSafeHwnd() && m_combo.IsWindowEnabled();
}

void CAToolBar6::Suppress() {
  if (g_pLineReact) g_pLineReact->m_bSuppress = 1;
}

void CAToolBar6::Release() {
  if (g_pLineReact && ListEnabled()) g_pLineReact->m_bSuppress = 0;
}

int CAToolBar6::SelectedPosition() const {
  int sel = m_combo.GetSafeHwnd() ? m_combo.GetCurSel() : -1;
  // The result is used as an index into m_presets, so it is checked against m_nCount as well.
  return sel >= 0 && sel < m_nCount ? sel : -1;
}

int CAToolBar6::SaveButtons() {
  CAToolBar::SaveButtons();
  if (!GetSafeHwnd()) return 0;
  const bool large = Tvx_IsLargeToolbarButtons();
  SetButtonSize(large ? CSize(g_tvxDpi.Scale(39), g_tvxDpi.Scale(38)) : CSize(g_tvxDpi.Scale(23), g_tvxDpi.Scale(22)));
  // Later calls stop here: they change only the button size and keep the existing list and its
  // font.
  if (m_combo.GetSafeHwnd()) return 1;

  CClientDC dc(this);
  const int height = Tvx_CreateBarFont(m_font, large);
  // The font is selected just to measure it. The old one goes back before the device context is
  // released.
  CFont* old = dc.SelectObject(&m_font);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  const int listWidth = 22 * tm.tmAveCharWidth;

  CRect rc;
  GetItemRect(0, &rc);
  rc.right = rc.left + listWidth;
  rc.bottom = rc.top + g_tvxDpi.Scale(16) * (large ? 2 : 1) * tm.tmHeight;
  // These members come before Create because the list may ask for its row height while it is being
  // created.
  m_combo.m_pBar = this;
  m_combo.m_nIndex = 0;
  m_combo.m_nSwatch = height;
  m_combo.m_nSwatch2 = 2 * m_combo.m_nSwatch;
  if (!m_combo.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_AUTOHSCROLL | CBS_HASSTRINGS,
                      rc, this, kListId))
    return 0;
  m_combo.SetFont(&m_font);
  LoadPresets();
  if (m_combo.GetCount() > 0) m_combo.SetCurSel(0);
  m_combo.ShowWindow(SW_SHOW);

  // Button 0 is given the list's width and button 1 becomes a gap of 3, which makes room in the
  // bar for the list. Button 0's rectangle is read again after AutoSize because these changes can
  // move it.
  UINT id = 0, stateStyle = 0;
  GetButtonInfo(0, &id, &stateStyle, nullptr);
  SetButtonInfo(0, kListId, stateStyle, listWidth);
  GetButtonInfo(1, &id, &stateStyle, nullptr);
  SetButtonInfo(1, 0, stateStyle, 3);
  AutoSize();
  GetItemRect(0, &rc);
  m_combo.SetWindowPos(nullptr, rc.left, rc.top, listWidth, listWidth * 3 / 2, SWP_NOZORDER | SWP_NOACTIVATE);
  m_bResizePending = 1;

  // The flag is cleared directly because Release would leave it set while the list is disabled.
  if (g_pLineReact) g_pLineReact->m_bSuppress = 0;
  SelectCurrentPreset();
  return 1;
}

// List items, m_presets and m_nCount are emptied and filled together, so list position i is always
// m_presets[i]. Other methods index by position and rely on this.
void CAToolBar6::LoadPresets() {
  if (m_combo.GetSafeHwnd()) m_combo.ResetContent();
  m_presets.clear();
  m_nCount = 0;
  const int lot = Tvx_GetCfgCmnInt(L"TvxLineType/Lot", 0);
  m_bUse = Tvx_GetCfgCmnInt(L"TvxLineType/Use", 0) != 0 ? 1 : 0;
  const bool weightFirst = Tvx_GetCfgCmnInt(L"TvxLtypeDispMode", 0) == 1;
  // At most 100 presets: the numbers 100 to 199.
  for (int n = 100; n < 100 + lot && n < 200; ++n) {
    const TCHAR* const fields[] = {L"Par", L"Lin", L"Col", L"Lay", L"Lln", L"Lcl"};
    CString values[6];
    // Fields are read in order up to the first missing one. The first three are required; a preset
    // without "Lay" stops at 3 and is kept with an empty layer.
    int read = 0;
    for (; read < 6; ++read) {
      CString value = Tvx_LtEntryText(fields[read], n, kMissing);
      if (value == kMissing) break;
      values[read] = value;
    }
    // A skipped number leaves a gap: if 101 is incomplete, preset 102 sits at position 1. That is
    // why each preset keeps its own number.
    if (read < 3) continue;
    TvxLinePreset p;
    p.number = n;
    p.weight = Tvx_LtEntryText(L"Wat", n, L"DEFAULT");
    p.linetype = values[1];
    // Only the part before a tab is the line type's name. It is upper-cased to compare with the
    // upper-cased name in FindCurrentPreset.
    int tab = p.linetype.Find(L'\t');
    if (tab >= 0) p.linetype.Truncate(tab);
    p.linetype.MakeUpper();
    p.layer = values[3];
    p.color = _wtoi(values[2]);
    // 0 means that no layer colour is known, and DrawItem then does not substitute one.
    if (!p.layer.IsEmpty()) p.layerColor = read > 5 ? _wtoi(values[5]) : 0;
    CString item = values[0];
    if (weightFirst) item.Format(L"%s %s", Tvx_LineWeightLabel(p.weight).GetString(), values[0].GetString());
    if (m_combo.GetSafeHwnd()) m_combo.AddString(item);
    m_presets.push_back(p);
    ++m_nCount;
  }
  // An empty list is disabled even when the setting asks for it.
  if (m_nCount == 0) m_bUse = 0;
  if (m_combo.GetSafeHwnd()) m_combo.EnableWindow(m_bUse != 0);
}

// The database's names are upper-cased before the search. Without any database the answer is 0,
// the same as no match.
int CAToolBar6::FindCurrentPreset(AcDbDatabase* db) {
  if (!db) db = Tvx_WorkingDatabase();
  if (!db) return 0;
  TvxLineState current;
  current.color = db->cecolor().colorIndex();
  current.linetype = RecordName(db->celtype());
  current.linetype.MakeUpper();
  current.layer = RecordName(db->clayer());
  current.layer.MakeUpper();
  current.weight = db->celweight();
  return Tvx_FindLinePreset(m_presets, current);
}

int CAToolBar6::SelectCurrentPreset() {
  if (!ListEnabled()) return -2;
  // No match is assumed first. If that holds, the old selection stays in the list, and m_bNoMatch
  // is what makes the field show "Unknown".
  m_bNoMatch = 1;
  int found = FindCurrentPreset(nullptr);
  if (found != 0) {
    // The sign only tells exact from partial: 3 and -3 both select position 2.
    m_combo.SetCurSel(std::abs(found) - 1);
    m_bNoMatch = 0;
  }
  m_combo.Invalidate();
  return found;
}

int CAToolBar6::EnsurePresetObjects(int position) {
  if (position < 0 || position >= m_nCount) return 0;
  const TvxLinePreset& p = m_presets[static_cast<size_t>(position)];
  int result = 1;
  // The preset's own number names its element: with gaps in the numbers the list position
  // would name another preset.
  if (!p.linetype.IsEmpty() && p.linetype != kTvxUnspecified && !Tvx_GetLinetypeId(p.linetype, nullptr))
    result = Tvx_LoadElementLinetypes(p.number);
  // The layer is looked up first, so an existing one is not created again.
  if (!p.layer.IsEmpty() && !HasLayer(p.layer)) result = Tvx_CreateElementLayer(p.number);
  return result;
}

// Disabling the list also stops the reactor from re-marking it, since sysVarChanged tests
// ListEnabled.
void CAToolBar6::EnableLineTypeTools(int flag) {
  if (m_combo.GetSafeHwnd()) m_combo.EnableWindow(flag != 0);
  if (!GetSafeHwnd()) return;
  EnableButton(3325, flag != 0);
  EnableButton(3326, flag != 0);
}

void CAToolBar6::OnButton(UINT id) {
  const TCHAR* text = id == 3325 ? L"'_LINETYPE\n" : id == 3326 ? L"TVX_LINECFG\n" : id == 3404 ? L"'TVX_CHGLT\n" : nullptr;
  if (!text) return;
  Tvx_SendCommandString(text);
  if (CWinApp* app = acedGetAcadWinApp()) app->OnIdle(0);
}

void CAToolBar6::MakeSelectedCurrent() {
  int position = SelectedPosition();
  if (position < 0) return;
  // Suppressed before the first variable changes, so the reactor does not react to the steps in
  // between.
  Suppress();
  // If the line type or layer cannot be made, the first preset is used instead. It exists, because
  // a valid selection means at least one preset.
  if (!EnsurePresetObjects(position)) {
    position = 0;
    m_combo.SetCurSel(0);
  }
  const TvxLinePreset& p = m_presets[static_cast<size_t>(position)];
  // Whatever the preset leaves open keeps its current value: an empty layer, a negative colour, an
  // unspecified line type or the weight -100.
  if (!p.layer.IsEmpty()) SetTextVar(L"CLAYER", p.layer);
  if (p.color >= 0) {
    // CECOLOR is a text variable, so the index is written as digits, such as "256" for by layer.
    CString color;
    color.Format(L"%d", p.color);
    SetTextVar(L"CECOLOR", color);
  }
  if (!p.linetype.IsEmpty() && p.linetype != kTvxUnspecified) SetTextVar(L"CELTYPE", p.linetype);
  int weight = Tvx_LineWeightFromText(p.weight);
  if (weight != -100) Tvx_SetShortVar(L"CELWEIGHT", weight);
  Release();
}

void CAToolBar6::UpdateForDocument(int, AcApDocument* doc) {
  if (!m_combo.GetSafeHwnd()) return;
  // The given document's own database is searched, as it need not be the working one. Without a
  // document FindCurrentPreset falls back to the working database.
  AcDbDatabase* db = doc ? doc->database() : nullptr;
  int found = FindCurrentPreset(db);
  if (found == 0) {
    m_bNoMatch = 1;
    m_combo.Invalidate();
    return;
  }
  Suppress();
  // The position is checked against the list's real item count before it is selected.
  if (m_combo.GetCount() < std::abs(found)) {
    acutPrintf(L"\nErr!index");
  } else {
    m_combo.SetCurSel(std::abs(found) - 1);
    m_bNoMatch = 0;
  }
  Release();
  m_combo.Invalidate();
}

void CAToolBar6::OnNcDestroy() {
  if (m_combo.GetSafeHwnd()) m_combo.DestroyWindow();
  CAToolBar::OnNcDestroy();
}

BOOL CAToolBar6::OnCommand(WPARAM wParam, LPARAM lParam) {
  // CBN_SELENDOK comes when the user accepts a choice, not from SetCurSel, so marking a preset in
  // code does not start the command.
  if (LOWORD(wParam) == kListId && HIWORD(wParam) == CBN_SELENDOK) {
    Tvx_SendCommandString(L"'tvx_ChgObjLt\n");
    return TRUE;
  }
  return CAToolBar::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// The commands.

void Tvx_ChgObjLtCmd() {
  CAToolBar6* bar = Bar();
  if (!bar) return;
  const int position = bar->SelectedPosition();
  if (position < 0) return;
  const TCHAR* const names[4] = {L"CELTYPE", L"CECOLOR", L"CLAYER", L"CELWEIGHT"};
  resbuf saved[4] = {};
  bool readable[4] = {};
  for (int i = 0; i < 4; ++i) readable[i] = acedGetVar(names[i], &saved[i]) == RTNORM;
  // A copy, taken before MakeSelectedCurrent can move the selection to the first preset, so the
  // objects get the preset the user chose.
  const TvxLinePreset preset = bar->m_presets[static_cast<size_t>(position)];
  bar->m_bNoMatch = 0;
  bar->MakeSelectedCurrent();

  int changed = 0;
  ads_name ss;
  // "I" takes the objects selected before the command began. They are changed only while PICKFIRST
  // is on, but the set is freed in either case.
  if (acedSSGet(L"I", nullptr, nullptr, nullptr, ss) == RTNORM) {
    Adesk::Int32 count = 0;
    if (acedSSLength(ss, &count) == RTNORM && count > 0 && Tvx_ShortVar(L"PICKFIRST", 1) != 0)
      changed = ApplyPreset(ss, preset);
    acedSSFree(ss);
  }
  // MakeSelectedCurrent ended with Release, so the reactor is suppressed again before the saved
  // variables are written back.
  bar->Suppress();
  if (changed > 0) {
    // The objects took the preset; the current properties stay as they were.
    for (int i = 0; i < 4; ++i)
      if (readable[i]) acedSetVar(names[i], &saved[i]);
    // The list returns to the preset of the restored properties. If no object changed, this is
    // skipped and the chosen preset stays current.
    bar->SelectCurrentPreset();
  }
  // Text values read by acedGetVar are allocated and belong to the caller. They are freed only now
  // because the restore above still needs them.
  for (int i = 0; i < 4; ++i)
    if (readable[i] && saved[i].restype == RTSTR && saved[i].resval.rstring) acutDelString(saved[i].resval.rstring);
  bar->Release();
  bar->m_combo.Invalidate();
  // The list took the focus when it was used; the main window gets it back so that typing reaches
  // the command line.
  if (HWND main = adsw_acadMainWnd()) ::SetFocus(main);
}

void Tvx_AdjustLtCmd() {
  CAToolBar6* bar = Bar();
  // While the field shows "Unknown" the list may still hold an old selection, so m_bNoMatch is
  // tested too and nothing is applied.
  if (!bar || bar->m_bNoMatch || bar->SelectedPosition() < 0) return;
  bar->MakeSelectedCurrent();
}

void Tvx_Bar6ReloadPresets() {
  CAToolBar6* bar = Bar();
  if (!bar) return;
  bar->LoadPresets();
  // Refilling emptied the selection: without a match the first preset is shown.
  bar->SelectCurrentPreset();
  // This also covers a disabled list, where SelectCurrentPreset returns -2 without selecting
  // anything.
  if (bar->m_combo.GetCurSel() < 0 && bar->m_combo.GetCount() > 0) bar->m_combo.SetCurSel(0);
  bar->m_combo.Invalidate();
}

void Tvx_Bar6EnableTools(int flag) {
  // The bar is taken without Bar()'s test for a list window, so the two buttons can be switched
  // even when there is no list.
  if (CAToolBar6* bar = Tvx_App().m_pBar6) bar->EnableLineTypeTools(flag);
}

void Tvx_Bar6FreezeReactor(int flag) {
  // Unlike Release, this sets the flag without asking whether the list is enabled.
  if (g_pLineReact) g_pLineReact->m_bSuppress = flag;
}
