#include "tvx_leaderpreview.h"

#include "cdrag.h"
#include "tvx_settings.h"

namespace {

int ReadShortVar(const wchar_t* name, int def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return def;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return static_cast<int>(rb.resval.rlong);
  if (rb.restype == RTSTR && rb.resval.rstring) acutDelString(rb.resval.rstring);
  return def;
}

CString ReadTextVar(const wchar_t* name) {
  resbuf rb{};
  CString text;
  if (acedGetVar(name, &rb) != RTNORM) return text;
  if (rb.restype == RTSTR && rb.resval.rstring) {
    text = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  return text;
}

void DrawParts(AcGiWorldDraw* draw, const AcDbEntity* entity, int colour, int depth) {
  AcArray<AcDbEntity*> parts;
  if (entity->explode(parts) != Acad::eOk) return;
  for (int i = 0; i < parts.length(); ++i) {
    AcDbEntity* part = parts[i];
    if (AcDbBlockReference::cast(part) && depth < 8) {
      DrawParts(draw, part, colour, depth + 1);
    } else {
      draw->subEntityTraits().setColor(static_cast<Adesk::UInt16>(colour));
      draw->geometry().draw(part);
    }
    delete part;
  }
}

}  // namespace

int Tvx_DimLinePreviewColour() {
  int colour = ReadShortVar(L"DIMCLRD", 0);
  if (colour == 0) return Tvx_GetCfgCmnInt(L"TvxLineType/Col004", 7);
  if (colour > 256) {
    CString current = ReadTextVar(L"CECOLOR");
    int value = _wtoi(current.GetString());
    return value > 0 && value <= 256 ? value : 256;
  }
  return colour;
}

void CDrag::AppendExplodedParts(AcGiWorldDraw* draw, const AcDbEntity* entity, int colourMode, int colour) {
  if (!draw || !entity) return;
  DrawParts(draw, entity, colourMode == 1 ? colour : Tvx_DimLinePreviewColour(), 0);
}

void Tvx_DrawLeaderPreview(AcGiWorldDraw* draw, const AcGePoint3dArray& vertices) {
  if (!draw || vertices.length() < 2) return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLeader leader;
  leader.setDatabaseDefaults(db);
  for (int i = 0; i < vertices.length(); ++i) leader.appendVertex(vertices[i]);
  CString arrow = ReadTextVar(L"DIMLDRBLK");
  if (!arrow.IsEmpty()) leader.setDimldrblk(arrow.GetString());
  AcCmColor colour;
  colour.setColorIndex(static_cast<Adesk::UInt16>(Tvx_DimLinePreviewColour()));
  leader.setDimclrd(colour);
  if (db) {
    leader.setDimscale(db->dimscale());
    leader.setDimasz(db->dimasz());
  }
  leader.setDimlwd(static_cast<AcDb::LineWeight>(ReadShortVar(L"DIMLWD", -2)));
  CDrag::AppendExplodedParts(draw, &leader, 0);
}
