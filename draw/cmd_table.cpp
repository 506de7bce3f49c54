/*
 * Creates and edits AutoCAD tables from a display type and a set of cell texts. A shared template
 * starts both commands. Creation picks the type, fills the cells in a dialog, builds the table in
 * a temporary block, previews that block at the cursor, then inserts it in model space and
 * explodes it so that a plain table with an attached record remains. Editing reads type, options
 * and cells back from a picked table, runs the same build and erases the old table last. A point
 * monitor highlights tables during the pick. The step that fails rolls the undo group back, so its
 * callers do not.
 */
#include "cmd_table.h"

#include "draw_docdata.h"
#include "draw_output.h"
#include "draw_utils.h"
#include "table_celldata.h"
#include "table_dialogs.h"
#include "table_typedlg.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_tempblock.h"
#include "tvx_undo.h"

namespace {

constexpr std::uint32_t kTableOptions = 1803;
constexpr TCHAR kUnstable[] = L"\nAutoCADが不安定になっています。";
constexpr TCHAR kOpenFailed[] = L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗\n";
constexpr TCHAR kNotOurs[] = L"対象外のテーブル図形です.";
// The status of an explosion the host refuses (a block that may not be exploded, for one).
constexpr int kExplodeRefused = 159;
// Indexed by the failing step of InsertAndExplode: 0 for finding model space, 1 for opening it, 2
// for appending the reference, 3 for the explosion. The edit codes follow the same order, and
// ReplaceTable continues them with 134.
constexpr int kCreateCodes[4] = {118, 119, 120, 121};
constexpr int kEditCodes[4] = {130, 131, 132, 133};

// The table the monitors highlighted last, kept by drawing and handle: the id alone would outlive
// a drawing that was closed meanwhile.
struct Remembered {
  // Compared with the working database only, never dereferenced, so a pointer to a closed drawing
  // does no harm here.
  AcDbDatabase* db = nullptr;
  AcDbHandle handle;
};
Remembered g_highlighted;

// Turns the stored handle back into an id, but only while the working database is the one it was
// stored for. The false argument keeps the lookup from creating an id for an unknown handle; every
// failure gives the null id.
AcDbObjectId RememberedId() {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbObjectId id;
  if (!db || db != g_highlighted.db || db->getAcDbObjectId(id, false, g_highlighted.handle) != Acad::eOk)
    return AcDbObjectId::kNull;
  return id;
}

// Clears the old entry first, so passing the null id means "nothing is highlighted".
void Remember(AcDbObjectId id) {
  g_highlighted = Remembered();
  if (id.isNull()) return;
  g_highlighted.db = id.database();
  g_highlighted.handle = id.handle();
}

// Pads the code to four digits: 118 is printed as [Func02-0118] after the message.
void Unstable(int code) {
  CString text;
  text.Format(L"%s[Func02-%04d]", kUnstable, code);
  acutPrintf(L"%s", static_cast<const TCHAR*>(text));
}

// The two places a table command refuses to run in; true after the message.
bool RefusedInEditors() {
  // REFEDITNAME holds text only while a reference is being edited in place.
  if (!Tvx_DrawGetText(L"REFEDITNAME").IsEmpty()) {
    acutPrintf(L"\n インプレース編集中は実行できません。");
    return true;
  }
  if (Tvx_DrawGetShort(L"BLOCKEDITOR", 0) == 1) {
    acutPrintf(L"\n ブロック編集中は実行できません。");
    return true;
  }
  return false;
}

// Makes the display type's ruled-line setting current for the manager's lifetime.
void MakeLineSettingCurrent(CTvxLayManager& manager, const CTableDisplayType* type) {
  int index = Tvx_FindLineSettingIndex(type ? static_cast<const TCHAR*>(type->GetLineTypeName()) : L"", 8);
  Tvx_DrawMakeElementCurrent(manager, index);
}

// A null id or an entity that does not open is passed over silently, so callers need not check
// whether the table still exists.
void SetHighlight(AcDbObjectId id, bool on) {
  AcDbEntity* e = nullptr;
  if (id.isNull() || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return;
  if (on)
    e->highlight();
  else
    e->unhighlight();
  e->close();
}

// Runs one command object from start to end. The refusal test comes before anything is changed, so
// its early return has nothing to restore. After that Run must come back here by a normal return,
// since CMDECHO, the drag filter and the document data are all put back below it.
template <typename Command>
void RunTableCommand(const TCHAR* name) {
  if (RefusedInEditors()) return;
  Tvx_ClearPickfirst();
  int echo = Tvx_DrawGetShort(L"CMDECHO", 1);
  Tvx_DrawSetShort(L"CMDECHO", 0);
  CDocData* data = Tvx_DocData();
  auto* work = new Command(data ? &data->m_pRunning : nullptr, kTableOptions);
  // The document data may be missing; the command then runs with a null slot and is not registered
  // as the running one.
  if (data) {
    data->m_pRunning = work;
    data->m_strCommand = name;
  }
  thunk_Start_DragFilter(work->m_pDoc, work);
  ArxCmdNotifyNULL(1);
  work->Run();
  ArxCmdNotifyNULL(0);
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  if (data) {
    data->m_pRunning = nullptr;
    data->m_strCommand.Empty();
  }
  Tvx_DrawSetShort(L"CMDECHO", echo);
}

}  // namespace

// ---- TVX_TABLECREATE ----

CFuncTableCreate::CFuncTableCreate(CDrag** slot, std::uint32_t options) {
  // Sets bit 0x40 and clears bit 0x200 whatever the caller passed: 1803 is 0x70B, which becomes
  // 0x54B.
  BeginJob(slot, (options | 0x40) & ~0x200u);
}

// Frees what the command still owns. Release is called on the cells before their delete, and the
// undo state is restored before the byte that holds it is freed.
CFuncTableCreate::~CFuncTableCreate() {
  delete m_pType;
  if (m_pCells) m_pCells->Release();
  delete m_pCells;
  if (m_pUndo) Tvx_UndoAutoRestore(*m_pUndo);
  delete m_pUndo;
}

// Makes the guard once per command object; a further call changes nothing. The byte has to live
// until the destructor, which hands it to Tvx_UndoAutoRestore.
void CFuncTableCreate::CreateUndoGuard() {
  if (m_pUndo) return;
  m_pUndo = new BYTE(0);
  Tvx_UndoAutoOn(m_pUndo);
}

// A cancelled point or a failed build leads back to the dialog with the type, options and cells
// kept, so the user does not lose the entries. Only cancelling the dialog or placing a table ends
// the loop, and the options are saved only in the second case.
void CFuncTableCreate::Run() {
  if (!SelectDisplayType()) return;
  CreateUndoGuard();
  TableFrame_LoadPlaceOptions(m_options);
  for (;;) {
    if (!RunPlaceDialog()) return;
    if (PlaceTable()) {
      TableFrame_SavePlaceOptions(m_options);
      return;
    }
  }
}

// Loops until a type is loaded whose text styles pass the check, or the user cancels. The settings
// button and a failed style check both open the settings dialog and then ask again; a type that
// cannot be loaded ends the command.
bool CFuncTableCreate::SelectDisplayType() {
  Tvx_RegisterTableResources();
  m_strTypeName = TableFrame_GetDefaultTypeName();
  INT_PTR result = IDCANCEL;
  for (;;) {
    CString chosen;
    {
      // The override lasts for this inner block only, so the dialog finds its template in the
      // table module's resources while the message boxes further down run without the override.
      CAcModuleResourceOverride resources(Tvx_TableInstance());
      CTableStyleSelectDialog dialog(m_strTypeName, false, CWnd::FromHandle(adsw_acadDocWnd()));
      result = dialog.DoModal();
      chosen = dialog.GetChosenName();
    }
    if (result != IDOK && result != CTableStyleSelectDialog::kTypeSettings) break;
    // Stored before the result is examined: the settings dialog opens on this name, and the
    // selection dialog comes back with it.
    m_strTypeName = chosen;
    if (result == CTableStyleSelectDialog::kTypeSettings) {
      OpenTypeSettings();
      continue;
    }
    delete m_pType;
    m_pType = TableFrame_FindType(m_strTypeName);
    if (!m_pType) {
      CString text;
      text.Format(L"表示タイプ \"%s\" を読み込めません.\r\n表枠スタイル設定を確認してください.",
                  static_cast<const TCHAR*>(m_strTypeName));
      ::MessageBoxW(adsw_acadMainWnd(), text, L"表作成 - 表示タイプ選択　-", MB_ICONERROR);
      return false;
    }
    CString message;
    if (m_pType->CheckTextStyles(message)) break;
    // The rejected type is freed and the pointer cleared, because the user may cancel the next
    // pass and the destructor deletes m_pType again.
    delete m_pType;
    m_pType = nullptr;
    CString text;
    text.Format(L"%s\r\n表枠スタイル設定を確認してください.", static_cast<const TCHAR*>(message));
    ::MessageBoxW(adsw_acadMainWnd(), text, L"表作成 - 表示タイプ選択　-", MB_ICONERROR);
    OpenTypeSettings();
  }
  // Reached after a cancel too: when no type is stored at all, a default one is saved as number 0,
  // so there is something to choose next time.
  if (TableFrame_TypeCount() == 0) {
    CTableDisplayType sample;
    sample.SetDefaults(false);
    sample.Save(0);
  }
  return result == IDOK;
}

void CFuncTableCreate::OpenTypeSettings() {
  CAcModuleResourceOverride resources(Tvx_TableInstance());
  CTableStyleSettingDialog dialog(m_strTypeName, false, nullptr, CWnd::FromHandle(adsw_acadDocWnd()));
  dialog.DoModal();
}

// Shows the dialog again after each import from the drawing until it closes with another result.
// m_pCells is made once and handed to every dialog, which is how the entries outlast the
// reopening.
bool CFuncTableCreate::RunPlaceDialog() {
  if (!m_pCells) m_pCells = new CTableCellData;
  // What the previous pass took from the drawing, imported by the next dialog.
  CTableCellData* imported = nullptr;
  for (;;) {
    INT_PTR result = IDCANCEL;
    {
      CAcModuleResourceOverride resources(Tvx_TableInstance());
      CPlaceTableDialog dialog(CWnd::FromHandle(adsw_acadDocWnd()), m_pType, &m_options, m_pCells, false);
      dialog.SetRuledLineData(imported);
      result = dialog.DoModal();
    }
    // The imported data belongs to this loop and lives just long enough for one dialog; the dialog
    // object is already gone here.
    delete imported;
    imported = nullptr;
    if (result != CPlaceTableDialog::kRuledLines) return result == IDOK;
    // A failed import may have left an object behind. It is dropped, and the dialog reopens
    // without imported data.
    if (!ImportFromDrawing(imported)) {
      delete imported;
      imported = nullptr;
    }
  }
}

// Inserts the temporary block into model space and explodes it; the tables that appear are
// returned in the array. Each failing path has already called Tvx_UndoBack, so a caller that gets
// false must not roll back again.
bool CFuncTableCreate::InsertAndExplode(const AcGePoint3d& point, const int codes[4], AcDbObjectIdArray& tables) {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbBlockTable* blocks = nullptr;
  AcDbObjectId modelId;
  if (!db || db->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) {
    Tvx_UndoBack();
    Unstable(codes[0]);
    return false;
  }
  // Model space is looked up by name, so the table goes there even if a layout is current.
  Acad::ErrorStatus es = blocks->getAt(ACDB_MODEL_SPACE, modelId);
  blocks->close();
  if (es != Acad::eOk) {
    Tvx_UndoBack();
    Unstable(codes[0]);
    return false;
  }
  AcDbBlockTableRecord* model = nullptr;
  if (acdbOpenObject(model, modelId, AcDb::kForWrite) != Acad::eOk) {
    Tvx_UndoBack();
    Unstable(codes[1]);
    return false;
  }
  // The block holds the table at its nominal size and the reference enlarges it: a column 20 wide
  // comes out 2000 wide at a dimension scale of 100.
  const double s = Tvx_GetDimScale();
  auto* reference = new AcDbBlockReference(point, m_tempBlock);
  reference->setScaleFactors(AcGeScale3d(s, s, s));
  reference->setRotation(0);
  AcDbObjectId refId;
  // Until the append succeeds the reference belongs to this code and is deleted. Afterwards the
  // database owns it, so it may only be erased and closed.
  if (model->appendAcDbEntity(refId, reference) != Acad::eOk) {
    model->close();
    delete reference;
    Tvx_UndoBack();
    Unstable(codes[2]);
    return false;
  }
  // Model space must be closed before the explosion, which opens the same record itself to add the
  // pieces.
  model->close();
  CDocData* data = Tvx_DocData();
  CStringArray classes;
  // explodeToOwnerSpace does not report what it created, so the new tables are caught by watching
  // for appended objects of this class. The watch spans the explosion alone and is ended even when
  // that fails.
  classes.Add(AcDbTable::desc()->name());
  if (data) data->StartAppendWatch(classes);
  es = reference->explodeToOwnerSpace();
  if (data) data->EndAppendWatch(tables);
  // The reference only carried the table into model space: its erasure has no place in the undo
  // history.
  reference->disableUndoRecording(true);
  // Erased whether or not the explosion worked; the status is looked at only after the reference
  // is closed.
  reference->erase();
  reference->close();
  if (es != Acad::eOk) {
    Tvx_UndoBack();
    // A refusal by the host still returns false and is rolled back, but without the instability
    // message.
    if (static_cast<int>(es) != kExplodeRefused) Unstable(codes[3]);
    return false;
  }
  return true;
}

// Builds the block, lets the user drag it to a point and turns it into a table, all in one undo
// group. The line setting manager is a local, so its setting stays current until the method
// returns.
bool CFuncTableCreate::PlaceTable() {
  Tvx_UndoNextGroup();
  CTvxLayManager lines(TVX_LAYKIND_LINETYPE, -1);
  MakeLineSettingCurrent(lines, m_pType);
  if (!BuildTempBlock()) {
    Tvx_UndoBack();
    return false;
  }
  // The drag has to be started before the prompt: while acedGetPoint waits, OnInputPoint draws the
  // block at the cursor.
  BeginDrag(L"acedGetPoint", nullptr, false);
  ads_point picked = {0, 0, 0};
  int rc = acedGetPoint(nullptr, L"\n位置を指定:", picked);
  EndDrag();
  if (rc != RTNORM) {
    Tvx_UndoBack();
    return false;
  }
  ads_point world;
  // acedGetPoint answers in the user coordinate system, while the insertion point is in world
  // coordinates. With a UCS moved to (100,0,0), a pick at (5,5,0) becomes (105,5,0).
  Tvx_UcsToWcs(world, picked);
  AcDbObjectIdArray tables;
  if (!InsertAndExplode(AcGePoint3d(world[0], world[1], world[2]), kCreateCodes, tables)) return false;
  // Possible only now, since the reference to the block was erased by InsertAndExplode.
  Tvx_EraseBlockIfUnused(m_tempBlock);
  CString scale = L"DwgScale";
  Tvx_GetCurScaleText(scale);
  for (int i = 0; i < tables.length(); ++i) {
    Tvx_SetObjectScale(tables[i], scale, Tvx_GetDimScale());
    AttachRecord(tables[i]);
  }
  acedRedraw(nullptr, 1);
  Tvx_UndoEnd();
  return true;
}

// Draws a block reference that exists only on the stack and never enters the drawing. It uses the
// same scale as InsertAndExplode, so the preview has the size of the result; layer and colour are
// the current ones.
void CFuncTableCreate::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) {
  if (!drawContext || m_tempBlock.isNull()) return;
  const double s = Tvx_GetDimScale();
  AcDbBlockReference preview(point, m_tempBlock);
  preview.setScaleFactors(AcGeScale3d(s, s, s));
  if (AcDbDatabase* db = Tvx_WorkingDatabase()) {
    preview.setLayer(db->clayer());
    preview.setColor(db->cecolor());
  }
  preview.worldDraw(drawContext);
}

