// A command object's pending preview, drawn once and dropped (the dimension commands show the part
// already fixed before the host command takes over the screen).
#include "cdrag.h"

void CDrag::FlushPreview() {
  if (!m_pPreview) return;
  acedGrVecs(m_pPreview, nullptr);
  acutRelRb(m_pPreview);
  m_pPreview = nullptr;
}
