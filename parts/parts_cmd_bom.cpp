/*
 * Carries the parts-list command from settings to finished tables: references are gathered, rows
 * are edited in a dialog, AcDbTable entities are built in a temporary block, and that block is
 * inserted and exploded into model space. m_blockId changes meaning on the way: it is the parts
 * block during setup and selection, and the temporary block from Place on, so selecting has to be
 * over by then. Using a block lets OnInputPoint preview all tables as one and one scale apply to
 * them together. The undo group opens only after the dialog is accepted, and a failed placement is
 * taken back.
 */
#include "parts_cmd_bom.h"

#include <cmath>
#include <cwchar>

#include "parts_dialogs.h"
#include "parts_docdata.h"
#include "parts_pointinput.h"
#include "parts_entselfilter.h"
#include "parts_files.h"
#include "parts_settings.h"
#include "parts_vars.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_tempblock.h"
#include "tvx_undo.h"

namespace {

constexpr std::uint32_t kBomOptions = 0x54B;
constexpr wchar_t kUnstable[] = L"\nAutoCADが不安定になっています。";
// The status of an explosion the host refuses (a block that may not be exploded, for one).
constexpr int kExplodeRefused = 159;

// Counts 1 to 9 row by row from the top left: 5 takes kAlign[4], middle centre. Other values fall
// back to top left.
AcDb::CellAlignment CellAlignmentOf(int textBase) {
  static const AcDb::CellAlignment kAlign[] = {AcDb::kTopLeft,    AcDb::kTopCenter,    AcDb::kTopRight,
                                               AcDb::kMiddleLeft, AcDb::kMiddleCenter, AcDb::kMiddleRight,
                                               AcDb::kBottomLeft, AcDb::kBottomCenter, AcDb::kBottomRight};
  return textBase >= 1 && textBase <= 9 ? kAlign[textBase - 1] : AcDb::kTopLeft;
}

CString Trimmed(CString text) {
  text.Trim();
  return text;
}

// Returns false so that a failed check can show its message and leave Setup in one statement.
bool ErrorBox(const CString& text) {
  MessageBox(adsw_acadMainWnd(), text.GetString(), L"部品表作成", MB_ICONERROR | MB_TOPMOST);
  return false;
}

}  // namespace

CCreatePlaceBom::CCreatePlaceBom() = default;

// m_pUndo exists only once the command got as far as placing; an earlier exit has no undo state to
// restore.
CCreatePlaceBom::~CCreatePlaceBom() {
  if (m_pUndo) Tvx_UndoAutoRestore(*m_pUndo);
}

// Must succeed before RunDialog and Place, which use the sizes, text style, references and
// definition loaded here. The text style is checked first, so a failure returns before the
// references are read.
bool CCreatePlaceBom::Setup() {
  m_dRowHeight = _wtof(Tvx_GetPartsRowHeight().GetString());
  m_dHorzMargin = _wtof(Tvx_GetPartsHorizontalMargin().GetString());
  m_dVertMargin = _wtof(Tvx_GetPartsVerticalMargin().GetString());
  m_dTextHeight = _wtof(Tvx_GetPartsTextHeight().GetString());
  m_nTextColor = static_cast<Adesk::UInt16>(Tvx_GetPartsTextColorIndex());
  const CString styleName = Tvx_GetPartsTextStyle();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  CString missing, unreadable;
  missing.Format(L"部品表用文字スタイル[%s]がありません。\n総合設定を確認してください。", styleName.GetString());
  unreadable.Format(L"部品表用文字スタイル[%s]の情報を取得できません。", styleName.GetString());
  AcDbTextStyleTable* table = nullptr;
  if (!db || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) return ErrorBox(unreadable);
  AcDbObjectId styleId;
  bool found = table->getAt(styleName.GetString(), styleId) == Acad::eOk;
  table->close();
  if (!found) return ErrorBox(missing);
  AcDbTextStyleTableRecord* style = nullptr;
  if (acdbOpenObject(style, styleId, AcDb::kForRead) != Acad::eOk) return ErrorBox(unreadable);
  // Both values are copied out so that the record is closed before either outcome returns.
  const bool shapes = style->isShapeFile();
  m_dWidthFactor = style->xScale();
  style->close();
  // A shape file record cannot serve as a text style and is reported like a missing one.
  if (shapes) return ErrorBox(missing);
  m_textStyle = styleId;
  Tvx_GetBlockId(m_blockId, kTvxPartsRefBlockName, db);
  SelectReferences(m_allRefs, true);
  m_pPartsRef = std::make_unique<CPartsRefBlock>();
  m_pPartsRef->LoadInstances(m_blockId, AcDbObjectIdArray());
  m_pDefinition = std::make_unique<CPartsInfoDef>();
  m_pDefinition->LoadFromSettings();
  m_rows.clear();
  return true;
}

