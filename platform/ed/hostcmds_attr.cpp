// The host's attribute and block commands: ATTEDIT (its dialog, or one by one on the command line when
// run through acedCommandS), EATTEDIT, -ATTEDIT (one by one, or a global text replacement), ATTSYNC,
// -ATTDEF, BEDIT/BCLOSE, SHELL, -TOOLBAR (the host toolbar manager), plus the commands only
// the GUI types, which run, take their answers and change nothing. Answers are collected first and the
// drawing changes only after the last one, so Esc leaves it as it was.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "db/db.h"
#include "ed/cmdproc.h"
#include "ed/editor.h"
#include "ed/events.h"
#include "ed/hostcmd_util.h"
#include "ed/input.h"
#include "ed/internal.h"
#include "ed/resbuf.h"
#include "ed/ssget.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"
#include "mfc/afxwin.h"
#include "mfc/commctrl.h"
#include "mfc/host_toolbars.h"
#include "win/paths.h"
#include "win/process.h"

extern char** environ;

namespace {
using namespace tvxhost;

// Block references chosen with the selection functions (picks, "L", windows, tokens).
int PickReferences(std::vector<AcDbObjectId>* refs) {
  resbuf filter{};
  filter.restype = 0;
  filter.resval.rstring = const_cast<ACHAR*>(L"INSERT");
  tvx_transcript_append(L"\nブロック参照を選択...");
  return SelectIds(*refs, nullptr, nullptr, nullptr, &filter) == RTCAN ? RTCAN : RTNORM;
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

// ---- The attribute dialog (ATTEDIT, EATTEDIT) ----

// acedInitDialog's request: taken by the next ATTEDIT or EATTEDIT; any other command that starts
// first clears it, as the host does.
bool g_dialogRequested = false;

struct DialogRequestReactor : AcEditorReactor {
  void commandWillStart(const ACHAR* name) override {
    std::wstring n = name ? Upper(name) : L"";
    if (n != L"ATTEDIT" && n != L"EATTEDIT") g_dialogRequested = false;
  }
};

bool TakeDialogRequest() {
  bool requested = g_dialogRequested;
  g_dialogRequested = false;
  return requested;
}

// A command run through acedCommandS (tokens pending, nested in another command, or from LISP)
// keeps to the command line; a typed one shows its dialog.
bool RunFromTokens() {
  if (tvx_events_next_token_owner() != 0) return true;
  if (tvx_cmdnames().find(L'\'') != std::wstring::npos) return true;
  return (tvx_sysvar_int(L"CMDACTIVE") & 32) != 0;
}

void SetDiastat(bool ok) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = ok ? 1 : 0;
  tvx_sysvar_set_internal(L"DIASTAT", &rb);
}

// The prompts of the block's attribute definitions by tag (the tag when a definition has none).
std::wstring PromptOf(AcDbObjectId refId, const std::wstring& tag) {
  std::wstring prompt = tag;
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, refId, AcDb::kForRead) != Acad::eOk) return prompt;
  AcDbObjectId blockId = ref->blockTableRecord();
  ref->close();
  AcDbBlockTableRecord* blk = nullptr;
  if (acdbOpenObject(blk, blockId, AcDb::kForRead) != Acad::eOk) return prompt;
  AcDbBlockTableRecordIterator* it = nullptr;
  blk->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* def = AcDbAttributeDefinition::cast(e)) {
      if (Upper(def->tagConst()) == Upper(tag) && *def->promptConst()) prompt = def->promptConst();
    }
    e->close();
  }
  delete it;
  blk->close();
  return prompt;
}

std::wstring BlockNameOf(AcDbObjectId refId) {
  std::wstring name;
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, refId, AcDb::kForRead) != Acad::eOk) return name;
  AcDbObjectId blockId = ref->blockTableRecord();
  ref->close();
  AcDbBlockTableRecord* blk = nullptr;
  if (acdbOpenObject(blk, blockId, AcDb::kForRead) == Acad::eOk) {
    const ACHAR* n = nullptr;
    blk->getName(n);
    name = n ? n : L"";
    blk->close();
  }
  return name;
}

