// The host's attribute commands: ATTEDIT (its dialog answered on the command line), -ATTEDIT
// (one by one, or a global text replacement), ATTSYNC and typed MTEXT, plus the commands only the GUI types,
// which run, take their answers and change nothing. Answers are collected first and the drawing changes only
// after the last one, so Esc leaves it as it was.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "db/db.h"
#include "ed/cmdproc.h"
#include "ed/hostcmd_util.h"
#include "ed/input.h"
#include "ed/resbuf.h"
#include "ed/ssget.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"

namespace {
using namespace tvxhost;

// Block references chosen with the selection functions (picks, "L", windows, tokens).
int PickReferences(std::vector<AcDbObjectId>* refs) {
  resbuf filter{};
  filter.restype = 0;
  filter.resval.rstring = const_cast<ACHAR*>(L"INSERT");
  ads_name ss;
  tvx_transcript_append(L"\nブロック参照を選択...");
  int rc = acedSSGet(nullptr, nullptr, nullptr, &filter, ss);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTNORM) return RTNORM;
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name en;
    AcDbObjectId id;
    if (acedSSName(ss, i, en) == RTNORM && acdbGetObjectId(id, en) == Acad::eOk) refs->push_back(id);
  }
  acedSSFree(ss);
  return RTNORM;
}

// The attributes of a reference, with their tags and values.
struct Att {
  AcDbObjectId id;
  std::wstring tag, value;
};
std::vector<Att> Attributes(AcDbObjectId refId) {
  std::vector<Att> out;
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, refId, AcDb::kForRead) != Acad::eOk) return out;
  AcDbObjectIterator* it = ref->attributeIterator();
  for (; it && !it->done(); it->step()) {
    AcDbAttribute* a = nullptr;
    if (acdbOpenObject(a, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    out.push_back({it->objectId(), a->tagConst(), a->textStringConst()});
    a->close();
  }
  delete it;
  ref->close();
  return out;
}

int Apply(const std::vector<std::pair<AcDbObjectId, std::wstring>>& changes) {
  for (const auto& [id, value] : changes) {
    AcDbAttribute* a = nullptr;
    if (acdbOpenObject(a, id, AcDb::kForWrite) != Acad::eOk) continue;
    a->setTextString(value.c_str());
    a->close();
  }
  return RTNORM;
}

// Each attribute of each chosen reference in turn: Enter keeps the value.
int EditOneByOne() {
  std::vector<AcDbObjectId> refs;
  if (PickReferences(&refs) == RTCAN) return RTCAN;
  std::vector<std::pair<AcDbObjectId, std::wstring>> changes;
  for (AcDbObjectId ref : refs) {
    for (const Att& a : Attributes(ref)) {
      std::wstring q = L"\n属性 " + a.tag + L" の値を入力 <" + a.value + L">: ";
      wchar_t buf[512] = L"";
      int rc = acedGetString(1, q.c_str(), buf);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNORM && *buf && a.value != buf) changes.emplace_back(a.id, buf);
    }
  }
  if (refs.empty()) tvx_transcript_append(L"\n属性を持つブロック参照が選択されていません。");
  return Apply(changes);
}

// Every occurrence of a text in the attribute values of the chosen references is replaced.
int EditGlobally() {
  wchar_t from[512] = L"", to[512] = L"";
  for (;;) {
    int rc = acedGetString(1, L"\n変更する文字列を入力: ", from);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM && *from) break;
    tvx_transcript_append(L"\n空の文字列は置き換えできません。");
  }
  if (acedGetString(1, L"\n新しい文字列を入力: ", to) == RTCAN) return RTCAN;
  std::vector<AcDbObjectId> refs;
  if (PickReferences(&refs) == RTCAN) return RTCAN;
  std::vector<std::pair<AcDbObjectId, std::wstring>> changes;
  std::wstring f = from, t = to;
  for (AcDbObjectId ref : refs) {
    for (const Att& a : Attributes(ref)) {
      std::wstring v = a.value;
      for (size_t p = v.find(f); p != std::wstring::npos; p = v.find(f, p + t.size()))
        v.replace(p, f.size(), t);
      if (v != a.value) changes.emplace_back(a.id, v);
    }
  }
  tvx_transcript_append(L"\n" + std::to_wstring(changes.size()) + L" 個の属性を変更しました。");
  return Apply(changes);
}

int AttEdit() {
  return EditOneByOne();
}

