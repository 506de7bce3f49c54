// Selects a pen (and a brush) into a device context for the lifetime of the object and puts the
// previous ones back: the previews and the Layer View's panes draw through it.
#pragma once

#include "host.h"

class PenScope {
 public:
  PenScope(CDC* dc, int width, COLORREF color, bool withBrush = false) : m_dc(dc) {
    m_pen.CreatePen(PS_SOLID, width, color);
    m_oldPen = dc->SelectObject(&m_pen);
    if (withBrush) {
      m_brush.CreateSolidBrush(color);
      m_oldBrush = dc->SelectObject(&m_brush);
      m_hasBrush = true;
    }
  }
  ~PenScope() {
    if (m_hasBrush) m_dc->SelectObject(m_oldBrush);
    m_dc->SelectObject(m_oldPen);
  }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  CDC* m_dc;
  CPen m_pen;
  CBrush m_brush;
  CPen* m_oldPen = nullptr;
  CBrush* m_oldBrush = nullptr;
  bool m_hasBrush = false;
};
