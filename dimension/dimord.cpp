// TVX_DIMORD: the command's flow, dialog, settings and point input; the layout and the entities are
// in dimord_layout.cpp.
#include "dimord.h"

#include <cmath>

#include "dim_commands.h"
#include "dimdia.h"
#include "tvx_curscale.h"
#include "tvx_dimstyle.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The order matches tiles 5, 6 and 7 and the flag arrays in Run and StoreSettings; all three must
// change together.
const TCHAR* const kFlagKeys[3] = {L"TvxDimOrdinateArrw", L"TvxDimOrdinateDiml", L"TvxDimOrdinateOrgn"};

// Tiles 1 to 10 and text items 2, 6, 8, 11 and 101 of "CMDDIMORD".
const CDimDialogItems kDimOrdItems = {-1, 11, 6, 8, -1, 9, 8, 10, -1, -1};

// acedDragGen moves a selection set: a hidden point made for one drag and erased after it. The
// base's hidden point would live from the command's start to its end, outside the last group, so
// that U after the command brought it back into the drawing.
class CHiddenDragPoint {
 public:
  CHiddenDragPoint() {
    ads_point origin = {0, 0, 0};
    // Group 60 with value 1 makes the point invisible.
    resbuf* list = acutBuildList(RTDXF0, L"POINT", 10, origin, 60, 1, RTNONE);
    if (list && acdbEntMake(list) == RTNORM && acdbEntLast(m_ent) == RTNORM) acedSSAdd(m_ent, nullptr, m_ss);
    acutRelRb(list);
  }
  ~CHiddenDragPoint() {
    // Both names stay zero when the point could not be made, so nothing is released or erased
    // then.
    if (m_ss[0] || m_ss[1]) acedSSFree(m_ss);
    if (m_ent[0] || m_ent[1]) acdbEntDel(m_ent);
  }
  // A copy would free the same selection set and erase the same entity twice.
  CHiddenDragPoint(const CHiddenDragPoint&) = delete;
  CHiddenDragPoint& operator=(const CHiddenDragPoint&) = delete;
  const ads_name& Set() const { return m_ss; }

 private:
  ads_name m_ent = {0, 0};
  ads_name m_ss = {0, 0};
};

int DimOrd_TextCallback(int item, const TCHAR* text) {
  return Dim_TextCallback<CFuncDIMORD>(item, text);
}
void DimOrd_TileCallback(int tile) {
  Dim_TileCallback<CFuncDIMORD>(tile);
}

// The drag callback carries no user pointer, so the command is found through the running command
// of the document.
int DimOrd_Sampler(ads_point point, ads_matrix) {
  CFuncDIMORD* cmd = Dim_RunningCommand<CFuncDIMORD>();
  if (!cmd) return RTERROR;
  return cmd->Sample(point);
}

// Wraps the points in list brackets, or gives a single RTNIL when there are none. The caller owns
// the list. ListPoints reads it back by picking out the point nodes, so both forms work there and
// RTNIL becomes an empty vector.
resbuf* PointList(const std::vector<AcGePoint3d>& points) {
  if (points.empty()) return acutBuildList(RTNIL, RTNONE);
  resbuf* head = acutBuildList(RTLB, RTNONE);
  resbuf* tail = head;
  for (const AcGePoint3d& p : points) {
    ads_point q = {p.x, p.y, p.z};
    tail->rbnext = acutBuildList(RT3DPOINT, q, RTNONE);
    if (!tail->rbnext) break;
    tail = tail->rbnext;
  }
  tail->rbnext = acutBuildList(RTLE, RTNONE);
  return head;
}

std::vector<AcGePoint3d> ListPoints(const resbuf* list) {
  std::vector<AcGePoint3d> out;
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == RT3DPOINT) out.emplace_back(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
  return out;
}

// Spells the number of decimals as a sample: 0 gives "0" and 2 gives "0.00". A count outside 0 to
// 8 leaves the previous text.
CString PrecisionText(int dec, const CString& previous) {
  if (dec < 0 || dec > 8) return previous;
  CString text = L"0";
  if (dec > 0) text += L"." + CString(L'0', dec);
  return text;
}

}  // namespace

