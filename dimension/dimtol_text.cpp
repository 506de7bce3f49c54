/*
 * Cuts a value text into the pieces of DimTolTextParts and builds the text of a new tolerance.
 * CutDimTolText finds the value by the given rule, then hands the text in front of it to
 * SplitDimTolPrefix and the text behind it to SplitDimTolSuffix, which looks for a fit symbol or
 * degree mark first and for an old tolerance in what follows. Dim_ToleranceStack works apart from
 * the cutting and needs nothing but its arguments; Dim_BuildToleranceText fetches the two height
 * factors for it. No state is kept between calls.
 */
#include "dimtol_text.h"

#include <algorithm>
#include <cwctype>
#include <string>

#include "dim_helpers.h"
#include "tvx_dimprops.h"
#include "tvx_settings.h"

namespace {

using std::wstring;

wstring W(const CString& s) {
  return wstring(static_cast<const TCHAR*>(s));
}

wstring Upper(wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

bool IsNumberStart(wchar_t c) {
  return (c >= L'0' && c <= L'9') || c == L'.';
}

// The longest plain number starting at `at` (grown one character at a time); its length.
size_t PlainNumberLength(const wstring& s, size_t at) {
  // Growing by one character finds the longest number because the start of a plain number is
  // itself plain: "1.2.3" stops at length 3, where the second point fails.
  size_t length = 0;
  while (at + length < s.size() && Dim_IsPlainNumber(s.substr(at, length + 1).c_str())) ++length;
  return length;
}

// The code segments at the end of `head` move to the front of the tolerance; the rest is in front.
void MoveTrailingCodes(const wstring& head, wstring& tolerance, CString& before) {
  // Without braces, a code directly in front of the tolerance formats the tolerance and has to go
  // with it. Taking codes from the back and prepending them keeps their order: head " A\H0.7x;"
  // and tolerance "±0.1" become " A" and "\H0.7x;±0.1".
  std::vector<MTextSegment> segments = SplitMTextCodes(head.c_str());
  while (!segments.empty() && segments.back().isCode) {
    tolerance = W(segments.back().text) + tolerance;
    segments.pop_back();
  }
  wstring rest;
  for (const MTextSegment& s : segments) rest += W(s.text);
  before = rest.c_str();
}

// The last "{" of the head when it is not escaped; npos otherwise.
size_t OpeningBrace(const wstring& head) {
  size_t b = head.rfind(L'{');
  if (b == wstring::npos) return b;
  // In MTEXT "\{" is a literal brace and opens no group.
  if (b > 0 && head[b - 1] == L'\\') return wstring::npos;
  return b;
}

}  // namespace

bool Dim_IsPlainNumber(const TCHAR* text) {
  if (!text || !text[0]) return false;
  int points = 0;
  for (const TCHAR* c = text; *c; ++c) {
    if (*c == L'.') {
      if (++points > 1) return false;
    } else if (*c < L'0' || *c > L'9') {
      return false;
    }
  }
  return true;
}

int FindMTextAlignCode(const CString& text, bool fromEnd) {
  wstring s = W(text);
  int found = -1;
  // A "\A" with another digit or without its ";" is passed over. With fromEnd, later hits
  // overwrite `found`, so the last one remains.
  for (size_t at = s.find(L"\\A"); at != wstring::npos; at = s.find(L"\\A", at + 1)) {
    wstring code = Upper(s.substr(at, 4));
    if (code == L"\\A0;" || code == L"\\A1;" || code == L"\\A2;") {
      found = static_cast<int>(at);
      if (!fromEnd) return found;
    }
  }
  return found;
}

std::vector<MTextSegment> SplitMTextCodes(const CString& text) {
  // A "\S" stack is not in this list, so it stays in the plain text, where SplitAtOldTolerance can
  // still find it after FindFirstPlainNumber.
  static const wchar_t* const kCodes[] = {L"\\C", L"\\F", L"\\H", L"\\T", L"\\Q", L"\\W", L"\\A"};
  std::vector<MTextSegment> out;
  wstring rest = W(text);
  while (!rest.empty()) {
    wstring upper = Upper(rest);
    size_t best = wstring::npos;
    for (const wchar_t* code : kCodes) {
      size_t at = upper.find(code);
      // A code needs a ";" somewhere behind it, otherwise it stays plain text. The leftmost one
      // wins whatever its place in kCodes. Upper works character by character, so a position in
      // `upper` is also valid in `rest`.
      if (at != wstring::npos && upper.find(L';', at + 2) != wstring::npos && at < best) best = at;
    }
    if (best == wstring::npos) {
      out.push_back({false, rest.c_str()});
      break;
    }
    if (best > 0) out.push_back({false, rest.substr(0, best).c_str()});
    size_t end = rest.find(L';', best + 2);
    out.push_back({true, rest.substr(best, end - best + 1).c_str()});
    rest = rest.substr(end + 1);
  }
  return out;
}

bool FindFirstPlainNumber(const CString& text, CString& before, CString& number, CString& after) {
  std::vector<MTextSegment> segments = SplitMTextCodes(text);
  wstring head;
  for (size_t i = 0; i < segments.size(); ++i) {
    // Digits inside a code are no value: the 1 of "\A1;" must not be taken. Code segments go into
    // neither `before` nor `after`, and a number ends where its segment ends.
    if (segments[i].isCode) continue;
    wstring s = W(segments[i].text);
    for (size_t at = 0; at < s.size(); ++at) {
      if (!IsNumberStart(s[at])) continue;
      size_t length = PlainNumberLength(s, at);
      wstring tail = s.substr(at + length);
      for (size_t j = i + 1; j < segments.size(); ++j)
        if (!segments[j].isCode) tail += W(segments[j].text);
      before = (head + s.substr(0, at)).c_str();
      number = s.substr(at, length).c_str();
      after = tail.c_str();
      return true;
    }
    head += s;
  }
  return false;
}

void SplitDimTolPrefix(const CString& prefix, DimTolTextParts& parts) {
  // The last alignment code is the one cut out. "\A0;x\A1;φ" gives prefixHead "\A0;x", alignCode
  // "\A1;", prefixTail "φ" and hasEarlierAlign true.
  int at = FindMTextAlignCode(prefix, true);
  if (at < 0) {
    parts.prefixTail = prefix;
    return;
  }
  parts.prefixHead = prefix.Left(at);
  parts.alignCode = prefix.Mid(at, 4);
  parts.prefixTail = prefix.Mid(at + 4);
  parts.hasEarlierAlign = FindMTextAlignCode(parts.prefixHead, false) >= 0;
}

void SplitAtFitOrAngle(const CString& suffix, const CStringArray& shaft, const CStringArray& hole,
                       CString& valueTail, CString& oldFit, CString& rest) {
  wstring s = W(suffix);
  size_t best = wstring::npos;
  wstring fit;
  for (const CStringArray* list : {&shaft, &hole}) {
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
      wstring entry = W(list->GetAt(i));
      if (entry.empty()) continue;
      size_t at = s.find(entry);
      // The symbol nearest to the value wins, whatever its place in the lists. The search is
      // case-sensitive, so an entry "h7" does not match "H7". With only "H7" listed, " H7 A" gives
      // valueTail " ", oldFit "H7" and rest " A".
      if (at != wstring::npos && (best == wstring::npos || at < best)) {
        best = at;
        fit = entry;
      }
    }
  }
  if (best != wstring::npos) {
    valueTail = s.substr(0, best).c_str();
    oldFit = fit.c_str();
    rest = s.substr(best + fit.size()).c_str();
    return;
  }
  // Without a fit symbol, the degree mark stays with the value: "%%d±1" becomes valueTail "%%d"
  // and rest "±1".
  for (const wchar_t* mark : {L"%%d", L"°"}) {
    size_t at = s.find(mark);
    if (at == wstring::npos) continue;
    size_t end = at + wcslen(mark);
    valueTail = s.substr(0, end).c_str();
    rest = s.substr(end).c_str();
    return;
  }
  rest = suffix;
}

