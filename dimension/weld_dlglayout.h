// What the welding dialog shows of one side for a symbol, per standard edition: one layout object
// per edition (CWeldGUICtrl and its five classes). They show and label a side's fields, apply a
// palette choice to both sides, carry the symbols over to another edition, fill the contour and
// finish lists and read a side's visible fields back into its record.
#pragma once

#include "weld_buttons.h"
#include "weld_info.h"

// The 41 fields of one side, in the order HideSide knows them.
enum WeldSideField {
  kFinishCombo, kFinishLabel, kContourCombo, kContourLabel, kAngleEdit, kAngleLabel, kDegreeMark, kGapEdit,
  kGapLabel, kGapParen, kDepthEdit, kDepthLabel, kSizeEdit, kSizeLabel, kSizeParen, kLengthEdit, kLengthLabel,
  kCountEdit, kCountLabel, kPitchEdit, kPitchLabel, kOpenParen, kPitchParen, kCloseParen, kPartialCheck,
  kFilletAddSwitch, kFilletAddLabel, kAddDepthEdit, kAddDepthLabel, kAddSizeEdit, kAddSizeLabel, kAddSizeParen,
  kAddLengthEdit, kAddLengthLabel, kAddCountEdit, kAddCountLabel, kAddPitchEdit, kAddPitchLabel, kAddOpenParen,
  kAddPitchParen, kAddCloseParen, kWeldSideFieldCount
};

// The control id of a field on the upper (side 1) or lower (side 0) side of dialog 428.
int Weld_FieldId(WeldSideField field, int side);
constexpr int kWeldStaggerMarkId = 20172;
inline int Weld_IdLineToggleId(int side) {
  return side ? 20120 : 20081;
}
inline int Weld_SymbolButtonId(int side) {
  return side ? 20119 : 20080;
}

struct CWeldSideControls {
  CWnd* field[kWeldSideFieldCount] = {};
  CComboBox* FinishCombo = nullptr;
  CComboBoxEx* ContourCombo = nullptr;
  CButton* PartialCheck = nullptr;
  CWeldSwitchingButton* FilletAddSwitch = nullptr;
  CWnd* StaggerMark = nullptr;
  CTvxBtn* IdLineToggle = nullptr;
  CWeldSymButton* SymbolButton = nullptr;
  CRect HomeRect, ShiftedRect;
};

// The dialog through which a layout object reaches a side's controls.
class CWeldSideHost {
 public:
  virtual ~CWeldSideHost() = default;
  virtual CWeldSideControls GetSideControls(int side) = 0;
};

class CWeldGUICtrl {
 public:
  CWeldGUICtrl(int code, CWeldSideHost* owner, UINT contourBitmap, const TCHAR* const* contours, int contourCount,
               const TCHAR* const* finishes);
  virtual ~CWeldGUICtrl();
  CWeldGUICtrl(const CWeldGUICtrl&) = delete;
  CWeldGUICtrl& operator=(const CWeldGUICtrl&) = delete;

  virtual const WeldSymbolEntry* GetSymbolTable() const { return nullptr; }
  virtual int GetSymbolCount() const { return 0; }
  virtual void ApplySelection(const WeldSymbolEntry& entry, int side, int clicked, int opposite);
  virtual void LayoutSide(int number, int side);
  virtual void MapSymbols(const CWeldGUICtrl* previous, int upper, int lower, int& outUpper, int& outLower);
  virtual bool HasClosedNote() const { return false; }
  virtual void ReadSide(CWeldSideInfo* record, int side);
  virtual void SetAddLabels(CWeldSideControls& c);

  int EditionCode() const { return m_nCode; }
  bool IsInTable(int number) const;
  void HideSide(CWeldSideControls& c);
  void FillFinishCombos(CComboBox* upper, CComboBox* lower);
  void FillContourCombos(CComboBoxEx* upper, CComboBoxEx* lower);
  void LoadSymbolButtons(CWeldSymButton* upper, CWeldSymButton* lower);
  CString ReadFinish(CComboBox* combo) const;
  CString ReadContour(CComboBoxEx* combo) const;
  void ReadFinish(CComboBox* upper, CComboBox* lower, CString& outUpper, CString& outLower) const;
  void ReadContour(CComboBoxEx* upper, CComboBoxEx* lower, CString& outUpper, CString& outLower) const;
  void SelectFinish(CComboBox* combo, const TCHAR* code);
  void SelectContour(CComboBoxEx* combo, const TCHAR* name);
  int ContourCount() const { return m_nContours; }

