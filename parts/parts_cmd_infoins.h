// TVX_PARTSDEFINS: places parts information as references of the parts reference block, one
// placement per dialog answer, until the dialog is cancelled or a placement fails.
#pragma once

#include <memory>

#include "cdrag.h"
#include "parts_info_def.h"
#include "parts_refblock.h"

class CFuncPartsInfoIns : public CDrag {
 public:
  CFuncPartsInfoIns() = default;
  ~CFuncPartsInfoIns() override;

  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;
  void Run();
  bool PlaceOne();
  bool TakeFromReference();

  std::unique_ptr<CPartsRefBlock> m_pRefBlock;
  std::unique_ptr<CPartsInfoDef> m_pDefinition;
  std::unique_ptr<BYTE> m_pUndoFlag;
  int m_nHighestNumber = -1;

 private:
  // Appends the reference with its attributes; false after the "unstable" message.
  bool AppendReference(AcDbObjectId block, const AcGePoint3d& ucsPoint, AcDbObjectId& id);
};

// A reference of the parts reference block at the UCS point in the current space, scaled by
// DIMSCALE, with one attribute per non-constant definition: the value of the used item of that tag
// and prompt, else the default text (`number`, when given, for BALLOONNO), at the definition's
// offset and height. False when the space, the reference or the block cannot be written.
bool Tvx_AppendPartsInfoReference(const CPartsInfoDef& def, AcDbObjectId block, const AcGePoint3d& ucsPoint,
                                  const CString* number, AcDbObjectId& id);

void Tvx_CmdPartsDefIns();
