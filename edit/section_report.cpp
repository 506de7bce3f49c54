/*
 * Collects section results in a TvxSectionRecord and turns them into text, a report file and a
 * print job. The order counts: the engine's lines fill the centroid values,
 * TvxTransferToMeasuringPoint moves them to the point (px, py), and TvxExtremeFibres then divides
 * the moved moments by the fibre distances. The record keeps its unscaled values throughout; the
 * factor u is applied only while the report is formatted. The report is written to a fixed name in
 * the record's temp folder, and TvxPrintReport works from a path alone.
 */
#include "section_report.h"

#include <algorithm>
#include <cmath>

#include "lisp_filehelp.h"
#include "work_file.h"
#include "tvx_bind.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// At least one blank is returned even for zero or a negative count, so a long first value never
// runs into the second column.
CString Blanks(int n) {
  CString s;
  for (int i = 0; i < std::max(n, 1); ++i) s += L' ';
  return s;
}


// A two-column report line: the second column starts `width` characters after the first value.
CString TwoColumns(const TCHAR* format, const CString& first, int width, const CString& second) {
  // A first value of 4 characters with a width of 32 is followed by 28 blanks. The casts are
  // needed because a variable argument list takes plain string pointers, not CString objects.
  return Tvx_FormatText(format, (LPCTSTR)first, (LPCTSTR)Blanks(width - first.GetLength()), (LPCTSTR)second);
}

// The three per-profile lists number solids and holes from 1 separately.
CString FigureLines(const TvxSectionRecord& r, double (*value)(const TvxFigureValue&, double u)) {
  // value is a plain function pointer, which only a lambda without captures converts to; that is
  // why u is passed as an argument.
  CString out;
  int solids = 0, holes = 0;
  for (const TvxFigureValue& f : r.figures) {
    const int n = f.solid ? ++solids : ++holes;
    out += Tvx_FormatText(f.solid ? L"\n    実体%d = %s" : L"\n    中抜%d = %s", n, (LPCTSTR)Tvx_SectionNumber(value(f, r.u)));
  }
  return out;
}

}  // namespace

CString Tvx_FormatText(const TCHAR* format, ...) {
  va_list ap;
  va_start(ap, format);
  CString s;
  s.FormatV(format, ap);
  va_end(ap);
  return s;
}

// Resets the same 14 fields that TvxTakeEngineResults fills, and leaves the measuring-point set p
// alone.
void TvxSectionRecord::ClearCentroidSet() {
  s = gx = gy = ix = i1 = iy = i2 = ip = jxy = kx = k1 = ky = k2 = thetaC = 0;
}

void TvxTakeEngineResults(const std::vector<std::wstring>& lines, TvxSectionRecord* r) {
  double* const fields[14] = {&r->gx, &r->s,  &r->gy, &r->ix, &r->i1, &r->iy, &r->i2,
                              &r->ip, &r->jxy, &r->kx, &r->k1, &r->ky, &r->k2, &r->thetaC};
  // With fewer than 14 lines the remaining fields keep their earlier values, so stale results
  // survive unless ClearCentroidSet ran first. Text without a leading number is stored as 0.
  for (size_t i = 0; i < 14 && i < lines.size(); ++i) {
    CString text(lines[i].substr(0, 254).c_str());
    text.TrimRight();
    *fields[i] = _wtof(text);
  }
}

std::wstring Tvx_FormatResultData(const TvxSectionRecord& r) {
  const std::pair<const TCHAR*, double> rows[] = {
      {L"面積 S", r.s},
      {L"図心のX座標", r.gx},
      {L"図心のY座標", r.gy},
      {L"図心を通るX軸に関する断面2次ﾓｰﾒﾝﾄ", r.ix},
      {L"図心を通るY軸に関する断面2次ﾓｰﾒﾝﾄ", r.iy},
      {L"断面2次極ﾓｰﾒﾝﾄ", r.ip},
      {L"断面相乗ﾓｰﾒﾝﾄ", r.jxy},
      {L"図心を通るX軸に関する断面2次半径", r.kx},
      {L"図心を通るY軸に関する断面2次半径", r.ky},
      {L"図心を通る慣性主軸に関する断面主2次ﾓｰﾒﾝﾄ(1)", r.i1},
      {L"図心を通る慣性主軸に関する断面主2次ﾓｰﾒﾝﾄ(2)", r.i2},
      {L"図心を通る慣性主軸に関する断面主2次半径(1)", r.k1},
      {L"図心を通る慣性主軸に関する断面主2次半径(2)", r.k2},
      {L"慣性主軸の向き", r.thetaC},
  };
  CString out;
  // Each row takes two lines, label then value, in the record's own unit. The row order differs
  // from the engine's, so TvxTakeEngineResults cannot read this text back.
  for (const auto& row : rows) out += Tvx_FormatText(L"%s\n%f\n", row.first, row.second);
  return std::wstring(out);
}

