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

// Asks "\r参照する部品情報を指示: " until a reference of the block is picked: anything else gives
// "\n部品情報以外は選択できません" and a new request, a pick that misses (ERRNO 7) another one. False
// when the input ends otherwise or the entity cannot be opened (after its message). The input
// state, when given, is 1 while the pick waits and 0 afterwards.
bool Tvx_PickPartsReference(AcDbObjectId block, AcDbObjectId& reference, int* inputState);

void Tvx_CmdPartsDefIns();
