// A static control that shows one icon resource of the module that holds it.
#pragma once

#include "host.h"

class CTvxIconStatic : public CStatic {
 public:
  ~CTvxIconStatic() override;
  // Loads the icon at its own size and shows it; the previous icon is destroyed.
  void SetIconId(UINT id);
  UINT IconId() const { return m_nIconId; }

 private:
  UINT m_nIconId = 0;
  HICON m_hIcon = nullptr;
};