// Leaves m_tempBlock either naming a filled block or null. On failure the half-made block is
// erased and the id cleared, which also keeps OnInputPoint from drawing it.
bool CFuncTableCreate::BuildTempBlock() {
  CString name = Tvx_MakeTempBlockName();
  m_tempBlock = AcDbObjectId::kNull;
  if (!Tvx_AddBlockRecord(name, &m_tempBlock)) return false;
  if (BuildStyleAndTable(name)) return true;
  Tvx_EraseNamedBlockIfUnused(name, Tvx_WorkingDatabase());
  m_tempBlock = AcDbObjectId::kNull;
  return false;
}

bool CFuncTableCreate::BuildStyleAndTable(const CString& blockName) {
  if (!m_pType) return false;
  CString styleName;
  styleName.Format(L"TvxTbl_%s", static_cast<const TCHAR*>(m_pType->GetName()));
  AcDbObjectId style;
  if (!GetTableStyle(styleName, style)) return false;
  int rows = m_pCells ? m_pCells->RowCount() : 0;
  if (rows <= 0) {
    acutPrintf(L"\n配置するアイテムがありません.");
    return false;
  }
  // The table is built around the block origin, because the real position comes from the insertion
  // point of the reference. All rows go into one table.
  return BuildTable(blockName, style, AcGePoint3d::kOrigin, 0, rows);
}

