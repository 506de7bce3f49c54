/*
 * Styles dimensions and the members of chamfer annotations by kind. The kind picks a line-type
 * element, whose layer, line type and colour are gathered from the settings into one record and
 * then set on each open entity. Colours and line types that a setting leaves open are taken from
 * the dimension style or the leader. The three leader queries open the leader and its style for
 * read themselves, so a caller must not hold the leader open for write at that moment.
 */
#include "tvx_dimprops.h"

#include "db/dbdim.h"
#include "tvx_layers.h"
#include "tvx_settings.h"

namespace {

// Only the value 1 switches marking on; a setting of 2 counts as off.
bool MarkingOn() {
  return Tvx_GetCfgCmnInt(L"UseNotScaleDim", 0) == 1;
}

bool IsLive(AcDbObjectId id) {
  return !id.isNull() && !id.isErased();
}

// 0 is ByBlock and 256 is ByLayer, so both pass. The check has to come before the cast to UInt16,
// which would turn the "unset" value -1 into 65535.
bool IsColorIndex(int value) {
  return value >= 0 && value <= 256;
}

AcCmColor IndexColor(int index) {
  AcCmColor color;
  color.setColorIndex(static_cast<Adesk::UInt16>(index));
  return color;
}

// "NotScaleDimColorT" for not-to-scale, "GisyakuDimColorT" for fake dimensions.
int KindTextColor(int kind) {
  // An unset colour comes back as -1, which fails the range tests of the callers and sends them to
  // the dimension style's colour.
  return Tvx_GetCfgCmnInt(kind == TVX_DIMKIND_FAKE ? L"GisyakuDimColorT" : L"NotScaleDimColorT", -1);
}

// The number is padded to three digits: element 6 reads "TvxLineType/Lin006".
CString ElementLinetype(int element) {
  CString key;
  key.Format(L"TvxLineType/Lin%03d", element);
  TCHAR value[256] = L"";
  Tvx_GetCfgCmnStr(key, value, L"*");
  return CString(value);
}

int ElementColor(int element) {
  CString key;
  key.Format(L"TvxLineType/Col%03d", element);
  return Tvx_GetCfgCmnInt(key, -1);
}

// What a kind's element gives its members: layer (null when none), line type ("*" when unset) and
// colour number (applied only when 0 to 256).
struct ElementStyle {
  AcDbObjectId layer;
  CString linetype;
  int color = -1;
};

// The element's line types are loaded before a caller sets one by name, since setLinetype accepts
// only a name that the drawing already has.
ElementStyle LoadElementStyle(int element) {
  ElementStyle style;
  Tvx_GetElementLayerId(&style.layer, element);
  Tvx_LoadElementLinetypes(element);
  style.linetype = ElementLinetype(element);
  style.color = ElementColor(element);
  return style;
}

// A null or erased layer and the line type "*" leave the entity's own value in place.
void ApplyLayerAndLinetype(AcDbEntity* entity, const ElementStyle& style) {
  if (IsLive(style.layer)) entity->setLayer(style.layer, true);
  if (style.linetype != L"*") entity->setLinetype(style.linetype, true);
}

// A style record of a leader, opened for read with the leader; false when either does not open.
template <class F>
bool WithLeaderStyle(AcDbObjectId leaderId, F&& use) {
  // Both objects stay open only while the callback runs. It must not close them or keep their
  // pointers, and its return value becomes the result.
  AcDbLeader* leader = nullptr;
  if (acdbOpenObject(leader, leaderId, AcDb::kForRead) != Acad::eOk) return false;
  AcDbDimStyleTableRecord* style = nullptr;
  if (acdbOpenObject(style, leader->dimensionStyle(), AcDb::kForRead) != Acad::eOk) {
    leader->close();
    return false;
  }
  bool result = use(leader, style);
  style->close();
  leader->close();
  return result;
}

bool EntityColor(AcDbObjectId id, AcCmColor* color) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  *color = entity->color();
  entity->close();
  return true;
}

// With marking off, the ordinary element serves as the fallback for every kind.
int MarkedElement(int kind) {
  return MarkingOn() ? Tvx_DimKindElement(kind) : kTvxDimLine;
}

bool IsHalfWidthNumberChar(wchar_t c) {
  return (c >= L'0' && c <= L'9') || c == L'.';
}

}  // namespace

int Tvx_DimKindElement(int kind) {
  if (kind == TVX_DIMKIND_FAKE) return kTvxFakeDimLine;
  if (kind == TVX_DIMKIND_NOTSCALE) return kTvxNotScaleDimLine;
  return kTvxDimLine;
}

