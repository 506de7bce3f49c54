/*
 * Alternates between a dialog that fills in the parts values and a step that either places one
 * reference or copies values back from an existing one. The dialog and both steps share one
 * definition object, so values read from a picked reference are there when the dialog opens again.
 * A placement runs in its own undo group, which is closed or rolled back on each way out. The
 * command function refuses to start outside plain model space and puts the host state back after
 * the run.
 */
#include "parts_cmd_infoins.h"

#include "balloon_xdata.h"
#include "parts_dialogs.h"
#include "parts_docdata.h"
#include "parts_pointinput.h"
#include "parts_files.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

constexpr std::uint32_t kPartsInfoInsOptions = 0x54B;
constexpr const wchar_t kUnstable[] = L"\nAutoCADが不安定になっています。";

// Empty both when the variable cannot be read and when it is not a string. The string that
// acedGetVar returns belongs to the caller, hence the copy followed by acutDelString.
CString ReadTextVar(const wchar_t* name) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return CString();
  CString text;
  if (rb.restype == RTSTR && rb.resval.rstring) {
    text = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  return text;
}

// A failed read and a non-integer type both give 0, so callers cannot tell them from a real 0.
int ReadIntVar(const wchar_t* name) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return 0;
  return rb.restype == RTSHORT ? rb.resval.rint : rb.restype == RTLONG ? static_cast<int>(rb.resval.rlong) : 0;
}

void SetIntVar(const wchar_t* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

bool InModelSpace(AcDbDatabase* db) {
  return db && db->currentSpaceId() == db->modelSpaceId();
}

}  // namespace

// Automatic undo is restored last, after the block and definition objects are gone. The flag
// exists once Run has created it, so an object that never ran restores nothing.
CFuncPartsInfoIns::~CFuncPartsInfoIns() {
  m_pRefBlock.reset();
  m_pDefinition.reset();
  if (m_pUndoFlag) {
    Tvx_UndoAutoRestore(*m_pUndoFlag);
    m_pUndoFlag.reset();
  }
}

void CFuncPartsInfoIns::Run() {
  m_pRefBlock = std::make_unique<CPartsRefBlock>();
  Tvx_LoadPartsRefBlock(*m_pRefBlock);
  m_pDefinition = std::make_unique<CPartsInfoDef>();
  // The reference block has to be loaded first, because the definition is loaded against it.
  Tvx_LoadPartsDefMarkUsed(*m_pDefinition, m_pRefBlock.get());
  m_pUndoFlag = std::make_unique<BYTE>(0);
  Tvx_UndoAutoOn(m_pUndoFlag.get());
  while (true) {
    int result = 0;
    {
      // The override ends with this scope, so the host's resources are active again before any
      // prompt or pick below.
      CAcModuleResourceOverride resources(Tvx_PartsInstance());
      CPartsInfoInsDialog dialog(m_pDefinition.get(), m_pRefBlock.get(), m_nHighestNumber,
                                 CWnd::FromHandle(adsw_acadMainWnd()));
      if (dialog.DoModal() != IDOK) break;
      // Carried from one dialog to the next, and raised by PlaceOne after a placement; -1 is its
      // starting value.
      m_nHighestNumber = dialog.GetHighestNumber();
      result = dialog.GetResult();
    }
    if (result == CPartsInfoInsDialog::kExecute) {
      if (!PlaceOne()) break;
    } else if (result == CPartsInfoInsDialog::kTakeFromDrawing) {
      // The outcome is ignored on purpose of the loop: a cancelled pick just leads back to the
      // dialog, while a failed placement above ends the command.
      TakeFromReference();
    }
  }
}

bool Tvx_PickPartsReference(AcDbObjectId block, AcDbObjectId& reference, int* inputState) {
  while (true) {
    ads_name picked;
    ads_point at;
    // The state is 1 just while acedEntSel waits, so a caller can tell whether there is a prompt
    // to cancel.
    if (inputState) *inputState = 1;
    int status = acedEntSel(L"\r参照する部品情報を指示: ", picked, at);
    if (inputState) *inputState = 0;
    if (status == RTCAN) return false;
    if (status != RTNORM) {
      if (ReadIntVar(L"ERRNO") == 7) continue;
      return false;
    }
    AcDbObjectId id;
    acdbGetObjectId(id, picked);
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) {
      acutPrintf(L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗");
      return false;
    }
    AcDbBlockReference* found = AcDbBlockReference::cast(entity);
    // The block is compared while the entity is open; the entity is closed before either outcome
    // is handled, so the next request starts with nothing held open.
    const bool parts = found && found->blockTableRecord() == block;
    entity->close();
    if (parts) {
      reference = id;
      return true;
    }
    acutPrintf(L"\n部品情報以外は選択できません");
    acutPrintf(L"\n");
  }
}

