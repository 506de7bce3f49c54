/*
 * Gathers what a welding symbol needs from the working drawing before it is laid out. Block,
 * layer, line type and text style lookups try the drawing first and then fall back to creating,
 * loading or substituting something, so callers mostly get a usable id or value instead of an
 * error. Weld_ResolveLineProperties is the largest user: it settles the layer first, because the
 * layer getters then supply the values behind BYLAYER and BYBLOCK. Text measurement works on a
 * temporary text entity and feeds the fillet contour width. Every record opened here is closed
 * before the function returns.
 */
#include "weld_helpers.h"

#include <cmath>
#include <cwchar>

#include "db/dxfitem.h"
#include "tvx_colors.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"
#include "tvx_symtab.h"
#include "weld_info.h"

namespace {

AcDbDatabase* WorkingDb() {
  return acdbHostApplicationServices()->workingDatabase();
}

// Gives a null id without a drawing, when the variable cannot be read, or when its value is not an
// object id.
AcDbObjectId HeaderId(AcDbDatabase* db, const TCHAR* name) {
  TvxDxfItem item;
  if (!db || !db->tvxGetHeaderVar(name, item) || item.kind != TvxDxfItem::kId) return AcDbObjectId();
  return item.id;
}

constexpr double kTol = 1e-6;
const double kSqrt2 = std::sqrt(2.0);

AcGePoint3d Polar(const AcGePoint3d& from, double degrees, double distance) {
  double a = degrees * M_PI / 180.0;
  return AcGePoint3d(from.x + distance * std::cos(a), from.y + distance * std::sin(a), 0);
}

}  // namespace

// Sets DIMBLK to the wanted arrow for a moment, so that the host turns the name into a block, and
// reads back the name of that block.
CString Tvx_LoadArrowBlock(const TCHAR* arrowName) {
  CString given(arrowName ? arrowName : L"");
  AcDbDatabase* db = WorkingDb();
  TvxDxfItem kept;
  if (!db || !db->tvxGetHeaderVar(L"DIMBLK", kept)) return given;
  resbuf value;
  value.restype = RTSTR;
  value.resval.rstring = const_cast<ACHAR*>(given.GetString());
  value.rbnext = nullptr;
  // DIMBLK is put back on the failure path as well, so the user's setting survives either way.
  if (acedSetVar(L"DIMBLK", &value) != RTNORM) {
    db->tvxSetHeaderVar(L"DIMBLK", kept);
    return given;
  }
  // The id has to be read before the next line restores DIMBLK; afterwards the variable refers to
  // the old arrow again.
  AcDbObjectId arrowId = HeaderId(db, L"DIMBLK");
  db->tvxSetHeaderVar(L"DIMBLK", kept);
  ACHAR* name = nullptr;
  if (Tvx_GetRecordName(name, arrowId) != Acad::eOk || !name) return given;
  CString result(name);
  // The record name is a separately allocated string, so it is copied into the CString first and
  // then released.
  acutDelString(name);
  return result;
}

AcDbObjectId Tvx_FindOrLoadBlock(const TCHAR* blockName) {
  AcDbObjectId id;
  AcDbDatabase* db = WorkingDb();
  if (!db) return id;
  if (Tvx_GetBlockId(id, blockName, db) == Acad::eOk) return id;
  TCHAR path[400];
  CString file = CString(blockName) + L".dwg";
  if (acedFindFile(file, path, 400) == RTNORM) {
    Tvx_InsertDwgAsBlock(path);
    // The insert reports no result, so a second lookup tells whether the block now exists. If not,
    // control falls through to DIMLDRBLK.
    if (Tvx_GetBlockId(id, blockName, db) == Acad::eOk) return id;
  }
  return HeaderId(db, L"DIMLDRBLK");
}

