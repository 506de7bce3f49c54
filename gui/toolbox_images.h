// The button images of a panel: read once when its buttons are made, from the host's button-image
// modules or from the product's bitmap files, recoloured to the panel colour and kept in one strip.
#pragma once

#include <vector>

#include "host.h"
#include "tb_bitmap.h"
#include "toolbox_reg.h"

class CResBit {
 public:
  // Blocks of bitmap information: the panel's common 16-colour table, the resource image being
  // drawn, the 24-bit header, the common table for pressed state buttons, the 32-bit header.
  enum { kCommon = 0, kResource = 1, kTrue24 = 2, kPressed = 3, kTrue32 = 4, kBlocks = 5 };
  struct Block {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  };

  // The folder of the product's bitmap files and the host's three button-image modules (image
  // kinds 0, 1 and 2); `found` is false without the resource-module object.
  // `perImage`: the strip's room per definition (the tool box 1024 bytes, the tab bar 768).
  CResBit(const CString& folder, const HMODULE modules[3], bool found, size_t perImage = kTvxButtonImageBytes);

  // Reads the images of the definitions. `inner` is the panel colour; with `keepGrey` (a palette
  // display with PaletteOff) nothing is recoloured. 0 without definitions or resource modules.
  bool BuildImages(const CToolCmdRecord& record, COLORREF inner, bool keepGrey);
  // BuildImages of the definitions as they are now, done when an image is first asked for
  // (HasImage, Draw): a panel's images are read when it is first painted, not for every panel
  // at start-up.
  void BuildWhenDrawn(const CToolCmdRecord& record, COLORREF inner, bool keepGrey);
  // Whether the definition at the position has an image.
  bool HasImage(int position) const;
  // Draws the image of the definition at (x, y), scaled to s(16) x s(height); a pressed state
  // button draws a 16-colour image through the pressed table.
  void Draw(HDC dc, int position, int x, int y, int (*s)(int), bool pressed);

  CString m_folder;
  HMODULE m_modules[3] = {};
  bool m_bFound = false;
  int m_offsets[kTvxToolButtons];
  BYTE m_heights[kTvxToolButtons] = {};
  std::vector<BYTE> m_strip;
  Block m_blocks[kBlocks] = {};
  int m_blockOf[kTvxToolButtons] = {};
  // Images drawn with a table of their own: a resource image's header and table (copied into the
  // resource block when drawn), an 8-bit or 1-bit file image's.
  std::vector<BYTE> m_ownInfo[kTvxToolButtons];
  COLORREF m_inner = 0;
  bool m_keepGrey = false;
  size_t m_perImage;

 private:
  void BuildPending() const;
  mutable bool m_pending = false;
  mutable CToolCmdRecord m_later;  // the definitions BuildWhenDrawn was given
};
