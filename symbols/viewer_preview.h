// The Block Viewer's previews: every block becomes a flat list of light drawing objects in the
// block's own coordinates (nested references flattened) that draw themselves on a DC through a
// view transform, with the extents the cell fits into its window.
#pragma once

#include <cmath>

#include "host.h"
#include "mfc/collections.h"

class CBlockPreview;

class CDrawObject {
 public:
  CDrawObject() = default;
  CDrawObject(const CDrawObject&) = delete;
  CDrawObject& operator=(const CDrawObject&) = delete;
  virtual ~CDrawObject() = default;
  // entity: open for read; xform: entity to block coordinates; source: whose colour the object
  // takes (null for the entity itself).
  virtual void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) {}
  // view: block coordinates to client pixels; viewHeight: the drawing area's height in pixels.
  virtual void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double viewHeight) {}

  // The object made for the entity's kind (null for a kind the previews leave out); the caller
  // owns it.
  static CDrawObject* CreateFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                       const AcDbEntity* source);

  int GetRed() const { return red; }
  int GetGreen() const { return green; }
  int GetBlue() const { return blue; }
  void SetRed(int v) { red = v; }
  void SetGreen(int v) { green = v; }
  void SetBlue(int v) { blue = v; }
  void SetColor(const AcCmColor& color);
  void SetColorFromEntity(const AcDbEntity* entity);
  static CPoint ToPixel(const AcGePoint3d& point);

 protected:
  // White when the object's colour equals the background, so that it never vanishes.
  COLORREF PenColor(const AcCmColor& background) const;

  int red = 0, green = 0, blue = 0;
};

class CLineObject : public CDrawObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) override;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double viewHeight) override;

 private:
  AcGePoint3d m_start, m_end;
};

class CCircleObject : public CDrawObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) override;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double viewHeight) override;

 private:
  AcGePoint3d m_center;
  double m_radius = 1.0;
};

// Arcs and polylines kept as the points of an open polyline.
class CPointListObject : public CDrawObject {
 public:
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double viewHeight) override;
  const AcGePoint3dArray& Points() const { return m_points; }

 protected:
  // Samples the curve every 3 degrees of parameter from start to end (the start only when asked).
  void SampleCurve(const AcDbCurve* curve, double start, double end, const AcGeMatrix3d& xform,
                   bool withStart);

  AcGePoint3dArray m_points;
};

class CArcObject : public CPointListObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) override;
};

class CEllipseObject : public CPointListObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) override;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double viewHeight) override;
};

class CPolyObject : public CPointListObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) override;
};

class C2dPolyObject : public CPointListObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) override;
};

// Kinds drawn as the objects of their pieces.
class CCompositeObject : public CDrawObject {
 public:
  CCompositeObject();
  ~CCompositeObject() override;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double viewHeight) override;
  const CBlockPreview& Children() const { return *m_children; }

 protected:
  CBlockPreview* m_children;
};

class C3dPolyObject : public CCompositeObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) override;
};

class CSplineObject : public CCompositeObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) override;
};

class CDimensionObject : public CCompositeObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) override;
};

class CSolidObject : public CDrawObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) override;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double viewHeight) override;

 private:
  AcGePoint3d m_corners[4];
};

class CTextObject : public CDrawObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) override;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double viewHeight) override;
  const AcGePoint3d& Corner(int i) const { return m_corners[i]; }

 private:
  AcGePoint3d m_corners[4];
};

class CInsPointObject : public CDrawObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) override;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double viewHeight) override;

 private:
  AcGePoint3d m_point;
};

// Four corners of a text's box (corner order: upper left, upper right, lower left, lower right);
// false when the box cannot be had.
bool Tvx_GetTextBoxPoints(const AcDbText* text, AcGePoint3dArray& corners);
bool Tvx_GetMTextBoxPoints(const AcDbMText* mtext, AcGePoint3dArray& corners);

class CBlockPreview {
 public:
  CBlockPreview();
  CBlockPreview(const CBlockPreview&) = delete;
  CBlockPreview& operator=(const CBlockPreview&) = delete;
  ~CBlockPreview();

  // A new preview of the named block of the working database, or null when the block cannot be
  // read or gives no drawing object; the caller owns it.
  static CBlockPreview* Load(const TCHAR* blockName, int index);

  void GetName(CString& name) const { name = m_name; }
  const CString& Name() const { return m_name; }
  int IsExplodable() const { return m_explodable; }
  int GetIndex() const { return m_index; }
  double GetWidth() const { return std::fabs(m_maxX - m_minX); }
  double GetHeight() const { return std::fabs(m_maxY - m_minY); }
  void GetCorner(AcGePoint3d& corner) const { corner = m_corner; }
  bool HasExtents() const { return m_hasExtents; }
  void SetName(const CString& name) { m_name = name; }
  void SetExplodable(int explodable) { m_explodable = explodable; }
  void SetIndex(int index) { m_index = index; }
  // Forgets the objects without deleting them.
  void ClearList() { m_objects.SetSize(0, 8); }
  void GrowExtents(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint);
  void AddInsertionMark();

  void Append(CDrawObject* object) { m_objects.Add(object); }
  int GetCount() const { return static_cast<int>(m_objects.GetSize()); }
  CDrawObject* GetAt(int i) const { return m_objects[i]; }
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double viewHeight) const;
  // Appends the objects of the record's entities under the transform; only the top level (depth
  // 0) widens the extents. False when the record cannot be iterated.
  bool AddRecord(const AcDbBlockTableRecord* record, const AcGeMatrix3d& xform, int depth);

 private:
  CArray<CDrawObject*, CDrawObject*> m_objects;
  AcGePoint3d m_corner;
  double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
  bool m_hasExtents = false;
  CString m_name;
  int m_index = 0;
  int m_explodable = 1;
};

using CBlockPreviewArray = CArray<CBlockPreview*, CBlockPreview*>;
void Tvx_DeleteBlockPreviews(CBlockPreviewArray& previews);
void Tvx_ClearBlockPreviews(CBlockPreviewArray& previews);
CString Tvx_GetBlockPreviewName(const CBlockPreviewArray& previews, int index);
