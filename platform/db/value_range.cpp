#include "db/value_range.h"

#include <cwchar>

#include "db/dbsymtb.h"

namespace {
enum class Sign { kAny, kPositive, kNonNegative };

struct Range {
  const wchar_t* name;  // without "$"
  Sign sign;
};

// The variables the host holds to a sign; every other real only to being finite.
const Range kRanges[] = {
    {L"DIMSCALE", Sign::kNonNegative}, {L"DIMASZ", Sign::kNonNegative}, {L"DIMTXT", Sign::kPositive},
    {L"DIMEXE", Sign::kNonNegative},   {L"DIMEXO", Sign::kNonNegative}, {L"DIMDLI", Sign::kNonNegative},
    {L"DIMTSZ", Sign::kNonNegative},   {L"DIMTFAC", Sign::kPositive},   {L"DIMFXL", Sign::kNonNegative},
    {L"LTSCALE", Sign::kPositive},     {L"CELTSCALE", Sign::kPositive}, {L"TEXTSIZE", Sign::kPositive},
    {L"PLINEWID", Sign::kNonNegative}, {L"TRACEWID", Sign::kNonNegative},
};

Sign SignOf(const wchar_t* name) {
  if (*name == L'$') ++name;
  for (const Range& r : kRanges)
    if (std::wcscmp(r.name, name) == 0) return r.sign;
  return Sign::kAny;
}

bool Accepted(const wchar_t* name, const TvxDxfItem& v) {
  switch (v.kind) {
    case TvxDxfItem::kReal:
      switch (SignOf(name)) {
        case Sign::kPositive:
          return tvxFinitePositive(v.v[0]);
        case Sign::kNonNegative:
          return tvxFiniteNonNegative(v.v[0]);
        default:
          return tvxFinite(v.v[0]);
      }
    case TvxDxfItem::kPoint2:
      return tvxFinite(v.v[0]) && tvxFinite(v.v[1]);
    case TvxDxfItem::kPoint3:
      return tvxFinite(v.v[0]) && tvxFinite(v.v[1]) && tvxFinite(v.v[2]);
    default:
      return true;
  }
}
}  // namespace

bool tvxHeaderValueAccepted(const std::wstring& key, const TvxDxfItem& value) {
  return Accepted(key.c_str(), value);
}

bool tvxDimVarAccepted(int index, const TvxDxfItem& value) {
  if (index < 0 || index >= kTvxDimCount) return false;
  return Accepted(TvxDimVarSet::nameOf(index), value);
}