void TvxTransferToMeasuringPoint(TvxSectionRecord* r) {
  TvxPointSet& p = r->p;
  const double dx = r->gx - r->px, dy = r->gy - r->py, s = r->s;
  // Parallel-axis theorem: with s = 8 and the point 3 away from the centroid in y, ix grows by 9 *
  // 8 = 72. At the centroid itself dx and dy are 0 and the values carry over unchanged.
  p.ix = r->ix + dy * dy * s;
  p.iy = r->iy + dx * dx * s;
  p.jxy = r->jxy + dx * dy * s;
  p.ip = p.ix + p.iy;
  const double d = std::sqrt(4 * p.jxy * p.jxy + (p.ix - p.iy) * (p.ix - p.iy));
  p.i1 = (p.ix + p.iy) / 2 + d / 2;
  p.i2 = (p.ix + p.iy) / 2 - d / 2;
  // theta is in radians here, while thetaC is in degrees. For ix = 10, iy = 2 and jxy = 0, alpha
  // is π and its half π/2; the tested sum is 16, so a quarter turn is added. The resulting π
  // exceeds the limit just below π and folds to 0, the X axis.
  const double alpha = std::atan2(2 * p.jxy, p.iy - p.ix);
  p.theta = alpha / 2;
  if (!(std::cos(alpha) * 2 * (p.iy - p.ix) + std::sin(alpha) * 4 * p.jxy < 0)) p.theta += kPi / 2;
  if (p.theta > 3.141591653589793) p.theta -= kPi;
  // A zero area (engine failure) gives zero radii, not NaN.
  auto radius = [s](double i) { return s != 0 && i / s >= 0 ? std::sqrt(i / s) : 0.0; };
  p.kx = radius(p.ix);
  p.ky = radius(p.iy);
  p.k1 = radius(p.i1);
  p.k2 = radius(p.i2);
}

void TvxExtremeFibres(TvxSectionRecord* r) {
  TvxPointSet& p = r->p;
  // Run this after TvxTransferToMeasuringPoint, since the moduli below use the moments that it
  // stores in p.
  const double t = r->thetaC * kPi / 180;
  const double d0x = r->px - r->c0x, d0y = r->py - r->c0y;
  // The offset from (c1x, c1y) is expressed in axes turned by thetaC, to match h1 and w1; the
  // offset from (c0x, c0y) stays in the X and Y directions for h0 and w0.
  const double d1x = (r->px - r->c1x) * std::cos(t) + (r->py - r->c1y) * std::sin(t);
  const double d1y = (r->py - r->c1y) * std::cos(t) - (r->px - r->c1x) * std::sin(t);
  // The two distances of a pair add up to the full extent: h0 = 10 with the point 2 above the
  // middle gives 3 and 7.
  p.ex1 = r->h0 / 2 - d0y;
  p.ex2 = r->h0 / 2 + d0y;
  p.ey1 = r->w0 / 2 - d0x;
  p.ey2 = r->w0 / 2 + d0x;
  p.e11 = r->h1 / 2 - d1y;
  p.e12 = r->h1 / 2 + d1y;
  p.e21 = r->w1 / 2 - d1x;
  p.e22 = r->w1 / 2 + d1x;
  // A fibre at zero distance (no extents) has no modulus: 0 rather than an infinity in the report.
  auto modulus = [](double i, double e) { return e != 0 ? i / e : 0.0; };
  // A moment of 72 at a distance of 3 gives a modulus of 24. The sign of the distance is kept, so
  // a point outside the extents gives a negative modulus on one side.
  p.zx1 = modulus(p.ix, p.ex1);
  p.zx2 = modulus(p.ix, p.ex2);
  p.zy1 = modulus(p.iy, p.ey1);
  p.zy2 = modulus(p.iy, p.ey2);
  p.z11 = modulus(p.i1, p.e11);
  p.z12 = modulus(p.i1, p.e12);
  p.z21 = modulus(p.i2, p.e21);
  p.z22 = modulus(p.i2, p.e22);
}

