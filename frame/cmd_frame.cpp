/*
 * Replaces the drawing frame: the old frame's attribute texts are kept, the frame layers emptied,
 * the old block purged, the template inserted at the drawing's scale and the texts given back.
 * CFuncFRAME::Run drives the steps with one ok flag that skips the rest after a failure, and puts
 * the saved system variables back either way. A CFrmAttr object carries the texts across, so
 * Collect must come before the layers are cleared and Restore after the insert. The helpers ask
 * for the current document's database at each call, so the document must not change in between.
 */
#include "cmd_frame.h"

#include <vector>

#include "ed/textbox.h"
#include "frame_dlg.h"
#include "frame_module.h"
#include "tvx_dlgdriver.h"
#include "tvx_framelists.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

const TCHAR kPaperSizeLayer[] = L"TVXPAPERSIZE";

AcDbDatabase* CurDb() {
  return acDocManager->curDocument()->database();
}

void SetString(const TCHAR* name, const TCHAR* value) {
  resbuf rb{};
  rb.restype = RTSTR;
  // resbuf has no const string member; the cast is enough because acedSetVar only reads the text.
  rb.resval.rstring = const_cast<TCHAR*>(value);
  acedSetVar(name, &rb);
}
// def stands in both for a variable that cannot be read and for one that is not a real, so the
// result union is read only as the type it holds.
double GetReal(const TCHAR* name, double def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTREAL) return def;
  return rb.resval.rreal;
}

// Frames the area from 0,0 to w,h: 420 x 297 puts the centre at 210,148.5.
void SetPaperView(double w, double h) {
  AcDbViewTableRecord view;
  view.setCenterPoint(AcGePoint2d(w / 2, h / 2));
  view.setWidth(w);
  view.setHeight(h);
  acedSetCurrentView(&view, nullptr);
}

// Layer record state: exists, and its lock.
bool LayerState(const TCHAR* name, bool* locked, AcDbObjectId* id = nullptr) {
  AcDbLayerTable* table = nullptr;
  if (CurDb()->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbLayerTableRecord* layer = nullptr;
  bool found = table->getAt(name, layer, AcDb::kForRead) == Acad::eOk;
  table->close();
  // On false both outputs keep what the caller put in them; Run relies on this for its default
  // lock state.
  if (!found) return false;
  if (locked) *locked = layer->isLocked();
  if (id) *id = layer->objectId();
  layer->close();
  return true;
}

CString BlockName(AcDbObjectId blockId) {
  CString name;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return name;
  const ACHAR* n = nullptr;
  block->getName(n);
  // The name is copied while the record is open, since getName hands out a pointer into the
  // record.
  name = n ? n : L"";
  block->close();
  return name;
}

bool HasDirectReference(AcDbObjectId blockId) {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectIdArray refs;
  // With true only direct references come back: a nested block is found through the insert inside
  // its parent definition, not through the inserts of that parent.
  block->getBlockReferenceIds(refs, true);
  block->close();
  for (int i = 0; i < refs.length(); ++i) {
    if (refs[i].isErased()) continue;
    // A reference inside an erased definition goes with it.
    AcDbEntity* ref = nullptr;
    if (acdbOpenObject(ref, refs[i], AcDb::kForRead) != Acad::eOk) continue;
    bool live = !ref->ownerId().isErased();
    ref->close();
    if (live) return true;
  }
  return false;
}

}  // namespace

