// CWeldDrawCtrl: settings of a run, layout of the reference line and the two sides, the frame
// entities, and the leader, block and block reference the symbol is made of.
#include "weld_draw.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "tvx_symtab.h"
#include "tvx_xdata.h"
#include "weld_data.h"
#include "weld_tables.h"

namespace {

// An absolute tolerance in drawing units: lengths that differ by less count as equal in Greater.
constexpr double kTol = 1e-6;

bool Greater(double a, double b) {
  return a - b >= kTol;
}

// Settings are kept as text. wcstod reads the leading number and gives 0 for an empty or
// non-numeric text, so a missing size becomes 0 rather than an error.
double Value(const CWeldSettings& settings, CWeldSettings::Key key) {
  return std::wcstod(settings.Text(key), nullptr);
}

// A colour setting: an index, or red, green and blue separated by commas.
AcCmColor ColourOf(const CString& text) {
  AcCmColor colour;
  if (text.Find(L',') >= 0) {
    // Components that the text lacks stay 0: "255,10" gives red 255, green 10, blue 0. The loop
    // ends early once no further comma is found.
    int rgb[3] = {0, 0, 0};
    const wchar_t* p = text.GetString();
    for (int i = 0; i < 3 && p; ++i) {
      rgb[i] = static_cast<int>(std::wcstol(p, nullptr, 10));
      p = std::wcschr(p, L',');
      if (p) ++p;
    }
    colour.setRGB(static_cast<Adesk::UInt8>(rgb[0]), static_cast<Adesk::UInt8>(rgb[1]),
                  static_cast<Adesk::UInt8>(rgb[2]));
  } else {
    // An empty text gives index 0, which AutoCAD reads as BYBLOCK; 256 is BYLAYER. LoadSettings
    // replaces both in a preview.
    colour.setColorIndex(static_cast<Adesk::UInt16>(std::wcstol(text, nullptr, 10)));
  }
  return colour;
}

AcDbDatabase* WorkingDb() {
  return acdbHostApplicationServices()->workingDatabase();
}

// On true the entity belongs to the drawing and is still open, so the caller must close it. On
// false the caller still owns it and must delete it.
bool AppendToSpace(AcDbEntity* entity, AcDbObjectId& id) {
  AcDbDatabase* db = WorkingDb();
  AcDbBlockTableRecord* space = nullptr;
  AcDbObjectId spaceId = db ? (db->tilemode() ? db->modelSpaceId() : db->paperSpaceId()) : AcDbObjectId();
  if (spaceId.isNull() || acdbOpenObject(space, spaceId, AcDb::kForWrite) != Acad::eOk) return false;
  Acad::ErrorStatus es = space->appendAcDbEntity(id, entity);
  space->close();
  return es == Acad::eOk;
}

// The leading asterisk makes the block anonymous, and AutoCAD completes the name with a number
// when the record joins the table, so each call can pass the same text. Until then the caller owns
// the record.
AcDbBlockTableRecord* NewSymbolBlock() {
  auto* block = new AcDbBlockTableRecord();
  block->setBlockInsertUnits(AcDb::kUnitsMillimeters);
  block->setOrigin(AcGePoint3d(0, 0, 0));
  if (block->setName(L"*D") != Acad::eOk) {
    delete block;
    return nullptr;
  }
  return block;
}

// The table is closed again at once, while the record stays open for the caller to fill and close.
// On false the record is not in the drawing and the caller must delete it.
bool AddToBlockTable(AcDbBlockTableRecord* block, AcDbObjectId& id) {
  AcDbDatabase* db = WorkingDb();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return false;
  Acad::ErrorStatus es = table->add(id, block);
  table->close();
  return es == Acad::eOk;
}

}  // namespace

// The sign is dropped and a scale of nearly zero becomes 1, so -2 gives 2 and 0 gives 1.
// BlockTransform divides by the result and relies on it not being zero.
double Weld_NormalScale(double s) {
  s = std::fabs(s);
  return s > 1e-8 ? s : 1.0;
}