bool CutSymmetricTolerance(const CString& rest, const TCHAR* marker, CString& beforeTolerance,
                           CString& oldTolerance, CString& afterTolerance) {
  wstring s = W(rest);
  size_t m = s.find(marker);
  if (m == wstring::npos) return false;
  size_t e = m + wcslen(marker);
  size_t length = PlainNumberLength(s, e);
  // One character behind the marker always belongs to the tolerance.
  size_t g = length ? e + length - 1 : e;
  size_t close = s.find(L'}', std::min(g, s.size()));
  wstring head = s.substr(0, m);
  // A group is taken whole when its brace closes directly behind the number. In "{\H0.7x;±0.1}"
  // the marker is at 8, the number has length 3, g is 11 and the brace is at 12, so the old
  // tolerance runs from "{" to "}".
  size_t b = OpeningBrace(head);
  if (close != wstring::npos && close == g + 1 && b != wstring::npos) {
    beforeTolerance = head.substr(0, b).c_str();
    oldTolerance = (head.substr(b) + s.substr(m, close - m + 1)).c_str();
    afterTolerance = s.substr(close + 1).c_str();
    return true;
  }
  // With the marker at the very end, g lies behind the text and is held to the last character:
  // "A±" gives the tolerance "±".
  size_t last = std::min(g, s.size() - 1);
  wstring tolerance = s.substr(m, last - m + 1);
  afterTolerance = s.substr(last + 1).c_str();
  MoveTrailingCodes(head, tolerance, beforeTolerance);
  oldTolerance = tolerance.c_str();
  return true;
}

