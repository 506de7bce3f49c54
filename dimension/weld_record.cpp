// CWeldData as the image of a TVX_WELDSYM record: filled from a CWeldSymInfo, written in its stored
// order, read back by key name.
#include <cwchar>

#include "tvx_numeric.h"
#include "tvx_weldxdata.h"
#include "tvx_xdata.h"
#include "weld_data.h"
#include "weld_tables.h"

namespace {

// Appends items to a result-buffer list.
class XdataWriter {
 public:
  // A null text is written as an empty string, so its key still has a value node after it. The
  // node gets its own copy of the text, which acutRelRb later frees with the chain.
  void Text(int code, const TCHAR* text) {
    resbuf* rb = acutNewRb(code);
    rb->resval.rstring = acutNewString(text ? text : L"");
    Link(rb);
  }
  void Int(int value) {
    resbuf* rb = acutNewRb(1070);
    rb->resval.rint = static_cast<short>(value);
    Link(rb);
  }
  void KeyText(const TCHAR* key, const TCHAR* value) {
    Text(1000, key);
    Text(1000, value);
  }
  void KeyInt(const TCHAR* key, int value) {
    Text(1000, key);
    Int(value);
  }
  // The chain passes to the caller, who has to free it; clearing both pointers keeps the
  // destructor from freeing it a second time.
  resbuf* Release() {
    resbuf* head = m_head;
    m_head = m_tail = nullptr;
    return head;
  }
  ~XdataWriter() {
    if (m_head) acutRelRb(m_head);
  }

 private:
  void Link(resbuf* rb) {
    if (m_tail)
      m_tail->rbnext = rb;
    else
      m_head = rb;
    m_tail = rb;
  }
  resbuf* m_head = nullptr;
  resbuf* m_tail = nullptr;
};

// The side's fields in stored order: texts are members of CWeldSideInfo, integers flagged.
struct SideField {
  const TCHAR* key;  // without the side's "U" / "D"
  // Each row sets just one of text and number and leaves the other null; writer and reader choose
  // the value's type by testing text.
  CString CWeldSideInfo::*text;
  int CWeldSideInfo::*number;
};
// BuildXdata and ReadXdata both walk this table, so a new row is written and read alike. The
// side's letter goes at the end of the key: SIZE of the upper side is stored as SIZEU, of the
// lower as SIZED.
const SideField kSideFields[] = {
    {L"DEEPORLEGLEN", &CWeldSideInfo::DEEPORLEGLEN, nullptr},
    {L"SIZE", &CWeldSideInfo::SIZE, nullptr},
    {L"GAP", &CWeldSideInfo::GAP, nullptr},
    {L"ANG", &CWeldSideInfo::ANG, nullptr},
    {L"LENGTH", &CWeldSideInfo::LENGTH, nullptr},
    {L"LOT", &CWeldSideInfo::LOT, nullptr},
    {L"PITCH", &CWeldSideInfo::PITCH, nullptr},
    {L"FINISHED", &CWeldSideInfo::FINISHED, nullptr},
    {L"SURFACED", &CWeldSideInfo::SURFACED, nullptr},
    {L"PORTION", nullptr, &CWeldSideInfo::PORTION},
    {L"WELDSYM", nullptr, &CWeldSideInfo::symbol},  // stored as the edition's name
    {L"SUMINIKUADD", nullptr, &CWeldSideInfo::SUMINIKUADD},
    {L"ADDDEEPORLEGLEN", &CWeldSideInfo::ADDDEEPORLEGLEN, nullptr},
    {L"ADDSIZE", &CWeldSideInfo::ADDSIZE, nullptr},
    {L"ADDLENGTH", &CWeldSideInfo::ADDLENGTH, nullptr},
    {L"ADDLOT", &CWeldSideInfo::ADDLOT, nullptr},
    {L"ADDPITCH", &CWeldSideInfo::ADDPITCH, nullptr},
    {L"ISOSUBLINE", nullptr, &CWeldSideInfo::ISOSUBLINE},
};

bool IsSymbolField(const SideField& f) {
  return f.number == &CWeldSideInfo::symbol;
}

CString ReadText(const resbuf* xdata, const TCHAR* key, const TCHAR* def) {
  TCHAR value[256];
  return Tvx_GetXdataText(xdata, key, value) ? CString(value) : CString(def);
}

// The value is fetched as text and parsed in base 10. The default stands in only when the lookup
// fails; text that doesn't start with a number gives 0.
int ReadInt(const resbuf* xdata, const TCHAR* key, int def) {
  TCHAR value[256];
  return Tvx_GetXdataText(xdata, key, value) ? static_cast<int>(std::wcstol(value, nullptr, 10)) : def;
}

}  // namespace

void CWeldData::SetFromSymInfo(const CWeldSymInfo& info, bool rightLeft, AcDbObjectId symbolId) {
  m_strHandle = Tvx_IdToHandleText(symbolId);
  m_bRightLeft = rightLeft;
  m_strWeldType = info.m_standard;
  SITEWORK = info.SITEWORK;
  AROUND = info.AROUND;
  TAIL = info.TAIL;
  INSTRUCT1 = info.INSTRUCT1;
  INSTRUCT2 = info.INSTRUCT2;
  INSTRUCT3 = info.INSTRUCT3;
  LINEFEED = info.LINEFEED;
  CLOSENOTE = info.CLOSENOTE;
  m_strVersion = info.m_version;
  m_upper = info.m_upper;
  m_lower = info.m_lower;
  // m_strWeldType has to be set by now, as it selects the contours that count. A side showing 平ら
  // keeps the code F; a name the edition lacks becomes an empty code.
  m_upper.SURFACED = Weld_SurfaceCode(info.m_upper.SURFACED, m_strWeldType);
  m_lower.SURFACED = Weld_SurfaceCode(info.m_lower.SURFACED, m_strWeldType);
}