// Looks the style up by name and creates it when it is absent. The dictionary is closed before the
// creation, which opens it again for write.
bool CFuncTableCreate::GetTableStyle(const CString& name, AcDbObjectId& id) {
  id = AcDbObjectId::kNull;
  if (name.IsEmpty()) return false;
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbDictionary* dict = nullptr;
  if (!db || db->getTableStyleDictionary(dict, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(L"\n テーブルスタイルの情報の取得に失敗しました。");
    return false;
  }
  bool has = dict->has(name);
  // An existing style is used as it is: it is never updated from the type.
  if (has) dict->getAt(name, id);
  dict->close();
  if (!has) return CreateTableStyle(name, id);
  if (id.isNull()) {
    acutPrintf(L"\n テーブルスタイルの情報の取得に失敗しました。");
    return false;
  }
  return true;
}

bool CFuncTableCreate::CreateTableStyle(const CString& name, AcDbObjectId& id) {
  id = AcDbObjectId::kNull;
  auto* style = new AcDbTableStyle();
  bool ok = style->setName(name) == Acad::eOk && SetupTableStyle(style);
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbDictionary* dict = nullptr;
  if (ok && db && db->getTableStyleDictionary(dict, AcDb::kForWrite) == Acad::eOk) {
    // Success passes ownership of the style to the dictionary, so it is closed. On every other
    // path it still belongs to this method and is deleted.
    ok = dict->setAt(name, style, id) == Acad::eOk;
    dict->close();
    if (ok) {
      style->close();
      return true;
    }
  }
  delete style;
  id = AcDbObjectId::kNull;
  acutPrintf(L"\n テーブルスタイルの生成に失敗しました。");
  return false;
}

// Stops at the first setter that fails, and CreateTableStyle then discards the style. The text
// style of the first column serves all row types here, so a type without columns fails; BuildTable
// sets each column's own text style on the cells.
bool CFuncTableCreate::SetupTableStyle(AcDbTableStyle* style) {
  if (!style || !m_pType) return false;
  const int rows = AcDb::kTitleRow | AcDb::kHeaderRow | AcDb::kDataRow;
  if (style->setFlowDirection(AcDb::kTtoB) != Acad::eOk) return false;
  if (style->setHorzCellMargin(m_pType->GetHorzMargin()) != Acad::eOk) return false;
  if (style->setVertCellMargin(m_pType->GetVertMargin()) != Acad::eOk) return false;
  if (style->setTextHeight(m_pType->GetTextHeight(), rows) != Acad::eOk) return false;
  if (style->setAlignment(AcDb::kMiddleLeft, rows) != Acad::eOk) return false;
  CTableColumnSetting* first = m_pType->GetColumn(0);
  if (!first) return false;
  if (style->setTextStyle(first->textStyleId, rows) != Acad::eOk) return false;
  return style->setColor(m_pType->GetTextColor(), rows) == Acad::eOk;
}

// Returns the largest number of line breaks in any cell of the row, not the number of lines:
// "a\nb\nc" gives 2, a row of single-line texts gives 0. BuildTable adds the 1.
int CFuncTableCreate::GetRowLineCount(int row) const {
  int most = 0;
  if (!m_pCells || !m_pType) return 0;
  for (int c = 0; c < m_pType->GetColumnCount(); ++c) {
    CString text;
    if (!m_pCells->GetText(row, c, text)) continue;
    int n = 0;
    for (int i = 0; i < text.GetLength(); ++i)
      if (text[i] == L'\n') ++n;
    most = std::max(most, n);
  }
  return most;
}

AcGePoint3d CFuncTableCreate::GetTablePosition(double h, double w, const AcGePoint3d& base) const {
  return Tvx_TablePosition(h, w, base, m_options);
}

// Builds one table from the data rows first up to, but not including, end. The caller makes sure
// that there is at least one row and that m_pType and m_pCells exist. The table belongs to this
// method until Tvx_AppendToBlock succeeds, so each earlier exit deletes it.
bool CFuncTableCreate::BuildTable(const CString& blockName, AcDbObjectId style, const AcGePoint3d& base, int first,
                                  int end) {
  const int n = end - first;
  const double rowHeight = m_pType->GetRowHeight();
  auto* table = new AcDbTable();
  table->setDatabaseDefaults(Tvx_WorkingDatabase());
  table->setTableStyle(style);
  if (table->setHorzCellMargin(m_pType->GetHorzMargin()) != Acad::eOk ||
      table->setVertCellMargin(m_pType->GetVertMargin()) != Acad::eOk) {
    delete table;
    return false;
  }
  table->setFlowDirection(m_options.direction == 1 ? AcDb::kBtoT : AcDb::kTtoB);
  const int columns = m_pType->GetColumnCount();
  table->setRowHeight(rowHeight);
  table->setNumColumns(columns);
  // Three rows less the first leave a header in row 0 and one data row; the insertion adds the
  // rest. With 5 data rows that is 2 + 4 = 6 rows; with one, nothing is inserted.
  table->setNumRows(3);
  table->deleteRows(0, 1);
  if (n >= 2) table->insertRows(2, rowHeight, n - 1);
  const AcCmColor color = m_pType->GetTextColor();
  const double textHeight = m_pType->GetTextHeight();
  const double margin = m_pType->GetHorzMargin();
  for (int i = 0; i < columns; ++i) {
    CTableColumnSetting* column = m_pType->GetColumn(i);
    if (!column) {
      delete table;
      acutPrintf(L"\n テーブルの設定情報が正しくありませんでした。");
      return false;
    }
    // The width is stored as text, and _wtof gives 0 for text that is not a number.
    const double width = _wtof(column->ColWidth);
    table->setColumnWidth(i, width);
    table->setCellStyle(0, i, L"_HEADER");
    table->setAlignment(0, i, static_cast<AcDb::CellAlignment>(column->PrompTxtBase));
    table->setTextStyle(0, i, column->textStyleId);
    table->setTextHeight(0, i, textHeight);
    table->setTextString(0, i,
                         Tvx_FitCellText(column->Prompt, column->textStyleId, textHeight, column->widthFactor, width,
                                         column->PrompFitType, margin));
    table->setContentColor(0, i, color);
    for (int r = 1; r <= n; ++r) {
      table->setCellStyle(r, i, L"_DATA");
      table->setAlignment(r, i, static_cast<AcDb::CellAlignment>(column->DataTxtBase));
      table->setTextStyle(r, i, column->textStyleId);
      table->setTextHeight(r, i, textHeight);
      table->setContentColor(r, i, color);
    }
  }
  // Puts the base height on every row once the cell formats are set. The header keeps it, while
  // the data rows get their own height below.
  table->setRowHeight(rowHeight);
  for (int d = first; d < end; ++d) {
    const int row = d - first + 1;
    // A cell with two line breaks makes the row three times the base height.
    table->setRowHeight(row, rowHeight * (1 + GetRowLineCount(d)));
    for (int i = 0; i < columns; ++i) {
      CString text;
      m_pCells->GetText(d, i, text);
      if (CTableColumnSetting* column = m_pType->GetColumn(i))
        text = Tvx_FitCellText(text, column->textStyleId, textHeight, column->widthFactor,
                               _wtof(column->ColWidth), column->DataFitType, margin);
      table->setTextString(row, i, text);
    }
  }
  // The header is removed only after filling, because row d - first + 1 counts on it being row 0.
  // It must also go before the position is computed, which depends on the final height.
  if (!m_options.headerOn) table->deleteRows(0, 1);
  table->setPosition(GetTablePosition(table->height(), table->width(), base));
  if (!Tvx_AppendToBlock(blockName, table, nullptr, Tvx_WorkingDatabase())) {
    delete table;
    return false;
  }
  table->close();
  return true;
}

// Stores the type and options on the table as extended data. Returns false if the entity is not a
// table or no record could be built; both callers ignore the result, so the table then stays
// without a record.
bool CFuncTableCreate::AttachRecord(AcDbObjectId tableId) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, tableId, AcDb::kForWrite) != Acad::eOk) return false;
  bool ok = false;
  if (AcDbTable::cast(entity) && m_pType) {
    // setXData accepts data only for an application name registered in the drawing, so this comes
    // first.
    acdbRegApp(L"TVX_TABLE_APP");
    if (resbuf* record = m_pType->BuildRecord(&m_options)) {
      ok = entity->setXData(record) == Acad::eOk;
      // The entity keeps its own copy of the extended data, so the chain is freed here in either
      // case.
      acutRelRb(record);
    }
  }
  entity->close();
  return ok;
}

