// Automatic unification's question per group of identical blocks: under which name the group is
// kept. The dialog runs modally on a worker thread of its own, started for each run, and shows a
// waiting animation between two questions while the command thread searches and merges; the two
// threads meet through the dialog pointer and the answer flag (0 none, 1 a usable name confirmed,
// 2 stop).
#pragma once

#include "host.h"
#include "tvx_dpi.h"
#include "viewer_widgets.h"

class CBlockPreview;

// The dialog's template and animation, once; the command thread registers them before it starts
// the worker, which then only reads them.
void Tvx_RegisterConfirmResources();
// Names that never name a unified block: the reserved prefixes of the engine and six names the
// host keeps for itself (any case); over 255 characters.
bool Tvx_IsReservedUnifyName(const CString& name);
// Ascending by case-sensitive comparison (a Shell sort, gaps 1, 4, 13, 40, ...).
void Tvx_SortNamesCaseSensitive(CStringArray& names);

class CConfirmUnifyDlg : public CDialog {
 public:
  static constexpr UINT IDD = 141;
  static constexpr UINT kList = 1253, kNameEdit = 1041, kOk = 1265, kPreviewFrame = 1266, kAnimation = 1267,
                        kText = 1263, kNameText = 1264;
  static constexpr UINT kAnimationResource = 146;
  explicit CConfirmUnifyDlg(CWnd* parent = nullptr);
  ~CConfirmUnifyDlg() override;

  void SetPreviewColor(const AcCmColor& color) { m_previewColor = color; }
  void ResetAnswer();
  void ShowGroup(const CStringArray& names);
  void ShowWaiting();
  void GetTargetName(CString& name) const { name = m_targetName; }
  const CStringArray& GroupNames() const { return m_names; }
  // The edit's text as the target name: usable when it is no reserved name and either names a
  // member of the group (any case) or no block of the drawing.
  bool IsNameUsable();
  BOOL DestroyWindow() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnPaint() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void ShowQuestion(bool show);

  CTransparenceStatic m_text;
  CTransparenceStatic m_nameText;
  CListCtrl m_list;
  CEdit m_edit;
  CButton m_ok;
  CStatic m_previewFrame;
  CAnimateCtrl m_animation;
  COLORREF m_background = RGB(192, 200, 200);
  CBrush m_brush;
  int m_listWidth = 0;
  CString m_targetName;
  CStringArray m_names;
  AcCmColor m_previewColor;
  CBlockPreview* m_preview = nullptr;
  CTvxDlgFont m_font;
};

// The worker thread's procedure: runs the dialog modally with the desktop as parent and ends with
// its result. The dialog object lives until the command thread has let go of it.
DWORD Tvx_UnifyWaitThread(LPVOID);

// The command thread's hold on the worker's dialog: null when there is none (not yet, or ended);
// while held, the worker does not delete it.
class CConfirmUnifyHold {
 public:
  CConfirmUnifyHold();
  ~CConfirmUnifyHold();
  CConfirmUnifyHold(const CConfirmUnifyHold&) = delete;
  CConfirmUnifyHold& operator=(const CConfirmUnifyHold&) = delete;
  CConfirmUnifyDlg* operator->() const { return m_dialog; }
  CConfirmUnifyDlg* Get() const { return m_dialog; }
  explicit operator bool() const { return m_dialog != nullptr; }

 private:
  CConfirmUnifyDlg* m_dialog;
};

int Tvx_UnifyAnswer();
void Tvx_SetUnifyAnswer(int answer);
