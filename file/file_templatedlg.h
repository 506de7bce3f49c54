// CTemplateDlg (template 107, "テンプレートの説明"): the measurement system and the description that
// the host's save-as wants for a template.
#pragma once

#include "host.h"
#include "win/outside.h"

class CTemplateDlg : public CDialog {
 public:
  enum { IDD = 107 };
  // measurement 0 imperial, 1 metric.
  CTemplateDlg(int measurement, const TCHAR* description, CWnd* parent);
  int GetMeasurement() const { return m_nMeasurement; }
  const CString& GetDescription() const { return m_strDescription; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnHelpButton();
  // F1 or the context-help button: a text pop-up of the control's string (none here), at the mouse.
  BOOL OnHelpInfo(HELPINFO* info);
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  int m_nMeasurement;
  CString m_strDescription;
  CWnd* m_pParent;
};