// The work needs write access. A dimension opened for read is upgraded and put back at the end,
// and one that cannot be upgraded is left unchanged.
void Tvx_ApplyDimElementStyle(AcDbDimension* dimension, bool notScale) {
  if (!dimension || !MarkingOn()) return;
  bool upgraded = false;
  if (!dimension->isWriteEnabled()) {
    if (dimension->upgradeOpen() != Acad::eOk) return;
    upgraded = true;
  }
  ACHAR* overrideText = dimension->dimensionText();
  std::wstring text = overrideText ? overrideText : L"";
  Tvx_DelBuffer(overrideText);
  int kind = notScale ? TVX_DIMKIND_NOTSCALE : TVX_DIMKIND_NORMAL;
  // An override "120" makes the kind fake even with notScale true, so element 7 applies. "<>"
  // stands for the measured value, so "<> H7" keeps the kind chosen above, as does an empty
  // override.
  if (!text.empty() && text.find(L"<>") == std::wstring::npos) kind = TVX_DIMKIND_FAKE;

  ElementStyle style = LoadElementStyle(Tvx_DimKindElement(kind));
  if (IsColorIndex(style.color)) dimension->setColorIndex(static_cast<Adesk::UInt16>(style.color), true);
  ApplyLayerAndLinetype(dimension, style);

  // An ordinary dimension gets -1 and so takes the style's DIMCLRT. That also replaces a marking
  // colour it received earlier as another kind.
  int textColor = kind == TVX_DIMKIND_NORMAL ? -1 : KindTextColor(kind);
  if (IsColorIndex(textColor)) {
    dimension->setDimclrt(IndexColor(textColor));
  } else {
    AcDbDimStyleTableRecord* record = nullptr;
    if (acdbOpenObject(record, dimension->dimensionStyle(), AcDb::kForRead) == Acad::eOk) {
      AcCmColor color = record->dimclrt();
      record->close();
      dimension->setDimclrt(color);
    }
  }
  // Recomputed after the last property so that the block shows them all, and before the downgrade
  // because it needs write access.
  dimension->recomputeDimBlock();
  if (upgraded) dimension->downgradeOpen();
}

// The members are handled in the order leader, sub-line, text. One that does not open ends the
// run, and the members before it keep their new properties.
void Tvx_ApplyDimElementStyleIds(AcDbObjectId chamferLine, AcDbObjectId leaderId, AcDbObjectId subLineId,
                                 AcDbObjectId textId, int kind) {
  if (!MarkingOn() || !IsLive(chamferLine) || !IsLive(leaderId)) return;
  ElementStyle style = LoadElementStyle(Tvx_DimKindElement(kind));
  auto refuse = [] { acutPrintf(L"\n異偽尺のプロパティ変更ができない."); };

  AcDbEntity* leader = nullptr;
  if (acdbOpenObject(leader, leaderId, AcDb::kForWrite) != Acad::eOk) return refuse();
  ApplyLayerAndLinetype(leader, style);
  if (IsColorIndex(style.color)) leader->setColorIndex(static_cast<Adesk::UInt16>(style.color), true);
  // The cast gives null for an entity that is not a leader, and the DIMCLRD step is then skipped.
  if (AcDbLeader* asLeader = AcDbLeader::cast(leader)) {
    AcDbDimStyleTableRecord* record = nullptr;
    if (acdbOpenObject(record, asLeader->dimensionStyle(), AcDb::kForRead) == Acad::eOk) {
      AcCmColor color = record->dimclrd();
      record->close();
      asLeader->setDimclrd(color);
    }
  }
  // Must be closed here: the colour and line-type queries below open the same leader for read,
  // which fails while it is open for write.
  leader->close();

  if (IsLive(subLineId)) {
    CString linetype;
    bool hasLinetype = Tvx_GetLeaderExtLinetype(leaderId, kind, &linetype);
    AcCmColor color;
    bool hasColor = Tvx_GetLeaderExtColor(leaderId, kind, &color);
    AcDbEntity* subLine = nullptr;
    if (acdbOpenObject(subLine, subLineId, AcDb::kForWrite) != Acad::eOk) return refuse();
    if (IsLive(style.layer)) subLine->setLayer(style.layer, true);
    if (hasLinetype) subLine->setLinetype(linetype, true);
    if (hasColor) subLine->setColor(color, true);
    subLine->close();
  }

  if (IsLive(textId)) {
    AcCmColor color;
    bool hasColor = Tvx_GetLeaderTextColor(leaderId, kind, &color);
    AcDbEntity* text = nullptr;
    if (acdbOpenObject(text, textId, AcDb::kForWrite) != Acad::eOk) return refuse();
    ApplyLayerAndLinetype(text, style);
    if (hasColor) text->setColor(color, true);
    text->close();
  }
}

