// "ブロックの統合": merges block definitions of the drawing into one another, a modeless child of
// the Block Viewer. Automatic 1 merges every group of identical blocks under a name the user
// confirms; automatic 2 merges numbered variants ("BOLT_2" into "BOLT") by the engine; the
// individual mode merges the blocks dropped on the left panel into the one on the right, when
// their contents are equal (match) or whatever they hold (forced).
#pragma once

#include <functional>

#include "block_unify.h"
#include "host.h"
#include "tvx_dpi.h"
#include "unify_panel.h"
#include "viewer_cell.h"
#include "viewer_widgets.h"

// The list of blocks a match or forced unification could not merge.
class CErrMessageDlg : public CDialog {
 public:
  static constexpr UINT IDD = 134;
  static constexpr UINT kText = 1256, kList = 1035, kIcon = 135;
  CErrMessageDlg();
  void SetContents(const CString& operation, const CStringArray& names);

 protected:
  BOOL OnInitDialog() override;

  CStatic m_text;
  CListCtrl m_list;
  CButton m_ok;
  CString m_operation;
  CStringArray m_names;
  CFont m_textFont;
  CTvxDlgFont m_font;
};

class CCompDlg : public CDialog, public CUnifyDropTarget, public CUnifyPanelOwner {
 public:
  static constexpr UINT IDD = 131;
  static constexpr UINT kAuto1 = 1245, kAuto2 = 1246, kIndividual = 1247, kAuto1Text = 1242, kAuto2Text = 1243,
                        kIndividualText = 1244, kMatch = 1251, kForced = 1252, kSeparatorLabel = 1458,
                        kSeparator = 1248, kFrame = 1241, kArrow = 1249, kArrowFrame = 1250;
  static constexpr COLORREF kAcceptColor = 0xFF0000;
  // endUnification(reload): the viewer's end of unification, reload after OK.
  CCompDlg(CWnd* viewer, std::function<void(bool reload)> endUnification);
  ~CCompDlg() override;
  using CDialog::Create;
  BOOL Create();

  bool AcceptsDrops(HWND under) const override;
  void OnHoverFromViewer(HWND under, int count) override;
  void OnDropFromViewer(HWND under, const CBlockPreviewArray& previews) override;
  void UpdateOkButton() override;
  void UpdateControls();

  CCtrDLg& SourcePanel() { return m_left; }
  CCtrDLg& TargetPanel() { return m_right; }

  // The steps of OK, each on the drawing as it is now.
  void LoadBlocks();
  void UnifyIdentical();
  bool FindIdenticalGroup(CStringArray& group);
  bool QueryTargetName(const CStringArray& group, CString& name);
  void UnifyMatching();
  void UnifyForced();
  bool IsUnrelated(const CString& target, const CStringArray& targetNested, const CString& source) const;
  void PurgeUnreferenced(const CStringArray& names);
  virtual void ShowFailures(const CString& operation, const CStringArray& names);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  void Layout();
  void UnifyIndividually(bool forced);
  void Finish(bool reload);

  CTransparenceButton m_auto1, m_auto2, m_individual;
  CTransparenceStatic m_auto1Text, m_auto2Text, m_individualText;
  CTransparenceButton m_match, m_forced;
  CTransparenceStatic m_separatorLabel;
  CFont m_modeFont;
  CButton m_ok;
  CCtrDLg m_right;
  CCtrDLg m_left;
  CBrush m_brush;
  CStatic m_frame;
  CArrow m_arrow;
  CStatic m_arrowFrame;
  CBlockUnifier m_unifier;
  AcCmColor m_previewColor;
  CTvxDlgFont m_font;
  CString m_separator;
  COLORREF m_framePen = RGB(0, 0, 0);
  COLORREF m_background = RGB(192, 200, 200);
  CWnd* m_viewer;
  std::function<void(bool)> m_endUnification;
};

// Opens the unification dialog as a modeless child of the viewer and shows it. The viewer keeps
// the pointer for its drags (AcceptsDrops, OnHoverFromViewer, OnDropFromViewer), deletes it before
// opening another one and when it ends; the dialog calls endUnification(reload) once, after OK
// with true (the viewer reloads its blocks) and after "終了" with false. Null when it cannot be made.
CUnifyDropTarget* Tvx_OpenUnifyDialog(CWnd* viewer, std::function<void(bool reload)> endUnification);