// ---- TVX_TABLEEDIT ----

CFuncTableEdit::CFuncTableEdit(CDrag** slot, std::uint32_t options) : CFuncTableCreate(slot, options) {}

void CFuncTableEdit::Highlight(bool on) {
  SetHighlight(m_editedTable, on);
}

// Cancelling the pick or the dialog removes the highlight and closes the undo group. When
// ReplaceTable fails it has already rolled the group back, so it is not ended here. After success
// no highlight is removed, as the old table is erased.
void CFuncTableEdit::Run() {
  CreateUndoGuard();
  Tvx_UndoNextGroup();
  if (!PickTable() || !RunEditDialog()) {
    Highlight(false);
    Tvx_UndoEnd();
    return;
  }
  if (!ReplaceTable()) {
    Highlight(false);
    return;
  }
  Tvx_UndoEnd();
}

// Asks until a table is picked that ReadTable accepts, or the user gives up. Other entities and
// unreadable tables simply bring the prompt back.
bool CFuncTableEdit::PickTable() {
  acutPrintf(L"\n");
  for (;;) {
    ads_name picked;
    ads_point point;
    int rc = Tvx_TablePick(L"\r編集を行う表を指示: ", picked, point, nullptr);
    if (rc == RTCAN) return false;
    if (rc != RTNORM) {
      // ERRNO 7 means that the pick hit nothing, so the prompt is repeated; Enter or another
      // failure ends the command.
      if (Tvx_DrawGetShort(L"ERRNO", 0) == 7) continue;
      return false;
    }
    AcDbObjectId id;
    if (acdbGetObjectId(id, picked) != Acad::eOk || id.isNull()) return false;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) {
      acutPrintf(kOpenFailed);
      return false;
    }
    const AcDbTable* table = AcDbTable::cast(entity);
    if (table && ReadTable(table)) {
      m_editedTable = id;
      AcDbExtents ext;
      entity->getGeomExtents(ext);
      entity->close();
      Highlight(true);
      const AcGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
      // Picks the corner of the old table from which the new one is placed. With extents (10,20)
      // to (110,70), corner 0 gives (10,70), 1 gives (110,70), 2 gives (10,20) and any other value
      // (110,20). It is fixed before the dialog opens, so changing the corner option there does
      // not move this point.
      switch (m_options.baseCorner) {
        case 0:
          m_basePoint.set(lo.x, hi.y, 0);
          break;
        case 1:
          m_basePoint = hi;
          break;
        case 2:
          m_basePoint = lo;
          break;
        default:
          m_basePoint.set(hi.x, lo.y, 0);
          break;
      }
      return true;
    }
    entity->close();
  }
}

