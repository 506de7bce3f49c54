// TvxGSel: the group selection palette of each drawing and the document reactor that keeps them.
// The palette publishes what it collects in three LISP symbols of the drawing, which the system's
// editing commands read: the selection set, the base point and the switch bits.
#pragma once

#include <vector>

#include "host.h"
#include "tvx_dpi.h"

class AcApDocument;

extern const TCHAR kGSelSsSymbol[];  // "TvxGlobalSs2002"
extern const TCHAR kGSelPtSymbol[];  // "TvxGlobalPt2002"
extern const TCHAR kGSelSwSymbol[];  // "TvxGlobalSw2002"

// Control ids of template 101.
enum : UINT {
  kGSelObjectsAuto = 5001,
  kGSelPointAuto = 5002,
  kGSelObjectsExecute = 5021,
  kGSelAdd = 5022,
  kGSelRemove = 5023,
  kGSelObjectsClear = 5024,
  kGSelPointExecute = 5025,
  kGSelPick = 5026,
  kGSelPointClear = 5027,
  kGSelCount = 5031,
  kGSelPointText = 5041,
};

// The module's instance (its resources), null when it is not loaded.
HINSTANCE GSel_Instance();
// Registers template 101 and icons 111 to 114 for the module once.
void GSel_EnsureResources();

class CGSelDlg : public CDialog {
 public:
  enum { IDD = 101 };
  explicit CGSelDlg(AcApDocument* owner);
  ~CGSelDlg() override;

  AcApDocument* Owner() const { return m_pDocument; }

  int m_bBusy = 1;
  int m_bObjectsAuto = 0;
  int m_bPointAuto = 0;
  AcApDocument* m_pDocument = nullptr;
  HICON m_hIcons[4] = {nullptr, nullptr, nullptr, nullptr};
  CString m_captions[5];
  RECT m_bar = {0, 0, 0, 0};
  CTvxDlgFont m_dlgFont;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  void OnNcDestroy() override;
  void PostNcDestroy() override;
  LRESULT OnNcHitTest(CPoint pt) override;
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) override;

 private:
  void Publish();
  void ShowCount();
  void OnObjectsExecute();
  void OnAddOrRemove(bool removing);
  void OnObjectsClear();
  void OnPointExecute();
  void OnPick();
  void OnPointClear();
  void OnClose2();
  CString PointText() const;
};

// The module's one document reactor: the palettes in the order they were made, at most one per
// document.
class CDocReactor : public AcApDocManagerReactor {
 public:
  ~CDocReactor() override;
  void documentToBeDestroyed(AcApDocument* doc) override;
  void documentToBeActivated(AcApDocument* doc) override;

  int Find(AcApDocument* doc) const;
  // Ends the document's palette: its window is destroyed (the palette then goes itself) or, without
  // a window, the palette is deleted.
  void EndPalette(int index);
  void Forget(CGSelDlg* palette);

  std::vector<CGSelDlg*> m_palettes;
};

extern CDocReactor* g_pGSelReactor;
// The palette's last place, recorded by its close button or Escape; empty until then.
extern RECT g_gselLastRect;

void GSel_CmdToggle();
