/*
 * Builds a balloon, meaning a circle or stretched outline holding one or two texts with an
 * optional leader, as loose entities, then turns it into a drawing block. Settings come from
 * SetOutline and SetText or from an existing balloon through LoadFromBalloon, and must be in place
 * before a build. A build fixes the stretch length first, then the two end centres, and derives
 * outline and texts from those shared members; Draw previews them and Commit hands them to the
 * database. In text-only mode Commit appends plain text and leader without a block. Rebuild works
 * on a stored balloon instead, rewriting its block definition in place, and RefitLeaders then
 * recuts the leaders to the new outline.
 */
#include "balloon_builder.h"

#include <cmath>

#include "balloon_outline.h"
#include "balloon_xdata.h"
#include "cdrag.h"
#include "parts_files.h"
#include "parts_vars.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

namespace {

constexpr int kPrec = 6;
constexpr double kPi = 3.14159265358979323846;
// Printed by CreateReference when a record cannot be opened or the reference cannot be appended.
constexpr wchar_t kUnstable[] = L"\nAutoCADが不安定になっています。";

// The fit test and the leader's outside tests go through here, so they share one precision.
bool Greater(double a, double b) {
  return Tvx_IsPositive(a - b, kPrec);
}

// Nulling the pointer lets ClearPrepared run again, from the next build or the destructor, without
// a double delete.
template <class T>
void DeleteAndClear(T*& p) {
  delete p;
  p = nullptr;
}

struct TextBox {
  double width = 0, height = 0, bottom = 0;
};

// Width is taken from x = 0 to the right edge of the box, not from its left edge, while height
// spans the full box. The callers centre text by half of these values.
TextBox Measure(const wchar_t* text, AcDbObjectId style, double h, double widthFactor) {
  AcDbExtents box;
  Tvx_MeasureBalloonText(text, style, h, widthFactor, box);
  TextBox out;
  out.width = box.maxPoint().x;
  out.bottom = box.minPoint().y;
  out.height = box.maxPoint().y - box.minPoint().y;
  return out;
}

// The intersection points of the segment with the pieces, equal points counted once.
int CutPoints(const AcDbLine& segment, const std::vector<const AcDbEntity*>& pieces, AcGePoint3d& hit) {
  AcGePoint3dArray all;
  for (const AcDbEntity* piece : pieces) {
    AcGePoint3dArray found;
    // A piece whose intersection fails adds no points; the other pieces still count.
    if (segment.intersectWith(piece, AcDb::kOnBothOperands, found) != Acad::eOk) continue;
    for (int i = 0; i < found.length(); ++i) {
      bool known = false;
      // Neighbouring pieces share end points, so a segment through the joint of an arc and a line
      // reports that point twice. Without the merge the count would be 2 and the caller would
      // reject a clean single cut.
      for (int j = 0; j < all.length() && !known; ++j) known = all[j].distanceTo(found[i]) < 1e-6;
      if (!known) all.append(found[i]);
    }
  }
  // The output point is written only for exactly one cut; with none or several it keeps the
  // caller's value.
  if (all.length() == 1) hit = all[0];
  return all.length();
}

// A null linetype or layer id leaves the entity's present value alone, so unset settings cause no
// failing calls.
void SetOutlineProps(AcDbEntity* e, const AcCmColor& colour, AcDbObjectId linetype, AcDbObjectId layer,
                     AcDb::LineWeight weight) {
  e->setColor(colour);
  if (!linetype.isNull()) e->setLinetype(linetype);
  if (!layer.isNull()) e->setLayer(layer);
  e->setLineWeight(weight);
  e->setVisibility(AcDb::kVisible);
}

// Falls back to model space when the database reports no current space, and gives a null id when
// there is no database, which Commit treats as failure.
AcDbObjectId TargetSpace(AcDbDatabase* db) {
  if (!db) return AcDbObjectId::kNull;
  AcDbObjectId space = db->currentSpaceId();
  return space.isNull() ? db->modelSpaceId() : space;
}

// On success the database owns the entity and it is closed here, so the caller must not touch the
// pointer again. On failure ownership stays with the caller, who has to delete it.
bool AppendTo(AcDbObjectId space, AcDbEntity* entity, AcDbObjectId& id) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, space, AcDb::kForWrite) != Acad::eOk) return false;
  Acad::ErrorStatus es = record->appendAcDbEntity(id, entity);
  record->close();
  if (es != Acad::eOk) return false;
  entity->close();
  return true;
}

// Does nothing for a null id, so callers can pass the leader id whether or not a leader was made.
// An empty configured scale is replaced by TVX_DWGSCALE_TEXT.
void StampCurrentScale(AcDbObjectId id) {
  if (id.isNull()) return;
  TCHAR scale[256] = {};
  Tvx_GetCfgCurStr(L"TvxCurSc", scale, L"");
  Tvx_SetObjectScale(id, scale[0] ? scale : TVX_DWGSCALE_TEXT, Tvx_GetDimScale());
}

