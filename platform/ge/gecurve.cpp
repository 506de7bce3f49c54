/*
 * Hands the geCurve() form of both curves to tvxge::closestPair, so a derived curve has only to
 * implement geCurve() to gain these queries.
 */
#include "ge/gecurve.h"

AcGePoint3d AcGeCurve3d::closestPointTo(const AcGeCurve3d& other, AcGePoint3d& pntOnOther,
                                        const AcGeTol& tol) const {
  AcGePoint3d p;
  tvxge::closestPair(geCurve(), other.geCurve(), p, pntOnOther, tol);
  return p;
}

double AcGeCurve3d::distanceTo(const AcGeCurve3d& other, const AcGeTol& tol) const {
  AcGePoint3d q;
  return closestPointTo(other, q, tol).distanceTo(q);
}
