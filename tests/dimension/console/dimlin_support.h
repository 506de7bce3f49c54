// The dimensions of a drawing saved by the console host, one line each, for the linear-type
// dimension commands' script tests.
#pragma once

#include <string>
#include <vector>

#include "entity_walk.h"
#include "tvxcad_run.h"

namespace dimtest {

// Calls `fn` with each dimension of the model space of a saved drawing, open for read.
template <typename Fn>
inline void ForEachDimension(const std::string& path, Fn fn) {
  tvxtest::ForEachEntity(path, [&](AcDbEntity* e) {
    if (auto* d = AcDbDimension::cast(e)) fn(d);
  });
}

struct DimSeen {
  std::string kind;  // class name
  double measurement = 0;
  std::string text;
  int tmove = 0, se1 = 0, se2 = 0;
  double rotation = 0;  // degrees, rotated dimensions
  AcGePoint3d x1, x2, dimLine;
  std::vector<std::string> xdata;  // the TVX_PAR_XD items as text
};

inline std::vector<DimSeen> ReadDimensions(const std::string& path) {
  std::vector<DimSeen> out;
  ForEachDimension(path, [&](AcDbDimension* d) {
    DimSeen s;
    s.kind = tvx_to_utf8(d->isA()->name());
    s.measurement = d->measurement();
    ACHAR* text = d->dimensionText();
    s.text = text ? tvx_to_utf8(text) : "";
    acutDelString(text);
    s.tmove = d->dimtmove();
    s.se1 = d->dimse1() ? 1 : 0;
    s.se2 = d->dimse2() ? 1 : 0;
    if (auto* a = AcDbAlignedDimension::cast(d)) {
      s.x1 = a->xLine1Point();
      s.x2 = a->xLine2Point();
      s.dimLine = a->dimLinePoint();
    }
    if (auto* r = AcDbRotatedDimension::cast(d)) s.rotation = r->rotation() * 180.0 / 3.14159265358979323846;
    if (resbuf* xd = d->xData(L"TVX_PAR_XD")) {
      for (resbuf* rb = xd; rb; rb = rb->rbnext)
        if (rb->restype == 1001 || rb->restype == 1005) s.xdata.push_back(tvx_to_utf8(rb->resval.rstring));
      acutRelRb(xd);
    }
    out.push_back(s);
  });
  return out;
}

inline size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The command panel, so that dialog events reach the command's dialog.
constexpr const char* kPanel = ">> target Tolvexｺﾏﾝﾄﾞ\n";

}  // namespace dimtest
