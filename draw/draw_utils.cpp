/*
 * Gives the drawing code access to the host's view, system variables, selection, symbol tables and
 * prompt texts. The helpers in the unnamed namespace read variables with a fallback and convert
 * points between coordinate systems, and the view functions build on them. Window selection builds
 * on the view functions in turn: it reads the view, zooms out if needed, selects and zooms back.
 * The block functions look a record up by name first and open it by id afterwards. The colour
 * palette is a single shared object whose list stays empty until Init has run.
 */
#include "draw_utils.h"

#include <algorithm>
#include <cmath>

#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Accepts a short as well as a real, so an integer-valued variable is not mistaken for a failed
// read; any other type gives the default.
double RealVar(const TCHAR* name, double def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return def;
  if (rb.restype == RTREAL) return rb.resval.rreal;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  return def;
}

int ShortVar(const TCHAR* name, int def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT) return def;
  return rb.resval.rint;
}

// Leaves the output untouched on failure. Callers that ignore the result rely on this: the values
// they put in beforehand then act as defaults. A 2D point gets z 0.
bool PointVar(const TCHAR* name, ads_point out) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || (rb.restype != RTPOINT && rb.restype != RT3DPOINT)) return false;
  out[0] = rb.resval.rpoint[0];
  out[1] = rb.resval.rpoint[1];
  out[2] = rb.restype == RT3DPOINT ? rb.resval.rpoint[2] : 0.0;
  return true;
}

// The codes are those of acedTrans: 0 is the WCS, 1 the current UCS, 2 the display system of the
// current viewport. With displacement set, the input is a vector and the origins of the systems
// play no part.
int Trans(const ads_point in, int from, int to, bool displacement, ads_point out) {
  resbuf f{}, t{};
  f.restype = t.restype = RTSHORT;
  f.resval.rint = static_cast<short>(from);
  t.resval.rint = static_cast<short>(to);
  return acedTrans(in, &f, &t, displacement ? 1 : 0, out);
}

// A null id stands for a null database, a table that could not be opened and an unknown name
// alike. Only the table is opened, and it is closed again before the return.
AcDbObjectId FindBlock(const TCHAR* name, AcDbDatabase* db) {
  AcDbBlockTable* table = nullptr;
  AcDbObjectId id;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return id;
  table->getAt(name, id);
  table->close();
  return id;
}

}  // namespace

bool Tvx_AddBlockRecord(const TCHAR* name, AcDbObjectId* id) {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return false;
  auto* record = new AcDbBlockTableRecord();
  record->setName(name);
  AcDbObjectId added;
  // Until add succeeds the record belongs to this function and must be deleted. Afterwards the
  // database owns it, so it may only be closed.
  if (table->add(added, record) != Acad::eOk) {
    delete record;
    table->close();
    return false;
  }
  record->close();
  table->close();
  if (id) *id = added;
  return true;
}

bool Tvx_AppendToBlock(const TCHAR* blockName, AcDbEntity* entity, AcDbObjectId* id, AcDbDatabase* db) {
  if (!db) {
    acutPrintf(L"\nデータベースそのものがNULLです。");
    return false;
  }
  AcDbObjectId blockId = FindBlock(blockName, db);
  // A block created here stays in the drawing even if a later step fails.
  if (blockId.isNull() && !Tvx_AddBlockRecord(blockName, &blockId)) return false;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf(L"\nブロックテーブルレコードをライトでオープン出来ませんでした。");
    return false;
  }
  AcDbObjectId added;
  Acad::ErrorStatus es = block->appendAcDbEntity(added, entity);
  // The block is closed before the result is looked at, so a failed append does not leave it open.
  // In that case the entity has not entered the database and remains the caller's to delete.
  block->close();
  if (es != Acad::eOk) {
    acutPrintf(L"\nブロックテーブルレコードへ図形の追加が出来ませんでした。");
    return false;
  }
  if (id) *id = added;
  return true;
}

