// The conversion's vocabulary (sections, rule keys, dimension variables, arrows) and the model with
// which one rule's conditions filter the collected drawing objects.
#pragma once

#include <unordered_set>

#include "host.h"

constexpr int kCnvSectionCount = 10;
// Section names 1..10 (index 0 unused): the rule files' headers and the dialog's captions.
const TCHAR* CnvSectionName(int section);
// Rule keys 1..9 (画層 .. 文字一致のリスト); null outside.
const TCHAR* CnvRuleKeyName(int key);
// 1..9 for a key of the table (exact), 0 otherwise.
int CnvRuleKeyIndex(const TCHAR* key);

struct TvxDimVarRow {
  int type;  // 0 short integer, 1 real, 2 text
  const TCHAR* name;
};
constexpr int kCnvDimVarCount = 66;
const TvxDimVarRow& CnvDimVarRow(int index);
// The one-sentence help text of the row (empty outside the table).
const TCHAR* CnvDimVarDescription(int index);
// The row of the name, without case; -1 when the table lacks it.
int FindDimVarRow(const TCHAR* name);

struct TvxArrowRow {
  const TCHAR* label;
  const TCHAR* block;
};
constexpr int kCnvArrowCount = 21;
const TvxArrowRow& CnvArrowRow(int number);  // 1..21

constexpr int kCnvMaxPatterns = 200;

class CDataKey {
 public:
  CDataKey();
  void Reset();
  bool MatchesText(const TCHAR* text) const;

  CString m_strKey;
  AcDbObjectId m_idObject;
  int m_nColor = -1;
  BYTE m_bFlag = 1;  // 1 "=", 0 "<>"
  CString m_aPatterns[kCnvMaxPatterns];
  int m_nPatterns = 0;
};

class CDataKeyArray : public CArray<CDataKey, const CDataKey&> {
 public:
  ~CDataKeyArray() override = default;
  INT_PTR AddTextKey(const TCHAR* text, BYTE flag, bool loadList);
  INT_PTR AddColorKey(int color, BYTE flag);
  void PutNegatedFirst();
};

void CopyKeys(const CDataKeyArray& source, CDataKeyArray& target);
// The CFG folder ("...\CFG\", upper-cased) beside the GUI module; empty when it cannot be found.
CString GetConvCfgFolder();
void LoadMatchList(CDataKey& key);
// Reads a text-match list ("*** MOJILIST ***" header) into at most 200 patterns.
bool ReadMatchList(const TCHAR* path, CString* patterns, int& count, bool report = true);

class CObjData {
 public:
  void Reset();
  void LoadFromEntity(AcDbObjectId id);

  AcDbObjectId m_id;
  CString m_strLayer;
  CString m_strLinetype;
  int m_nColor = -1;
  AcDbObjectId m_idStyle;
  double m_dHeight = -1.0;
  double m_dAngle = -1.0;
  double m_dWidth = -1.0;
  CString m_strText;
};

class CConvFilter {
 public:
  void CollectEntity(AcDbObjectId id, bool skipReferences);
  void CollectBlockReferences(int mode);
  void ResolveStyleKeys(const CDataKeyArray& styleNames);
  void ApplyFilters();
  void FilterByKind();
  void FilterByTextList();

  CDataKeyArray m_aHeight, m_aAngle, m_aWidth, m_aColor, m_aLayer, m_aLinetype, m_aStyle, m_aTextList;
  CArray<CObjData, const CObjData&> m_aObjects;
  int m_nKind = 256;

 private:
  void CollectRecord(AcDbObjectId recordId);
  bool Seen(AcDbObjectId id);
  std::unordered_set<AcDbObjectId> m_seen;
};
