// The document reactor of the palettes and the command that opens and closes them.
#include "gsel_palette.h"

#include <algorithm>

CDocReactor* g_pGSelReactor = nullptr;
RECT g_gselLastRect = {0, 0, 0, 0};

CDocReactor::~CDocReactor() {
  std::vector<CGSelDlg*> palettes;
  // The list is emptied before the first palette is deleted, so nothing that happens while the
  // windows go can change the vector being walked.
  palettes.swap(m_palettes);
  for (CGSelDlg* palette : palettes) delete palette;
}

// Returns -1 when the drawing has no palette; EndPalette ignores that value, so the result can be
// passed on unchecked.
int CDocReactor::Find(AcApDocument* doc) const {
  for (size_t i = 0; i < m_palettes.size(); ++i)
    if (m_palettes[i]->Owner() == doc) return static_cast<int>(i);
  return -1;
}

void CDocReactor::EndPalette(int index) {
  if (index < 0 || index >= static_cast<int>(m_palettes.size())) return;
  CGSelDlg* palette = m_palettes[static_cast<size_t>(index)];
  if (palette->GetSafeHwnd()) {
    // This leads through PostNcDestroy to Forget and the delete, so neither the list entry nor the
    // pointer may be used afterwards.
    palette->DestroyWindow();
    return;
  }
  m_palettes.erase(m_palettes.begin() + index);
  delete palette;
}

void CDocReactor::Forget(CGSelDlg* palette) {
  m_palettes.erase(std::remove(m_palettes.begin(), m_palettes.end(), palette), m_palettes.end());
}

void CDocReactor::documentToBeDestroyed(AcApDocument* doc) {
  EndPalette(Find(doc));
}

void CDocReactor::documentToBeActivated(AcApDocument* doc) {
  // Palettes of other drawings are only hidden, which keeps their check boxes and point text for
  // the next switch back.
  for (CGSelDlg* palette : m_palettes) {
    HWND h = palette->GetSafeHwnd();
    if (!h) continue;
    bool visible = ::IsWindowVisible(h) != FALSE;
    if (palette->Owner() == doc) {
      if (!visible) palette->ShowWindow(SW_SHOW);
    } else if (visible) {
      palette->ShowWindow(SW_HIDE);
    }
  }
}

void GSel_CmdToggle() {
  if (!g_pGSelReactor) {
    acutPrintf(L"\nTvxｴﾗｰ:ﾘｱｸﾀ が存在しません.");
    return;
  }
  AcApDocument* doc = acDocManager->curDocument();
  int index = g_pGSelReactor->Find(doc);
  if (index >= 0) {
    g_pGSelReactor->EndPalette(index);
    return;
  }
  GSel_EnsureResources();
  auto* palette = new CGSelDlg(doc);
  g_pGSelReactor->m_palettes.push_back(palette);
  // Create looks up template 101 in the current resource module; the override points it to this
  // one until the function returns.
  CAcModuleResourceOverride resources(GSel_Instance());
  palette->Create(CGSelDlg::IDD, acedGetAcadFrame());
  palette->ShowWindow(SW_SHOW);
}