// Undo recording is switched off before the erase, so removing a half-made block leaves no erase
// step in the undo data.
void EraseUnrecorded(AcDbObjectId id) {
  AcDbObject* object = nullptr;
  if (id.isNull() || acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return;
  object->disableUndoRecording(true);
  object->erase();
  object->close();
}

// The attribute definition made from a text: its style, string, placement, modes and properties.
AcDbAttributeDefinition* DefinitionFrom(const AcDbText& text, const wchar_t* tag, double widthFactor) {
  // The caller owns the definition until it is appended to a block record. The tag also serves as
  // the prompt.
  auto* def = new AcDbAttributeDefinition(text.position(), text.textStringConst(), tag, tag, text.textStyle());
  def->setPropertiesFrom(&text);
  def->setHorizontalMode(text.horizontalMode());
  def->setVerticalMode(text.verticalMode());
  def->setAlignmentPoint(text.alignmentPoint());
  def->setPosition(text.position());
  def->setHeight(text.height());
  def->setWidthFactor(widthFactor);
  return def;
}

}  // namespace

CBalloonBuilder::~CBalloonBuilder() {
  ClearPrepared();
}

// These members are owned only until Commit passes them on and nulls them, so this deletes just
// what has not reached the database.
void CBalloonBuilder::ClearPrepared() {
  DeleteAndClear(m_pLeader);
  DeleteAndClear(m_pCircle);
  DeleteAndClear(m_pLeftArc);
  DeleteAndClear(m_pRightArc);
  DeleteAndClear(m_pTopLine);
  DeleteAndClear(m_pBottomLine);
  DeleteAndClear(m_pDivider);
  DeleteAndClear(m_pText1);
  DeleteAndClear(m_pText2);
}

void CBalloonBuilder::SetOutline(double diameter, const AcCmColor& colour, AcDbObjectId linetype,
                                 AcDbObjectId layer, AcDb::LineWeight weight, bool textOnly) {
  m_diameter = diameter;
  m_outlineColour = colour;
  m_outlineLinetype = linetype;
  m_outlineLayer = layer;
  m_outlineWeight = weight;
  m_textOnly = textOnly;
}

// Height is the unscaled size; Build multiplies it by the dimension scale. The width factor comes
// from the text style and stays 1.0 when the style is null or cannot be opened.
void CBalloonBuilder::SetText(double height, AcDbObjectId style, const AcCmColor& colour, AcDbObjectId layer,
                              AcDb::LineWeight weight) {
  m_textHeight = height;
  m_textStyle = style;
  m_textColour = colour;
  m_textLayer = layer;
  m_textWeight = weight;
  m_widthFactor = 1.0;
  AcDbTextStyleTableRecord* record = nullptr;
  if (!style.isNull() && acdbOpenObject(record, style, AcDb::kForRead) == Acad::eOk) {
    m_widthFactor = record->xScale();
    record->close();
  }
}

