// Drag-mode reactor of a command object, items read without a prompt, nested-pick transforms.
#include "preview_fixture.h"

namespace previewtest {
namespace {

// Checks three separate parts of interactive input: the mode reactor and option bit of a drag
// object, items and texts read from queued input, and the transform of an entity picked inside
// nested containers. Input is scripted by pushing text into an event queue before the call that
// consumes it. The drag callback hands its observation back through file-level variables.
TEST_F(PreviewTest, DragModeReactorIsAttachedOnceAndDetached) {
  CDrag drag;
  ASSERT_EQ(drag.m_pModeReactor, nullptr);
  EXPECT_EQ(Tvx_AttachDragModeReactor(drag), 1);
  CDragModeReactor* first = drag.m_pModeReactor;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_pDrag, &drag);
  EXPECT_EQ(Tvx_AttachDragModeReactor(drag), 1);
  EXPECT_EQ(drag.m_pModeReactor, first);  // kept, not replaced
  Tvx_DetachDragModeReactor(drag);
  EXPECT_EQ(drag.m_pModeReactor, nullptr);
  Tvx_DetachDragModeReactor(drag);  // nothing attached: still safe
  EXPECT_EQ(drag.m_pModeReactor, nullptr);
}

TEST_F(PreviewTest, ItemsAndTextsAreReadWithoutAPrompt) {
  // The item number is read first, then a single word: "12 two words" gives 12 and "two". At the
  // end of the input the item is 0 and the text is emptied, not left at "old".
  struct Case {
    const wchar_t* input;
    int item;
    const wchar_t* text;
  } cases[] = {
      {L"7 hello\n", 7, L"hello"},
      {L"12 two words\n", 12, L"two"},
      {L"", 0, L""},  // end of input: nothing read
  };
  for (const Case& c : cases) {
    // Drops whatever the previous case left unread, such as its last word, which would otherwise
    // be taken as this case's input.
    tvx_events_clear();
    tvx_events_push(c.input);
    tvx_transcript_clear();
    CString text = L"old";
    EXPECT_EQ(Tvx_ReadItemText(text), c.item) << tvx_to_utf8(c.input);
    EXPECT_STREQ(static_cast<const wchar_t*>(text), c.text);
  }
  tvx_events_clear();
  // The separate readers draw on the same queue in turn: 42, then "abc", then 0 once nothing is
  // left.
  tvx_events_push(L"42\nabc\n");
  EXPECT_EQ(Tvx_ReadItem(), 42);
  TCHAR buffer[kTvxReadTextSize];
  EXPECT_EQ(Tvx_ReadText(buffer), RTNORM);
  EXPECT_STREQ(buffer, L"abc");
  EXPECT_EQ(Tvx_ReadItem(), 0);
}

TEST_F(PreviewTest, NestedPathMapsTheEntityThroughItsContainers) {
  AcDbDatabase* db = acDocManager->curDocument()->database();
  AcDbBlockTable* table = nullptr;
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite), Acad::eOk);
  table->close();
  AcDbObjectId outerId, innerId, lineId;
  // The references have no block definition; only their insertion points matter for the transform.
  auto* outer = new AcDbBlockReference(AcGePoint3d(10, 0, 0), AcDbObjectId());
  auto* inner = new AcDbBlockReference(AcGePoint3d(0, 5, 0), AcDbObjectId());
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  ASSERT_EQ(space->appendAcDbEntity(outerId, outer), Acad::eOk);
  ASSERT_EQ(space->appendAcDbEntity(innerId, inner), Acad::eOk);
  ASSERT_EQ(space->appendAcDbEntity(lineId, line), Acad::eOk);
  // Appended objects stay open for write, so they are closed before the function under test has to
  // open them by id.
  outer->close();
  inner->close();
  line->close();
  space->close();

  AcGeMatrix3d m;
  AcDbObjectId entity;
  AcDbObjectIdArray visited;
  AcDbObjectIdArray path;
  EXPECT_FALSE(Tvx_GetPathEntityTransform(path, m, entity, visited));

  path.append(lineId);
  // Starts from a translation so that the identity expected below proves the matrix was
  // overwritten.
  m.setToTranslation(AcGeVector3d(1, 2, 3));
  ASSERT_TRUE(Tvx_GetPathEntityTransform(path, m, entity, visited));
  EXPECT_EQ(entity, lineId);
  EXPECT_TRUE(m.isEqualTo(AcGeMatrix3d::kIdentity));
  EXPECT_EQ(visited.length(), 0);

  // The path runs from the outermost container to the entity. The origin moves by (0,5) in the
  // inner reference and by (10,0) in the outer one, giving (10,5). All three ids are reported as
  // visited, whereas a lone entity reports none.
  path.setLogicalLength(0);
  path.append(outerId);
  path.append(innerId);
  path.append(lineId);
  ASSERT_TRUE(Tvx_GetPathEntityTransform(path, m, entity, visited));
  EXPECT_EQ(entity, lineId);
  EXPECT_EQ(visited.length(), 3);
  AcGePoint3d p = AcGePoint3d(0, 0, 0).transformBy(m);
  EXPECT_NEAR(p.x, 10, 1e-9);  // both containers' offsets, the line's own nothing
  EXPECT_NEAR(p.y, 5, 1e-9);

  // A null id at the end makes the whole path fail, although the ids before it are valid.
  path.append(AcDbObjectId());
  EXPECT_FALSE(Tvx_GetPathEntityTransform(path, m, entity, visited));
}

}  // namespace
}  // namespace previewtest

namespace previewtest {
namespace {

// The callback's signature has no room for user data, so the current object reaches it through
// this pointer, which is valid only during one loop pass.
CDrag* g_drag = nullptr;
int g_bitDuringDrag = -1;
int RecordBit(ads_point, ads_matrix) {
  // The bit is sampled inside the callback because it is back to its earlier state once DragGen
  // returns.
  g_bitDuringDrag = (g_drag->m_nOption & kDragPickBox) ? 1 : 0;
  return RTNORM;
}

TEST_F(PreviewTest, DragWithPickBoxCursorLeavesTheOptionBitAsFound) {
  ads_name ss = {0, 0};
  ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
  for (bool setBefore : {false, true}) {
    CDrag drag;
    g_drag = &drag;
    drag.m_nOption = setBefore ? kDragPickBox : 0;
    // -1 means that the callback has not run, so a drag that never calls it cannot pass as 0 or 1.
    g_bitDuringDrag = -1;
    tvx_events_clear();
    tvx_events_push(L">> move 3,4\n5,5\n");
    ads_point result;
    drag.DragGen(ss, L"", 2, RecordBit, result);
    EXPECT_EQ(g_bitDuringDrag, 1) << setBefore;  // the hub's filter sees the pick box
    EXPECT_EQ((drag.m_nOption & kDragPickBox) != 0, setBefore);
  }
  acedSSFree(ss);
}

}  // namespace
}  // namespace previewtest
