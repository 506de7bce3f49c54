// Construction statements: points, measures, straights and circles from earlier items.
#include <cmath>

#include "geo2d.h"
#include "pdf_interp.h"

namespace {

const wchar_t kNoLine[] = L"ERR:直線を求められません。";
const wchar_t kNoCircle[] = L"ERR:円を求められません。";
const wchar_t kNoAngle[] = L"ERR:角度を求められません。";

double Rad(double degrees) {
  return degrees * kPdfPi / 180.0;
}

bool Point(double x, double y, std::wstring& result) {
  double p[2] = {x, y};
  return Pdf_Result(L"PNT", p, 2, result);
}
bool Number(double n, std::wstring& result) {
  return Pdf_NumberResult(n, result);
}
bool Circle(double x, double y, double r, std::wstring& result) {
  double c[3] = {x, y, r};
  return Pdf_Result(L"CIR", c, 3, result);
}

bool PXY(std::wstring& result) {
  PdfArgs a;
  double x, y;
  if (!Pdf_ReadArgs(2, a) || !Pdf_ArgNumber(a, 0, x) || !Pdf_ArgNumber(a, 1, y)) return false;
  return Point(x, y, result);
}

bool PDA(std::wstring& result) {
  PdfArgs a;
  double d, angle;
  if (!Pdf_ReadArgs(2, a) || !Pdf_ArgNumber(a, 0, d) || !Pdf_ArgNumber(a, 1, angle)) return false;
  return Point(d * std::cos(Rad(angle)), d * std::sin(Rad(angle)), result);
}

bool PPXY(std::wstring& result) {
  PdfArgs a;
  double p[2], dx, dy;
  if (!Pdf_ReadArgs(3, a) || !Pdf_ArgPoint(a, 0, p) || !Pdf_ArgNumber(a, 1, dx) || !Pdf_ArgNumber(a, 2, dy))
    return false;
  return Point(p[0] + dx, p[1] + dy, result);
}

bool PPDA(std::wstring& result) {
  PdfArgs a;
  double p[2], d, angle;
  if (!Pdf_ReadArgs(3, a) || !Pdf_ArgPoint(a, 0, p) || !Pdf_ArgNumber(a, 1, d) || !Pdf_ArgNumber(a, 2, angle))
    return false;
  return Point(p[0] + d * std::cos(Rad(angle)), p[1] + d * std::sin(Rad(angle)), result);
}

bool PC(std::wstring& result) {
  PdfArgs a;
  double c[3];
  if (!Pdf_ReadArgs(1, a) || !Pdf_ArgCircle(a, 0, c)) return false;
  return Point(c[0], c[1], result);
}

bool XP(std::wstring& result) {
  PdfArgs a;
  double p[2];
  if (!Pdf_ReadArgs(1, a) || !Pdf_ArgPoint(a, 0, p)) return false;
  return Number(p[0], result);
}

bool YP(std::wstring& result) {
  PdfArgs a;
  double p[2];
  if (!Pdf_ReadArgs(1, a) || !Pdf_ArgPoint(a, 0, p)) return false;
  return Number(p[1], result);
}

bool RC(std::wstring& result) {
  PdfArgs a;
  double c[3];
  if (!Pdf_ReadArgs(1, a) || !Pdf_ArgCircle(a, 0, c)) return false;
  return Number(c[2], result);
}

bool AS(std::wstring& result) {
  PdfArgs a;
  double s[3];
  if (!Pdf_ReadArgs(1, a) || !Pdf_ArgLine(a, 0, s)) return false;
  Geo2d_Line line = {s[0], s[1], s[2], 0};
  Geo2d_Tolerance = 1e-7;
  if (!Geo2d_NormalizeLineUp(&line)) {
    return Pdf_CallError(kNoAngle);
  }
  return Number(line.angle * 180.0 / kPdfPi, result);
}

bool SPP(std::wstring& result) {
  PdfArgs a;
  double p[2], q[2];
  if (!Pdf_ReadArgs(2, a) || !Pdf_ArgPoint(a, 0, p) || !Pdf_ArgPoint(a, 1, q)) return false;
  Geo2d_Tolerance = 1e-7;
  Geo2d_Line line;
  int found = 0;
  if (!Geo2d_LineFromPoints(p[0], p[1], q[0], q[1], &found, &line) || !found) {
    return Pdf_CallError(kNoLine);
  }
  double abc[3] = {line.a, line.b, line.c};
  return Pdf_Result(L"LIN", abc, 3, result);
}

bool CPR(std::wstring& result) {
  PdfArgs a;
  double p[2], r;
  if (!Pdf_ReadArgs(2, a) || !Pdf_ArgPoint(a, 0, p) || !Pdf_ArgNumber(a, 1, r)) return false;
  return Circle(p[0], p[1], r, result);
}

bool CPP(std::wstring& result) {
  PdfArgs a;
  double c[2], p[2];
  if (!Pdf_ReadArgs(2, a) || !Pdf_ArgPoint(a, 0, c) || !Pdf_ArgPoint(a, 1, p)) return false;
  Geo2d_Tolerance = 1e-7;
  double r = 0;
  if (Geo2d_SamePoint({c[0], c[1]}, {p[0], p[1]}) || !Geo2d_Distance(c[0], c[1], p[0], p[1], &r)) {
    return Pdf_CallError(kNoCircle);
  }
  return Circle(c[0], c[1], r, result);
}

}  // namespace

const PdfBuiltin kPdfGeometryBuiltins[] = {
    {L"PXY", PXY}, {L"PDA", PDA}, {L"PPXY", PPXY}, {L"PPDA", PPDA}, {L"PC", PC}, {L"XP", XP},
    {L"YP", YP},   {L"RC", RC},   {L"AS", AS},     {L"SPP", SPP},   {L"CPR", CPR}, {L"CPP", CPP},
    {nullptr, nullptr}};