void Tvx_InsertDwgAsBlock(const TCHAR* path) {
  CString name(path ? path : L"");
  // ReverseFind gives -1 for a missing separator, so a bare file name is kept whole by Mid(0). For
  // "sub/arrow.dwg" slash is 3, Mid(4) gives "arrow.dwg", dot is 5 and the block name becomes
  // "arrow".
  int slash = std::max(name.ReverseFind(L'\\'), name.ReverseFind(L'/'));
  name = name.Mid(slash + 1);
  int dot = name.ReverseFind(L'.');
  if (dot > 0) name = name.Left(dot);
  AcDbDatabase* db = WorkingDb();
  AcDbObjectId id;
  if (!db || name.IsEmpty() || Tvx_GetBlockId(id, name, db) == Acad::eOk) return;
  // The source database is built without default contents, as readDwgFile requires, and without a
  // document. It belongs to this function and is deleted whether or not the read succeeds.
  auto* source = new AcDbDatabase(false, true);
  if (source->readDwgFile(path, AcDbDatabase::kForReadAndAllShare) == Acad::eOk) db->insert(id, name, source, true);
  delete source;
}

// On failure the output is left untouched and false is returned, so the caller has to provide a
// fallback; the two getters below do the same.
bool Tvx_GetLayerColor(AcDbObjectId layerId, AcCmColor& colour) {
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk) return false;
  colour = layer->color();
  layer->close();
  return true;
}

bool Tvx_GetLayerLinetype(AcDbObjectId layerId, AcDbObjectId& linetypeId) {
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk) return false;
  linetypeId = layer->linetypeObjectId();
  layer->close();
  return true;
}

bool Tvx_GetLayerLineWeight(AcDbObjectId layerId, int& lineWeight) {
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk) return false;
  lineWeight = layer->lineWeight();
  layer->close();
  return true;
}

namespace {

// Reads one field of a numbered line-type element: field "Lay" with index 7 reads
// "TvxLineType/Lay007".
CString ElementSetting(const TCHAR* field, int index, const TCHAR* def) {
  CString key;
  key.Format(L"TvxLineType/%s%03d", field, index);
  TCHAR text[256];
  Tvx_GetCfgCmnStr(key, text, def);
  return text;
}

// An unspecified weight ("(無指定)") draws the weld symbol with the default weight.
int LineWeightOfText(const CString& text) {
  int weight = Tvx_LineWeightFromText(text);
  return weight == -100 ? -3 : weight;
}

// Compares by record name, ignoring case. A name that cannot be read counts as neither, so the
// line type is then kept as it is.
bool IsByLayerOrBlock(AcDbObjectId linetypeId) {
  ACHAR* name = nullptr;
  if (Tvx_GetRecordName(name, linetypeId) != Acad::eOk || !name) return false;
  CString n(name);
  acutDelString(name);
  return n.CompareNoCase(L"ByLayer") == 0 || n.CompareNoCase(L"ByBlock") == 0;
}

}  // namespace

