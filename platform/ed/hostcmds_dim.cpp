// The host's dimension commands: DIMLINEAR, DIMALIGNED, DIMHORIZONTAL, DIMVERTICAL, DIMROTATED,
// DIMANGULAR, DIMRADIUS, DIMDIAMETER, DIMARC, DIMJOGGED, DIMORDINATE, DIMCONTINUE, DIMBASELINE,
// DIMEDIT, DIMTEDIT, DIMOVERRIDE, the legacy DIM mode and the arrow variables typed as commands.
// Points are answered in the current UCS; dimensions are made with the drawing's current DIM
// variables (the differences from the current style become overrides) on the current layer.
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <functional>
#include <string>
#include <vector>

#include "db/db.h"
#include "ed/cmdproc.h"
#include "ed/coords.h"
#include "ed/docs.h"
#include "ed/input.h"
#include "ed/internal.h"
#include "ed/ssget.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"
#include "ed/hostcmd_util.h"

namespace {
using namespace tvxhost;
constexpr double kPi = 3.14159265358979323846;

// UCS coordinates, as the input functions return them, become world coordinates here. The geometry
// below is kept in world coordinates, so a raw ads_point should not be mixed into it without this
// step.
AcGePoint3d ToWorld(const ads_point p) {
  return Ucs() * AcGePoint3d(p[0], p[1], p[2]);
}
// The angle of the UCS X axis in the world.
double UcsAngle() {
  // A vector is transformed rather than a point, so the UCS origin drops out and only its turn
  // counts. With a UCS turned 90 degrees about Z, x is (0, 1, 0) and the result is pi/2.
  AcGeVector3d x = Ucs() * AcGeVector3d(1, 0, 0);
  return std::atan2(x.y, x.x);
}

// The dimension or entity of an ads name, opened for read/write by the caller.
AcDbObjectId IdOf(const ads_name e) {
  AcDbObjectId id;
  acdbGetObjectId(id, e);
  return id;
}

// A point with keywords: RTNORM with the world point, RTKWORD with *kw, RTNONE, RTCAN.
int GetPoint(const wchar_t* prompt, const wchar_t* keywords, int flags, AcGePoint3d& out, std::wstring* kw) {
  // acedInitGet holds for the next input call only, so it stands directly before acedGetPoint.
  // `out` is written only for RTNORM and *kw only for RTKWORD; with other results the caller's
  // earlier values remain.
  acedInitGet(flags, keywords);
  ads_point p;
  int rc = acedGetPoint(nullptr, prompt, p);
  if (rc == RTNORM) out = ToWorld(p);
  // acedGetPoint only says that a keyword came; its text has to be fetched with acedGetInput.
  // Upper case lets the callers compare with literals such as L"T".
  if (rc == RTKWORD && kw) {
    wchar_t buf[256] = L"";
    acedGetInput(buf);
    *kw = Upper(buf);
  }
  return rc;
}

// Selects one entity; Enter gives RTNONE. Misses ask again.
int SelectEntity(const wchar_t* prompt, AcDbObjectId& id, AcGePoint3d& pick) {
  for (;;) {
    ads_name e;
    ads_point p;
    int rc = acedEntSel(prompt, e, p);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) {
      id = IdOf(e);
      pick = ToWorld(p);
      return RTNORM;
    }
    // acedEntSel fails both for a missed pick and for Enter, and ERRNO tells them apart: 52 is
    // passed on as RTNONE, anything else counts as a miss and the loop asks again.
    resbuf errno_{};
    acedGetVar(L"ERRNO", &errno_);
    if (errno_.resval.rint == 52) return RTNONE;
    tvx_transcript_append(L"\nオブジェクトが選択されていません。");
  }
}

// The dimensions (and other entities) of an interactive selection.
bool SelectObjects(std::vector<AcDbObjectId>& ids) {
  return SelectIds(ids) == RTNORM;
}

// The text option: the host asks for the text with the measurement as its default.
int AskText(const std::wstring& measured, std::wstring& text) {
  // `text` changes only when the result is RTNORM, so a caller that took a text earlier keeps it
  // after any other answer.
  std::wstring prompt = L"\n寸法値を入力 <" + measured + L">: ";
  wchar_t buf[512] = L"";
  int rc = acedGetString(1, prompt.c_str(), buf);
  if (rc != RTNORM) return rc;
  text = buf;
  return RTNORM;
}

// A DIM variable typed inside a dimension command's prompt ("DIMPOST" "<>"): asks its value.
bool TransparentDimVar(const std::wstring& word) {
  // At least four characters are needed, so a bare "DIM" is not taken for a variable. "dimpost" is
  // looked up as DIMPOST; a name the variable table does not know gives false, and the caller then
  // prints its own message.
  if (word.size() < 4 || Upper(word).compare(0, 3, L"DIM") != 0) return false;
  if (!tvx_sysvar_info(Upper(word), nullptr)) return false;
  tvx_run_sysvar_prompt(Upper(word));
  return true;
}

// Appends a new dimension to the current space with the current variables and layer.
AcDbObjectId g_lastDim;
// Takes over `dim`: it is deleted when there is no database and closed once it is in the drawing,
// so callers must not use the pointer after this call. The id of the new dimension is left in
// g_lastDim, where ContinueOrBaseline picks it up.
Acad::ErrorStatus Append(AcDbDimension* dim) {
  AcDbDatabase* db = CurDb();
  if (!db) {
    delete dim;
    return Acad::eNoDatabase;
  }
  // The general database defaults come first and the current DIM variables are laid over them.
  dim->setDatabaseDefaults(db);
  tvxApplyCurrentDimVars(dim, db);
  // Horizontal text of a dimension made in a UCS runs along the UCS X axis (group 51).
  dim->setHorizontalRotation(-UcsXAngle());
  AcDbObjectId id;
  Acad::ErrorStatus es = AppendToSpace(db->currentSpaceId(), dim, &id);
  if (es != Acad::eOk) return es;
  // The measurement is read while the dimension is still open; after close() the pointer may no
  // longer be used.
  tvx_transcript_append(L"\n寸法値 = " +
                        tvxFormatDimValue(dim->measurement(), dim->tvxIsAngular(), dim->tvxEffectiveVars()));
  dim->close();
  g_lastDim = id;
  return es;
}

// Formats with the drawing's current variables because the dimensions measured here are
// provisional and have not been through Append, which is what gives them those variables. Without
// a database the dimension's own values serve.
std::wstring Measured(const AcDbDimension& d) {
  AcDbDatabase* db = CurDb();
  TvxDimVarSet v = db ? tvxCurrentDimVars(db) : d.tvxEffectiveVars();
  return tvxFormatDimValue(d.measurement(), d.tvxIsAngular(), v);
}

// ---- placement of the dimension line ----

struct Placement {
  AcGePoint3d point;
  std::wstring text;
  // Set once the text question has been answered; until then ApplyPlacement leaves the dimension's
  // own text alone.
  bool hasText = false;
  double textAngle = 0;
  bool hasTextAngle = false;
  wchar_t mode = 0;  // H, V, R (linear), Q (angular), P/L (arc), X/Y (ordinate)
  // A world angle, with the UCS angle already added. Linear reads it for modes R and r.
  double rotation = 0;
};

// Asks for the dimension-line point, taking the text and angle options first. `sample` gives the
// measured value shown as the text's default.
int Place(const wchar_t* prompt, const wchar_t* keywords, Placement& pl,
          const std::function<std::wstring()>& sample) {
  // Runs until a point or Esc arrives, or an option that the caller must handle itself. Options
  // answered here are stored in `pl` and the point is asked again, so text, angle and direction
  // can be given in any order and a later answer replaces an earlier one.
  for (;;) {
    std::wstring kw;
    // RSG_OTHER lets any typed word come back as a keyword, which is how a variable name such as
    // DIMPOST reaches TransparentDimVar below. RSG_NONULL refuses a bare Enter.
    int rc = GetPoint(prompt, keywords, RSG_NONULL | RSG_OTHER, pl.point, &kw);
    if (rc == RTNORM || rc == RTCAN) return rc;
    if (rc != RTKWORD) continue;
    if (kw == L"T" || kw == L"M") {
      int r = AskText(sample(), pl.text);
      // Esc in a nested question ends the whole command, not just the option.
      if (r == RTCAN) return RTCAN;
      pl.hasText = r == RTNORM;
    } else if (kw == L"A") {
      ads_real a;
      int r = acedGetAngle(nullptr, L"\n寸法値の角度を指定: ", &a);
      if (r == RTCAN) return RTCAN;
      // The angle is given relative to the UCS X axis while the dimension stores a world angle,
      // hence the sum. With a UCS turned by 30 degrees, an answer of 15 is stored as 45.
      if (r == RTNORM) pl.textAngle = a + UcsAngle(), pl.hasTextAngle = true;
    } else if (kw == L"H" || kw == L"V") {
      pl.mode = kw[0];
    } else if (kw == L"R") {
      ads_real a;
      int r = acedGetAngle(nullptr, L"\n寸法線の角度を指定 <0>: ", &a);
      if (r == RTCAN) return RTCAN;
      pl.mode = L'R';
      pl.rotation = (r == RTNORM ? a : 0.0) + UcsAngle();
    } else if (kw.size() == 1 && std::wstring(keywords).find(kw[0]) != std::wstring::npos) {
      // A one-letter option that is in the caller's list but has no branch above goes back as
      // RTKWORD with its letter in `mode`: P for DimArc, X or Y for DimOrdinate. The caller acts
      // on it and calls Place again with the same `pl`, so text and angle survive.
      pl.mode = kw[0];
      return RTKWORD;
    } else if (!TransparentDimVar(kw)) {
      tvx_transcript_append(L"\n点またはオプション キーワードが必要です。");
    }
  }
}