// Takes settings from the block definition, where sizes are stored unscaled, so radius and height
// are used without dividing by the reference scale. It succeeds only if both an outline curve and
// an attribute definition are found; after a failure, settings already read from one of them
// remain.
bool CBalloonBuilder::LoadFromBalloon(AcDbObjectId balloon) {
  AcDbObjectId block;
  AcGeMatrix3d xform;
  Tvx_GetBlockTransform(block, balloon, xform);
  AcDbBlockTableRecord* record = nullptr;
  if (block.isNull() || acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return false;
  bool outline = false, text = false;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (record->newIterator(it) == Acad::eOk) {
    for (; !it->done() && !(outline && text); it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      // Stays at -1 for entities that are neither circle nor arc, which keeps lines and attribute
      // definitions from being taken as the outline.
      double radius = -1;
      if (auto* circle = AcDbCircle::cast(entity)) radius = circle->radius();
      if (auto* arc = AcDbArc::cast(entity)) radius = arc->radius();
      // The first circle or arc is enough, because both end arcs of a stretched outline have the
      // same radius. Text-only mode is switched off, since a block balloon has an outline.
      if (!outline && radius >= 0) {
        SetOutline(2 * radius, entity->color(), entity->linetypeId(), entity->layerId(), entity->lineWeight(), false);
        outline = true;
      }
      auto* def = AcDbAttributeDefinition::cast(entity);
      if (!text && def) {
        m_textHeight = def->height();
        m_textStyle = def->textStyle();
        m_textColour = def->color();
        m_textLayer = def->layerId();
        m_textWeight = def->lineWeight();
        m_widthFactor = def->widthFactor();
        text = true;
      }
      entity->close();
    }
    delete it;
  }
  record->close();
  return outline && text;
}

// Returns how far the two end centres must be apart for the text to fit, or 0 for a plain circle.
// The text diagonal may fill 75 percent of the diameter and the excess becomes the stretch. With s
// = 1, width 8 and text height 3, the two-text box is 8 by 3 + 2 * 1.5 = 6, its diagonal is 10,
// and a diameter of 10 gives 10 - 7.5 = 2.5.
double CBalloonBuilder::FitExtra(const wchar_t* upper, const wchar_t* lower, bool twoTexts, double s, double d,
                                 double h) const {
  double g = 0;
  if (twoTexts) {
    TextBox a = Measure(upper, m_textStyle, h, m_widthFactor), b = Measure(lower, m_textStyle, h, m_widthFactor);
    // The 1.5 * s margin is the gap PrepareTexts leaves between the divider and each text, and the
    // two values have to stay equal. Both halves use the larger text height, because the divider
    // sits in the middle.
    double w = std::max(a.width, b.width), t = std::max(a.height, b.height), m = 1.5 * s;
    g = std::sqrt(w * w + (t + 2 * m) * (t + 2 * m));
  } else {
    if (m_textOnly || !upper || !*upper) return 0;
    TextBox a = Measure(upper, m_textStyle, h, m_widthFactor);
    g = std::sqrt(a.width * a.width + a.height * a.height);
  }
  // The diameter is tested first, so the ratio never divides by zero.
  if (d <= 0 || !Greater(g / d - 0.75, 0)) return 0;
  return g - 0.75 * d;
}

bool CBalloonBuilder::BuildWithLeader(const AcGePoint3dArray& points, const wchar_t* text, int side) {
  return Build(points, true, text, L"", false, side);
}

bool CBalloonBuilder::BuildTwoTextWithLeader(const AcGePoint3dArray& points, const wchar_t* upper,
                                             const wchar_t* lower, int side) {
  return Build(points, true, upper, lower, true, side);
}

bool CBalloonBuilder::BuildAt(const AcGePoint3d& point, const wchar_t* text, int side) {
  AcGePoint3dArray points;
  points.append(point);
  return Build(points, false, text, L"", false, side);
}

bool CBalloonBuilder::BuildTwoTextAt(const AcGePoint3d& point, const wchar_t* upper, const wchar_t* lower,
                                     int side) {
  AcGePoint3dArray points;
  points.append(point);
  return Build(points, false, upper, lower, true, side);
}

// Old entities are dropped before the input is checked, so a failed build leaves nothing to draw.
// The steps depend on each other: m_extra is needed to place the centres, and the centres are
// needed by the outline and the texts.
bool CBalloonBuilder::Build(const AcGePoint3dArray& points, bool withLeader, const wchar_t* upper,
                            const wchar_t* lower, bool twoTexts, int side) {
  ClearPrepared();
  m_side = side;
  if (withLeader && points.length() < 2) return false;
  if (points.isEmpty()) return false;
  m_points = points;
  double s = Tvx_GetDimScale(), d = s * m_diameter, h = s * m_textHeight;
  m_extra = FitExtra(upper, lower, twoTexts, s, d, h);
  bool placed = withLeader && PrepareLeader(points, side, s, d);
  // Reached without a leader and also when every earlier leader point lies inside the outline. The
  // last point then becomes one end centre, and the stretch runs left from it for side 0 and right
  // for any other side.
  if (!placed) {
    AcGePoint3d p = points.last();
    m_leftCentre = m_rightCentre = p;
    if (m_extra > 0 && side == 0) m_leftCentre = p - AcGeVector3d(m_extra, 0, 0);
    if (m_extra > 0 && side != 0) m_rightCentre = p + AcGeVector3d(m_extra, 0, 0);
    m_leaderAtLeft = side != 0;
  }
  if (!m_textOnly) PrepareOutline(d / 2, twoTexts);
  PrepareTexts(upper, lower, twoTexts, s, h);
  return true;
}

// Fixes both end centres and builds the leader, cut where it meets the outline. Returns false
// before changing any member when no point lies outside the outline, and Build then places the
// balloon without a leader.
bool CBalloonBuilder::PrepareLeader(const AcGePoint3dArray& points, int side, double s, double d) {
  const int n = points.length();
  const AcGePoint3d p = points[n - 1];
  const double r = d / 2, L = m_extra;
  // Beside the straight part, being outside means above or below it by more than r; elsewhere the
  // distance to p decides. For side 1 only the circle around p is tested, since the stretch
  // direction is chosen later from the point found here.
  auto outside = [&](const AcGePoint3d& v) {
    bool straight = L > 0 && (side == 0 ? (v.x > p.x - L && v.x < p.x) : side == 2 ? (v.x > p.x && v.x < p.x + L) : false);
    if (straight) return Greater(p.y - r, v.y) || Greater(v.y, p.y + r);
    return Greater(v.distanceTo(p) - r, 0);
  };
  // Searches backwards from the point before the last, so trailing points inside the outline are
  // dropped. With four points and the third one inside, k ends at 1 and the leader keeps the first
  // two points plus the cut.
  int k = n - 2;
  while (k >= 0 && !outside(points[k])) --k;
  if (k < 0) return false;
  const AcGePoint3d q = points[k];
  // The direction runs from the last outside point to the balloon. From (0, 0) to (10, 10) it is
  // 45 degrees, so the leader arrives from the left and, for side 1, attaches to the left centre
  // with the stretch running away from it.
  double angle = Tvx_NormalizeAngle(std::atan2(p.y - q.y, p.x - q.x), kPrec);
  bool fromLeft = angle <= kPi / 2 || angle >= 3 * kPi / 2 || !Greater(q.distanceTo(p), r);
  // Side 2 forces the left end and side 0 the right end; only side 1 follows the leader's
  // direction. The attached centre stays at the picked point p.
  m_leaderAtLeft = side == 2 || (side == 1 && fromLeft);
  if (m_leaderAtLeft) {
    m_leftCentre = p;
    m_rightCentre = p + AcGeVector3d(L, 0, 0);
  } else {
    m_rightCentre = p;
    m_leftCentre = p - AcGeVector3d(L, 0, 0);
  }
  AcGePoint3dArray vertices;
  for (int i = 0; i <= k; ++i) vertices.append(points[i]);
  // The closed outline the segment towards the attachment centre leaves.
  AcDbLine segment(q, m_leaderAtLeft ? m_leftCentre : m_rightCentre);
  AcGePoint3d hit;
  int count = 0;
  if (L > 0) {
    AcDbLine bottom(m_leftCentre - AcGeVector3d(0, r, 0), m_rightCentre - AcGeVector3d(0, r, 0));
    // Arcs run counterclockwise, so 270 to 90 degrees is the right half and 90 to 270 degrees the
    // left half. These temporary pieces must match the shape PrepareOutline makes, or the leader
    // would end off the drawn outline.
    AcDbArc right(m_rightCentre, r, 3 * kPi / 2, kPi / 2);
    AcDbLine top(m_rightCentre + AcGeVector3d(0, r, 0), m_leftCentre + AcGeVector3d(0, r, 0));
    AcDbArc left(m_leftCentre, r, kPi / 2, 3 * kPi / 2);
    count = CutPoints(segment, {&bottom, &right, &top, &left}, hit);
  } else {
    AcDbCircle circle(p, AcGeVector3d::kZAxis, r);
    count = CutPoints(segment, {&circle}, hit);
  }
  // Without one clear cut the leader runs on to the picked point itself.
  vertices.append(count == 1 ? hit : p);
  if (vertices.length() < 2) return true;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  m_pLeader = new AcDbLeader();
  m_pLeader->setDatabaseDefaults(db);
  for (int i = 0; i < vertices.length(); ++i) m_pLeader->appendVertex(vertices[i]);
  CString arrow = Tvx_ReadTextVar(L"DIMLDRBLK");
  if (!arrow.IsEmpty()) m_pLeader->setDimldrblk(arrow.GetString());
  m_pLeader->setDimclrd(m_outlineColour);
  // Arrow size on screen is dimasz times dimscale, so both are copied from the drawing; 2.5 at
  // scale 10 gives an arrow of 25.
  if (db) {
    m_pLeader->setDimscale(db->dimscale());
    m_pLeader->setDimasz(db->dimasz());
  }
  m_pLeader->setDimlwd(static_cast<AcDb::LineWeight>(Tvx_ReadIntVar(L"DIMLWD", AcDb::kLnWtByBlock)));
  (void)s;
  return true;
}

// A positive m_extra gives two half circles joined by two lines, otherwise one full circle is made
// at the left centre, which then equals the right one. The members own the entities; the local
// vector only lists them for setting properties.
void CBalloonBuilder::PrepareOutline(double r, bool twoTexts) {
  const AcGePoint3d& lc = m_leftCentre;
  const AcGePoint3d& rc = m_rightCentre;
  std::vector<AcDbEntity*> made;
  if (m_extra > 0) {
    m_pLeftArc = new AcDbArc(lc, r, kPi / 2, 3 * kPi / 2);
    m_pRightArc = new AcDbArc(rc, r, 3 * kPi / 2, kPi / 2);
    m_pTopLine = new AcDbLine(AcGePoint3d(lc.x, lc.y + r, lc.z), AcGePoint3d(rc.x, rc.y + r, rc.z));
    m_pBottomLine = new AcDbLine(AcGePoint3d(lc.x, lc.y - r, lc.z), AcGePoint3d(rc.x, rc.y - r, rc.z));
    made = {m_pLeftArc, m_pRightArc, m_pTopLine, m_pBottomLine};
  } else {
    m_pCircle = new AcDbCircle(lc, AcGeVector3d::kZAxis, r);
    made = {m_pCircle};
  }
  // Reaches from the far left to the far right of the outline, so it also spans the stretch.
  // CreateBlock later takes its presence as the mark of a two-text balloon.
  if (twoTexts) {
    m_pDivider = new AcDbLine(AcGePoint3d(lc.x - r, lc.y, lc.z), AcGePoint3d(rc.x + r, rc.y, rc.z));
    made.push_back(m_pDivider);
  }
  for (AcDbEntity* e : made) SetOutlineProps(e, m_outlineColour, m_outlineLinetype, m_outlineLayer, m_outlineWeight);
}

// Texts are centred on the midpoint between the end centres, not on the picked point, which may be
// one end of a stretched balloon.
void CBalloonBuilder::PrepareTexts(const wchar_t* upper, const wchar_t* lower, bool twoTexts, double s, double h) {
  AcGePoint3d m = m_leftCentre + (m_rightCentre - m_leftCentre) / 2;
  // The alignment point states where the text belongs, and the position is the matching lower left
  // start, found by adding the shift. A null text becomes an empty string.
  auto make = [&](const wchar_t* text, const AcGePoint3d& align, AcDb::TextVertMode vmode, const AcGeVector3d& shift) {
    auto* t = new AcDbText(align + shift, text ? text : L"", m_textStyle, h, 0.0);
    t->setWidthFactor(m_widthFactor);
    t->setHorizontalMode(AcDb::kTextCenter);
    t->setVerticalMode(vmode);
    t->setAlignmentPoint(align);
    t->setPosition(align + shift);
    t->setColor(m_textColour);
    if (!m_textLayer.isNull()) t->setLayer(m_textLayer);
    t->setLineWeight(m_textWeight);
    return t;
  };
  if (!twoTexts) {
    TextBox box = Measure(upper, m_textStyle, h, m_widthFactor);
    m_pText1 = make(upper, m, AcDb::kTextVertMid, AcGeVector3d(-box.width / 2, -box.height / 2, 0));
    return;
  }
  TextBox a = Measure(upper, m_textStyle, h, m_widthFactor), b = Measure(lower, m_textStyle, h, m_widthFactor);
  // The upper text stands with its bottom 1.5 * s above the middle, and the lower one hangs with
  // its top the same distance below, so its start is a further text height down.
  m_pText1 = make(upper, m + AcGeVector3d(0, 1.5 * s, 0), AcDb::kTextBottom, AcGeVector3d(-a.width / 2, 0, 0));
  m_pText2 = make(lower, m - AcGeVector3d(0, 1.5 * s, 0), AcDb::kTextTop, AcGeVector3d(-b.width / 2, -h, 0));
}

// Only previews the prepared entities and keeps ownership. Missing pieces are null and skipped, so
// one loop serves both the circle and the stretched shape.
void CBalloonBuilder::Draw(AcGiWorldDraw* draw) const {
  if (!draw) return;
  if (m_pLeader) CDrag::AppendExplodedParts(draw, m_pLeader, 1, m_outlineColour.colorIndex());
  const AcDbEntity* outline[] = {m_pCircle, m_pLeftArc, m_pRightArc, m_pTopLine, m_pBottomLine, m_pDivider};
  for (const AcDbEntity* e : outline) {
    if (!e) continue;
    draw->subEntityTraits().setColor(m_outlineColour.colorIndex());
    draw->geometry().draw(const_cast<AcDbEntity*>(e));
  }
  for (const AcDbText* t : {m_pText1, m_pText2}) {
    if (!t) continue;
    draw->subEntityTraits().setColor(m_textColour.colorIndex());
    draw->geometry().draw(const_cast<AcDbText*>(t));
  }
}

// Appends the prepared entities and links them through extended data. Each pointer is nulled
// before it is appended, so the destructor cannot delete an entity the database already owns; if
// the append fails, the local copy is deleted.
bool CBalloonBuilder::Commit() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  m_space = TargetSpace(db);
  if (m_space.isNull()) return false;
  if (m_textOnly) {
    if (m_pText1) {
      AcDbText* text = m_pText1;
      m_pText1 = nullptr;
      if (!AppendTo(m_space, text, m_textId)) {
        delete text;
        return false;
      }
    }
    if (m_pLeader) {
      AcDbLeader* leader = m_pLeader;
      m_pLeader = nullptr;
      if (!AppendTo(m_space, leader, m_leaderId)) {
        delete leader;
        return false;
      }
    }
    StampCurrentScale(m_textId);
    StampCurrentScale(m_leaderId);
    return true;
  }
  AcDbObjectId block = CreateBlock();
  if (block.isNull()) return false;
  m_balloon = CreateReference(block);
  if (m_balloon.isNull()) {
    // The new block has no reference yet, so it is removed rather than left behind in the drawing.
    EraseUnrecorded(block);
    return false;
  }
  if (m_pLeader) {
    AcDbLeader* leader = m_pLeader;
    m_pLeader = nullptr;
    if (!AppendTo(m_space, leader, m_leaderId)) {
      delete leader;
      return false;
    }
  }
  // The links store object ids, so balloon and leader must both be in the database by now. The
  // balloon gets its own data before the leader is added to it.
  CBalloonXDataCtrl ctrl;
  if (!ctrl.SetBalloonXData(m_balloon, m_part)) return false;
  if (!m_leaderId.isNull()) {
    if (!ctrl.SetLeaderXData(m_leaderId, m_balloon, m_part)) return false;
    if (!ctrl.AddLeaderToBalloon(m_balloon, m_leaderId)) return false;
  }
  if (!m_part.isNull() && !ctrl.AddBalloonToPart(m_part, m_balloon)) return false;
  // A balloon tied to a part takes over the part's scale data, and so does its leader; a free one
  // gets the current scale setting.
  if (!m_part.isNull()) {
    Tvx_CopyObjectScaleXData(m_balloon, m_part);
    if (!m_leaderId.isNull()) Tvx_CopyObjectScaleXData(m_leaderId, m_part);
  } else {
    StampCurrentScale(m_balloon);
    StampCurrentScale(m_leaderId);
  }
  return true;
}