// VIEWSIZE gives only the height of the view; the width follows from the proportions of the
// screen. With VIEWSIZE 100 and a screen of 1600 by 800 the half height is 50 and the half width
// 100 * 1600 / 800 / 2 = 100. If SCREENSIZE cannot be read, the preset 1 by 1 gives a square view.
void Tvx_GetViewCorners(AcGePoint3d& lowerLeft, AcGePoint3d& upperRight) {
  ads_point centre = {0, 0, 0}, world = {0, 0, 0}, screen = {1, 1, 0};
  PointVar(L"VIEWCTR", centre);
  Tvx_UcsToWcs(world, centre);
  PointVar(L"SCREENSIZE", screen);
  double viewSize = RealVar(L"VIEWSIZE", 1.0);
  double halfHeight = viewSize / 2.0;
  double halfWidth = screen[1] != 0 ? viewSize * screen[0] / screen[1] / 2.0 : halfHeight;
  lowerLeft.set(world[0] - halfWidth, world[1] - halfHeight, 0);
  upperRight.set(world[0] + halfWidth, world[1] + halfHeight, 0);
}

// Takes two opposite corners in the UCS, in whichever order. The view record is a local object
// that is never added to the view table; it only carries the values to the host.
void Tvx_SetViewToRect(double x1, double y1, double x2, double y2) {
  ads_point lo = {std::min(x1, x2), std::min(y1, y2), 0}, hi = {std::max(x1, x2), std::max(y1, y2), 0};
  ads_point dlo, dhi, dir = {0, 0, 1}, wdir, target = {0, 0, 0}, wtarget;
  // The centre, height and width of a view are measured in display coordinates, hence the
  // conversion to system 2. Display corners (0,0) and (40,20) give centre (20,10), height 20 and
  // width 40.
  Trans(lo, 1, 2, false, dlo);
  Trans(hi, 1, 2, false, dhi);
  PointVar(L"VIEWDIR", dir);
  Trans(dir, 1, 0, false, wdir);
  PointVar(L"TARGET", target);
  Trans(target, 1, 0, false, wtarget);
  AcDbViewTableRecord view;
  view.setViewDirection(AcGeVector3d(wdir[0], wdir[1], wdir[2]));
  view.setCenterPoint(AcGePoint2d((dlo[0] + dhi[0]) / 2, (dlo[1] + dhi[1]) / 2));
  // A twisted view can swap the order of the converted corners, so the absolute difference is
  // needed here and for the width.
  view.setHeight(std::fabs(dhi[1] - dlo[1]));
  view.setWidth(std::fabs(dhi[0] - dlo[0]));
  // Lens length and twist are copied from the current view; otherwise the new record's own values
  // would replace them.
  view.setLensLength(RealVar(L"LENSLENGTH", 50.0));
  view.setViewTwist(RealVar(L"VIEWTWIST", 0.0));
  view.setTarget(AcGePoint3d(wtarget[0], wtarget[1], wtarget[2]));
  acedSetCurrentView(&view, nullptr);
}

void Tvx_ZoomToRect(const AcGePoint3d& lowerLeft, const AcGePoint3d& upperRight) {
  if (AcDbDatabase* db = Tvx_WorkingDatabase()) db->updateExt(true);
  Tvx_SetViewToRect(lowerLeft.x, lowerLeft.y, upperRight.x, upperRight.y);
}

int Tvx_SSGetWindowInView(double x1, double y1, double x2, double y2, const TCHAR* mode, const void* p1,
                          const void* p2, const resbuf* filter, ads_name ss) {
  AcGePoint3d viewLo, viewHi;
  Tvx_GetViewCorners(viewLo, viewHi);
  ads_point screen = {1, 1, 0};
  PointVar(L"SCREENSIZE", screen);
  // One screen pixel in drawing units: VIEWSIZE 100 on a screen 1000 pixels high gives 0.1.
  double margin = screen[1] != 0 ? RealVar(L"VIEWSIZE", 1.0) / screen[1] : 0.0;
  double lx = std::min(x1, x2) - margin, hx = std::max(x1, x2) + margin;
  double ly = std::min(y1, y2) - margin, hy = std::max(y1, y2) + margin;
  // The tolerance of 1e-6 avoids a zoom, and the two redraws it costs, when the window only
  // touches the edge of the view.
  bool zoom = lx < viewLo.x - 1e-6 || ly < viewLo.y - 1e-6 || hx > viewHi.x + 1e-6 || hy > viewHi.y + 1e-6;
  if (zoom)
    Tvx_ZoomToRect(AcGePoint3d(std::min(lx, viewLo.x), std::min(ly, viewLo.y), 0),
                   AcGePoint3d(std::max(hx, viewHi.x), std::max(hy, viewHi.y), 0));
  // The old value has to be read before the variable is set to 0. Nothing returns between here and
  // the end, so SORTENTS and the view are put back even when the selection fails, and the code of
  // acedSSGet is passed on unchanged.
  int sortents = ShortVar(L"SORTENTS", 0);
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = 0;
  acedSetVar(L"SORTENTS", &rb);
  int rc = acedSSGet(mode, p1, p2, filter, ss);
  rb.resval.rint = static_cast<short>(sortents);
  acedSetVar(L"SORTENTS", &rb);
  if (zoom) Tvx_ZoomToRect(viewLo, viewHi);
  return rc;
}