// Values that were not asked for are not written, so the dimension keeps its measured text and its
// default text direction.
void ApplyPlacement(AcDbDimension* d, const Placement& pl) {
  if (pl.hasText) d->setDimensionText(pl.text.c_str());
  if (pl.hasTextAngle) d->setTextRotation(pl.textAngle);
}

// ---- linear ----

// Two extension-line origins (or an object's ends with Enter at the first prompt).
int AskTwoPoints(AcGePoint3d& p1, AcGePoint3d& p2) {
  // On RTNORM both points are in world coordinates and differ from each other. The alternative
  // result is RTCAN; unsuitable answers are asked again here and do not reach the caller.
  for (;;) {
    int rc = GetPoint(L"\n1 本目の寸法補助線の起点を指定 または <オブジェクトを選択>: ", L"", 0, p1, nullptr);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) {
      AcDbObjectId id;
      AcGePoint3d pick;
      int r = SelectEntity(L"\n寸法記入するオブジェクトを選択: ", id, pick);
      if (r == RTCAN) return RTCAN;
      // Enter at the object prompt leads back to the first point, so the user can switch between
      // the two ways of answering.
      if (r != RTNORM) continue;
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      bool ok = true;
      if (auto* l = AcDbLine::cast(e))
        p1 = l->startPoint(), p2 = l->endPoint();
      else if (auto* a = AcDbArc::cast(e))
        a->getStartPoint(p1), a->getEndPoint(p2);
      else if (auto* c = AcDbCircle::cast(e)) {
        // A circle is measured across its horizontal diameter in world X: centre (5, 5) with
        // radius 2 gives (3, 5) and (7, 5).
        p1 = c->center() - AcGeVector3d(c->radius(), 0, 0);
        p2 = c->center() + AcGeVector3d(c->radius(), 0, 0);
      } else
        ok = false;
      // Closed before any message or new prompt, so the entity is not held open while the user
      // answers.
      e->close();
      if (!ok) {
        tvx_transcript_append(L"\n線分、円弧、円を選択してください。");
        continue;
      }
      // Catches lines of no length and arcs whose ends meet; the dimension constructors need two
      // distinct origins.
      if (p1.isEqualTo(p2)) {
        tvx_transcript_append(L"\n長さ 0 のオブジェクトには寸法を記入できません。");
        continue;
      }
      return RTNORM;
    }
    if (rc != RTNORM) continue;
    // Only the second point is asked again in this inner loop; the first origin stays as given.
    for (;;) {
      int r = GetPoint(L"\n2 本目の寸法補助線の起点を指定: ", L"", RSG_NONULL, p2, nullptr);
      if (r == RTCAN) return RTCAN;
      if (r != RTNORM) continue;
      if (p1.isEqualTo(p2)) {
        // Coincident origins measure nothing: the host asks again.
        tvx_transcript_append(L"\n点が一致しています。");
        continue;
      }
      return RTNORM;
    }
  }
}

// mode 0: automatic by the dimension-line point; 'H', 'V', 'R' (rotation), 'A' aligned.
int Linear(wchar_t fixedMode, double fixedRotation, bool askRotationFirst) {
  // The linear commands differ only in these arguments. Upper-case H, V and R are options picked
  // at the prompt, lower-case h, v and r are directions fixed by the command; the latter shorten
  // the prompt and its keyword list to text and angle.
  double rotation = fixedRotation;
  if (askRotationFirst) {
    ads_real a;
    int r = acedGetAngle(nullptr, L"\n寸法線の角度を指定 <0>: ", &a);
    if (r == RTCAN) return RTCAN;
    rotation = (r == RTNORM ? a : 0.0) + UcsAngle();
  }
  AcGePoint3d p1, p2;
  int rc = AskTwoPoints(p1, p2);
  if (rc != RTNORM) return rc;
  Placement pl;
  pl.mode = fixedMode;
  pl.rotation = rotation;
  const wchar_t* prompt = fixedMode == L'A' || fixedMode == L'r' || fixedMode == L'h' || fixedMode == L'v'
                              ? L"\n寸法線の位置を指定 または\n[マルチ テキスト(M)/寸法値(T)/寸法値角度(A)]: "
                              : L"\n寸法線の位置を指定 または\n[マルチ "
                                L"テキスト(M)/寸法値(T)/寸法値角度(A)/水平(H)/垂直(V)/回転(R)]: ";
  const wchar_t* kws = fixedMode == L'A' || fixedMode == L'r' || fixedMode == L'h' || fixedMode == L'v'
                           ? L"M T A"
                           : L"M T A H V R";
  // Called for the sample text and again for the final dimension. It reads `pl` by reference, so a
  // direction chosen during Place already counts in the next sample. The caller owns the result:
  // the sample is deleted, the final one goes to Append.
  auto make = [&](const AcGePoint3d& at) -> AcDbDimension* {
    double base = UcsAngle();
    switch (pl.mode) {
      case L'A':
        return new AcDbAlignedDimension(p1, p2, at);
      case L'H':
      case L'h':
        return new AcDbRotatedDimension(base, p1, p2, at);
      case L'V':
      case L'v':
        return new AcDbRotatedDimension(base + kPi / 2, p1, p2, at);
      case L'R':
      case L'r':
        return new AcDbRotatedDimension(pl.rotation, p1, p2, at);
      default: {
        // Inside the x span of the two points (UCS) the dimension is horizontal; inside the y span,
        // vertical.
        AcGeMatrix3d toUcs = Ucs().inverse();
        // Compared in UCS coordinates, so "inside the span" follows the user's axes. For origins
        // (0, 0) and (10, 5), a point at (5, 8) gives a horizontal dimension and (12, 3) a
        // vertical one. Inside both spans or outside both, as at (5, 3) or (12, 8), it is
        // horizontal.
        AcGePoint3d a = toUcs * p1, b = toUcs * p2, c = toUcs * at;
        bool inX = c.x >= std::min(a.x, b.x) && c.x <= std::max(a.x, b.x);
        bool inY = c.y >= std::min(a.y, b.y) && c.y <= std::max(a.y, b.y);
        return new AcDbRotatedDimension(inY && !inX ? base + kPi / 2 : base, p1, p2, at);
      }
    }
  };
  rc = Place(prompt, kws, pl, [&] {
    // A provisional dimension one unit above the midpoint of the origins supplies the default
    // text. It is not added to the drawing and is deleted at once.
    AcDbDimension* d = make(p1 + (p2 - p1) * 0.5 + AcGeVector3d(0, 1, 0));
    std::wstring s = Measured(*d);
    delete d;
    return s;
  });
  if (rc != RTNORM) return rc;
  AcDbDimension* d = make(pl.point);
  ApplyPlacement(d, pl);
  return Append(d) == Acad::eOk ? RTNORM : RTERROR;
}

int DimLinear() {
  return Linear(0, 0, false);
}
int DimAligned() {
  return Linear(L'A', 0, false);
}
int DimHorizontal() {
  return Linear(L'h', 0, false);
}
int DimVertical() {
  return Linear(L'v', 0, false);
}
int DimRotated() {
  return Linear(L'r', 0, true);
}

// ---- angular ----

