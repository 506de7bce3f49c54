// The angular and arc-length dimensions of a drawing saved by the console host, one line each.
#pragma once

#include <string>
#include <vector>

#include "dimlin_support.h"

namespace dimtest {

struct AngSeen {
  std::string kind;  // class name
  double value = 0;  // degrees for angular dimensions, the measurement for the others
  std::string text;
  int tad = 0, tih = 0, arcsym = 0, se1 = 0, tmove = 0;
  AcGePoint3d centre;
};

inline std::vector<AngSeen> ReadAngular(const std::string& path) {
  std::vector<AngSeen> out;
  ForEachDimension(path, [&](AcDbDimension* d) {
    AngSeen s;
    s.kind = tvx_to_utf8(d->isA()->name());
    bool angular = AcDb3PointAngularDimension::cast(d) || AcDb2LineAngularDimension::cast(d);
    s.value = angular ? d->measurement() * 180.0 / 3.14159265358979323846 : d->measurement();
    ACHAR* text = d->dimensionText();
    s.text = text ? tvx_to_utf8(text) : "";
    acutDelString(text);
    s.tad = d->dimtad();
    s.tih = d->dimtih() ? 1 : 0;
    s.arcsym = d->dimarcsym();
    s.se1 = d->dimse1() ? 1 : 0;
    s.tmove = d->dimtmove();
    if (auto* three = AcDb3PointAngularDimension::cast(d)) s.centre = three->centerPoint();
    out.push_back(s);
  });
  return out;
}

inline std::string Describe(const AngSeen& d) {
  return d.kind + " " + edittest::Num(d.value) + " " + d.text;
}

inline std::vector<std::string> DescribeAll(const std::vector<AngSeen>& dims) {
  std::vector<std::string> out;
  for (const AngSeen& d : dims) out.push_back(Describe(d));
  return out;
}

}  // namespace dimtest