// Moves the prepared outline and texts into a new block definition and returns its id, or null on
// failure. The outline and text members are empty afterwards, while the centres stay for
// CreateReference.
AcDbObjectId CBalloonBuilder::CreateBlock() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return AcDbObjectId::kNull;
  double s = Tvx_GetDimScale();
  auto* record = new AcDbBlockTableRecord();
  // The leading asterisk makes the block anonymous; AutoCAD adds a number when the record enters
  // the table, so balloons do not collide on the name.
  record->setName(L"*D");
  record->setBlockInsertUnits(AcDb::kUnitsMillimeters);
  record->setOrigin(AcGePoint3d::kOrigin);
  AcGePoint3d m = m_leftCentre + (m_rightCentre - m_leftCentre) / 2;
  // Applied right to left: the middle moves to the origin, then sizes are divided by the scale. At
  // scale 10 a radius of 50 is stored as 5, and the reference inserted with factor 10 shows 50
  // again.
  AcGeMatrix3d toBlock = AcGeMatrix3d::scaling(1.0 / s) * AcGeMatrix3d::translation(AcGePoint3d::kOrigin - m);
  std::vector<AcDbEntity*> contents;
  // Read before the loop below empties m_pDivider; afterwards it would be null and BALLOON_TYPE
  // would be 1 for two-text balloons as well.
  bool divider = m_pDivider != nullptr;
  // The loop works on the addresses of the members so that it can null each one as its entity
  // passes to contents.
  for (AcDbEntity** slot : {reinterpret_cast<AcDbEntity**>(&m_pCircle), reinterpret_cast<AcDbEntity**>(&m_pLeftArc),
                            reinterpret_cast<AcDbEntity**>(&m_pRightArc), reinterpret_cast<AcDbEntity**>(&m_pTopLine),
                            reinterpret_cast<AcDbEntity**>(&m_pBottomLine), reinterpret_cast<AcDbEntity**>(&m_pDivider)}) {
    if (!*slot) continue;
    (*slot)->transformBy(toBlock);
    contents.push_back(*slot);
    *slot = nullptr;
  }
  // Each text yields two definitions, the shown one and an invisible constant one under preTag
  // with the same string. The text entity itself is only a template and is deleted.
  auto addTexts = [&](AcDbText*& text, const wchar_t* tag, const wchar_t* preTag, bool constant, bool lock) {
    if (!text) return;
    text->transformBy(toBlock);
    AcDbAttributeDefinition* def = DefinitionFrom(*text, tag, m_widthFactor);
    def->setInvisible(false);
    def->setConstant(constant);
    def->setLockPositionInBlock(lock);
    contents.push_back(def);
    AcDbAttributeDefinition* pre = DefinitionFrom(*text, preTag, m_widthFactor);
    pre->setColor(m_textColour);
    if (!m_textLayer.isNull()) pre->setLayer(m_textLayer);
    pre->setHeight(m_textHeight);
    pre->setInvisible(true);
    pre->setConstant(true);
    pre->setLockPositionInBlock(true);
    contents.push_back(pre);
    DeleteAndClear(text);
  };
  // With a part the first text is constant, so it lives in the block definition alone and
  // CreateReference makes no attribute for it. Without a part it becomes an attribute on the
  // reference.
  addTexts(m_pText1, L"BALLOONTEXT", L"PRE_BALLOONTEXT", !m_part.isNull(), true);
  addTexts(m_pText2, L"BALLOONTEXT2", L"PRE_BALLOONTEXT2", false, false);
  auto* type = new AcDbAttributeDefinition(AcGePoint3d::kOrigin, divider ? L"2" : L"1", L"BALLOON_TYPE",
                                           L"BALLOON_TYPE", m_textStyle);
  type->setColor(m_textColour);
  if (!m_textLayer.isNull()) type->setLayer(m_textLayer);
  type->setHeight(m_textHeight);
  type->setWidthFactor(m_widthFactor);
  type->setInvisible(true);
  type->setConstant(true);
  type->setLockPositionInBlock(true);
  contents.push_back(type);

  AcDbBlockTable* table = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = db->getBlockTable(table, AcDb::kForWrite);
  if (es == Acad::eOk) {
    es = table->add(id, record);
    table->close();
  }
  // The record did not enter the table, so neither it nor its contents belong to the database and
  // all must be deleted here.
  if (es != Acad::eOk) {
    for (AcDbEntity* e : contents) delete e;
    delete record;
    return AcDbObjectId::kNull;
  }
  size_t i = 0;
  for (; i < contents.size(); ++i) {
    if (record->appendAcDbEntity(contents[i]) != Acad::eOk) break;
    contents[i]->close();
  }
  // Entities before i already belong to the record and go with it when it is erased; only the one
  // that failed and those after it are still owned here.
  if (i < contents.size()) {
    for (size_t j = i; j < contents.size(); ++j) delete contents[j];
    record->erase();
    record->close();
    return AcDbObjectId::kNull;
  }
  record->close();
  return id;
}