// Only for entities that are not in a drawing, since those must be erased, not deleted. The list
// ends up empty, so a second call does no harm.
void Weld_DeleteEntities(WeldEntityList& list) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) delete *it;
  list.clear();
}

CWeldDrawCtrl::~CWeldDrawCtrl() = default;

void CWeldDrawCtrl::ForgetEntities() {}

// Must run before any layout or drawing, which take their lengths, colours and style from here.
// Lengths are multiplied by the scale and so are in drawing units; BlockTransform divides it out
// again.
void CWeldDrawCtrl::LoadSettings(double s, const CWeldSettings& settings, bool preview) {
  m_s = Weld_NormalScale(s);
  // Left unscaled, because it goes to the leader as DIMASZ, which the leader itself multiplies by
  // DIMSCALE, set to m_s. Scaling it here would apply the scale twice.
  A = Value(settings, CWeldSettings::kArrowSize);
  T = Value(settings, CWeldSettings::kTextHight) * m_s;
  R = Value(settings, CWeldSettings::kRootTextHight) * m_s;
  H = Value(settings, CWeldSettings::kWeldSymHightBase) * m_s;
  g = Value(settings, CWeldSettings::kWeldYGap) * m_s;
  X = Value(settings, CWeldSettings::kWeldXGap) * m_s;
  S = Value(settings, CWeldSettings::kWeldSttGap) * m_s;
  M = Value(settings, CWeldSettings::kWeldMinLength) * m_s;
  P = Value(settings, CWeldSettings::kWeldFiledPoleHight) * m_s;
  Fh = Value(settings, CWeldSettings::kWeldFiledFlagHight) * m_s;
  Fw = Value(settings, CWeldSettings::kWeldFiledFlagWidth) * m_s;
  // The setting holds a diameter, the circle needs a radius.
  Rc = Value(settings, CWeldSettings::kWeldAllAroundDia) * m_s * 0.5;
  k = H * 5 / 6;
  d = m_s * 0.5;
  t = T * 0.3;

  // Reset first so that nothing from the previous run remains. The preview colours and line weight
  // below fall back on the layer values resolved here, so this has to come before them.
  m_line = WeldLineProperties();
  Weld_ResolveLineProperties(settings, preview, m_line);
  m_strArrowName = Tvx_LoadArrowBlock(settings.Text(CWeldSettings::kArrowName));
  m_idArrow = Tvx_FindOrLoadBlock(m_strArrowName);
  // Shown without a block around them, BYBLOCK and BYLAYER entities would not look as they will.
  m_textColor = ColourOf(settings.Text(CWeldSettings::kTextColorName));
  if (preview && (m_textColor.isByBlock() || m_textColor.isByLayer())) m_textColor = m_line.layerColor;
  m_idTextStyle = Tvx_FindOrCloneTextStyle(settings.Text(CWeldSettings::kTextStyleName));
  m_dWidthFactor = 1.0;
  // A failed call may have left anything in the factor, so it is set to 1 again.
  if (!Tvx_GetTextStyleWidth(m_idTextStyle, m_dWidthFactor)) m_dWidthFactor = 1.0;
  m_symColor = ColourOf(settings.Text(CWeldSettings::kWeldSymColorName));
  if (preview && (m_symColor.isByBlock() || m_symColor.isByLayer())) m_symColor = m_line.layerColor;
  m_nSymLineWeight = settings.m_nLineWeight;
  // As an AcDb::LineWeight, -1 is BYLAYER and -2 is BYBLOCK.
  if (preview && (m_nSymLineWeight == -1 || m_nSymLineWeight == -2)) m_nSymLineWeight = m_line.layerLineWeight;
  Tvx_GetGhostColor(m_ghostColor);
}