const TCHAR* Tvx_SectionUnitName(double u) {
  // The comparison is exact: only a factor of exactly 1 is labelled cm.
  return u != 1.0 ? L"mm" : L"cm";
}

CString Tvx_SectionNumber(double value) {
  TCHAR text[64] = L"";
  // Mode 2 is decimal notation with 6 places. The length of the text varies with the value, which
  // is why the report pads its columns by measured length.
  acdbRToS(value, 2, 6, text);
  return text;
}

std::wstring Tvx_FormatSectionReport(const TvxSectionRecord& r) {
  // A quantity is scaled by u to the power of its dimension: with u = 10, a moment of 2 cm⁴ is
  // reported as 20000 mm⁴.
  const double u = r.u, u2 = u * u, u3 = u2 * u, u4 = u3 * u;
  const TCHAR* U = Tvx_SectionUnitName(u);
  auto N = [](double v) { return Tvx_SectionNumber(v); };
  const TvxPointSet& p = r.p;
  CString out;
  out += L"\n  ***************************断面性能一覧***************************";
  out += Tvx_FormatText(L"\n    図心の座標[%s]                       断面積[%sの2乗]", U, U);
  const CString gx = N(r.gx * u), gy = N(r.gy * u);
  out += Tvx_FormatText(L"\n    (Gx,Gy) = (%s,%s)%sS = %s\n", (LPCTSTR)gx, (LPCTSTR)gy,
             (LPCTSTR)Blanks(24 - (gx.GetLength() + gy.GetLength())), (LPCTSTR)N(r.s * u2));
  out += L"\n    単位長さ[1M]あたりの重量[kg](材質、比重)";
  // The weight uses the unscaled area in cm²: one metre of 1 cm² is 100 cm³, or 0.1 kg at density
  // 1. An area of 10 at density 7.85 weighs 7.85 kg.
  out += Tvx_FormatText(L"\n    W = %s( %s , %s )\n", (LPCTSTR)N(r.s * 0.1 * _wtof(r.density)), (LPCTSTR)r.material,
             (LPCTSTR)r.density);
  out += Tvx_FormatText(L"\n    周長[%s]", U);
  out += FigureLines(r, [](const TvxFigureValue& f, double u) { return f.perimeter * u; });
  out += Tvx_FormatText(L"\n\n    面積[%sの2乗]", U);
  out += FigureLines(r, [](const TvxFigureValue& f, double u) { return f.area * u * u; });
  out += Tvx_FormatText(L"\n\n    単位長さ[1M]あたりの表面積[%sの2乗]", U);
  // Perimeter in cm times 100 cm of length, then converted as an area: 20 cm gives 2000 cm², or
  // 200000 mm² with u = 10.
  out += FigureLines(r, [](const TvxFigureValue& f, double u) { return f.perimeter * 100 * u * u; });
  out += Tvx_FormatText(L"\n\n    最小外接円の中心と直径[%s]", U);
  const CString cx = N(r.cx * u), cy = N(r.cy * u);
  out += Tvx_FormatText(L"\n    (Cx,Cy) = (%s,%s)%sDia = %s\n", (LPCTSTR)cx, (LPCTSTR)cy,
             (LPCTSTR)Blanks(24 - (cx.GetLength() + cy.GetLength())), (LPCTSTR)N(r.dm * u));
  out += Tvx_FormatText(L"\n    断面性能の計測点(通常は図心) [%s]", U);
  out += Tvx_FormatText(L"\n    (Px,Py) = (%s,%s)\n", (LPCTSTR)N(r.px * u), (LPCTSTR)N(r.py * u));
  out += L"\n    指示された閉図形の上記計測点を通るX軸,Y軸および主軸まわりの";
  out += Tvx_FormatText(L"\n    断面二次モーメント[%sの4乗]          主断面二次モーメント[%sの4乗]", U, U);
  out += TwoColumns(L"\n    Ix = %s%sI1 = %s", N(p.ix * u4), 32, N(p.i1 * u4));
  out += TwoColumns(L"\n    Iy = %s%sI2 = %s", N(p.iy * u4), 32, N(p.i2 * u4));
  out += Tvx_FormatText(L"\n    Ip = %s", (LPCTSTR)N(p.ip * u4));
  out += Tvx_FormatText(L"\n    Jxy= %s", (LPCTSTR)N(p.jxy * u4));
  out += Tvx_FormatText(L"\n\n    最大距離[%s]", U);
  // The full-width signs in these four lines are fixed text that marks the side; a negative
  // distance prints its own minus after them.
  out += TwoColumns(L"\n    ＋ex_1 = ＋%s%s＋e1_1 = ＋%s", N(p.ex1 * u), 26, N(p.e11 * u));
  out += TwoColumns(L"\n    －ex_2 = －%s%s－e1_2 = －%s", N(p.ex2 * u), 26, N(p.e12 * u));
  out += TwoColumns(L"\n    ＋ey_1 = ＋%s%s＋e2_1 = ＋%s", N(p.ey1 * u), 26, N(p.e21 * u));
  out += TwoColumns(L"\n    －ey_2 = －%s%s－e2_2 = －%s", N(p.ey2 * u), 26, N(p.e22 * u));
  out += Tvx_FormatText(L"\n\n    断面係数[%sの3乗]                    主断面係数[%sの3乗]", U, U);
  out += TwoColumns(L"\n    Zx_1[= Ix／ex_1] = %s%sZ1_1[I1／e1_1] = %s", N(p.zx1 * u3), 18, N(p.z11 * u3));
  out += TwoColumns(L"\n    Zx_2[= Ix／ex_2] = %s%sZ1_2[I1／e1_2] = %s", N(p.zx2 * u3), 18, N(p.z12 * u3));
  out += TwoColumns(L"\n    Zy_1[= Iy／ey_1] = %s%sZ2_1[I2／e2_1] = %s", N(p.zy1 * u3), 18, N(p.z21 * u3));
  out += TwoColumns(L"\n    Zy_2[= Iy／ey_2] = %s%sZ2_2[I2／e2_2] = %s", N(p.zy2 * u3), 18, N(p.z22 * u3));
  out += Tvx_FormatText(L"\n\n    断面二次半径[%s]                     主断面二次半径[%s]", U, U);
  out += TwoColumns(L"\n    Kx = %s%sK1 = %s", N(p.kx * u), 32, N(p.k1 * u));
  out += TwoColumns(L"\n    Ky = %s%sK2 = %s", N(p.ky * u), 32, N(p.k2 * u));
  out += L"\n\n    主軸方向[単位: 度(deg.)]";
  out += Tvx_FormatText(L"\n    θn = %s", (LPCTSTR)N(p.theta * 180 / kPi));
  out += L"\n  ******************************************************************\n";
  return std::wstring(out);
}

