// One run of TVX_DSGCEN0: the Block Viewer on the drawing's blocks, then the chosen action (block
// edit, or inserts of the chosen block until the user stops) and the viewer again; the small
// placement dialog that sets scale and rotation while the insert waits; the purge and rename the
// viewer runs on a block.
#pragma once

#include "host.h"
#include "tvx_dpi.h"
#include "viewer_button.h"
#include "viewer_preview.h"

class CBlockViewerSession {
 public:
  CBlockViewerSession() = default;
  ~CBlockViewerSession();
  CBlockViewerSession(const CBlockViewerSession&) = delete;
  CBlockViewerSession& operator=(const CBlockViewerSession&) = delete;

  void Run();
  bool ReloadBlocks();
  bool LoadBlocks(AcDbDatabase* db);
  static bool IsHiddenBlockName(const CString& name);
  bool ShowViewer();
  bool InsertBlock();
  bool PickReferenceAngle(double& degrees);
  void DisableAcadWindows();
  void EnableAcadWindows();

  CBlockPreviewArray* Blocks() const { return m_blocks; }
  const CString& BlockName() const { return m_blockName; }
  int Action() const { return m_action; }
  void SetChoice(const CString& name, int action) {
    m_blockName = name;
    m_action = action;
  }
  const CArray<HWND, HWND>& DisabledWindows() const { return m_disabled; }

 private:
  CBlockPreviewArray* m_blocks = nullptr;
  CString m_blockName;
  int m_action = -1;
  CArray<HWND, HWND> m_disabled;
};

// "Blockの配置": X and Y scale and the rotation of the waiting insert. Enter in a field, or the angle
// button, cancels the waiting insert through the command line so that the loop starts it again.
class CInsertDlg : public CDialog {
 public:
  static constexpr UINT IDD = 139;
  enum : UINT { kXField = 1053, kYField = 1054, kAngleField = 1055, kAngleButton = 1258, kYLabel = 1457 };
  enum Request { kRequestNone = 0, kRequestRestart = 1, kRequestAngle = 2 };

  CInsertDlg(bool uniform, CWnd* parent);
  double GetScaleX() const { return m_scaleX; }
  double GetScaleY() const { return m_scaleY; }
  double GetAngle() const { return m_angle; }
  int GetRequest() const { return m_request; }
  void ClearRequest() { m_request = kRequestNone; }
  void SetAngle(double degrees);
  // The field's value when it is shorter than 400 characters and evaluates (positive when asked);
  // otherwise the message and false.
  bool EvaluateField(CEdit& field, double& value, bool positive);

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  void OnCancel() override;
  void OnOK() override {}
  // Enter in one field: store it, ask for a restart, move on to the next field.
  void OnEnterIn(UINT id);
  double* ValueOf(UINT id);

  CEdit m_xField, m_yField, m_angleField;
  double m_scaleX = 1.0, m_scaleY = 1.0, m_angle = 0.0;
  symbols::CTvxBtn m_angleButton;
  int m_request = kRequestNone;
  bool m_uniform = false;
  bool m_evaluating = false;
  CTvxDlgFont m_font;
};

// The placement dialog, modeless on the desktop, shown at the top left of the document window.
CInsertDlg* Tvx_OpenInsertDialog(bool uniform);

// Purges the block when nothing uses it (the host's -PURGE with "`" before "@" and "#"); false when
// it is used or cannot be found.
bool Tvx_PurgeUnusedBlock(const CString& name);
// Renames through the host's -RENAME; a change of case only needs no command. False when the new
// name is taken or the block table cannot be read.
bool Tvx_RenameBlockByCommand(const CString& oldName, const CString& newName);
