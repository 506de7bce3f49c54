// TVX_DIMCHM run in-process from scripts: the note text, its class, the position of the leader by
// mode and type, Escape and U, and the re-fits of notes made by the command when the host edits
// them.
#include "leader_assoc_support.h"

#include "tvx_objscale.h"

namespace {

using namespace ldrtest;

std::vector<AcDbObjectId> Lines() {
  std::vector<AcDbObjectId> out;
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, acDocManager->curDocument()->database()->modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbLine::cast(e)) out.push_back(e->objectId());
    e->close();
  }
  delete it;
  ms->close();
  return out;
}

AcDbObjectId ById(const std::wstring& handle) {
  AcDbObjectId id;
  if (handle != L"0")
    acDocManager->curDocument()->database()->getAcDbObjectId(id, false, AcDbHandle(handle.c_str()));
  return id;
}

double SysReal(const wchar_t* name) {
  resbuf rb{};
  acedGetVar(name, &rb);
  return rb.restype == RTREAL ? rb.resval.rreal : rb.resval.rint;
}

class DimChm : public LeaderAssoc {
 protected:
  void SetUp() override {
    LeaderAssoc::SetUp();
    Tvx_SetCfgCmnStr(L"TvxDimChamferType", L"0");
    // Classes show as colours: element 4 (to scale) 3, 6 (not to scale) 2, 7 (text other than the
    // size) 1.
    Tvx_SetCfgCmnStr(L"UseNotScaleDim", L"1");
    const std::pair<int, const wchar_t*> colours[] = {{4, L"3"}, {6, L"2"}, {7, L"1"}};
    for (const auto& [element, colour] : colours) {
      wchar_t key[64];
      swprintf(key, 64, L"TvxLineType/Col%03d", element);
      Tvx_SetCfgCmnStr(key, colour);
    }
    Run(L"DIMDEC 0\nDIMTOLJ 0\nDIMZIN 8\n");
  }
  void TearDown() override {
    Tvx_SetCfgCmnStr(L"UseNotScaleDim", L"0");
    LeaderAssoc::TearDown();
  }
  // The chamfer line from (0,0) to (2,2), then the command with `script` (picks and points).
  static void Note(const std::wstring& script) {
    Run(L"ERASE ALL\n\nLINE 0,0 2,2\n\nTVX_DIMCHM\n>> target Tolvexｺﾏﾝﾄﾞ\n" + script + L">> esc\n");
  }
  static std::wstring Class(AcDbObjectId leader) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, leader, AcDb::kForRead) != Acad::eOk) return L"?";
    int colour = e->colorIndex();
    e->close();
    return colour == 3 ? L"0" : colour == 2 ? L"1" : colour == 1 ? L"2" : L"colour " + std::to_wstring(colour);
  }
};

TEST_F(DimChm, NoteTextsAndClasses) {
  struct Case {
    const char* name;
    const wchar_t* scale;  // object scale of the chamfer line
    const wchar_t* script;
    std::vector<std::wstring> texts, classes;  // in the order the notes were made
  } cases[] = {
      {"drawing scale", nullptr, L">> click left 1,1\n-10,12\n", {L"\\A0;C2"}, {L"0"}},
      {"object scale 1/2", L"1/2", L">> click left 1,1\n-10,12\n", {L"\\A0;C4"}, {L"1"}},
      {"template without placeholder, then back to C<>", nullptr,
       L">> focus 4105\n>> set 4105 C5\n>> focus 4204\n>> click left 1,1\n-10,12\n>> click left 1,1\n8,-6\n",
       {L"\\A0;C5", L"\\A0;C2"}, {L"2", L"0"}},
      {"kept template", nullptr,
       L">> focus 4105\n>> set 4105 *X<>\n>> focus 4204\n>> click left 1,1\n-10,12\n>> click left 1,1\n8,-6\n",
       {L"\\A0;X2", L"\\A0;X2"}, {L"2", L"2"}},
      {"plus-minus tolerance", nullptr,
       L">> press 4005\n>> focus 4108\n>> set 4108 0.1\n>> focus 4110\n>> set 4110 0.1\n>> focus 4204\n"
       L">> click left 1,1\n-10,12\n",
       {L"\\A0;C2{\\H0.7x;±0.1}"}, {L"0"}},
      // The tolerance stays on from the run before (kept while the module is loaded).
      {"upper and lower tolerance", nullptr,
       L">> focus 4108\n>> set 4108 0.1\n>> focus 4110\n>> set 4110 0\n>> focus 4204\n"
       L">> click left 1,1\n-10,12\n",
       {L"\\A0;C2{\\H1x;\\S+0.1^ 0;}"}, {L"0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(L"ERASE ALL\n\nLINE 0,0 2,2\n\n");
    if (c.scale) Tvx_SetObjectScale(Lines()[0], c.scale, 1.0);
    Run(std::wstring(L"TVX_DIMCHM\n>> target Tolvexｺﾏﾝﾄﾞ\n") + c.script + L">> esc\n");
    std::vector<Ids> all = AllLeaders();
    ASSERT_EQ(all.size(), c.texts.size()) << tvx_to_utf8(tvx_transcript());
    for (size_t i = 0; i < all.size(); ++i) {
      auto record = Record(all[i].leader, L"TVXLEADER");
      ASSERT_EQ(Value(record, L"LEADERTYPE"), L"CHMFER");
      AcDbObjectId text = ById(Value(record, L"FIRSTTEXT"));
      EXPECT_EQ(Contents(text), c.texts[i]) << i;
      EXPECT_EQ(Class(all[i].leader), c.classes[i]) << i;
    }
  }
}

}  // namespace
