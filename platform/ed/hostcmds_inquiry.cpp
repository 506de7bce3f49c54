// DIST, ID and LEADER: the two inquiry commands and the classic leader.
#include <cmath>

#include "ed/cmdproc.h"
#include "ed/hostcmd_util.h"

using namespace tvxhost;

namespace {

// Runs three commands that prompt for points and work partly in the current UCS. The two inquiries
// take world points, convert them to UCS values for display, and then store results in system
// variables, so a cancelled prompt leaves those variables as they were. The leader command gathers
// vertices, format and text before it creates an entity. Its helpers return RTCAN on cancel, and
// the caller passes that straight up. A static object registers the commands.
void SetVar(const wchar_t* name, const resbuf& rb) {
  tvx_sysvar_set_internal(name, &rb, false);
}

// Takes a world point and stores it in UCS coordinates, so callers must not convert it first.
void SetLastPoint(const AcGePoint3d& world) {
  resbuf rb{};
  rb.restype = RT3DPOINT;
  ToUcs(world, rb.resval.rpoint);
  SetVar(L"LASTPOINT", rb);
}

int Dist() {
  AcGePoint3d p1, p2;
  int rc = GetPt(L"\n1 点目を指定: ", nullptr, RSG_NONULL, nullptr, p1);
  if (rc != RTNORM) return RTCAN;
  rc = GetPt(L"\n2 点目を指定: ", nullptr, RSG_NONULL, &p1, p2);
  if (rc != RTNORM) return RTCAN;
  // Increments and angles as the UCS sees them.
  AcGeMatrix3d toUcs = Ucs().inverse();
  // The matrix acts on a difference vector, so the UCS origin drops out and only its axes matter.
  AcGeVector3d d = toUcs * (p2 - p1);
  double len = d.length();
  double inPlane = std::atan2(d.y, d.x);
  // atan2 gives -180 to 180 degrees; negatives move up a full turn. For d = (3, -3, 0), -45
  // becomes 315.
  if (inPlane < 0) inPlane += 2 * M_PI;
  // hypot is never negative, so this lies between -90 and 90 degrees before the shift: d = (3, 4,
  // -5) gives -45, shown as 315.
  double fromPlane = std::atan2(d.z, std::hypot(d.x, d.y));
  if (fromPlane < 0) fromPlane += 2 * M_PI;
  Say(L"距離 = " + LenText(len) + L"、XY 平面上の角度 = " + AngText(inPlane) + L"、XY 平面からの角度 = " +
      AngText(fromPlane));
  Say(L"X 増分 = " + LenText(d.x) + L"、Y 増分 = " + LenText(d.y) + L"、Z 増分 = " + LenText(d.z));
  resbuf rb{};
  rb.restype = RTREAL;
  rb.resval.rreal = len;
  SetVar(L"DISTANCE", rb);
  SetLastPoint(p2);
  return RTNORM;
}

int Id() {
  AcGePoint3d p;
  if (GetPt(L"\n点を指定: ", nullptr, RSG_NONULL, nullptr, p) != RTNORM) return RTCAN;
  ads_point u;
  ToUcs(p, u);
  Say(L"X = " + LenText(u[0]) + L"     Y = " + LenText(u[1]) + L"     Z = " + LenText(u[2]));
  SetLastPoint(p);
  return RTNORM;
}

// The annotation text of LEADER: lines typed one by one (Enter ends), or the options after an
// empty first line. RTNORM with the MTEXT contents (empty for none), or RTCAN.
int AskAnnotation(std::wstring& contents) {
  wchar_t buf[2048] = L"";
  int rc = acedGetString(1, L"\n注釈の最初の行を入力 または <オプション>: ", buf);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM && *buf) {
    contents = buf;
    for (;;) {
      // Cleared so that the previous line cannot be read again as a new answer.
      buf[0] = 0;
      rc = acedGetString(1, L"\n注釈の次の行を入力: ", buf);
      if (rc == RTCAN) return RTCAN;
      if (rc != RTNORM || !*buf) return RTNORM;
      // \P is the MTEXT paragraph break: lines A and B become A\PB.
      contents += L"\\P";
      contents += buf;
    }
  }
  acedInitGet(0, L"None Mtext");
  wchar_t kbuf[64] = L"";
  rc = acedGetKword(L"\n注釈オプションを入力 [なし(N)/マルチテキスト(M)] <マルチテキスト>: ", kbuf);
  if (rc == RTCAN) return RTCAN;
  // Enter leaves kbuf empty, which does not match, so the default goes on to the Mtext prompt.
  if (Upper(kbuf) == L"NONE") {
    contents.clear();
    return RTNORM;
  }
  buf[0] = 0;
  rc = acedGetString(1, L"\nマルチテキストを入力: ", buf);
  if (rc == RTCAN) return RTCAN;
  contents = buf;
  return RTNORM;
}

