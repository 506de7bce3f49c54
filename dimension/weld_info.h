// The settings of one welding symbol as the dialog, the commands and the drawing exchange them
// (CWeldSymInfo with its two CWeldSideInfo), and the drawing settings of the "TvxWeld/" keys.
#pragma once

#include "host.h"

struct CWeldSideInfo {
  CString DEEPORLEGLEN, SIZE, GAP, ANG, LENGTH, LOT, PITCH, FINISHED;
  CString SURFACED;  // contour display name in memory ("" none); the code in a CWeldData
  int PORTION = 0;
  int symbol = 467;
  int SUMINIKUADD = 0;
  CString ADDDEEPORLEGLEN, ADDSIZE, ADDLENGTH, ADDLOT, ADDPITCH;
  int ISOSUBLINE = 0;
};

class CWeldSymInfo {
 public:
  CWeldSymInfo();  // the edition from "TvxWeld/WeldType"
  virtual ~CWeldSymInfo() = default;
  CWeldSymInfo(const CWeldSymInfo&) = default;
  CWeldSymInfo& operator=(const CWeldSymInfo&) = default;

  void Reset() { *this = CWeldSymInfo(); }
  void CopyFrom(const CWeldSymInfo& other) { *this = other; }
  CWeldSideInfo& Side(bool upper) { return upper ? m_upper : m_lower; }
  const CWeldSideInfo& Side(bool upper) const { return upper ? m_upper : m_lower; }

  // The tail note as one text with "\r\n" between its lines, and back.
  CString JoinInstruct() const;
  void SplitInstruct(const CString& text);

  CString m_standard;
  int SITEWORK = 0;
  int AROUND = 0;
  int TAIL = 0;
  CString INSTRUCT1, INSTRUCT2, INSTRUCT3;
  int LINEFEED = 0;
  CWeldSideInfo m_upper, m_lower;
  int CLOSENOTE = 0;
  CString m_version = L"1.0";
};

// The drawing settings; every value is the text read, except the line weight.
class CWeldSettings {
 public:
  enum Key {
    kLineTypeName = 0, kArrowName, kArrowSize, kTextColorName, kTextStyleName, kTextHight,
    kRootTextHight, kWeldType, kWeldSymColorName, kWeldSymHightBase, kWeldYGap, kWeldXGap,
    kWeldSttGap, kWeldMinLength, kWeldFiledPoleHight, kWeldFiledFlagHight, kWeldFiledFlagWidth,
    kWeldAllAroundDia, kKeyCount
  };
  // Reads every key with its default.
  void Load();
  const CString& Text(Key key) const { return m_text[key]; }
  void SetText(Key key, const TCHAR* value) { m_text[key] = value; }
  // The key's full name ("TvxWeld/...") and default.
  static const TCHAR* KeyName(Key key);
  static const TCHAR* KeyDefault(Key key);

  CString m_text[kKeyCount];
  int m_nLineWeight = -1;  // "TvxWeld/WeldSymLineWeight"
};

// The common setting "TvxWeld/WeldType" ("JIS Z3021:2010" when unset).
CString Weld_DefaultEdition();
