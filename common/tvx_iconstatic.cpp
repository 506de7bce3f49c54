#include "tvx_iconstatic.h"

#include "CTvxDialog.h"

CTvxIconStatic::~CTvxIconStatic() {
  if (m_hIcon) DestroyIcon(m_hIcon);
}

void CTvxIconStatic::SetIconId(UINT id) {
  HICON icon = Tvx_LoadIcon(id, 0, 0);
  if (m_hWnd) SetIcon(icon);
  if (m_hIcon) DestroyIcon(m_hIcon);
  m_hIcon = icon;
  m_nIconId = id;
}
