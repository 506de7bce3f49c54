// Draw contexts: what filters, monitors, samplers and entities' worldDraw draw into. Nothing is
// rendered; every primitive is recorded (tvx_draw_trace) with the traits in force, per input event.
#pragma once

#include <string>
#include <vector>

#include "ed/resbuf.h"
#include "ge/gevec.h"

class AcDbEntity;
class AcGiDrawable;

class TVX_PLATFORM_API AcGiSubEntityTraits {
 public:
  void setColor(Adesk::UInt16 color) { color_ = color; }
  Adesk::UInt16 color() const { return color_; }
  void setTrueColor(Adesk::UInt32 rgb) { trueColor_ = rgb; }
  Adesk::UInt32 trueColor() const { return trueColor_; }
  void setLineWeight(int weight) { lineWeight_ = weight; }
  int lineWeight() const { return lineWeight_; }
  void setThickness(double t) { thickness_ = t; }
  double thickness() const { return thickness_; }
  void setHighlight(bool on) { highlight_ = on; }
  bool highlight() const { return highlight_; }
  void setLayer(const std::wstring& layer) { layer_ = layer; }
  const std::wstring& layer() const { return layer_; }

 private:
  Adesk::UInt16 color_ = 256;
  Adesk::UInt32 trueColor_ = 0;
  int lineWeight_ = -1;
  double thickness_ = 0;
  bool highlight_ = false;
  std::wstring layer_;
};

namespace AcGiArcType {
enum { kAcGiArcSimple = 0, kAcGiArcSector = 1, kAcGiArcChord = 2 };
}

class TVX_PLATFORM_API AcGiGeometry {
 public:
  explicit AcGiGeometry(AcGiSubEntityTraits* traits) : traits_(traits) {}
  bool polyline(Adesk::UInt32 count, const AcGePoint3d* points, const AcGeVector3d* normal = nullptr,
                Adesk::LongPtr marker = -1);
  bool polygon(Adesk::UInt32 count, const AcGePoint3d* points);
  bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal);
  bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                   const AcGeVector3d& startVector, double sweepAngle, int arcType = 0);
  bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
            double height, double width, double oblique, const ACHAR* message);
  // Draws an entity (through its worldDraw when it has one; recorded by its handle).
  bool draw(AcGiDrawable* drawable);
  bool draw(AcDbEntity* entity);

 private:
  AcGiSubEntityTraits* traits_;
};
using AcGiWorldGeometry = AcGiGeometry;
using AcGiViewportGeometry = AcGiGeometry;

class TVX_PLATFORM_API AcGiWorldDraw {
 public:
  AcGiWorldDraw() : geometry_(&traits_) {}
  virtual ~AcGiWorldDraw() = default;
  AcGiGeometry& geometry() { return geometry_; }
  AcGiGeometry& rawGeometry() { return geometry_; }
  AcGiSubEntityTraits& subEntityTraits() { return traits_; }
  bool regenAbort() const { return false; }
  bool isDragging() const { return dragging_; }
  void tvxSetDragging(bool d) { dragging_ = d; }

 private:
  AcGiSubEntityTraits traits_;
  AcGiGeometry geometry_;
  bool dragging_ = false;
};

class TVX_PLATFORM_API AcGiViewportDraw : public AcGiWorldDraw {
 public:
  Adesk::Int32 sequenceNumber() const { return 0; }
};

// ---- platform side: the recorded primitives.
struct TvxDrawRecord {
  std::wstring kind;                // "polyline", "polygon", "circle", "arc", "text", "entity"
  std::vector<AcGePoint3d> points;  // vertices; centre for circles and arcs; position for text
  double radius = 0, sweep = 0;
  std::wstring text;
  Adesk::UInt16 color = 256;
  Adesk::UInt32 trueColor = 0;
  int lineWeight = -1;
  double thickness = 0;
  bool highlight = false;
  const void* object = nullptr;  // the entity drawn
};
TVX_PLATFORM_API const std::vector<TvxDrawRecord>& tvx_draw_trace();
TVX_PLATFORM_API void tvx_draw_trace_clear();
