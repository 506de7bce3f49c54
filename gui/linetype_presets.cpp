#include "linetype_presets.h"

#include "tvx_layers.h"

namespace {

// Layer "0" is the drawing's own layer: a preset without a layer stands for it.
CString LayerKey(const CString& layer) {
  CString key(layer);
  key.MakeUpper();
  return key == L"0" ? CString() : key;
}

}  // namespace

CString Tvx_LineWeightLabel(const CString& weight) {
  CString upper(weight);
  upper.MakeUpper();
  if (upper == L"BYLAYER") return L"ByL";
  if (upper == L"BYBLOCK") return L"ByB";
  if (upper == L"DEFAULT") return L"Def";
  if (upper == kTvxUnspecified) return L"Non";
  upper.Remove(L'M');
  upper.Remove(L'.');
  upper.Trim();
  return upper;
}

int Tvx_LinePresetLevel(const TvxLinePreset& p, const TvxLineState& cur) {
  const int w = Tvx_LineWeightFromText(p.weight);
  const bool noW = w == -100, noC = p.color < 0, noT = p.linetype.IsEmpty();
  const bool c = p.color == cur.color, t = p.linetype.CompareNoCase(cur.linetype) == 0, wt = w == cur.weight;
  if (c && t && wt) return 7;
  if (noW && c && t) return 6;
  if (noC && t && wt) return 5;
  if (noT && c && wt) return 4;
  if (noW && noC && t) return 3;
  if (noW && noT && c) return 2;
  if (noT && noC && wt) return 1;
  return 0;
}

int Tvx_FindLinePreset(const std::vector<TvxLinePreset>& presets, const TvxLineState& current) {
  const CString layer = LayerKey(current.layer);
  int best = -1, bestLevel = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const CString wanted = pass == 0 ? layer : CString();
    for (size_t i = 0; i < presets.size(); ++i) {
      if (LayerKey(presets[i].layer) != wanted) continue;
      int level = Tvx_LinePresetLevel(presets[i], current);
      if (level == 7) return static_cast<int>(i) + 1;
      if (level > bestLevel) {
        bestLevel = level;
        best = static_cast<int>(i);
      }
    }
  }
  return best < 0 ? 0 : -(best + 1);
}
