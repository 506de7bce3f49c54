// Drawing and dimension statements: the insertion base point, lines, circles, arcs, texts and
// linear dimensions, made in the current space from the definition's UCS coordinates.
#include <cmath>
#include <cwchar>

#include "geo2d.h"
#include "pdf_interp.h"
#include "tvx_numeric.h"

namespace {

std::wstring Upper(std::wstring text) {
  for (auto& c : text)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return text;
}

int ColourOf(const std::wstring& text) {
  std::wstring u = Upper(text);
  if (u == L"BYBLOCK") return 0;
  if (u == L"BYLAYER") return 256;
  return static_cast<int>(std::wcstol(u.c_str(), nullptr, 10));
}

bool InTable(const wchar_t* table, const std::wstring& name) {
  resbuf* rb = acdbTblSearch(table, name.c_str(), 0);
  acutRelRb(rb);
  return rb != nullptr;
}

// A line type the drawing lacks is loaded from the product's line type file first.
std::wstring LinetypeOf(const std::wstring& text) {
  std::wstring u = Upper(text);
  if (u != L"BYBLOCK" && u != L"BYLAYER" && !InTable(L"LTYPE", u))
    acedCommandS(RTSTR, L"LINETYPE", RTSTR, L"L", RTSTR, u.c_str(), RTSTR, L"PELMAR", RTSTR, L"", RTNONE);
  return u;
}

double UcsAngle() {
  resbuf rb;
  rb.restype = RTNONE;
  if (Tvx_GetVar(L"UCSXDIR", &rb) == RTNORM && rb.restype == RT3DPOINT)
    return std::atan2(rb.resval.rpoint[Y], rb.resval.rpoint[X]);
  return 0;
}

void ToWorld(double x, double y, ads_point out) {
  ads_point in = {x, y, 0};
  resbuf from, to;
  from.restype = to.restype = RTSHORT;
  from.resval.rint = 1;
  to.resval.rint = 0;
  if (acedTrans(in, &from, &to, 0, out) != RTNORM) acdbPointSet(in, out);
}

// Makes the entity of the list `build` gives for a line type; a refused make is tried once more
// with CONTINUOUS. Reports the list or the make failure.
template <typename Build>
bool MakeWithRetry(Build build, const std::wstring& linetype, const wchar_t* listFailure,
                   const wchar_t* makeFailure) {
  for (const std::wstring& lt : {linetype, std::wstring(L"CONTINUOUS")}) {
    resbuf* list = build(lt.c_str());
    if (!list) return Pdf_CallError(listFailure);
    int rc = acdbEntMake(list);
    acutRelRb(list);
    if (rc == RTNORM) return true;
  }
  return Pdf_CallError(makeFailure);
}

bool INS(std::wstring& result) {
  PdfArgs a;
  double p[2];
  if (!Pdf_ReadArgs(1, a) || !Pdf_ArgPoint(a, 0, p)) return false;
  PdfRunState& s = Pdf_State();
  s.ins[0] = p[0];
  s.ins[1] = p[1];
  s.ins[2] = 0;
  return Pdf_Finish(L"NUL", result);
}

bool LIN(std::wstring& result) {
  static const wchar_t* const kSeparators[] = {kPdfBadArgs, kPdfBadInput, kPdfBadInput, kPdfBadArgs};
  PdfArgs a;
  double p[2], q[2];
  std::wstring colour, linetype;
  if (!Pdf_ReadArgs(4, a, kSeparators) || !Pdf_ArgPoint(a, 0, p) || !Pdf_ArgPoint(a, 1, q) ||
      !Pdf_ArgText(a, 2, colour) || !Pdf_ArgText(a, 3, linetype))
    return false;
  int c = ColourOf(colour);
  std::wstring lt = LinetypeOf(linetype);
  ads_point from, to;
  ToWorld(p[0], p[1], from);
  ToWorld(q[0], q[1], to);
  const std::wstring& layer = Pdf_State().layer;
  auto build = [&](const wchar_t* type) {
    return acutBuildList(RTDXF0, L"LINE", 8, layer.c_str(), 62, c, 6, type, 10, from, 11, to, RTNONE);
  };
  if (!MakeWithRetry(build, lt, L"直線をリザルト・バッファに登録できません。", L"直線を描画できません。"))
    return false;
  return Pdf_Finish(L"NUL", result);
}

bool CIR(std::wstring& result) {
  PdfArgs a;
  double k[3];
  std::wstring colour, linetype;
  if (!Pdf_ReadArgs(3, a) || !Pdf_ArgCircle(a, 0, k) || !Pdf_ArgText(a, 1, colour) ||
      !Pdf_ArgText(a, 2, linetype))
    return false;
  int c = ColourOf(colour);
  std::wstring lt = LinetypeOf(linetype);
  ads_point centre;
  ToWorld(k[0], k[1], centre);
  const std::wstring& layer = Pdf_State().layer;
  auto build = [&](const wchar_t* type) {
    return acutBuildList(RTDXF0, L"CIRCLE", 8, layer.c_str(), 62, c, 6, type, 10, centre, 40, k[2], RTNONE);
  };
  if (!MakeWithRetry(build, lt, L"円をリザルト・バッファに登録できません。", L"円を描画できません。"))
    return false;
  return Pdf_Finish(L"NUL", result);
}

bool ARC(std::wstring& result) {
  PdfArgs a;
  double k[3], s[2], e[2];
  std::wstring colour, linetype;
  if (!Pdf_ReadArgs(5, a) || !Pdf_ArgCircle(a, 0, k) || !Pdf_ArgPoint(a, 1, s) || !Pdf_ArgPoint(a, 2, e) ||
      !Pdf_ArgText(a, 3, colour) || !Pdf_ArgText(a, 4, linetype))
    return false;
  if (std::fabs(s[0] - k[0]) <= 1e-8 && std::fabs(s[1] - k[1]) <= 1e-8)
    return Pdf_ArgError(a, 1, L"ERR:円弧の始点と中心が一致しています。");
  if (std::fabs(e[0] - k[0]) <= 1e-8 && std::fabs(e[1] - k[1]) <= 1e-8)
    return Pdf_ArgError(a, 2, L"ERR:円弧の終点と中心が一致しています。");
  int c = ColourOf(colour);
  std::wstring lt = LinetypeOf(linetype);
  double ucs = UcsAngle();
  double start = std::atan2(s[1] - k[1], s[0] - k[0]) + ucs;
  double end = std::atan2(e[1] - k[1], e[0] - k[0]) + ucs;
  ads_point centre;
  ToWorld(k[0], k[1], centre);
  const std::wstring& layer = Pdf_State().layer;
  auto build = [&](const wchar_t* type) {
    return acutBuildList(RTDXF0, L"ARC", 8, layer.c_str(), 62, c, 6, type, 10, centre, 40, k[2], 50, start, 51,
                         end, RTNONE);
  };
  if (!MakeWithRetry(build, lt, L"円弧をリザルト・バッファに登録できません。", L"円弧を描画できません。"))
    return false;
  return Pdf_Finish(L"NUL", result);
}

// Justification number -> DXF 72 (horizontal) and 73 (vertical); 3 and unknown numbers are left
// baseline.
void Justification(int number, int* h, int* v) {
  static const int kTable[12][2] = {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0},
                                    {0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}};
  *h = *v = 0;
  if (number >= 0 && number < 12) {
    *h = kTable[number][0];
    *v = kTable[number][1];
  }
}

