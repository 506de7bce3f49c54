// The section-property command's measurement record, the values at the measuring point and the
// report texts ("inrt.txt", "result.dat") written from it.
#pragma once

#include <string>
#include <vector>

#include "host.h"

struct TvxFigureValue {
  bool solid = true;
  double area = 0;       // cm²
  double perimeter = 0;  // cm
};

// Values about axes through the measuring point P.
struct TvxPointSet {
  double ix = 0, iy = 0, ip = 0, jxy = 0, i1 = 0, i2 = 0;
  double kx = 0, ky = 0, k1 = 0, k2 = 0;
  double theta = 0;  // radians
  double ex1 = 0, ex2 = 0, ey1 = 0, ey2 = 0, e11 = 0, e12 = 0, e21 = 0, e22 = 0;
  double zx1 = 0, zx2 = 0, zy1 = 0, zy2 = 0, z11 = 0, z12 = 0, z21 = 0, z22 = 0;
};

// Lengths in cm, angles in degrees unless noted.
struct TvxSectionRecord {
  CString guiFolder, cfgFolder, tempFolder, dwgFolder, layer;
  CString material, density;  // g/cm³ as text
  double u = 1.0;             // 1.0 shows centimetres, 10.0 millimetres
  double t = 1.0;             // object-scale factor of the profiles
  std::vector<TvxFigureValue> figures;
  AcGePoint3d origin;
  double px = 0, py = 0;
  AcGePoint3d pWorld;
  // The engine's centroid set.
  double s = 0, gx = 0, gy = 0, ix = 0, i1 = 0, iy = 0, i2 = 0, ip = 0, jxy = 0;
  double kx = 0, k1 = 0, ky = 0, k2 = 0, thetaC = 0;
  // Extents along the UCS axes (0) and along axes turned by thetaC (1); the enclosing circle.
  double c0x = 0, c0y = 0, w0 = 0, h0 = 0, c1x = 0, c1y = 0, w1 = 0, h1 = 0;
  double cx = 0, cy = 0, dm = 0;
  TvxPointSet p;

  // Every value from the engine and the extents back to zero: a failed engine run shows zeros,
  // never the previous measurement.
  void ClearCentroidSet();
};

// The engine's 14 result lines in their order: Gx, S, Gy, Ix, I1, Iy, I2, Ip, Jxy, Kx, K1, Ky, K2, θc.
void TvxTakeEngineResults(const std::vector<std::wstring>& lines, TvxSectionRecord* r);
// "result.dat": fourteen label lines each followed by its value ("%f").
std::wstring Tvx_FormatResultData(const TvxSectionRecord& r);

void TvxTransferToMeasuringPoint(TvxSectionRecord* r);
void TvxExtremeFibres(TvxSectionRecord* r);

// A formatted text (host format semantics).
CString Tvx_FormatText(const TCHAR* format, ...);
// The display unit's name: "mm" when u is not 1.0, else "cm".
const TCHAR* Tvx_SectionUnitName(double u);
// acdbRToS, decimal, 6 places.
CString Tvx_SectionNumber(double value);
// The text of "inrt.txt".
std::wstring Tvx_FormatSectionReport(const TvxSectionRecord& r);
// Writes the report file "<temp>\inrt.txt"; 0 when it cannot be created.
int TvxWriteSectionReport(const TvxSectionRecord& r);
CString Tvx_SectionReportPath(const TvxSectionRecord& r);
// Opens the report in WordPad for printing; a failure prints the message with the shell's code (and
// shows it in a warning box when asked).
void TvxPrintReport(const CString& path, bool box = false);