CString Tvx_SectionReportPath(const TvxSectionRecord& r) {
  CString path;
  // The folder is expected without a trailing backslash. The name is fixed and the file is opened
  // with "w", so a new report replaces the previous one in that folder.
  path.Format(L"%s\\inrt.txt", (LPCTSTR)r.tempFolder);
  return path;
}

int TvxWriteSectionReport(const TvxSectionRecord& r) {
  FILE* f = Tvx_OpenWorkFile(Tvx_SectionReportPath(r), L"w");
  if (f == nullptr) return 0;
  tvx_fputws(Tvx_FormatSectionReport(r).c_str(), f);
  fclose(f);
  return 1;
}

void TvxPrintReport(const CString& path, bool box) {
  CString parameters;
  // The quotes keep a path with spaces together as one argument; /p asks WordPad to print the
  // file.
  parameters.Format(L"/p \"%s\"", (LPCTSTR)path);
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", L"wordpad.exe", parameters, nullptr, SW_SHOWNORMAL);
  const INT_PTR code = reinterpret_cast<INT_PTR>(result);
  // ShellExecute reports success by a value above 32; lower values are error codes. It does not
  // wait for WordPad to finish, so the report file must stay in place after this function returns.
  if (code > 32) return;
  const CString message = Tvx_FormatText(L"%s の起動に失敗しました(%d) - [%s %s]", L"wordpad.exe",
                                         static_cast<int>(code), L"open", (LPCTSTR)parameters);
  acutPrintf(L"%s", (LPCTSTR)message);
  if (box) MessageBoxW(adsw_acadMainWnd(), message, thunk_getTvxProductName(), MB_OK | MB_ICONWARNING);
}