// Builds the vectors for one cursor position: a colour followed by pairs of end points. The caller
// owns the result. draw becomes 1 only with a complete list; a layout that cannot be computed or a
// failed allocation gives null and leaves it 0.
resbuf* Dim_OrdinatePreviewList(const ads_point base, const resbuf* positive, const resbuf* negative,
                                const ads_point cursor, double angle, int arrows, int dimLine, int origin, int colour,
                                int* draw) {
  *draw = 0;
  COrdLayout layout;
  double scale = Dim_GetRealVar(L"DIMSCALE", 1.0);
  // Sizes are scaled as the dimension style does it: a DIMEXE of 1.25 at DIMSCALE 2 is 2.5 drawing
  // units.
  double e = Dim_GetRealVar(L"DIMEXE", 1.25) * scale, a = Dim_GetRealVar(L"DIMASZ", 2.5) * scale;
  if (!Ord_ComputeLayout(AcGePoint3d(base[0], base[1], 0), ListPoints(positive), ListPoints(negative), angle,
                         AcGePoint3d(cursor[0], cursor[1], 0), e, origin != 0, layout))
    return nullptr;
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> vectors = layout.extLines;
  for (const auto& [f, g] : layout.dimLines) {
    // The arrow has its tip at f. Its two strokes run toward g, each 15 degrees off the dimension
    // line and as long as DIMASZ.
    double d = std::atan2(g.y - f.y, g.x - f.x);
    if (dimLine) vectors.emplace_back(f, g);
    if (arrows)
      for (double side : {-1.0, 1.0})
        vectors.emplace_back(f, AcGePoint3d(f.x + a * std::cos(d + side * kPi / 12), f.y + a * std::sin(d + side * kPi / 12), 0));
  }
  if (origin) {
    // The origin symbol is drawn as eight chords of a circle around layout.n; an arrow size of 2.5
    // gives a radius of 0.75.
    double r = 0.3 * a;
    for (int k = 0; k < 8; ++k) {
      double t0 = k * kPi / 4, t1 = (k + 1) * kPi / 4;
      vectors.emplace_back(AcGePoint3d(layout.n.x + r * std::cos(t0), layout.n.y + r * std::sin(t0), 0),
                           AcGePoint3d(layout.n.x + r * std::cos(t1), layout.n.y + r * std::sin(t1), 0));
    }
  }
  resbuf* head = acutBuildList(RTSHORT, colour, RTNONE);
  resbuf* tail = head;
  for (const auto& [p, q] : vectors) {
    ads_point s = {p.x, p.y, 0}, t = {q.x, q.y, 0};
    resbuf* pair = tail ? acutBuildList(RT3DPOINT, s, RT3DPOINT, t, RTNONE) : nullptr;
    if (!pair) {
      acutPrintf(L"\nads_buildlist() エラー: メモリーが足りません");
      // Releasing the head frees the pairs linked so far as well.
      acutRelRb(head);
      return nullptr;
    }
    tail->rbnext = pair;
    // A pair is two nodes, so the tail moves on to the second one; staying on the first would cut
    // off its end point at the next turn.
    tail = pair->rbnext;
  }
  *draw = 1;
  return head;
}

// The temporary point option is masked out of the base's options because BuildLayout makes its own
// hidden point for a drag.
CFuncDIMORD::CFuncDIMORD(CDrag** current, std::uint32_t options)
    : CDimDragLoop<CDimCmdBase>(kDimOrdItems, current, options & ~static_cast<std::uint32_t>(kDragTmpPoint),
                                L"CMDDIMORD") {}

CFuncDIMORD::~CFuncDIMORD() {
  ReleaseLists();
  for (const TCHAR* key : kFlagKeys) {
    // Copies the flags of this run to the common settings, which Run reads at the next start. An
    // empty value is not copied, so the stored one survives.
    TCHAR value[256] = L"";
    if (Tvx_GetCfgCurStr(key, value, L"") && value[0]) Tvx_SetCfgCmnStr(key, value);
  }
}