// Inserts the block at the middle between the centres, scaled to undo the reduction made in
// CreateBlock, and adds an attribute for each definition that is not constant.
AcDbObjectId CBalloonBuilder::CreateReference(AcDbObjectId block) {
  if (m_space.isNull()) m_space = TargetSpace(acdbHostApplicationServices()->workingDatabase());
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, m_space, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf(kUnstable);
    return AcDbObjectId::kNull;
  }
  double s = Tvx_GetDimScale();
  AcGePoint3d m = m_leftCentre + (m_rightCentre - m_leftCentre) / 2;
  // The reference goes in at elevation zero, whatever the elevation of the picked points.
  m.z = 0;
  auto* ref = new AcDbBlockReference(m, block);
  ref->setScaleFactors(AcGeScale3d(s, s, s));
  ref->setRotation(0);
  AcDbObjectId id;
  Acad::ErrorStatus es = space->appendAcDbEntity(id, ref);
  space->close();
  if (es != Acad::eOk) {
    delete ref;
    acutPrintf(kUnstable);
    return AcDbObjectId::kNull;
  }
  AcDbBlockTableRecord* record = nullptr;
  // By now the reference belongs to the database, so it is erased and closed instead of deleted as
  // in the branch above.
  if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) {
    ref->disableUndoRecording(true);
    ref->erase();
    ref->close();
    acutPrintf(kUnstable);
    return AcDbObjectId::kNull;
  }
  AcGeMatrix3d xform = ref->blockTransform();
  AcDbBlockTableRecordIterator* it = nullptr;
  if (record->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      auto* def = AcDbAttributeDefinition::cast(entity);
      // Constant definitions show their text straight from the block and carry no attribute on the
      // reference.
      if (def && !def->isConstant()) {
        auto* attr = new AcDbAttribute();
        attr->setPropertiesFrom(def);
        attr->setAttributeFromBlock(def, xform);
        // Definition heights are stored unscaled, so 2.5 in the block becomes 25 on a reference at
        // scale 10.
        attr->setHeight(def->height() * s);
        attr->setWidthFactor(def->widthFactor());
        attr->setLockPositionInBlock(true);
        ref->appendAttribute(attr);
        attr->close();
      }
      entity->close();
    }
    delete it;
  }
  record->close();
  ref->close();
  return id;
}

