// The Layer View's drawing objects: every entity of the current space as a light object that
// remembers its layer, its colour setting (ByLayer, ByBlock or RGB, resolved while drawing) and its
// geometry in drawing coordinates, and paints itself into a pane clipped to the pane's rectangle.
#pragma once

#include <map>
#include <vector>

#include "host.h"
#include "layerview/lv_textcodes.h"
#include "mfc/collections.h"

class CLayerItem;
class CLayerList;
class CLayerDrawList;

class CLayerDrawObject {
 public:
  enum Kind {
    kNothing = -1,
    kLine = 0,
    kCircle = 1,
    kArc = 2,
    kText = 4,
    kMText = 5,
    kSolid = 6,
    kPoly = 7,
    kPoly2d = 8,
    kPoly3d = 9,
    kSpline = 10,
    kDimension = 11,
    kEllipse = 12,
    kBlock = 13,
    kXline = 14,
    kRay = 15,
    kHatch = 16,
    kLeader = 17,
    kRegion = 18,
    kOther = 19,
  };

  CLayerDrawObject() = default;
  CLayerDrawObject(const CLayerDrawObject&) = delete;
  CLayerDrawObject& operator=(const CLayerDrawObject&) = delete;
  virtual ~CLayerDrawObject();
  // entity: open for read; xform: entity to drawing coordinates; parent: null at the top.
  virtual void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, CLayerDrawObject* parent);
  // view: drawing coordinates to pane pixels.
  virtual void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip, const CLayerList* layers) {}

  // The object of the entity's kind; the caller owns it.
  static CLayerDrawObject* CreateFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                            CLayerDrawObject* parent);

  int GetKind() const { return m_kind; }
  void GetColor(int& mode, int& r, int& g, int& b) const {
    mode = m_colorMode;
    r = m_red;
    g = m_green;
    b = m_blue;
  }
  // packed: red in bits 0-7, green 8-15, blue 16-23.
  void SetColor(int mode, COLORREF packed);
  void SetLayer(bool onLayerZero, AcDbObjectId layer) {
    m_onLayerZero = onLayerZero;
    m_layerId = layer;
  }
  AcDbObjectId GetLayerId() const { return m_layerId; }
  CLayerDrawObject* GetParent() const { return m_parent; }
  bool IsEntity(AcDbObjectId id) const { return m_entityId == id; }
  AcDbObjectId GetEntityId() const { return m_entityId; }
  void GetExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
    minPoint = m_min;
    maxPoint = m_max;
  }
  CLayerDrawList* GetChildren() const { return m_children; }
  void ReleaseChildren();

  // The layer the object counts on: up through the parents while on layer "0".
  AcDbObjectId EffectiveLayer() const;
  bool IsOnLayer(AcDbObjectId layer) const { return EffectiveLayer() == layer; }
  void CollectOnLayer(AcDbObjectId layer, bool whole, CLayerDrawList& list);
  // CollectOnLayer for every layer at once: the object (or its pieces) joins the list of its
  // effective layer when the map has one.
  void CollectByLayer(bool whole, const std::map<AcDbObjectId, CLayerDrawList*>& lists);
  void MoveToLayerIfEntity(const AcDbObjectIdArray& entities, const CLayerItem* entry);
  void MoveToLayerIfOnLayer(const AcDbObjectIdArray& layers, const CLayerItem* entry);

  // The colour the object draws in now: ByLayer and ByBlock resolved, the substitute for a colour
  // equal to the background.
  void ResolveColor(const CLayerList* layers, AcCmColor background, int& r, int& g, int& b) const;
  COLORREF PenColor(const CLayerList* layers, AcCmColor background) const;
  // p, q in pane coordinates.
  static void DrawClippedSegment(CDC* dc, const AcGePoint3d& p, const AcGePoint3d& q, RECT clip);
  // The crossings of the curve (a line, ray or xline, in pane coordinates) with the rectangle's
  // edges, inside the rectangle and without near duplicates; appended to points.
  static void CollectCrossings(const AcDbEntity* curve, RECT clip, AcGePoint3dArray& points);
  static CPoint ToPixel(const AcGePoint3d& p) {
    return CPoint(static_cast<int>(p.x + 0.5), static_cast<int>(p.y + 0.5));
  }

 protected:
  void SetLayerFrom(const CLayerItem* entry);
  void DrawChildren(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip,
                    const CLayerList* layers);
  // The pieces of the explosion as children (each with this object's colour unless mtext); kind
  // -1 when the explosion fails or is empty.
  void ExplodeIntoChildren(const AcDbEntity* entity, const AcGeMatrix3d& xform, bool takeColor);
  void AppendChild(CLayerDrawObject* child);

  AcGePoint3d m_min, m_max;
  int m_colorMode = -1;
  CLayerDrawObject* m_parent = nullptr;
  int m_red = -1, m_green = -1, m_blue = -1;
  AcDbObjectId m_layerId;
  bool m_onLayerZero = true;
  CLayerDrawList* m_children = nullptr;
  AcDbObjectId m_entityId;
  int m_kind = kNothing;
};

