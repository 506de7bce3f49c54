// The Layer View's settings page (template 202): five page buttons on the left, one of the five
// option pages beside them, update and cancel below. The pages show and write the settings record
// the main dialog owns; the record reaches the store only through the main dialog.
#pragma once

#include "host.h"
#include "layerview/lv_controls.h"
#include "tvx_dpi.h"
#include "viewer_widgets.h"

class CLayerViewSetting;

// What every option page shares: the record, the page colour for its labels and buttons, and
// Enter and Escape swallowed.
class CLvOptionPage : public CDialog {
 public:
  void SetSetting(CLayerViewSetting* settings, COLORREF background);
  BOOL Create(UINT templateId, CWnd* parent) override { return CDialog::Create(templateId, parent); }
  virtual void LoadFromSetting() = 0;
  virtual void SaveToSetting() = 0;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  void OnDestroy() override;
  virtual UINT TemplateId() const = 0;
  bool IsChecked(UINT id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void Check(UINT id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
  void Enable(UINT id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
  }
  int Selection(UINT id) const { return static_cast<int>(SendDlgItemMessage(id, CB_GETCURSEL)); }
  // A value outside the list leaves the list without a selection.
  void Select(UINT id, int value);

  CLayerViewSetting* m_settings = nullptr;
  COLORREF m_background = RGB(235, 224, 228);
  CBrush m_brush;
  CArray<CTvxColorControl*, CTvxColorControl*> m_coloured;

 private:
  CTvxDlgFont m_font;
};

class CMouseOptionDlg : public CLvOptionPage {
 public:
  static constexpr UINT IDD = 214;
  void LoadFromSetting() override;
  void SaveToSetting() override;

 protected:
  UINT TemplateId() const override { return IDD; }
};

class CViewOptionDlg : public CLvOptionPage {
 public:
  static constexpr UINT IDD = 227;
  enum : UINT { kExcludedEdit = 1446, kExcludedList = 1447, kAdd = 1448, kRemove = 1449 };
  void LoadFromSetting() override;
  void SaveToSetting() override;
  void OnAdd();
  void OnRemove();
  // A label edit ended: the new text when it is a valid name, else the message and the old text.
  bool OnEndLabelEdit(int item, const wchar_t* text);
  CString ItemText(int item) const;
  int ItemCount() const;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  UINT TemplateId() const override { return IDD; }

 private:
  void InvalidNameMessage();
  void AppendItem(const CString& name);
  CListCtrl m_list;
};

class CInfoOptionDlg : public CLvOptionPage {
 public:
  static constexpr UINT IDD = 229;
  void LoadFromSetting() override;
  void SaveToSetting() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  UINT TemplateId() const override { return IDD; }

 private:
  void EnableBoxes(bool on);
};

class CNewLayerOptionDlg : public CLvOptionPage {
 public:
  static constexpr UINT IDD = 230;
  static constexpr UINT kFormat = 1397;
  void LoadFromSetting() override;
  void SaveToSetting() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  UINT TemplateId() const override { return IDD; }
};

class CGroupOptionDlg : public CLvOptionPage {
 public:
  static constexpr UINT IDD = 231;
  void LoadFromSetting() override;
  void SaveToSetting() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  UINT TemplateId() const override { return IDD; }
};

class CLayerViewSettingDlg : public CDialog {
 public:
  static constexpr UINT IDD = 202;
  enum : UINT {
    kMouseButton = 1360,
    kViewButton = 1361,
    kInfoButton = 1362,
    kNewLayerButton = 1364,
    kGroupButton = 1365,
    kIcon = 1366,
    kTitle = 1367,
    kFrame = 1302,
    kUpdate = 1368,
    kCancel = 1369,
  };
  static constexpr COLORREF kDialogColor = RGB(255, 244, 248);
  static constexpr COLORREF kPageColor = RGB(235, 224, 228);

  CLayerViewSettingDlg();
  ~CLayerViewSettingDlg() override;

  void SetSetting(CLayerViewSetting* settings) { m_settings = settings; }
  using CDialog::Create;
  BOOL Create(CWnd* parent) { return CDialog::Create(IDD, parent); }
  void ReloadPages();
  void ShowPage(CLvOptionPage* page);
  void OnUpdate();
  void OnCancel() override;
  BOOL DestroyWindow() override;

  CMouseOptionDlg& MousePage() { return m_mouse; }
  CViewOptionDlg& ViewPage() { return m_view; }
  CInfoOptionDlg& InfoPage() { return m_info; }
  CNewLayerOptionDlg& NewLayerPage() { return m_newLayer; }
  CGroupOptionDlg& GroupPage() { return m_group; }
  TvxRadioButton& PageButton(int i) { return m_buttons[i]; }
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  void OnOK() override {}

 private:
  void UpdateLayout();
  CRect ControlRect(UINT id) const;
  CLvOptionPage* Page(int i);

  CLayerViewSetting* m_settings = nullptr;
  TvxRadioButton m_buttons[5];
  CMouseOptionDlg m_mouse;
  CViewOptionDlg m_view;
  CInfoOptionDlg m_info;
  CNewLayerOptionDlg m_newLayer;
  CGroupOptionDlg m_group;
  CTransparenceStatic m_icon, m_title;
  CBrush m_brush;
  CFont m_titleFont;
  HICON m_updateIcon = nullptr, m_cancelIcon = nullptr;
  int m_rightMargin = 0, m_bottomMargin = 0, m_buttonMargin = 0, m_gap = 0;
  bool m_laidOut = false;
  CTvxDlgFont m_font;
};

// The dialog templates of the settings page and its option pages.
void Tvx_RegisterLayerViewSettingResources();