 protected:
  // The form of a symbol number in this edition, null for none.
  virtual const struct WeldForm* FormOf(int number) const;
  void ShowForm(CWeldSideControls& c, const struct WeldForm& form);

  int m_nCode;
  CWeldSideHost* m_pOwner;
  CImageList m_images;
  const TCHAR* const* m_contours;
  int m_nContours;
  const TCHAR* const* m_finishes;
  int m_nFinishes = 5;
};

class CWeldGUI1981Ctrl : public CWeldGUICtrl {
 public:
  explicit CWeldGUI1981Ctrl(CWeldSideHost* owner);
  ~CWeldGUI1981Ctrl() override;
  const WeldSymbolEntry* GetSymbolTable() const override;
  int GetSymbolCount() const override;
  void ApplySelection(const WeldSymbolEntry& entry, int side, int clicked, int opposite) override;
  void MapSymbols(const CWeldGUICtrl* previous, int upper, int lower, int& outUpper, int& outLower) override;
};

class CWeldGUI1987Ctrl : public CWeldGUICtrl {
 public:
  explicit CWeldGUI1987Ctrl(CWeldSideHost* owner);
  ~CWeldGUI1987Ctrl() override;
  const WeldSymbolEntry* GetSymbolTable() const override;
  int GetSymbolCount() const override;
  void ApplySelection(const WeldSymbolEntry& entry, int side, int clicked, int opposite) override;
  void MapSymbols(const CWeldGUICtrl* previous, int upper, int lower, int& outUpper, int& outLower) override;

 protected:
  const struct WeldForm* FormOf(int number) const override;
};

class CWeldGUI2000Ctrl : public CWeldGUICtrl {
 public:
  explicit CWeldGUI2000Ctrl(CWeldSideHost* owner);
  ~CWeldGUI2000Ctrl() override;
  const WeldSymbolEntry* GetSymbolTable() const override;
  int GetSymbolCount() const override;
  void ApplySelection(const WeldSymbolEntry& entry, int side, int clicked, int opposite) override;
  void MapSymbols(const CWeldGUICtrl* previous, int upper, int lower, int& outUpper, int& outLower) override;

 protected:
  const struct WeldForm* FormOf(int number) const override;
};

class CWeldGUIISO2000Ctrl : public CWeldGUICtrl {
 public:
  explicit CWeldGUIISO2000Ctrl(CWeldSideHost* owner);
  ~CWeldGUIISO2000Ctrl() override;
  const WeldSymbolEntry* GetSymbolTable() const override;
  int GetSymbolCount() const override;
  void ApplySelection(const WeldSymbolEntry& entry, int side, int clicked, int opposite) override;
  void LayoutSide(int number, int side) override;
  void MapSymbols(const CWeldGUICtrl* previous, int upper, int lower, int& outUpper, int& outLower) override;
  bool HasClosedNote() const override { return true; }
  void SetAddLabels(CWeldSideControls& c) override;

 protected:
  const struct WeldForm* FormOf(int number) const override;
};

class CWeldGUI2010Ctrl : public CWeldGUICtrl {
 public:
  explicit CWeldGUI2010Ctrl(CWeldSideHost* owner);
  ~CWeldGUI2010Ctrl() override;
  const WeldSymbolEntry* GetSymbolTable() const override;
  int GetSymbolCount() const override;
  void ApplySelection(const WeldSymbolEntry& entry, int side, int clicked, int opposite) override;
  void MapSymbols(const CWeldGUICtrl* previous, int upper, int lower, int& outUpper, int& outLower) override;
  bool HasClosedNote() const override { return true; }
  void SetAddLabels(CWeldSideControls& c) override;

 protected:
  const struct WeldForm* FormOf(int number) const override;
};

// The window's text when it exists and is visible, else an empty text.
CString Tvx_GetVisibleText(CWnd* window);
