// DXF field tables of the dimension entities. Every kind but the arc-length and the large radial
// dimension is a "DIMENSION" whose group 70 (low bits) tells the kind; group 10 is the kind's own
// definition point (the dimension-line point, the arc point, the centre...). Extension-arc angles
// of radial dimensions are not written (the host's DXF has no group for them).
#include <cmath>

#include "db/dbdim.h"
#include "db/internal.h"

using tvxf::ConstI;
using tvxf::F;
using tvxf::Deg;
using tvxf::I;
using tvxf::P;
using tvxf::R;
using tvxf::S;
using It = TvxDxfItem;

namespace {

// Both point kinds pass, so a file that gives a point without its Z is still read; pointOf then
// fills in the missing coordinate.
bool isPoint(const It& it) {
  return it.kind == It::kPoint3 || it.kind == It::kPoint2;
}
// Call it after isPoint has passed, as it reads v without looking at the kind beyond the Z choice.
// A kPoint2 of (3, 4) becomes (3, 4, 0), and v[2] is not touched.
AcGePoint3d pointOf(const It& it) {
  return AcGePoint3d(it.v[0], it.v[1], it.kind == It::kPoint3 ? it.v[2] : 0.0);
}

// Makes the field of a bool member, written as 1 or 0. Reading takes any nonzero integer as true,
// so a 2 in the file goes back as 1. The code and the member pointer are captured by value because
// the lambdas run long after this call has returned.
template <class C>
TvxDxfField Flag(short code, bool C::*m) {
  return F(
      code,
      [=](const AcDbObject* o, TvxDxfItems& out) {
        out.push_back(It::I(code, static_cast<const C*>(o)->*m ? 1 : 0));
      },
      [=](AcDbObject* o, const It& it) {
        // A group of another kind is refused before the member is touched, so the object keeps the
        // value it had.
        if (it.kind != It::kInt) return false;
        static_cast<C*>(o)->*m = it.i != 0;
        return true;
      });
}
}  // namespace