// Replaces the outline and the strings inside the existing block definition, so references to that
// block stay valid. All sizes are in unscaled block units, which is why FitExtra gets a scale of
// 1.0 here.
bool CBalloonBuilder::RebuildBlock(AcDbObjectId balloon, const wchar_t* upper, const wchar_t* lower,
                                   bool twoTexts) {
  const double d = m_diameter, h = m_textHeight, r = d / 2;
  bool savedTextOnly = m_textOnly;
  // In text-only mode FitExtra returns 0 for a single text. The flag is cleared for this call, as
  // a block balloon has an outline to stretch, and then restored.
  m_textOnly = false;
  double L = FitExtra(upper, lower, twoTexts, 1.0, d, h);
  m_textOnly = savedTextOnly;
  AcDbObjectId block;
  AcGeMatrix3d xform;
  Tvx_GetBlockTransform(block, balloon, xform);
  AcDbBlockTableRecord* record = nullptr;
  if (block.isNull() || acdbOpenObject(record, block, AcDb::kForWrite) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (record->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForWrite) != Acad::eOk) continue;
      auto* def = AcDbAttributeDefinition::cast(entity);
      // Everything except attribute definitions counts as old outline and is erased. The new
      // outline is appended only after this loop, or it would be erased too.
      if (!def) {
        entity->erase();
      } else {
        CString tag(def->tagConst());
        // The shown and the PRE_ definition of a text are updated together so their strings stay
        // equal. Other tags, such as BALLOON_TYPE, are left as they are.
        bool first = tag.CompareNoCase(L"BALLOONTEXT") == 0 || tag.CompareNoCase(L"PRE_BALLOONTEXT") == 0;
        bool second = tag.CompareNoCase(L"BALLOONTEXT2") == 0 || tag.CompareNoCase(L"PRE_BALLOONTEXT2") == 0;
        if (first || second) {
          const wchar_t* text = first ? upper : lower;
          TextBox box = Measure(text, def->textStyle(), def->height(), def->widthFactor());
          AcGePoint3d align = def->alignmentPoint();
          def->setTextString(text ? text : L"");
          def->setHorizontalMode(AcDb::kTextCenter);
          // The alignment point is kept and only the start is recomputed, because a new string has
          // a new width. The vertical offsets follow the same cases as PrepareTexts.
          AcGeVector3d shift(-box.width / 2, 0, 0);
          if (!twoTexts) {
            def->setVerticalMode(AcDb::kTextVertMid);
            shift.y = -box.height / 2;
          } else if (first) {
            def->setVerticalMode(AcDb::kTextBottom);
          } else {
            def->setVerticalMode(AcDb::kTextTop);
            shift.y = -h;
          }
          def->setAlignmentPoint(align);
          def->setPosition(align + shift);
        }
      }
      entity->close();
    }
    delete it;
  }
  // The shape is centred on the block origin, so it grows equally to both sides. With L = 2.5 and
  // r = 5 the arc centres lie at -1.25 and 1.25 and the divider runs from -6.25 to 6.25.
  std::vector<AcDbEntity*> outline;
  if (L > 0) {
    outline.push_back(new AcDbArc(AcGePoint3d(-L / 2, 0, 0), r, kPi / 2, 3 * kPi / 2));
    outline.push_back(new AcDbArc(AcGePoint3d(L / 2, 0, 0), r, 3 * kPi / 2, kPi / 2));
    outline.push_back(new AcDbLine(AcGePoint3d(-L / 2, r, 0), AcGePoint3d(L / 2, r, 0)));
    outline.push_back(new AcDbLine(AcGePoint3d(-L / 2, -r, 0), AcGePoint3d(L / 2, -r, 0)));
  } else {
    outline.push_back(new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, r));
  }
  if (twoTexts) outline.push_back(new AcDbLine(AcGePoint3d(-L / 2 - r, 0, 0), AcGePoint3d(L / 2 + r, 0, 0)));
  bool ok = true;
  // After the first failed append the remaining pieces are deleted without another try, so none of
  // them leaks.
  for (AcDbEntity* e : outline) {
    SetOutlineProps(e, m_outlineColour, m_outlineLinetype, m_outlineLayer, m_outlineWeight);
    if (ok && record->appendAcDbEntity(e) == Acad::eOk) {
      e->close();
    } else {
      ok = false;
      delete e;
    }
  }
  record->close();
  return ok;
}