// False comes from one case only: the selection was broken off and the user confirmed ending the
// command. Answering No returns true with ids untouched, so the earlier selection stands; that is
// why ids is cleared only after that question.
bool CCreatePlaceBom::SelectReferences(AcDbObjectIdArray& ids, bool all) {
  if (all) {
    ids.setLogicalLength(0);
    AcDbBlockTableRecord* block = nullptr;
    // A drawing without the parts block gives an empty list, not an error.
    if (m_blockId.isNull() || acdbOpenObject(block, m_blockId, AcDb::kForRead) != Acad::eOk) return true;
    AcDbObjectIdArray refs;
    block->getBlockReferenceIds(refs, true);
    block->close();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    for (int i = 0; i < refs.length(); ++i) {
      AcDbEntity* entity = nullptr;
      if (refs[i].isErased() || acdbOpenObject(entity, refs[i], AcDb::kForRead) != Acad::eOk) continue;
      // Only references standing directly in model space count; those in a layout or inside
      // another block's definition are passed over.
      if (AcDbBlockReference::cast(entity) && db && entity->ownerId() == db->modelSpaceId()) ids.append(refs[i]);
      entity->close();
    }
    return true;
  }
  ads_name ss = {0, 0};
  int rc = RTERROR;
  {
    CEntSelFilter filter(acDocManager->curDocument());
    filter.SetBlockMode(m_blockId);
    ArxCmdSetText(L"部品情報を選択: ");
    const ACHAR* prompts[] = {L"\n部品情報を選択:", L"\n除外する部品情報を選択: "};
    resbuf* kinds = acutBuildList(RTDXF0, L"INSERT", RTNONE);
    // The ":$" mode makes acedSSGet take its prompts from the array, the first for adding and the
    // second for removing. The filter list remains the caller's to release.
    rc = acedSSGet(L":$", prompts, nullptr, kinds, ss);
    acutRelRb(kinds);
  }
  // RTERROR alone does not tell an empty Enter from a failed selection, so ERRNO has to be 0 as
  // well.
  if (rc == RTERROR && Tvx_ReadIntVar(L"ERRNO") == 0) {
    // Enter with nothing selected.
    ids.setLogicalLength(0);
    return true;
  }
  if (rc != RTNORM) {
    int answer = MessageBox(adsw_acadMainWnd(), L"終了しますか?", L"部品表作成", MB_ICONINFORMATION | MB_YESNO | MB_TOPMOST);
    return answer != IDYES;
  }
  ids.setLogicalLength(0);
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name e;
    AcDbObjectId id;
    if (acedSSName(ss, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk) ids.append(id);
  }
  acedSSFree(ss);
  return true;
}

