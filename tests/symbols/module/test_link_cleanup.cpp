// Closing the block editor or a reference edit: link records whose objects are gone, in another
// block or outside the edit's work set are removed; invisible points of model space are erased for
// good.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ed/longtrans_edit.h"
#include "host.h"
#include "symbols_db.h"
#include "test_support.h"

namespace {

using namespace symtest;

void Erase(AcDbObjectId id) {
  AcDbObject* o = nullptr;
  ASSERT_EQ(acdbOpenObject(o, id, AcDb::kForWrite), Acad::eOk);
  o->erase();
  o->close();
}

void Link(AcDbObjectId id, const wchar_t* app, const std::wstring& handle) {
  SetXData(id, acutBuildList(1001, app, 1000, L"LINK", 1005, handle.c_str(), RTNONE));
}

bool HasData(AcDbObjectId id, const wchar_t* app) {
  AcDbObject* o = nullptr;
  if (acdbOpenObject(o, id, AcDb::kForRead) != Acad::eOk) return false;
  resbuf* data = o->xData(app);
  o->close();
  acutRelRb(data);
  return data != nullptr;
}

bool IsErased(AcDbObjectId id) {
  AcDbObject* o = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(o, id, AcDb::kForRead, true);
  if (es != Acad::eOk) return true;
  bool erased = o->isErased();
  o->close();
  return erased;
}

AcDbObjectId AddPoint(bool visible) {
  auto* point = new AcDbPoint(AcGePoint3d(1, 1, 0));
  point->setVisibility(visible ? AcDb::kVisible : AcDb::kInvisible);
  return Append(point);
}

struct LinkCase {
  const char* name;
  std::function<AcDbEntity*()> make;
  const wchar_t* app;
  // The linked object: "gone" an erased line, "none" a handle that names nothing, "other" a line
  // of another block, "here" a line of model space, "self" the entity itself, "zero" no link.
  std::string target;
  bool removed;
};

class LinkCleanup : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxFunc6.arx"), RTNORM) << tvx_app_last_error();
    other_ = AddBlock(L"ELSEWHERE");
  }
  void TearDown() override { tvx_app_quit(); }

  std::wstring Target(const std::string& kind, AcDbObjectId self) {
    if (kind == "zero") return L"0";
    if (kind == "none") return L"FFFFF";
    if (kind == "self") return HandleOf(self);
    AcDbObjectId line = Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), kind == "other" ? other_ : AcDbObjectId::kNull);
    if (kind == "gone") Erase(line);
    return HandleOf(line);
  }

  static int Run(const std::wstring& script) {
    tvx_events_push(script);
    return tvx_command_loop(false);
  }

  AcDbObjectId other_;
};

AcDbEntity* Text() {
  return new AcDbText(AcGePoint3d(0, 0, 0), L"t", AcDbObjectId::kNull, 2.5, 0);
}
AcDbEntity* MText() {
  auto* t = new AcDbMText();
  t->setContents(L"m");
  return t;
}
AcDbEntity* Leader() {
  auto* l = new AcDbLeader();
  l->appendVertex(AcGePoint3d(0, 0, 0));
  l->appendVertex(AcGePoint3d(5, 5, 0));
  return l;
}
AcDbEntity* Line() {
  return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0));
}
AcDbEntity* Arc() {
  return new AcDbArc(AcGePoint3d(0, 0, 0), 2, 0, 1);
}
AcDbEntity* Dimension() {
  return new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(5, 5, 0));
}
AcDbEntity* Circle() {
  return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1);
}

const std::vector<LinkCase>& Cases() {
  static const std::vector<LinkCase> cases = {
      {"leader whose text was erased", Leader, L"TVXLEADER", "gone", true},
      {"leader whose text exists", Leader, L"TVXLEADER", "here", false},
      {"text naming a leader of another block", MText, L"TVXLEADERCHILD", "other", true},
      {"text naming nothing", Text, L"TVXLEADERCHILD", "none", true},
      {"text linked to itself", MText, L"TVXLEADERCHILD", "self", false},
      {"text without a link", Text, L"TvxGaiji", "zero", false},
      {"text of an erased character", Text, L"TvxGaiji", "gone", true},
      {"line of an erased corner", Line, L"TVX_MEN_XD", "gone", true},
      {"line linked as a leader child", Line, L"TVXLEADERCHILD", "none", true},
      {"arc of a present corner", Arc, L"TVX_MEN_XD", "here", false},
      {"arc with leader data is not checked", Arc, L"TVXLEADERCHILD", "gone", false},
      {"dimension of an erased part", Dimension, L"TVX_PAR_XD", "gone", true},
      {"circle with a block-representation tag", Circle, L"AcDbBlockRepETag", "here", true},
      {"circle with corner data is not checked", Circle, L"TVX_MEN_XD", "gone", false},
  };
  return cases;
}