// Control ids of the dialog: value edits from 1001 and their prompts from 2001, in attribute order.
constexpr int kFirstValueId = 1001;
constexpr int kFirstPromptId = 2001;

class AttributeDialog : public CDialog {
 public:
  AttributeDialog(const std::wstring& caption, const std::wstring& block, const std::vector<Att>& atts,
                  const std::vector<std::wstring>& prompts)
      : m_values(atts.size()) {
    TvxDlgTemplate t;
    t.caption = caption;
    int n = static_cast<int>(atts.size());
    t.cx = 280;
    t.cy = 44 + 16 * n + 24;
    t.items.push_back({100, L"Static", L"ブロック名: " + block, SS_LEFT, 7, 7, 266, 10});
    for (int i = 0; i < n; ++i) {
      int y = 24 + 16 * i;
      t.items.push_back(
          {static_cast<UINT>(kFirstPromptId + i), L"Static", prompts[i], SS_LEFT, 7, y + 2, 110, 10});
      t.items.push_back({static_cast<UINT>(kFirstValueId + i), L"Edit", atts[i].value,
                         WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 122, y, 151, 13});
    }
    int y = 32 + 16 * n;
    t.items.push_back({IDOK, L"Button", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 112, y, 50, 14});
    t.items.push_back({IDCANCEL, L"Button", L"キャンセル", WS_TABSTOP, 168, y, 50, 14});
    SetTemplate(t);
  }
  void OnOK() override {
    for (size_t i = 0; i < m_values.size(); ++i) {
      HWND edit = ::GetDlgItem(m_hWnd, kFirstValueId + static_cast<int>(i));
      int len = ::GetWindowTextLengthW(edit);
      std::wstring v(static_cast<size_t>(len) + 1, L'\0');
      ::GetWindowTextW(edit, v.data(), len + 1);
      v.resize(std::wcslen(v.c_str()));
      m_values[i] = v;
    }
    CDialog::OnOK();
  }
  const std::vector<std::wstring>& Values() const { return m_values; }

 private:
  std::vector<std::wstring> m_values;
};

// One block reference chosen in one selection round ("LAST", a pick...), its attributes edited in
// the host's dialog answered from the event stream. OK: DIASTAT 1 and the new values; Cancel (or no
// answer): DIASTAT 0 and nothing changes.
int EditInDialog(const std::wstring& caption) {
  ads_name ss;
  tvx_transcript_append(L"\nブロック参照を選択: ");
  int rc = acedSSGet(L":S", nullptr, nullptr, nullptr, ss);
  if (rc == RTCAN) return RTCAN;
  AcDbObjectId refId;
  if (rc == RTNORM) {
    ads_name en;
    AcDbObjectId id;
    AcDbBlockReference* ref = nullptr;
    if (acedSSName(ss, 0, en) == RTNORM && acdbGetObjectId(id, en) == Acad::eOk &&
        acdbOpenObject(ref, id, AcDb::kForRead) == Acad::eOk) {
      refId = id;
      ref->close();
    }
    acedSSFree(ss);
  }
  if (refId.isNull()) {
    tvx_transcript_append(L"\nブロック参照が選択されていません。");
    return RTNORM;
  }
  std::vector<Att> atts = Attributes(refId);
  if (atts.empty()) {
    tvx_transcript_append(L"\n選択したブロックには編集できる属性がありません。");
    return RTNORM;
  }
  std::vector<std::wstring> prompts;
  for (const Att& a : atts) prompts.push_back(PromptOf(refId, a.tag));
  AttributeDialog dlg(caption, BlockNameOf(refId), atts, prompts);
  bool ok = dlg.DoModal() == IDOK;
  SetDiastat(ok);
  if (!ok) return RTNORM;
  std::vector<std::pair<AcDbObjectId, std::wstring>> changes;
  for (size_t i = 0; i < atts.size(); ++i)
    if (dlg.Values()[i] != atts[i].value) changes.emplace_back(atts[i].id, dlg.Values()[i]);
  return Apply(changes);
}