// Builds one table per dimension class, each holding just the groups under that class's own
// marker. What the kinds share sits in dimension(), and TVX_DIM_CLASS picks the function by its
// name.
struct TvxDimFields {
  using D = AcDbDimension;
  // A dimension with a block has its text position and measurement stored with it.
  static bool laidOut(const D* d) {
    // A null or erased block makes the stored text position and measurement count for nothing; the
    // writers of 11 and 42 then compute them.
    return !d->m_block.isNull() && !d->m_block.isErased();
  }
  static TvxDxfSubclass dimension() {
    TvxDxfSubclass s;
    s.marker = L"AcDbDimension";
    s.fields = {F(
                    2,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      auto* d = static_cast<const D*>(o);
                      // The name comes from the live block record. When the id does not resolve,
                      // the group is left out rather than written empty.
                      if (auto* r = tvxPeekAs<AcDbBlockTableRecord>(d->m_block))
                        out.push_back(It::S(2, r->getName()));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (it.kind != It::kString) return false;
                      auto* d = static_cast<D*>(o);
                      // The name is stored even if the lookup below finds nothing, so it is still
                      // known when the block itself is not in the table.
                      d->m_blockName = it.str;
                      // Cleared before the lookup, so that the block of an earlier read does not
                      // stay behind under the new name.
                      d->m_block.setNull();
                      if (AcDbDatabase* db = tvxNameDb(o))
                        if (auto* bt = tvxPeekAs<AcDbBlockTable>(db->blockTableId()))
                          bt->getAt(it.str.c_str(), d->m_block);
                      return true;
                    }),
                F(
                    10,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      AcGePoint3d p = static_cast<const D*>(o)->tvxDefPoint();
                      out.push_back(It::P(10, p.x, p.y, p.z));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (!isPoint(it)) return false;
                      static_cast<D*>(o)->tvxSetDefPoint(pointOf(it));
                      return true;
                    }),
                F(
                    11,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      // As the block shows it: as last laid out or as read (a foreign
                      // dimension's own until it is recomputed).
                      auto* d = static_cast<const D*>(o);
                      AcGePoint3d p = laidOut(d) ? d->m_textPos : d->textPosition();
                      out.push_back(It::P(11, p.x, p.y, p.z));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (!isPoint(it)) return false;
                      // The point read is written back only while laidOut holds. Without a block,
                      // the writer above takes textPosition() instead.
                      static_cast<D*>(o)->m_textPos = pointOf(it);
                      return true;
                    }),
                F(
                    70,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      auto* d = static_cast<const D*>(o);
                      // The kind sits in the low bits, 32 is set for every dimension, and 128
                      // marks text moved from its default place. Kind 0 with moved text gives 0 |
                      // 32 | 128 = 160; kind 6 with m_useX and default text gives 6 | 32 | 64 =
                      // 102.
                      int flags = d->tvxDxfType() | 32 | (d->m_defaultPos ? 0 : 128);
                      if (auto* od = AcDbOrdinateDimension::cast(o)) flags |= od->m_useX ? 64 : 0;
                      out.push_back(It::I(70, flags));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (it.kind != It::kInt) return false;
                      auto* d = static_cast<D*>(o);
                      // The kind bits are passed over here, since the object already has its
                      // class; tvxDimensionClassFor is what maps them. Bit 128 is inverted against
                      // the member: 160 has it set, so m_defaultPos becomes false.
                      d->m_defaultPos = (it.i & 128) == 0;
                      // Bit 64 is taken for ordinate dimensions alone; for another kind the cast
                      // gives null and the bit is dropped.
                      if (auto* od = AcDbOrdinateDimension::cast(o)) od->m_useX = (it.i & 64) != 0;
                      return true;
                    }),
                F(
                    1,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      out.push_back(It::S(1, static_cast<const D*>(o)->m_text));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (it.kind != It::kString) return false;
                      static_cast<D*>(o)->m_text = it.str;
                      return true;
                    }),
                ConstI(71, 5),
                ConstI(72, 1),
                F(
                    41, [](const AcDbObject*, TvxDxfItems& out) { out.push_back(It::R(41, 1.0)); },
                    [](AcDbObject*, const It&) { return true; }),
                F(
                    42,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      auto* d = static_cast<const D*>(o);
                      // The stored value is used when the dimension has its block and the value is
                      // not negative; zero counts as a real measurement. A stored -1 makes
                      // measurement() compute it.
                      out.push_back(It::R(42, laidOut(d) && d->m_measurement >= 0 ? d->m_measurement : d->measurement()));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (it.kind != It::kReal) return false;
                      // Taken as read, negative values too; the sign is looked at when writing.
                      static_cast<D*>(o)->m_measurement = it.v[0];
                      return true;
                    }),
                Flag(74, &D::m_flip1),
                Flag(75, &D::m_flip2),
                Deg(53, &D::m_textRotation),
                Deg(51, &D::m_horizRotation),
                F(
                    210,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      const AcGeVector3d& n = static_cast<const D*>(o)->m_normal;
                      out.push_back(It::P(210, n.x, n.y, n.z));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (!isPoint(it)) return false;
                      AcGeVector3d n(it.v[0], it.v[1], it.kind == It::kPoint3 ? it.v[2] : 0.0);
                      // Scaled to unit length, so (0, 0, 2) is stored as (0, 0, 1). A zero vector
                      // has no direction and cannot be scaled: the normal then stays as it was,
                      // yet the group counts as read.
                      if (!n.isZeroLength()) static_cast<D*>(o)->m_normal = n.normal();
                      return true;
                    }),
                F(
                    3,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      // A style id that does not resolve is written as "Standard", so the group is
                      // present in every dimension.
                      auto* r = tvxPeekAs<AcDbSymbolTableRecord>(static_cast<const D*>(o)->m_dimstyle);
                      out.push_back(It::S(3, r ? std::wstring(r->getName()) : std::wstring(L"Standard")));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (it.kind != It::kString) return false;
                      auto* d = static_cast<D*>(o);
                      // Cleared first, so the earlier style does not outlive a read. Unlike the
                      // block, the name itself is not stored: a style that is not found stays null
                      // and is written as "Standard".
                      d->m_dimstyle.setNull();
                      if (AcDbDatabase* db = tvxNameDb(o))
                        if (auto* t = tvxPeekAs<AcDbSymbolTable>(db->dimStyleTableId()))
                          t->getAt(it.str.c_str(), d->m_dimstyle);
                      return true;
                    })};
    return s;
  }
  static TvxDxfSubclass aligned() {
    using C = AcDbAlignedDimension;
    TvxDxfSubclass s;
    s.marker = L"AcDbAlignedDimension";
    s.fields = {P(13, &C::m_x1), P(14, &C::m_x2),
                F(
                    50,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      // The rotation belongs to the derived class but is stored under the aligned
                      // marker, so this table has to ask for the class. A plain aligned dimension
                      // writes no 50.
                      if (auto* r = AcDbRotatedDimension::cast(o))
                        out.push_back(It::R(50, r->m_rotation * tvxRadToDegFactor()));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (it.kind != It::kReal) return false;
                      // Degrees in the file, radians in the object: 90 is stored as about 1.5708.
                      // A plain aligned dimension accepts the group and drops its value.
                      if (auto* r = AcDbRotatedDimension::cast(o)) r->m_rotation = it.v[0] / tvxRadToDegFactor();
                      return true;
                    }),
                Deg(52, &C::m_oblique)};
    return s;
  }
  // The marker alone. The points, the rotation and the oblique angle of a rotated dimension are
  // already in aligned(), the table of its parent class.
  static TvxDxfSubclass rotated() {
    TvxDxfSubclass s;
    s.marker = L"AcDbRotatedDimension";
    return s;
  }
  static TvxDxfSubclass angular3() {
    using C = AcDb3PointAngularDimension;
    TvxDxfSubclass s;
    s.marker = L"AcDb3PointAngularDimension";
    s.fields = {P(13, &C::m_x1), P(14, &C::m_x2), P(15, &C::m_center)};
    return s;
  }
  // Group numbers mean different things from kind to kind: 15 is m_s2 here, m_center in
  // angular3(), m_chord in radial() and m_jog in radialLarge(). A table cannot be reused for
  // another kind just because its codes match.
  static TvxDxfSubclass angular2() {
    using C = AcDb2LineAngularDimension;
    TvxDxfSubclass s;
    s.marker = L"AcDb2LineAngularDimension";
    s.fields = {P(13, &C::m_s1), P(14, &C::m_e1), P(15, &C::m_s2), P(16, &C::m_arc)};
    return s;
  }
  // Codes 70, 71 and 41 also stand in dimension() with other meanings, so they can be told apart
  // only by the subclass marker they follow. The two parameters go through R, not through Deg as
  // the angles of dimension() do.
  static TvxDxfSubclass arc() {
    using C = AcDbArcDimension;
    TvxDxfSubclass s;
    s.marker = L"AcDbArcDimension";
    s.fields = {P(13, &C::m_x1),           P(14, &C::m_x2),       P(15, &C::m_center),
                R(40, &C::m_startParam),   R(41, &C::m_endParam), Flag(70, &C::m_partial),
                Flag(71, &C::m_hasLeader), P(16, &C::m_leader1),  P(17, &C::m_leader2)};
    return s;
  }
  static TvxDxfSubclass radial() {
    using C = AcDbRadialDimension;
    TvxDxfSubclass s;
    s.marker = L"AcDbRadialDimension";
    s.fields = {P(15, &C::m_chord), R(40, &C::m_leaderLength)};
    return s;
  }
  // The chord point is in 13 here, not in 15 as in radial() and diametric(); 15 holds the jog
  // point.
  static TvxDxfSubclass radialLarge() {
    using C = AcDbRadialDimensionLarge;
    TvxDxfSubclass s;
    s.marker = L"AcDbRadialDimensionLarge";
    s.fields = {P(13, &C::m_chord), P(14, &C::m_override), P(15, &C::m_jog), R(40, &C::m_jogAngle)};
    return s;
  }
  // The same codes as radial(), but with member pointers of a different class and another marker,
  // so the two tables cannot be shared.
  static TvxDxfSubclass diametric() {
    using C = AcDbDiametricDimension;
    TvxDxfSubclass s;
    s.marker = L"AcDbDiametricDimension";
    s.fields = {P(15, &C::m_chord), R(40, &C::m_leaderLength)};
    return s;
  }
  // Whether the dimension measures X or Y is not in this table: m_useX travels as bit 64 of group
  // 70 in dimension().
  static TvxDxfSubclass ordinate() {
    using C = AcDbOrdinateDimension;
    TvxDxfSubclass s;
    s.marker = L"AcDbOrdinateDimension";
    s.fields = {P(13, &C::m_defining), P(14, &C::m_leaderEnd)};
    return s;
  }
};