// The modal dialog closes for each range selection, because picking needs the drawing, and is
// built anew afterwards. m_columns and m_rows are members and outlive each dialog.
bool CCreatePlaceBom::RunDialog() {
  bool selectAll = true;
  AcDbObjectIdArray working;
  m_pPartsRef->LoadInstances(m_blockId, m_allRefs);
  while (true) {
    // Copied afresh for each round, as the dialog empties the list it is given; m_allRefs must
    // stay complete.
    AcDbObjectIdArray all = m_allRefs;
    int end = 0;
    CPlaceBomResult result;
    {
      // The resource override ends with this scope, before any selection in the drawing starts.
      CAcModuleResourceOverride resources(Tvx_PartsInstance());
      CPlaceBomDialog dialog(m_pPartsRef.get(), all, &selectAll, m_pDefinition.get(), &m_columns, &m_rows,
                             CWnd::FromHandle(adsw_acadMainWnd()));
      end = static_cast<int>(dialog.DoModal());
      dialog.GetResult(result);
    }
    if (end == IDOK) {
      m_options = result;
      return true;
    }
    if (end != CPlaceBomDialog::kRangeSelect) return false;
    // Sets what an abandoned pick falls back to: all references if they were in use, otherwise the
    // previous range.
    if (selectAll) working = m_allRefs;
    if (!SelectReferences(working, false)) return false;
    m_pPartsRef->LoadInstances(m_blockId, working);
    selectAll = false;
  }
}

// Narrows a text too wide for its cell with an MTEXT width code and returns a fitting one
// unchanged. Width 30 with margins of 1 leaves 28; a text measured at 35 counts as 35.7, so at
// style factor 1 the result is 28 / 35.7 - 0.005 = 0.779, written as \W0.78.
CString CCreatePlaceBom::FitCellText(const CString& text, double width) const {
  AcDbMText measure;
  measure.setContents(text.GetString());
  measure.setTextHeight(m_dTextHeight);
  measure.setTextStyle(m_textStyle);
  measure.setAttachment(AcDbMText::kBottomLeft);
  const double t = measure.actualWidth() * 1.02;
  const double room = width - 2 * m_dHorzMargin;
  // The tolerance lets a text that fills the room exactly pass, and t <= 0 keeps an empty text out
  // of the division below.
  if (room - t >= 0 || std::fabs(room - t) < 1e-6 || t <= 0) return text;
  CString fitted;
  // Taking off 0.005 before rounding to two places makes the factor round down, so rounding cannot
  // push the text past the room. The braces confine the code to this text.
  fitted.Format(L"{\\W%.2f;%s}", room * m_dWidthFactor / t - 0.005, text.GetString());
  return fitted;
}

bool CCreatePlaceBom::CreateTableStyle(const CString& name, AcDbObjectId& id) {
  auto* style = new AcDbTableStyle();
  AcCmColor colour;
  colour.setColorIndex(m_nTextColor);
  // The chain stops at the first setter that fails, and the style is then deleted without entering
  // the dictionary.
  bool ok = style->setFlowDirection(AcDb::kTtoB) == Acad::eOk && style->setHorzCellMargin(m_dHorzMargin) == Acad::eOk &&
            style->setVertCellMargin(m_dVertMargin) == Acad::eOk && style->setTextHeight(m_dTextHeight) == Acad::eOk &&
            style->setAlignment(AcDb::kMiddleLeft) == Acad::eOk && style->setTextStyle(m_textStyle) == Acad::eOk &&
            style->setColor(colour) == Acad::eOk && style->setDataType(4, 0) == Acad::eOk;
  AcDbDictionary* dict = nullptr;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (ok && db && db->getTableStyleDictionary(dict, AcDb::kForWrite) == Acad::eOk) {
    style->setName(name.GetString());
    // Once setAt succeeds the database owns the style, so it is closed; on the other paths it is
    // still ours and is deleted.
    ok = dict->setAt(name.GetString(), style, id) == Acad::eOk;
    dict->close();
    if (ok) {
      style->close();
      return true;
    }
  }
  delete style;
  acutPrintf(L"\n テーブルスタイルの生成に失敗しました。");
  return false;
}

