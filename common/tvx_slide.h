// Slide files (".sld"): the preview images beside the drawings of the symbol and parts libraries.
// CSlide reads a whole slide into memory once and draws it, scaled to fit and centred, on the
// host's drawing-area background colour into any rectangle of a device context.
#pragma once

#include "host.h"

class CSlide {
 public:
  CSlide() = default;
  CSlide(const CSlide&) = delete;
  CSlide& operator=(const CSlide&) = delete;
  virtual ~CSlide();

  // Frees the content and sets every member to 0 (the placement to an empty rectangle).
  void Clear();
  // Replaces the content with the file. True and an empty error text on success; false and the
  // message to show otherwise (the slide then draws as empty).
  bool Load(const TCHAR* path, CString& error);
  // Fills the rectangle with the background and draws the slide into it (framed: 2 pixels inside,
  // with a sunken edge around). 1 when the slide's end record was reached, 0 otherwise.
  int Draw(CDC* dc, CRect rect, BOOL framed);

  HGLOBAL m_hContent = nullptr;  // the whole file as read
  int m_nSize = 0;               // bytes read; 0 while the content is not a slide
  int m_nLevel = 0;              // header byte 18
  int m_nType = 0;               // header byte 17
  int m_nHighX = 0;              // the largest x dot of the slide
  int m_nHighY = 0;              // the largest y dot
  int m_nAspect = 0;             // aspect ratio x 10,000,000
  double m_dScaleX = 0;          // of the last drawing
  double m_dScaleY = 0;
  // Of the last drawing: its left is the slide's x origin, its bottom the y origin (device units).
  CRect m_rcPlace;
};
