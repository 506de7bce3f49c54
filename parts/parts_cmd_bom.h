// TVX_CREATEPALCEBOM: the parts of the drawing as parts-list tables, chosen and edited in dialog
// 152, built in a temporary block, dragged to their place and exploded into model space.
#pragma once

#include <memory>
#include <vector>

#include "cdrag.h"
#include "parts_bomdialog.h"
#include "parts_info_def.h"
#include "parts_refblock.h"

class CCreatePlaceBom : public CDrag {
 public:
  CCreatePlaceBom();
  ~CCreatePlaceBom() override;
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;

  bool Setup();
  bool RunDialog();
  bool SelectReferences(AcDbObjectIdArray& ids, bool all);
  bool Place();
  bool BuildTables(const CString& blockName);
  bool BuildTable(const CString& blockName, AcDbObjectId style, const AcGePoint3d& base, int first, int end,
                  AcGePoint3d& next);
  bool CreateTableStyle(const CString& name, AcDbObjectId& id);
  CString FitCellText(const CString& text, double width) const;

  std::unique_ptr<CPartsRefBlock> m_pPartsRef;
  std::unique_ptr<CPartsInfoDef> m_pDefinition;
  std::unique_ptr<BYTE> m_pUndo;
  CBomRows m_rows;
  AcDbObjectId m_blockId;
  double m_dRowHeight = 0, m_dHorzMargin = 0, m_dVertMargin = 0, m_dTextHeight = 0;
  Adesk::UInt16 m_nTextColor = 0;
  AcDbObjectId m_textStyle;
  double m_dWidthFactor = 1.0;
  CPlaceBomResult m_options;
  std::vector<CPartsInfoItem*> m_columns;
  AcDbObjectIdArray m_allRefs;
};

void Tvx_CmdCreatePlaceBom();
