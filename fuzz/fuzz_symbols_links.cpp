// libFuzzer target: the symbols module's readers of link and scale records on arbitrary extended
// data. The bytes become the data of a leader, two multi-line texts, a block reference and a circle
// ("TVXLEADER", "TVXLEADERCHILD", "TVXDATUMSYM", the "ACAD" DSTYLE list, "TVXOBJSC" and the other
// link applications), with handles that name these objects, nothing or garbage; then the insert
// rescale runs over them and the link check reads every record. Nothing may crash or trap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "link_cleanup.h"
#include "rescale.h"
#include "tvx_objscale.h"

namespace {

// Builds five entities in a drawing that stays open for the whole run, then drives the rescale and
// the link check over them. One byte reader feeds the choices, so the order of its reads decides
// what an input means. The entities are appended first because link data needs their handles;
// extended data goes on in a second pass, and the readers run after that. The entities are erased
// at the end, while the registered applications and the block stay for later inputs.
const wchar_t* const kApps[] = {L"TVXLEADER", L"TVXLEADERCHILD", L"TVXDATUMSYM", L"ACAD", L"TVXOBJSC",
                                L"TVX_BALLOON", L"TVX_WELDSYM", L"TVX_BALLOONLEADER", L"TvxGaiji",
                                L"AcDbBlockRepETag"};
const wchar_t* const kWords[] = {L"MYHANDLE", L"FIRSTTEXT", L"SECONDTEXT", L"LEADER", L"VERNUM", L"DSTYLE",
                                 L"0.0.0",    L"1/2",       L"DwgScale",   L"{",      L"}",      L""};

// Hands out the input byte by byte and gives 0 once it is used up, so a short input still builds
// the full set of entities.
struct Bytes {
  const std::uint8_t* p;
  std::size_t n;
  std::uint8_t Next() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  // Steps of 1/8 from -8 to 23.875: byte 0 gives -8, 64 gives 0, 72 gives 1. Zero and negative
  // scales are therefore reachable.
  double Real() { return (static_cast<int>(Next()) - 64) / 8.0; }
};

AcDbDatabase* Db() {
  return acdbHostApplicationServices()->workingDatabase();
}

// Extended data is accepted only under a registered application name, so this has to run before
// the first setXData. Names already in the table are skipped.
void RegisterApps() {
  AcDbRegAppTable* table = nullptr;
  Db()->getRegAppTable(table, AcDb::kForWrite);
  for (const wchar_t* app : kApps)
    if (!table->has(app)) {
      auto* record = new AcDbRegAppTableRecord();
      record->setName(app);
      table->add(record);
      record->close();
    }
  table->close();
}

// The drawing owns the entity afterwards and it is closed here, so callers carry on with the id
// and reopen the entity through it.
AcDbObjectId Append(AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForWrite);
  AcDbObjectId id;
  e->setDatabaseDefaults(Db());
  ms->appendAcDbEntity(id, e);
  e->close();
  ms->close();
  return id;
}

// The block is made without contents on the first call and found by name on later ones, as the
// drawing outlives a single input.
AcDbObjectId Block() {
  AcDbBlockTable* table = nullptr;
  Db()->getBlockTable(table, AcDb::kForWrite);
  AcDbObjectId id;
  if (table->getAt(L"MARK", id) != Acad::eOk) {
    auto* block = new AcDbBlockTableRecord();
    block->setName(L"MARK");
    table->add(id, block);
    block->close();
  }
  table->close();
  return id;
}

std::wstring HandleOf(AcDbObjectId id) {
  ACHAR text[32] = L"";
  id.handle().getIntoAsciiBuffer(text);
  return text;
}