// Every kind goes on the layer of the line settings; only colour, linetype and weight depend on
// the kind. Texts get a colour alone, and any kind other than line or text is treated as a symbol.
void CWeldDrawCtrl::ApplyProperties(int kind, AcDbEntity* entity) {
  if (!entity) return;
  entity->setLayer(m_line.layer, true);
  switch (kind) {
    case kWeldLineKind:
      entity->setColor(m_line.color, true);
      entity->setLinetype(m_line.linetype, true);
      entity->setLineWeight(static_cast<AcDb::LineWeight>(m_line.lineWeight), true);
      break;
    case kWeldTextKind:
      entity->setColor(m_textColor, true);
      break;
    default:
      entity->setColor(m_symColor, true);
      entity->setLinetype(m_line.linetype, true);
      entity->setLineWeight(static_cast<AcDb::LineWeight>(m_nSymLineWeight), true);
      break;
  }
}

// Widths and anchors of the last pass must not leak into the next one: BuildSymbol may lay out the
// same symbol twice from different start points.
void CWeldDrawCtrl::ResetLayout() {
  m_C = m_E = AcGePoint3d(0, 0, 0);
  for (SideLayout& side : m_side) side = SideLayout();
}

// Works out positions only, starting from m_K: m_C is the centre shared by both symbols and m_E
// the far end of the reference line. DrawFrame needs m_E, so this runs before it in each pass.
void CWeldDrawCtrl::LayoutSymbol(const CWeldSymInfo& info, bool right) {
  ResetLayout();
  const CWeldSideInfo* sides[2] = {&info.m_upper, &info.m_lower};
  double eL[2], eR[2], aL[2], aR[2], fL[2], fR[2];
  for (int i = 0; i < 2; ++i) {
    bool upper = i == 0;
    const CWeldSideInfo& side = *sides[i];
    int other = sides[1 - i]->symbol;
    m_side[i].sizeWidth = MakeSizeText(side, upper);
    eL[i] = GetSymbolExtent(side, true, upper, other);
    eR[i] = GetSymbolExtent(side, false, upper, other);
    aL[i] = GetStackedTextExtent(side, true, upper, other);
    aR[i] = GetStackedTextExtent(side, false, upper, other);
    m_side[i].lengthWidth = MakeLengthText(side, upper);
    fL[i] = GetAddFilletExtent(side, true);
    fR[i] = GetAddFilletExtent(side, false);
    m_side[i].addSizeWidth = MakeAddSizeText(side, upper);
    m_side[i].addLengthWidth = MakeAddLengthText(side, upper);
  }
  double dir = right ? 1 : -1;
  // With no symbol on either side the line just gets its minimum length, and m_C and the text
  // anchors keep their reset values.
  if (info.m_upper.symbol == kWeldNone && info.m_lower.symbol == kWeldNone) {
    m_E = AcGePoint3d(m_K.x + dir * M, m_K.y, 0);
    return;
  }
  // Room kept free at the start of the line. The flag stands above the line, so only the upper
  // side allows for it; the circle is centred on the line and counts for both. With Fw 4 and Rc 2
  // the upper side gets 4 and the lower 2.
  double q[2];
  q[0] = info.SITEWORK == 1 ? Fw : 0;
  if (info.AROUND == 1 && Greater(Rc, q[0])) q[0] = Rc;
  q[1] = info.AROUND == 1 ? Rc : 0;

  // The run on one side of the symbol: extent, or text and extent, widened by stacked texts and an
  // added fillet with its text. Left: the size-text side; right: the length-text side.
  auto run = [&](int i, bool left) {
    const SideLayout& l = m_side[i];
    double ext = left ? eL[i] : eR[i];
    double textW = left ? l.sizeWidth : l.lengthWidth;
    double stacked = left ? aL[i] : aR[i];
    double addExt = left ? fL[i] : fR[i];
    double addW = left ? l.addSizeWidth : l.addLengthWidth;
    double n = ext;
    if (Greater(textW, 0)) n = X + textW + ext;
    if (Greater(stacked, n)) n = stacked;
    double m = addExt;
    if (Greater(addW, 0)) m = X + addW + addExt;
    if (Greater(m, n)) n = m;
    return n;
  };
  // The texts do not swap sides with the direction: size stays left, length right. A line going
  // right therefore meets the size side first, a line going left the length side, hence run(i,
  // right) for the near distance.
  double nearDist = 0, farDist = 0;
  for (int i = 0; i < 2; ++i) {
    if (sides[i]->symbol == kWeldNone) continue;
    // The longer side decides for both, so the two symbols stay on one centre. With S 2, q 4 and a
    // run of 9 above, and 2, 0 and 6 below, the centre lies 15 from m_K.
    nearDist = std::max(nearDist, S + q[i] + run(i, right));
    farDist = std::max(farDist, X + run(i, !right));
  }
  m_C = AcGePoint3d(m_K.x + dir * nearDist, m_K.y, 0);
  for (int i = 0; i < 2; ++i) {
    double y = m_K.y + (i == 0 ? g : -g);
    // Anchors lie X beyond the symbol's own extent, whichever way the line goes, and g above or
    // below the line.
    m_side[i].sizeAnchor = AcGePoint3d(m_C.x - eL[i] - X, y, 0);
    m_side[i].lengthAnchor = AcGePoint3d(m_C.x + eR[i] + X, y, 0);
  }
  m_E = AcGePoint3d(m_C.x + dir * farDist, m_K.y, 0);
}