// The two lines oriented so that each runs from the vertex side along its ray, the first ray
// counter-clockwise before the second (how the definition points are stored).
AcDbDimension* TwoLineDimension(AcGePoint3d s1, AcGePoint3d e1, AcGePoint3d s2, AcGePoint3d e2,
                                const AcGePoint3d& arc) {
  // The probe works out the vertex and the two rays that enclose the arc point; four angles meet
  // at the crossing and the arc point selects one. Without rays the result is nullptr, so callers
  // check before using it.
  AcDb2LineAngularDimension probe(s1, e1, s2, e2, arc);
  AcGePoint3d v;
  AcGeVector3d r1, r2;
  if (!probe.tvxRays(v, r1, r2)) return nullptr;
  AcGeVector3d d1 = e1 - s1;
  // A dot product of 1 or -1 means the first line lies along the first ray, in either direction.
  // Anything else means it belongs to the second ray, and the lines change places: a first line
  // along X with r1 = (0, 1, 0) gives 0, so they swap.
  if (std::fabs(d1.normal().dotProduct(r1) - 1) > 1e-6 && std::fabs(d1.normal().dotProduct(r1) + 1) > 1e-6) {
    std::swap(s1, s2);
    std::swap(e1, e2);
    d1 = e1 - s1;
  }
  // Each line is turned to run the way its ray does. A line from (10, 0) to (2, 0) with the ray
  // (1, 0, 0) has a dot product of -8 and becomes (2, 0) to (10, 0). This must follow the swap
  // above, which decides which ray goes with which line.
  if (d1.dotProduct(r1) < 0) std::swap(s1, e1);
  if ((e2 - s2).dotProduct(r2) < 0) std::swap(s2, e2);
  return new AcDb2LineAngularDimension(s1, e1, s2, e2, arc);
}

// A 3-point angular dimension with the first point counter-clockwise before the second.
AcDbDimension* ThreePointDimension(const AcGePoint3d& c, AcGePoint3d p1, AcGePoint3d p2,
                                   const AcGePoint3d& arc) {
  auto* d = new AcDb3PointAngularDimension(c, p1, p2, arc);
  double a1 = std::atan2(p1.y - c.y, p1.x - c.x), a2 = std::atan2(p2.y - c.y, p2.x - c.x);
  double aa = std::atan2(arc.y - c.y, arc.x - c.x);
  // Brings an angle into 0 up to 2 pi. The second fmod is needed because fmod keeps the sign:
  // -pi/2 becomes 3 pi/2.
  auto n = [](double a) { return std::fmod(std::fmod(a, 2 * kPi) + 2 * kPi, 2 * kPi); };
  // Checks whether the arc point lies in the counter-clockwise sweep from p1 to p2. With p1 at 0
  // and p2 at 90 degrees, an arc point at 45 keeps the order. One at 200 swaps them, so the sweep
  // runs from 90 round to 360 and the 270 degree side is measured.
  if (n(aa - a1) > n(a2 - a1)) {
    d->setXLine1Point(p2);
    d->setXLine2Point(p1);
  }
  return d;
}

const wchar_t* kAngularPrompt =
    L"\n寸法円弧線の位置を指定 または\n[マルチ テキスト(M)/寸法値(T)/寸法値角度(A)/四半円点(Q)]: ";

// The selection loop settles what is measured and stores it as `make`, a function from arc point
// to dimension; the placement below is then the same for vertex, arc, circle and two lines.
int DimAngular() {
  AcDbObjectId id;
  AcGePoint3d pick;
  // The lambdas assigned here copy what they capture, since the points are locals of the selection
  // loop and are gone when `make` is called.
  std::function<AcDbDimension*(const AcGePoint3d&)> make;
  for (;;) {
    int rc = SelectEntity(L"\n円弧、円、線分を選択、または <頂点を指定>: ", id, pick);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) {
      AcGePoint3d v, p1, p2;
      rc = GetPoint(L"\n角度の頂点を指定: ", L"", RSG_NONULL, v, nullptr);
      if (rc != RTNORM) return rc;
      for (;;) {
        rc = GetPoint(L"\n角度の 1 本目の端点を指定: ", L"", RSG_NONULL, p1, nullptr);
        if (rc != RTNORM) return rc;
        if (!p1.isEqualTo(v)) break;
        tvx_transcript_append(L"\n点が頂点と一致しています。");
      }
      for (;;) {
        rc = GetPoint(L"\n角度の 2 本目の端点を指定: ", L"", RSG_NONULL, p2, nullptr);
        if (rc != RTNORM) return rc;
        AcGeVector3d a = p1 - v, b = p2 - v;
        // The cross product is compared with the product of the lengths, so the test is on the
        // sine of the angle and does not depend on the drawing's scale. It rejects directions that
        // coincide as well as opposite ones.
        if (!p2.isEqualTo(v) && std::fabs(a.x * b.y - a.y * b.x) > 1e-9 * a.length() * b.length()) break;
        tvx_transcript_append(L"\n点が一致しているか、頂点と一直線上にあります。");
      }
      make = [=](const AcGePoint3d& at) { return ThreePointDimension(v, p1, p2, at); };
      break;
    }
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* a = AcDbArc::cast(e)) {
      AcGePoint3d c = a->center(), s, en;
      a->getStartPoint(s);
      a->getEndPoint(en);
      // The middle of the counter-clockwise sweep, also for arcs that cross zero. From 350 to 30
      // degrees: 30 - 350 + 720 = 400, which leaves 40, half is 20, and the middle is 370, the
      // same direction as 10.
      double mid = a->startAngle() + std::fmod(a->endAngle() - a->startAngle() + 4 * kPi, 2 * kPi) / 2;
      e->close();
      // The arc point stays on the arc's side: the arc's own span is measured.
      make = [=](const AcGePoint3d& at) {
        // Only the distance of the picked point counts; its direction is replaced by the arc's
        // middle, so a pick on the far side does not measure the rest of the circle.
        double r = at.distanceTo(c);
        AcGePoint3d onSide = c + AcGeVector3d(std::cos(mid), std::sin(mid), 0) * r;
        auto* d = new AcDb3PointAngularDimension(c, s, en, onSide);
        (void)at;
        return static_cast<AcDbDimension*>(d);
      };
      break;
    }
    if (auto* ci = AcDbCircle::cast(e)) {
      AcGePoint3d c = ci->center();
      e->close();
      // The point where the circle was picked serves as the first end of the angle, so only the
      // second one is asked for.
      AcGePoint3d p1 = pick, p2;
      for (;;) {
        rc = GetPoint(L"\n角度の 2 本目の端点を指定: ", L"", RSG_NONULL, p2, nullptr);
        if (rc != RTNORM) return rc;
        AcGeVector3d a = p1 - c, b = p2 - c;
        if (!p2.isEqualTo(c) && std::fabs(a.x * b.y - a.y * b.x) > 1e-9 * a.length() * b.length()) break;
        tvx_transcript_append(L"\n点が一致しているか、中心と一直線上にあります。");
      }
      make = [=](const AcGePoint3d& at) { return ThreePointDimension(c, p1, p2, at); };
      break;
    }
    if (auto* l1 = AcDbLine::cast(e)) {
      AcGePoint3d s1 = l1->startPoint(), e1 = l1->endPoint();
      e->close();
      if (s1.isEqualTo(e1)) {
        tvx_transcript_append(L"\n長さ 0 の線分です。");
        continue;
      }
      // The first line stays chosen while an unsuitable second one is asked for again.
      for (;;) {
        AcDbObjectId id2;
        AcGePoint3d pick2;
        rc = SelectEntity(L"\n2 本目の線分を選択: ", id2, pick2);
        if (rc == RTCAN) return RTCAN;
        if (rc != RTNORM) continue;
        // Opening through an AcDbLine pointer fails for other entity types, so this also checks
        // the type.
        AcDbLine* l2 = nullptr;
        if (acdbOpenObject(l2, id2, AcDb::kForRead) != Acad::eOk) {
          tvx_transcript_append(L"\n線分を選択してください。");
          continue;
        }
        AcGePoint3d s2 = l2->startPoint(), e2 = l2->endPoint();
        l2->close();
        AcGeVector3d a = e1 - s1, b = e2 - s2;
        if (s2.isEqualTo(e2)) {
          tvx_transcript_append(L"\n長さ 0 の線分です。");
          continue;
        }
        if (std::fabs(a.x * b.y - a.y * b.x) <= 1e-9 * a.length() * b.length()) {
          // Parallel lines make no angle.
          tvx_transcript_append(L"\n線分が平行です。");
          continue;
        }
        make = [=](const AcGePoint3d& at) { return TwoLineDimension(s1, e1, s2, e2, at); };
        break;
      }
      break;
    }
    e->close();
    tvx_transcript_append(L"\n円弧、円、線分を選択してください。");
  }
  Placement pl;
  int rc;
  for (;;) {
    rc = Place(kAngularPrompt, L"M T A Q", pl, [&] {
      // `make` can return nullptr for two lines, in which case the default text is empty; deleting
      // a null pointer does nothing.
      AcDbDimension* d = make(pick + AcGeVector3d(1e-3, 1e-3, 0));
      std::wstring s = d ? Measured(*d) : L"";
      delete d;
      return s;
    });
    if (rc == RTKWORD) {
      ads_point p;
      acedGetPoint(nullptr, L"\n四半円点を指定: ", p);
      continue;
    }
    break;
  }
  if (rc != RTNORM) return rc;
  AcDbDimension* d = make(pl.point);
  if (!d) return RTERROR;
  ApplyPlacement(d, pl);
  return Append(d) == Acad::eOk ? RTNORM : RTERROR;
}