// Builds one table from the rows first up to but not including end, and sets next to the base
// point of the table after it. The table belongs to this function until Tvx_AppendToBlock
// succeeds, so each earlier exit deletes it.
bool CCreatePlaceBom::BuildTable(const CString& blockName, AcDbObjectId style, const AcGePoint3d& base, int first,
                                 int end, AcGePoint3d& next) {
  auto* table = new AcDbTable();
  table->setDatabaseDefaults(acdbHostApplicationServices()->workingDatabase());
  table->setTableStyle(style);
  if (table->setHorzCellMargin(m_dHorzMargin) != Acad::eOk || table->setVertCellMargin(m_dVertMargin) != Acad::eOk) {
    delete table;
    return false;
  }
  table->setFlowDirection(m_options.Direction == 1 ? AcDb::kBtoT : AcDb::kTtoB);
  const int columns = static_cast<int>(m_columns.size());
  const int k = end - first;
  table->setNumColumns(columns);
  // Starts with title, heading and one data row, then drops the title. Five data rows go from 3
  // rows to 2, and inserting 4 at index 2 gives 6: heading 0 and data 1 to 5.
  table->setNumRows(3);
  table->setRowHeight(m_dRowHeight);
  table->deleteRows(0);
  if (k > 1) table->insertRows(2, m_dRowHeight, k - 1);
  for (int c = 0; c < columns; ++c) {
    CPartsInfoItem* item = m_columns[static_cast<size_t>(c)];
    if (!item) {
      delete table;
      acutPrintf(L"\n テーブルの設定情報が正しくありませんでした。");
      return false;
    }
    const double width = _wtof(item->ColWidth.GetString());
    table->setColumnWidth(c, width);
    table->setCellStyle(0, c, L"_HEADER");
    table->setAlignment(0, c, AcDb::kMiddleCenter);
    table->setTextStyle(0, c, m_textStyle);
    table->setTextHeight(0, c, m_dTextHeight);
    table->setTextString(0, c, FitCellText(item->Title, width).GetString());
    for (int r = 1; r <= k; ++r) {
      table->setCellStyle(r, c, L"_DATA");
      table->setAlignment(r, c, CellAlignmentOf(item->TextBase));
      table->setTextStyle(r, c, m_textStyle);
      table->setTextHeight(r, c, m_dTextHeight);
    }
  }
  table->setRowHeight(m_dRowHeight);
  for (int r = 1; r <= k; ++r) {
    // Table row 1 shows m_rows[first], because row 0 is the heading.
    const std::vector<CString>& row = m_rows[static_cast<size_t>(first + r - 1)];
    // A row must have one text per column, or the cell loop would read past its end.
    if (static_cast<int>(row.size()) != columns) {
      delete table;
      acutPrintf(L"\nデーターが正しくありませんでした。");
      return false;
    }
    for (int c = 0; c < columns; ++c)
      table->setTextString(r, c, FitCellText(Trimmed(row[static_cast<size_t>(c)]), table->columnWidth(c)).GetString());
  }
  // The heading goes only now, so the indexes above hold with or without it, but before measuring,
  // so the height matches what is shown.
  if (!m_options.VisibleHead) table->deleteRows(0);
  const double h = table->height(), w = table->width();
  // BaseType names the corner that sits on the base point: 0 top left, 1 top right, 2 bottom left,
  // 3 bottom right.
  const bool bottom = m_options.BaseType >= 2, right = m_options.BaseType == 1 || m_options.BaseType == 3;
  const double top = bottom ? base.y + h : base.y;
  const double left = right ? base.x - w : base.x;
  // A bottom-to-top table is positioned by its lower edge, hence the height taken off. With base
  // (0,0), height 40, width 100 and BaseType 3, top is 40 and left -100; the position is
  // (-100,40), or (-100,0) for Direction 1.
  table->setPosition(AcGePoint3d(left, m_options.Direction == 1 ? top - h : top, 0));
  AcDbObjectId id;
  if (!Tvx_AppendToBlock(blockName.GetString(), table, id, acdbHostApplicationServices()->workingDatabase())) {
    delete table;
    return false;
  }
  table->close();
  // Wrapped tables continue sideways away from the base corner: to the left for a right-hand base,
  // otherwise to the right.
  next.set(right ? base.x - w : base.x + w, base.y, 0);
  return true;
}

