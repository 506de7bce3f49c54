// The dimension-tolerance command's three switches (common settings "DimtolGisyakuOn",
// "DimtolMTextOn", "DimtolTextOn", default 0) and their options dialog 142.
#pragma once

#include "CTvxDialog.h"
#include "host.h"
#include "tvx_dpi.h"

// 1 when the setting is non-zero, else 0 (also when missing or the hub cannot be reached).
int Tvx_IsDimtolGisyakuOn();
int Tvx_IsDimtolMTextOn();
int Tvx_IsDimtolTextOn();
// Store 1 for a checked box, else 0.
void Tvx_SetDimtolGisyakuOn(int on);
void Tvx_SetDimtolMTextOn(int on);
void Tvx_SetDimtolTextOn(int on);

class CDimTolCfgDialog : public CTvxDialog {
 public:
  enum { IDD = 142 };
  enum { kFixedDims = 432, kMText = 433, kText = 434 };
  explicit CDimTolCfgDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CTvxDlgFont m_dlgFont;
};

// Runs dialog 142 modally over the window in this module's resources: TRUE when closed with OK.
BOOL Tvx_RunDimTolConfig(HWND parent);