// ---- Frame ----------------------------------------------------------------------------------------

bool CWeldDrawCtrl::DrawFrame(const CWeldSymInfo& info, bool right, WeldEntityList& list, bool preview, bool ghost) {
  // The ghost pass skips the leader, whose points are the same in both passes and which would
  // otherwise be drawn twice. On failure the list keeps what was already added, and the caller
  // must free it.
  if (!ghost && !DrawLeaderPreview(list, preview)) return false;
  return DrawReferenceLine(list) && DrawFieldWeldFlag(info, right, list) && DrawAllAroundCircle(info, list) &&
         DrawTail(info, right, list);
}

// Shows the leader as loose entities by exploding a temporary one that never enters the drawing.
// Outside a preview, or with fewer than two points, it adds nothing and still succeeds; MakeLeader
// creates the lasting leader.
bool CWeldDrawCtrl::DrawLeaderPreview(WeldEntityList& list, bool preview) {
  if (!preview || m_points.size() < 2) return true;
  AcDbLeader leader;
  // The last point of m_points is not made a vertex. PreviewLeader repeats its final point to
  // allow for this.
  for (size_t i = 0; i + 1 < m_points.size(); ++i) leader.appendVertex(m_points[i]);
  if (!m_idArrow.isNull()) leader.setDimldrblk(m_idArrow);
  leader.setDimclrd(m_line.color);
  leader.setDimscale(m_s);
  leader.setDimasz(A);
  ApplyProperties(kWeldLineKind, &leader);
  AcArray<AcDbEntity*> pieces;
  if (leader.explode(pieces) != Acad::eOk) return false;
  for (int i = 0; i < pieces.length(); ++i) {
    AcDbEntity* piece = pieces[i];
    auto* ref = AcDbBlockReference::cast(piece);
    if (!ref) {
      ApplyProperties(kWeldLineKind, piece);
      list.push_back(piece);
      continue;
    }
    // The arrowhead comes out as a block reference. It is pointed at the configured arrow and
    // exploded once more, so the list gets its plain parts and the reference itself is deleted.
    if (!m_idArrow.isNull() && ref->blockTableRecord() != m_idArrow) ref->setBlockTableRecord(m_idArrow);
    AcArray<AcDbEntity*> arrow;
    ref->explode(arrow);
    delete ref;
    for (int j = 0; j < arrow.length(); ++j) {
      ApplyProperties(kWeldLineKind, arrow[j]);
      list.push_back(arrow[j]);
    }
  }
  return true;
}

bool CWeldDrawCtrl::DrawReferenceLine(WeldEntityList& list) {
  auto* line = new AcDbLine(m_K, m_E);
  ApplyProperties(kWeldLineKind, line);
  list.push_back(line);
  return true;
}

