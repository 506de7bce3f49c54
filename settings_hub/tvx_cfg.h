// One settings map of the hub: keys and values are texts; keys are held in their shortened form
// (the abbreviation table) and compared without regard to case.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "mfc/cstring.h"

class AcApDocument;

// Every buffer that receives a value through the exports holds this many characters.
constexpr int kTvxCfgBufLen = 256;
// Longest key or value text the store accepts from a caller (one less than the buffers).
constexpr int kTvxCfgMaxText = kTvxCfgBufLen - 1;

// A string-to-string hash map of 311 buckets whose iteration order (bucket by bucket, newest entry
// of a bucket first) decides the order of a save and of the listings. A second index by the
// case-folded key answers "is there a key equal to this one without regard to case" at once.
class CTvxCfg {
 public:
  explicit CTvxCfg(AcApDocument* document);
  ~CTvxCfg();
  CTvxCfg(const CTvxCfg&) = delete;
  CTvxCfg& operator=(const CTvxCfg&) = delete;

  AcApDocument* Document() const { return m_pDocument; }
  bool IsCommon() const { return m_pDocument == nullptr; }
  int GetCount() const { return static_cast<int>(m_index.size()); }

  // The stored spelling of a key equal to `key` without regard to case; null when none.
  const CString* FindStoredKey(const CString& key) const;
  // Value of the entry whose stored key equals `key` without regard to case; null when none.
  const CString* Lookup(const CString& key) const;
  // The entry of `key`, added with an empty value (under that spelling) when missing.
  CString& Entry(const CString& key);
  // Removes the entry; false when there was none.
  bool Remove(const CString& key);
  void RemoveAll();

  // Calls f(storedKey, value) for every entry in the map's iteration order.
  template <class F>
  void ForEach(F&& f) const {
    for (const Node* head : m_buckets)
      for (const Node* n = head; n; n = n->next) f(n->key, n->value);
  }

  // Set when a load met a registry that could not be read (not merely a missing key): the map then
  // holds defaults, and a save would overwrite the user's stored settings with them.
  bool m_bLoadFailed = false;

  // The registry values as the last load read them or the last save wrote them, by folded
  // "sub-key\value" name: a save then writes only what this map changed, and what other processes
  // saved meanwhile stays. m_bStoredKnown is false until a load or save of the common map.
  struct StoredValue {
    CString subKey;  // below the settings key; empty for the key itself
    CString name;
    CString value;
  };
  std::map<std::wstring, StoredValue> m_stored;
  bool m_bStoredKnown = false;
  CString m_storedKey;  // the settings key they were read from

 private:
  static constexpr int kHashSize = 311;
  struct Node {
    CString key;
    CString value;
    Node* next = nullptr;
  };
  static unsigned Hash(const CString& key);
  static std::wstring Fold(const CString& key);

  AcApDocument* m_pDocument;
  std::vector<Node*> m_buckets;
  std::unordered_map<std::wstring, Node*> m_index;
};

// Moves on with every change of any map (a value that differs, an added or removed entry, a map
// made or dropped); never 0. A reader may keep what it read while the count stays.
unsigned Tvx_CfgMapChanges();
void Tvx_CfgNoteChange();

// Abbreviation table: direction 0 shortens, 1 expands. The result is the spelling of an existing
// key of the map when one is equal without regard to case.
enum { kTvxCfgShorten = 0, kTvxCfgExpand = 1 };
CString Tvx_CfgNormalizeKey(const CTvxCfg& map, const wchar_t* key, int direction);
// The table alone (steps 1 and 2, no map lookup).
CString Tvx_CfgApplyAbbreviations(const wchar_t* key, int direction);

// Operations on one map. `out` holds kTvxCfgBufLen characters; values are cut to fit.
int Tvx_CfgGet(CTvxCfg& map, const wchar_t* key, wchar_t* out, const wchar_t* def);
int Tvx_CfgGetInt(CTvxCfg& map, const wchar_t* key, int* out, int def);
// The whole stored value (no buffer); `*found` tells whether a non-empty value was stored.
CString Tvx_CfgGetText(CTvxCfg& map, const wchar_t* key, const wchar_t* def, int* found = nullptr);
int Tvx_CfgSet(CTvxCfg& map, const wchar_t* key, const wchar_t* value);
int Tvx_CfgSetInt(CTvxCfg& map, const wchar_t* key, int value);
int Tvx_CfgDel(CTvxCfg& map, const wchar_t* key);
// Stores a value of any length (values read from the registry are kept whole).
int Tvx_CfgSetLong(CTvxCfg& map, const wchar_t* key, const wchar_t* value);
// Decimal text to integer: leading blanks, a sign and digits; 0 for text that is not a number.
int Tvx_CfgToInt(const wchar_t* text);
// Copies at most size-1 characters and terminates; nothing when dst is null or size < 1.
void Tvx_CopyText(wchar_t* dst, int size, const wchar_t* src);
