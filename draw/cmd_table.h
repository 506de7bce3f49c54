// TVX_TABLECREATE and TVX_TABLEEDIT: a table of a display type built in a temporary block, placed
// at DIMSCALE, exploded into model space and given the object scale and the table record; the
// edit rebuilds a picked table at the same corner.
#pragma once

#include "cdrag.h"
#include "host.h"
#include "table_types.h"

class CTableCellData;

class CFuncTableCreate : public CDrag {
 public:
  CFuncTableCreate(CDrag** slot, std::uint32_t options);
  ~CFuncTableCreate() override;
  CFuncTableCreate(const CFuncTableCreate&) = delete;
  CFuncTableCreate& operator=(const CFuncTableCreate&) = delete;

  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;
  virtual void Run();

  bool SelectDisplayType();
  bool RunPlaceDialog();
  bool PlaceTable();

  // Contents taken from the drawing for the next opening of the place-table dialog: an existing
  // table (every row as data), or the ruled lines and texts inside a window.
  enum { kImportTable = 1, kImportCancelled = 2, kImportFailed = 3, kImportWindow = 4 };
  bool ImportFromDrawing(CTableCellData*& cells);
  // A table gives kImportTable; a miss or another object gives kImportWindow with the first
  // corner (user coordinates).
  int PickImportSource(CTableCellData*& cells, ads_point corner);
  // The ruled lines inside the window from the corner; kImportWindow asks for the pick again.
  int ImportFromRuledLines(const ads_point corner, CTableCellData*& cells);

  bool BuildTempBlock();
  bool BuildStyleAndTable(const CString& blockName);
  bool GetTableStyle(const CString& name, AcDbObjectId& id);
  bool CreateTableStyle(const CString& name, AcDbObjectId& id);
  bool SetupTableStyle(AcDbTableStyle* style);
  bool BuildTable(const CString& blockName, AcDbObjectId style, const AcGePoint3d& base, int first, int end);
  int GetRowLineCount(int row) const;
  AcGePoint3d GetTablePosition(double h, double w, const AcGePoint3d& base) const;
  bool AttachRecord(AcDbObjectId tableId);

  // The command's state, open to the tests.
  CString m_strTypeName;
  CTableDisplayType* m_pType = nullptr;  // owned
  CTablePlaceOptions m_options;
  CTableCellData* m_pCells = nullptr;  // owned
  BYTE* m_pUndo = nullptr;             // owned
  AcDbObjectId m_tempBlock;

 protected:
  // Inserts the temporary block at the point (world) at DIMSCALE, explodes it and gives the ids
  // of the tables it made; the messages carry the codes of the failing steps (block table, model
  // space, append, explode). False after the undo group was taken back.
  bool InsertAndExplode(const AcGePoint3d& point, const int codes[4], AcDbObjectIdArray& tables);
  void CreateUndoGuard();
};

class CFuncTableEdit : public CFuncTableCreate {
 public:
  CFuncTableEdit(CDrag** slot, std::uint32_t options);
  void Run() override;

  bool PickTable();
  bool ReadTable(const AcDbTable* table);
  bool RunEditDialog();
  bool ReplaceTable();

  AcDbObjectId m_editedTable;
  AcGePoint3d m_basePoint;

 private:
  void Highlight(bool on);
};

// The table under the cursor while a table command asks for one: highlighted when the command
// can use it; during TVX_TABLEEDIT a table without a readable record gets a red note beside the
// cursor.
class CTvxInputPointMonitor : public AcEdInputPointMonitor {
 public:
  explicit CTvxInputPointMonitor(AcApDocument* doc = nullptr);
  ~CTvxInputPointMonitor() override;

  Acad::ErrorStatus monitorInputPoint(
      bool& appendToTooltipStr, ACHAR*& additionalTooltipString, AcGiViewportDraw* drawContext,
      AcApDocument* document, bool pointComputed, int history, const AcGePoint3d& lastPoint,
      const AcGePoint3d& rawPoint, const AcGePoint3d& grippedPoint, const AcGePoint3d& cartesianSnappedPoint,
      const AcGePoint3d& osnappedPoint, AcDb::OsnapMask osnapMask, const TvxCustomOsnaps& customOsnapModes,
      AcDb::OsnapMask osnapOverrides, const TvxCustomOsnaps& customOsnapOverrides,
      const AcDbObjectIdArray& apertureEntities, const TvxNestedIds& nestedApertureEntities,
      const TvxGsMarkers& gsSelectionMark, const AcDbObjectIdArray& keyPointEntities,
      const TvxNestedIds& nestedKeyPointEntities, const TvxGsMarkers& keyPointGsSelectionMark,
      const TvxCurves& alignmentPaths, const AcGePoint3d& computedPoint, const ACHAR* tooltipString) override;
  bool excludeFromOsnapCalculation(const AcArray<AcDbObjectId>&, Adesk::IntPtr) override { return false; }

  virtual void Attach(AcApDocument* doc);
  virtual void Detach();
  virtual AcApDocument* GetDocument() const { return m_pDoc; }
  virtual bool IsAttached() const { return m_pDoc != nullptr; }
  virtual void AddClassName(const CString& name);
  virtual void ClearClassNames();
  virtual bool CheckEntity(AcDbEntity* entity, AcGiViewportDraw* drawContext, const AcGePoint3d& rawPoint);

  const AcGePoint3d& LastRawPoint() const { return m_lastRaw; }

 private:
  AcApDocument* m_pDoc = nullptr;
  CStringArray* m_pClassNames = nullptr;  // owned
  AcGePoint3d m_lastRaw;
};

// The table the monitors highlighted last (null when none).
AcDbObjectId Tvx_TableMonitorHighlighted();

// The pick of a table through the monitor: SELECTIONPREVIEW 0 and forced picking around
// acedEntSel.
int Tvx_TablePick(const TCHAR* prompt, ads_name picked, ads_point point, AcGePoint3d* lastRaw);

void Tvx_CmdTableCreate();
void Tvx_CmdTableEdit();