class CLineObjectLayerUse : public CLayerDrawObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, CLayerDrawObject* parent) override;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip, const CLayerList* layers) override;

 private:
  AcGePoint3d m_start, m_end;
};

class CCircleObjectLayerUse : public CLayerDrawObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, CLayerDrawObject* parent) override;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip, const CLayerList* layers) override;

 private:
  AcGePoint3d m_center;
  double m_radius = 0.0;
};

// Arcs and ellipses as sampled points.
class CArcObjectLayerUse : public CLayerDrawObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, CLayerDrawObject* parent) override;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip, const CLayerList* layers) override;
  const AcGePoint3dArray& Points() const { return m_points; }

 protected:
  AcGePoint3dArray m_points;
};

class CEllipseObjectLayerUse : public CArcObjectLayerUse {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, CLayerDrawObject* parent) override;
};

class CSolidObjectLayerUse : public CLayerDrawObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, CLayerDrawObject* parent) override;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip, const CLayerList* layers) override;

 private:
  AcGePoint3d m_corners[4];
};

// Xlines and rays: a base point and a direction.
class CXlineObjectLayerUse : public CLayerDrawObject {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, CLayerDrawObject* parent) override;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip, const CLayerList* layers) override;

 protected:
  AcGePoint3d m_base;
  AcGeVector3d m_direction;
  bool m_ray = false;
};

class CRayObjectLayerUse : public CXlineObjectLayerUse {
 public:
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, CLayerDrawObject* parent) override;
};

// Every kind drawn through its children.
class CCompositeObjectLayerUse : public CLayerDrawObject {
 public:
  explicit CCompositeObjectLayerUse(int kind) { m_kind = kind; }
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, CLayerDrawObject* parent) override;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip, const CLayerList* layers) override {
    DrawChildren(dc, view, background, clip, layers);
  }
};

class CMTextObjectLayerUse : public CCompositeObjectLayerUse {
 public:
  CMTextObjectLayerUse() : CCompositeObjectLayerUse(kMText) {}
};
class CPolyObjectLayerUse : public CCompositeObjectLayerUse {
 public:
  explicit CPolyObjectLayerUse(int kind = kPoly) : CCompositeObjectLayerUse(kind) {}
};
class CPoly2dObjectLayerUse : public CPolyObjectLayerUse {
 public:
  CPoly2dObjectLayerUse() : CPolyObjectLayerUse(kPoly2d) {}
};
class CPoly3dObjectLayerUse : public CPolyObjectLayerUse {
 public:
  CPoly3dObjectLayerUse() : CPolyObjectLayerUse(kPoly3d) {}
};
class CHatchObjectLayerUse : public CCompositeObjectLayerUse {
 public:
  CHatchObjectLayerUse() : CCompositeObjectLayerUse(kHatch) {}
};
class CLeaderObjectLayerUse : public CCompositeObjectLayerUse {
 public:
  explicit CLeaderObjectLayerUse(int kind = kLeader) : CCompositeObjectLayerUse(kind) {}
};
class CRegionObjectLayerUse : public CLeaderObjectLayerUse {
 public:
  CRegionObjectLayerUse() : CLeaderObjectLayerUse(kRegion) {}
};
class CAcmSymbolObjectLayerUse : public CLeaderObjectLayerUse {
 public:
  CAcmSymbolObjectLayerUse() : CLeaderObjectLayerUse(kOther) {}
};