// Changes the texts of a stored balloon while keeping one end centre where it was. The leaders are
// only read to choose that end; cutting them to the new outline is left to RefitLeaders.
bool CBalloonBuilder::Rebuild(AcDbObjectId balloon, AcDbObjectId part, const AcDbObjectIdArray& leaders,
                              const wchar_t* upper, const wchar_t* lower, bool twoTexts) {
  m_part = part;
  AcGeMatrix3d xform;
  AcGePoint3d left, origin, right;
  if (!Tvx_GetBalloonBlockGeometry(balloon, xform, left, origin, right)) return false;
  left.transformBy(xform);
  right.transformBy(xform);
  // The side has to be found before the block changes, while the old centres still match the
  // leader. With no leaders it stays 0, which keeps the left centre in place.
  int side = 0;
  if (!leaders.isEmpty() && !Tvx_LeaderNearerSide(left, right, leaders[0], side)) return false;
  if (!RebuildBlock(balloon, upper, lower, twoTexts)) return false;
  AcGePoint3d newLeft, newRight;
  if (!Tvx_GetBalloonBlockGeometry(balloon, xform, newLeft, origin, newRight)) return false;
  newLeft.transformBy(xform);
  newRight.transformBy(xform);
  // The block grew around its own origin, so both ends shifted. If the stretch goes from 2.5 to 5
  // at scale 1, the left centre moves from -1.25 to -2.5, and shifting the balloon by 1.25 brings
  // it back.
  AcGeVector3d move = side == 2 ? right - newRight : left - newLeft;
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, balloon, AcDb::kForWrite) != Acad::eOk) return false;
  entity->transformBy(AcGeMatrix3d::translation(move));
  entity->close();
  // Runs last, since attribute positions are computed from the updated definitions and the
  // reference's final place.
  return SyncAttributes(balloon);
}