bool TXT(std::wstring& result) {
  PdfArgs a;
  double just, p[2], height, angle, width, oblique;
  std::wstring style, text, colour, layer;
  if (!Pdf_ReadArgs(10, a) || !Pdf_ArgNumber(a, 0, just) || !Pdf_ArgPoint(a, 1, p) ||
      !Pdf_ArgNumber(a, 2, height) || !Pdf_ArgNumber(a, 3, angle) || !Pdf_ArgNumber(a, 4, width) ||
      !Pdf_ArgNumber(a, 5, oblique) || !Pdf_ArgText(a, 6, style) || !Pdf_ArgText(a, 7, text) ||
      !Pdf_ArgText(a, 8, colour) || !Pdf_ArgText(a, 9, layer))
    return false;
  int h, v;
  Justification(std::fabs(just) < 1e9 ? static_cast<int>(just) : -1, &h, &v);
  style = Upper(style);
  if (!InTable(L"STYLE", style)) style = L"STANDARD";
  int c = ColourOf(colour);
  height *= Pdf_DimScale();
  double rotation = angle * kPdfPi / 180.0 + UcsAngle();
  double slant = oblique * kPdfPi / 180.0;
  ads_point at;
  ToWorld(p[0], p[1], at);
  resbuf* list = acutBuildList(RTDXF0, L"TEXT", 8, layer.c_str(), 62, c, 10, at, 40, height, 1, text.c_str(), 50,
                               rotation, 41, width, 51, slant, 7, style.c_str(), 71, 0, 72, h, 73, v, 11, at,
                               RTNONE);
  if (!list) return Pdf_CallError(L"文字列をリザルト・バッファに登録できません。");
  int rc = acdbEntMake(list);
  acutRelRb(list);
  if (rc != RTNORM) return Pdf_CallError(L"文字列を描画できません。");
  return Pdf_Finish(L"NUL", result);
}

