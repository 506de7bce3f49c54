// TVX_INPARTS: places a drawing of the parts folders as a block reference and, beside it, the
// parts information the drawing carries (a reference of the parts reference block with its values
// and a parts number). Outside model space, and in the block and reference editors, it only
// inserts drawings.
#pragma once

#include <cstdint>

#include "cdrag.h"
#include "parts_info_def.h"
#include "parts_refblock.h"

class CDocData;

class CFuncPartsInfCompoPlace : public CDrag {
 public:
  enum InfoType { kDrawingAndInfo = 0, kDrawingOnly = 1, kInfoOnly = 2 };

  CFuncPartsInfCompoPlace(CPartsRefBlock* refBlock, CPartsInfoDef* definition, BYTE* undoFlag, CDocData* data,
                          std::uint32_t options);
  ~CFuncPartsInfCompoPlace() override;

  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;
  void Run();
  void SetUp();
  bool ChooseDrawing();
  bool ReferenceAngle();
  bool PickNumberFromReference();
  bool FetchNextNumber();
  bool PlaceOne();
  bool PlaceInfoMarker(const AcGePoint3d& point);
  bool InsertDrawing(const AcGePoint3d& point, bool hasAttributes);
  bool CheckXrefName(const CString& path, bool& clash, AcDbObjectId& blockId);
  int OnText(int item, const TCHAR* text);
  void OnTile(int tile);

  CPartsRefBlock* m_pRefBlock;
  CPartsInfoDef* m_pDefinition;
  BYTE* m_pUndoFlag;
  CString m_strDrawingPath;
  double m_dXScale = 1.0;
  CString m_strXScale = L"1.0";
  double m_dYScale = 1.0;
  CString m_strYScale = L"1.0";
  double m_dRotation = 0.0;
  CString m_strRotation = L"0";
  double m_dObjectScale = 1.0;
  CString m_strNumber;
  bool m_bRedefine = false;
  bool m_bAngleRequest = false;
  bool m_bReselectRequest = false;
  bool m_bPickNumberRequest = false;
  bool m_bNextNumberRequest = false;
  int m_nInputState = 0;
  AcDbObjectId m_blockId;
  int m_nPlacedHighest = 0;
  bool m_bPartsMode = false;
  int m_nInfoType = kDrawingOnly;
  int m_nHighestNumber = -1;
  short m_nMarkerColour = 0;
  CPartsItemList m_items;

 private:
  void ShowDrawing();
  void ApplyInfoTypeModes();
  void DisableRequestTiles();
  void EnableRequestTiles();
  void Interrupt();
};

// The block name of a drawing path: the file name without folder and extension (the whole text
// without a backslash), blanks and ideographic spaces trimmed at both ends when `trim`.
CString Tvx_PartsBlockNameOf(const CString& path, bool trim);

void Tvx_CmdInParts();
