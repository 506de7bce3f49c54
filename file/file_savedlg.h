// CSaveDlg (template 108): the save report after a quick save: the drawing's path, the saved
// file's date, time and size, and its preview.
#pragma once

#include <memory>

#include "file_preview.h"
#include "host.h"

// "2026-05-01\t09:30:00\n" from the file's last-write time (local), then "%lu ﾊﾞｲﾄ" or "4GB 以上".
CString Tvx_SaveReportText(const FILETIME* lastWrite, DWORD sizeLow, DWORD sizeHigh);

class CSaveDlg : public CDialog {
 public:
  enum { IDD = 108 };
  CSaveDlg(const TCHAR* path, CWnd* parent);
  ~CSaveDlg() override;

  CString m_strPath;
  CWnd* m_pParentWnd2;

 protected:
  BOOL OnInitDialog() override;
  void OnPaint() override;

 private:
  std::unique_ptr<CDwgPreview> m_pPreview;
};
