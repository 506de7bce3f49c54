// The step menu of the figure definition (template 118).
#pragma once

#include "host.h"

class CPmr40Dlg : public CDialog {
 public:
  enum { IDD = 118 };
  explicit CPmr40Dlg(CWnd* parent);
  ~CPmr40Dlg() override;

  CWnd* m_pParent;
  // Set from construction until the initialisation has run: clicks before that are ignored.
  int m_nLocked = 1;
  // -1 until the dialog closes; 0 after the stop button, 1 to 9 after a step button.
  int m_nChoice = -1;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
};

// The step code of a choice 1 to 9 (1, 2, 3, 4, 5, 6, 8, 9, 10); 0 for any other choice.
int Def_StepCode(int choice);
