/*
 * Carries the shape commands' results to the host: points are converted between UCS and WCS,
 * previews are drawn from a temporary polyline, and finished entities are appended to model space.
 * It also wraps system variables in typed getters and setters, groups host commands into one undo
 * step, and finds a line-type element, makes it current or gives its preview look. The integer and
 * real getters return the caller's default when the variable cannot be read or has another type.
 */
#include "draw_output.h"

#include "tvx_bind.h"
#include "tvx_colors.h"
#include "tvx_layers.h"
#include "tvx_drafting.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_sysvars.h"
#include "tvx_undo.h"

void Tvx_DrawStatus(const TCHAR* text) {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(text);
}

AcGePoint3d Tvx_DrawToWcs(const AcGePoint3d& ucs) {
  ads_point in = {ucs.x, ucs.y, ucs.z}, out;
  Tvx_UcsToWcs(out, in);
  return AcGePoint3d(out[0], out[1], out[2]);
}

AcGePoint3d Tvx_DrawToUcs(const AcGePoint3d& wcs) {
  ads_point in = {wcs.x, wcs.y, wcs.z}, out;
  Tvx_WcsToUcs(out, in);
  return AcGePoint3d(out[0], out[1], out[2]);
}

int Tvx_DrawCurrentColor() {
  resbuf rb{};
  if (Tvx_GetVar(L"CECOLOR", &rb) != RTNORM || rb.restype != RTSTR) return 256;
  // Starting at ByLayer means that BYLAYER and a null string need no branch of their own.
  int color = 256;
  if (rb.resval.rstring) {
    CString text = rb.resval.rstring;
    if (text.CompareNoCase(L"BYBLOCK") == 0)
      color = 0;
    else if (text.CompareNoCase(L"BYLAYER") != 0)
      color = _wtoi(text);
    // The string in the result buffer belongs to the caller, so it is released once the CString
    // holds its copy.
    acutDelString(rb.resval.rstring);
  }
  return color;
}

void Tvx_DrawPreviewPolyline(AcGiViewportDraw* draw, const std::vector<AcGePoint3d>& wcs, bool closed, int color,
                             AcDbObjectId linetype) {
  if (!draw || wcs.size() < 2) return;
  AcDbPolyline line(static_cast<unsigned>(wcs.size()));
  // The z of the points is dropped, because polyline vertices are 2D; the preview lies at
  // elevation 0.
  for (unsigned i = 0; i < wcs.size(); ++i) line.addVertexAt(i, AcGePoint2d(wcs[i].x, wcs[i].y));
  line.setClosed(closed);
  if (color < 0) color = Tvx_DrawCurrentColor();
  line.setColorIndex(static_cast<Adesk::UInt16>(color));
  if (linetype.isNull()) linetype = Tvx_GetCurrentLinetypeId();
  if (!linetype.isNull()) line.setLinetype(linetype);
  draw->subEntityTraits().setColor(static_cast<Adesk::UInt16>(color));
  draw->geometry().draw(&line);
}

// Takes over the entity on both paths, closing it or deleting it, so the caller must not use the
// pointer afterwards. The id is written only on success.
bool Tvx_DrawAppend(AcDbEntity* entity, AcDbObjectId* id) {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbBlockTable* table = nullptr;
  AcDbBlockTableRecord* space = nullptr;
  bool ok = false;
  if (db && db->getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
    if (table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite) == Acad::eOk) {
      // For an entity without a database this replaces the layer, colour and line type set before
      // the call with the current ones.
      if (entity->database() == nullptr) entity->setDatabaseDefaults(db);
      AcDbObjectId added;
      ok = space->appendAcDbEntity(added, entity) == Acad::eOk;
      if (ok && id) *id = added;
      space->close();
    }
    table->close();
  }
  if (ok)
    entity->close();
  else
    delete entity;
  return ok;
}

// On failure *value keeps its old content, since the result is first computed into a local. Null
// and empty texts fail without reaching the calculator.
bool Tvx_DrawCalc(const TCHAR* text, double* value) {
  TCHAR out[256] = L"";
  double v = 0;
  if (!text || !*text || !Tvx_CalcExpression(text, out, 256, &v)) return false;
  *value = v;
  return true;
}

CString Tvx_DrawRealText(double value) {
  TCHAR out[128] = L"";
  Tvx_RToS(value, -1, 10, out, 128);
  return out;
}

CString Tvx_DrawAngleText(double value) {
  TCHAR out[128] = L"";
  Tvx_AngToS(value, -1, 10, out, 128);
  return out;
}

int Tvx_DrawGetShort(const TCHAR* name, int def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT) return def;
  return rb.resval.rint;
}

void Tvx_DrawSetShort(const TCHAR* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  // The field is 16 bits wide, so the value must lie within -32768..32767.
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

double Tvx_DrawGetReal(const TCHAR* name, double def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTREAL) return def;
  return rb.resval.rreal;
}

void Tvx_DrawSetReal(const TCHAR* name, double value) {
  resbuf rb{};
  rb.restype = RTREAL;
  rb.resval.rreal = value;
  acedSetVar(name, &rb);
}

CString Tvx_DrawGetText(const TCHAR* name) {
  return Tvx_VarText(name);
}

void Tvx_DrawSetText(const TCHAR* name, const TCHAR* value) {
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<TCHAR*>(value);
  acedSetVar(name, &rb);
}

CTvxDrawStep::CTvxDrawStep() {
  // Taken before the group opens. In an empty drawing the name stays 0,0, so the first entity
  // drawn differs from it.
  if (!Tvx_EntLast(m_last)) m_last[0] = m_last[1] = 0;
  Tvx_UndoNextGroupQuiet();
}

CTvxDrawStep::~CTvxDrawStep() {
  ads_name now = {0, 0};
  // Only the last entity is compared: work that leaves it the same counts as nothing drawn, and
  // the group is taken back.
  bool drawn = Tvx_EntLast(now) && (now[0] != m_last[0] || now[1] != m_last[1]);
  if (drawn)
    Tvx_UndoEndQuiet();
  else
    Tvx_UndoGroupEndAndBack();
}

int Tvx_DrawCenterElement(bool tableInUse, const TCHAR* comboName, bool currentProps) {
  if (tableInUse) {
    CTvxLayManager finder(TVX_LAYKIND_LINETYPE, -1);
    return finder.FindEntry(comboName ? comboName : L"", TVX_LAYKIND_LINETYPE);
  }
  return currentProps ? -1 : 0;
}

bool Tvx_DrawMakeElementCurrent(CTvxLayManager& manager, int element) {
  if (element < 0) return false;
  // Load takes no argument, so the element has to be chosen through the index first.
  manager.m_nIndex = element;
  if (!manager.Load()) return false;
  manager.LoadLinetypes();
  manager.CreateLayer();
  manager.SetCurrent(-1);
  return true;
}

void Tvx_DrawElementPreview(int element, int& color, AcDbObjectId& linetype) {
  color = 7;
  linetype = AcDbObjectId();
  if (element < 0) return;
  Tvx_GetElementColorLinetype(element, color, linetype);
  // Replaces 0 (ByBlock) and 256 (ByLayer) too, while the line type just read is kept.
  if (color < 1 || color > 255) color = 7;
}