// TABLE is the bare name of a function of TvxDimFields. The static local is built on the first
// call and lives to the end of the program, so the pointer returned stays valid and is the same
// each time.
#define TVX_DIM_CLASS(CLASS, PARENT, DXF, CTOR, TABLE)     \
  TVX_DB_DEFINE_MEMBERS(CLASS, PARENT, DXF, CTOR)          \
  const TvxDxfSubclass* CLASS::tvxDxfFields() {            \
    static const TvxDxfSubclass s = TvxDimFields::TABLE(); \
    return &s;                                             \
  }
// The base class has neither an entity name nor a constructor to create it from a file; it is here
// for the table its kinds share. The parent given for each class must be its real base, as with
// the rotated dimension, which sits under the aligned one.
TVX_DIM_CLASS(AcDbDimension, AcDbEntity, nullptr, nullptr, dimension)
TVX_DIM_CLASS(AcDbAlignedDimension, AcDbDimension, L"DIMENSION", TVX_NEW(AcDbAlignedDimension), aligned)
TVX_DIM_CLASS(AcDbRotatedDimension, AcDbAlignedDimension, L"DIMENSION", TVX_NEW(AcDbRotatedDimension),
              rotated)
TVX_DIM_CLASS(AcDb3PointAngularDimension, AcDbDimension, L"DIMENSION", TVX_NEW(AcDb3PointAngularDimension),
              angular3)
