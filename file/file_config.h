// CConfigDlg (template 103, "標準管理 - 動作設定"): the file-management settings under the profile
// key's "File" sub-key.
#pragma once

#include "host.h"
#include "tvx_dpi.h"

// "<profile key>\File".
CString Tvx_FileSettingsKey();
// Longest text a reader keeps; longer values are cut.
constexpr int kTvxSettingTextLength = 263;

// The values the settings dialog edits, with the defaults of a missing key.
struct TvxFileSettings {
  int fldMode = 1;
  int dispSize = 1, dispType = 0, dispDate = 1;
  int selLine = 1, viewLine = 1;
  int cnvMode = 0;
  int sortTitleNo = 0, ascendDescendOrder = 0;
  int zukeiFldMode = 1;
  CString folder, zukeiFolder;
  CStringArray folders;  // Dir00 ... of Lot, missing ones skipped
};
// Reads the key (defaults when it cannot be opened).
void Tvx_LoadFileSettings(TvxFileSettings& s);
// Writes what the settings dialog stores at OK (never Lot or Dir%02d); false when the key cannot
// be written.
bool Tvx_SaveFileSettings(const TvxFileSettings& s);
// A text value of the open key, cut to maxLength characters however long it is stored; false
// when missing or not a text.
class CTvxRegKey;
bool File_ReadRegText(CTvxRegKey& key, const TCHAR* name, CString& out, int maxLength);

class CConfigDlg : public CDialog {
 public:
  enum { IDD = 103 };
  explicit CConfigDlg(CWnd* parent = nullptr);

  int GetFldMode() const { return m_s.fldMode; }
  int GetCnvMode() const { return m_s.cnvMode; }
  bool IsSizeShown() const { return m_s.dispSize == 1; }
  bool IsTypeShown() const { return m_s.dispType == 1; }
  bool IsDateShown() const { return m_s.dispDate == 1; }
  bool IsFullRowSelect() const { return m_s.selLine == 1; }
  bool IsGridLines() const { return m_s.viewLine == 1; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnFolderMode(UINT id);
  void OnSymbolFolderMode(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  TvxFileSettings m_s;
  CTvxDlgFont m_dlgFont;
};

// Shows the settings dialog; 1 for OK.
TVX_EXPORT int dll_tvx_fileconfig(HWND parent);
