// The layer properties page of the Layer View (template 194): one layer's name, switches, colour,
// line type, line weight, plot style and description, with a preview pane of its objects; or the
// same fields for a new layer. It takes the main dialog's page area while it is open.
#pragma once

#include <memory>

#include "host.h"
#include "mfc/acui_lineweight.h"
#include "mfc/acui_lists.h"
#include "mfc/acui_truecolor.h"
#include "tvx_dpi.h"
#include "viewer_button.h"
#include "viewer_widgets.h"

class CLayerItem;
class CLayerViewDlg;
class CLayerViewModel;
class CLayerViewSetting;
class CMainLayerViewDlg;

// A modeless child page that is reused: LoadLayer may be called again for another entry on the
// same window. It keeps plain pointers to the model, the settings and the entry and deletes none
// of them.
class CLayerSettingDlg : public CDialog {
 public:
  static constexpr UINT IDD = 194;
  // Control ids of the template; the same numbers must be used when the page is built and when its
  // controls are attached.
  enum : UINT {
    kNameLabel = 1335,
    kName = 1041,
    kSwitchLabel = 1336,
    kOff = 1285,
    kLocked = 1286,
    kFrozen = 1287,
    kNoPlot = 1334,
    kColorLabel = 1337,
    kColor = 1342,
    kLinetypeLabel = 1338,
    kLinetype = 1343,
    kWeightLabel = 1339,
    kWeight = 1015,
    kPlotStyleLabel = 1340,
    kPlotStyle = 1016,
    kDescriptionLabel = 1341,
    kDescription = 1042,
    kOkButton = 1344,
    kCancelButton = 1345,
    kPreviewArea = 1302,
    kPreview = 1346,
  };
  static constexpr COLORREF kPageColor = RGB(248, 248, 255);

  CLayerSettingDlg();
  // Defined in the source file, where the preview class is complete, as the unique_ptr member
  // needs for deleting it.
  ~CLayerSettingDlg() override;

  // Call this before Create. The model may be null for display, but CreateLayer and UpdateLayer
  // then fail.
  void SetContext(CLayerViewModel* model, CLayerViewSetting* settings) {
    m_model = model;
    m_settings = settings;
  }
  using CDialog::Create;
  BOOL Create(CWnd* parent);
  void LoadLayer(CLayerItem* entry);
  CString MakeNewLayerName() const;
  void OnOkButton();
  void OnCancelButton();
  void OnFreezeClicked();
  void OnPreview();
  CLayerItem* CreateLayer();
  bool UpdateLayer();

  CLayerItem* GetEntry() const { return m_entry; }
  CLayerViewDlg* GetPreviewPane() const { return m_preview.get(); }
  bool IsColorDependentPlotStyle() const { return m_colorDependent; }
  CAcUiTrueColorComboBox& ColorList() { return m_color; }
  CAcUiLineTypeComboBox& LinetypeList() { return m_linetype; }
  CAcUiLineWeightComboBox& WeightList() { return m_weight; }
  CAcUiPlotStyleNamesComboBox& PlotStyleList() { return m_plotStyle; }
  BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  void OnDestroy() override;

 private:
  CMainLayerViewDlg* Main() const;
  void DestroyPreview();
  CRect ControlRect(UINT id) const;
  // The values of the controls, as a layer record takes them.
  void WriteControls(AcDbLayerTableRecord* layer, bool withName);
  bool SelectedLinetypeIsByName() const;

  CLayerViewModel* m_model = nullptr;
  CLayerViewSetting* m_settings = nullptr;
  // Null means that the page describes a new layer.
  CLayerItem* m_entry = nullptr;
  // Colour and line type as loaded, kept so that Cancel can reverse a preview. They are set by
  // LoadLayer for an existing entry and read only while there is one.
  int m_loadRed = -1, m_loadGreen = -1, m_loadBlue = -1;
  AcDbObjectId m_loadLinetype;
  // Read again at each LoadLayer, because the drawing variable may have changed; true disables the
  // plot style list.
  bool m_colorDependent = true;
  std::unique_ptr<CLayerViewDlg> m_preview;
  CBrush m_brush;
  // Distances from the preview area to the page edges in pixels; both zero means not yet measured.
  int m_rightMargin = 0, m_bottomMargin = 0;
  // Points to button members of this page and owns none of them.
  CArray<CWnd*, CWnd*> m_tooltipButtons;
  CTvxDlgFont m_font;

  // Attached in the order of kLabelIds.
  CTransparenceStatic m_labels[7];
  symbols::CTvxBtn m_off, m_locked, m_frozen, m_noPlot, m_previewButton;
  CAcUiTrueColorComboBox m_color;
  CAcUiLineTypeComboBox m_linetype;
  CAcUiLineWeightComboBox m_weight;
  CAcUiPlotStyleNamesComboBox m_plotStyle;
  CButton m_ok, m_cancel;
};
