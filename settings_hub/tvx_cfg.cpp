#include "tvx_cfg.h"

#include <atomic>
#include <cstdint>
#include <cwchar>
#include <iterator>
#include <unordered_map>

#include "win/wformat.h"

// ---- the change count ----

namespace {
std::atomic<unsigned> g_changes{1};
}  // namespace

unsigned Tvx_CfgMapChanges() {
  return g_changes.load(std::memory_order_acquire);
}

void Tvx_CfgNoteChange() {
  // 0 stays the answer of "no hub": a wrapped count skips it.
  if (g_changes.fetch_add(1, std::memory_order_acq_rel) + 1 == 0) g_changes.fetch_add(1, std::memory_order_acq_rel);
}

// ---- the map ----

CTvxCfg::CTvxCfg(AcApDocument* document) : m_pDocument(document), m_buckets(kHashSize) {
  Tvx_CfgNoteChange();
}

CTvxCfg::~CTvxCfg() {
  RemoveAll();
  Tvx_CfgNoteChange();
}

unsigned CTvxCfg::Hash(const CString& key) {
  unsigned h = 0;
  for (int i = 0; i < key.GetLength(); ++i) h = (h << 5) + h + static_cast<unsigned>(key[i]);
  return h % kHashSize;
}

std::wstring CTvxCfg::Fold(const CString& key) {
  std::wstring s = key.str();
  for (auto& c : s) c = tvx_upper_case(c);
  return s;
}

const CString* CTvxCfg::FindStoredKey(const CString& key) const {
  auto it = m_index.find(Fold(key));
  return it == m_index.end() ? nullptr : &it->second->key;
}

const CString* CTvxCfg::Lookup(const CString& key) const {
  auto it = m_index.find(Fold(key));
  return it == m_index.end() ? nullptr : &it->second->value;
}

CString& CTvxCfg::Entry(const CString& key) {
  std::wstring folded = Fold(key);
  auto it = m_index.find(folded);
  if (it != m_index.end()) return it->second->value;
  Node*& head = m_buckets[Hash(key)];
  Node* n = new Node{key, CString(), head};
  head = n;
  m_index.emplace(std::move(folded), n);
  return n->value;
}

bool CTvxCfg::Remove(const CString& key) {
  auto it = m_index.find(Fold(key));
  if (it == m_index.end()) return false;
  Node* target = it->second;
  m_index.erase(it);
  Tvx_CfgNoteChange();
  for (Node** p = &m_buckets[Hash(target->key)]; *p; p = &(*p)->next) {
    if (*p == target) {
      *p = target->next;
      break;
    }
  }
  delete target;
  return true;
}

void CTvxCfg::RemoveAll() {
  if (!m_index.empty()) Tvx_CfgNoteChange();
  for (Node*& head : m_buckets) {
    while (head) {
      Node* n = head;
      head = n->next;
      delete n;
    }
  }
  m_index.clear();
}

// ---- the abbreviation table ----

namespace {

struct Abbreviation {
  const wchar_t* longForm;
  const wchar_t* shortForm;
};

// The stored format of the settings tree: rows are applied in this order, both directions. Rows 1
// and 2-6 spell the product name differently; both spellings are part of the format.
constexpr Abbreviation kAbbreviations[] = {
    {L"AppData/Tolvex/TvxText/", L"@1"},
    {L"AppData/Tplvex/TvxTextHeight/", L"@2"},
    {L"AppData/Tplvex/TvxLineType/", L"@3"},
    {L"AppData/Tplvex/TvxTxtH/", L"@4"},
    {L"AppData/Tplvex/TvxTxtR/", L"@5"},
    {L"AppData/Tplvex/", L"@0"},
    {L"AppData/", L"@0"},
    {L"Tvx", L"@a"},
    {L"Type", L"@y"},
    {L"Text", L"@t"},
    {L"Txt", L"@u"},
    {L"Height", L"@h"},
    {L"Freeze", L"@f"},
    {L"Mode", L"@m"},
    {L"Param", L"@p"},
    {L"Par", L"@q"},
    {L"Col", L"@c"},
    {L"Lin", L"@l"},
};

std::wstring Upper(std::wstring s) {
  for (auto& c : s) c = tvx_upper_case(c);
  return s;
}

// A filter of the characters a text may hold, one bit per character value modulo 64: a row whose
// search text has a character the key lacks cannot match.
std::uint64_t CharBits(const std::wstring& s) {
  std::uint64_t bits = 0;
  for (wchar_t c : s) bits |= std::uint64_t{1} << (static_cast<unsigned>(c) & 63u);
  return bits;
}

// The search and replacement texts of both directions, upper-cased once.
struct UpperRows {
  struct Row {
    std::wstring search;       // upper-cased
    std::wstring replacement;  // as written
    std::wstring upperReplacement;
    std::uint64_t bits = 0;             // CharBits(search)
    std::uint64_t replacementBits = 0;  // CharBits(upperReplacement)
  };
  Row rows[2][std::size(kAbbreviations)];
  UpperRows() {
    for (std::size_t i = 0; i < std::size(kAbbreviations); ++i) {
      const Abbreviation& a = kAbbreviations[i];
      rows[kTvxCfgShorten][i] = {Upper(a.longForm), a.shortForm, Upper(a.shortForm)};
      rows[kTvxCfgExpand][i] = {Upper(a.shortForm), a.longForm, Upper(a.longForm)};
      for (auto& r : rows) {
        r[i].bits = CharBits(r[i].search);
        r[i].replacementBits = CharBits(r[i].upperReplacement);
      }
    }
  }
};
const UpperRows& Rows() {
  static const UpperRows rows;
  return rows;
}

CString ApplyRows(const wchar_t* key, int direction) {
  CString work(key ? key : L"");
  work.Trim();
  std::wstring text = std::move(work.str());
  std::wstring upper = Upper(text);
  std::uint64_t bits = CharBits(upper);
  const auto& rows = Rows().rows[direction == kTvxCfgShorten ? kTvxCfgShorten : kTvxCfgExpand];
  for (const auto& row : rows) {
    if ((row.bits & bits) != row.bits) continue;
    // Each match is replaced where it stands (the text around it keeps its case), then the search
    // starts again from the beginning. Upper-casing goes character by character, so the upper-cased
    // copy takes the upper-cased replacement; and as the text before a match held no match, a new
    // match starts at most n-1 characters before the replacement.
    const std::size_t n = row.search.size();
    for (std::size_t at, from = 0; (at = upper.find(row.search, from)) != std::wstring::npos;) {
      text.replace(at, n, row.replacement);
      upper.replace(at, n, row.upperReplacement);
      bits |= row.replacementBits;
      from = at >= n - 1 ? at - (n - 1) : 0;
    }
  }
  return CString(std::move(text));
}

}  // namespace