// Splits the rows into tables side by side, all sharing one style named after the display type. An
// existing style is used as it stands, so the text colour setting takes effect only when the style
// is created; margins, text style and text height are also set on each table.
bool CCreatePlaceBom::BuildTables(const CString& blockName) {
  CString name;
  name.Format(L"TvxBom_%s", m_options.DisplayType.GetString());
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* dict = nullptr;
  if (!db || db->getTableStyleDictionary(dict, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(L"\n テーブルスタイルの情報の取得に失敗しました。");
    return false;
  }
  AcDbObjectId style;
  const bool exists = dict->has(name.GetString());
  if (exists) dict->getAt(name.GetString(), style);
  // Closed before CreateTableStyle runs, which has to open the same dictionary for writing.
  dict->close();
  if (!exists) {
    if (!CreateTableStyle(name, style)) return false;
  } else if (style.isNull()) {
    acutPrintf(L"\n テーブルスタイルの情報の取得に失敗しました。");
    return false;
  }
  // Also protects the division below: without rows and without wrapping, c would be 0.
  if (m_rows.empty()) {
    acutPrintf(L"\n配置するアイテムがありません.");
    return false;
  }
  const int n = static_cast<int>(m_rows.size());
  const int c = m_options.WrapRows > 0 ? m_options.WrapRows : n;
  // Rounds up: 25 rows wrapped at 10 give (25 + 9) / 10 = 3 tables, covering 0-10, 10-20 and
  // 20-25, the end excluded.
  const int tables = (n + c - 1) / c;
  AcGePoint3d base = AcGePoint3d::kOrigin;
  for (int i = 0; i < tables; ++i) {
    AcGePoint3d next;
    if (!BuildTable(blockName, style, base, c * i, std::min(n, c * i + c), next)) return false;
    base = next;
  }
  return true;
}

// A false return makes Tvx_CmdCreatePlaceBom roll the undo group back, which is why leaving at the
// point prompt does no cleanup of its own.
bool CCreatePlaceBom::Place() {
  const CString blockName = Tvx_MakeTempBlockName();
  if (!Tvx_AddEmptyBlock(blockName.GetString(), m_blockId)) return false;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!BuildTables(blockName)) {
    Tvx_EraseBlockIfUnreferencedByName(blockName.GetString(), db);
    return false;
  }
  ads_point picked;
  int rc = Tvx_GetPlacementPoint(*this, picked);
  if (rc != RTNORM) return false;
  // The picked point is in user coordinates, while a block reference is positioned in world
  // coordinates.
  ads_point w;
  Tvx_UcsToWcs(w, picked);
  const double s = Tvx_GetDimScale();
  auto* reference = new AcDbBlockReference(AcGePoint3d(w[0], w[1], w[2]), m_blockId);
  reference->setScaleFactors(AcGeScale3d(s, s, s));
  AcDbBlockTableRecord* model = nullptr;
  AcDbObjectId refId;
  if (acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    // Not yet in the database, so the reference is deleted rather than erased.
    delete reference;
    acutPrintf(kUnstable);
    return false;
  }
  if (model->appendAcDbEntity(refId, reference) != Acad::eOk) {
    model->close();
    delete reference;
    acutPrintf(kUnstable);
    return false;
  }
  model->close();
  CDocData* data = Tvx_CurDocData();
  CStringArray classes;
  classes.Add(L"AcDbTable");
  // explodeToOwnerSpace does not report what it creates, so the watch collects the ids of the new
  // tables. It covers the explosion alone and ends whatever the status.
  if (data) data->StartAppendWatch(classes);
  Acad::ErrorStatus es = reference->explodeToOwnerSpace();
  AcDbObjectIdArray tables;
  if (data) data->EndAppendWatch(tables);
  // The reference is scaffolding: its erasure has no place in the undo history.
  reference->upgradeOpen();
  reference->disableUndoRecording(true);
  reference->erase();
  reference->close();
  // Checked only after the reference is erased, so a failed explosion leaves no reference behind.
  // A refusal by the host returns without a message.
  if (es != Acad::eOk) {
    if (static_cast<int>(es) != kExplodeRefused) acutPrintf(kUnstable);
    return false;
  }
  // Has to follow the erasure above, since the block goes only when nothing refers to it.
  Tvx_EraseBlockIfUnreferenced(m_blockId);
  TCHAR scale[256] = {};
  Tvx_GetCfgCurStr(L"TvxCurSc", scale, L"");
  // Each table records the scale it was inserted at; "DwgScale" stands in when no current scale
  // name is configured.
  for (int i = 0; i < tables.length(); ++i) Tvx_SetObjectScale(tables[i], scale[0] ? scale : L"DwgScale", s);
  acedRedraw(nullptr, 1);
  return true;
}