bool CWeldDrawCtrl::DrawFieldWeldFlag(const CWeldSymInfo& info, bool right, WeldEntityList& list) {
  if (info.SITEWORK != 1) return true;
  // A triangle at the top of the pole, its tip pointing along the line. From m_K at 0,0 with P 10,
  // Fh 4 and Fw 5, going right, its corners are 0,10 and 0,6 and 5,8.
  AcGePoint3d Q(m_K.x, m_K.y + P, 0);
  double tip = right ? m_K.x + Fw : m_K.x - Fw;
  auto* flag = new AcDbSolid(Q, AcGePoint3d(m_K.x, Q.y - Fh, 0), AcGePoint3d(tip, Q.y - Fh / 2, 0));
  auto* pole = new AcDbLine(Q, m_K);
  ApplyProperties(kWeldSymbolKind, flag);
  ApplyProperties(kWeldSymbolKind, pole);
  list.push_back(flag);
  list.push_back(pole);
  return true;
}

bool CWeldDrawCtrl::DrawAllAroundCircle(const CWeldSymInfo& info, WeldEntityList& list) {
  if (info.AROUND != 1) return true;
  auto* circle = new AcDbCircle(m_K, AcGeVector3d::kZAxis, Rc);
  ApplyProperties(kWeldSymbolKind, circle);
  list.push_back(circle);
  return true;
}

bool CWeldDrawCtrl::DrawTail(const CWeldSymInfo& info, bool right, WeldEntityList& list) {
  if (info.TAIL == 0) return true;
  double dir = right ? 1 : -1;
  // Two arms of equal rise and run, thus at 45 degrees, open away from the reference line and meet
  // at its end.
  auto* tail = new AcDbPolyline(3);
  tail->addVertexAt(0, AcGePoint2d(m_E.x + dir * k, m_E.y + k));
  tail->addVertexAt(1, AcGePoint2d(m_E.x, m_E.y));
  tail->addVertexAt(2, AcGePoint2d(m_E.x + dir * k, m_E.y - k));
  ApplyProperties(kWeldLineKind, tail);
  list.push_back(tail);

  const CString* lines[3] = {&info.INSTRUCT1, &info.INSTRUCT2, &info.INSTRUCT3};
  // LINEFEED counts the breaks, so n + 1 lines are used. The clamp also keeps the indexes inside
  // the three-element arrays.
  int n = std::clamp(info.LINEFEED, 0, 2);
  double y[3] = {m_E.y, m_E.y, m_E.y};
  if (n == 1) {
    // The lines spread with the tail unless the text needs more room. With k 5, T 3.5 and t 1.05
    // the offset is k / 2, or 2.5; with T 5 and t 1.5 it is 3.25.
    double off = Greater(k, t + T) ? k / 2 : t / 2 + T / 2;
    y[0] = m_E.y + off;
    y[1] = m_E.y - off;
  } else if (n == 2) {
    double off = Greater(k, t + T) ? k : t + T;
    y[0] = m_E.y + off;
    y[2] = m_E.y - off;
  }
  double widths[3] = {0, 0, 0}, widest = 0;
  for (int i = 0; i <= n; ++i) {
    widths[i] = TextWidth(*lines[i], T);
    if (!lines[i]->IsEmpty()) widest = std::max(widest, widths[i]);
  }
  // Left edge of the text block when the tail points left. Each line is right-aligned at x0 plus
  // its own width, so all start at x0: with m_E.x 0, k 5, X 1 and widths 10 and 6, x0 is -16 and
  // the lines end at -6 and -10.
  double x0 = m_E.x - k - X - widest;
  for (int i = 0; i <= n; ++i) {
    // An empty line is not drawn but keeps its place, so the others do not move up.
    if (lines[i]->IsEmpty()) continue;
    if (right)
      AddText(list, *lines[i], T, AcGePoint3d(m_E.x + k + X, y[i], 0), AcDb::kTextLeft, AcDb::kTextVertMid);
    else
      AddText(list, *lines[i], T, AcGePoint3d(x0 + widths[i], y[i], 0), AcDb::kTextRight, AcDb::kTextVertMid);
  }
  return true;
}