TVX_DIM_CLASS(AcDb2LineAngularDimension, AcDbDimension, L"DIMENSION", TVX_NEW(AcDb2LineAngularDimension),
              angular2)
TVX_DIM_CLASS(AcDbArcDimension, AcDbDimension, L"ARC_DIMENSION", TVX_NEW(AcDbArcDimension), arc)
TVX_DIM_CLASS(AcDbRadialDimension, AcDbDimension, L"DIMENSION", TVX_NEW(AcDbRadialDimension), radial)
TVX_DIM_CLASS(AcDbRadialDimensionLarge, AcDbDimension, L"LARGE_RADIAL_DIMENSION",
              TVX_NEW(AcDbRadialDimensionLarge), radialLarge)
TVX_DIM_CLASS(AcDbDiametricDimension, AcDbDimension, L"DIMENSION", TVX_NEW(AcDbDiametricDimension), diametric)
TVX_DIM_CLASS(AcDbOrdinateDimension, AcDbDimension, L"DIMENSION", TVX_NEW(AcDbOrdinateDimension), ordinate)

AcRxClass* tvxDimensionClassFor(int dxfType) {
  // The mask drops the flag bits from 32 upwards that share group 70 with the kind: 160 & 15 = 0
  // gives the rotated dimension, 102 & 15 = 6 the ordinate one.
  switch (dxfType & 15) {
    case 0:
      return AcDbRotatedDimension::desc();
    case 1:
      return AcDbAlignedDimension::desc();
    case 2:
      return AcDb2LineAngularDimension::desc();
    case 3:
      return AcDbDiametricDimension::desc();
    case 4:
      return AcDbRadialDimension::desc();
    case 5:
      return AcDb3PointAngularDimension::desc();
    case 6:
      return AcDbOrdinateDimension::desc();
    // Kinds 8 and 9 have entity names of their own instead of "DIMENSION".
    case 8:
      return AcDbArcDimension::desc();
    case 9:
      return AcDbRadialDimensionLarge::desc();
    default:
      // 7 and 10 to 15 have no class, so callers must be ready for null.
      return nullptr;
  }
}

namespace {
// The kinds register at load, so that readers find "ARC_DIMENSION" and "LARGE_RADIAL_DIMENSION".
const bool g_registered = [] {
  // The calls are made for the effect of desc(), and the results are thrown away. The list repeats
  // the cases of the switch above; a kind added there must be added here too, or it is not
  // registered at load.
  for (int t : {0, 1, 2, 3, 4, 5, 6, 8, 9}) (void)tvxDimensionClassFor(t);
  return true;
}();
}  // namespace