// Copies the attribute texts of a picked reference into the used items of the definition.
// Attributes without a matching item are skipped, and items without a matching attribute keep
// their value.
bool CFuncPartsInfoIns::TakeFromReference() {
  AcDbObjectId block = m_pRefBlock->GetOrImportBlock(m_pDefinition.get());
  if (block.isNull()) return false;
  acutPrintf(L"\n");
  AcDbObjectId picked;
  if (!Tvx_PickPartsReference(block, picked, nullptr)) return false;
  CPartsItemList items;
  m_pDefinition->GetNamedItems(items);
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, picked, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectIterator* it = reference->attributeIterator();
  for (; it && !it->done(); it->step()) {
    AcDbAttribute* attr = nullptr;
    if (acdbOpenObject(attr, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    CString tag = attr->tagConst();
    for (CPartsInfoItem* item : items) {
      // Matches on the tag alone, case-sensitively, and the first used item wins. The append
      // function below also compares the prompt.
      if (item->Name == tag && item->IsUsed()) {
        item->SetValue(attr->textStringConst());
        break;
      }
    }
    attr->close();
  }
  delete it;
  reference->close();
  return true;
}

bool Tvx_AppendPartsInfoReference(const CPartsInfoDef& def, AcDbObjectId block, const AcGePoint3d& ucsPoint,
                                  const CString* number, AcDbObjectId& id) {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbObjectId spaceId = db ? db->currentSpaceId() : AcDbObjectId();
  if (db && spaceId.isNull()) spaceId = db->modelSpaceId();
  AcDbBlockTableRecord* space = nullptr;
  if (spaceId.isNull() || acdbOpenObject(space, spaceId, AcDb::kForWrite) != Acad::eOk) return false;
  ads_point ucs = {ucsPoint.x, ucsPoint.y, ucsPoint.z}, wcs;
  // Picked points arrive in UCS, but a block reference stores its insertion point in WCS.
  Tvx_UcsToWcs(wcs, ucs);
  AcGePoint3d insertion(wcs[0], wcs[1], wcs[2]);
  double s = Tvx_GetDimScale();
  auto* reference = new AcDbBlockReference(insertion, block);
  reference->setDatabaseDefaults(db);
  reference->setScaleFactors(AcGeScale3d(s, s, s));
  reference->setRotation(0.0);
  Acad::ErrorStatus es = space->appendAcDbEntity(id, reference);
  space->close();
  if (es != Acad::eOk) {
    // A reference that was not appended still belongs to this function and has to be deleted; once
    // appended it belongs to the database and is closed instead.
    delete reference;
    return false;
  }

  AcDbBlockTableRecord* definition = nullptr;
  if (acdbOpenObject(definition, block, AcDb::kForRead) != Acad::eOk) {
    // The reference is already in the space here, so removing it is left to the caller's undo.
    reference->close();
    return false;
  }
  CPartsItemList items;
  def.GetNamedItems(items);
  AcDbBlockTableRecordIterator* it = nullptr;
  definition->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* member = nullptr;
    if (it->getEntity(member, AcDb::kForRead) != Acad::eOk) continue;
    auto* attdef = AcDbAttributeDefinition::cast(member);
    // Constant definitions are drawn from the block itself and get no attribute on the reference.
    if (attdef && !attdef->isConstant()) {
      CString tag = attdef->tagConst(), prompt = attdef->promptConst();
      CString value = attdef->textStringConst();
      // A given number takes precedence over the item of the same tag, since the item search is
      // skipped. This tag is compared without regard to case.
      if (number && tag.CompareNoCase(L"BALLOONNO") == 0) {
        value = *number;
      } else {
        for (CPartsInfoItem* item : items) {
          if (item->Name == tag && item->Prompt == prompt && item->IsUsed()) {
            value = item->Value;
            break;
          }
        }
      }
      // The offsets and heights stay those of the definition: the record is read at paper size.
      auto* attr = new AcDbAttribute();
      attr->setPropertiesFrom(attdef);
      // With the insertion at (100, 50, 0) and a definition at (5, -2, 0) the attribute lands at
      // (105, 48, 0), whatever scale the reference has.
      attr->setPosition(insertion + attdef->position().asVector());
      attr->setHeight(attdef->height());
      attr->setInvisible(attdef->isInvisible());
      attr->setTag(tag);
      attr->setTextString(value);
      if (reference->appendAttribute(attr) != Acad::eOk) delete attr;
      else attr->close();
    }
    member->close();
  }
  delete it;
  definition->close();
  reference->close();
  return true;
}

// On failure the undo group is already ended and taken back here, so the caller must return
// without undoing a second time.
bool CFuncPartsInfoIns::AppendReference(AcDbObjectId block, const AcGePoint3d& ucsPoint, AcDbObjectId& id) {
  if (Tvx_AppendPartsInfoReference(*m_pDefinition, block, ucsPoint, nullptr, id)) return true;
  Tvx_UndoGroupEndAndBack();
  acutPrintf(kUnstable);
  return false;
}

bool CFuncPartsInfoIns::PlaceOne() {
  // The group opens before the block is fetched, so an import made for this placement is undone
  // together with it.
  Tvx_UndoNextGroupQuiet();
  AcDbObjectId block = m_pRefBlock->GetOrImportBlock(m_pDefinition.get());
  if (block.isNull()) {
    Tvx_UndoGroupEndAndBack();
    return false;
  }
  CTvxLayManager layers(0, 9);
  // Set before the pick because the preview reads the current layer and the new reference takes
  // the database defaults.
  layers.SetCurrent();

  ads_point picked;
  int status = Tvx_GetPlacementPoint(*this, picked);
  if (status != RTNORM) {
    Tvx_UndoGroupEndAndBack();
    return false;
  }

  AcDbObjectId id;
  if (!AppendReference(block, AcGePoint3d(picked[0], picked[1], picked[2]), id)) return false;

  CBalloonXDataCtrl records;
  if (!records.SetPartsInfoXData(id)) {
    // The reference stays; the group must not stay open behind the command.
    Tvx_UndoEndQuiet();
    return false;
  }
  TCHAR scale[256] = {};
  Tvx_GetCfgCurStr(L"TvxCurSc", scale, L"");
  Tvx_SetObjectScale(id, scale[0] ? scale : L"DwgScale", Tvx_GetDimScale());
  m_pRefBlock->AddReferenceCount();
  m_nHighestNumber = std::max(m_nHighestNumber, m_pDefinition->GetBalloonNoValue());
  Tvx_UndoEndQuiet();
  CPartsItemList items;
  m_pDefinition->GetNamedItems(items);
  // Values are emptied after a successful placement, so the next dialog does not start with the
  // previous part's data.
  for (CPartsInfoItem* item : items) item->SetValue(L"");
  return true;
}

void CFuncPartsInfoIns::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) {
  if (!drawContext || !m_pRefBlock) return;
  AcDbObjectId block = m_pRefBlock->GetOrImportBlock(m_pDefinition.get());
  if (block.isNull()) return;
  AcDbDatabase* db = Tvx_WorkingDatabase();
  double s = Tvx_GetDimScale();
  // A temporary on the stack that is drawn but not added to the database, so moving the cursor
  // leaves nothing behind.
  AcDbBlockReference preview(point, block);
  preview.setScaleFactors(AcGeScale3d(s, s, s));
  preview.setRotation(0.0);
  if (db) {
    preview.setLayer(db->clayer());
    preview.setColor(db->cecolor());
  }
  drawContext->geometry().draw(&preview);
}