// ---- radius, diameter, jogged, arc length ----

struct Round {
  // `start` and `end` are in radians, counter-clockwise, and are filled for arcs only; check isArc
  // before reading them.
  AcGePoint3d center;
  double radius = 0;
  bool isArc = false;
  double start = 0, end = 0;
};

// Enter and unsuitable objects ask again, so the caller gets either RTCAN or a radius above zero.
// With arcOnly set, circles are turned down too.
int SelectRound(const wchar_t* prompt, Round& r, bool arcOnly) {
  for (;;) {
    AcDbObjectId id;
    AcGePoint3d pick;
    int rc = SelectEntity(prompt, id, pick);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) continue;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    bool ok = false;
    if (auto* a = AcDbArc::cast(e)) {
      r.center = a->center();
      r.radius = a->radius();
      r.isArc = true;
      r.start = a->startAngle();
      r.end = a->endAngle();
      ok = true;
    } else if (auto* c = AcDbCircle::cast(e); c && !arcOnly) {
      r.center = c->center();
      r.radius = c->radius();
      ok = true;
    }
    e->close();
    if (ok && r.radius > 0) return RTNORM;
    tvx_transcript_append(arcOnly ? L"\n円弧を選択してください。" : L"\n円弧または円を選択してください。");
  }
}

const wchar_t* kRoundPrompt = L"\n寸法線の位置を指定 または\n[マルチ テキスト(M)/寸法値(T)/寸法値角度(A)]: ";

// Unit direction in the XY plane, Z ignored: from (0, 0) to (3, 4) it is (0.6, 0.8). Coinciding
// points have no direction and would not normalize, so +X stands in and callers can multiply the
// result by a radius.
AcGeVector3d DirFrom(const AcGePoint3d& c, const AcGePoint3d& p) {
  AcGeVector3d u(p.x - c.x, p.y - c.y, 0);
  return u.length() < 1e-12 ? AcGeVector3d(1, 0, 0) : u.normal();
}

int DimRadiusOrDiameter(bool diameter) {
  Round r;
  int rc = SelectRound(L"\n円弧または円を選択: ", r, false);
  if (rc != RTNORM) return rc;
  Placement pl;
  auto make = [&](const AcGePoint3d& at) -> AcDbDimension* {
    AcGeVector3d u = DirFrom(r.center, at);
    AcGePoint3d chord = r.center + u * r.radius;
    // How far the picked point lies beyond the circle, negative inside. For a radius of 5, a point
    // 8 from the centre gives 3, used as the leader length; a point 2 from the centre gives -3 and
    // a leader of 0.
    double outside = r.center.distanceTo(at) - r.radius;
    if (diameter) {
      auto* d = new AcDbDiametricDimension(chord, r.center - u * r.radius, outside > 0 ? outside : 0);
      if (outside > 0) d->setTextPosition(at);
      return d;
    }
    auto* d = new AcDbRadialDimension(r.center, chord, outside > 0 ? outside : 0);
    // The picked point becomes the text position when it is inside or on the circle. Outside, the
    // leader length already carries the text there. The diameter branch above does it the other
    // way round.
    if (outside <= 0) d->setTextPosition(at);
    if (r.isArc) {
      // A chord point off the arc gets an extension arc from the nearer end (drawn by the block).
      double a = std::atan2(u.y, u.x);
      auto n = [](double x) { return std::fmod(std::fmod(x, 2 * kPi) + 2 * kPi, 2 * kPi); };
      // Both sides are measured counter-clockwise from the arc's start. On an arc from 0 to 90
      // degrees, a chord point at 180 is past the end and the extension arc angles are set; at 45
      // they are not.
      if (n(a - r.start) > n(r.end - r.start)) {
        d->setExtArcStartAngle(r.start);
        d->setExtArcEndAngle(r.end);
      }
    }
    return d;
  };
  rc = Place(kRoundPrompt, L"M T A", pl, [&] {
    // Where this sample point lies does not matter, since radius and diameter do not depend on the
    // direction of the dimension line.
    AcDbDimension* d = make(r.center + AcGeVector3d(r.radius * 2, 0, 0));
    std::wstring s = Measured(*d);
    delete d;
    return s;
  });
  if (rc != RTNORM) return rc;
  AcDbDimension* d = make(pl.point);
  ApplyPlacement(d, pl);
  return Append(d) == Acad::eOk ? RTNORM : RTERROR;
}
int DimRadius() {
  return DimRadiusOrDiameter(false);
}
int DimDiameter() {
  return DimRadiusOrDiameter(true);
}

int DimJogged() {
  Round r;
  int rc = SelectRound(L"\n円弧または円を選択: ", r, false);
  if (rc != RTNORM) return rc;
  AcGePoint3d over;
  rc = GetPoint(L"\n図示の中心位置を指定: ", L"", RSG_NONULL, over, nullptr);
  if (rc != RTNORM) return rc;
  Placement pl;
  rc = Place(kRoundPrompt, L"M T A", pl, [&] {
    // A plain radial dimension supplies the default text: the value shown is the true radius from
    // the true centre, not the distance to the substitute centre asked for above.
    AcDbRadialDimension d(r.center, r.center + AcGeVector3d(r.radius, 0, 0), 0);
    return Measured(d);
  });
  if (rc != RTNORM) return rc;
  AcGePoint3d jog;
  rc = GetPoint(L"\n折り曲げ位置を指定: ", L"", RSG_NONULL, jog, nullptr);
  if (rc != RTNORM) return rc;
  // The dimension line meets the curve in the direction of the placement point, seen from the true
  // centre.
  AcGePoint3d chord = r.center + DirFrom(r.center, pl.point) * r.radius;
  AcDbDatabase* db = CurDb();
  double jogAngle = db ? tvxCurrentDimVars(db).real(kTvxDim_DIMJOGANG) : kPi / 4;
  auto* d = new AcDbRadialDimensionLarge(r.center, chord, over, jog, jogAngle);
  d->setTextPosition(pl.point);
  ApplyPlacement(d, pl);
  return Append(d) == Acad::eOk ? RTNORM : RTERROR;
}

int DimArc() {
  Round r;
  int rc = SelectRound(L"\n円弧または円弧ポリライン セグメントを選択: ", r, true);
  if (rc != RTNORM) return rc;
  AcGePoint3d s = r.center + AcGeVector3d(std::cos(r.start), std::sin(r.start), 0) * r.radius;
  AcGePoint3d e = r.center + AcGeVector3d(std::cos(r.end), std::sin(r.end), 0) * r.radius;
  bool partial = false;
  Placement pl;
  auto n = [](double x) { return std::fmod(std::fmod(x, 2 * kPi) + 2 * kPi, 2 * kPi); };
  // `s`, `e` and `partial` are captured by reference, so after the P option both the sample and
  // the final dimension use the shortened span.
  auto make = [&](const AcGePoint3d& at) -> AcDbDimension* {
    // The arc point is kept within the measured span.
    double a1 = std::atan2(s.y - r.center.y, s.x - r.center.x),
           a2 = std::atan2(e.y - r.center.y, e.x - r.center.x);
    double span = n(a2 - a1), aa = std::atan2(at.y - r.center.y, at.x - r.center.x);
    // Keeps the radius of the arc point above zero when the pick falls on the centre.
    double dist = std::max(at.distanceTo(r.center), 1e-9);
    AcGePoint3d arcPt = at;
    // A pick outside the span keeps its distance but moves to the middle of the span. For an arc
    // from 0 to 90 degrees, a pick at 200 degrees and distance 7 gives an arc point at 45 degrees
    // and distance 7.
    if (n(aa - a1) > span)
      arcPt = r.center + AcGeVector3d(std::cos(a1 + span / 2), std::sin(a1 + span / 2), 0) * dist;
    auto* d = new AcDbArcDimension(r.center, s, e, arcPt);
    d->setIsPartial(partial);
    d->setArcStartParam(r.start);
    d->setArcEndParam(r.end);
    return d;
  };
  for (;;) {
    rc = Place(
        L"\n弧長寸法の位置を指定 または\n[マルチ テキスト(M)/寸法値(T)/寸法値角度(A)/部分(P)/引出線(L)]: ",
        L"M T A P L", pl, [&] {
          AcDbDimension* d = make(r.center + AcGeVector3d(1, 0, 0));
          std::wstring t = Measured(*d);
          delete d;
          return t;
        });
    if (rc != RTKWORD) break;
    if (pl.mode == L'P') {
      AcGePoint3d a, b;
      if (GetPoint(L"\n弧長寸法の始点を指定: ", L"", RSG_NONULL, a, nullptr) != RTNORM) return RTCAN;
      if (GetPoint(L"\n弧長寸法の終点を指定: ", L"", RSG_NONULL, b, nullptr) != RTNORM) return RTCAN;
      // The picked points need not lie on the arc: each is moved along its direction from the
      // centre onto the radius.
      s = r.center + DirFrom(r.center, a) * r.radius;
      e = r.center + DirFrom(r.center, b) * r.radius;
      partial = true;
    }
  }
  if (rc != RTNORM) return rc;
  AcDbDimension* d = make(pl.point);
  ApplyPlacement(d, pl);
  return Append(d) == Acad::eOk ? RTNORM : RTERROR;
}