int AttEdit() {
  bool dialog = TakeDialogRequest() || !RunFromTokens();
  return dialog ? EditInDialog(L"属性編集") : EditOneByOne();
}

int EAttEdit() {
  TakeDialogRequest();
  return EditInDialog(L"拡張属性編集");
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

// ---- -ATTDEF ----

// The attribute modes (the host's AFLAGS): invisible 1, constant 2, verify 4, preset 8, lock position
// 16, multiple lines 32. They stay from one definition to the next; position lock is on at start.
int g_attModes = 16;

struct AttMode {
  int bit;
  const wchar_t* keyword;
  const wchar_t* label;
};
const AttMode kAttModes[] = {{1, L"INVISIBLE", L"非表示"}, {2, L"CONSTANT", L"固定"},
                             {4, L"VERIFY", L"検証"},      {8, L"PRESET", L"プリセット"},
                             {16, L"LOCK", L"位置合わせ"}, {32, L"MULTIPLE", L"複数行"}};

AcDbObjectId StyleNamed(AcDbDatabase* db, const std::wstring& name) {
  AcDbObjectId id;
  AcDbTextStyleTable* tbl = nullptr;
  if (db->getTextStyleTable(tbl, AcDb::kForRead) == Acad::eOk) {
    tbl->getAt(name.c_str(), id);
    tbl->close();
  }
  return id;
}

// The style's name and fixed height (0: none).
std::wstring StyleName(AcDbObjectId style, double* fixed) {
  std::wstring name = L"Standard";
  if (fixed) *fixed = 0;
  AcDbTextStyleTableRecord* st = nullptr;
  if (acdbOpenObject(st, style, AcDb::kForRead) == Acad::eOk) {
    const ACHAR* n = nullptr;
    st->getName(n);
    if (n) name = n;
    if (fixed) *fixed = st->textSize();
    st->close();
  }
  return name;
}

// The modes toggled until Enter, tag, prompt (not for constant attributes), default value, then the
// placement as TEXT asks it: start point or justification and style, the point(s), the height
// (not for aligned text nor a style of fixed height) and the rotation (not for aligned and fit).
int AttDef() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  int modes = g_attModes;
  for (;;) {
    std::wstring state = L"\n現在の属性モード:";
    for (const AttMode& m : kAttModes)
      state += std::wstring(L" ") + m.label + L"=" + ((modes & m.bit) ? L"Y" : L"N");
    tvx_transcript_append(state);
    acedInitGet(0, L"Invisible Constant Verify Preset Lock Multiple");
    wchar_t kw[64] = L"";
    int rc = acedGetKword(
        L"\n変更するモードを入力 [非表示(I)/固定(C)/検証(V)/プリセット(P)/位置合わせ(L)/複数行(M)] <終了>: ",
        kw);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) break;
    for (const AttMode& m : kAttModes)
      if (Upper(kw) == m.keyword) modes ^= m.bit;
  }
  std::wstring tag;
  for (;;) {
    wchar_t buf[256] = L"";
    if (acedGetString(0, L"\n属性名を入力: ", buf) == RTCAN) return RTCAN;
    tag = Upper(buf);  // the host keeps tags in capitals
    if (!tag.empty()) break;
    tvx_transcript_append(L"\n属性名を空にすることはできません。");
  }
  bool constant = (modes & 2) != 0;
  wchar_t prompt[512] = L"", value[512] = L"";
  if (!constant && acedGetString(1, L"\n属性のプロンプトを入力: ", prompt) == RTCAN) return RTCAN;
  if (acedGetString(1, constant ? L"\n属性値を入力: " : L"\n既定の属性値を入力: ", value) == RTCAN)
    return RTCAN;

  AcDbObjectId style = db->textstyle();
  const TextJustify* just = DefaultTextJustify();
  AcGePoint3d p, p2;
  for (;;) {
    double fixed = 0;
    std::wstring name = StyleName(style, &fixed);
    tvx_transcript_append(L"\n現在の文字スタイル:  \"" + name + L"\"  文字の高さ:  " +
                          LenText(fixed > 0 ? fixed : db->textsize()));
    std::wstring kw;
    int rc = GetPt(L"\n文字列の始点を指定 または [位置合わせオプション(J)/文字スタイル(S)]: ",
                   L"Justify Style Left Center Right Align Middle Fit TL TC TR ML MC MR BL BC BR", RSG_NONULL,
                   nullptr, p, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) break;
    if (kw == L"STYLE") {
      wchar_t buf[256] = L"";
      int r = acedGetString(0, (L"\n文字スタイル名を入力 または [?] <" + name + L">: ").c_str(), buf);
      if (r == RTCAN) return RTCAN;
      if (!*buf) continue;
      AcDbObjectId id = StyleNamed(db, buf);
      if (id.isNull()) {
        tvx_transcript_append(L"\n文字スタイル \"" + std::wstring(buf) + L"\" が見つかりません。");
      } else {
        style = id;
      }
      continue;
    }
    if (kw == L"JUSTIFY" && AskTextJustify(kw) == RTCAN) return RTCAN;
    just = FindTextJustify(kw);
    if (!just || AskTextJustifyPoints(*just, p, p2) != RTNORM) return RTCAN;
    break;
  }
  bool aligned = just->h == AcDb::kTextAlign, fit = just->h == AcDb::kTextFit;
  double fixed = 0;
  StyleName(style, &fixed);
  double height = fixed > 0 ? fixed : db->textsize();
  if (fixed <= 0 && !aligned) {
    double v;
    int r = GetDist((L"\n高さを指定 <" + LenText(db->textsize()) + L">: ").c_str(), nullptr,
                    RSG_NOZERO | RSG_NONEG, &p, v);
    if (r == RTCAN) return RTCAN;
    if (r == RTNORM) height = v;
  }
  double rot = 0;
  if (!aligned && !fit) {
    double v;
    int r = GetAngle(L"\n文字列の角度を指定 <0>: ", nullptr, 0, &p, v);
    if (r == RTCAN) return RTCAN;
    if (r == RTNORM) rot = v;
  }

  auto* def = new AcDbAttributeDefinition(p, value, tag.c_str(), constant ? L"" : prompt, style);
  def->setDatabaseDefaults(db);
  def->setTextStyle(style);
  def->setHeight(height);
  def->setRotation(aligned || fit ? rot : rot + UcsXAngle());
  def->setInvisible(modes & 1);
  def->setConstant(modes & 2);
  def->setVerifiable(modes & 4);
  def->setPreset(modes & 8);
  def->setLockPositionInBlock(modes & 16);
  def->setHorizontalMode(just->h);
  def->setVerticalMode(just->v);
  if (just->h != AcDb::kTextLeft || just->v != AcDb::kTextBase) {
    def->setAlignmentPoint(aligned || fit ? p2 : p);
    def->setPosition(p);
    def->adjustAlignment(db);
  }
  if (AppendToSpace(db->currentSpaceId(), def) != Acad::eOk) return RTERROR;
  def->close();
  if (!aligned && fixed <= 0) db->setTextsize(height);
  g_attModes = modes;
  return RTNORM;
}