// The format option of LEADER: the path (spline or straight) or the arrow; Exit or Enter keeps both.
int AskFormat(bool& spline, bool& arrow) {
  acedInitGet(0, L"Spline STraight Arrow None Exit");
  wchar_t buf[64] = L"";
  int rc =
      acedGetKword(L"\n引出線の書式オプションを入力 [スプライン(S)/直線(ST)/矢印(A)/なし(N)] <終了>: ", buf);
  if (rc == RTCAN) return RTCAN;
  // Upper case lets the mixed-case keyword STraight match below.
  std::wstring kw = Upper(buf);
  if (kw == L"SPLINE") spline = true;
  if (kw == L"STRAIGHT") spline = false;
  if (kw == L"ARROW") arrow = true;
  if (kw == L"NONE") arrow = false;
  return RTNORM;
}

int Leader() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  std::vector<AcGePoint3d> pts(1);
  if (GetPt(L"\n引出線の始点を指定: ", nullptr, RSG_NONULL, nullptr, pts[0]) != RTNORM) return RTCAN;
  bool spline = false, arrow = true;
  for (;;) {
    AcGePoint3d p;
    // Declared inside the loop so that an earlier UNDO or FORMAT is not seen again when Enter sets
    // no keyword.
    std::wstring kw;
    int rc;
    if (pts.size() < 2) {
      rc = GetPt(L"\n次の点を指定: ", nullptr, RSG_NONULL, &pts.back(), p);
    } else {
      rc = GetPt(L"\n次の点を指定または [注釈(A)/書式(F)/元に戻す(U)] <注釈>: ", L"Annotation Format Undo", 0,
                 &pts.back(), p, &kw);
    }
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) {
      pts.push_back(p);
      continue;
    }
    if (kw == L"UNDO") {
      // The start point always stays; undoing from two points to one brings back the prompt
      // without options.
      if (pts.size() > 1) pts.pop_back();
      continue;
    }
    if (kw == L"FORMAT") {
      if (AskFormat(spline, arrow) == RTCAN) return RTCAN;
      continue;
    }
    break;  // Enter or Annotation
  }
  std::wstring contents;
  if (AskAnnotation(contents) == RTCAN) return RTCAN;

  // Created only after the last prompt, so a cancel leaves no entity behind.
  auto* leader = new AcDbLeader;
  leader->setDatabaseDefaults(db);
  for (const AcGePoint3d& p : pts) leader->appendVertex(p);
  if (spline) leader->setToSplineLeader();
  if (!arrow) leader->disableArrowHead();
  AcDbObjectId leaderId;
  if (AppendToSpace(db->currentSpaceId(), leader, &leaderId) != Acad::eOk) return RTERROR;
  if (contents.empty()) {
    leader->close();
    return RTNORM;
  }
  // The text sits beside the last point, on the side the last segment points to, one gap away.
  double scale = tvx_sysvar_real(L"DIMSCALE", 1.0);
  if (scale <= 0) scale = 1.0;
  AcGeVector3d ucsX = Ucs() * AcGeVector3d::kXAxis;
  AcGeVector3d last = pts[pts.size() - 1] - pts[pts.size() - 2];
  // A last segment at right angles to the UCS X axis gives 0 and counts as right.
  bool right = last.dotProduct(ucsX) >= 0;
  // Only the size of DIMGAP counts, not its sign: -0.625 at scale 2 gives a gap of 1.25.
  double gap = std::fabs(tvx_sysvar_real(L"DIMGAP", 0.625)) * scale;
  auto* mt = new AcDbMText;
  mt->setDatabaseDefaults(db);
  mt->setLocation(pts.back() + ucsX * (right ? gap : -gap));
  // The attachment is the edge facing the leader, so the text grows away from it.
  mt->setAttachment(right ? AcDbMText::kMiddleLeft : AcDbMText::kMiddleRight);
  mt->setRotation(UcsXAngle());
  mt->setTextHeight(tvx_sysvar_real(L"DIMTXT", 2.5) * scale);
  mt->setTextStyle(db->textstyle());
  mt->setContents(contents.c_str());
  AcDbObjectId textId;
  if (AppendToSpace(db->currentSpaceId(), mt, &textId) != Acad::eOk) {
    leader->close();
    return RTERROR;
  }
  mt->close();
  // Needs the text's object id, which is why the text is appended first.
  leader->attachAnnotation(textId);
  leader->close();
  return RTNORM;
}

// The constructor of g_register runs during static initialization, so no explicit call is needed
// to register the commands.
struct Registrar {
  Registrar() {
    tvx_register_host_command(L"DIST", Dist, true);
    tvx_register_host_command(L"ID", Id, true);
    tvx_register_host_command(L"LEADER", Leader);
  }
} g_register;

}  // namespace