// Reads into new objects and replaces the members only when both reads succeed. A failed read
// therefore leaves the command's type, options and cells as they were.
bool CFuncTableEdit::ReadTable(const AcDbTable* table) {
  auto* type = new CTableDisplayType;
  CTablePlaceOptions options;
  if (!type->ReadRecord(table, options)) {
    delete type;
    return false;
  }
  auto* cells = new CTableCellData;
  if (!cells->FromTable(table, options.headerOn)) {
    delete cells;
    delete type;
    return false;
  }
  delete m_pType;
  m_pType = type;
  m_strTypeName = type->GetName();
  m_options = options;
  if (m_pCells) m_pCells->Release();
  delete m_pCells;
  m_pCells = cells;
  return true;
}

bool CFuncTableEdit::RunEditDialog() {
  Tvx_RegisterTableResources();
  INT_PTR result = IDCANCEL;
  {
    CAcModuleResourceOverride resources(Tvx_TableInstance());
    CPlaceTableDialog dialog(CWnd::FromHandle(adsw_acadDocWnd()), m_pType, &m_options, m_pCells, true);
    result = dialog.DoModal();
  }
  // The highlight is set again after the dialog, whatever its result; Run takes it off after a
  // cancel.
  Highlight(true);
  acedRedraw(nullptr, 0);
  return result == IDOK;
}