// ---- ordinate ----

int DimOrdinate() {
  AcGePoint3d feature;
  int rc = GetPoint(L"\n点の位置を指定: ", L"", RSG_NONULL, feature, nullptr);
  if (rc != RTNORM) return rc;
  Placement pl;
  wchar_t axis = 0;
  for (;;) {
    rc = Place(L"\n引出線の終点を指定 または\n[X 値(X)/Y 値(Y)/マルチ テキスト(M)/寸法値(T)/寸法値角度(A)]: ",
               L"X Y M T A", pl, [&] {
                 // Until Y is chosen the default text shows the X value. Leader end and feature
                 // point coincide here because the sample is only measured, not drawn.
                 AcDbOrdinateDimension d(axis != L'Y', feature, feature);
                 // Ordinates count from the origin of the current UCS, given here in world
                 // coordinates; the final dimension below must use the same origin to measure what
                 // the sample showed.
                 d.setOrigin(Ucs() * AcGePoint3d::kOrigin);
                 return Measured(d);
               });
    if (rc != RTKWORD) break;
    axis = pl.mode;
  }
  if (rc != RTNORM) return rc;
  AcGeVector3d lead = pl.point - feature;
  // Without a chosen axis the longer side of the leader decides, and a tie gives X. From (2, 3) to
  // (3, 8) the leader is (1, 5), mostly vertical, so the X value is measured.
  bool useX = axis ? axis == L'X' : std::fabs(lead.y) >= std::fabs(lead.x);
  auto* d = new AcDbOrdinateDimension(useX, feature, pl.point);
  d->setOrigin(Ucs() * AcGePoint3d::kOrigin);
  ApplyPlacement(d, pl);
  return Append(d) == Acad::eOk ? RTNORM : RTERROR;
}

// ---- continue and baseline ----

// The chain's state: the base and which of its extension lines the next dimension starts from.
struct Chain {
  AcDbObjectId base;
  bool fromFirst = false;  // baseline: the base's first extension line; continue: its second
  AcGePoint3d origin;      // the extension-line origin the next dimension starts from
  int kind = 0;            // 1 linear, 2 angular, 3 ordinate
};

// Without a pick, a baseline starts from the first extension line and a continuation from the
// second. A pick overrides this with the nearer of the two origins. False means the dimension
// could not be opened or is of a kind that cannot be chained; `ch` may have been changed by then.
bool ChainFrom(AcDbObjectId id, const AcGePoint3d* pick, bool baseline, Chain& ch) {
  AcDbDimension* d = nullptr;
  if (acdbOpenObject(d, id, AcDb::kForRead) != Acad::eOk) return false;
  ch.base = id;
  ch.kind = 0;
  if (auto* a = AcDbAlignedDimension::cast(d)) {
    ch.kind = 1;
    bool first = baseline;
    if (pick) first = pick->distanceTo(a->xLine1Point()) < pick->distanceTo(a->xLine2Point());
    ch.origin = first ? a->xLine1Point() : a->xLine2Point();
  } else if (auto* g = AcDb3PointAngularDimension::cast(d)) {
    ch.kind = 2;
    bool first = baseline;
    if (pick) first = pick->distanceTo(g->xLine1Point()) < pick->distanceTo(g->xLine2Point());
    ch.origin = first ? g->xLine1Point() : g->xLine2Point();
  } else if (auto* l = AcDb2LineAngularDimension::cast(d)) {
    ch.kind = 2;
    bool first = baseline;
    if (pick) first = pick->distanceTo(l->xLine1End()) < pick->distanceTo(l->xLine2End());
    ch.origin = first ? l->xLine1End() : l->xLine2End();
  } else if (AcDbOrdinateDimension::cast(d)) {
    // Ordinate dimensions have no extension-line origin, so `origin` is not set and must not be
    // relied on for kind 3.
    ch.kind = 3;
  }
  d->close();
  return ch.kind != 0;
}

// Builds the next dimension from the base without adding it to the drawing. The caller owns it and
// passes it to Append; nullptr means the base could not be opened or is of no supported kind.
AcDbDimension* ChainNext(const Chain& ch, const AcGePoint3d& p, bool baseline, double spacing) {
  AcDbDimension* base = nullptr;
  if (acdbOpenObject(base, ch.base, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbDimension* out = nullptr;
  if (auto* a = AcDbAlignedDimension::cast(base)) {
    AcGeVector3d dir = a->tvxDirection(), n(-dir.y, dir.x, 0);
    AcGePoint3d dl = a->dimLinePoint();
    if (baseline) {
      // One DIMDLI further out, on the side of the dimension line away from the origins.
      double side = (dl - a->xLine1Point()).dotProduct(n) >= 0 ? 1.0 : -1.0;
      // With origins at y = 0, a horizontal dimension line at y = -5 and a spacing of 4, the dot
      // product is -5, the side -1 and the new line lies at y = -9.
      dl = dl + n * (side * spacing);
    }
    // The base's direction is reused, so a continued dimension lies on the same line however the
    // new point is placed.
    out = new AcDbRotatedDimension(std::atan2(dir.y, dir.x), ch.origin, p, dl);
  } else if (base->tvxIsAngular() && !AcDbArcDimension::cast(base)) {
    AcGePoint3d c, arc;
    if (auto* g = AcDb3PointAngularDimension::cast(base))
      c = g->centerPoint(), arc = g->arcPoint();
    else if (auto* l = AcDb2LineAngularDimension::cast(base)) {
      AcGeVector3d r1, r2;
      l->tvxRays(c, r1, r2);
      arc = l->arcPoint();
    }
    double r = c.distanceTo(arc) + (baseline ? spacing : 0);
    AcGeVector3d u1 = DirFrom(c, ch.origin), u2 = DirFrom(c, p);
    // The sum of two unit vectors is their bisector, so the arc point falls on the side of the
    // smaller angle. For opposite directions the sum vanishes and a perpendicular is used: u1 =
    // (1, 0) gives (0, 1).
    AcGeVector3d mid = u1 + u2;
    if (mid.length() < 1e-9) mid = AcGeVector3d(-u1.y, u1.x, 0);
    out = ThreePointDimension(c, ch.origin, p, c + mid.normal() * r);
  } else if (auto* o = AcDbOrdinateDimension::cast(base)) {
    // The new leader repeats the base's offset, so successive ordinate dimensions get leaders of
    // the same length and direction.
    AcGeVector3d lead = o->leaderEndPoint() - o->definingPoint();
    auto* d = new AcDbOrdinateDimension(o->isUsingXAxis(), p, p + lead);
    d->setOrigin(o->origin());
    out = d;
  }
  base->close();
  return out;
}

int ContinueOrBaseline(bool baseline) {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  const wchar_t* selectPrompt = baseline ? L"\n基準寸法を選択: " : L"\n連続記入する寸法を選択: ";
  Chain ch;
  bool have = false;
  // The chain starts from the dimension made last in the current space.
  AcDbObjectId lastDim;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead) == Acad::eOk) {
    const auto& ents = space->tvxEntities();
    // Goes from the end of the space's entity list to its start and stops at the first that opens
    // as a dimension; other entity types fail to open through this pointer and are passed over.
    for (auto it = ents.rbegin(); it != ents.rend() && lastDim.isNull(); ++it) {
      AcDbDimension* d = nullptr;
      if (acdbOpenObject(d, *it, AcDb::kForRead) == Acad::eOk) {
        lastDim = *it;
        d->close();
      }
    }
    space->close();
  }
  // If the last dimension cannot be chained, a radius for instance, `have` stays false and the
  // loop begins by asking for a base.
  if (!lastDim.isNull()) have = ChainFrom(lastDim, nullptr, baseline, ch);
  std::vector<AcDbObjectId> made;
  // The line spacing scaled like the rest of the dimension: a DIMDLI of 4 with a DIMSCALE of 2
  // gives 8 drawing units. Read once, so it stays the same for the whole command.
  double spacing = tvxCurrentDimVars(db).real(kTvxDim_DIMDLI) * tvxCurrentDimVars(db).real(kTvxDim_DIMSCALE);
  for (;;) {
    if (!have) {
      AcDbObjectId id;
      AcGePoint3d pick;
      int rc = SelectEntity(selectPrompt, id, pick);
      if (rc == RTCAN) return RTCAN;
      // Enter at the point prompt leads to this selection and Enter here ends the command, so two
      // in a row finish it.
      if (rc == RTNONE) return RTNORM;
      if (!ChainFrom(id, &pick, baseline, ch)) {
        tvx_transcript_append(L"\n寸法は長さ寸法、座標寸法、角度寸法のいずれかでなければなりません。");
        continue;
      }
      have = true;
    }
    AcGePoint3d p;
    std::wstring kw;
    int rc =
        GetPoint(ch.kind == 3 ? L"\n点の位置を指定 または [元に戻す(U)/選択(S)] <選択>: "
                              : L"\n2 本目の寸法補助線の起点を指定 または [元に戻す(U)/選択(S)] <選択>: ",
                 L"U S", 0, p, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE || (rc == RTKWORD && kw == L"S")) {
      have = false;
      continue;
    }
    if (rc == RTKWORD && kw == L"U") {
      // Undo reaches back over the dimensions made in this run and no further; the one the chain
      // started from is not erased.
      if (made.empty()) {
        tvx_transcript_append(L"\n元に戻すものがありません。");
        continue;
      }
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, made.back(), AcDb::kForWrite) == Acad::eOk) {
        e->erase();
        e->close();
      }
      made.pop_back();
      AcDbObjectId back = made.empty() ? ch.base : made.back();
      if (!made.empty() || !ch.base.isNull()) have = ChainFrom(back, nullptr, baseline, ch);
      continue;
    }
    if (rc != RTNORM) continue;
    // Ordinate dimensions are exempt because their chain has no origin to coincide with.
    if (ch.kind != 3 && p.isEqualTo(ch.origin)) {
      tvx_transcript_append(L"\n点が一致しています。");
      continue;
    }
    AcDbDimension* d = ChainNext(ch, p, baseline, spacing);
    if (!d) return RTERROR;
    if (Append(d) != Acad::eOk) return RTERROR;
    // g_lastDim was just set by Append, so it must be read before anything else is appended.
    made.push_back(g_lastDim);
    if (baseline) {
      // The next baseline dimension keeps the origin and steps out from this one.
      AcGePoint3d origin = ch.origin;
      // Taking the new dimension as base makes the lines step outwards instead of piling up: with
      // a first line at 10 and a spacing of 4 they follow at 14 and 18.
      ch.base = g_lastDim;
      ch.origin = origin;
    } else {
      ChainFrom(g_lastDim, nullptr, false, ch);
    }
  }
}
int DimContinue() {
  return ContinueOrBaseline(false);
}
int DimBaseline() {
  return ContinueOrBaseline(true);
}

