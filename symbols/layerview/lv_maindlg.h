// The window of the Layer View (template 147, menu bar 176): the search and classification strip,
// the prompt line and the list page between them; every change of the drawing is one undo mark of
// the model, with the confirmations of the settings and a dialog-level undo.
#pragma once

#include "CSplitterFrameBar.h"
#include "host.h"
#include "layerview/lv_controls.h"
#include "layerview/lv_listpage.h"
#include "layerview/lv_lists.h"
#include "layerview/lv_propdlg.h"
#include "layerview/lv_setdlg.h"
#include "tvx_dpi.h"
#include "viewer_button.h"

class CLayerViewModel;
class CLayerViewSetting;
class CLayerViewState;

class CMainLayerViewDlg : public CDialog {
 public:
  static constexpr UINT IDD = 147;
  static constexpr UINT kMenu = 176;
  enum : UINT {
    kUndo = 1280,
    kSettings = 1281,
    kClassLabel = 1379,
    kClassCombo = 1378,
    kSearchLabel = 1380,
    kSearchEdit = 1298,
    kSearchButton = 1299,
    kFilterLabel = 1307,
    kFilterCombo = 1300,
    kSeparator = 1297,
    kFrame = 1302,
    kPrompt = 1303,
    kPicture = 1304,
    kSplitter = 1301,
    kSplitLimit = 1305,
    kSizeBox = 1306,
    kClose = 1407,
    kBand1 = 1296,
    kBand2 = 1308,
    kBand3 = 1309,
  };
  // The menu commands.
  enum : UINT {
    kImport = 40057,
    kExport = 40058,
    kExit = 40034,
    kMenuUndo = 57643,
    kMakeCurrent = 40035,
    kMove = 40036,
    kCopy = 40037,
    kPaste = 40038,
    kAddToList = 40063,
    kAddToTarget = 40062,
    kSelectAll = 40087,
    kDeselectAll = 40088,
    kPurge = 40039,
    kShowOnly = 40064,
    kHideOnly = 40065,
    kShow = 40040,
    kHide = 40041,
    kUnlock = 40042,
    kLock = 40043,
    kThaw = 40044,
    kFreeze = 40045,
    kPlot = 40059,
    kNoPlot = 40046,
    kMoreProperties = 40047,
    kAllEntities = 40066,
    kPartial = 40048,
    kFirstOperation = 40049,
    kLastOperation = 40055,
    kAbout = 40056,
  };

  explicit CMainLayerViewDlg(CLayerViewSetting* settings, CWnd* parent = nullptr);
  ~CMainLayerViewDlg() override;

  void SetModel(CLayerViewModel* model) { m_model = model; }
  void SetPrompt(const CString& text, int kind);
  bool Confirm(int bit);
  void ShowCurrentLayerFreezeError();
  // The properties page over the list page, for the pane's single layer (none: a new layer).
  void OpenLayerProperties(CLayerViewDlg* pane);
  void OpenSettings();
  // A page closed: 3 a new layer to create, 2 a layer changed, -1 its change failed, 1 cancelled,
  // 0 the settings page's update.
  void OnPageClosed(int kind);
  void SaveState();
  void StoreViewState();
  void SaveStateAndClose();
  // Code 1 .. 8: stored in the view state, then the dialog ends for the operation.
  void RunCadOperation(int code);
  void ApplyFilter(bool refresh = true);
  bool PaneMatchesFilter(const CLayerViewDlg* pane) const;
  bool IsGroupClassification() const;
  void ResetSearchAndFilter();
  void ApplySettings();
  void DialogUndo();
  // Whether the menu rules leave the command enabled.
  bool IsCommandEnabled(UINT id) const;

  CLayerViewListDlg& ListPage() { return m_listPage; }
  CLayerSettingDlg& PropertiesPage() { return m_propertyPage; }
  CLayerViewSettingDlg& SettingsPage() { return m_settingsPage; }
  CTvxPrompt& Prompt() { return m_prompt; }
  CLayerFilterCombo& FilterCombo() { return m_filter; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) override;
  void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu) override;
  void OnDestroy() override;
  void OnOK() override;

 private:
  void Layout();
  void OnSplitterMoved(int d);
  void UpdateMenu(HMENU popup, UINT index) const;
  void UpdateMenuBar() const;
  void Marked(int kind, const std::function<void()>& work);
  void SetSelectionState(int kind, int value);
  void EnableStrip(bool on);
  CRect ControlRect(UINT id) const;

  CToolBarCtrl m_bands[3];
  symbols::CTvxBtn m_undo, m_settingsButton, m_searchButton, m_closeButton;
  CLayerFilterCombo m_filter;
  CTvxPrompt m_prompt;
  CSplitterFrameBar m_bar;
  CLayerViewListDlg m_listPage;
  CLayerSettingDlg m_propertyPage;
  CLayerViewSettingDlg m_settingsPage;
  int m_splitOffset = 0;
  CRect m_client;
  int m_minTrackWidth = 0, m_minTrackHeight = 0;
  int m_promptGap = 0;
  int m_width = 0, m_height = 0;
  int m_parentBlock = 0;
  CLayerViewSetting* m_settings;
  CLayerViewModel* m_model = nullptr;
  HICON m_smallIcon = nullptr, m_closeIcon = nullptr;
  CArray<CWnd*, CWnd*> m_tooltipButtons;
  CTvxDlgFont m_font;
  bool m_ready = false;
};

// Runs the main dialog modally on the run's model: the loop's dialog.
void Tvx_RunLayerViewMainDialog(CLayerViewModel* model, CLayerViewState* state, CLayerViewSetting* settings);
