// FRAME: the drawing frame of a standard paper from its template, with the old frame's attribute
// values carried over.
#pragma once

#include <map>

#include "host.h"

// Blocks of the old frame: the definition and the nested definitions only it used are purged;
// false (after "\n図枠ブロックのパージができません.") when the block table cannot be walked.
bool Tvx_PurgeFrameBlock(AcDbObjectId blockId);

// Keeps the typed attribute values of the frame block reference while the frame is replaced.
class CFrmAttr {
 public:
  // The frame block reference's definition (null when none); its non-constant attributes' texts
  // are kept by upper-case tag.
  AcDbObjectId Collect();
  // Gives the frame block reference found now the kept non-empty texts, on unlocked layers.
  void Restore();

  CStringArray m_layers;    // frame layer names
  CStringArray m_patterns;  // frame block name patterns
  AcDbObjectIdArray m_unlocked;
  std::map<std::wstring, std::wstring> m_texts;

 private:
  void LayerIds(AcDbObjectIdArray& ids) const;
  AcDbObjectId FindFrameRef(const AcDbObjectIdArray& layerIds) const;
};
Acad::ErrorStatus Tvx_SetAttributeText(AcDbAttribute* attribute, const TCHAR* text);

class CFuncFRAME {
 public:
  virtual ~CFuncFRAME();
  int Run();
  int ClearLayer(const TCHAR* name);
  int SetLayerLock(const TCHAR* name, bool locked);
  int DrawPaperRect(const TCHAR* layer);
};
