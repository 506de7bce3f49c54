/*
 * Keeps one input-point manager per document and runs cursor positions through its filter and
 * monitors. A manager is created the first time its document asks for one, and a document reactor
 * erases it when that document is destroyed. Registration stores bare pointers; tvxProcess reads
 * them for each cursor, after it has looked up the running object snap and what lies under the
 * cursor. The filter runs before the monitors because they are handed the point it settled on.
 */
#include "ed/inputpoint.h"
#include "ed/osnap.h"

#include <algorithm>
#include <map>
#include <memory>

#include "ed/docs.h"
#include "ed/events.h"
#include "ed/internal.h"
#include "ed/nested_aperture.h"
#include "ed/sysvars.h"

namespace {
// The map owns the managers. Being local to the function, it is built on first use, whatever the
// order of static initialisation.
std::map<const AcApDocument*, std::unique_ptr<AcEdInputPointManager>>& Managers() {
  static std::map<const AcApDocument*, std::unique_ptr<AcEdInputPointManager>> managers;
  return managers;
}

// Forgets a closed document's manager.
struct Cleaner : AcApDocManagerReactor {
  Cleaner() { acDocManager->addReactor(this); }
  // Erasing deletes the manager, so pointers handed out for this document end here. The filter,
  // monitors and reactors registered with it are not deleted.
  void documentToBeDestroyed(AcApDocument* doc) override { Managers().erase(doc); }
};
}  // namespace

// A null document gives null. The reactor is created with the first real document, before any
// manager exists that it would have to erase.
AcEdInputPointManager* tvx_input_point_manager(AcApDocument* doc) {
  if (!doc) return nullptr;
  static Cleaner cleaner;  // leaves the reactor list when the program ends
  // operator[] adds an empty entry for a new document; the next line fills it.
  auto& m = Managers()[doc];
  if (!m) m = std::make_unique<AcEdInputPointManager>(doc);
  return m.get();
}

AcEdInputPointManager* AcApDocument::inputPointManager() const {
  return tvx_input_point_manager(const_cast<AcApDocument*>(this));
}

// Registering the current filter again succeeds; a different one is refused until
// revokePointFilter has run.
Acad::ErrorStatus AcEdInputPointManager::registerPointFilter(AcEdInputPointFilter* filter) {
  if (!filter) return Acad::eInvalidInput;
  if (filter_ && filter_ != filter) return Acad::eIllegalReplacement;
  filter_ = filter;
  return Acad::eOk;
}

Acad::ErrorStatus AcEdInputPointManager::revokePointFilter() {
  filter_ = nullptr;
  return Acad::eOk;
}

// A duplicate is refused, so a monitor runs once per cursor. Monitors run in the order they were
// added.
Acad::ErrorStatus AcEdInputPointManager::addPointMonitor(AcEdInputPointMonitor* monitor) {
  if (!monitor) return Acad::eInvalidInput;
  if (std::find(monitors_.begin(), monitors_.end(), monitor) != monitors_.end()) return Acad::eDuplicateKey;
  monitors_.push_back(monitor);
  return Acad::eOk;
}

Acad::ErrorStatus AcEdInputPointManager::removePointMonitor(AcEdInputPointMonitor* monitor) {
  auto it = std::find(monitors_.begin(), monitors_.end(), monitor);
  if (it == monitors_.end()) return Acad::eKeyNotFound;
  monitors_.erase(it);
  return Acad::eOk;
}

// Unlike a monitor, a reactor added twice reports eOk and is still stored once, so one removal is
// enough.
Acad::ErrorStatus AcEdInputPointManager::addInputContextReactor(AcEdInputContextReactor* reactor) {
  if (!reactor) return Acad::eInvalidInput;
  if (std::find(reactors_.begin(), reactors_.end(), reactor) == reactors_.end()) reactors_.push_back(reactor);
  return Acad::eOk;
}

Acad::ErrorStatus AcEdInputPointManager::removeInputContextReactor(AcEdInputContextReactor* reactor) {
  auto it = std::find(reactors_.begin(), reactors_.end(), reactor);
  if (it == reactors_.end()) return Acad::eKeyNotFound;
  reactors_.erase(it);
  return Acad::eOk;
}