// One application's data: up to 24 items, each chosen by a byte.
resbuf* Chain(Bytes& in, const wchar_t* app, const std::vector<AcDbObjectId>& ids) {
  resbuf* head = acutBuildList(1001, app, RTNONE);
  resbuf* tail = head;
  int count = in.Next() % 25;
  for (int i = 0; i < count; ++i) {
    std::uint8_t pick = in.Next();
    resbuf* item = nullptr;
    switch (pick % 6) {
      case 0:
        item = acutBuildList(1000, kWords[in.Next() % (sizeof kWords / sizeof kWords[0])], RTNONE);
        break;
      case 1: {
        std::uint8_t which = in.Next();
        // With five ids the limit is 200: byte 7 gives the handle of ids[2], 201 gives "0" and 202
        // gives "FFFFFF".
        std::wstring handle = which < ids.size() * 40 ? HandleOf(ids[which % ids.size()])
                                                       : (which % 2 ? L"0" : L"FFFFFF");
        item = acutBuildList(1005, handle.c_str(), RTNONE);
        break;
      }
      case 2:
        item = acutBuildList(1070, static_cast<int>(in.Next() % 2 ? 40 : in.Next()), RTNONE);
        break;
      case 3:
        item = acutBuildList(1040, in.Real(), RTNONE);
        break;
      case 4:
        // Each brace is drawn independently, so the nesting in a list can be unbalanced.
        item = acutBuildList(1002, in.Next() % 2 ? L"{" : L"}", RTNONE);
        break;
      default: {
        ads_point p = {in.Real(), in.Real(), 0};
        item = acutBuildList(1010, p, RTNONE);
        break;
      }
    }
    if (!item) continue;
    tail->rbnext = item;
    tail = item;
  }
  return head;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    tvxfuzz::OpenDrawing();
    RegisterApps();
    return true;
  }();
  (void)ready;
  Bytes in{data, size};
  auto* leader = new AcDbLeader();
  int vertices = 1 + in.Next() % 4;
  for (int i = 0; i < vertices; ++i) leader->appendVertex(AcGePoint3d(in.Real(), in.Real(), 0));
  std::vector<AcDbObjectId> ids;
  ids.push_back(Append(leader));
  for (int i = 0; i < 2; ++i) {
    auto* text = new AcDbMText();
    text->setLocation(AcGePoint3d(in.Real(), in.Real(), 0));
    text->setAttachment(static_cast<AcDbMText::AttachmentPoint>(1 + in.Next() % 9));
    text->setTextHeight(2.5);
    ids.push_back(Append(text));
  }
  auto* ref = new AcDbBlockReference(AcGePoint3d(in.Real(), in.Real(), 0), Block());
  ref->setScaleFactors(AcGeScale3d(in.Real(), in.Real(), 1));
  ids.push_back(Append(ref));
  ids.push_back(Append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1)));
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    int apps = in.Next() % 4;
    for (int k = 0; k < apps; ++k) {
      // All five entities exist by now, so a handle in the data can name the entity itself or one
      // later in the list.
      resbuf* chain = Chain(in, kApps[in.Next() % (sizeof kApps / sizeof kApps[0])], ids);
      e->setXData(chain);
      // setXData keeps its own copy, so the list is released on each turn.
      acutRelRb(chain);
    }
    e->close();
  }
  // A leader whose annotation is the block, as a datum symbol's is.
  if (in.Next() % 2) {
    AcDbLeader* open = nullptr;
    if (acdbOpenObject(open, ids[0], AcDb::kForWrite) == Acad::eOk) {
      // ids follows the order of appending: 0 is the leader, 1 and 2 the texts, 3 the block
      // reference, 4 the circle.
      open->attachAnnotation(ids[3]);
      open->close();
    }
  }

  ads_name ss = {0, 0};
  for (AcDbObjectId id : ids) {
    ads_name e;
    if (acdbGetAdsName(e, id) != Acad::eOk) continue;
    // A zero name means no set exists yet: the first entity creates it, later ones are added to it
    // in place.
    if (ss[0] == 0 && ss[1] == 0)
      acedSSAdd(e, nullptr, ss);
    else
      acedSSAdd(e, ss, ss);
  }
  Tvx_HasDimensionObjects(ss);
  Tvx_RescaleDimObjects(ss, in.Real(), in.Next() % 2, true);
  acedSSFree(ss);
  TCHAR text[256];
  Tvx_GetObjScText(ids.back(), text);
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    Tvx_GetLeaderDimscale(e, 1.0);
    std::vector<AcDbObjectId> broken;
    for (const wchar_t* app : kApps) Tvx_CollectBrokenLinks(e, app, broken);
    e->close();
  }
  // The next input uses the same drawing, so entities left in it would pile up over the run.
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    e->erase();
    e->close();
  }
  // What the pass typed for later and printed is not kept from one input to the next.
  tvx_events_clear();
  tvx_transcript_clear();
  return 0;
}