// Draws a reference that lives on the stack and is not added to the drawing, with the same scale
// as the final insertion, so the preview matches the placed size.
void CCreatePlaceBom::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) {
  if (!drawContext || m_blockId.isNull()) return;
  const double s = Tvx_GetDimScale();
  AcDbBlockReference preview(point, m_blockId);
  preview.setScaleFactors(AcGeScale3d(s, s, s));
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (db) {
    preview.setLayer(db->clayer());
    preview.setColor(db->cecolor());
  }
  preview.worldDraw(drawContext);
}

void Tvx_CmdCreatePlaceBom() {
  if (Tvx_RefusedInEditors()) return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  // References are collected from model space and tables are placed there, so the command refuses
  // to run from another space.
  if (db && db->currentSpaceId() != db->modelSpaceId()) {
    acutPrintf(L"\n ペーパー空間上では実行できません。");
    return;
  }
  Tvx_ClearPickfirst();
  const int cmdEcho = Tvx_ReadIntVar(L"CMDECHO");
  Tvx_SetIntVar(L"CMDECHO", 0);
  CDocData* data = Tvx_CurDocData();
  auto* work = new CCreatePlaceBom();
  work->BeginJob(data ? &data->RunningCommand : nullptr, kBomOptions);
  if (data) {
    data->RunningCommand = work;
    data->CommandName = L"TVX_CREATEPALCEBOM";
  }
  thunk_Start_DragFilter(work->m_pDoc, work);
  ArxCmdNotifyNULL(1);
  if (work->Setup() && work->RunDialog()) {
    // The byte receives the automatic undo state, and its existence tells the destructor to
    // restore it. Starting here means a cancelled dialog leaves nothing to roll back.
    work->m_pUndo = std::make_unique<BYTE>(0);
    Tvx_UndoAutoOn(work->m_pUndo.get());
    Tvx_UndoNextGroupQuiet();
    if (work->Place()) {
      // Edited values go back to the parts only after the tables stand, and before the undo group
      // ends, so that undoing covers both.
      work->m_pPartsRef->WriteModifiedValues();
      work->m_pPartsRef->TouchReferences();
      Tvx_UndoEndQuiet();
    } else {
      Tvx_UndoBack();
    }
  }
  ArxCmdNotifyNULL(0);
  // The filter holds a pointer to the job and must end before the job is deleted.
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  if (data) {
    // Clears the document's pointer to the job that has just been deleted.
    data->RunningCommand = nullptr;
    data->CommandName = L"";
  }
  Tvx_SetIntVar(L"CMDECHO", cmdEcho);
}
