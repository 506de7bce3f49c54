// TVX_FCONV and TVX_FCONV2: a batch of drawings written into an output folder in another format.
#pragma once

#include "host.h"
#include "tvx_dpi.h"

struct TvxConvRow {
  const TCHAR* text;
  const TCHAR* extension;
  bool dxf;
  AcDb::AcDbDwgVersion version;
  bool backup;
};
constexpr int kTvxConvRowCount = 14;
// The rows of the format list, in order.
const TvxConvRow* Tvx_ConvRows();

// "変換先ﾌｫｰﾏｯﾄ選択": the target format; the chosen row, -1 after Cancel.
class CCnvDlg : public CDialog {
 public:
  static constexpr UINT IDD = 115;
  static constexpr UINT kList = 1034;
  static constexpr UINT kIcon = 114;
  explicit CCnvDlg(CWnd* parent = nullptr);
  int GetIndex() const { return m_index; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

 private:
  int m_index = -1;
  bool m_initialising = false;
  CRect m_rect;
  HICON m_icon = nullptr;
  CTvxDlgFont m_font;
};

// 0 the path is free and can be created, 1 it exists and can be written, 2 it cannot be written.
int Tvx_TestWritable(const TCHAR* path, bool replace);
// The conversion's remembered folders (module state), for the module's unload and tests.
void Tvx_ResetConversionState();
