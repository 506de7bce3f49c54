/*
 * Fills a combo box with line weights and finds entries by weight. Each entry carries its weight
 * as item data, so look-ups do not parse the shown text. The list is built when the box gets its
 * window and rebuilt when an option changes, through the same Fill.
 */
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
  // Weights are hundredths of a millimetre: 106 splits into 1 and 06 and gives "1.06 mm".
  name.Format(L"%d.%02d mm", weight / 100, weight % 100);
  return name;
}

void CAcUiLineWeightComboBox::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  Fill();
}

void CAcUiLineWeightComboBox::SetUseByLayer(bool on) {
  m_byLayer = on;
  if (m_hWnd) Fill();
}

void CAcUiLineWeightComboBox::SetUseByBlock(bool on) {
  m_byBlock = on;
  if (m_hWnd) Fill();
}

void CAcUiLineWeightComboBox::SetUseDefault(bool on) {
  m_default = on;
  if (m_hWnd) Fill();
}

void CAcUiLineWeightComboBox::Fill() {
  ResetContent();
  if (m_byLayer) SetItemData(AddString(WeightName(kByLayer)), static_cast<DWORD_PTR>(kByLayer));
  if (m_byBlock) SetItemData(AddString(WeightName(kByBlock)), static_cast<DWORD_PTR>(kByBlock));
  if (m_default) {
    int def = 25;
    resbuf value;
    // The weight stays 25 unless the variable can be read and holds a short.
    if (acedGetVar(L"LWDEFAULT", &value) == RTNORM && value.restype == RTSHORT) def = value.resval.rint;
    SetItemData(AddString(L"既定"), static_cast<DWORD_PTR>(def));
  }
  for (int w : StandardWeights()) SetItemData(AddString(WeightName(w)), static_cast<DWORD_PTR>(w));
}

int CAcUiLineWeightComboBox::GetLineWeight(int entry) const {
  if (entry < 0 || entry >= GetCount()) return -3;
  // The signed cast brings the negative ByLayer and ByBlock values back intact.
  return static_cast<int>(static_cast<INT_PTR>(GetItemData(entry)));
}

// The default entry shares its weight with a standard one: in an unsorted box with every option on
// and a default of 25, the search finds entry 2 first and, started after 2, entry 10.
int CAcUiLineWeightComboBox::FindLineWeight(int weight, int after) const {
  for (int i = after + 1; i < GetCount(); ++i)
    if (GetLineWeight(i) == weight) return i;
  return -1;
}