// ---- BEDIT, BCLOSE ----

void SetBlockEditor(bool on) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = on ? 1 : 0;
  tvx_sysvar_set_internal(L"BLOCKEDITOR", &rb);
}

// The block editor is not modelled: the name is taken and BLOCKEDITOR says the editor is open.
int BEdit() {
  if (tvx_sysvar_int(L"BLOCKEDITOR") == 1) {
    tvx_transcript_append(L"\n** このコマンドはブロック エディタでは使用できません **");
    return RTNORM;
  }
  wchar_t name[256] = L"";
  if (acedGetString(1, L"\nブロック名を入力 <現在の図面>: ", name) == RTCAN) return RTCAN;
  SetBlockEditor(true);
  return RTNORM;
}

int BClose() {
  if (tvx_sysvar_int(L"BLOCKEDITOR") != 1) {
    tvx_transcript_append(L"\n** このコマンドはブロック エディタでのみ使用できます **");
    return RTNORM;
  }
  SetBlockEditor(false);
  return RTNORM;
}

// ---- SHELL ----

bool SameFileName(const std::wstring& path, const wchar_t* name) {
  size_t slash = path.find_last_of(L"\\/");
  return Upper(slash == std::wstring::npos ? path : path.substr(slash + 1)) == Upper(name);
}