// ---- editing ----

template <class F>
void ForEachDimension(const std::vector<AcDbObjectId>& ids, F f) {
  // Ids that do not open as a dimension are skipped, so a mixed selection is fine. `f` gets the
  // dimension open for write and must not close it.
  for (AcDbObjectId id : ids) {
    AcDbDimension* d = nullptr;
    if (acdbOpenObject(d, id, AcDb::kForWrite) != Acad::eOk) continue;
    f(d);
    // The drawn block is rebuilt after `f` has changed the dimension and before it is closed;
    // otherwise the picture would still show the old state.
    d->recomputeDimBlock();
    d->close();
  }
}

int DimEdit() {
  acedInitGet(0, L"H N R O");
  wchar_t kw[64] = L"";
  int rc =
      acedGetKword(L"\n寸法編集のタイプを入力 [元の位置(H)/新規作成(N)/回転(R)/傾斜(O)] <元の位置>: ", kw);
  if (rc == RTCAN) return RTCAN;
  // Enter selects H, the home position.
  std::wstring type = rc == RTNORM ? Upper(kw) : L"H";
  if (type.empty()) type = L"H";
  std::wstring text;
  double angle = 0;
  if (type == L"N") {
    wchar_t buf[512] = L"";
    if (acedGetString(1, L"\n寸法値を入力: ", buf) == RTCAN) return RTCAN;
    text = buf;
  } else if (type == L"R") {
    ads_real a = 0;
    if (acedGetAngle(nullptr, L"\n寸法値の角度を指定: ", &a) == RTCAN) return RTCAN;
    angle = a;
  } else if (type == L"O") {
    ads_real a = 0;
    if (acedGetAngle(nullptr, L"\n傾斜角度を入力 (なしの場合は Enter): ", &a) == RTCAN) return RTCAN;
    angle = a;
  }
  // The objects are chosen after the values have been taken, so Esc in any question above leaves
  // the drawing unchanged.
  std::vector<AcDbObjectId> ids;
  if (!SelectObjects(ids)) return RTNORM;
  ForEachDimension(ids, [&](AcDbDimension* d) {
    if (type == L"H")
      d->useDefaultTextPosition(), d->setTextRotation(0);
    else if (type == L"N")
      d->setDimensionText(text.c_str());
    else if (type == L"R")
      d->setTextRotation(angle);
    else if (auto* a = AcDbAlignedDimension::cast(d))
      a->setOblique(angle);
  });
  return RTNORM;
}

int DimTEdit() {
  AcDbObjectId id;
  AcGePoint3d pick;
  int rc;
  for (;;) {
    rc = SelectEntity(L"\n寸法を選択: ", id, pick);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) continue;
    AcDbDimension* d = nullptr;
    // Opened only to check the type and closed at once, because ForEachDimension opens the same
    // dimension for write later and would fail while it is held open.
    if (acdbOpenObject(d, id, AcDb::kForRead) == Acad::eOk) {
      d->close();
      break;
    }
    tvx_transcript_append(L"\n寸法を選択してください。");
  }
  AcGePoint3d p;
  std::wstring kw;
  rc = GetPoint(L"\n寸法値の位置を指定 または\n[左(L)/右(R)/中心(C)/元の位置(H)/角度(A)]: ", L"L R C H A",
                RSG_NONULL, p, &kw);
  if (rc == RTCAN) return RTCAN;
  double angle = 0;
  if (rc == RTKWORD && kw == L"A") {
    ads_real a = 0;
    if (acedGetAngle(nullptr, L"\n寸法値の角度を指定: ", &a) == RTCAN) return RTCAN;
    angle = a;
  }
  ForEachDimension({id}, [&](AcDbDimension* d) {
    // `rc` still holds the result of the position prompt; the angle question above does not store
    // into it, since this choice depends on it.
    if (rc == RTNORM)
      d->setTextPosition(p);
    else if (kw == L"A")
      d->setTextRotation(angle);
    else
      d->useDefaultTextPosition();
  });
  return RTNORM;
}

// A typed value for a DIM variable of the kind of `item`; false with a message when it does not fit.
bool ParseDimValue(AcDbDatabase* db, int index, const std::wstring& text, TvxDxfItem& item) {
  // The item from a fresh variable set supplies the variable's kind, which selects how the text is
  // read; only its value is replaced.
  item = TvxDimVarSet().item(index);
  std::wstring u = Upper(text);
  wchar_t* end = nullptr;
  switch (item.kind) {
    case TvxDxfItem::kReal:
      item.v[0] = std::wcstod(text.c_str(), &end);
      // The number must use up the whole text: "2.5" is taken, "2.5x" and an empty text are
      // refused.
      return end && *end == 0 && !text.empty();
    case TvxDxfItem::kString:
      // DIMDSEP is listed as a string but stored as the code of one character: "," is kept as 44,
      // and an empty text as the code of a full stop.
      if (index == kTvxDim_DIMDSEP) {
        item.kind = TvxDxfItem::kInt;
        item.i = text.empty() ? L'.' : text[0];
        return true;
      }
      // A single "." is the way to type an empty string, since Enter alone is taken as keeping the
      // current value.
      item.str = text == L"." ? L"" : text;
      return true;
    case TvxDxfItem::kId: {
      if (index == kTvxDim_DIMBLK || index == kTvxDim_DIMBLK1 || index == kTvxDim_DIMBLK2 ||
          index == kTvxDim_DIMLDRBLK)
        return tvxArrowBlockId(db, text.c_str(), item.id) == Acad::eOk;
      // Arrow blocks are dealt with above; DIMTXSTY is looked up among the text styles and the
      // remaining id variables among the linetypes.
      AcDbObjectId table = index == kTvxDim_DIMTXSTY ? db->textStyleTableId() : db->linetypeTableId();
      auto* t = static_cast<AcDbSymbolTable*>(nullptr);
      if (acdbOpenObject(t, table, AcDb::kForRead) != Acad::eOk) return false;
      bool ok = t->getAt(text.c_str(), item.id) == Acad::eOk;
      t->close();
      return ok;
    }
    default:
      if (u == L"ON")
        item.i = 1;
      else if (u == L"OFF")
        item.i = 0;
      else {
        // Whole numbers may also be written as reals. "3" is read directly; for "3.0" wcstol stops
        // at the point, wcstod gives 3 and it is accepted; "3.5" differs from its floor and is
        // refused.
        long n = std::wcstol(text.c_str(), &end, 10);
        if (!end || *end != 0 || text.empty()) {
          double r = std::wcstod(text.c_str(), &end);
          if (!end || *end != 0 || text.empty() || r != std::floor(r)) return false;
          n = static_cast<long>(r);
        }
        item.i = n;
      }
      return true;
  }
}

