#include "mfc/acui_lineweight.h"

#include "ed/ed.h"

const std::vector<int>& CAcUiLineWeightComboBox::StandardWeights() {
  static const std::vector<int> weights = {0,  5,  9,  13, 15, 18, 20, 25,  30,  35,  40,  50,
                                           53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  return weights;
}

CString CAcUiLineWeightComboBox::WeightName(int weight) {
  if (weight == kByLayer) return L"ByLayer";
  if (weight == kByBlock) return L"ByBlock";
  CString name;
  name.Format(L"%d.%02d mm", weight / 100, weight % 100);
  return name;
}

void CAcUiLineWeightComboBox::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  ResetContent();
  SetItemData(AddString(WeightName(kByLayer)), static_cast<DWORD_PTR>(kByLayer));
  SetItemData(AddString(WeightName(kByBlock)), static_cast<DWORD_PTR>(kByBlock));
  int def = 25;
  resbuf value;
  if (acedGetVar(L"LWDEFAULT", &value) == RTNORM && value.restype == RTSHORT) def = value.resval.rint;
  SetItemData(AddString(L"既定"), static_cast<DWORD_PTR>(def));
  for (int w : StandardWeights()) SetItemData(AddString(WeightName(w)), static_cast<DWORD_PTR>(w));
}

int CAcUiLineWeightComboBox::GetLineWeight(int entry) const {
  if (entry < 0 || entry >= GetCount()) return -3;
  return static_cast<int>(static_cast<INT_PTR>(GetItemData(entry)));
}

int CAcUiLineWeightComboBox::FindLineWeight(int weight, int after) const {
  for (int i = after + 1; i < GetCount(); ++i)
    if (GetLineWeight(i) == weight) return i;
  return -1;
}