// Works in two stages: first the element's own values, or the drawing's current ones, then the
// layer's values for whatever is BYLAYER or BYBLOCK. Without a drawing, out is not changed.
void Weld_ResolveLineProperties(const CWeldSettings& settings, bool resolve, WeldLineProperties& out) {
  AcDbDatabase* db = WorkingDb();
  if (!db) return;
  CTvxLayManager manager(TVX_LAYKIND_LINETYPE, -1);
  int e = manager.FindEntry(settings.Text(CWeldSettings::kLineTypeName), TVX_LAYKIND_LINETYPE);
  if (e < 0) {
    out.layer = db->clayer();
    out.color = db->cecolor();
    out.linetype = db->celtype();
    out.lineWeight = db->celweight();
  } else {
    CString layer = ElementSetting(L"Lay", e, L"*");
    // The current layer stands unless the element names another one that can be found or created;
    // "*" keeps the current one.
    out.layer = db->clayer();
    if (layer != L"*") {
      AcDbObjectId id;
      Acad::ErrorStatus es = Tvx_FindLayerId(id, layer, db);
      // Only a missing layer is created. The lookup is then repeated to get its id, and any other
      // error keeps the current layer.
      if (es == Acad::eKeyNotFound) {
        Tvx_CreateElementLayer(e);
        es = Tvx_FindLayerId(id, layer, db);
      }
      if (es == Acad::eOk) out.layer = id;
    }
    out.color.setColorIndex(static_cast<Adesk::UInt16>(Tvx_ColorNameToIndex(ElementSetting(L"Col", e, L"0"))));
    CString linetype = ElementSetting(L"Lin", e, L"*");
    out.linetype = db->celtype();
    if (linetype != L"*") {
      AcDbObjectId id;
      Acad::ErrorStatus es = Tvx_FindLinetypeId(id, linetype, db);
      if (es == Acad::eKeyNotFound) {
        // A line type the drawing lacks is loaded from the element's own file and looked up again;
        // if the load fails, the current line type stays.
        CString file = ElementSetting(L"Fnm", e, L"*");
        es = acdbLoadLineTypeFile(linetype, file, db) == Acad::eOk ? Tvx_FindLinetypeId(id, linetype, db)
                                                                   : Acad::eKeyNotFound;
      }
      if (es == Acad::eOk) out.linetype = id;
    }
    out.lineWeight = LineWeightOfText(ElementSetting(L"Wat", e, L"0"));
  }

  if (!Tvx_GetLayerColor(out.layer, out.layerColor)) out.layerColor = db->cecolor();
  if (resolve && (out.color.isByBlock() || out.color.isByLayer())) out.color = out.layerColor;
  // The getter overwrites out.linetype itself when it succeeds, so the assignment below runs only
  // when the layer cannot be read.
  if (resolve && IsByLayerOrBlock(out.linetype) && !Tvx_GetLayerLinetype(out.layer, out.linetype))
    out.linetype = db->celtype();
  // -1 is BYLAYER, -2 BYBLOCK and -3 the default weight. If the layer cannot be read, a weight of
  // 25 is used for the layer too, while -1 becomes -3. This must precede the next step, which
  // copies the layer's weight.
  if (!Tvx_GetLayerLineWeight(out.layer, out.layerLineWeight))
    out.layerLineWeight = (out.lineWeight == -1 || out.lineWeight == -2) ? -3 : out.lineWeight;
  if (resolve && (out.lineWeight == -1 || out.lineWeight == -2)) out.lineWeight = out.layerLineWeight;
}