// Appends to the array without clearing it, and skips entities whose name gives no id, so fewer
// ids than the set's length may arrive. The selection set is not freed here.
void Tvx_SelSetToIds(const ads_name ss, AcDbObjectIdArray& ids) {
  Adesk::Int32 length = 0;
  if (acedSSLength(ss, &length) != RTNORM || length == 0) return;
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name entity;
    AcDbObjectId id;
    if (acedSSName(ss, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk) ids.append(id);
  }
}

// LASTPOINT is kept in UCS coordinates, so it is converted on reading and converted back in
// Tvx_SetLastPointWcs. On failure the point is unchanged.
bool Tvx_GetLastPointWcs(AcGePoint3d& point) {
  ads_point last, world;
  if (!PointVar(L"LASTPOINT", last)) return false;
  Tvx_UcsToWcs(world, last);
  point.set(world[0], world[1], world[2]);
  return true;
}

void Tvx_SetLastPointWcs(const AcGePoint3d& point) {
  ads_point world = {point.x, point.y, point.z}, ucs;
  Tvx_WcsToUcs(ucs, world);
  Tvx_SetLastPoint(ucs);
}

// Works in the XY plane and ignores z. With P1 at the origin, P0 (1,0) and P2 (0,1) the result is
// pi/2; with P0 and P2 exchanged it is 3pi/2.
double Tvx_AngleAtVertex(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2) {
  double a0 = std::atan2(p0.y - p1.y, p0.x - p1.x);
  double a2 = std::atan2(p2.y - p1.y, p2.x - p1.x);
  return Tvx_NormalizeAngle(a2 - a0, 6);
}

// P1 is overwritten, so a caller that still needs the original point must copy it first.
int Tvx_PointSide(const AcGePoint3d& p0, AcGePoint3d& p1, const AcGePoint3d& p2) {
  double angle = Tvx_NormalizeAngle(std::atan2(p2.y - p0.y, p2.x - p0.x), 6);
  ads_point origin = {p0.x, p0.y, p0.z}, point = {p1.x, p1.y, p1.z}, local;
  Tvx_RotateVector(origin, angle, point, local);
  p1.set(local[0], local[1], local[2]);
  if (std::fabs(local[1]) <= 1e-6) return 0;
  return local[1] > 0 ? -1 : 1;
}

// Without a database the result is the zero vector, which has no direction. The returned reference
// is the argument itself.
AcGeVector3d& Tvx_GetUcsNormal(AcGeVector3d& normal, AcDbDatabase* db) {
  if (!db) db = Tvx_WorkingDatabase();
  if (!db) {
    normal = AcGeVector3d::kIdentity;
    return normal;
  }
  normal = db->ucsxdir().crossProduct(db->ucsydir());
  return normal;
}

// Sends the unit vector of the angle through the conversion as a displacement. In a UCS turned by
// 30 degrees about z, angle 0 becomes 30 degrees. The result comes from atan2 and so lies between
// -pi and pi; a failed conversion returns the angle as given.
double Tvx_AngleUcsToWcs(double angle) {
  ads_point dir = {std::cos(angle), std::sin(angle), 0}, world;
  if (Trans(dir, 1, 0, true, world) != RTNORM) return angle;
  return std::atan2(world[1], world[0]);
}