void CFuncDIMORD::Init() {
  m_nDirection = 0;
  m_dAngle = 0.0;
  m_strAngle = L"0";
  m_bArrows = m_bDimLine = m_bOrigin = m_bTolOn = m_bZeroSup = m_bTolZeroSup = 0;
  m_strUpper = m_strLower = m_strPrecision = m_strText = L"0";
  static const TCHAR* const prompts[3] = {L"基準点を指示:", L"次の点を指示:", L"寸法線の位置を指定:"};
  for (int i = 0; i < 3; ++i) m_prompts[i] = prompts[i];
}

void CFuncDIMORD::ReleaseLists() {
  if (m_pPositive) acutRelRb(m_pPositive);
  if (m_pNegative) acutRelRb(m_pNegative);
  // Cleared so that the next BuildLayout or the destructor does not release the lists again.
  m_pPositive = m_pNegative = nullptr;
}

void CFuncDIMORD::ShowPrompt(int step) {
  // Remembered so that OnInputRestart can show the same prompt after an interruption.
  m_nStep = step;
  ArxCmdStep(step == 0 ? 0 : 1);
  ArxCmdSetText(m_prompts[step]);
}

void CFuncDIMORD::EnableAngle() {
  TvxDlgModeTextById(2, m_nDirection == 2 ? 1 : 0, 0);
  TvxDlgModeTileById(4, m_nDirection == 2 ? 1 : 0);
}

// Each turn of the loop is one undo group: it sets the layer, variables and tiles, lets Group draw
// one set of ordinates, and puts everything back. Another set follows unless Group returned 0 or
// RTERROR.
int CFuncDIMORD::Run() {
  m_nRunState = m_bAngleByRef = 0;
  Tvx_UseCurDimStyle();
  for (const TCHAR* key : kFlagKeys) Tvx_SetCfgCurStr(key, Dim_CommonSetting(key, L"1"));
  TvxDlgShowTile(10, 0);
  ReadDeviations();
  int r;
  do {
    r = 0;
    Tvx_UndoNextGroup();
    CTvxLayManager layers(TVX_LAYKIND_LINETYPE, kTvxDimLine);
    layers.SetCurrent();
    CDimSavedVars saved;
    // Saved before the first change below and restored after Group, so the user's values are back
    // between two sets. A variable newly changed in this loop belongs in this list too.
    saved.Save({L"PDMODE", L"PDSIZE", L"DIMTMOVE", L"DIMASO", L"DIMTIH", L"DIMTOH", L"DIMTAD", L"DIMTFAC", L"DIMLFAC",
                L"DIMPOST", L"CELTYPE"});
    m_tol.savedTfac = Dim_GetRealVar(L"DIMTFAC", 1.0);
    ReadPlusMinusFactor();
    TCHAR scale[256] = L"";
    Tvx_GetCurScaleText(scale);
    m_strScale = scale[0] ? scale : L"DwgScale";
    Dim_SetShortVar(L"DIMASO", 1);
    Dim_SetShortVar(L"DIMTIH", 0);
    Dim_SetShortVar(L"DIMTOH", 0);
    Dim_SetShortVar(L"DIMTAD", 3);
    Dim_SetTextVar(L"DIMPOST", L"<>");
    TvxDlgSetTileById(m_nDirection + 1, 1);
    EnableAngle();
    TvxDlgSetTextById(2, m_strAngle);
    int* flags[3] = {&m_bArrows, &m_bDimLine, &m_bOrigin};
    for (int i = 0; i < 3; ++i) {
      TCHAR value[256] = L"";
      Tvx_GetCfgCurStr(kFlagKeys[i], value, L"1");
      *flags[i] = value[0] == L'1';
      TvxDlgSetTileById(5 + i, *flags[i]);
      // Writes back the value just read, so the default is stored as well if the key had none.
      Tvx_SetCfgCurStr(kFlagKeys[i], value);
    }
    m_bTolOn = Dim_GetShortVar(L"DIMTOL") == 1;
    TvxDlgSetTileById(8, m_bTolOn);
    m_bZeroSup = Dim_GetShortVar(L"DIMZIN") != 0;
    TvxDlgSetTileById(9, m_bZeroSup);
    m_bTolZeroSup = Dim_GetShortVar(L"DIMTZIN") != 0;
    TvxDlgSetTileById(10, m_bTolZeroSup);
    TvxDlgModeTextById(6, m_bTolOn ? 1 : 0, 0);
    TvxDlgModeTextById(8, m_bTolOn ? 1 : 0, 0);
    m_strPrecision = PrecisionText(Dim_GetShortVar(L"DIMDEC", 4), m_strPrecision);
    TvxDlgSetTextById(101, m_strPrecision);
    // Text that starts with an asterisk is kept for the next set; other text falls back to the
    // measured value.
    if (m_strText.IsEmpty() || m_strText[0] != L'*') m_strText = L"<>";
    TvxDlgSetTextById(11, m_strText);
    // Draws the point markers as crosses, sized relative to the view, so that picked points stand
    // out at any zoom.
    Dim_SetShortVar(L"PDMODE", 3);
    Dim_SetRealVar(L"PDSIZE", -1.0);

    r = Group();

    saved.Restore();
    Tvx_SetCurScaleText(m_strScale);
    layers.RestoreCurrent();
    Tvx_UndoEnd();
  } while (r != 0 && r != RTERROR);
  EraseMarkers();
  // An empty command call cancels whatever host command is still active.
  acedCommandS(RTNONE);
  acedRestoreStatusBar();
  TvxDlgUnload();
  return r;
}