bool Tvx_GetLeaderTextColor(AcDbObjectId leaderId, int kind, AcCmColor* color) {
  if (!color) return false;
  if (MarkingOn() && (kind == TVX_DIMKIND_NOTSCALE || kind == TVX_DIMKIND_FAKE)) {
    int value = KindTextColor(kind);
    // 1 to 256 is used directly. 0, ByBlock, is replaced by the leader's own colour, and a value
    // outside 0 to 256 falls through to the style.
    if (value >= 1 && value <= 256) {
      *color = IndexColor(value);
      return true;
    }
    if (value == 0) return EntityColor(leaderId, color);
  }
  return WithLeaderStyle(leaderId, [&](AcDbLeader* leader, AcDbDimStyleTableRecord* style) {
    AcCmColor textColor = style->dimclrt();
    *color = textColor.isByBlock() ? leader->color() : textColor;
    return true;
  });
}

bool Tvx_GetLeaderExtLinetype(AcDbObjectId leaderId, int kind, CString* name) {
  if (!name) return false;
  int element = MarkedElement(kind);
  AcDbObjectId linetype;
  bool found = WithLeaderStyle(leaderId, [&](AcDbLeader*, AcDbDimStyleTableRecord* style) {
    linetype = style->dimltex1();
    return true;
  });
  if (!found) return false;
  ACHAR* linetypeName = nullptr;
  if (Tvx_GetSymbolName(linetypeName, linetype) != Acad::eOk || !linetypeName) return false;
  CString styleName(linetypeName);
  Tvx_DelBuffer(linetypeName);
  // With DIMLTEX1 ByBlock and kind 2 marked, the name comes from "TvxLineType/Lin007". If that is
  // "*", the result is false and the sub-line keeps its line type.
  if (IsLive(linetype) && styleName.CompareNoCase(L"ByBlock") != 0) {
    *name = styleName;
    return true;
  }
  CString own = ElementLinetype(element);
  if (own == L"*") return false;
  *name = own;
  return true;
}

bool Tvx_GetLeaderExtColor(AcDbObjectId leaderId, int kind, AcCmColor* color) {
  if (!color) return false;
  int element = MarkedElement(kind);
  AcCmColor extColor;
  if (!WithLeaderStyle(leaderId, [&](AcDbLeader*, AcDbDimStyleTableRecord* style) {
        extColor = style->dimclre();
        return true;
      }))
    return false;
  // A ByLayer DIMCLRE is passed on as it is; only ByBlock leads to the element's colour.
  if (!extColor.isByBlock()) {
    *color = extColor;
    return true;
  }
  int own = ElementColor(element);
  if (!IsColorIndex(own)) return false;
  *color = IndexColor(own);
  return true;
}

// "2-C1.5x" gives "2-", "C1.5" and "x". A "C" without a number is passed over, so "ABC C3" splits
// at the second "C". Each output pointer may be null.
bool Tvx_SplitChamferText(const TCHAR* text, CString* prefix, CString* chamfer, CString* suffix) {
  if (prefix) prefix->Empty();
  if (chamfer) chamfer->Empty();
  if (suffix) suffix->Empty();
  if (!text) return false;
  std::wstring s(text);
  for (size_t c = s.find(L'C'); c != std::wstring::npos; c = s.find(L'C', c + 1)) {
    size_t end = c + 1;
    bool point = false;
    while (end < s.size() && IsHalfWidthNumberChar(s[end])) {
      if (s[end] == L'.') {
        // A second point ends the number: "C1.2.3" gives "C1.2" and leaves ".3" as the suffix.
        if (point) break;
        point = true;
      }
      ++end;
    }
    if (end == c + 1) continue;
    std::wstring number = s.substr(c + 1, end - c - 1);
    if (prefix) *prefix = s.substr(0, c);
    if (chamfer) chamfer->Format(L"C%s", number.c_str());
    if (suffix) *suffix = s.substr(end);
    return true;
  }
  return false;
}

Acad::ErrorStatus Tvx_GetSymbolName(ACHAR*& name, AcDbObjectId id) {
  name = nullptr;
  AcDbSymbolTableRecord* record = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(record, id, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  // Copied while the record is still open, because the record's own string must not be used after
  // close.
  name = acutNewString(record->getName());
  record->close();
  return Acad::eOk;
}