void Tvx_GetTextStyleNames(CStringArray& names) {
  // Cleared before anything can fail, so an early return leaves an empty list and not the previous
  // names.
  names.RemoveAll();
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbTextStyleTable* table = nullptr;
  if (!db || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbTextStyleTableIterator* it = nullptr;
  table->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbTextStyleTableRecord* record = nullptr;
    if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* name = nullptr;
    // Records for shape files have an empty name and are left out. The name is copied into the
    // array while the record is still open, because the pointer refers to the record's own text.
    if (record->getName(name) == Acad::eOk && name && *name) names.Add(name);
    record->close();
  }
  delete it;
  table->close();
}

int Tvx_FindNoCase(const CString& text, const CStringArray& items) {
  for (INT_PTR i = 0; i < items.GetSize(); ++i)
    if (items.GetAt(i).CompareNoCase(text) == 0) return static_cast<int>(i);
  return -1;
}

int Tvx_FindLineSettingIndex(const TCHAR* name, int def) {
  CTvxLayManager manager(0, 0);
  int index = manager.FindEntry(name, 0);
  return index < 0 ? def : index;
}

void Tvx_EraseBlockIfUnused(AcDbObjectId blockId) {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForWrite) != Acad::eOk) return;
  AcDbObjectIdArray refs;
  // True asks for direct references only. One of them is enough to keep the block.
  block->getBlockReferenceIds(refs, true);
  if (refs.isEmpty()) {
    // Undo recording is switched off for the record before the erase, so the erase is not recorded
    // for undo.
    block->disableUndoRecording(true);
    block->erase();
  }
  block->close();
}

void Tvx_EraseNamedBlockIfUnused(const TCHAR* name, AcDbDatabase* db) {
  if (!db) return;
  AcDbObjectId id = FindBlock(name, db);
  if (!id.isNull()) Tvx_EraseBlockIfUnused(id);
}

void Tvx_GetCurScaleText(CString& text) {
  TCHAR value[256] = L"";
  if (Tvx_GetCfgCurStr(L"TvxCurSc", value, L"") && value[0]) text = value;
}

// For example, "Point [Arc(A)/Undo(U)] <1>:" first loses "<1>", then becomes "Point (U)" and
// finally "Point(U)". The work is done on a copy and stored last, so both arguments may be the
// same string.
CString& Tvx_PromptKey(CString& out, const CString& prompt) {
  CString text = prompt;
  for (;;) {
    int open = text.Find(L'<');
    int close = open < 0 ? -1 : text.Find(L'>', open);
    if (close < 0) break;
    text.Delete(open, close - open + 1);
  }
  for (int open = text.Find(L'['); open >= 0; open = text.Find(L'[')) {
    int close = text.Find(L']');
    int from = std::max(0, close - 3);
    // Without a "]", or with the "[" among the three characters, the list has no usable end.
    if (close < 0 || text.Mid(from, close - from).Find(L'[') >= 0) {
      text = text.Left(open);
      break;
    }
    // What follows the "]" is dropped. Neither of the joined pieces contains a "[", so the loop
    // ends after this round.
    text = text.Left(open) + text.Mid(from, close - from);
  }
  // Handles a "]" that is left without a "[" after it: only the three characters before it remain,
  // or fewer near the start of the text.
  int close = text.Find(L']');
  if (close >= 0) {
    int from = std::max(0, close - 3);
    text = text.Mid(from, close - from);
  }
  text.Remove(L' ');
  text.Remove(L':');
  out = text;
  return out;
}

bool Tvx_CursorEventPending() {
  MSG msg;
  return ::PeekMessageW(&msg, adsw_acadDocWnd(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE) != FALSE;
}

CTvxColorPalette::CTvxColorPalette() {
  if (HWND main = adsw_acadMainWnd()) {
    HDC dc = ::GetDC(main);
    m_bPaletteDevice = dc && (::GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
    if (dc) ::ReleaseDC(main, dc);
  }
}

CTvxColorPalette::~CTvxColorPalette() = default;

void CTvxColorPalette::Init(CWnd*) {
  m_colors.RemoveAll();
  // Colour i is stored at index i - 1, so colour 1 is at 0 and colour 255 at 254.
  for (int i = 1; i < 256; ++i) m_colors.Add(acedGetRGB(i));
  // Displays here are true colour: the list is what the hatch dialog draws from.
  m_bHasPalette = false;
}

CTvxColorPalette& Tvx_ColorPalette() {
  static CTvxColorPalette palette;
  return palette;
}