std::wstring ValueText(const TvxDxfItem& it) {
  switch (it.kind) {
    case TvxDxfItem::kReal: {
      wchar_t b[64];
      swprintf(b, 64, L"%.4f", it.v[0]);
      return b;
    }
    case TvxDxfItem::kString:
      return it.str;
    case TvxDxfItem::kId: {
      auto* r = static_cast<AcDbSymbolTableRecord*>(nullptr);
      // A null id or a record that cannot be opened gives an empty text, which ArrowVariable shows
      // as ".".
      if (it.id.isNull() || acdbOpenObject(r, it.id, AcDb::kForRead) != Acad::eOk) return L"";
      std::wstring n = r->getName();
      r->close();
      return n;
    }
    default:
      return std::to_wstring(it.i);
  }
}

int DimOverride() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  std::vector<std::pair<int, TvxDxfItem>> overrides;
  bool clear = false;
  for (;;) {
    wchar_t buf[128] = L"";
    // RSG_OTHER lets any typed variable name through; without it only the keyword C would be
    // accepted.
    acedInitGet(RSG_OTHER, L"C");
    int rc = acedGetKword(L"\n優先する寸法変数名を入力 または [優先を解除(C)]: ", buf);
    if (rc == RTCAN) return RTCAN;
    std::wstring name = Upper(buf);
    if (rc == RTNONE || (rc == RTNORM && name.empty())) break;
    if (name == L"C") {
      // C ends the questions at once. Overrides entered before it are kept and are applied after
      // the clearing.
      clear = true;
      break;
    }
    int index = TvxDimVarSet::indexOfName(name.c_str());
    if (index < 0) {
      tvx_transcript_append(L"\n寸法変数名ではありません。");
      continue;
    }
    TvxDxfItem cur = tvxCurrentDimVars(db).item(index);
    for (;;) {
      wchar_t val[256] = L"";
      std::wstring prompt = L"\n寸法変数の新しい値を入力 <" + ValueText(cur) + L">: ";
      rc = acedGetString(0, prompt.c_str(), val);
      if (rc == RTCAN) return RTCAN;
      std::wstring v = val;
      if (rc == RTNONE || v.empty()) {
        // Enter still records an override, with the drawing's current value, which ties the chosen
        // objects to that value even if their style says otherwise.
        overrides.push_back({index, cur});
        break;
      }
      TvxDxfItem item;
      if (ParseDimValue(db, index, v, item)) {
        overrides.push_back({index, item});
        break;
      }
      tvx_transcript_append(L"\n無効な値です。");
    }
  }
  if (!clear && overrides.empty()) return RTNORM;
  std::vector<AcDbObjectId> ids;
  if (!SelectObjects(ids)) return RTNORM;
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    auto* d = AcDbDimension::cast(e);
    if (d || AcDbLeader::cast(e) || AcDbFcf::cast(e)) {
      // Clearing has to come before setting, or it would remove the overrides just entered.
      // Leaders and tolerance frames take overrides too, but clearing and rebuilding the block
      // apply to dimensions alone.
      if (clear && d) d->tvxClearOverrides();
      for (auto& [index, item] : overrides) tvxSetDimOverride(e, index, item);
      if (d) d->recomputeDimBlock();
    }
    e->close();
  }
  return RTNORM;
}

// ---- arrow variables typed as commands ----

int ArrowVariable(const wchar_t* name, int index) {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  for (;;) {
    TvxDxfItem cur = tvxCurrentDimVars(db).item(index);
    std::wstring shown = ValueText(cur);
    std::wstring prompt = std::wstring(L"\n") + name + L" の新しい値を入力、またはなしの場合は . を入力 <" +
                          (shown.empty() ? L"." : shown) + L">: ";
    wchar_t buf[256] = L"";
    int rc = acedGetString(0, prompt.c_str(), buf);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE || buf[0] == 0) return RTNORM;
    AcDbObjectId id;
    if (tvxArrowBlockId(db, buf, id) != Acad::eOk) {
      // An unknown arrow name is refused; the variable keeps its value.
      tvx_transcript_append(std::wstring(L"\nブロック \"") + buf + L"\" が見つかりません。");
      continue;
    }
    // The current item is copied so that its kind and other fields stay as they are; only the
    // block id changes.
    TvxDxfItem v = cur;
    v.id = id;
    db->tvxSetHeaderVar(name, v);
    return RTNORM;
  }
}
int DimBlk() {
  return ArrowVariable(L"DIMBLK", kTvxDim_DIMBLK);
}
int DimBlk1() {
  return ArrowVariable(L"DIMBLK1", kTvxDim_DIMBLK1);
}
int DimBlk2() {
  return ArrowVariable(L"DIMBLK2", kTvxDim_DIMBLK2);
}
int DimLdrBlk() {
  return ArrowVariable(L"DIMLDRBLK", kTvxDim_DIMLDRBLK);
}

// On/off DIM variables typed as commands take "ON" and "OFF" as well as 1 and 0 ("DIMSAH" "ON").
template <int Index>
int OnOffVariable() {
  // Index is a template parameter so that each variable gets its own function without arguments,
  // the form in which commands are registered.
  std::wstring name = TvxDimVarSet::nameOf(Index);
  for (;;) {
    resbuf cur{};
    acedGetVar(name.c_str(), &cur);
    std::wstring prompt = L"\n" + name + L" の新しい値を入力 <" + std::to_wstring(cur.resval.rint) + L">: ";
    wchar_t buf[64] = L"";
    int rc = acedGetString(0, prompt.c_str(), buf);
    if (rc == RTCAN) return RTCAN;
    std::wstring v = Upper(buf);
    if (rc == RTNONE || v.empty()) return RTNORM;
    resbuf rb{};
    rb.restype = RTSHORT;
    if (v == L"ON" || v == L"1")
      rb.resval.rint = 1;
    else if (v == L"OFF" || v == L"0")
      rb.resval.rint = 0;
    else {
      tvx_transcript_append(L"\n値が無効です。");
      continue;
    }
    acedSetVar(name.c_str(), &rb);
    return RTNORM;
  }
}

// ---- the legacy DIM mode ----

int LegacyLinear(wchar_t mode) {
  AcGePoint3d p1, p2, at;
  int rc = AskTwoPoints(p1, p2);
  if (rc != RTNORM) return rc;
  rc = GetPoint(L"\n寸法線の位置を指定: ", L"", RSG_NONULL, at, nullptr);
  if (rc != RTNORM) return rc;
  double base = UcsAngle();
  // The cast on the first branch gives the conditional a common type, since the two classes are
  // created as different pointer types.
  AcDbDimension* d = mode == L'A'   ? static_cast<AcDbDimension*>(new AcDbAlignedDimension(p1, p2, at))
                     : mode == L'V' ? new AcDbRotatedDimension(base + kPi / 2, p1, p2, at)
                                    : new AcDbRotatedDimension(base, p1, p2, at);
  std::wstring text;
  // The dimension must exist before this question because its measurement is the default text.
  // Until Append takes it over it belongs to this function, so Esc deletes it.
  rc = AskText(Measured(*d), text);
  if (rc == RTCAN) {
    delete d;
    return RTCAN;
  }
  if (rc == RTNORM && !text.empty()) d->setDimensionText(text.c_str());
  return Append(d) == Acad::eOk ? RTNORM : RTERROR;
}