// At an interactive console (a terminal, outside the test sandbox) a text file meant for the host's
// text editor opens in $EDITOR; true when it ran.
bool OpenInEditor(const std::wstring& file) {
  const char* editor = std::getenv("EDITOR");
  if (!editor || !*editor || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || std::getenv("TVX_SANDBOX"))
    return false;
  std::vector<std::string> args;
  std::string e = editor;
  for (size_t at = 0; at < e.size();) {
    size_t end = e.find(' ', at);
    if (end == std::string::npos) end = e.size();
    if (end > at) args.push_back(e.substr(at, end - at));
    at = end + 1;
  }
  args.push_back(tvx_to_posix(file));
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  std::fflush(nullptr);  // the transcript so far comes before the child's output
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return true;
}

// The text after the program, unquoted: the host's text editor takes the rest of its command line as
// one file name.
std::wstring RestAfterProgram(const std::wstring& line) {
  size_t at = line.find_first_not_of(L' ');
  if (at == std::wstring::npos) return L"";
  size_t end = line[at] == L'"' ? line.find(L'"', at + 1) : line.find(L' ', at);
  if (end == std::wstring::npos) return L"";
  std::wstring rest = line.substr(end + 1);
  rest.erase(0, rest.find_first_not_of(L' '));
  rest.erase(rest.find_last_not_of(L' ') + 1);
  if (rest.size() >= 2 && rest.front() == L'"' && rest.back() == L'"') rest = rest.substr(1, rest.size() - 2);
  return rest;
}