// ---- Shared building blocks -----------------------------------------------------------------------

double CWeldDrawCtrl::TextWidth(const CString& text, double height) const {
  // Measures with the same style and width factor that AddText uses, so the room laid out matches
  // the text drawn.
  return text.IsEmpty() ? 0 : Tvx_TextWidth(text, m_idTextStyle, height, m_dWidthFactor);
}

// The list owns the new text; the returned pointer is only for further changes and must not be
// deleted.
AcDbText* CWeldDrawCtrl::AddText(WeldEntityList& list, const CString& text, double height, const AcGePoint3d& at,
                                 AcDb::TextHorzMode horz, AcDb::TextVertMode vert) {
  auto* entity = new AcDbText(at, text, m_idTextStyle, height, 0);
  entity->setWidthFactor(m_dWidthFactor);
  entity->setHorizontalMode(horz);
  entity->setVerticalMode(vert);
  // AutoCAD places a left, baseline text by its position and any other by its alignment point.
  // adjustAlignment then derives the position, and needs the database passed in because the text
  // is not in one yet.
  if (horz != AcDb::kTextLeft || vert != AcDb::kTextBase) {
    entity->setAlignmentPoint(at);
    entity->adjustAlignment(WorkingDb());
  }
  ApplyProperties(kWeldTextKind, entity);
  list.push_back(entity);
  return entity;
}

// ---- Building, creating and changing a symbol ---------------------------------------------------------

bool CWeldDrawCtrl::BuildSymbol(const CWeldSymInfo& info, const WeldPointList& points, double s, bool right,
                                WeldEntityList& list, const CWeldSettings& settings, bool preview) {
  LoadSettings(s, settings, preview);
  if (points.empty()) return false;
  // The symbol starts at the last point, where the leader ends.
  m_K = points.back();
  m_points = points;
  // The layout is repeated in each pass because it depends on m_K, which moves between the passes.
  auto draw = [&](WeldEntityList& out, bool ghost) {
    LayoutSymbol(info, right);
    return DrawFrame(info, right, out, preview, ghost) &&
           DrawSide(info.m_upper, true, info.m_lower.symbol, right, preview, out) &&
           DrawSide(info.m_lower, false, info.m_upper.symbol, right, preview, out);
  };
  // Drawn into a local list first, so a failure leaves the caller's list as it was.
  WeldEntityList drawn;
  if (!draw(drawn, false)) {
    ForgetEntities();
    Weld_DeleteEntities(drawn);
    return false;
  }
  // With points a, b and c the symbol stands at c and the ghost at b. m_K stays at b afterwards,
  // which is harmless only because no block is made from a preview: MakeBlock and BlockTransform
  // use m_K.
  if (preview && points.size() >= 3) {
    // A faint copy stands where the symbol goes if the input ends at the last point picked.
    m_K = points[points.size() - 2];
    WeldEntityList ghost;
    if (!draw(ghost, true)) {
      ForgetEntities();
      Weld_DeleteEntities(ghost);
      Weld_DeleteEntities(drawn);
      return false;
    }
    for (AcDbEntity* entity : ghost) {
      entity->setColor(m_ghostColor, true);
      list.push_back(entity);
    }
  }
  list.insert(list.end(), drawn.begin(), drawn.end());
  ForgetEntities();
  return true;
}

// Needs m_points and the settings of LoadSettings, and makes every point a vertex. The result is
// true even if the leader could not be added; m_idLeader is null then.
bool CWeldDrawCtrl::MakeLeader() {
  auto* leader = new AcDbLeader();
  for (const AcGePoint3d& p : m_points) leader->appendVertex(p);
  // The arrow is set by name first, and by block id only if the name is refused.
  if (leader->setDimldrblk(m_strArrowName) != Acad::eOk && !m_idArrow.isNull()) leader->setDimldrblk(m_idArrow);
  leader->setDimclrd(m_line.color);
  leader->setDimscale(m_s);
  leader->setDimasz(A);
  ApplyProperties(kWeldLineKind, leader);
  m_idLeader.setNull();
  if (AppendToSpace(leader, m_idLeader)) {
    leader->close();
  } else {
    delete leader;
    m_idLeader.setNull();
  }
  m_strLeaderHandle = Tvx_IdToHandleText(m_idLeader);
  return true;
}

