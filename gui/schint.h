// The scale hint: a small window beside the cursor that shows the current scale for a while after
// a dimension command changed it (export dll_tvx_ScHint).
#pragma once

#include "host.h"

constexpr UINT kTvxScHintTimer = 6504;

class CScHint : public CDialog {
 public:
  enum { IDD = 562 };
  // Mode 1: the scale hint (its text is the current scale when it is shown).
  CScHint(int mode, const TCHAR* text);

  // Creates the window on the host's frame and starts the timer; false when the window is not made.
  bool Start();

  void OnTimer(UINT_PTR id) override;
  void OnPaint() override;
  void PostNcDestroy() override;

  CString m_text;
  int m_mode;
  HWND m_owner;
  // The cursor when shown; (-123, -456) until then.
  CPoint m_place;
  DWORD m_shownAt = 0;
  // TvxScTime, tenths of a second.
  int m_time;
  UINT_PTR m_timer = 0;
  // Mode 0 (a name hint): the window the cursor must stay over (null: no limit).
  HWND m_keepOver = nullptr;

 private:
  void Place();
  bool Stays() const;
};

// The hint that is shown now (null when none).
CScHint* Tvx_CurrentScHint();
// Removes the hint in any state.
void Tvx_DeleteScHint();
// A new hint becomes the one shown (its window made, its first tick pending); null when it cannot
// be allocated.
CScHint* Tvx_StartScHint(int mode, const TCHAR* text);