// Adds the new table before touching the old one, which is erased as the last change. Until then a
// failure can be rolled back with the old table still in place.
bool CFuncTableEdit::ReplaceTable() {
  CTvxLayManager lines(TVX_LAYKIND_LINETYPE, -1);
  MakeLineSettingCurrent(lines, m_pType);
  if (!BuildTempBlock()) {
    Tvx_UndoBack();
    return false;
  }
  AcDbObjectIdArray tables;
  if (!InsertAndExplode(m_basePoint, kEditCodes, tables)) return false;
  Tvx_EraseBlockIfUnused(m_tempBlock);
  AcDbEntity* old = nullptr;
  if (acdbOpenObject(old, m_editedTable, AcDb::kForWrite) != Acad::eOk) {
    Unstable(134);
    Tvx_UndoBack();
    return false;
  }
  CString scale = L"DwgScale";
  if (resbuf* xd = old->xData(L"TVXOBJSC")) {
    // In extended data the first node is the application name and the values follow it, so the
    // scale text is expected in the second node. If it is absent, the default above stays.
    if (xd->rbnext && xd->rbnext->restype == 1000 && xd->rbnext->resval.rstring) scale = xd->rbnext->resval.rstring;
    acutRelRb(xd);
  }
  for (int i = 0; i < tables.length(); ++i) {
    Tvx_SetObjectScale(tables[i], scale, Tvx_GetDimScale());
    AttachRecord(tables[i]);
  }
  old->erase();
  old->close();
  acedRedraw(nullptr, 1);
  return true;
}