AcGeMatrix3d CWeldDrawCtrl::BlockTransform() const {
  // The right-hand factor acts first: m_K moves to the origin, then everything shrinks by the
  // scale. At scale 10 a point 30 to the right of m_K lands at 3, and the reference placed at m_K
  // with scale 10 puts it back at 30.
  return AcGeMatrix3d::scaling(1.0 / m_s, AcGePoint3d(0, 0, 0)) *
         AcGeMatrix3d::translation(AcGePoint3d(0, 0, 0) - m_K);
}

// The block must be in the drawing and open for write, and the caller closes it. The list is empty
// afterwards either way; on failure, entities appended earlier remain in the block.
bool CWeldDrawCtrl::MoveIntoBlock(WeldEntityList& list, AcDbBlockTableRecord* block) {
  AcGeMatrix3d toBlock = BlockTransform();
  while (!list.empty()) {
    AcDbEntity* entity = list.back();
    entity->transformBy(toBlock);
    if (block->appendAcDbEntity(entity) != Acad::eOk) {
      Weld_DeleteEntities(list);
      return false;
    }
    entity->close();
    // Removed only after the append succeeded, so on failure the refused entity is still in the
    // list and gets deleted with the rest.
    list.pop_back();
  }
  return true;
}

// Takes over the entities: the list is empty on return, whatever the result. MakeLeader must have
// run, since the symbol is registered under m_idLeader.
bool CWeldDrawCtrl::MakeBlock(WeldEntityList& list, bool right, const CWeldSymInfo& info, AcDbObjectId& symbolId) {
  AcDbBlockTableRecord* block = NewSymbolBlock();
  if (!block) {
    Weld_DeleteEntities(list);
    return false;
  }
  // The record joins the table first: entities are appended to a record of the drawing.
  AcDbObjectId blockId;
  if (!AddToBlockTable(block, blockId)) {
    delete block;
    Weld_DeleteEntities(list);
    return false;
  }
  if (!MoveIntoBlock(list, block)) {
    // Once in the table the record belongs to the drawing, so it is erased and closed rather than
    // deleted.
    block->erase();
    block->close();
    return false;
  }
  block->close();
  auto* ref = new AcDbBlockReference(m_K, blockId);
  ref->setScaleFactors(AcGeScale3d(m_s, m_s, m_s));
  ref->setRotation(0);
  if (!AppendToSpace(ref, symbolId)) {
    delete ref;
    symbolId.setNull();
    return false;
  }
  // Closed before the data is stored, because CWeldData gets only the id, and an object open for
  // write cannot be opened again.
  ref->close();
  CWeldData data;
  return data.StoreSymInfo(info, right, symbolId) && CWeldData::AddToArrowsList(m_idLeader, symbolId);
}

bool CWeldDrawCtrl::LinkLeader(AcDbObjectId symbolId) {
  return CWeldData::WriteChildXdata(symbolId, m_idLeader);
}

bool CWeldDrawCtrl::CreateSymbol(const CWeldSymInfo& info, const WeldPointList& points, double s, bool right,
                                 const CWeldSettings& settings, AcDbObjectId& symbolId) {
  WeldEntityList list;
  if (!BuildSymbol(info, points, s, right, list, settings, false)) {
    ForgetEntities();
    return false;
  }
  // BuildSymbol draws no leader outside a preview, so the real one is made here, before MakeBlock
  // and LinkLeader, which both use its id.
  MakeLeader();
  symbolId.setNull();
  bool made = MakeBlock(list, right, info, symbolId);
  bool linked = made && LinkLeader(symbolId);
  ForgetEntities();
  return made && linked;
}

