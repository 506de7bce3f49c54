// TVX_PURGE: the purge dialog and the batch script that purges several drawings.
#pragma once

#include "host.h"
#include "tvx_dpi.h"

// The purge dialog: the seven kinds (boxes 1211 + kind) and the four ways of running.
class CPurgeDlg : public CDialog {
 public:
  static constexpr UINT IDD = 116;
  static constexpr UINT kFirstBox = 1211;
  static constexpr UINT kAll = 1021;
  static constexpr UINT kSeveral = 1022;
  static constexpr UINT kHostPurge = 1023;
  enum Result { kCancelled, kCurrent, kBatch, kHostCommand };

  explicit CPurgeDlg(CWnd* parent = nullptr);
  int GetResult() const { return m_result; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void StoreSelection();

  int m_result = kCancelled;
  bool m_initialising = true;
  CTvxDlgFont m_font;
};

// The lines the batch script holds for one drawing (folder ends with a backslash); empty for a name
// that cannot be written as one script line.
CString Tvx_PurgeScriptLines(const CString& folder, const CString& name);