TEST_F(LinkCleanup, BlockEditorCloseRemovesBrokenLinksAndInvisiblePoints) {
  std::vector<AcDbObjectId> ids;
  for (const LinkCase& c : Cases()) {
    AcDbObjectId id = Append(c.make());
    Link(id, c.app, Target(c.target, id));
    ids.push_back(id);
  }
  // A block reference keeps leader data whatever it names: only its character link is checked.
  AcDbObjectId ref = Append(new AcDbBlockReference(AcGePoint3d(0, 0, 0), other_));
  Link(ref, L"TVXLEADER", Target("gone", ref));
  AcDbObjectId gaijiRef = Append(new AcDbBlockReference(AcGePoint3d(0, 0, 0), other_));
  Link(gaijiRef, L"TvxGaiji", Target("gone", gaijiRef));
  AcDbObjectId hidden = AddPoint(false), shown = AddPoint(true);

  ASSERT_EQ(Run(L"BEDIT\n\nBCLOSE\n"), RTNORM);
  for (size_t i = 0; i < ids.size(); ++i)
    EXPECT_EQ(HasData(ids[i], Cases()[i].app), !Cases()[i].removed) << Cases()[i].name;
  EXPECT_TRUE(HasData(ref, L"TVXLEADER"));
  EXPECT_FALSE(HasData(gaijiRef, L"TvxGaiji"));
  EXPECT_TRUE(IsErased(hidden));
  EXPECT_FALSE(IsErased(shown));
  // The erased point stays erased when the user takes the step back.
  Run(L"U\n");
  EXPECT_TRUE(IsErased(hidden));
}

// REFCLOSE is only watched by name: the command is run through the host's command frame.
TEST_F(LinkCleanup, ReferenceCloseTouchesOnlyTheWorkSet) {
  AcDbObjectId inside = Append(MText()), outside = Append(MText());
  Link(inside, L"TVXLEADERCHILD", Target("other", inside));
  Link(outside, L"TVXLEADERCHILD", Target("other", outside));
  // A linked object present but left out of the work set counts as broken during the edit.
  AcDbObjectId kept = Append(Leader());
  std::wstring target = Target("here", kept);
  Link(kept, L"TVXLEADER", target);
  AcDbObjectId targetId;
  Db()->getAcDbObjectId(targetId, false, AcDbHandle(target.c_str()));
  AcDbObjectId hiddenIn = AddPoint(false), hiddenOut = AddPoint(false);
  tvx_longtrans_begin(acDocManager->curDocument(), L"ELSEWHERE", other_, {inside, kept, hiddenIn});
  tvx_run_as_command(L"REFCLOSE", [] { return RTNORM; });
  EXPECT_FALSE(HasData(inside, L"TVXLEADERCHILD"));
  EXPECT_TRUE(HasData(outside, L"TVXLEADERCHILD"));
  EXPECT_FALSE(HasData(kept, L"TVXLEADER"));
  EXPECT_TRUE(IsErased(hiddenIn));
  EXPECT_FALSE(IsErased(hiddenOut));
  tvx_longtrans_end(acDocManager->curDocument());
}

// The watch finds the closing command's name within what the host hands, in any case.
TEST_F(LinkCleanup, ReferenceCloseIsFoundInAnyCaseWithinTheName) {
  struct NameCase {
    const wchar_t* name;
    bool cleans;
  };
  for (const NameCase& c : {NameCase{L"refclose", true}, NameCase{L"_RefClose", true},
                            NameCase{L"REFCLOS", false}, NameCase{L"CLOSE", false}}) {
    AcDbObjectId inside = Append(MText());
    Link(inside, L"TVXLEADERCHILD", Target("other", inside));
    tvx_longtrans_begin(acDocManager->curDocument(), L"ELSEWHERE", other_, {inside});
    tvx_run_as_command(c.name, [] { return RTNORM; });
    EXPECT_EQ(HasData(inside, L"TVXLEADERCHILD"), !c.cleans) << c.name;
    tvx_longtrans_end(acDocManager->curDocument());
  }
}

}  // namespace
