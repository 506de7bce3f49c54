// The welding-symbol settings record: eighteen texts and the symbol line weight, each a common
// setting below "TvxWeld/".
#pragma once

#include "host.h"

class CCfgWeldSettings {
 public:
  // Members 0..18 in key-table order; member 9 (the symbol line weight) is the integer.
  enum { kMemberCount = 19, kLineWeightMember = 9 };
  // -3: the default line weight ("既定").
  static constexpr int kDefaultLineWeight = -3;

  // Every text empty, the line weight -1.
  CCfgWeldSettings() = default;
  // Each member from its key, the default for a missing key.
  void Load();
  void Store() const;
  // Every member to its default; the store is not touched.
  void Reset();
  // All members from the other record; a null record or this one changes nothing.
  void Copy(const CCfgWeldSettings* other);

  static const TCHAR* KeyOf(int member);
  static const TCHAR* DefaultOf(int member);
  // Text members by member number (not 9).
  CString& Text(int member) { return m_text[member]; }
  const CString& Text(int member) const { return m_text[member]; }

  int m_nLineWeight = -1;

 private:
  CString m_text[kMemberCount];  // slot 9 unused
};