// HOR, VER, ALI: the dimension is made by the host's DIM mode, on the dimension's layer; the
// statement does not look at the commands' own success.
bool Dimension(const wchar_t* kind, std::wstring& result) {
  PdfArgs a;
  double p[2], q[2], offset;
  std::wstring text, layer;
  if (!Pdf_ReadArgs(5, a) || !Pdf_ArgPoint(a, 0, p) || !Pdf_ArgPoint(a, 1, q) || !Pdf_ArgNumber(a, 2, offset) ||
      !Pdf_ArgText(a, 3, text) || !Pdf_ArgText(a, 4, layer))
    return false;
  double d = offset * Pdf_DimScale();
  ads_point p1 = {p[0], p[1], 0}, p2 = {q[0], q[1], 0}, at = {q[0], q[1], 0};
  if (kind[0] == L'H') {
    at[Y] += d;
  } else if (kind[0] == L'V') {
    at[X] -= d;
  } else {
    double angle = std::atan2(q[1] - p[1], q[0] - p[0]);
    if (angle < 0) angle += kPdfPi;
    Geo2d_FoldHalfTurn(&angle);
    angle += offset >= 0 ? kPdfPi / 2 : -kPdfPi / 2;
    at[X] += std::fabs(d) * std::cos(angle);
    at[Y] += std::fabs(d) * std::sin(angle);
  }
  acedCommandS(RTSTR, L"LAYER", RTSTR, L"M", RTSTR, layer.c_str(), RTSTR, L"", RTSTR, L"DIM", RTSTR, kind, RTSTR,
               L"NON", RT3DPOINT, p1, RTSTR, L"NON", RT3DPOINT, p2, RTSTR, L"NON", RT3DPOINT, at, RTSTR,
               text.c_str(), RTSTR, L"EXI", RTNONE);
  return Pdf_Finish(L"NUL", result);
}

bool HOR(std::wstring& result) {
  return Dimension(L"HOR", result);
}
bool VER(std::wstring& result) {
  return Dimension(L"VE", result);
}
bool ALI(std::wstring& result) {
  return Dimension(L"AL", result);
}

}  // namespace

const PdfBuiltin kPdfDrawingBuiltins[] = {{L"INS", INS}, {L"LIN", LIN}, {L"CIR", CIR}, {L"ARC", ARC},
                                          {L"TXT", TXT}, {L"HOR", HOR}, {L"VER", VER}, {L"ALI", ALI},
                                          {nullptr, nullptr}};