void Tvx_CmdPartsDefIns() {
  if (!ReadTextVar(L"REFEDITNAME").IsEmpty()) {
    acutPrintf(L"\n インプレース編集中は実行できません。");
    return;
  }
  if (ReadIntVar(L"BLOCKEDITOR") == 1) {
    acutPrintf(L"\n ブロック編集中は実行できません。");
    return;
  }
  if (!InModelSpace(Tvx_WorkingDatabase())) {
    acutPrintf(L"\n ペーパー空間上では実行できません。");
    return;
  }
  Tvx_ClearPickfirst();
  // Read after the refusals above, so those early returns have nothing to restore.
  int cmdEcho = ReadIntVar(L"CMDECHO");
  SetIntVar(L"CMDECHO", 0);

  CDocData* data = Tvx_CurDocData();
  auto* work = new CFuncPartsInfoIns();
  // The slot is handed over before RunningCommand is overwritten with the new job below.
  work->BeginJob(data ? &data->RunningCommand : nullptr, kPartsInfoInsOptions);
  if (data) {
    data->RunningCommand = work;
    data->Busy = true;
    data->CommandName = L"TVX_PARTSDEFINS";
  }
  thunk_Start_DragFilter(work->m_pDoc, work);
  ArxCmdNotifyNULL(1);
  work->Run();
  ArxCmdNotifyNULL(0);
  // The filter is removed before the job is deleted, otherwise an input point could reach a
  // destroyed object.
  thunk_End_DragFilter(work->m_pDoc);
  if (data) data->Busy = false;
  delete work;
  if (data) {
    data->RunningCommand = nullptr;
    data->CommandName = L"";
  }
  // Comes after the delete, so the undo restore in the destructor still runs with command echo
  // off.
  SetIntVar(L"CMDECHO", cmdEcho);
}