// Takes the base point, then points until Enter, then the placement. Returning 0 ends the command,
// while RTNORM from the placement lets Run start the next set. The ways out after the base point
// erase the markers, which are real entities in the drawing.
int CFuncDIMORD::Group() {
  Tvx_SetCurScaleText(m_strScale);
  m_picked.clear();
  int rc = PointInput(0, nullptr, m_ptBase);
  if (rc == RTCAN || rc == RTNONE) return 0;
  for (;;) {
    for (;;) {
      ads_point p;
      rc = PointInput(1, m_ptBase, p);
      if (rc == RTCAN) {
        EraseMarkers();
        return 0;
      }
      if (rc == RTNONE) break;
      AddPoint(p);
    }
    rc = Placement();
    if (rc == RTCAN) {
      EraseMarkers();
      return 0;
    }
    // Enter during the placement goes back to picking, with the points and markers so far still in
    // place.
    if (rc == RTNONE) continue;
    EraseMarkers();
    return rc;
  }
}

int CFuncDIMORD::PointInput(int step, const double* base, ads_point out) {
  ShowPrompt(step);
  return AskPoint(base, m_prompts[step], out);
}

void CFuncDIMORD::OnInputRestart() {
  // The angle is asked for here, once the interrupted input has ended, and then the prompt of the
  // waiting step is shown again.
  if (m_bAngleByRef) AskAngleByReference();
  ShowPrompt(m_nStep);
}

