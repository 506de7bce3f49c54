// The conversion dialog "ﾌｧｲﾙ変換" (template 102): the rule tree of the ten sections, rule files
// loaded and saved, the default rule file, the block handling and the start of a conversion; and
// the rule-file open and save dialogs (templates 104 and 105).
#pragma once

#include "host.h"
#include "tvx_dpi.h"

class CCnvDlg;

class CMyTree : public CTreeCtrl {
 public:
  CCnvDlg* m_pOwner = nullptr;
  CImageList m_images;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
};

class CCnvDlg : public CDialog {
 public:
  enum { IDD = 102 };
  explicit CCnvDlg(CWnd* parent);
  ~CCnvDlg() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void PostNcDestroy() override;
  void OnCancel() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;

  // Item data: section (bits 24-31), level (16-23), kind (12-15), sense (8-11), property (0-7).
  static DWORD MakeData(int section, int level, int kind, int sense, int property);
  static int DataSection(DWORD d) { return static_cast<int>((d >> 24) & 0xFF); }
  static int DataLevel(DWORD d) { return static_cast<int>((d >> 16) & 0xFF); }
  static int DataKind(DWORD d) { return static_cast<int>((d >> 12) & 0xF); }
  static int DataSense(DWORD d) { return static_cast<int>((d >> 8) & 0xF); }
  static int DataProperty(DWORD d) { return static_cast<int>(d & 0xFF); }
  void SetItemFields(HTREEITEM item, int section, int level, int kind, int sense, int property);
  int ItemSection(HTREEITEM item) { return DataSection(ItemData(item)); }
  int ItemLevel(HTREEITEM item) { return DataLevel(ItemData(item)); }
  int ItemKind(HTREEITEM item) { return DataKind(ItemData(item)); }
  int ItemSense(HTREEITEM item) { return DataSense(ItemData(item)); }
  int ItemProperty(HTREEITEM item) { return DataProperty(ItemData(item)); }
  DWORD ItemData(HTREEITEM item) { return item ? static_cast<DWORD>(m_tree.GetItemData(item)) : 0; }

  int LoadRuleFile(const CString& name);
  int SaveRuleFile(const TCHAR* workName);
  void SaveLastFileRecord(const TCHAR* name);
  void OpenRuleFile();
  HTREEITEM SectionItem(int section);

  // Entry operations of the condition and result dialogs; they act on the selected item.
  void PutPropertyEntry(int property, int kind, const CString& value);
  void PutDimVarEntry(int kind, const CString& variable, const CString& value);
  void PutLayerEntry(const CString& layer, const CString& colour, const CString& linetype);
  void PutLinetypeEntry(const CString& file, const CString& linetype);
  void PutFontEntry(const CString& style, const CString& font, const CString& bigFont);
  void PutArrowEntry(const CString& arrow);

  // The context menu of the selected item, loaded into `menu` with its greying and removals; null
  // for nothing or the root.
  CMenu* PrepareItemMenu(CMenu& menu);
  void ShowItemMenu(CPoint screen);
  void InvertCondition();
  void MoveItem(bool up);
  HTREEITEM CopyTreeItem(HTREEITEM item, HTREEITEM parent, HTREEITEM after);
  void CopyToDimSection();
  void RemoveSameDimEntries(HTREEITEM dimSection, const CString& text);
  // The tree's buttons and menu commands; false for a command of another kind.
  bool OnTreeCommand(UINT id);
  // The value dialog of slot 0 for a new entry (empty text) or the entry of that text.
  void OpenValueDialog(int section, int property, int kind, const CString& text);
  // The dimension variable dialog of slot 4 (kind 1 condition, 2 result, 3 an entry of section 5).
  void OpenDimDialog(int kind, int listAll, const CString& text);
  // The dialog of a list section's entry (new with an empty text).
  void OpenSectionDialog(int section, const CString& text);

  CMyTree m_tree;
  bool m_bInitialising = true;
  CSize m_minTrack;
  int m_nOutcome = 0;
  CWnd* m_pSlots[6] = {};
  CString m_strCfgFolder;
  CString m_strRuleFile;
  CString m_strRemarks;
  int m_nDefault = 0;
  int m_nBlockMode = 0;
  CWnd* m_pParent = nullptr;
  HICON m_hSmallIcon = nullptr;
  CTvxDlgFont m_font;

 private:
  CRect ChildRect(UINT id);
  HTREEITEM AddItem(HTREEITEM parent, const CString& text, int image, DWORD data);
  void StartConversion(int outcome);
  void WriteSection(FILE* file, int section, HTREEITEM sectionItem);
  bool HasChildOfKind(HTREEITEM parent, int kind);
  HTREEITEM InsertInSetting(HTREEITEM setting, const CString& text, int kind);
  void PutSectionEntry(int section, int property, const CString& text);
  void DeleteSelectedEntry(UINT command);
};

// The rule-file open dialog (template 104) and save dialog (template 105).
class CRuleFileDlg : public CDialog {
 public:
  CRuleFileDlg(bool save, const CString& folder, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void FillList();

  bool m_bSave;
  CString m_strFolder;
  CString m_strFileName;
  CString m_strRemarks;
  CStringArray m_aNames, m_aRemarks;
  int m_nSortOrder = 1;

 private:
  UINT ListId() const { return m_bSave ? 1304 : 1303; }
  CListCtrl* List() { return static_cast<CListCtrl*>(GetDlgItem(ListId())); }
  void ShowChoice(const CString& name, const CString& remarks);
  void DeleteChosen();
};

// The condition inversion's text: "以外" put before the marker ("のとき" or "かつ") for sense 1,
// the two characters before it taken away for sense 2.
CString CnvToggleNegation(const CString& text, int sense);
// The context menus 122 to 125, 132 and 141.
void Tvx_RegisterCnvMenus(const std::wstring& module);
// Registers the module's dialog templates and menus (once).
void Tvx_EnsureCnvTemplates();
HINSTANCE Tvx_CnvInstance();
// "RULE" -> "RULE.cvt"; ".cvt" and ".CVT" stay.
CString CnvRuleFileName(const CString& typed);