// Uses the balloon's geometry as it is now stored, so it belongs after Rebuild. It stops at the
// first leader that cannot be read or written, and leaders handled before that keep their new
// vertices.
bool CBalloonBuilder::RefitLeaders(AcDbObjectId balloon, const AcDbObjectIdArray& leaders) {
  AcGeMatrix3d xform;
  AcGePoint3d left, origin, right;
  if (!Tvx_GetBalloonBlockGeometry(balloon, xform, left, origin, right)) return false;
  left.transformBy(xform);
  right.transformBy(xform);
  // The direction from left to right centre gives the balloon's rotation. For a plain circle both
  // centres coincide and the angle is 0.
  double angle = Tvx_NormalizeAngle(std::atan2(right.y - left.y, right.x - left.x), kPrec);
  CBalloonOutline outline;
  if (!Tvx_BuildBalloonOutline(balloon, left, angle, outline)) return false;
  for (int i = 0; i < leaders.length(); ++i) {
    AcGePoint3dArray vertices, clipped;
    if (!Tvx_GetLeaderVertices(leaders[i], vertices)) return false;
    Tvx_ClipLeaderToOutline(left, angle, vertices, outline, clipped);
    if (!Tvx_SetLeaderVertices(leaders[i], clipped)) return false;
  }
  return true;
}

// Attributes on a reference do not follow changes to the block definition, so strings, modes and
// placement are copied over here. It fails if the object cannot be opened or is not a block
// reference.
bool CBalloonBuilder::SyncAttributes(AcDbObjectId balloon) {
  AcDbBlockReference* ref = nullptr;
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, balloon, AcDb::kForWrite) != Acad::eOk) return false;
  ref = AcDbBlockReference::cast(entity);
  if (!ref) {
    entity->close();
    return false;
  }
  AcGeMatrix3d xform = ref->blockTransform();
  AcGeScale3d scale = ref->scaleFactors();
  AcDbObjectId block = ref->blockTableRecord();
  AcDbObjectIterator* it = ref->attributeIterator();
  for (; it && !it->done(); it->step()) {
    AcDbAttribute* attr = nullptr;
    if (ref->openAttribute(attr, it->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
    AcDbAttributeDefinition* def = nullptr;
    // A definition that is found comes back open and has to be closed inside this branch.
    // Attributes without a matching tag stay unchanged.
    if (!attr->isConstant() && Tvx_FindAttributeDefinition(block, attr->tagConst(), def)) {
      attr->setTextStyle(def->textStyle());
      attr->mirrorInX(def->isMirroredInX());
      attr->mirrorInY(def->isMirroredInY());
      attr->setTextString(def->textStringConst());
      attr->setHorizontalMode(def->horizontalMode());
      attr->setVerticalMode(def->verticalMode());
      AcGePoint3d position = def->position(), align = def->alignmentPoint();
      // Definition points are in block coordinates, and the reference's transform puts them in
      // drawing coordinates with its scale, rotation and position.
      attr->setPosition(position.transformBy(xform));
      attr->setAlignmentPoint(align.transformBy(xform));
      attr->setHeight(def->height() * scale.sy);
      attr->setRotation(ref->rotation());
      // Height already carries the y scale, so the width factor needs only the ratio of x to y.
      // With equal factors the ratio is 1 and the definition's value is kept.
      attr->setWidthFactor(def->widthFactor() * (scale.sx / scale.sy));
      attr->setOblique(0);
      def->close();
    }
    attr->close();
  }
  delete it;
  ref->close();
  return true;
}
