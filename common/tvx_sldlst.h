// Slide previews of the drawings of a folder. CSldLst is an owner-drawn, fixed-height, multi-column
// list box with strings (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_MULTICOLUMN) that lists the
// drawings (".dwg") of one folder and draws each one as its slide (the ".sld" file of the same name)
// above its name. CSlideView is an owner-drawn static control (SS_OWNERDRAW) that shows the slide of
// one drawing. A drawing without a slide shows the module's icon 222 (m_nNoSlideIconId).
#pragma once

#include <memory>
#include <vector>

#include "host.h"
#include "tvx_slide.h"

// The dialog that owns a slide list: the list draws nothing while the owner is setting up. The
// owner sets m_bSettingUp to FALSE at the end of its OnInitDialog.
class CSldLstOwner {
 public:
  BOOL m_bSettingUp = TRUE;
};

class CSldLst : public CListBox {
 public:
  CSldLst() = default;
  ~CSldLst() override;

  void SetOwnerDialog(CSldLstOwner* owner) { m_pOwner = owner; }
  // Lists the folder's drawings (the list box's own sorting decides the order); returns 1.
  int FillFromFolder(const TCHAR* folder);
  // Index 0 to 3 (clamped): 320 x 220, 192 x 140, 128 x 100, 64 x 58 pixels per item.
  void SetThumbSize(int index);
  // Selects in the list the item whose file the full path names; selects nothing for a path
  // outside the folder or a file not listed.
  static void SelectByPath(CSldLst& list, const TCHAR* path);

  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  CSldLstOwner* m_pOwner = nullptr;
  HICON m_hNoSlideIcon = nullptr;
  UINT m_nNoSlideIconId = 222;  // of the current resource module
  int m_nSizeIndex = 3;
  int m_nColumnWidth = 96;
  int m_nItemHeight = 64;
  CString m_strFolder;  // ends in one backslash
  std::vector<std::unique_ptr<CSlide>> m_slides;

 private:
  void FreeSlides();
};

class CSlideView : public CStatic {
 public:
  ~CSlideView() override;
  // Shows the slide beside a drawing (".dwg" replaced by ".sld"); any other path shows nothing.
  void SetDwgFile(const TCHAR* path);
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  CSlide m_slide;
  BOOL m_bSlide = FALSE;
};