// Works outwards in rounds: a round erases the definitions in working, then takes in those that
// lost their last live reference by it. If frame A holds an insert of B, and B one of C, the
// rounds erase A, then B, then C.
bool Tvx_PurgeFrameBlock(AcDbObjectId blockId) {
  // No old frame was found, which counts as success so that Run goes on to the insert.
  if (blockId.isNull()) return true;
  AcDbBlockTable* table = nullptr;
  AcDbBlockTableIterator* it = nullptr;
  if (CurDb()->getBlockTable(table, AcDb::kForRead) != Acad::eOk ||
      table->newIterator(it) != Acad::eOk || !it) {
    if (table) table->close();
    acutPrintf(L"\n図枠ブロックのパージができません.");
    return false;
  }
  // Only definitions with a live reference at the start are candidates. Blocks that were already
  // unreferenced, and the space blocks, never get in here and so are not erased as a side effect.
  std::vector<AcDbObjectId> referenced;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    if (it->getRecordId(id) == Acad::eOk && HasDirectReference(id)) referenced.push_back(id);
  }
  delete it;
  table->close();
  AcDbObjectIdArray working;
  working.append(blockId);
  while (working.length() > 0) {
    // purge only cuts the array down to the ids that may be erased; the erasing itself is the loop
    // below.
    CurDb()->purge(working);
    for (int i = working.length() - 1; i >= 0; --i) {
      if (HasDirectReference(working[i])) continue;
      AcDbObject* block = nullptr;
      if (acdbOpenObject(block, working[i], AcDb::kForWrite) != Acad::eOk) continue;
      block->erase();
      block->close();
    }
    working.setLogicalLength(0);
    // Definitions used only by what was just erased follow it.
    for (auto at = referenced.begin(); at != referenced.end();) {
      if (HasDirectReference(*at)) {
        ++at;
      } else {
        // The id leaves referenced as it enters working, so a definition is tried at most once and
        // the outer loop ends when a round moves nothing.
        working.append(*at);
        at = referenced.erase(at);
      }
    }
  }
  return true;
}

void CFrmAttr::LayerIds(AcDbObjectIdArray& ids) const {
  // Layers missing from the drawing are skipped and the order is kept, because FindFrameRef uses
  // the position in this array as a rank.
  for (int i = 0; i < m_layers.GetSize(); ++i) {
    AcDbObjectId id;
    if (LayerState(m_layers[i], nullptr, &id)) ids.append(id);
  }
}