// ---- the monitor ----

AcDbObjectId Tvx_TableMonitorHighlighted() {
  return RememberedId();
}

CTvxInputPointMonitor::CTvxInputPointMonitor(AcApDocument* doc) {
  if (doc) Attach(doc);
}

CTvxInputPointMonitor::~CTvxInputPointMonitor() {
  Detach();
  // Needed besides Detach, which returns early and keeps the names when no document was attached.
  ClearClassNames();
}

// Detaches from the earlier document first, and that also clears the class names: names have to be
// added after this call, not before. Given a null document, it only detaches.
void CTvxInputPointMonitor::Attach(AcApDocument* doc) {
  Detach();
  if (!doc || !doc->inputPointManager()) return;
  m_pDoc = doc;
  doc->inputPointManager()->addPointMonitor(this);
}

void CTvxInputPointMonitor::Detach() {
  if (!m_pDoc) return;
  if (m_pDoc->inputPointManager()) m_pDoc->inputPointManager()->removePointMonitor(this);
  m_pDoc = nullptr;
  ClearClassNames();
}

void CTvxInputPointMonitor::AddClassName(const CString& name) {
  if (!m_pClassNames) m_pClassNames = new CStringArray;
  m_pClassNames->Add(name);
}

void CTvxInputPointMonitor::ClearClassNames() {
  delete m_pClassNames;
  m_pClassNames = nullptr;
}

// Called by the host as the cursor moves. It looks for an accepted table under the aperture and
// moves the highlight only when that table differs from the remembered one. Without class names
// the monitor does nothing.
Acad::ErrorStatus CTvxInputPointMonitor::monitorInputPoint(
    bool& appendToTooltipStr, ACHAR*&, AcGiViewportDraw* drawContext, AcApDocument*, bool pointComputed, int,
    const AcGePoint3d&, const AcGePoint3d& rawPoint, const AcGePoint3d&, const AcGePoint3d&, const AcGePoint3d&,
    AcDb::OsnapMask, const TvxCustomOsnaps&, AcDb::OsnapMask, const TvxCustomOsnaps&,
    const AcDbObjectIdArray& apertureEntities, const TvxNestedIds&, const TvxGsMarkers&, const AcDbObjectIdArray&,
    const TvxNestedIds&, const TvxGsMarkers&, const TvxCurves&, const AcGePoint3d&, const ACHAR*) {
  appendToTooltipStr = false;
  if (!m_pClassNames) return Acad::eOk;
  m_lastRaw = rawPoint;
  AcDbObjectId candidate;
  if (pointComputed) {
    // If several entities qualify, the last one in the list wins; those that do not qualify lose
    // their highlight.
    for (int i = 0; i < apertureEntities.length(); ++i) {
      AcDbEntity* e = nullptr;
      // An entity that does not open for write (on a locked layer) is left alone.
      if (acdbOpenObject(e, apertureEntities[i], AcDb::kForWrite) != Acad::eOk) continue;
      if (CheckEntity(e, drawContext, rawPoint))
        candidate = apertureEntities[i];
      else
        e->unhighlight();
      e->close();
    }
  }
  const AcDbObjectId remembered = RememberedId();
  // Also covers "nothing before and nothing now", since both ids are null then. When no point was
  // computed the candidate is null, so an earlier highlight is taken off.
  if (candidate == remembered) return Acad::eOk;
  if (!remembered.isNull()) SetHighlight(remembered, false);
  Remember(AcDbObjectId::kNull);
  AcDbEntity* e = nullptr;
  // Remembered only if it could be opened and highlighted, so the stored entry matches what is on
  // screen.
  if (!candidate.isNull() && acdbOpenObject(e, candidate, AcDb::kForRead) == Acad::eOk) {
    e->highlight();
    e->close();
    Remember(candidate);
  }
  return Acad::eOk;
}