int AttEditCmd() {
  for (;;) {
    acedInitGet(0, L"Yes No");
    wchar_t kw[64] = L"";
    int rc = acedGetKword(L"\n属性を 1 つずつ編集しますか? [はい(Y)/いいえ(N)] <Y>: ", kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE || (rc == RTNORM && Upper(kw) == L"YES")) return EditOneByOne();
    if (rc == RTNORM && Upper(kw) == L"NO") return EditGlobally();
  }
}

// The block's variable attribute definitions, in block order.
std::vector<AcDbAttributeDefinition*> Definitions(AcDbObjectId blockId, AcDbBlockTableRecord** blk) {
  std::vector<AcDbAttributeDefinition*> defs;
  if (acdbOpenObject(*blk, blockId, AcDb::kForRead) != Acad::eOk) return defs;
  AcDbBlockTableRecordIterator* it = nullptr;
  (*blk)->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    auto* def = AcDbAttributeDefinition::cast(e);
    if (def && !def->isConstant()) {
      defs.push_back(def);
    } else {
      e->close();
    }
  }
  delete it;
  return defs;
}

// Every reference of the block gets one attribute per variable definition, placed and styled as the
// definition says; values of tags that stay are kept, new tags take the default, tags without a
// definition go.
void SyncBlock(AcDbObjectId blockId) {
  AcDbBlockTableRecord* blk = nullptr;
  std::vector<AcDbAttributeDefinition*> defs = Definitions(blockId, &blk);
  if (!blk) return;
  AcDbObjectIdArray refs;
  blk->getBlockReferenceIds(refs);
  for (int i = 0; i < refs.length(); ++i) {
    std::vector<Att> old = Attributes(refs[i]);
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, refs[i], AcDb::kForWrite) != Acad::eOk) continue;
    for (const Att& a : old) {
      AcDbAttribute* att = nullptr;
      if (acdbOpenObject(att, a.id, AcDb::kForWrite) != Acad::eOk) continue;
      att->erase();
      att->close();
    }
    AcGeMatrix3d xf = ref->blockTransform();
    for (AcDbAttributeDefinition* def : defs) {
      auto* att = new AcDbAttribute;
      att->setAttributeFromBlock(def, xf);
      for (const Att& a : old)
        if (Upper(a.tag) == Upper(def->tagConst())) att->setTextString(a.value.c_str());
      ref->appendAttribute(att);
      att->close();
    }
    ref->close();
  }
  for (AcDbAttributeDefinition* def : defs) def->close();
  blk->close();
}

AcDbObjectId BlockNamed(const std::wstring& name) {
  AcDbObjectId id;
  AcDbBlockTable* bt = nullptr;
  AcDbDatabase* db = CurDb();
  if (db && db->getBlockTable(bt, AcDb::kForRead) == Acad::eOk) {
    bt->getAt(name.c_str(), id);
    bt->close();
  }
  return id;
}

int AttSync() {
  AcDbObjectId blockId;
  while (blockId.isNull()) {
    acedInitGet(0, L"? Name Select");
    wchar_t kw[64] = L"";
    int rc = acedGetKword(L"\nオプションを入力 [?/名前(N)/選択(S)] <選択>: ", kw);
    if (rc == RTCAN) return RTCAN;
    std::wstring k = rc == RTNORM ? Upper(kw) : L"SELECT";
    if (k == L"NAME") {
      wchar_t name[256] = L"";
      if (acedGetString(1, L"\nブロック名を入力: ", name) == RTCAN) return RTCAN;
      blockId = BlockNamed(name);
      if (blockId.isNull() && *name)
        tvx_transcript_append(L"\nブロック " + std::wstring(name) + L" は見つかりません。");
    } else if (k == L"SELECT") {
      ads_name en;
      ads_point pt;
      int r = acedEntSel(L"\nブロックを選択: ", en, pt);
      if (r == RTCAN) return RTCAN;
      AcDbObjectId id;
      AcDbBlockReference* ref = nullptr;
      if (r == RTNORM && acdbGetObjectId(id, en) == Acad::eOk &&
          acdbOpenObject(ref, id, AcDb::kForRead) == Acad::eOk) {
        blockId = ref->blockTableRecord();
        ref->close();
      }
      if (blockId.isNull()) tvx_transcript_append(L"\nブロック参照が選択されていません。");
    } else if (k == L"?") {
      tvx_transcript_append(L"\n属性を持つブロックの一覧は表示できません。");
    }
  }
  AcDbBlockTableRecord* blk = nullptr;
  std::wstring name;
  if (acdbOpenObject(blk, blockId, AcDb::kForRead) == Acad::eOk) {
    const ACHAR* n = nullptr;
    blk->getName(n);
    name = n ? n : L"";
    blk->close();
  }
  for (;;) {
    acedInitGet(0, L"Yes No");
    wchar_t kw[64] = L"";
    std::wstring q = L"\nブロック " + name + L" の属性を同期しますか? [はい(Y)/いいえ(N)] <はい>: ";
    int rc = acedGetKword(q.c_str(), kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM && Upper(kw) == L"NO") return RTNORM;
    if (rc == RTNONE || rc == RTNORM) break;
  }
  SyncBlock(blockId);
  return RTNORM;
}

