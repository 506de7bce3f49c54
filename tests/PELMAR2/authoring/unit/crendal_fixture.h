// A fresh definition model for each case, with recording hooks in place of the drawing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "def_derive.h"
#include "def_model.h"
#include "def_records.h"

namespace crendaltest {

struct Marking {
  wchar_t kind;
  const void* item;
  int colour;
};
inline std::vector<Marking>& Markings() {
  static std::vector<Marking> m;
  return m;
}

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Def_FreeLists();
    ASSERT_EQ(Def_InitLists(), kDefOk);
    Markings().clear();
    DefHostHooks& h = Def_Hooks();
    h = DefHostHooks();
    h.showMarker = [](PointItem* p, int colour) {
      Markings().push_back({L'P', p, colour});
      return kDefOk;
    };
    h.markGroup = [](const PieceList& group, int colour) {
      for (const ArgumentPiece& piece : group) Markings().push_back({piece.kind, piece.item, colour});
      return kDefOk;
    };
  }
  void TearDown() override {
    Def_FreeLists();
    Def_Hooks() = DefHostHooks();
  }

  DefinitionModel& M() { return Def_Model(); }

  // The origin at (0, 0), defined as P1 = PXY(0.0, 0.0).
  PointItem* Origin() {
    PointItem* o = Def_FindOrAddPoint(0, 0);
    M().origin = M().base = o;
    EXPECT_EQ(Def_WritePointRecord(L"PXY", o, {}, L"0.0, 0.0"), kDefOk);
    return o;
  }
  PointItem* Pt(double x, double y) { return Def_FindOrAddPoint(x, y); }
  StraightItem* Line(double x1, double y1, double x2, double y2) {
    return Def_AddStraightItem(Pt(x1, y1), Pt(x2, y2));
  }
  CircleItem* Circle(double x, double y, double r) { return Def_AddCircleItem(Pt(x, y), r, nullptr, nullptr); }
  // A point defined by offsets from the origin.
  PointItem* Fixed(double x, double y, const wchar_t* offsets) {
    PointItem* p = Pt(x, y);
    EXPECT_EQ(Def_WritePointRecord(L"PPXY", p, {{L'P', M().origin}}, offsets), kDefOk);
    return p;
  }
  static PieceList Group(wchar_t kind, void* item) {
    PieceList g;
    if (kind == L'S')
      Def_CollectSameLine(static_cast<StraightItem*>(item), g);
    else
      Def_CollectSameCircle(static_cast<CircleItem*>(item), g);
    return g;
  }
  // Every record as the information step shows it, one per line.
  std::string Records() {
    std::string out;
    DEF_FOR(ConstructionRecord, r, M().records) out += tvx_to_utf8(Def_RecordDisplayText(r)) + "\n";
    return out;
  }
};

}  // namespace crendaltest