// Picks one reference from the current space by rank: the earliest matching pattern, then the
// lowest block name, then the earliest layer. With patterns A* and B*, a block AZ beats BA, as
// pattern 0 goes before pattern 1 whatever the names.
AcDbObjectId CFrmAttr::FindFrameRef(const AcDbObjectIdArray& layerIds) const {
  resbuf tile{};
  // An unreadable TILEMODE is taken as model space.
  bool model = acedGetVar(L"TILEMODE", &tile) != RTNORM || tile.resval.rint == 1;
  AcDbBlockTableRecord* space = nullptr;
  AcDbObjectId spaceId = model ? CurDb()->modelSpaceId() : CurDb()->paperSpaceId();
  if (acdbOpenObject(space, spaceId, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  CStringArray patterns;
  for (int i = 0; i < m_patterns.GetSize(); ++i) {
    CString p = m_patterns[i];
    // acutWcMatch tells upper from lower case, so patterns and block names are both raised before
    // the match.
    p.MakeUpper();
    patterns.Add(p);
  }
  AcDbObjectId best;
  int bestPattern = 0, bestLayer = 0;
  CString bestName;
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    auto* ref = AcDbBlockReference::cast(e);
    if (!ref) {
      e->close();
      continue;
    }
    CString name = BlockName(ref->blockTableRecord());
    name.MakeUpper();
    int layer = 0;
    // With no frame layer in the drawing the layer test falls away and references on other layers
    // compete too, all with layer rank 0.
    if (layerIds.length() > 0) {
      layer = layerIds.find(ref->layerId());
      if (layer < 0) {
        e->close();
        continue;
      }
    }
    int pattern = -1;
    // The search stops at the first match, so the order of m_patterns is the order of preference.
    for (int i = 0; i < patterns.GetSize() && pattern < 0; ++i)
      if (acutWcMatch(name, patterns[i]) == RTNORM) pattern = i;
    if (pattern >= 0) {
      bool wins = best.isNull() || pattern < bestPattern ||
                  (pattern == bestPattern && (name < bestName || (name == bestName && layer < bestLayer)));
      if (wins) {
        best = ref->objectId();
        bestPattern = pattern;
        bestName = name;
        bestLayer = layer;
      }
    }
    e->close();
  }
  delete it;
  space->close();
  return best;
}

AcDbObjectId CFrmAttr::Collect() {
  // Without patterns no block can be recognised as a frame; Restore leaves on the same test.
  if (m_patterns.GetSize() == 0) return AcDbObjectId::kNull;
  AcDbObjectIdArray layerIds;
  LayerIds(layerIds);
  AcDbObjectId refId = FindFrameRef(layerIds);
  AcDbBlockReference* ref = nullptr;
  if (refId.isNull() || acdbOpenObject(ref, refId, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  AcDbObjectId blockId = ref->blockTableRecord();
  AcDbObjectIterator* it = ref->attributeIterator();
  for (; it && !it->done(); it->step()) {
    AcDbAttribute* attr = nullptr;
    if (acdbOpenObject(attr, it->objectId(), AcDb::kForWrite) != Acad::eOk) break;
    // The text of a constant attribute belongs to the definition, so there is no typed value to
    // carry over.
    if (!attr->isConstant()) {
      CString tag = attr->tagConst();
      tag.MakeUpper();
      // When a tag occurs twice the later text replaces the earlier one, and Restore then writes
      // that text to each attribute with the tag.
      m_texts[static_cast<const TCHAR*>(tag)] = attr->textStringConst();
    }
    attr->close();
  }
  delete it;
  ref->close();
  return blockId;
}

void CFrmAttr::Restore() {
  if (m_patterns.GetSize() == 0) return;
  // Attributes on a locked layer cannot be opened for write, and the template may have brought
  // locked layers with it. All locked layers are opened up here and remembered, so that only these
  // are locked again below.
  std::vector<AcDbObjectId> locked;
  AcDbLayerTable* table = nullptr;
  if (CurDb()->getLayerTable(table, AcDb::kForRead) == Acad::eOk) {
    AcDbLayerTableIterator* it = nullptr;
    table->newIterator(it);
    for (; it && !it->done(); it->step()) {
      AcDbLayerTableRecord* layer = nullptr;
      if (it->getRecord(layer, AcDb::kForWrite) != Acad::eOk) continue;
      if (layer->isLocked()) {
        layer->setIsLocked(false);
        locked.push_back(layer->objectId());
      }
      layer->close();
    }
    delete it;
    table->close();
  }
  // The ids are looked up afresh: the layers seen by Collect may have been purged and made again
  // by the insert.
  AcDbObjectIdArray layerIds;
  LayerIds(layerIds);
  AcDbObjectId refId = FindFrameRef(layerIds);
  AcDbBlockReference* ref = nullptr;
  if (!refId.isNull() && acdbOpenObject(ref, refId, AcDb::kForRead) == Acad::eOk) {
    AcDbObjectIterator* it = ref->attributeIterator();
    for (; it && !it->done(); it->step()) {
      AcDbAttribute* attr = nullptr;
      if (acdbOpenObject(attr, it->objectId(), AcDb::kForWrite) != Acad::eOk) break;
      bool ok = true;
      if (!attr->isConstant()) {
        CString tag = attr->tagConst();
        tag.MakeUpper();
        auto found = m_texts.find(static_cast<const TCHAR*>(tag));
        // A tag the old frame did not have, or one whose text was empty, leaves the template's own
        // text standing.
        if (found != m_texts.end() && !found->second.empty())
          ok = Tvx_SetAttributeText(attr, found->second.c_str()) == Acad::eOk;
      }
      attr->close();
      if (!ok) break;
    }
    delete it;
    ref->close();
  }
  for (auto at = locked.rbegin(); at != locked.rend(); ++at) {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, *at, AcDb::kForWrite) != Acad::eOk) continue;
    layer->setIsLocked(true);
    layer->close();
  }
}

// Sets the text and lines it up again. Text centred horizontally is measured and placed by hand,
// the other modes are left to adjustAlignment.
Acad::ErrorStatus Tvx_SetAttributeText(AcDbAttribute* attribute, const TCHAR* text) {
  Acad::ErrorStatus es = attribute->setTextString(text);
  es = attribute->adjustAlignment(acdbHostApplicationServices()->workingDatabase());
  es = attribute->setHorizontalMode(attribute->horizontalMode());
  es = attribute->setVerticalMode(attribute->verticalMode());
  if (attribute->horizontalMode() == AcDb::kTextCenter) {
    CString style;
    AcDbTextStyleTableRecord* record = nullptr;
    if (acdbOpenObject(record, attribute->textStyle(), AcDb::kForRead) == Acad::eOk) {
      const ACHAR* n = nullptr;
      record->getName(n);
      style = n ? n : L"";
      record->close();
    }
    resbuf* args = acutBuildList(RTDXF0, L"TEXT", 1, text, 40, attribute->height(), 41, attribute->widthFactor(), 7,
                                 static_cast<const TCHAR*>(style), RTNONE);
    ads_point p1 = {0, 0, 0}, p2 = {0, 0, 0};
    acedTextBox(args, p1, p2);
    acutRelRb(args);
    AcGePoint3d align = attribute->alignmentPoint();
    // The insertion point goes half the measured box left of and below the alignment point: a 30 x
    // 5 box at 100,50 gives 85,47.5. If the measuring fails, both corners stay 0 and the text
    // starts at the alignment point.
    es = attribute->setPosition(
        AcGePoint3d(align.x - (p2[X] - p1[X]) / 2.0, align.y - (p2[Y] - p1[Y]) / 2.0, 0.0));
  }
  return es;
}

CFuncFRAME::~CFuncFRAME() {
  ArxCmdSetText(L"ｺﾏﾝﾄﾞ :");
}

// Erases what lies on the layer, then the layer itself if nothing uses it any more. A missing
// layer is success; 0 comes back only when the record cannot be opened for write.
int CFuncFRAME::ClearLayer(const TCHAR* name) {
  AcDbObjectId layerId;
  bool locked = false;
  if (!LayerState(name, &locked, &layerId)) return 1;
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, layerId, AcDb::kForWrite) != Acad::eOk) return 0;
  // ERASE passes over objects on a locked layer, so the lock has to go before the selection is
  // made. It is not put back here.
  if (layer->isLocked()) layer->setIsLocked(false);
  if (layer->isFrozen()) layer->setIsFrozen(false);
  layer->close();
  resbuf* filter = acutBuildList(8, name, RTNONE);
  ads_name ss;
  if (acedSSGet(L"X", nullptr, nullptr, filter, ss) == RTNORM) {
    acedCommandS(RTSTR, L"ERASE", RTPICKS, ss, RTSTR, L"", RTNONE);
    acedCommandS(RTNONE);
    acedSSFree(ss);
  }
  acutRelRb(filter);
  AcDbObjectIdArray ids;
  ids.append(layerId);
  // purge drops the id if the layer is still in use, for example by entities inside a block
  // definition or as the current layer; the layer then stays and the result is still 1.
  CurDb()->purge(ids);
  for (int i = ids.length() - 1; i >= 0; --i) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, ids[i], AcDb::kForWrite) != Acad::eOk) continue;
    obj->erase();
    obj->close();
  }
  return 1;
}

