/*
 * Looks up line types in a drawing's tables, draws a preview line, reads the preview colour and
 * evaluates typed arithmetic. The line-type functions open a table or record for read and close it
 * before they return, so a caller never inherits an open object. The current line type is found in
 * two steps, first CELTYPE and then, for ByLayer, the current layer through LayerLinetype. No
 * state is kept between calls.
 */
#include "tvx_drafting.h"

#include <cwchar>
#include <vector>

#include "tvx_curvepick.h"
#include "tvx_settings.h"

namespace {

// Limit for an expression after the rewrite, terminator included: 1023 characters pass, 1024 are
// refused.
constexpr size_t kCalTextLen = 1024;

// The null id when the layer does not open. The id is copied out before close, after which the
// record must not be used.
AcDbObjectId LayerLinetype(AcDbObjectId layerId) {
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk || !layer) return AcDbObjectId();
  AcDbObjectId id = layer->linetypeObjectId();
  layer->close();
  return id;
}

}  // namespace

int Tvx_LinetypeExists(const TCHAR* name, AcDbDatabase* db) {
  if (!db || !name) return 0;
  AcDbLinetypeTable* table = nullptr;
  if (db->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk || !table) return 0;
  bool has = table->has(name);
  table->close();
  return has ? 1 : 0;
}

Acad::ErrorStatus Tvx_GetLinetypeIdInDb(AcDbObjectId* id, const TCHAR* name, AcDbDatabase* db) {
  if (!db) return Acad::eNullHandle;
  AcDbLinetypeTable* table = nullptr;
  Acad::ErrorStatus es = db->getLinetypeTable(table, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcDbObjectId found;
  // A null name is looked up as the empty text, so the table itself supplies the error status.
  es = table->getAt(name ? name : L"", found);
  table->close();
  if (es == Acad::eOk && id) *id = found;
  return es;
}

AcDbObjectId Tvx_GetCurrentLinetypeId() {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  if (!db) return AcDbObjectId();
  AcDbObjectId celtype = db->celtype();
  AcDbLinetypeTableRecord* record = nullptr;
  if (acdbOpenObject(record, celtype, AcDb::kForRead) != Acad::eOk || !record) return celtype;
  const ACHAR* name = nullptr;
  // The name points into the open record, so the comparison has to come before close.
  bool named = record->getName(name) == Acad::eOk && name;
  bool byLayer = named && _wcsicmp(name, L"ByLayer") == 0;
  record->close();
  if (!byLayer) return celtype;
  return LayerLinetype(db->clayer());
}

void Tvx_DrawPreviewXline(AcGiWorldDraw* draw, const AcGePoint3d& p1, const AcGePoint3d& p2, int color,
                          AcDbObjectId linetype) {
  // A zero vector has no direction to normalise, hence the test before normal() is used.
  AcGeVector3d dir = p2 - p1;
  if (!draw || dir.isZeroLength()) return;
  AcDbXline xline;
  xline.setBasePoint(p1);
  xline.setUnitDir(dir.normal());
  xline.setColorIndex(static_cast<Adesk::UInt16>(color), true);
  if (!linetype.isNull()) xline.setLinetype(linetype, true);
  draw->subEntityTraits().setColor(static_cast<Adesk::UInt16>(color));
  draw->geometry().draw(&xline);
}

int Tvx_GetPrevCL(int* color, int* flag) {
  int c = Tvx_GetCfgCmnInt(L"TvxPrevCL", 1);
  if (color) *color = c;
  // The flag only tells the two ranges apart: 7 gives flag 0, while 300 gives flag 256 with the
  // colour still 300.
  if (flag) *flag = c >= 256 ? 256 : 0;
  return c;
}

int Tvx_EntityKindBit(AcDbObjectId id, int mask) {
  return Tvx_MatchKindById(id, mask);
}

int Tvx_EvalCalText(const TCHAR* text, TCHAR* out, size_t size, double* value) {
  // A one-digit literal grows from one character to three ("2" to "2.0"), so three times the
  // source length covers the worst case: "2*3" gets 3 * 3 + 1024 = 1033 characters.
  const TCHAR* source = text ? text : L"";
  // Room for every literal to grow by ".0": a longer result than the buffer is then seen whole.
  std::vector<TCHAR> rewritten(std::wcslen(source) * 3 + kCalTextLen);
  Tvx_CalcRewrite(source, rewritten.data(), rewritten.size());
  // Tested before the calculator runs; on this path neither out nor value is written.
  if (std::wcslen(rewritten.data()) >= kCalTextLen) {
    acutPrintf(L"\n式が間違っています");
    return 0;
  }
  return Tvx_CalcExpression(rewritten.data(), out, size, value) ? 1 : 0;
}