int LegacyAngular() {
  AcGePoint3d line[2][2];
  // The inner loop repeats the question for one line until it is usable, so a bad second line does
  // not lose the first.
  for (int i = 0; i < 2; ++i) {
    for (;;) {
      AcDbObjectId id;
      AcGePoint3d pick;
      int rc = SelectEntity(
          i == 0 ? L"\n円弧、円、線分を選択、または <頂点を指定>: " : L"\n2 本目の線分を選択: ", id, pick);
      if (rc == RTCAN) return RTCAN;
      if (rc != RTNORM) continue;
      AcDbLine* l = nullptr;
      if (acdbOpenObject(l, id, AcDb::kForRead) != Acad::eOk) continue;
      line[i][0] = l->startPoint();
      line[i][1] = l->endPoint();
      l->close();
      if (line[i][0].isEqualTo(line[i][1])) continue;
      if (i == 1) {
        AcGeVector3d a = line[0][1] - line[0][0], b = line[1][1] - line[1][0];
        if (std::fabs(a.x * b.y - a.y * b.x) <= 1e-9 * a.length() * b.length()) {
          tvx_transcript_append(L"\n線分が平行です。");
          continue;
        }
      }
      break;
    }
  }
  AcGePoint3d arc;
  int rc = GetPoint(L"\n寸法円弧線の位置を指定: ", L"", RSG_NONULL, arc, nullptr);
  if (rc != RTNORM) return rc;
  AcDbDimension* d = TwoLineDimension(line[0][0], line[0][1], line[1][0], line[1][1], arc);
  if (!d) return RTERROR;
  std::wstring text;
  rc = AskText(Measured(*d), text);
  if (rc == RTCAN) {
    delete d;
    return RTCAN;
  }
  if (rc == RTNORM && !text.empty()) d->setDimensionText(text.c_str());
  AcGePoint3d at;
  // Flags of 0 allow Enter here, which leaves the text at its default position.
  rc = GetPoint(L"\n寸法値の位置を入力 (または Enter): ", L"", 0, at, nullptr);
  if (rc == RTCAN) {
    delete d;
    return RTCAN;
  }
  if (rc == RTNORM) d->setTextPosition(at);
  return Append(d) == Acad::eOk ? RTNORM : RTERROR;
}

int LegacyRadius() {
  Round r;
  int rc = SelectRound(L"\n円弧または円を選択: ", r, false);
  if (rc != RTNORM) return rc;
  // A provisional dimension on the stack, used only for the default text; the real one needs the
  // direction of the point asked for next.
  AcDbRadialDimension probe(r.center, r.center + AcGeVector3d(r.radius, 0, 0), 0);
  std::wstring text;
  rc = AskText(Measured(probe), text);
  if (rc == RTCAN) return RTCAN;
  AcGePoint3d at;
  rc = GetPoint(L"\n引出線の長さを入力: ", L"", RSG_NONULL, at, nullptr);
  if (rc != RTNORM) return rc;
  AcGeVector3d u = DirFrom(r.center, at);
  double outside = r.center.distanceTo(at) - r.radius;
  auto* d = new AcDbRadialDimension(r.center, r.center + u * r.radius, outside > 0 ? outside : 0);
  if (outside <= 0) d->setTextPosition(at);
  if (!text.empty()) d->setDimensionText(text.c_str());
  return Append(d) == Acad::eOk ? RTNORM : RTERROR;
}

int Dim() {
  for (;;) {
    wchar_t buf[128] = L"";
    int rc = acedGetString(0, L"\n寸法: ", buf);
    if (rc == RTCAN) return RTCAN;
    std::wstring w = Upper(buf);
    // A leading underscore is dropped, so "_HOR" and "HOR" do the same.
    if (!w.empty() && w[0] == L'_') w = w.substr(1);
    // An empty answer asks again: the mode is left with E, EXI or EXIT, or with Esc.
    if (rc == RTNONE || w.empty()) continue;
    auto is = [&](std::initializer_list<const wchar_t*> names) {
      for (const wchar_t* n : names)
        if (w == n) return true;
      return false;
    };
    if (is({L"E", L"EXI", L"EXIT"})) return RTNORM;
    if (is({L"HOR", L"HORIZONTAL"}))
      rc = LegacyLinear(L'H');
    else if (is({L"VE", L"VER", L"VERTICAL"}))
      rc = LegacyLinear(L'V');
    else if (is({L"AL", L"ALI", L"ALIGNED"}))
      rc = LegacyLinear(L'A');
    else if (is({L"ROT", L"ROTATED"}))
      rc = DimRotated();
    else if (is({L"ANG", L"ANGULAR"}))
      rc = LegacyAngular();
    else if (is({L"RAD", L"RADIUS"}))
      rc = LegacyRadius();
    else if (is({L"D", L"DIA", L"DIAMETER"}))
      rc = DimDiameter();
    else if (is({L"HOM", L"HOME", L"HOMETEXT"})) {
      std::vector<AcDbObjectId> ids;
      if (SelectObjects(ids)) ForEachDimension(ids, [](AcDbDimension* d) { d->useDefaultTextPosition(); });
    } else if (is({L"N", L"NEW", L"NEWTEXT"})) {
      wchar_t t[512] = L"";
      if (acedGetString(1, L"\n寸法値を入力: ", t) == RTCAN) return RTCAN;
      std::wstring text = t;
      std::vector<AcDbObjectId> ids;
      if (SelectObjects(ids))
        ForEachDimension(ids, [&](AcDbDimension* d) { d->setDimensionText(text.c_str()); });
    } else if (is({L"OB", L"OBL", L"OBLIQUE"})) {
      std::vector<AcDbObjectId> ids;
      SelectObjects(ids);
      ads_real a = 0;
      if (acedGetAngle(nullptr, L"\n傾斜角度を入力 (なしの場合は Enter): ", &a) == RTCAN) return RTCAN;
      ForEachDimension(ids, [&](AcDbDimension* d) {
        if (auto* al = AcDbAlignedDimension::cast(d)) al->setOblique(a);
      });
    } else if (w.size() > 3 && w.compare(0, 3, L"DIM") == 0 && tvx_sysvar_info(w, nullptr)) {
      tvx_run_sysvar_prompt(w);
    } else {
      tvx_transcript_append(L"\n不明な寸法コマンドです。");
    }
    // Esc inside a subcommand ends the whole DIM mode. Other results, RTERROR included, lead back
    // to the prompt.
    if (rc == RTCAN) return RTCAN;
  }
}

// Its one static instance registers the commands from the constructor, before main runs, so
// nothing has to call this file explicitly.
struct Registrar {
  Registrar() {
    tvx_register_host_command(L"DIMLINEAR", DimLinear);
    tvx_register_host_command(L"DIMALIGNED", DimAligned);
    tvx_register_host_command(L"DIMHORIZONTAL", DimHorizontal);
    tvx_register_host_command(L"DIMVERTICAL", DimVertical);
    tvx_register_host_command(L"DIMROTATED", DimRotated);
    tvx_register_host_command(L"DIMANGULAR", DimAngular);
    tvx_register_host_command(L"DIMRADIUS", DimRadius);
    tvx_register_host_command(L"DIMDIAMETER", DimDiameter);
    tvx_register_host_command(L"DIMARC", DimArc);
    tvx_register_host_command(L"DIMJOGGED", DimJogged);
    tvx_register_host_command(L"DIMORDINATE", DimOrdinate);
    tvx_register_host_command(L"DIMCONTINUE", DimContinue);
    tvx_register_host_command(L"DIMBASELINE", DimBaseline);
    tvx_register_host_command(L"DIMEDIT", DimEdit);
    tvx_register_host_command(L"DIMTEDIT", DimTEdit);
    tvx_register_host_command(L"DIMOVERRIDE", DimOverride);
    tvx_register_host_command(L"DIM", Dim);
    tvx_register_host_command(L"DIMBLK", DimBlk, true);
    tvx_register_host_command(L"DIMBLK1", DimBlk1, true);
    tvx_register_host_command(L"DIMBLK2", DimBlk2, true);
    tvx_register_host_command(L"DIMLDRBLK", DimLdrBlk, true);
// TVX_DIMVARS expands TVX_DV_REG once per variable, and the type letter T picks one of these
// macros by token pasting. Only B, the on/off type, yields a registration: DIMSAH becomes the
// command L"DIMSAH" with OnOffVariable<kTvxDim_DIMSAH>. The others expand to nothing, but each
// letter in the list needs its macro to compile.
#define TVX_DV_REG_B(N) tvx_register_host_command(L## #N, OnOffVariable<kTvxDim_##N>, true);
#define TVX_DV_REG_R(N)
#define TVX_DV_REG_I(N)
#define TVX_DV_REG_C(N)
#define TVX_DV_REG_O(N)
#define TVX_DV_REG_T(N)
#define TVX_DV_REG_W(N)
#define TVX_DV_REG_H(N)
#define TVX_DV_REG(N, get, set, code, T, def) TVX_DV_REG_##T(N)
    TVX_DIMVARS(TVX_DV_REG)
#undef TVX_DV_REG
    tvx_register_session_reset([] { g_lastDim = AcDbObjectId(); });
  }
} g_registrar;

}  // namespace