resbuf* CWeldData::BuildXdata() const {
  XdataWriter w;
  w.Text(1001, Weld_GetSymAppName());
  w.Text(1000, L"MYHANDLE");
  w.Text(1005, m_strHandle);
  w.KeyText(L"VERNUM", m_strVersion);
  w.KeyText(L"WELDTYPE", m_strWeldType);
  w.KeyInt(L"RIGHTLEFT", m_bRightLeft ? 1 : 0);
  w.KeyInt(L"SITEWORK", SITEWORK);
  w.KeyInt(L"AROUND", AROUND);
  w.KeyInt(L"TAIL", TAIL);
  w.KeyText(L"INSTRUCT1", INSTRUCT1);
  w.KeyText(L"INSTRUCT2", INSTRUCT2);
  w.KeyText(L"INSTRUCT3", INSTRUCT3);
  w.KeyInt(L"LINEFEED", LINEFEED);
  w.KeyInt(L"CLOSENOTE", CLOSENOTE);
  for (const CWeldSideInfo* side : {&m_upper, &m_lower}) {
    const TCHAR* suffix = side == &m_upper ? L"U" : L"D";
    for (const SideField& f : kSideFields) {
      CString key = CString(f.key) + suffix;
      // This test has to come first: the symbol row has no text member, so it would otherwise be
      // written as a bare number instead of the edition's name.
      if (IsSymbolField(f))
        w.KeyText(key, Weld_SymbolName(side->symbol, m_strWeldType));
      else if (f.text)
        w.KeyText(key, side->*f.text);
      else
        w.KeyInt(key, side->*f.number);
    }
  }
  return w.Release();
}

// Returns true only when the entity is a block reference and accepted the xdata; the members are
// filled from info even when the write fails.
bool CWeldData::StoreSymInfo(const CWeldSymInfo& info, bool rightLeft, AcDbObjectId symbolId) {
  SetFromSymInfo(info, rightLeft, symbolId);
  resbuf* xdata = BuildXdata();
  // setXData refuses an application name that isn't registered in the drawing, so registration
  // comes before the write.
  acdbRegApp(Weld_GetSymAppName());
  bool written = false;
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, symbolId, AcDb::kForWrite) == Acad::eOk) {
    if (AcDbBlockReference::cast(obj)) written = obj->setXData(xdata) == Acad::eOk;
    obj->close();
  }
  // setXData copies the list, so the chain is still owned here and is freed on success and failure
  // alike.
  acutRelRb(xdata);
  return written;
}

void CWeldData::ReadXdata(const resbuf* symXdata) {
  m_strHandle = ReadText(symXdata, L"MYHANDLE", L"");
  m_strVersion = ReadText(symXdata, L"VERNUM", L"1.0");
  m_strWeldType = ReadText(symXdata, L"WELDTYPE", Weld_DefaultEdition());
  // A record without the key counts as true; a stored value other than 1 is false.
  m_bRightLeft = ReadInt(symXdata, L"RIGHTLEFT", 1) == 1;
  SITEWORK = ReadInt(symXdata, L"SITEWORK", 0);
  AROUND = ReadInt(symXdata, L"AROUND", 0);
  TAIL = ReadInt(symXdata, L"TAIL", 0);
  LINEFEED = ReadInt(symXdata, L"LINEFEED", 0);
  CLOSENOTE = ReadInt(symXdata, L"CLOSENOTE", 0);
  INSTRUCT1 = ReadText(symXdata, L"INSTRUCT1", L"");
  INSTRUCT2 = ReadText(symXdata, L"INSTRUCT2", L"");
  INSTRUCT3 = ReadText(symXdata, L"INSTRUCT3", L"");
  for (CWeldSideInfo* side : {&m_upper, &m_lower}) {
    const TCHAR* suffix = side == &m_upper ? L"U" : L"D";
    for (const SideField& f : kSideFields) {
      CString key = CString(f.key) + suffix;
      // Names are resolved through m_strWeldType, which is why WELDTYPE is read before the sides.
      // A missing key reads as IDI_NOWELD.
      if (IsSymbolField(f))
        side->symbol = Weld_SymbolNumber(ReadText(symXdata, key, L"IDI_NOWELD"), m_strWeldType);
      else if (f.text)
        side->*f.text = ReadText(symXdata, key, L"");
      else
        side->*f.number = ReadInt(symXdata, key, 0);
    }
  }
}

// Null xdata or info returns false before anything is touched; rightLeft may be null when the
// caller doesn't need it.
bool CWeldData::ToSymInfo(const resbuf* symXdata, CWeldSymInfo* info, bool* rightLeft) {
  if (!symXdata || !info) return false;
  ReadXdata(symXdata);
  info->Reset();
  info->AROUND = AROUND;
  info->CLOSENOTE = CLOSENOTE;
  info->INSTRUCT1 = INSTRUCT1;
  info->INSTRUCT2 = INSTRUCT2;
  info->INSTRUCT3 = INSTRUCT3;
  info->LINEFEED = LINEFEED;
  info->SITEWORK = SITEWORK;
  info->TAIL = TAIL;
  info->m_version = m_strVersion;
  info->m_standard = m_strWeldType;
  info->m_upper = m_upper;
  info->m_lower = m_lower;
  // Only info's copy gets the display name; this object keeps the stored code.
  info->m_upper.SURFACED = Weld_SurfaceName(m_upper.SURFACED, m_strWeldType);
  info->m_lower.SURFACED = Weld_SurfaceName(m_lower.SURFACED, m_strWeldType);
  if (rightLeft) *rightLeft = m_bRightLeft;
  return true;
}
