// The menu dialog of PELMAR (template 117).
#pragma once

#include "host.h"

class CPmrDlg : public CDialog {
 public:
  enum { IDD = 117 };
  explicit CPmrDlg(CWnd* parent);
  ~CPmrDlg() override;

  // -1 until the dialog closes; 0 after the exit button, 1 to 6 after a numbered button.
  int m_nChoice = -1;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;

 private:
  // Set until the initialisation ends: a command arriving before that is no choice.
  bool m_bBusy = true;
};

// Registers template 117 for this module's instance (once).
void Pmr_EnsureTemplate();