class CSplineObjectLayerUse : public CCompositeObjectLayerUse {
 public:
  CSplineObjectLayerUse() : CCompositeObjectLayerUse(kSpline) {}
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, CLayerDrawObject* parent) override;
};

class CDimensionObjectLayerUse : public CCompositeObjectLayerUse {
 public:
  CDimensionObjectLayerUse() : CCompositeObjectLayerUse(kDimension) {}
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, CLayerDrawObject* parent) override;
};

class CBlockObjectLayerUse : public CCompositeObjectLayerUse {
 public:
  CBlockObjectLayerUse() : CCompositeObjectLayerUse(kBlock) {}
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, CLayerDrawObject* parent) override;
};

// A single-line text (and an attribute) drawn as text: a GDI font fitted to the text's box for a
// TrueType style, the vector outline of the host's text engine for a vector font.
class CTextObjectLayerUse : public CLayerDrawObject {
 public:
  CTextObjectLayerUse() { m_kind = kText; }
  void SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, CLayerDrawObject* parent) override;
  void Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip, const CLayerList* layers) override;
  void DrawOutline(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip, const CLayerList* layers);
  void DrawString(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip, const CLayerList* layers);
  bool ReadStyleFont(const AcDbText* text);
  void MakeOutline(const AcDbText* text, const AcGeMatrix3d& xform);
  void SetAngleAndBox(const AcDbText* text, const AcGeMatrix3d& xform);

  const CString& Text() const { return m_text; }
  bool IsVectorFont() const { return m_vectorFont; }
  bool IsVertical() const { return m_vertical; }
  double Angle() const { return m_angle; }
  const AcGePoint3d& Corner(int i) const { return m_corners[i]; }
  const AcGePoint3d& Position() const { return m_position; }
  int OutlineLength() const { return static_cast<int>(m_outline.size()); }

  // The GDI font's height and width for the scale, the box width in pixels and the byte count;
  // false when the text is too small to draw.
  static bool FontSize(double scale, double height, double boxWidth, int bytes, int& fontHeight, int& fontWidth);

 private:
  struct Segment {
    AcGePoint3d start, end;
  };
  AcGePoint3d m_position;
  double m_height = 1.0;
  CString m_text;
  double m_angle = 0.0;
  AcGePoint3d m_corners[4];
  bool m_italic = false, m_vertical = false, m_mirrorX = false, m_mirrorY = false;
  CString m_typeface;
  bool m_vectorFont = false;
  std::vector<Segment> m_outline;
};

// The corners of a text's layer box; false unless four.
bool Tvx_GetTextLayerBox(const AcDbText* text, AcGePoint3dArray& corners);
bool Tvx_GetTextStyleNames(AcDbObjectId style, CString& name, CString& fontFile, CString& bigFontFile);
AcGeMatrix3d Tvx_TextMatrix(const AcDbTextStyleTableRecord* style, const AcDbText* text);

// The objects of a list (owned) with the list's extents.
class CLayerDrawList {
 public:
  CLayerDrawList() { m_objects.SetSize(0, 8); }
  CLayerDrawList(const CLayerDrawList&) = delete;
  CLayerDrawList& operator=(const CLayerDrawList&) = delete;
  // Does not delete the objects: lists of entries and groups only point to them (DeleteAll does).
  ~CLayerDrawList() = default;

  void Add(CLayerDrawObject* object);
  void GetExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const;
  void GetCorner(AcGePoint3d& corner) const { corner = m_corner; }
  void DeleteAll();
  // Forgets the objects without deleting them.
  void Clear();
  void MoveEntitiesToLayer(const AcDbObjectIdArray& entities, const CLayerItem* entry);
  void MoveLayersToLayer(const AcDbObjectIdArray& layers, const CLayerItem* entry);
  int GetCount() const { return static_cast<int>(m_objects.GetSize()); }
  CLayerDrawObject* GetAt(int i) const { return m_objects[i]; }

 private:
  CArray<CLayerDrawObject*, CLayerDrawObject*> m_objects;
  double m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
  AcGePoint3d m_corner;
};

// The entities of the block record as children of parent (attribute definitions left out); false
// when the record or its iterator cannot be had.
bool Tvx_BuildBlockDrawObjects(AcDbObjectId block, const AcGeMatrix3d& xform, CLayerDrawList*& children,
                               CLayerDrawObject* parent);
