#include "ed/gitextengine.h"

#include "db/db.h"
#include "ge/text_metrics.h"

Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& style, const AcDbObjectId& styleId) {
  AcDbTextStyleTableRecord* record = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(record, styleId, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  const ACHAR* text = nullptr;
  if (record->getName(text) == Acad::eOk) style.setStyleName(text);
  if (record->fileName(text) == Acad::eOk) style.setFileName(text);
  if (record->bigFontFileName(text) == Acad::eOk) style.setBigFontFileName(text);
  style.setXScale(record->xScale());
  style.setObliquingAngle(record->obliquingAngle());
  style.setVertical(record->isVertical());
  record->close();
  return Acad::eOk;
}

namespace {

class Engine : public AcGiTextEngine {
 public:
  void tessellate(const AcGiTextStyle&, const ACHAR* text, int length, bool raw,
                  AcGiTextPolylineFn polyline) override {
    if (!text || !polyline) return;
    std::wstring s = length < 0 ? std::wstring(text) : std::wstring(text, static_cast<size_t>(length));
    if (!raw) s = tvxge::DisplayedText(s);
    for (const tvxge::TextBox& box : tvxge::CharacterBoxes(s, 1.0, 1.0)) {
      const double x0 = box.lowerLeft.x, y0 = box.lowerLeft.y, x1 = box.upperRight.x, y1 = box.upperRight.y;
      const AcGePoint3d outline[5] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
      if (!polyline(5, outline)) return;
    }
  }
};

}  // namespace

AcGiTextEngine* AcGiTextEngine::create() {
  return new Engine;
}
