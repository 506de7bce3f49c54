// The drawing-aids toolbar of the tool-box GUI (bar 1, "作図補助"): the running object snaps, the
// one-shot snap aids and the drawing-mode switches, mirrored from the host's variables and the
// common settings. Its layout is the user's, kept below the GUI user set as "TB1".
#pragma once

#include <vector>

#include "toolbars.h"

// The default layout: image numbers, -1 for a separator.
const std::vector<int>& Tvx_DefaultAidsLayout();
// Whether a stored layout is taken: at least 2 buttons, no more than buttons + 5 separators, every
// value -1..25, at most 100 entries.
bool Tvx_AidsLayoutValid(const std::vector<int>& layout);
// The command id of an image 0..25 (0 for another number).
UINT Tvx_AidsCommandId(int image);
// The OSMODE bit of a snap button 3902-3913 (0 for another id).
int Tvx_AidsSnapBit(UINT id);
// A snap button pressed on a value (the off bit 0x4000 means "start from 0"): the new value.
int Tvx_AidsToggleSnap(int osmode, int bit);

class CAToolBar1 : public CAToolBar {
 public:
  CAToolBar1() : CAToolBar(0, true) {}
  // Builds the buttons from the stored or default layout: 1 stored, 0 default, -1 edit cancelled.
  // Modes: 0 initial, 1 reload, 2 edit (32775), 3 reset (32776).
  int LoadLayout(int mode);
  void ReadModes();
  // Check states from the members (id 0: all groups).
  void UpdateButtons(UINT id);
  // Writes the drag modes back (SnapLockMode, DRAGMODE 2/0, HIGHLIGHT, DynSelMode).
  void ApplyDragModes();
  // OSMODE back to the member's low 16 bits.
  void RestoreOsmode();
  void OnButton(UINT id);
  int SaveButtons() override;
  void UpdateForDocument(int flag, AcApDocument* doc) override;

  int m_nOsmode = 0;
  int m_nOrtho = 0;
  int m_nSnapGrid = 0;  // 0 both off, 1 both on, 2 mixed
  int m_nSnapLock = 0;
  int m_nHighlight = 0;
  int m_nDrag = 0;
  int m_nDynSel = 0;
  int m_bSnapGridUsed = 0;
  int m_bPressed = 0;  // the next DRAGMODE change is the bar's own
};

// What the bar displayed last (the LISP resets use them while it is hidden).
int& Tvx_AidsOsmodeCopy();
int& Tvx_AidsDynSelCopy();