Acad::ErrorStatus AcEdInputPointManager::turnOnForcedPick() {
  ++forcedPick_;
  return Acad::eOk;
}

// Calls nest: two turnOn calls need two turnOff calls. Surplus turnOff calls stop at zero, so a
// later turnOn still counts.
Acad::ErrorStatus AcEdInputPointManager::turnOffForcedPick() {
  if (forcedPick_ > 0) --forcedPick_;
  return Acad::eOk;
}

AcGePoint3d AcEdInputPointManager::tvxProcess(const AcGePoint3d& raw, int history) {
  AcGiViewportDraw draw;
  draw.tvxSetDragging(true);
  resbuf last{};
  acedGetVar(L"LASTPOINT", &last);
  AcGePoint3d lastPoint(last.resval.rpoint[0], last.resval.rpoint[1], last.resval.rpoint[2]);
  AcDb::OsnapMask mask = static_cast<AcDb::OsnapMask>(tvx_sysvar_int(L"OSMODE") & 0x3FFF);
  // Empty lists fill the places of the classic argument list for which nothing is gathered here.
  TvxCustomOsnaps noCustom;
  TvxNestedIds noNested, nested;
  TvxGsMarkers noMarkers;
  TvxCurves noCurves;
  // The running object snap at the cursor: the entities in the aperture and the one(s) that gave
  // the snapped point are what product monitors record as key-point picks.
  AcGePoint3d osnapped = raw;
  AcDbObjectIdArray aperture, keyPoints;
  {
    ads_point at = {raw.x, raw.y, raw.z}, snapped;
    std::vector<AcDbObjectId> inAperture, keys;
    // With a mask of 0 the lookup is not made: osnapped stays at the raw point and both lists stay
    // empty.
    if (mask > 0 && tvx_osnap_detail(at, mask, snapped, &inAperture, &keys)) {
      osnapped = AcGePoint3d(snapped[0], snapped[1], snapped[2]);
      history |= Acad::eOsnapped;
    }
    for (const AcDbObjectId& id : inAperture) aperture.append(id);
    for (const AcDbObjectId& id : keys) keyPoints.append(id);
  }
  // The host picks under the cursor while a running snap or a forced pick asks for it; what lies
  // inside block references comes with its nesting path.
  if (mask > 0 || forcedPick_ > 0) {
    // Each nesting path becomes one id array in `nested`.
    for (const std::vector<AcDbObjectId>& path : tvx_nested_aperture(raw.x, raw.y)) {
      AcDbObjectIdArray ids;
      for (const AcDbObjectId& id : path) ids.append(id);
      nested.append(ids);
    }
  }
  // Starts from the raw point, not the snapped one. The snap is only reported to the filter and
  // monitors; the returned point differs from `raw` only when the filter replaces it.
  AcGePoint3d computed = raw;
  if (filter_) {
    bool changed = false, glyph = true, changedTip = false, retry = false;
    ACHAR* tip = nullptr;
    AcGePoint3d newPoint = computed;
    filter_->processInputPoint(changed, newPoint, glyph, changedTip, tip, retry, &draw, doc_, true, history,
                               lastPoint, raw, raw, raw, osnapped, mask, noCustom, mask, noCustom, aperture,
                               nested, noMarkers, keyPoints, noNested, noMarkers, noCurves, computed, nullptr);
    // A filter that writes newPoint but leaves `changed` false has no effect.
    if (changed) computed = newPoint;
  }
  // Works on a copy because a monitor may add or remove monitors while it runs, which would
  // invalidate an iteration over the member. One added now first runs at the next cursor.
  std::vector<AcEdInputPointMonitor*> monitors = monitors_;
  for (AcEdInputPointMonitor* m : monitors) {
    // Skips a monitor that an earlier one removed during this pass; its object may already be
    // gone, so only the pointer value is compared.
    if (std::find(monitors_.begin(), monitors_.end(), m) == monitors_.end()) continue;
    bool append = false;
    ACHAR* extra = nullptr;
    m->monitorInputPoint(append, extra, &draw, doc_, true, history, lastPoint, raw, raw, raw, osnapped, mask,
                         noCustom, mask, noCustom, aperture, nested, noMarkers, keyPoints, noNested, noMarkers,
                         noCurves, computed, nullptr);
  }
  return computed;
}