// A point answer in world coordinates (RTNORM), or the input's result.
int GetWorldPoint(const wchar_t* prompt, const AcGePoint3d* base, AcGePoint3d& out) {
  acedInitGet(RSG_NONULL, nullptr);
  ads_point b, p;
  if (base) ToUcs(*base, b);
  int rc = acedGetPoint(base ? b : nullptr, prompt, p);
  if (rc == RTNORM) out = Ucs() * AcGePoint3d(p[0], p[1], p[2]);
  return rc;
}

// Typed MTEXT: two corners (the width and the top-left attachment at the first), then one line per
// answer up to an empty one; the lines become paragraphs. No text, no object.
int MText() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  AcGePoint3d p1, p2;
  if (GetWorldPoint(L"\n最初のコーナーを指定: ", nullptr, p1) != RTNORM) return RTCAN;
  for (;;) {
    if (GetWorldPoint(L"\nもう一方のコーナーを指定: ", &p1, p2) != RTNORM) return RTCAN;
    if (std::fabs(p2.x - p1.x) > 1e-10) break;
    tvx_transcript_append(L"\n幅が 0 です。もう一度指定してください。");
  }
  std::wstring contents;
  for (;;) {
    wchar_t buf[1024] = L"";
    int rc = acedGetString(1, L"\nM テキスト: ", buf);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM || !*buf) break;
    if (!contents.empty()) contents += L"\\P";
    contents += buf;
  }
  if (contents.empty()) return RTNORM;
  auto* mt = new AcDbMText;
  mt->setDatabaseDefaults(db);
  mt->setLocation(AcGePoint3d(std::min(p1.x, p2.x), std::max(p1.y, p2.y), p1.z));
  mt->setAttachment(AcDbMText::kTopLeft);
  mt->setWidth(std::fabs(p2.x - p1.x));
  mt->setTextHeight(tvx_sysvar_real(L"TEXTSIZE", 2.5));
  mt->setTextStyle(db->textstyle());
  mt->setContents(contents.c_str());
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete mt;
    return RTERROR;
  }
  AcDbObjectId id;
  Acad::ErrorStatus es = space->appendAcDbEntity(id, mt);
  space->close();
  if (es != Acad::eOk) {
    delete mt;
    return RTERROR;
  }
  mt->close();
  return RTNORM;
}

// Commands only the GUI types: the answers are read up to an empty one and nothing changes.
int RecordedUpToEnter() {
  for (;;) {
    wchar_t buf[512] = L"";
    int rc = acedGetString(1, L"\nオプションを入力: ", buf);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM || !*buf) return RTNORM;
  }
}
int Recorded() {
  return RTNORM;
}

struct Registrar {
  Registrar() {
    tvx_register_host_command(L"ATTEDIT", AttEdit);
    tvx_register_host_command(L"-ATTEDIT", AttEditCmd);
    tvx_register_host_command(L"ATTSYNC", AttSync);
    tvx_register_host_command(L"MTEXT", MText);
    tvx_register_host_command(L"-MTEXT", MText);
    tvx_register_host_command(L"-TOOLBAR", RecordedUpToEnter);
    tvx_register_host_command(L"DDSTYLE", Recorded, true);
    tvx_register_host_command(L"DDIM", Recorded, true);
    tvx_register_host_command(L"DDSELECT", Recorded, true);
    tvx_register_host_command(L"PREVIEW", Recorded);
    tvx_register_host_command(L"GRAPHSCR", Recorded, true);
  }
} g_registrar;

}  // namespace
