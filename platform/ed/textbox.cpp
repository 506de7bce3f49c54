#include "ed/textbox.h"

#include <string>

#include "db/db.h"
#include "ed/docs.h"
#include "ed/sysvars.h"
#include "ge/text_metrics.h"

namespace {

// The width factor of a text style of the current drawing; 1 when there is none of that name.
double StyleWidthFactor(const std::wstring& name) {
  AcApDocument* doc = acDocManager->curDocument();
  AcDbDatabase* db = doc ? doc->database() : nullptr;
  AcDbTextStyleTable* table = nullptr;
  if (!db || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) return 1.0;
  double factor = 1.0;
  AcDbTextStyleTableRecord* style = nullptr;
  if (table->getAt(name.c_str(), style, AcDb::kForRead) == Acad::eOk) {
    if (style->xScale() > 0) factor = style->xScale();
    style->close();
  }
  table->close();
  return factor;
}

}  // namespace

int acedTextBox(const resbuf* args, ads_point pt1, ads_point pt2) {
  if (!pt1 || !pt2) return RTERROR;
  const wchar_t* text = nullptr;
  double height = tvx_sysvar_real(L"TEXTSIZE", 2.5);
  std::wstring style = tvx_sysvar_string(L"TEXTSTYLE");
  double width = -1.0;
  for (const resbuf* rb = args; rb; rb = rb->rbnext) {
    if (rb->restype == 1 && rb->resval.rstring) text = rb->resval.rstring;
    if (rb->restype == 40) height = rb->resval.rreal;
    if (rb->restype == 7 && rb->resval.rstring) style = rb->resval.rstring;
    if (rb->restype == 41) width = rb->resval.rreal;
  }
  if (!text) return RTERROR;
  if (width <= 0) width = StyleWidthFactor(style);
  tvxge::TextBox box = tvxge::SingleLineTextBox(text, height, width);
  pt1[0] = box.lowerLeft.x;
  pt1[1] = box.lowerLeft.y;
  pt1[2] = 0.0;
  pt2[0] = box.upperRight.x;
  pt2[1] = box.upperRight.y;
  pt2[2] = 0.0;
  return RTNORM;
}