bool CutStackTolerance(const CString& rest, CString& beforeTolerance, CString& oldTolerance,
                       CString& afterTolerance) {
  wstring s = W(rest);
  size_t h = s.find(L"\\S");
  if (h == wstring::npos) return false;
  size_t l = s.find(L';', h);
  if (l == wstring::npos) return false;
  wstring content = s.substr(h + 2, l - h - 2);
  size_t caret = content.find(L'^');
  // A stack without "^", such as the fraction "\S1/2;", or with nothing on one side of it is no
  // tolerance. No output has been written yet, so SplitAtOldTolerance can go on to its next
  // marker.
  if (caret == wstring::npos || caret == 0 || caret + 1 >= content.size()) return false;
  wstring head = s.substr(0, h);
  size_t b = OpeningBrace(head);
  size_t close = s.find(L'}', l);
  if (close != wstring::npos && close == l + 1 && b != wstring::npos) {
    beforeTolerance = head.substr(0, b).c_str();
    oldTolerance = (head.substr(b) + s.substr(h, close - h + 1)).c_str();
    afterTolerance = s.substr(close + 1).c_str();
    return true;
  }
  wstring tolerance = s.substr(h, l - h + 1);
  afterTolerance = s.substr(l + 1).c_str();
  MoveTrailingCodes(head, tolerance, beforeTolerance);
  oldTolerance = tolerance.c_str();
  return true;
}

void SplitAtOldTolerance(const CString& rest, CString& beforeTolerance, CString& oldTolerance,
                         CString& afterTolerance) {
  static const wchar_t* const kMarkers[] = {L"\\S", L"%%p", L"%%P", L"±"};
  wstring s = W(rest);
  std::vector<std::pair<size_t, const wchar_t*>> found;
  for (const wchar_t* marker : kMarkers) {
    size_t at = s.find(marker);
    if (at != wstring::npos) found.emplace_back(at, marker);
  }
  // The leftmost marker is tried first, with one candidate per marker. In "\S1/2; ±0.1" the
  // fraction is refused and the "±" behind it is cut.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [at, marker] : found) {
    bool recognised = wcscmp(marker, L"\\S") == 0
                          ? CutStackTolerance(rest, beforeTolerance, oldTolerance, afterTolerance)
                          : CutSymmetricTolerance(rest, marker, beforeTolerance, oldTolerance, afterTolerance);
    if (recognised) return;
  }
  // When no marker yields a tolerance, the text is kept whole, so nothing of it is lost.
  afterTolerance = rest;
}

void SplitDimTolSuffix(const CString& suffix, const CStringArray& shaft, const CStringArray& hole,
                       DimTolTextParts& parts) {
  CString rest;
  // The order matters: the tolerance is sought only in the text left behind the fit symbol or
  // degree mark.
  SplitAtFitOrAngle(suffix, shaft, hole, parts.valueTail, parts.oldFit, rest);
  SplitAtOldTolerance(rest, parts.beforeTolerance, parts.oldTolerance, parts.afterTolerance);
}

void CutDimTolText(const TCHAR* text, int rule, const CStringArray& shaft, const CStringArray& hole,
                   DimTolTextParts& parts) {
  // The branches below fill only some of the members, so pieces of an earlier text have to be
  // cleared first.
  parts = DimTolTextParts();
  CString t(text ? text : L"");
  if (rule == kDimTolMeasured) {
    if (t.IsEmpty() || t.CompareNoCase(L"<>") == 0) {
      parts.value = L"<>";
      return;
    }
    int at = t.Find(L"<>");
    if (at >= 0) {
      parts.value = L"<>";
      // With "H7" as the only listed symbol, "\A1;<>H7±0.1" gives alignCode "\A1;", value "<>",
      // oldFit "H7" and oldTolerance "±0.1".
      SplitDimTolPrefix(t.Left(at), parts);
      SplitDimTolSuffix(t.Mid(at + 2), shaft, hole, parts);
      return;
    }
    // Dimension text without "<>" is handled as typed text, and its first plain number becomes the
    // value.
    rule = kDimTolFixed;
  }
  if (rule == kDimTolText) {
    parts.value = t;
    return;
  }
  CString before, number, after;
  bool found;
  if (rule == kDimTolChamfer) {
    CString chamfer;
    found = Tvx_SplitChamferText(t, &before, &chamfer, &after);
    if (found) {
      // The first character of the chamfer piece is replaced by a "C" at the end of the front
      // text, so "C2" leaves the value 2.
      before += L"C";
      number = chamfer.Mid(1);
    }
  } else {
    found = FindFirstPlainNumber(t, before, number, after);
  }
  if (!found) {
    // Without a number, value stays empty, but the text is still split at its last alignment code.
    SplitDimTolPrefix(t, parts);
    return;
  }
  parts.value = number;
  SplitDimTolPrefix(before, parts);
  SplitDimTolSuffix(after, shaft, hole, parts);
}

