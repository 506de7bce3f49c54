// Rule files (*.CVT and the work file) as the engine reads them, and the two line parsers that the
// engine's reader and the dialog's reader share.
#pragma once

#include "host.h"
#include "cnv_rules.h"

#define CNV_WORK_FILE_NAME L"ﾌｧｲﾙ変換_作業用(削除可).$cvt$"
#define CNV_WORK_FILE_REMARKS L"この作業ﾌｧｲﾙは自動的に削除されます"
#define CNV_LAST_FILE_RECORD L"TvxCvtInit.dat"

class CConvRuleData {
 public:
  // False when nothing was read (no file, or no section with a content line).
  bool Read(const TCHAR* path);
  // False when a result or a dimension setting gives a number no drawing can hold (nan, inf,
  // 1e308, a height or width factor not above 0): converting with it would store values that
  // overflow.
  bool ValuesUsable() const;

  CString m_strRemarks;
  // Per section 1..10 (index 0 unused). Rule sections hold a conditions text and a results text
  // per rule; list sections one normalised entry per line.
  CStringArray m_aSections[kCnvSectionCount + 1];
};

// Up to three comma-separated fields, each trimmed; missing ones empty.
void SplitRuleFields(const CString& line, CString& f1, CString& f2, CString& f3);
// "[key] = value" or "[key] <> value"; both empty when the line is no key line.
void ParseRuleKeyLine(const CString& line, CString& key, CString& value);
// Whether a rule line is negated: "!=" or "<>" after its first character.
bool IsNegatedRuleLine(const CString& line);