// The OS command goes to the platform's process layer (recorded, never through a shell).
int Shell() {
  wchar_t cmd[1024] = L"";
  if (acedGetString(1, L"\nOS コマンド: ", cmd) == RTCAN) return RTCAN;
  std::wstring line = cmd;
  if (line.find_first_not_of(L' ') == std::wstring::npos) return RTNORM;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::vector<wchar_t> buf(line.begin(), line.end());
  buf.push_back(0);
  if (CreateProcessW(nullptr, buf.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return RTNORM;
  }
  std::vector<std::wstring> args = tvx_split_command_line(line.c_str());
  if (!args.empty() && SameFileName(args[0], L"notepad.exe")) {
    std::wstring file = RestAfterProgram(line);
    if (!file.empty() && OpenInEditor(file)) return RTNORM;
  }
  tvx_transcript_append(L"\n" + (args.empty() ? line : args[0]) + L" を起動できません。");
  return RTNORM;
}

// ---- -TOOLBAR ----

// "x,y" (integers or numbers); Enter keeps 0,0.
int GetPosition(int* x, int* y) {
  *x = *y = 0;
  for (;;) {
    wchar_t buf[128] = L"";
    int rc = acedGetString(0, L"\n位置 <0,0>: ", buf);
    if (rc == RTCAN) return RTCAN;
    if (!*buf) return RTNORM;
    double a = 0, b = 0;
    wchar_t rest = 0;
    if (std::swscanf(buf, L"%lf,%lf%lc", &a, &b, &rest) == 2) {
      *x = static_cast<int>(std::lround(a));
      *y = static_cast<int>(std::lround(b));
      return RTNORM;
    }
    tvx_transcript_append(L"\n点またはオプション キーワードが必要です。");
  }
}

// Shows, hides, docks or floats a toolbar of the host (created when missing, unless the manager
// is told otherwise); "ALL" shows or hides every toolbar.
int Toolbar() {
  wchar_t name[256] = L"";
  int rc = acedGetString(0, L"\nツールバー名を入力 または [すべて(ALL)]: ", name);
  if (rc == RTCAN) return RTCAN;
  if (!*name) return RTNORM;
  if (Upper(name) == L"ALL") {
    acedInitGet(0, L"Show Hide");
    wchar_t kw[32] = L"";
    int r = acedGetKword(L"\nオプションを入力 [表示(S)/非表示(H)] <表示>: ", kw);
    if (r == RTCAN) return RTCAN;
    bool show = r != RTNORM || Upper(kw) == L"SHOW";
    for (int id : tvx_toolbars()) tvx_toolbar_show(id, show);
    return RTNORM;
  }
  int id = tvx_toolbar_find(name);
  if (!id && !tvx_toolbars_create_missing()) {
    tvx_transcript_append(L"\nツールバー \"" + std::wstring(name) + L"\" が見つかりません。");
    return RTNORM;
  }
  acedInitGet(0, L"Show Hide Left Right Top Bottom Float");
  wchar_t kw[32] = L"";
  rc = acedGetKword(
      L"\nオプションを入力 [表示(S)/非表示(H)/左(L)/右(R)/上(T)/下(B)/フローティング(F)] <表示>: ", kw);
  if (rc == RTCAN) return RTCAN;
  std::wstring opt = rc == RTNORM ? Upper(kw) : L"SHOW";
  int x = 0, y = 0, rows = 1;
  if (opt != L"SHOW" && opt != L"HIDE" && GetPosition(&x, &y) == RTCAN) return RTCAN;
  if (opt == L"FLOAT") {
    acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
    int r = acedGetInt(L"\n行数 <1>: ", &rows);
    if (r == RTCAN) return RTCAN;
    if (r != RTNORM) rows = 1;
  }
  if (!id) id = tvx_toolbar_create(name);
  if (opt == L"SHOW") {
    tvx_toolbar_show(id, true);
  } else if (opt == L"HIDE") {
    tvx_toolbar_show(id, false);
  } else if (opt == L"FLOAT") {
    tvx_toolbar_float(id, y, x, rows);
  } else {
    tvx_toolbar_dock(id, opt == L"LEFT"    ? TvxToolbarDock::kLeft
                         : opt == L"RIGHT" ? TvxToolbarDock::kRight
                         : opt == L"TOP"   ? TvxToolbarDock::kTop
                                           : TvxToolbarDock::kBottom);
  }
  return RTNORM;
}

// Commands only the GUI types: they run and nothing changes.
int Recorded() {
  return RTNORM;
}

struct Registrar {
  Registrar() {
    tvx_register_host_command(L"ATTEDIT", AttEdit);
    tvx_register_host_command(L"EATTEDIT", EAttEdit);
    tvx_register_host_command(L"-ATTDEF", AttDef);
    tvx_register_host_command(L"BEDIT", BEdit);
    tvx_register_host_command(L"BCLOSE", BClose);
    tvx_register_host_command(L"SHELL", Shell);
    tvx_register_host_command(L"-ATTEDIT", AttEditCmd);
    tvx_register_host_command(L"ATTSYNC", AttSync);
    tvx_register_host_command(L"-TOOLBAR", Toolbar);
    tvx_register_host_command(L"DDSTYLE", Recorded, true);
    tvx_register_host_command(L"DDIM", Recorded, true);
    tvx_register_host_command(L"DDSELECT", Recorded, true);
    tvx_register_host_command(L"GRAPHSCR", Recorded, true);
    // -ATTDEF's modes: the position lock only.
    tvx_register_session_reset([] { g_attModes = 16; });
  }
} g_registrar;

}  // namespace


bool acedInitDialog(bool useDialog) {
  static DialogRequestReactor* reactor = nullptr;
  if (!reactor) {
    reactor = new DialogRequestReactor;  // lives as long as the editor
    acedEditor->addReactor(reactor);
  }
  bool previous = g_dialogRequested;
  g_dialogRequested = useDialog;
  return previous;
}