AcDbObjectId Tvx_FindOrCloneTextStyle(const TCHAR* name) {
  AcDbDatabase* db = WorkingDb();
  if (!db) return AcDbObjectId();
  AcDbTextStyleTable* table = nullptr;
  if (db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
  AcDbObjectId id;
  bool found = table->getAt(name, id) == Acad::eOk;
  table->close();
  // A style that is a shape file or cannot be opened does not return here, and the cloning below
  // is tried instead.
  if (found) {
    AcDbTextStyleTableRecord* style = nullptr;
    if (acdbOpenObject(style, id, AcDb::kForRead) == Acad::eOk) {
      bool shape = style->isShapeFile();
      style->close();
      if (!shape) return id;
    }
  }
  AcDbTextStyleTableRecord* current = nullptr;
  if (acdbOpenObject(current, db->textstyle(), AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
  auto* copy = AcDbTextStyleTableRecord::cast(current->clone());
  current->close();
  if (!copy) return AcDbObjectId();
  AcDbObjectId newId;
  // The table is opened for writing only once the copy has accepted the name, so a refused name
  // leaves no table open.
  if (copy->setName(name) != Acad::eOk || db->getTextStyleTable(table, AcDb::kForWrite) != Acad::eOk) {
    delete copy;
    return AcDbObjectId();
  }
  Acad::ErrorStatus es = table->add(newId, copy);
  table->close();
  // Until add succeeds the copy belongs to this function and must be deleted; afterwards the
  // database owns it and it is only closed.
  if (es != Acad::eOk) {
    delete copy;
    return AcDbObjectId();
  }
  copy->close();
  return newId;
}

bool Tvx_GetTextStyleWidth(AcDbObjectId styleId, double& widthFactor) {
  AcDbTextStyleTableRecord* style = nullptr;
  if (acdbOpenObject(style, styleId, AcDb::kForRead) != Acad::eOk) return false;
  widthFactor = style->xScale();
  style->close();
  return true;
}

namespace {

// The probe is never added to the drawing, so measuring leaves no entity behind.
bool TextExtents(const CString& text, AcDbObjectId styleId, double height, double widthFactor, AcDbExtents& ext) {
  AcDbText probe(AcGePoint3d(0, 0, 0), text, styleId, height, 0);
  probe.setWidthFactor(widthFactor);
  return probe.getGeomExtents(ext) == Acad::eOk;
}

}  // namespace

void Tvx_MeasureText(const TCHAR* text, AcDbObjectId styleId, double height, double widthFactor,
                     AcGePoint3d& minPoint, AcGePoint3d& maxPoint) {
  minPoint = maxPoint = AcGePoint3d(0, 0, 0);
  CString s(text ? text : L"");
  if (s.IsEmpty()) return;
  AcDbExtents e1, e2;
  if (!TextExtents(s, styleId, height, widthFactor, e1)) return;
  // Blanks at either end count in the width: measure them as visible characters.
  if (s[0] == L' ') s.SetAt(0, L'[');
  if (s[s.GetLength() - 1] == L' ') s.SetAt(s.GetLength() - 1, L'[');
  if (!TextExtents(s, styleId, height, widthFactor, e2)) e2 = e1;
  // The heights come from the first measurement, since a substituted bracket may reach beyond the
  // real characters.
  minPoint = AcGePoint3d(0, e1.minPoint().y, 0);
  maxPoint = AcGePoint3d(e2.maxPoint().x, e1.maxPoint().y, 0);
}

double Tvx_TextWidth(const TCHAR* text, AcDbObjectId styleId, double height, double widthFactor) {
  AcGePoint3d lo, hi;
  Tvx_MeasureText(text, styleId, height, widthFactor, lo, hi);
  return hi.x - lo.x;
}

// Takes the rightmost reach of the symbol, its contour mark and its finishing text, measured from
// the origin along x. The mark sits on a 45 degree line from the origin. An empty or unknown
// contour name gives H * 5 / 6.
double Weld_FilletContourWidth(double H, const TCHAR* contour, const TCHAR* finish, AcDbObjectId styleId,
                               double widthFactor, double textHeight, double g, double sideGap) {
  double base = H * 5 / 6;
  CString name(contour ? contour : L"");
  if (name.IsEmpty() || name == L"なし") return base;
  bool hasFinish = finish && finish[0];
  double tw = hasFinish ? Tvx_TextWidth(finish, styleId, textHeight, widthFactor) : 0;
  double textEnd = 0;
  double a = base / kSqrt2, L = H * 8 / 6;
  AcGePoint3d O(0, 0, 0);
  double m = 0;
  if (name == L"平ら" || name == L"凸") {
    // With H = 6 and g = 1, base is 5, a is 3.54 and L is 8. P1.x is 3.21, and half the mark adds
    // 2.83, so m is 6.04 and exceeds base.
    AcGePoint3d P1 = Polar(O, 45, a + g);
    m = Polar(P1, -45, L / 2).x;
    if (hasFinish) {
      // L / kSqrt2 - L / 2 is the height of a quarter arc over a chord of length L, so text beside
      // the convex mark starts that much further out.
      double reach = name == L"平ら" ? a + 2 * g : L / kSqrt2 - L / 2 + 2 * g + a;
      textEnd = Polar(O, 45, reach).x + tw;
    }
  } else if (name == L"凹") {
    // The chord is moved out by the arc height w, which leaves room for the arc to bow back
    // towards the symbol.
    double w = L / kSqrt2 - L / 2;
    AcGePoint3d P1 = Polar(O, 45, w + a + g);
    m = Polar(P1, -45, L / 2).x;
    if (hasFinish) textEnd = Polar(O, 45, 2 * g + a + w).x + tw;
  } else if (name == L"止端") {
    m = (a + g + H) / kSqrt2;
    // The text counts only when the mark does not already clear the text height and gaps. With H =
    // 6, g = 1, text height 3 and side gap 1, m is 7.45 against 5, so it is left out.
    if (hasFinish && m - (textHeight + sideGap + g) <= kTol) textEnd = Polar(O, 45, a + H + 2 * g).x + tw;
  } else if (name == L"同一") {
    double px = H * 0.75 / 6 + a + g + H * 7.5 / 6, py = -H * 3.75 / 6;
    // This is the x coordinate of the point (px, py) turned by 45 degrees about the origin.
    m = px * std::cos(M_PI / 4) - py * std::sin(M_PI / 4);
  }
  if (m - base >= kTol) base = m;
  return textEnd - base >= kTol ? textEnd : base;
}