CString Tvx_CfgApplyAbbreviations(const wchar_t* key, int direction) {
  // Every read and write of a setting goes through the table, mostly with the same few keys: the
  // results are kept by key text, per thread, and dropped when too many (hostile keys) pile up.
  constexpr std::size_t kMaxKept = 4096;
  thread_local std::unordered_map<std::wstring, std::wstring> kept[2];
  auto& table = kept[direction == kTvxCfgShorten ? 0 : 1];
  std::wstring raw(key ? key : L"");
  auto it = table.find(raw);
  if (it != table.end()) return CString(it->second);
  CString result = ApplyRows(key, direction);
  if (table.size() >= kMaxKept) table.clear();
  table.emplace(std::move(raw), result.str());
  return result;
}

CString Tvx_CfgNormalizeKey(const CTvxCfg& map, const wchar_t* key, int direction) {
  CString work = Tvx_CfgApplyAbbreviations(key, direction);
  if (const CString* stored = map.FindStoredKey(work)) return *stored;
  return work;
}

// ---- operations on one map ----

int Tvx_CfgToInt(const wchar_t* text) {
  if (!text) return 0;
  return static_cast<int>(std::wcstol(text, nullptr, 10));
}

void Tvx_CopyText(wchar_t* dst, int size, const wchar_t* src) {
  if (!dst || size < 1) return;
  int n = 0;
  if (src)
    for (; n < size - 1 && src[n]; ++n) dst[n] = src[n];
  dst[n] = L'\0';
}

namespace {

// A key the store refuses: longer than the callers' buffers.
bool KeyTooLong(const wchar_t* key) {
  CString k(key ? key : L"");
  k.Trim();
  return k.GetLength() > kTvxCfgMaxText;
}

}  // namespace

CString Tvx_CfgGetText(CTvxCfg& map, const wchar_t* key, const wchar_t* def, int* found) {
  if (found) *found = 0;
  CString stored = Tvx_CfgNormalizeKey(map, key, kTvxCfgShorten);
  // An empty key is never stored; an overlong one is refused: both read as "not set".
  if (stored.IsEmpty() || KeyTooLong(key)) return CString(def ? def : L"");
  // A read adds nothing: a loop over numbered keys up to a hostile count would fill the map.
  const CString* value = map.Lookup(stored);
  if (value && !value->IsEmpty()) {
    if (found) *found = 1;
    return *value;
  }
  return CString(def ? def : L"");
}

int Tvx_CfgGet(CTvxCfg& map, const wchar_t* key, wchar_t* out, const wchar_t* def) {
  int found = 0;
  CString text = Tvx_CfgGetText(map, key, def, &found);
  Tvx_CopyText(out, kTvxCfgBufLen, text);
  return found;
}

int Tvx_CfgGetInt(CTvxCfg& map, const wchar_t* key, int* out, int def) {
  wchar_t defText[32];
  tvx_swprintf(defText, 32, L"%d", def);
  int found = 0;
  CString text = Tvx_CfgGetText(map, key, defText, &found);
  if (out) *out = Tvx_CfgToInt(text);
  return found;
}

int Tvx_CfgSetLong(CTvxCfg& map, const wchar_t* key, const wchar_t* value) {
  CString stored = Tvx_CfgNormalizeKey(map, key, kTvxCfgShorten);
  if (stored.IsEmpty()) return 0;
  int before = map.GetCount();
  CString& entry = map.Entry(stored);
  const wchar_t* text = value ? value : L"";
  if (map.GetCount() != before || entry != text) {
    entry = text;
    Tvx_CfgNoteChange();
  }
  return 1;
}

int Tvx_CfgSet(CTvxCfg& map, const wchar_t* key, const wchar_t* value) {
  // Callers read values into 256-character buffers: a longer key or value is refused (-1) and the
  // entry keeps what it held.
  if (KeyTooLong(key) || (value && std::wcslen(value) > static_cast<std::size_t>(kTvxCfgMaxText))) return -1;
  return Tvx_CfgSetLong(map, key, value);
}

int Tvx_CfgSetInt(CTvxCfg& map, const wchar_t* key, int value) {
  wchar_t text[32];
  tvx_swprintf(text, 32, L"%d", value);
  return Tvx_CfgSet(map, key, text);
}

int Tvx_CfgDel(CTvxCfg& map, const wchar_t* key) {
  CString stored = Tvx_CfgNormalizeKey(map, key, kTvxCfgShorten);
  if (stored.IsEmpty()) return 0;
  return map.Remove(stored) ? 1 : 0;
}
