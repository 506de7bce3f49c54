// Angular dimensions: between two lines, of an arc, of a circle between two points or through a
// vertex and two points, single or as continued and baseline chains, typed as the host's angular
// dimension commands with the dialog's direction kind and a tolerance in degrees. The arc-length
// command shares the family's dialog, its variables and its pass.
#pragma once

#include <functional>

#include "dim_cmdbase.h"

// The tolerance written after the value part of a text: "{\H" factor "x;±" value "}" for equal
// texts, else the stacked deviations "{\H" factor "x;\S" upper lower ";}", each deviation followed
// by `unit` ("°" for angles). `plusMinusFactor` and `stackFactor` are the factors as written.
void Dim_AngularToleranceText(CString& text, const TCHAR* suffix, const TCHAR* upper, const TCHAR* lower, bool on,
                              const TCHAR* plusMinusFactor, const TCHAR* stackFactor, const TCHAR* unit);
// The direction kind after the text placement changed from `previousTad` to `tad`: the outside
// kinds (0, 2) follow a TAD of 2 and the JIS kinds (1, 3) one of 3, keeping parallel or horizontal;
// anything else is kind 4 ("その他").
int Dim_KindForTad(int kind, int previousTad, int tad);
// 1 when the two lines' directions (unnormalised, x and y) have a cross product below 1e-6; 0 when
// not or when a line cannot be read.
int Dim_AreLinesParallel(const ads_name line1, const ads_name line2);

// Items of the angular family's dialogs: gap 7, value 10, deviations 13 and 15, tiles 9 to 12.
extern const CDimDialogItems kDimAngularItems;

// The dialog, variables and pass of the angular and arc-length commands.
class CDimAngularBase : public CDimCmdBase {
 public:
  CDimAngularBase(CDrag** current, std::uint32_t options, const TCHAR* dialogKey)
      : CDimCmdBase(kDimAngularItems, current, options, dialogKey) {}

  // The pass's dialog: kind tile, TAD by kind, the choices, tiles 9 to 12, deviations' modes, the
  // precision of `decimalsVar`, the value text.
  void ShowPass(const TCHAR* decimalsVar);
  // The variables before each host command; the decimals go to `decimalsVar`.
  void ApplyAngularVars(const TCHAR* decimalsVar, int passMove);
  // The tolerance after the text's value part (DIMTOL 0 when on); `unit` follows each deviation.
  void AddAngularTolerance(CString& text, const TCHAR* unit);
  void ShowKindTile();
  // Dialog changes shared by the family; false for an item or tile the command handles itself.
  bool OnAngularText(int item, const TCHAR* text);
  bool OnAngularTile(int tile);
  void ShowStepPrompt(int index);
  // The passes until a step gives 0 or RTERROR: one undo group each with the kept variables and
  // the layer of dimensions, the pass's dialog (`showPass` adds the command's own items), the step.
  int RunPasses(const TCHAR* decimalsVar, const std::function<void()>& showPass, const std::function<int()>& step);
  // The style made current and the tokens typed for a new dimension, again while a dialog change
  // restarts it; after a dimension the free text movement and the text reset. `text` gives the
  // dimension text of each try; `made` runs for a dimension made (not ended by a button).
  int PlaceNewDimension(const std::function<CString()>& text, const std::function<resbuf*(const TCHAR*)>& tokens,
                        bool (*filter)(MSG*), const std::function<void()>& before,
                        const std::function<void()>& made);

  int m_nKind = 0;  // direction kind 0..4
  int m_nMode = 0;  // 0 single, 1 continuous, 2 baseline
  int m_nPassMove = 0;  // the text movement chosen when the pass began
  AcDbObjectId m_idLastDim;
  CString m_strSavedScale = L"DwgScale";
  CString m_prompts[12];
  ads_name m_picked = {0, 0};
  ads_name m_found = {0, 0};
  ads_point m_ptPicked = {0, 0, 0};
  bool m_bKeepArcSym = false;  // DIMARCSYM is kept too
};

class CFuncDIMANG : public CDimAngularBase {
 public:
  CFuncDIMANG(CDrag** current, std::uint32_t options);
  ~CFuncDIMANG() override;

  void Init();
  int Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);

 private:
  int SingleStep();
  int ChainStep(bool baseline);
  int PickSecondLine(const ads_name kept, ads_name out, ads_point point);
  int GetPointStep(const double* base, int prompt, ads_point out);
  void ApplyDimVars();
  CString WorkText();
  int RunAngular(const std::function<resbuf*(const TCHAR*)>& tokens);
  int RunTwoLines(const ads_name line1, const ads_point pick1, const ads_name line2, const ads_point pick2);
  int RunVertex(const ads_point vertex, const ads_point first, const ads_point second);
  int RunArc(const ads_name arc, const ads_point pick);
  int RunChain(bool baseline, const ads_name base, const ads_point basePick, const ads_point next);
};

void Cmd_DimAng();
