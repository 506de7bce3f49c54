// TVX_LINE and TVX_ARC: one dialog "CMDLINE" for both, a segment or an arc per cycle, each cycle
// one undo step. Without fibers (here) a line segment is drawn by the host's LINE, started by the
// internal command TVX_#$&LINESUBCTRL&$# and followed through acedCommandC callbacks; an arc is
// prompted here and handed to the host's ARC. With fibers (cmd_line_fiber.cpp) the host's LINE and
// ARC take every input by pauses and the dialog follows their prompts.
#pragma once

#include "cdrag.h"

// The host's LINE and ARC prompts the dialog labels follow (index = prompt state; 0: ended).
struct TvxLinePrompt {
  const TCHAR* prompt;
  const TCHAR* label;  // null: the prompt itself; "" for none
};
constexpr int kTvxLinePromptCount = 17;
const TvxLinePrompt* Tvx_LinePrompts();

// What the dialog shows in arc mode for a prompt state: the arc tiles (4..11) enabled besides
// tile 4 as bits 1 << tile, the selected tile (0 none) and the input label of coordinate item 2.
struct TvxArcTileState {
  unsigned enabled;
  int selected;
  const TCHAR* inputLabel;
};
TvxArcTileState Tvx_ArcTileState(int promptState);
// The coordinate bar's step flag of a prompt state: 0 for first inputs, 1 for the others.
int Tvx_LineStepFlag(int promptState);

// The dialog and the coordinate bar for a mode (0 line, 1 arc) and prompt state; with modeChanged
// also the mode's label, caption and arc items.
void Tvx_LineUpdateDialog(int mode, int prompt, bool modeChanged);
// The continuation option, kept while the module is loaded (both command models).
BYTE& Tvx_LineContinueOption();

class CFuncLINE_FiberOff : public CDrag {
 public:
  explicit CFuncLINE_FiberOff(CDrag** slot);
  ~CFuncLINE_FiberOff() override;
  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;

  int Run(int mode);
  void OnTile(int tile);
  // The internal command's work: starts LINE with a pause when a line step waits for it.
  void StartHostLine();
  static int LineCallback(void* data);

  int m_nMode = 0;    // 0 line, 1 arc
  int m_nPrompt = 1;  // prompt state
  int m_nTile = 0;    // tile pressed during the current input
  int m_nSub = 0;     // 0 idle, 1 waiting for the internal command, 2 first point, 3 next point, 4 done

 private:
  int LineStep();
  int ArcStep();
  int ArcByOwnPrompts();
  void UndoStep();
  void Update(bool modeChanged);
  int LastKind() const;  // 1 line, 2 arc drawn by this run, else 0
  bool HasEntityOfRun() const;
  int ContinuationPoint(ads_point out);
  void ArmIfContinuing();

  BYTE m_bUndoAutoWasOn = 1;
  ads_name m_lastAtStart = {0, 0};
  BYTE m_bContinuing = 0;
  AcGePoint3d m_ptStartWcs, m_ptSecondWcs;
  bool m_bArcPreview = false;
  int m_nEcho = 1;
};

void Tvx_LineOnTile(int tile);