// Picking a point a second time takes it out again. m_picked and m_markers run in parallel, so
// entry i of one belongs to entry i of the other.
void CFuncDIMORD::AddPoint(const ads_point point) {
  AcGePoint3d p(point[0], point[1], point[2]);
  for (size_t i = 0; i < m_picked.size(); ++i)
    if (m_picked[i].isEqualTo(p)) {
      m_picked.erase(m_picked.begin() + static_cast<std::ptrdiff_t>(i));
      if (static_cast<int>(i) < m_markers.length()) {
        AcDbEntity* marker = nullptr;
        if (acdbOpenObject(marker, m_markers[static_cast<int>(i)], AcDb::kForWrite) == Acad::eOk) {
          marker->erase();
          marker->close();
        }
        m_markers.removeAt(static_cast<int>(i));
      }
      return;
    }
  m_picked.push_back(p);
  ads_point w;
  // The marker goes into the database in world coordinates, while m_picked keeps the UCS point for
  // the layout.
  Tvx_UcsToWcs(w, point);
  auto* marker = new AcDbPoint(AcGePoint3d(w[0], w[1], w[2]));
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  marker->setDatabaseDefaults(db);
  marker->setColorIndex(3);
  AcDbBlockTableRecord* ms = nullptr;
  AcDbObjectId id;
  if (db && acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite) == Acad::eOk) {
    // Once appended, the marker belongs to the database and is closed; if that fails it is still
    // ours and must be deleted.
    if (ms->appendAcDbEntity(id, marker) == Acad::eOk)
      marker->close();
    else
      delete marker;
    ms->close();
  } else {
    delete marker;
  }
  // Appended even when no marker could be made. The null id keeps the indexes of the two arrays in
  // step, and opening it later simply fails.
  m_markers.append(id);
}

void CFuncDIMORD::EraseMarkers() {
  for (int i = 0; i < m_markers.length(); ++i) {
    AcDbEntity* marker = nullptr;
    if (acdbOpenObject(marker, m_markers[i], AcDb::kForWrite) == Acad::eOk) {
      marker->erase();
      marker->close();
    }
  }
  m_markers.removeAll();
}

void CFuncDIMORD::StoreSettings() {
  const int flags[3] = {m_bArrows, m_bDimLine, m_bOrigin};
  for (int i = 0; i < 3; ++i) Tvx_SetCfgCurStr(kFlagKeys[i], flags[i] ? L"1" : L"0");
  ApplyValueVars(m_bTolOn);
}

int CFuncDIMORD::Placement() {
  StoreSettings();
  for (;;) {
    ShowPrompt(2);
    m_nRunState = 1;
    double angle = m_dAngle * kPi / 180.0;
    // Sorted again on every turn, because a restart may come from a new angle and that changes
    // which side of the base a point lies on.
    Ord_SortSides(AcGePoint3d(m_ptBase[0], m_ptBase[1], 0), angle, m_picked, m_positive, m_negative);
    COrdLayout layout;
    int rc = BuildLayout(layout);
    if (rc == RTNORM) {
      COrdFlags flags;
      flags.arrows = m_bArrows != 0;
      flags.dimLine = m_bDimLine != 0;
      flags.originSymbol = m_bOrigin != 0;
      flags.tolerance = m_bTolOn != 0;
      flags.upper = m_strUpper;
      flags.lower = m_strLower;
      flags.plusMinusFactor = m_tol.plusMinusFactor;
      rc = Ord_CreateEntities(layout, angle, m_strText, flags);
      // The typed text serves one set, unless it starts with an asterisk.
      if (rc == RTNORM && (m_strText.IsEmpty() || m_strText[0] != L'*')) {
        m_strText = L"<>";
        TvxDlgSetTextById(11, m_strText);
      }
    }
    // State 2 means a dialog change interrupted the drag; any other state makes the result final.
    // On a restart the picked points stay and the new settings are stored before the next drag.
    if (m_nRunState != 2) {
      m_nRunState = 0;
      return rc;
    }
    if (m_bAngleByRef) AskAngleByReference();
    StoreSettings();
  }
}