bool CWeldDrawCtrl::AddLeader(AcDbObjectId symbolId, const WeldPointList& points, double s,
                              const CWeldSettings& settings) {
  LoadSettings(s, settings, false);
  // An AcDbLeader has its arrowhead at the first vertex, so the points are reversed: p0, p1, p2
  // become p2, p1, p0, with the arrow at p2 and the end at p0.
  m_points.assign(points.rbegin(), points.rend());
  if (!MakeLeader() || !LinkLeader(symbolId)) {
    ForgetEntities();
    return false;
  }
  return CWeldData::AddToArrowsList(m_idLeader, symbolId);
}

bool CWeldDrawCtrl::PreviewLeader(const WeldPointList& points, double s, WeldEntityList& list,
                                  const CWeldSettings& settings) {
  LoadSettings(s, settings, true);
  m_points.clear();
  // The last input point is dropped and the rest reversed: p0 to p3 become p2, p1, p0, p0, of
  // which DrawLeaderPreview uses p2, p1, p0. The cast to int matters, as size() - 2 would wrap for
  // fewer than two points.
  for (int i = static_cast<int>(points.size()) - 2; i >= 0; --i) m_points.push_back(points[i]);
  if (!points.empty()) m_points.push_back(points[0]);
  if (!DrawLeaderPreview(list, true)) {
    ForgetEntities();
    // This clears the caller's list completely, including entities it held before the call.
    Weld_DeleteEntities(list);
    return false;
  }
  return true;
}

bool CWeldDrawCtrl::ModifySymbol(AcDbObjectId symbolId, AcDbObjectId blockId, const AcGePoint3d& insertion, double s,
                                 bool right, const CWeldSymInfo& info, const CWeldSettings& settings) {
  double scale = Weld_NormalScale(s);
  // Only the last point counts here, as the start of the symbol. The first leaves no trace,
  // because neither a preview nor MakeLeader draws a leader from it.
  WeldPointList points = {AcGePoint3d(insertion.x + 100 * scale, insertion.y + 100 * scale, 0), insertion};
  WeldEntityList list;
  bool done = BuildSymbol(info, points, s, right, list, settings, false) &&
              ReplaceBlock(list, right, info, symbolId, blockId);
  ForgetEntities();
  return done;
}

bool CWeldDrawCtrl::ReplaceBlock(WeldEntityList& list, bool right, const CWeldSymInfo& info, AcDbObjectId symbolId,
                                 AcDbObjectId blockId) {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForWrite) != Acad::eOk) {
    Weld_DeleteEntities(list);
    return false;
  }
  AcDbObjectIdArray refs;
  // Passing false counts nested references too, not just direct ones.
  block->getBlockReferenceIds(refs, false);
  AcDbObjectId target = blockId;
  // With a single user the block is emptied and refilled in place, so its id stays the same.
  if (refs.length() < 2) {
    AcDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it) == Acad::eOk) {
      for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForWrite) == Acad::eOk) {
          entity->erase();
          entity->close();
        }
      }
      delete it;
    }
    bool moved = MoveIntoBlock(list, block);
    block->close();
    if (!moved) return false;
  } else {
    // The symbol was copied: the copies keep the old block.
    block->close();
    AcDbBlockTableRecord* fresh = NewSymbolBlock();
    if (!fresh) {
      Weld_DeleteEntities(list);
      return false;
    }
    if (!AddToBlockTable(fresh, target)) {
      delete fresh;
      Weld_DeleteEntities(list);
      return false;
    }
    if (!MoveIntoBlock(list, fresh)) {
      fresh->erase();
      fresh->close();
      return false;
    }
    fresh->close();
  }
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, symbolId, AcDb::kForWrite) == Acad::eOk) {
    // Only the block changes; the reference keeps its own position and scale. After an in-place
    // refill target is still blockId.
    if (auto* ref = AcDbBlockReference::cast(obj)) ref->setBlockTableRecord(target);
    obj->close();
  }
  CWeldData data;
  return data.StoreSymInfo(info, right, symbolId);
}
