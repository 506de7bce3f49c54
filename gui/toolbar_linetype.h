// The line-type toolbar of both GUIs (bar 6, "線種"): the user's line-type presets in an
// owner-drawn list that marks the preset of the drawing's current properties, the line-type
// buttons, the reactor that follows the current properties and the preset commands.
#pragma once

#include <vector>

#include "host.h"

// TVX_ChgObjLt and TVX_AdjustLt.
void Tvx_ChgObjLtCmd();
void Tvx_AdjustLtCmd();
// The settings reload: the presets read again, the current one marked (else the first shown).
void Tvx_Bar6ReloadPresets();
// TvxLtCmbEnabled and TvxLtFreezeReactor: the list and buttons 3325/3326 enabled or disabled; the
// reactor's suppress flag set.
void Tvx_Bar6EnableTools(int flag);
void Tvx_Bar6FreezeReactor(int flag);

#include "linetype_presets.h"
#include "toolbars.h"

class CAToolBar6;

// The preset list 3324: a swatch of the preset's colour with "B"/"L" for by block / by layer,
// then the item text; "Unknown" while no preset matches.
class CDlgCmb : public CComboBox {
 public:
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  CAToolBar6* m_pBar = nullptr;
  int m_nIndex = 0;
  int m_nSwatch = 0;   // the font's height in pixels
  int m_nSwatch2 = 0;  // twice that: where the text starts
};

// Re-marks the preset when CELTYPE, CECOLOR, CELWEIGHT or CLAYER changes; the settings commands
// and the bar's own changes suppress it.
class CLineReact : public AcEditorReactor {
 public:
  void commandWillStart(const ACHAR* cmdStr) override;
  void sysVarChanged(const ACHAR* varName, Adesk::Boolean success) override;

  int m_bSuppress = 1;
};

class CAToolBar6 : public CAToolBar {
 public:
  CAToolBar6();
  ~CAToolBar6() override;

  // Refills the list and the presets from the common settings.
  void LoadPresets();
  // +(i + 1) exact match of preset i, -(i + 1) best partial match, 0 none (null: the working
  // database).
  int FindCurrentPreset(AcDbDatabase* db);
  // Marks the preset of the working database; -2 while the list is disabled.
  int SelectCurrentPreset();
  // The preset's line type and layer made in the working database: 0 for a position beyond the
  // presets, else the loads' result (1 when nothing had to be made).
  int EnsurePresetObjects(int position);
  // The list and the buttons 3325 and 3326.
  void EnableLineTypeTools(int flag);
  // 3325, 3326 and 3404 type their commands.
  void OnButton(UINT id);
  // Makes the selected preset current (the body of AdjustLt).
  void MakeSelectedCurrent();
  // The reactor's suppress flag: set while the bar changes the current properties, released only
  // while the list is enabled.
  void Suppress();
  void Release();
  bool ListEnabled() const;
  // The selected preset's position, -1 when nothing valid is selected.
  int SelectedPosition() const;

  int SaveButtons() override;
  void UpdateForDocument(int flag, AcApDocument* doc) override;
  void OnNcDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CDlgCmb m_combo;
  CFont m_font;
  std::vector<TvxLinePreset> m_presets;
  int m_nCount = 0;
  int m_bUse = 0;
  int m_bNoMatch = 0;
};

// The module's line-type reactor (null before the first bar 6 and after the bar's end).
CLineReact* Tvx_LineReactor();