int CFuncDIMORD::BuildLayout(COrdLayout& layout) {
  // The lists of the previous drag are released before the pointers are overwritten, otherwise
  // they would leak on each restart.
  ReleaseLists();
  m_pPositive = PointList(m_positive);
  m_pNegative = PointList(m_negative);
  // Fixed for the whole drag and used for the final layout too, so the entities match the preview.
  m_dPreviewAngle = m_dAngle * kPi / 180.0;
  ads_point cursor = {0, 0, 0};
  // Lives as long as this call, so the point is erased on each way out, inside the current undo
  // group.
  CHiddenDragPoint dragged;
  int rc = RunDragLoop(dragged.Set(), [&] {
    ArxCmdSetText(m_prompts[2]);
    return m_prompts[2];
  }, DimOrd_Sampler, cursor);
  Dim_EndDragLoop(*this, cursor, false);
  // Cancel and Enter go back unchanged because Group treats them differently; other results become
  // RTERROR.
  if (rc == RTCAN || rc == RTNONE) return rc;
  if (rc != RTNORM) return RTERROR;
  double e = Dim_GetRealVar(L"DIMEXE", 1.25) * Dim_GetRealVar(L"DIMSCALE", 1.0);
  if (!Ord_ComputeLayout(AcGePoint3d(m_ptBase[0], m_ptBase[1], 0), m_positive, m_negative, m_dPreviewAngle,
                         AcGePoint3d(cursor[0], cursor[1], 0), e, m_bOrigin != 0, layout))
    return RTERROR;
  return RTNORM;
}

int CFuncDIMORD::Sample(ads_point cursor) {
  AcGePoint3d at(cursor[0], cursor[1], cursor[2]);
  if (!BeginSample(at, AcGeMatrix3d(), 0)) return RTERROR;
  int draw = 0;
  resbuf* list = Dim_OrdinatePreviewList(m_ptBase, m_pPositive, m_pNegative, cursor, m_dPreviewAngle, m_bArrows,
                                         m_bDimLine, m_bOrigin, 256, &draw);
  // The object owns the last preview. The old list goes only after the new one is built, and a
  // null list is stored but not drawn.
  if (m_pPreview) acutRelRb(m_pPreview);
  m_pPreview = list;
  if (draw == 1) DrawPreview();
  EndSample(at, AcGeMatrix3d());
  return RTNORM;
}

void CFuncDIMORD::AskAngleByReference() {
  AngleByReference(L"または線分", 2, m_strAngle, m_dAngle);
  // Cleared after the question, so that tile 4 works again and the restart does not ask twice.
  m_bAngleByRef = 0;
  Tvx_SetCfgCurStr(L"FreezeOsMode", L"0");
  TvxDlgResetOsmode();
}

void CFuncDIMORD::OnText(int item, const TCHAR* text) {
  switch (item) {
    case 2:
      OnAngleText(text, m_strAngle, m_dAngle);
      return;
    case 101:
      m_strPrecision = text ? text : L"";
      RestartCheck();
      return;
    default:
      OnCommonText(item, text);
  }
}

void CFuncDIMORD::OnTile(int tile) {
  switch (tile) {
    case 1:
    case 2:
    case 3:
      m_nDirection = tile - 1;
      EnableAngle();
      // Directions 0 and 1 fix the angle at 0 and 90 degrees. Direction 2 keeps the current angle
      // until one is typed or taken by reference.
      if (m_nDirection == 0) m_dAngle = 0.0;
      if (m_nDirection == 1) m_dAngle = 90.0;
      break;
    case 4:
      // The request is already waiting, so a second press must not trigger another restart.
      if (m_bAngleByRef) return;
      m_bAngleByRef = 1;
      break;
    case 5:
      m_bArrows = !m_bArrows;
      break;
    case 6:
      m_bDimLine = !m_bDimLine;
      break;
    case 7:
      m_bOrigin = !m_bOrigin;
      break;
    case 8:
      m_bTolOn = !m_bTolOn;
      break;
    case 9:
      m_bZeroSup = !m_bZeroSup;
      break;
    case 10:
      m_bTolZeroSup = !m_bTolZeroSup;
      break;
    default:
      return;
  }
  if (tile >= 5) {
    TvxDlgModeTextById(6, m_bTolOn ? 1 : 0, 0);
    TvxDlgModeTextById(8, m_bTolOn ? 1 : 0, 0);
  }
  // Reached after a change that affects the result, so that a running input or drag is repeated
  // with the new value.
  RestartCheck();
}

void Cmd_DimOrd() {
  Dim_RunCommandObject<CFuncDIMORD>(1803, DimOrd_TextCallback, DimOrd_TileCallback,
                                    [](CFuncDIMORD* cmd) { cmd->Run(); });
}