// An existing layer changes only in its lock; a missing one is made, switched on and plottable.
// The table is open for write because add needs it.
int CFuncFRAME::SetLayerLock(const TCHAR* name, bool locked) {
  AcDbLayerTable* table = nullptr;
  if (CurDb()->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) return 1;
  AcDbLayerTableRecord* layer = nullptr;
  if (table->getAt(name, layer, AcDb::kForWrite) == Acad::eOk) {
    layer->setIsLocked(locked);
    layer->close();
  } else {
    layer = new AcDbLayerTableRecord();
    layer->setName(name);
    layer->setIsOff(false);
    layer->setIsPlottable(true);
    layer->setIsLocked(locked);
    AcDbObjectId id;
    // Once added, the record belongs to the database and must be closed; a record that was refused
    // still belongs to this code and is deleted.
    if (table->add(id, layer) == Acad::eOk)
      layer->close();
    else
      delete layer;
  }
  table->close();
  return 1;
}

// Draws from 0,0 to LIMMAX, so the new limits must be set first, and the named layer must exist
// before setLayer can find it.
int CFuncFRAME::DrawPaperRect(const TCHAR* layer) {
  resbuf rb{};
  double x = 0, y = 0;
  if (acedGetVar(L"LIMMAX", &rb) == RTNORM) {
    x = rb.resval.rpoint[0];
    y = rb.resval.rpoint[1];
  }
  const AcGePoint2d corners[4] = {{0, 0}, {x, 0}, {x, y}, {0, y}};
  resbuf plinetype{};
  AcDbEntity* outline = nullptr;
  // PLINETYPE 0 asks for old-style 2D polylines; other values, or a failed read, give the
  // lightweight kind.
  if (acedGetVar(L"PLINETYPE", &plinetype) != RTNORM || plinetype.resval.rint != 0) {
    auto* pl = new AcDbPolyline();
    for (int i = 0; i < 4; ++i) pl->addVertexAt(i, corners[i]);
    pl->setClosed(true);
    outline = pl;
  } else {
    AcGePoint3dArray vertices;
    for (const AcGePoint2d& c : corners) vertices.append(AcGePoint3d(c.x, c.y, 0));
    outline = new AcDb2dPolyline(AcDb::k2dSimplePoly, vertices, 0.0, true);
  }
  // This sets colour, linetype and layer to the current ones, so it has to come before the three
  // explicit settings.
  outline->setDatabaseDefaults(CurDb());
  outline->setColorIndex(4);
  outline->setLinetype(L"CONTINUOUS");
  outline->setLayer(layer);
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, CurDb()->modelSpaceId(), AcDb::kForWrite) == Acad::eOk) {
    if (ms->appendAcDbEntity(outline) == Acad::eOk)
      outline->close();
    else
      delete outline;
    ms->close();
  } else {
    delete outline;
  }
  return 1;
}