// ---- The tolerance stack ----

namespace {

int Decimals(const wstring& text) {
  // "0.025" has 5 characters and its point at 1, which gives 5 - 1 - 1 = 3 decimals.
  size_t point = text.rfind(L'.');
  return point == wstring::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// Deviations are kept to 79 characters, as the buffers they are written from.
constexpr size_t kMaxDeviation = 79;

void PadTo(wstring& text, int decimals) {
  int missing = decimals - Decimals(text);
  if (missing <= 0) return;
  // The point must come before the zeros: "5" padded to two decimals is "5.00", while bare zeros
  // would make it 500.
  if (text.find(L'.') == wstring::npos) text += L'.';
  while (missing-- > 0 && text.size() < kMaxDeviation) text += L'0';
}

}  // namespace

CString Dim_ToleranceStack(const TCHAR* upper, const TCHAR* lower, int mode, int minDecimals,
                           const TCHAR* plusMinusFactor, const TCHAR* stackFactor) {
  wstring u = upper ? upper : L"", l = lower ? lower : L"";
  // The texts are compared as given, before the mode changes them: "0.1" and "0.10" differ here
  // and go on to the stack.
  if (u == l) return (L"{\\H" + wstring(plusMinusFactor) + L"x;±" + u + L"}").c_str();
  if (mode == 1) {
    CString cu(u.c_str()), cl(l.c_str());
    Tvx_TrimZeros(cu);
    Tvx_TrimZeros(cl);
    u = W(cu);
    l = W(cl);
  } else if (mode == 0) {
    // "0.02" and "0.1" with minDecimals 0 give a width of 2, so the lower text becomes "0.10".
    int most = std::max({minDecimals, Decimals(u), Decimals(l)});
    PadTo(u, most);
    PadTo(l, most);
  }
  wstring out = L"{\\H" + wstring(stackFactor) + L"x;\\S";
  auto withoutSign = [](const wstring& t) {
    return !t.empty() && (t[0] == L'+' || t[0] == L'-') ? t.substr(1) : t;
  };
  // A zero gets a blank where the other text has its sign: "0.021" and "0" in mode 0 give "+0.021^
  // 0.000". A negative lower text lies above the nominal size, so "-0.007" comes out as "^+0.007".
  if (wcstod(u.c_str(), nullptr) == 0.0)
    out += L" " + withoutSign(u);
  else
    out += (!u.empty() && (u[0] == L'+' || u[0] == L'-') ? L"" : L"+") + u;
  // The lower text is read as DIMTM: a positive value lies below the nominal size.
  if (wcstod(l.c_str(), nullptr) == 0.0)
    out += L"^ " + l;
  else if (!l.empty() && l[0] == L'-')
    out += L"^+" + l.substr(1);
  else
    out += L"^-" + withoutSign(l);
  out += L";}";
  return out.c_str();
}

void Dim_BuildToleranceText(TCHAR* out, const TCHAR* upper, const TCHAR* lower, int mode, int minDecimals) {
  if (!out) return;
  TCHAR plusMinus[256] = L"", stack[80] = L"";
  Tvx_GetCfgCmnStr(L"TvxDIMTFACPLMI", plusMinus, L"");
  resbuf rb{};
  double tfac = 1.0;
  // If DIMTFAC cannot be read as a real, the factor stays 1.
  if (acedGetVar(L"DIMTFAC", &rb) == RTNORM && rb.restype == RTREAL) tfac = rb.resval.rreal;
  acdbRToS(tfac, -1, 10, stack);
  CString text = Dim_ToleranceStack(upper, lower, mode, minDecimals, plusMinus, stack);
  // wcsncpy writes no terminator when the text fills all 255 characters, so the last cell is set
  // by hand. A longer text is cut there.
  wcsncpy(out, text, 255);
  out[255] = 0;
}