// Accepts a table when its class is on the list. While TVX_TABLEEDIT runs, its record and cells
// must be readable as well; otherwise a note is drawn beside the cursor, or printed if it cannot
// be drawn, and the table is turned down.
bool CTvxInputPointMonitor::CheckEntity(AcDbEntity* entity, AcGiViewportDraw* drawContext,
                                         const AcGePoint3d& rawPoint) {
  CString commands = Tvx_DrawGetText(L"CMDNAMES");
  commands.MakeUpper();
  if (!m_pClassNames) return false;
  const CString tableClass = AcDbTable::desc()->name();
  for (int i = 0; i < m_pClassNames->GetSize(); ++i) {
    if (m_pClassNames->GetAt(i).CompareNoCase(tableClass) != 0 || !AcDbTable::cast(entity)) continue;
    if (commands.Find(L"TVX_TABLEEDIT") < 0) return true;
    const AcDbTable* table = AcDbTable::cast(entity);
    CTableDisplayType type;
    CTablePlaceOptions options;
    CTableCellData cells;
    if (type.ReadRecord(table, options) && cells.FromTable(table, false)) return true;
    AcDbDatabase* db = Tvx_WorkingDatabase();
    AcDbObjectId standard;
    bool hasStandard = false;
    AcDbTextStyleTable* styles = nullptr;
    if (db && db->getTextStyleTable(styles, AcDb::kForRead) == Acad::eOk) {
      AcDbTextStyleTableRecord* record = nullptr;
      if (styles->getAt(L"Standard", record, AcDb::kForRead) == Acad::eOk) {
        // A shape file holds symbols, not letters, so a Standard style based on one cannot show
        // the note.
        hasStandard = !record->isShapeFile();
        standard = record->objectId();
        record->close();
      }
      styles->close();
    }
    if (!hasStandard || !drawContext) {
      acutPrintf(L"\n %s", kNotOurs);
      return false;
    }
    ads_point screen = {0, 0, 0};
    resbuf rb{};
    double viewSize = Tvx_DrawGetReal(L"VIEWSIZE", 1.0);
    if (acedGetVar(L"SCREENSIZE", &rb) == RTNORM && rb.restype == RTPOINT) {
      screen[0] = rb.resval.rpoint[0];
      screen[1] = rb.resval.rpoint[1];
    }
    // Drawing units per pixel times 15, so the note looks 15 pixels high at any zoom. A view 300
    // units high on 600 pixels gives 0.5 * 15 = 7.5. Without a usable screen size the height is 1.
    double height = screen[1] > 0 ? viewSize / screen[1] * 15 : 1.0;
    AcDbText note;
    note.setDatabaseDefaults(db);
    // %%u and %%o switch on underline and overline in single-line text. The object is only drawn
    // and never added to the drawing.
    note.setTextString(CString(L"%%u%%o ") + kNotOurs);
    note.setTextStyle(standard);
    note.setColorIndex(1);
    note.setHeight(height);
    note.setPosition(AcGePoint3d(rawPoint.x + height, rawPoint.y + height, 0));
    note.setTransparency(AcCmTransparency(80.0));
    note.setVisibility(AcDb::kVisible);
    drawContext->geometry().draw(&note);
    return false;
  }
  return false;
}

// Wraps acedEntSel with a monitor that highlights tables under the cursor. The host's own
// selection preview is switched off meanwhile, so the two do not mix, and is restored whatever the
// pick returns.
int Tvx_TablePick(const TCHAR* prompt, ads_name picked, ads_point point, AcGePoint3d* lastRaw) {
  int preview = Tvx_DrawGetShort(L"SELECTIONPREVIEW", 0);
  Tvx_DrawSetShort(L"SELECTIONPREVIEW", 0);
  CTvxInputPointMonitor monitor;
  monitor.AddClassName(AcDbTable::desc()->name());
  AcApDocument* doc = acDocManager->curDocument();
  AcEdInputPointManager* manager = doc ? doc->inputPointManager() : nullptr;
  if (manager) {
    // Added directly instead of through Attach, so the destructor would not remove it. The monitor
    // lives on the stack and must be taken off again before this function returns.
    manager->addPointMonitor(&monitor);
    // Makes the host look up the entities under the aperture for each input point, which is where
    // the monitor gets its candidates.
    manager->turnOnForcedPick();
  }
  int rc = acedEntSel(prompt, picked, point);
  if (manager) {
    manager->turnOffForcedPick();
    manager->removePointMonitor(&monitor);
  }
  monitor.ClearClassNames();
  Tvx_DrawSetShort(L"SELECTIONPREVIEW", preview);
  if (lastRaw) *lastRaw = monitor.LastRawPoint();
  return rc;
}

void Tvx_CmdTableCreate() {
  RunTableCommand<CFuncTableCreate>(L"TVX_TABLECREATE");
}

void Tvx_CmdTableEdit() {
  // CheckEntity searches CMDNAMES for this same word, so its stricter test depends on the command
  // being registered under this name.
  RunTableCommand<CFuncTableEdit>(L"TVX_TABLEEDIT");
}