int CFuncFRAME::Run() {
  BYTE undoAuto = 1;
  Tvx_UndoAutoOn(&undoAuto);
  Tvx_UndoNextGroupQuiet();
  resbuf* saved =
      Tvx_SaveSysVars(L"CLAYER CECOLOR CELTYPE BLIPMODE CMDECHO MENUECHO HIGHLIGHT OSMODE DIMZIN REGENMODE");
  Tvx_SetCfgCurStr(L"FreezeHilight", L"1");
  Tvx_SetCfgCurStr(L"FreezeOsmode", L"1");
  Tvx_SetShortVar(L"BLIPMODE", 0);
  Tvx_SetShortVar(L"CMDECHO", 0);
  Tvx_SetShortVar(L"MENUECHO", 0);
  Tvx_SetShortVar(L"HIGHLIGHT", 0);
  Tvx_SetOsmode(0);
  Tvx_SetShortVar(L"DIMZIN", 8);
  Tvx_SetShortVar(L"REGENMODE", 1);

  CStringArray layers;
  Tvx_GetFrameLayerNames(layers, true);
  CStringArray existing;
  bool paperSizeLocked = true;  // a layer that does not exist counts as locked
  for (int i = 0; i < layers.GetSize(); ++i) {
    // Reset for each name, as LayerState does not touch it for a missing layer.
    bool locked = true;
    if (LayerState(layers[i], &locked)) existing.Add(layers[i]);
    if (layers[i].CompareNoCase(kPaperSizeLayer) == 0) paperSizeLocked = locked;
  }

  int result = 0;
  CString templ, frameName;
  double width = 0, height = 0;
  BOOL showOutline = FALSE;
  {
    // The override lasts to the end of this block, so the module's resources are in force only for
    // the dialog. The dialog dies with it, hence the copies of its results.
    CAcModuleResourceOverride resources(Tvx_FrameInstance());
    CFrmDlg dialog(acedGetAcadFrame());
    dialog.DoModal();
    result = dialog.m_nResult;
    width = dialog.m_dWidth;
    height = dialog.m_dHeight;
    templ = dialog.m_strTemplate;
    frameName = dialog.m_strFrameName;
    showOutline = dialog.m_bShowOutline;
  }

  if (result == 1) {
    CFrmAttr attr;
    attr.m_layers.Copy(layers);
    Tvx_GetFrameBlockNames(attr.m_patterns);
    // The old definition's id is kept as well, because the reference leading to it is erased with
    // the frame layers.
    AcDbObjectId oldBlock = attr.Collect();
    // The current layer cannot be purged, so layer 0 takes over before the frame layers are
    // cleared.
    SetString(L"CLAYER", L"0");
    bool ok = true;
    for (int i = 0; ok && i < existing.GetSize(); ++i) {
      if (!ClearLayer(existing[i])) {
        acutPrintf(L"\nTvxｴﾗｰ:画層<%s>は削除できません.", static_cast<const TCHAR*>(existing[i]));
        ok = false;
      }
    }
    if (ok) ok = Tvx_PurgeFrameBlock(oldBlock);
    const double scale = GetReal(L"DIMSCALE", 1.0);
    // Paper size times scale gives drawing units: 420 x 297 at 50 makes the limits 21000 x 14850.
    const double w = width * scale, h = height * scale;
    if (ok) {
      Tvx_SetShortVar(L"LIMCHECK", 0);
      Tvx_SetPoint2dVar(L"LIMMIN", 0, 0);
      Tvx_SetPoint2dVar(L"LIMMAX", w, h);
      SetPaperView(w, h);
      if (Tvx_FileExists(templ)) {
        // The first argument leaves the database without default contents, as readDwgFile
        // requires.
        auto* side = new AcDbDatabase(false, true);
        if (side->readDwgFile(templ, AcDbDatabase::kForReadAndAllShare) != Acad::eOk) {
          acutPrintf(L"\nTvxErr:[%s]ﾌｧｲﾙの読み込みに失敗しました.", static_cast<const TCHAR*>(templ));
          ok = false;
        } else {
          double own = side->dimscale();
          if (own <= 1e-8) own = 1.0;
          // The template is already drawn at its own DIMSCALE, so only the ratio is applied: a
          // template at 10 going into a drawing at 50 grows 5 times. A value near 0 counts as 1 to
          // keep the division valid.
          AcGeMatrix3d xform = AcGeMatrix3d::scaling(scale / own, AcGePoint3d::kOrigin);
          if (CurDb()->insert(xform, side, true) != Acad::eOk) {
            acutPrintf(L"\nTvxErr:[%s]ﾌｧｲﾙの insert に失敗しました.", static_cast<const TCHAR*>(templ));
            ok = false;
          }
        }
        delete side;
      }
    }
    // The insert can bring an outline along with the template. It is removed here in every case
    // and drawn anew to the limits only when the dialog asked for it.
    if (ok && !ClearLayer(kPaperSizeLayer)) {
      acutPrintf(L"\nTvxｴﾗｰ:画層<%s>は削除できません.", kPaperSizeLayer);
      ok = false;
    }
    if (ok) {
      if (showOutline) {
        // ClearLayer unlocks and may purge this layer, so it is made again with the lock noted
        // before the dialog.
        SetLayerLock(kPaperSizeLayer, paperSizeLocked);
        DrawPaperRect(kPaperSizeLayer);
      }
      Tvx_SetPaperFrameName(frameName);
      Tvx_SetRealVar(L"DIMSCALE", scale);
      attr.Restore();
      SetPaperView(w, h);
    }
  }

  // Reached after a cancel or a failure too. The limits and DIMSCALE are not in the saved list, so
  // the new frame's values stay.
  Tvx_RestoreSysVars(saved);
  acutRelRb(saved);
  Tvx_SetCfgCurStr(L"FreezeHilight", L"0");
  Tvx_SetCfgCurStr(L"FreezeOsmode", L"0");
  acedCommandS(RTNONE);
  Tvx_UndoEndQuiet();
  acedRestoreStatusBar();
  Tvx_UndoAutoRestore(undoAuto);
  return RTNORM;
}

void Tvx_CmdFrame() {
  // Keeps the user from switching drawings during the command, which would send the remaining
  // steps to another database.
  acDocManager->disableDocumentActivation();
  auto* command = new CFuncFRAME();
  command->Run();
  delete command;
  acDocManager->enableDocumentActivation();
}
