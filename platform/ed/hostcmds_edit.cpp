// The host's editing commands: ERASE, OOPS, COPY, MOVE, ROTATE, SCALE, MIRROR, OFFSET, EXPLODE,
// LIST, BREAK, COLOR, CHPROP, -LAYER, -LINETYPE. Objects are chosen with the selection functions (picks,
// windows, "L", "P", tokens); nothing changes until the last answer, so Esc leaves the drawing as it was.
// Copies go through the database's deep clone (extended data kept, 1005 handles translated).
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "db/db.h"
#include "db/lin_element.h"
#include "db/undo_steps.h"
#include "db/units.h"
#include "ed/cmdproc.h"
#include "ed/coords.h"
#include "ed/docs.h"
#include "ed/hostcmd_util.h"
#include "ed/input.h"
#include "ed/inputpoint.h"
#include "ed/lin_file.h"
#include "ed/ssget.h"
#include "ed/stretch.h"
#include "ed/sysvars.h"
#include "ed/internal.h"
#include "ed/transcript.h"
#include "win/paths.h"

namespace {
using namespace tvxhost;
constexpr double kPi = 3.14159265358979323846;
// Length below which two points count as one or a size as zero; SCALE, MIRROR, OFFSET and BREAK
// test against it before they divide, build a plane or split.
constexpr double kEps = 1e-10;

// Returns the selection code unchanged after saying that nothing was chosen. Callers pass RTCAN on
// and turn any other code but RTNORM into RTNORM, so an empty selection ends a command quietly and
// not as a cancel.
int SelectOrNothing(std::vector<AcDbObjectId>& ids) {
  int rc = SelectUnlocked(ids);
  if (rc == RTNONE) tvx_transcript_append(L"\nオブジェクトが選択されていません。");
  return rc;
}

// Applies one matrix to each object, extended data included. An object that cannot be opened is
// skipped and does not affect the result; false means that at least one opened object refused the
// matrix, while the others have still been transformed.
bool Transform(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& m) {
  bool ok = true;
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (TransformWithXData(e, m) != Acad::eOk) ok = false;
    e->close();
  }
  return ok;
}

// ---- ERASE / OOPS ----

std::vector<AcDbObjectId> g_lastErased;

// Erases (true) or brings back (false) the objects. The fourth argument of the open call lets
// erased objects be opened; without it OOPS and the undo of OFFSET could not reach what they have
// to restore.
void SetErased(const std::vector<AcDbObjectId>& ids, bool erase) {
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite, true) != Acad::eOk) continue;
    e->erase(erase);
    e->close();
  }
}

// The list for OOPS is replaced only after a selection has succeeded, so a cancelled or empty
// ERASE leaves the earlier list usable. It holds one ERASE: a second one overwrites the first.
int Erase() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectUnlocked(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  SetErased(ids, true);
  g_lastErased = ids;
  return RTNORM;
}

// Clearing the list after the restore makes a second OOPS report that there is nothing to bring
// back, instead of touching the same objects again.
int Oops() {
  if (g_lastErased.empty()) {
    tvx_transcript_append(L"\n元に戻す削除はありません。");
    return RTNORM;
  }
  SetErased(g_lastErased, false);
  g_lastErased.clear();
  return RTNORM;
}

// ---- MOVE / COPY ----

// Base point and second point; Enter at the second uses the base as a displacement.
int Displacement(AcGePoint3d& base, AcGeVector3d& d, bool* multipleAsked, const wchar_t* basePrompt,
                 const wchar_t* baseKws) {
  // Loops only for the copy-mode question, after which the base point is asked again; a point
  // leaves through the break, a typed displacement through its own return.
  for (;;) {
    std::wstring kw;
    int rc = GetPt(basePrompt, baseKws, RSG_NONULL, nullptr, base, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTKWORD) {
      // MOVE passes null for multipleAsked, so the mode question is out of reach there and the
      // pointer is not dereferenced.
      if (multipleAsked && (kw[0] == L'M' || kw[0] == L'O')) {
        acedInitGet(RSG_NONULL, L"Single Multiple");
        wchar_t buf[32] = L"";
        int r = acedGetKword(L"\nコピー モードのオプションを入力 [一度(S)/複数(M)] <複数>: ", buf);
        if (r == RTCAN) return RTCAN;
        *multipleAsked = Upper(buf)[0] == L'M';
        continue;
      }
      if (kw[0] == L'D') {
        AcGePoint3d p;
        if (GetPt(L"\n変位を指定 <0.0000, 0.0000, 0.0000>: ", nullptr, 0, nullptr, p) == RTCAN) return RTCAN;
        // The base becomes the origin so that d equals the typed coordinates. RTKWORD tells COPY
        // that there is no real base point to measure further copies from, so it stops after one.
        base = AcGePoint3d::kOrigin;
        d = p - base;
        return RTKWORD;
      }
    }
    break;
  }
  AcGePoint3d q;
  int rc = GetPt(L"\n目的点を指定 または <1 点目を変位として使用>: ", nullptr, 0, &base, q);
  if (rc == RTCAN) return RTCAN;
  // With base (1,1) and second point (4,5), d is (3,4). With base (3,2) and Enter, the base itself
  // is read as a vector from the origin and d is (3,2).
  d = rc == RTNONE ? base - AcGePoint3d::kOrigin : q - base;
  return RTNORM;
}

// Selection, then vector, then transform: the drawing is first touched after both prompts are
// answered. The hatches are handled after the objects, since they follow boundaries that must
// already be in their new place.
int Move() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectOrNothing(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  AcGePoint3d base;
  AcGeVector3d d;
  rc = Displacement(base, d, nullptr, L"\n基点を指定 または [変位(D)] <変位>: ", L"Displacement");
  if (rc == RTCAN) return RTCAN;
  Transform(ids, AcGeMatrix3d::translation(d));
  // Associative hatches whose boundary moved follow it, as after STRETCH.
  tvx_stretch_follow_hatches(ids);
  return RTNORM;
}

int Copy() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectOrNothing(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  int copymode = tvx_sysvar_int(L"COPYMODE", 0);
  // COPYMODE 0 means several copies. This is a local value: the mode keyword inside Displacement
  // changes it for the current run, and the system variable is not written.
  bool multiple = copymode == 0;
  tvx_transcript_append(std::wstring(L"\n現在の設定:  コピー モード = ") + (multiple ? L"複数" : L"一度"));
  AcGePoint3d base;
  AcGeVector3d d;
  rc = Displacement(base, d, &multiple, L"\n基点を指定 または [変位(D)/モード(O)] <変位>: ",
                    L"Displacement mOde Multiple");
  if (rc == RTCAN) return RTCAN;
  // The first copy is made here for all three ways of answering: two points, Enter at the second
  // prompt, or a typed displacement. The originals in ids are cloned and stay where they are.
  Transform(Clone(ids), AcGeMatrix3d::translation(d));
  // A displacement typed at the second prompt, or Single mode, makes one copy.
  if (rc == RTKWORD || !multiple) return RTNORM;
  for (;;) {
    AcGePoint3d q;
    std::wstring kw;
    int r = GetPt(L"\n2 点目を指定 または [終了(E)/元に戻す(U)] <終了>: ", L"Exit Undo", 0, &base, q, &kw);
    if (r == RTCAN) return RTCAN;  // copies made so far stay, as on the host
    if (r == RTNONE || (r == RTKWORD && kw[0] == L'E')) return RTNORM;
    if (r == RTKWORD) continue;
    // Each copy is cloned from the originals and measured from the first base, not from the
    // previous copy. With base (0,0), the points (10,0) and (20,0) put copies at offsets 10 and
    // 20, not 10 and 30.
    Transform(Clone(ids), AcGeMatrix3d::translation(q - base));
  }
}

// ---- ROTATE / SCALE ----

int Rotate() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectOrNothing(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  AcGePoint3d base;
  if (GetPt(L"\n基点を指定: ", nullptr, RSG_NONULL, nullptr, base) != RTNORM) return RTCAN;
  bool copy = false;
  // The loop repeats only after the Copy keyword, which sets a flag and asks for the angle again;
  // the other answers end in a return.
  for (;;) {
    double a;
    std::wstring kw;
    rc = GetAngle(L"\n回転角度を指定 または [コピー(C)/参照(R)] <0>: ", L"Copy Reference", 0, &base, a, &kw);
    if (rc == RTCAN) return RTCAN;
    // Enter accepts the shown default of 0. The code still runs on to the transform, so Copy
    // followed by Enter leaves a copy lying on its original.
    if (rc == RTNONE) a = 0;
    if (rc == RTKWORD && kw[0] == L'C') {
      copy = true;  // the copies are made with the answer, so that Esc leaves nothing behind
      tvx_transcript_append(L"\n選択したオブジェクトのコピーを回転します。");
      continue;
    }
    if (rc == RTKWORD) {
      double ref, now;
      if (GetAngle(L"\n参照する角度を指定 <0>: ", nullptr, 0, nullptr, ref) == RTCAN) return RTCAN;
      // Two points answer the reference angle; the new angle may be given by a point.
      std::wstring k2;
      int r = GetAngle(L"\n新しい角度を指定 または [点(P)] <0>: ", L"Points", 0, &base, now, &k2);
      if (r == RTCAN) return RTCAN;
      if (r == RTNONE) now = 0;
      if (r == RTKWORD) {
        AcGePoint3d p1, p2;
        if (GetPt(L"\n1 点目を指定: ", nullptr, RSG_NONULL, nullptr, p1) != RTNORM) return RTCAN;
        if (GetPt(L"\n2 点目を指定: ", nullptr, RSG_NONULL, &p1, p2) != RTNORM) return RTCAN;
        // The direction from the first to the second point, in radians like the angles that
        // GetAngle delivers, so it can be used in the subtraction below.
        now = std::atan2(p2.y - p1.y, p2.x - p1.x);
      }
      // The turn is the difference of the two directions: a reference of 30 degrees and a new
      // angle of 90 degrees rotate by 60.
      a = now - ref;
    }
    // From here ids names the clones, so the shared transform below moves these and the originals
    // stay untouched.
    if (copy) ids = Clone(ids);
    // The axis is the Z direction of the current UCS taken into world coordinates, so in a tilted
    // UCS the objects turn within its plane and not about world Z.
    Transform(ids, AcGeMatrix3d::rotation(a, Ucs() * AcGeVector3d::kZAxis, base));
    // With Copy the original boundaries have not moved, so their associated hatches have nothing
    // to follow.
    if (!copy) tvx_stretch_follow_hatches(ids);
    return RTNORM;
  }
}

// Built like Rotate: the Copy keyword only sets a flag, the reference branch computes the value,
// and cloning and transforming wait until the last answer is in.
int Scale() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectOrNothing(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  AcGePoint3d base;
  if (GetPt(L"\n基点を指定: ", nullptr, RSG_NONULL, nullptr, base) != RTNORM) return RTCAN;
  bool copy = false;
  for (;;) {
    double f;
    std::wstring kw;
    rc = GetDist(L"\n尺度を指定 または [コピー(C)/参照(R)] <1.0000>: ", L"Copy Reference",
                 RSG_NOZERO | RSG_NONEG, &base, f, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) f = 1;
    if (rc == RTKWORD && kw[0] == L'C') {
      copy = true;
      tvx_transcript_append(L"\n選択したオブジェクトのコピーを尺度変更します。");
      continue;
    }
    if (rc == RTKWORD) {
      double ref, now;
      int r = GetDist(L"\n参照する長さを指定 <1.0000>: ", nullptr, RSG_NOZERO | RSG_NONEG, nullptr, ref);
      if (r == RTCAN) return RTCAN;
      // Enter stands for the length 1 shown in the prompt; the division below needs a value in ref
      // on each path that reaches it.
      if (r == RTNONE) ref = 1;
      r = GetDist(L"\n新しい長さを指定 または [点(P)] <1.0000>: ", L"Points", RSG_NOZERO | RSG_NONEG, &base,
                  now);
      if (r == RTCAN) return RTCAN;
      if (r == RTNONE) now = 1;
      if (r == RTKWORD) {
        AcGePoint3d p1, p2;
        if (GetPt(L"\n1 点目を指定: ", nullptr, RSG_NONULL, nullptr, p1) != RTNORM) return RTCAN;
        if (GetPt(L"\n2 点目を指定: ", nullptr, RSG_NONULL, &p1, p2) != RTNORM) return RTCAN;
        // A length measured between two points does not pass the no-zero check that a typed length
        // gets, because the points may coincide. The test that follows catches this case.
        now = (p2 - p1).length();
      }
      if (now < kEps) {
        tvx_transcript_append(L"\n値は正でなければなりません。");
        // Goes back to the first scale prompt, not to the length prompt. A Copy flag set earlier
        // is kept.
        continue;
      }
      // The factor is new length over reference length: reference 2 and new length 5 give 2.5.
      f = now / ref;
    }
    if (copy) ids = Clone(ids);
    Transform(ids, AcGeMatrix3d::scaling(f, base));
    if (!copy) tvx_stretch_follow_hatches(ids);
    return RTNORM;
  }
}

// ---- MIRROR ----

// With MIRRTEXT 0 text stays readable: its place is mirrored, its direction is the mirrored one
// turned half round when that is nearer the old direction.
void KeepTextReadable(AcDbObjectId id, double oldRotation, double lineAngle) {
  AcDbText* t = nullptr;
  if (acdbOpenObject(t, id, AcDb::kForWrite) != Acad::eOk) return;
  // The flag is toggled, not cleared: Mirror calls this after the reflection, and the state the
  // text then has is reversed, whichever it is.
  t->mirrorInX(!t->isMirroredInX());
  // A line with angle L reflects a direction R to 2L - R; b is the same line of text read from the
  // other end. For a vertical axis (90 degrees) and text at 0, a is 180 and b is 360 degrees.
  double a = 2 * lineAngle - oldRotation, b = a + kPi;
  // Smallest turn between x and the old direction. std::remainder brings the difference into -pi
  // to pi, so 360 and 0 degrees count as equal.
  auto dist = [&](double x) { return std::fabs(std::remainder(x - oldRotation, 2 * kPi)); };
  // In the example above a is 180 degrees away and b is 0, so b wins and the text stays at 0. On a
  // tie, such as a 45 degree axis with text at 0 (90 against 270), the small tolerance makes a win
  // whatever the rounding.
  double r = std::fmod(dist(a) <= dist(b) + 1e-12 ? a : b, 2 * kPi);
  // std::fmod keeps the sign of its argument. A horizontal axis and text at 30 degrees give a =
  // -30, which is stored as 330; a result a hair below a full turn is stored as 0.
  if (r < 0) r += 2 * kPi;
  if (2 * kPi - r < 1e-12) r = 0;
  t->setRotation(r);
  // Text that is not left-baseline aligned is placed by its alignment point, so its insertion
  // point has to be computed anew once the rotation has changed.
  if (!t->isDefaultAlignment()) t->adjustAlignment(CurDb());
  t->close();
}

int Mirror() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectOrNothing(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  AcGePoint3d p1, p2;
  if (GetPt(L"\n対称軸の 1 点目を指定: ", nullptr, RSG_NONULL, nullptr, p1) != RTNORM) return RTCAN;
  // Repeats until the second point differs from the first; two equal points give no direction from
  // which to build the mirror plane.
  for (;;) {
    // The second point drags the mirrored image: input-context reactors see a drag sequence.
    AcApDocument* doc = acDocManager->curDocument();
    std::vector<AcEdInputContextReactor*> reactors =
        doc ? doc->inputPointManager()->tvxReactors() : std::vector<AcEdInputContextReactor*>{};
    // Begin and end are paired within one pass of the loop, so a rejected second point starts a
    // new drag sequence with the next prompt.
    for (AcEdInputContextReactor* r : reactors) r->beginDragSequence(L"\n対称軸の 2 点目を指定: ");
    int got = GetPt(L"\n対称軸の 2 点目を指定: ", nullptr, RSG_NONULL, &p1, p2);
    AcGeVector3d vec;
    // The reactors get the picked point only when there is one; after a cancel p2 is unset and the
    // origin is passed instead.
    AcGePoint3d end = got == RTNORM ? p2 : AcGePoint3d();
    if (doc && acDocManager->document(doc->database()) == doc) reactors = doc->inputPointManager()->tvxReactors();
    for (AcEdInputContextReactor* r : reactors) r->endDragSequence(static_cast<Acad::PromptStatus>(got), end, vec);
    if (got != RTNORM) return RTCAN;
    if ((p2 - p1).length() > kEps) break;
    tvx_transcript_append(L"\n2 点が一致しています。");
  }
  acedInitGet(0, L"Yes No");
  wchar_t buf[16] = L"";
  rc = acedGetKword(L"\n元のオブジェクトを削除しますか? [はい(Y)/いいえ(N)] <いいえ>: ", buf);
  if (rc == RTCAN) return RTCAN;
  // Enter leaves the buffer empty, which matches neither word, so the source is kept as the
  // prompt's default says.
  bool eraseSource = Upper(buf) == L"YES" || Upper(buf) == L"Y";
  // The rotations must be read before Transform, which changes them. The list runs parallel to
  // ids: an object that does not open as text gets a 0, because leaving it out would shift the
  // angles of those behind it.
  std::vector<double> rotations;
  for (const auto& id : ids) {
    AcDbText* t = nullptr;
    double r = 0;
    if (acdbOpenObject(t, id, AcDb::kForRead) == Acad::eOk) {
      r = t->rotation();
      t->close();
    }
    rotations.push_back(r);
  }
  // The text loop below pairs targets[i] with rotations[i], so it relies on the clones coming in
  // the order of ids.
  std::vector<AcDbObjectId> targets = eraseSource ? ids : Clone(ids);
  // A reflection in the plane through the axis and the UCS Z axis (mirroring in a 3D line would
  // turn the objects over instead).
  AcGeVector3d z = Ucs() * AcGeVector3d::kZAxis;
  // The normal is the axis direction crossed with UCS Z. For an axis along X with Z up it is
  // (0,-1,0), so the reflection reverses Y and leaves X and Z as they are.
  AcGeMatrix3d m = AcGeMatrix3d::mirroring(AcGePlane(p1, (p2 - p1).crossProduct(z).normal()));
  Transform(targets, m);
  if (tvx_sysvar_int(L"MIRRTEXT", 0) == 0) {
    double la = std::atan2(p2.y - p1.y, p2.x - p1.x);
    // Runs after the reflection, because KeepTextReadable corrects the state that it leaves. The
    // second bound guards the index should there be more targets than recorded angles.
    for (size_t i = 0; i < targets.size() && i < rotations.size(); ++i) {
      AcDbEntity* e = nullptr;
      bool text = false;
      if (acdbOpenObject(e, targets[i], AcDb::kForRead) == Acad::eOk) {
        text = AcDbText::cast(e) != nullptr;
        // Closed before KeepTextReadable opens the same object for write; an object still open for
        // read would refuse that.
        e->close();
      }
      if (text) KeepTextReadable(targets[i], rotations[i], la);
    }
  }
  if (eraseSource) tvx_stretch_follow_hatches(targets);
  return RTNORM;
}

// ---- EXPLODE / OFFSET ----

// Appends new entities (already carrying their properties) to the current space.
void AppendAll(AcArray<AcDbEntity*>& parts, std::vector<AcDbObjectId>* ids = nullptr) {
  AcDbDatabase* db = CurDb();
  for (int i = 0; i < parts.length(); ++i) {
    AcDbObjectId id;
    if (!db) {
      // With no current drawing nothing else owns the part, so it is freed here.
      delete parts[i];
    } else if (AppendToSpace(db->currentSpaceId(), parts[i], &id) == Acad::eOk) {
      if (ids) ids->push_back(id);
      parts[i]->close();
    }
    parts[i] = nullptr;
  }
}

// The command gives an attributed reference's attribute definitions back, where the explode of
// the object model turns its attributes into texts: the texts go, the definitions come placed.
void AttributesAsDefinitions(AcDbBlockReference* ref, AcArray<AcDbEntity*>& parts) {
  int texts = 0;
  AcDbObjectIterator* it = ref->attributeIterator();
  for (; it && !it->done(); it->step()) {
    AcDbAttribute* a = nullptr;
    if (acdbOpenObject(a, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    // Only visible, non-constant attributes are counted as having produced a text. Counting others
    // would delete real geometry from the end of the list below.
    if (!a->isInvisible() && !a->isConstant()) ++texts;
    a->close();
  }
  delete it;
  // With five parts of which the last two are attribute texts, texts is 2 and the first three
  // stay. The length test stops the loop if there are fewer parts than attributes counted.
  for (int i = 0; i < texts && parts.length() > 0; ++i) {
    delete parts[parts.length() - 1];
    parts.removeLast();
  }
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead) != Acad::eOk) return;
  AcGeMatrix3d x = ref->blockTransform();
  AcDbBlockTableRecordIterator* bit = nullptr;
  if (block->newIterator(bit) == Acad::eOk) {
    for (; !bit->done(); bit->step()) {
      AcDbEntity* ent = nullptr;
      if (bit->getEntity(ent, AcDb::kForRead) != Acad::eOk) continue;
      if (AcDbAttributeDefinition::cast(ent)) {
        // The definition in the block is shared by its references, so it is only read; a clone
        // takes the properties and the transform. The clone belongs to parts, or is deleted when
        // it cannot be transformed.
        auto* copy = static_cast<AcDbEntity*>(ent->clone());
        // Layer 0 inside a block means the layer of the reference, and colour 0 (ByBlock) means
        // its colour. Outside the block these links are gone, so the values are written into the
        // clone.
        if (Upper(ent->tvxLayerName()) == L"0") copy->tvxSetLayerRaw(ref->layerId(), ref->tvxLayerName());
        if (copy->colorIndex() == 0) copy->setColor(ref->color());
        if (copy->transformBy(x) == Acad::eOk)
          parts.append(copy);
        else
          delete copy;
      }
      ent->close();
    }
    delete bit;
  }
  block->close();
}

// One selection round, as the host's EXPLODE takes it when programs run it (".EXPLODE" "L" ends
// without an Enter).
int Explode() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectUnlocked(ids, L":S");
  if (rc == RTNONE) tvx_transcript_append(L"\nオブジェクトが選択されていません。");
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  int refused = 0;
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    // Opened for write from the start because the source is erased through the same pointer once
    // its parts exist.
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    AcArray<AcDbEntity*> parts;
    // An explode that succeeds but yields nothing also counts as refused; otherwise the object
    // would be erased with nothing in its place.
    if (e->explode(parts) != Acad::eOk || parts.length() == 0) {
      ++refused;
      e->close();
      continue;
    }
    // Must come before the erase and the close, as it still reads the reference.
    if (auto* ref = AcDbBlockReference::cast(e)) AttributesAsDefinitions(ref, parts);
    e->erase();
    e->close();
    // Up to this point the parts live only in memory; AppendAll puts them into the current space
    // and takes over their ownership.
    AppendAll(parts);
  }
  if (refused) tvx_transcript_append(L"\n" + std::to_wstring(refused) + L" 個は分解できませんでした。");
  return RTNORM;
}

// The offset of a curve to the side of a point: the candidate (+d or -d) nearest the point. The
// new entities' ids go to *made; on the current layer when onCurrent.
bool OffsetToSide(AcDbObjectId id, double d, const AcGePoint3d& side, std::vector<AcDbObjectId>* made,
                  bool onCurrent) {
  AcDbCurve* c = nullptr;
  if (acdbOpenObject(c, id, AcDb::kForRead) != Acad::eOk) return false;
  AcArray<AcDbEntity*> best;
  double bestDist = 1e300;
  // Which sign lies on which side depends on the curve, so both are tried and measured. For a line
  // along X, d = 2 and side point (5,7), the results at y = 2 and y = -2 are 5 and 9 away, and the
  // first is kept.
  for (double s : {d, -d}) {
    AcArray<AcDbEntity*> out;
    if (c->getOffsetCurves(s, out) != Acad::eOk || out.length() == 0) {
      for (int i = 0; i < out.length(); ++i) delete out[i];
      continue;
    }
    // Distance of the nearest curve among the results, since one offset may return several. If
    // none can be measured it stays 1e300, fails the strict comparison with bestDist, and the
    // candidate is dropped.
    double dist = 1e300;
    for (int i = 0; i < out.length(); ++i) {
      AcGePoint3d q;
      if (auto* oc = AcDbCurve::cast(out[i]))
        if (oc->getClosestPointTo(side, q) == Acad::eOk) dist = std::min(dist, (q - side).length());
    }
    if (dist < bestDist) {
      for (int i = 0; i < best.length(); ++i) delete best[i];
      // Copies the pointers, so best now owns the entities; out must not be deleted on this
      // branch, while the previous best was freed just above.
      best = out;
      bestDist = dist;
    } else {
      for (int i = 0; i < out.length(); ++i) delete out[i];
    }
  }
  c->close();
  // Reached with an empty list when both signs failed or gave nothing that could be measured.
  if (best.length() == 0) return false;
  if (onCurrent)
    for (int i = 0; i < best.length(); ++i) best[i]->setLayer(CurDb()->clayer());
  AppendAll(best, made);
  return true;
}

// An entity pick at a prompt that also offers keywords (each answered by its first letter or a
// longer prefix): RTNORM with the entity, RTKWORD with the keyword, RTNONE on Enter, RTCAN.
int PickOrKeyword(const wchar_t* prompt, const std::vector<std::wstring>& kws, AcDbObjectId& id,
                  std::wstring& kw) {
  for (;;) {
    std::wstring text;
    double p[3] = {0, 0, 0};
    TvxEvent ev;
    int rc = tvx_input_answer(prompt, false, &text, p, &ev);
    if (rc == RTCAN || rc == RTNONE) return rc;
    if (rc == RTENAME) {
      if (acdbGetObjectId(id, ev.name) == Acad::eOk) return RTNORM;
      continue;
    }
    if (rc == RTKWORD) {
      // An empty text matches no keyword. Otherwise the first keyword that starts with the text
      // wins: E or EX gives EXIT, UN gives UNDO.
      std::wstring t = Upper(text);
      for (const auto& k : kws)
        if (!t.empty() && k.compare(0, t.size(), t) == 0) {
          kw = k;
          return RTKWORD;
        }
      // Typed coordinates arrive as a word as well, so a word that is no keyword is tried as a
      // point. If it parses, p is filled and the pick below uses it.
      if (!tvx_parse_point(text, p)) {
        tvx_transcript_append(L"\n点またはオプション キーワードが必要です。");
        continue;
      }
    } else if (rc != RTNORM) {
      continue;
    }
    ads_name ss, en;
    if (acedSSGet(nullptr, p, nullptr, nullptr, ss) != RTNORM) {
      tvx_transcript_append(L"\nオブジェクトが選択されていません。");
      continue;
    }
    // The id is taken from the set before the set is freed. Freeing happens on both outcomes,
    // since each loop pass may create another set.
    bool ok = acedSSName(ss, 0, en) == RTNORM && acdbGetObjectId(id, en) == Acad::eOk;
    acedSSFree(ss);
    if (ok) return RTNORM;
  }
}

// Kept between runs of the command as its default, and reset with the session.
double g_offsetDist = -1;        // OFFSETDIST: negative is "Through"
bool g_offsetOnCurrent = false;  // the "Layer" option: Current (true) or Source

// One offset done by OFFSET, for its "Undo": what it made and the source it erased.
struct OffsetStep {
  std::vector<AcDbObjectId> made;
  AcDbObjectId erasedSource;
};

void UndoOffset(std::vector<OffsetStep>& steps) {
  if (steps.empty()) {
    tvx_transcript_append(L"\n元に戻す操作はありません。");
    return;
  }
  // Both halves are reversed: what the step made is erased, and a source removed by OFFSETERASE
  // comes back. Popping the step lets a further Undo reach the one before it.
  SetErased(steps.back().made, true);
  if (!steps.back().erasedSource.isNull()) SetErased({steps.back().erasedSource}, false);
  steps.pop_back();
}

// Offsets the curve by the distance (or through the point when dist < 0) to the point's side.
// The last entity made, or null with a message.
AcDbObjectId OffsetOnce(AcDbObjectId id, double d, const AcGePoint3d& side, OffsetStep& step) {
  double dist = d;
  if (d < 0) {
    AcDbCurve* c = nullptr;
    // Starting from the side point itself makes the distance 0 if the curve cannot be opened or
    // gives no closest point, and this ends in the message below.
    AcGePoint3d q = side;
    if (acdbOpenObject(c, id, AcDb::kForRead) == Acad::eOk) {
      c->getClosestPointTo(side, q);
      c->close();
    }
    // The gap between the point and the curve is the offset distance: a circle of radius 5 and a
    // point 8 from its centre give 3, and the candidate nearest the point is then the circle of
    // radius 8 through it.
    dist = (q - side).length();
  }
  std::vector<AcDbObjectId> made;
  if (dist < kEps || !OffsetToSide(id, dist, side, &made, g_offsetOnCurrent) || made.empty()) {
    tvx_transcript_append(L"\nオフセットできません。");
    return AcDbObjectId();
  }
  step.made.insert(step.made.end(), made.begin(), made.end());
  return made.back();
}

int Offset() {
  tvx_transcript_append(std::wstring(L"\n現在の設定: ソースを消去=") +
                        (tvx_sysvar_int(L"OFFSETERASE", 0) ? L"はい" : L"いいえ") + L"  画層=" +
                        (g_offsetOnCurrent ? L"現在の画層" : L"ソース") + L"  OFFSETGAPTYPE=0");
  // Works on a local copy; the remembered distance is written after the option loop, so Esc at
  // these prompts keeps the old default. The erase and layer options take effect as soon as they
  // are answered.
  double d = g_offsetDist;
  for (;;) {
    std::wstring def = g_offsetDist < 0 ? L"通過点" : LenText(g_offsetDist);
    std::wstring kw;
    double v;
    // Typed distances can be neither zero nor negative, which leaves -1 free to mean Through.
    int rc = GetDist((L"\nオフセット距離を指定 または [通過点(T)/削除(E)/画層(L)] <" + def + L">: ").c_str(),
                     L"Through Erase Layer", RSG_NOZERO | RSG_NONEG, nullptr, v, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) d = v;
    if (rc == RTKWORD && kw[0] == L'T') d = -1;
    if (rc == RTKWORD && kw[0] == L'E') {
      bool on = tvx_sysvar_int(L"OFFSETERASE", 0) != 0;
      acedInitGet(0, L"Yes No");
      wchar_t buf[16] = L"";
      rc = acedGetKword(
          (std::wstring(L"\nソース オブジェクトをオフセット後に消去しますか? [はい(Y)/いいえ(N)] <") +
           (on ? L"はい" : L"いいえ") + L">: ")
              .c_str(),
          buf);
      if (rc == RTCAN) return RTCAN;
      // Enter leaves the buffer empty, and the setting keeps its present value.
      if (rc == RTNORM && *buf) {
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = Upper(buf)[0] == L'Y' ? 1 : 0;
        acedSetVar(L"OFFSETERASE", &rb);
      }
      continue;
    }
    if (rc == RTKWORD && kw[0] == L'L') {
      acedInitGet(0, L"Current Source");
      wchar_t buf[16] = L"";
      rc = acedGetKword(
          (std::wstring(L"\nオフセット オブジェクトの画層オプションを入力 [現在の画層(C)/ソース(S)] <") +
           (g_offsetOnCurrent ? L"現在の画層" : L"ソース") + L">: ")
              .c_str(),
          buf);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNORM && *buf) g_offsetOnCurrent = Upper(buf)[0] == L'C';
      continue;
    }
    break;
  }
  g_offsetDist = d;
  // Local to this run, so Undo cannot reach offsets made by an earlier OFFSET.
  std::vector<OffsetStep> steps;
  for (;;) {
    AcDbObjectId id;
    std::wstring pickKw;
    int rc = PickOrKeyword(L"\nオフセットするオブジェクトを選択 または [終了(E)/元に戻す(U)] <終了>: ",
                           {L"EXIT", L"UNDO"}, id, pickKw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) return RTNORM;
    if (rc == RTKWORD) {
      if (pickKw == L"UNDO") {
        UndoOffset(steps);
        continue;
      }
      return RTNORM;
    }
    AcDbEntity* ent = nullptr;
    bool curve = false;
    if (acdbOpenObject(ent, id, AcDb::kForRead) == Acad::eOk) {
      // Tested before the side point is asked, so an object that is no curve is turned down at
      // once and the pick is repeated.
      curve = AcDbCurve::cast(ent) != nullptr;
      ent->close();
    }
    if (!curve) {
      tvx_transcript_append(L"\nこのオブジェクトはオフセットできません。");
      continue;
    }
    AcGePoint3d side;
    std::wstring kw;
    rc = GetPt(d < 0 ? L"\n通過点を指定 または [終了(E)/複数(M)/元に戻す(U)] <終了>: "
                     : L"\nオフセットする側の点を指定 または [終了(E)/複数(M)/元に戻す(U)] <終了>: ",
               L"Exit Multiple Undo", 0, nullptr, side, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTKWORD && kw[0] == L'U') {
      // Undo at the side prompt takes back the previous finished step and drops the present pick;
      // an object has to be chosen again.
      UndoOffset(steps);
      continue;
    }
    bool multiple = rc == RTKWORD && kw[0] == L'M';
    // Enter and Exit at the side prompt both end the command, not just this object.
    if (rc != RTNORM && !multiple) return RTNORM;
    OffsetStep step;
    AcDbObjectId last;
    if (!multiple) {
      last = OffsetOnce(id, d, side, step);
    } else {
      // Each further point offsets the last result again.
      last = id;
      for (;;) {
        rc = GetPt(d < 0 ? L"\n通過点を指定 または [終了(E)/元に戻す(U)] <次のオブジェクト>: "
                         : L"\nオフセットする側の点を指定 または [終了(E)/元に戻す(U)] <次のオブジェクト>: ",
                   L"Exit Undo", 0, nullptr, side, &kw);
        if (rc == RTCAN) return RTCAN;
        if (rc == RTKWORD && kw[0] == L'U') {
          if (step.made.empty()) {
            tvx_transcript_append(L"\n元に戻す操作はありません。");
          } else {
            // Works on single entities, not on whole steps: with A and B made, Undo erases B and
            // the next offset starts from A; another Undo erases A and goes back to the picked
            // curve.
            SetErased({step.made.back()}, true);
            step.made.pop_back();
            last = step.made.empty() ? id : step.made.back();
          }
          continue;
        }
        if (rc == RTKWORD) {
          // Exit ends the whole command from inside Multiple, so the source is erased here; the
          // code after the loop that does this for Enter is not reached.
          if (!step.made.empty() && tvx_sysvar_int(L"OFFSETERASE", 0)) {
            SetErased({id}, true);
            step.erasedSource = id;
          }
          return RTNORM;
        }
        if (rc != RTNORM) break;
        // A failed offset leaves last unchanged, so the next point tries again from the same
        // curve.
        AcDbObjectId made = OffsetOnce(last, d, side, step);
        if (!made.isNull()) last = made;
      }
    }
    // Nothing was made, so the source must stay and there is nothing to record for Undo.
    if (step.made.empty()) continue;
    if (tvx_sysvar_int(L"OFFSETERASE", 0)) {
      SetErased({id}, true);
      // Remembering the source lets UndoOffset bring it back along with removing the result.
      step.erasedSource = id;
    }
    steps.push_back(step);
  }
}

// ---- BREAK ----

// Removes the part of a curve between two points (projected onto it); the same point twice splits
// an open curve. A circle keeps the arc from the second point counter-clockwise to the first.
int Break() {
  AcDbObjectId id;
  AcGePoint3d p1, p2;
  for (;;) {
    ads_name en;
    ads_point pp;
    int rc = acedEntSel(L"\nオブジェクトを選択: ", en, pp);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) {
      acdbGetObjectId(id, en);
      // The pick comes in UCS coordinates, while the curve functions below take world points. It
      // also serves as the first break point unless First is chosen.
      p1 = Ucs() * AcGePoint3d(pp[0], pp[1], pp[2]);
      break;
    }
    resbuf e{};
    acedGetVar(L"ERRNO", &e);
    // ERRNO separates the failures of the pick: 52 ends the command quietly, any other value gives
    // the message and another try.
    if (e.resval.rint == 52) return RTNORM;
    tvx_transcript_append(L"\nオブジェクトが選択されていません。");
  }
  std::wstring kw;
  int rc = GetPt(L"\n2 点目を指定 または [1 点目(F)]: ", L"First", RSG_NONULL, &p1, p2, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTKWORD) {
    // With First the pick point only identified the object; both break points are asked afresh.
    if (GetPt(L"\n1 点目を指定: ", nullptr, RSG_NONULL, nullptr, p1) != RTNORM) return RTCAN;
    if (GetPt(L"\n2 点目を指定: ", nullptr, RSG_NONULL, &p1, p2) != RTNORM) return RTCAN;
  }
  AcDbCurve* c = nullptr;
  if (acdbOpenObject(c, id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  // Each refusal goes through this helper, because the curve is open for write and must be closed
  // before returning.
  auto fail = [&](const wchar_t* msg) {
    c->close();
    tvx_transcript_append(msg);
    return RTNORM;
  };
  AcGePoint3d q1, q2;
  double t1, t2;
  // The points need not lie on the curve. They are projected first, since a parameter can only be
  // asked for at a point on it.
  if (c->getClosestPointTo(p1, q1) != Acad::eOk || c->getClosestPointTo(p2, q2) != Acad::eOk ||
      c->getParamAtPoint(q1, t1) != Acad::eOk || c->getParamAtPoint(q2, t2) != Acad::eOk)
    return fail(L"\nこのオブジェクトは部分削除できません。");
  bool same = (q2 - q1).length() < kEps;
  AcArray<AcDbEntity*> keep;
  if (auto* circle = AcDbCircle::cast(c)) {
    if (same) return fail(L"\n円弧を 360 度にすることはできません。");
    AcGePoint3d ctr = circle->center();
    auto ang = [&](const AcGePoint3d& q) {  // the host keeps arc angles in [0, 2pi)
      double a = std::atan2(q.y - ctr.y, q.x - ctr.x);
      return a < 0 ? a + 2 * kPi : a;
    };
    // The arc runs from the second point to the first: with the first at 0 degrees and the second
    // at 90, it goes from 90 round to 0 and keeps 270 degrees, and the quarter between the picks
    // is gone.
    AcDbArc* arc = new AcDbArc(ctr, circle->normal(), circle->radius(), ang(q2), ang(q1));
    arc->setPropertiesFrom(circle);
    keep.append(arc);
  } else if (auto* ellipse = AcDbEllipse::cast(c); ellipse && c->isClosed()) {
    // A closed ellipse keeps, like a circle, the part from the second point counter-clockwise to
    // the first, and stays the same object.
    if (same) return fail(L"\n楕円弧を 360 度にすることはできません。");
    // The object is trimmed in place through its own parameters, so the hand-over below is not
    // needed and the function returns here.
    ellipse->setStartParam(t2);
    ellipse->setEndParam(t1);
    c->close();
    return RTNORM;
  } else if (c->isClosed()) {
    return fail(L"\nこのオブジェクトは部分削除できません。");
  } else {
    // Split parameters must ascend. The points are swapped with them, because the middle piece is
    // recognised by starting at q1 and ending at q2.
    if (t2 < t1) std::swap(t1, t2), std::swap(q1, q2);
    AcGeDoubleArray params;
    params.append(t1);
    // With equal points a single parameter is passed, the curve falls into two pieces, and both
    // are kept.
    if (!same) params.append(t2);
    AcArray<AcDbEntity*> pieces;
    if (c->getSplitCurves(params, pieces) != Acad::eOk)
      return fail(L"\nこのオブジェクトは部分削除できません。");
    for (int i = 0; i < pieces.length(); ++i) {
      auto* pc = AcDbCurve::cast(pieces[i]);
      AcGePoint3d a, b;
      bool middle = pc && pc->getStartPoint(a) == Acad::eOk && pc->getEndPoint(b) == Acad::eOk && !same &&
                    (a - q1).length() < 1e-9 && (b - q2).length() < 1e-9;
      if (middle) {
        // The piece between the breaks is dropped. The pieces are not in the database yet, so a
        // plain delete is right.
        delete pieces[i];
      } else {
        keep.append(pieces[i]);
      }
    }
  }
  // The first piece that is kept stays the picked object (same id and handle, even when its class
  // changes: an xline's first piece is a ray, a circle's arc); the others are new objects.
  if (keep.length() > 0 && tvx_hand_over(c, keep[0]) == Acad::eOk) {
    // After the hand-over keep[0] stands in the database in place of c, so it is closed, and c,
    // now outside the database, is freed. Removing it from the list stops AppendAll from adding it
    // a second time.
    keep[0]->close();
    delete c;
    keep.removeAt(0);
  } else {
    // Reached when nothing is kept or the hand-over is refused: the source is erased, and the
    // pieces are appended as new objects.
    c->erase();
    c->close();
  }
  AppendAll(keep);
  return RTNORM;
}

// ---- LIST ----

// Type, layer, space and handle of each object, then its points and sizes from its DXF view.
int List() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectOrNothing(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  for (const auto& id : ids) {
    ads_name en;
    if (acdbGetAdsName(en, id) != Acad::eOk) continue;
    resbuf* list = acdbEntGet(en);
    if (!list) continue;
    std::wstring type, layer, handle, body;
    // Depends on group 0 coming first in the list: the labels for points, radius, height and text
    // are chosen by the type already read.
    for (resbuf* r = list; r; r = r->rbnext) {
      if (r->restype == 0) type = r->resval.rstring;
      if (r->restype == 8) layer = r->resval.rstring;
      if (r->restype == 5) handle = r->resval.rstring;
      if (r->restype >= 10 && r->restype <= 18) {
        // For a LINE, group 10 is labelled as start and 11 as end; other groups up to 18 are plain
        // points. For circles and arcs the label is replaced by the one for a centre.
        const wchar_t* what = r->restype == 10 ? L"始点" : r->restype == 11 ? L"終点" : L"点";
        if (type == L"CIRCLE" || type == L"ARC") what = L"中心点";
        body += L"\n              " + std::wstring(what) + L" 点, X=" + LenText(r->resval.rpoint[0]) +
                L"  Y=" + LenText(r->resval.rpoint[1]) + L"  Z=" + LenText(r->resval.rpoint[2]);
      }
      if (r->restype == 40 && (type == L"CIRCLE" || type == L"ARC"))
        body += L"\n            半径 " + LenText(r->resval.rreal);
      if (r->restype == 40 && type == L"TEXT") body += L"\n            高さ " + LenText(r->resval.rreal);
      if (r->restype == 1 && type == L"TEXT")
        body += L"\n            文字列 " + std::wstring(r->resval.rstring);
    }
    // Frees the whole chain, strings included; the values needed for the output have been copied
    // into wide strings before.
    acutRelRb(list);
    tvx_transcript_append(
        L"\n                  " + type + L"      画層: \"" + layer +
        L"\"\n                            空間: モデル空間\n                   ハンドル = " + handle + body);
  }
  return RTNORM;
}

// ---- colours, layers, line types ----

// A colour answer: 1..255, BYLAYER (256), BYBLOCK (0), or the standard names; -1 when invalid.
int ParseColor(const std::wstring& text) {
  std::wstring s = Upper(text);
  if (s == L"BYLAYER" || s == L"BYL") return 256;
  if (s == L"BYBLOCK" || s == L"BYB") return 0;
  const wchar_t* names[] = {L"RED", L"YELLOW", L"GREEN", L"CYAN", L"BLUE", L"MAGENTA", L"WHITE"};
  // The names stand in the order of the colour numbers, so the index plus one is the colour: GREEN
  // is at index 2 and gives 3.
  for (int i = 0; i < 7; ++i)
    if (s == names[i]) return i + 1;
  wchar_t* end = nullptr;
  long n = std::wcstol(s.c_str(), &end, 10);
  // The whole text must be a number: "12x" stops at x and is refused. 0 and 256 are refused as
  // digits too; these values are reached through BYBLOCK and BYLAYER.
  if (!s.empty() && *end == 0 && n >= 1 && n <= 255) return static_cast<int>(n);
  return -1;
}

// A word answer with spaces ended by Enter; RTNORM with text, RTNONE, RTCAN.
int AskText(const std::wstring& prompt, std::wstring& out, bool spaces = false) {
  int rc = tvx_input_answer(prompt, spaces, &out);
  if (rc == RTKWORD) return RTNORM;
  return rc == RTCAN ? RTCAN : RTNONE;
}

// Repeats until the colour is valid. The value in color may be used only after RTNORM; after a
// wrong entry followed by Enter it holds -1.
int AskColor(const std::wstring& prompt, int& color) {
  for (;;) {
    std::wstring t;
    int rc = AskText(prompt, t);
    if (rc != RTNORM) return rc;
    color = ParseColor(t);
    if (color >= 0) return RTNORM;
    tvx_transcript_append(L"\n色の名前または番号 (1-255) が必要です。");
  }
}

int Color() {
  std::wstring cur = tvx_sysvar_string(L"CECOLOR");
  int c;
  int rc = AskColor(L"\n新しいオブジェクトの色を指定 <" + cur + L">: ", c);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  std::wstring v = c == 256 ? L"BYLAYER" : c == 0 ? L"BYBLOCK" : std::to_wstring(c);
  resbuf rb{};
  rb.restype = RTSTR;
  // The result buffer only points into v, so v has to live until acedSetVar has returned.
  rb.resval.rstring = const_cast<ACHAR*>(v.c_str());
  return acedSetVar(L"CECOLOR", &rb) == RTNORM ? RTNORM : RTERROR;
}

// Looks in the layer table when the flag is true, otherwise in the line type table. A null id
// covers an unknown name, a table that cannot be opened and no current drawing alike.
AcDbObjectId FindRecord(bool layer, const std::wstring& name) {
  AcDbDatabase* db = CurDb();
  AcDbObjectId id;
  if (!db) return id;
  if (layer) {
    AcDbLayerTable* t = nullptr;
    if (db->getLayerTable(t, AcDb::kForRead) == Acad::eOk) {
      t->getAt(name.c_str(), id);
      t->close();
    }
  } else {
    AcDbLinetypeTable* t = nullptr;
    if (db->getLinetypeTable(t, AcDb::kForRead) == Acad::eOk) {
      t->getAt(name.c_str(), id);
      t->close();
    }
  }
  return id;
}

AcDbObjectId NewLayer(const std::wstring& name) {
  // An existing layer is returned as it is, so New and Make with a known name create no duplicate
  // and change none of its properties.
  AcDbObjectId id = FindRecord(true, name);
  if (!id.isNull()) return id;
  AcDbDatabase* db = CurDb();
  AcDbLayerTable* t = nullptr;
  if (!db || db->getLayerTable(t, AcDb::kForWrite) != Acad::eOk) return id;
  AcDbLayerTableRecord* r = new AcDbLayerTableRecord;
  // Until add succeeds the record belongs to this function, hence the delete on failure;
  // afterwards the table owns it and it is only closed.
  if (r->setName(name.c_str()) != Acad::eOk || t->add(id, r) != Acad::eOk) {
    delete r;
    t->close();
    tvx_transcript_append(L"\n無効な画層名です: " + name);
    return AcDbObjectId();
  }
  r->close();
  t->close();
  return id;
}

// The layers of db whose names match a wildcard pattern ("A,B", wildcards), in table order.
std::vector<AcDbObjectId> LayersMatching(AcDbDatabase* db, const std::wstring& pattern) {
  std::vector<AcDbObjectId> out;
  AcDbLayerTable* t = nullptr;
  if (!db || db->getLayerTable(t, AcDb::kForRead) != Acad::eOk) return out;
  AcDbLayerTableIterator* it = nullptr;
  t->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbObjectId id;
    it->getRecordId(id);
    AcDbLayerTableRecord* r = nullptr;
    if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* n = nullptr;
    r->getName(n);
    // acutWcMatch handles commas itself, so the list is not split here: "WALL*,DOOR" matches both
    // WALL-1 and DOOR.
    if (n && acutWcMatch(n, pattern.c_str()) == RTNORM) out.push_back(id);
    r->close();
  }
  delete it;
  t->close();
  return out;
}

// The layers named in a list ("A,B", wildcards); a message for a name that matches none.
std::vector<AcDbObjectId> Layers(const std::wstring& list) {
  std::vector<AcDbObjectId> out = LayersMatching(CurDb(), list);
  if (out.empty()) tvx_transcript_append(L"\n一致する画層が見つかりません: " + list);
  return out;
}

// The host's line weights (hundredths of a millimetre); a typed width takes the nearest one.
const int kLineWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                            53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// A line-weight answer in millimetres, or "Default"; false when out of the host's range.
bool ParseLineWeight(const std::wstring& text, AcDb::LineWeight& out) {
  std::wstring s = Upper(text);
  if (s == L"DEFAULT" || s == L"既定") {
    out = AcDb::kLnWtByLwDefault;
    return true;
  }
  // The text is already in capitals, so "0.5mm" ends in MM and is cut to 0.5 before the number is
  // read.
  if (s.size() > 2 && s.compare(s.size() - 2, 2, L"MM") == 0) s.resize(s.size() - 2);
  wchar_t* end = nullptr;
  double mm = std::wcstod(s.c_str(), &end);
  // Written as a negated comparison so that a NaN, which wcstod can read, is refused together with
  // negative values. The small margin keeps a typed 2.11 inside the range.
  if (s.empty() || *end != 0 || !(mm >= 0) || mm > 2.11 + 1e-9) return false;
  int best = 0;
  // 0.27 becomes 27, which is 2 from 25 and 3 from 30, so 25 is taken. The list ascends and the
  // comparison is strict, so a value midway takes the lower weight.
  for (int w : kLineWeights)
    if (std::fabs(w - mm * 100) < std::fabs(best - mm * 100)) best = w;
  out = static_cast<AcDb::LineWeight>(best);
  return true;
}

std::wstring LineWeightText(AcDb::LineWeight w) {
  // The special weights (default, by layer, by block) are negative and have no width to print;
  // ordinary ones are hundredths of a millimetre, so 50 prints as 0.50mm.
  if (w < 0) return L"既定";
  wchar_t buf[32];
  std::swprintf(buf, 32, L"%.2fmm", static_cast<int>(w) / 100.0);
  return buf;
}

// Longer text is not cut but pushes the next columns to the right; the space added at the end
// still keeps them apart.
std::wstring Padded(std::wstring s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), L' ');
  return s + L" ";
}

// "?": the layers whose names match the pattern, one line each with the host's columns.
void ListLayers(AcDbDatabase* db, const std::wstring& pattern) {
  static const wchar_t* kNames[] = {L"赤", L"黄", L"緑", L"シアン", L"青", L"マゼンタ", L"白"};
  tvx_transcript_append(L"\n" + Padded(L"画層名", 20) + Padded(L"状態", 6) + Padded(L"フリーズ", 8) +
                        Padded(L"ロック", 6) + Padded(L"色", 10) + Padded(L"線種", 16) + L"線の太さ");
  for (const auto& id : LayersMatching(db, pattern)) {
    AcDbLayerTableRecord* r = nullptr;
    if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* n = nullptr;
    r->getName(n);
    std::wstring name = n ? n : L"";
    int ci = r->color().colorIndex();
    std::wstring color = std::to_wstring(ci);
    // Only the first seven colours have names: 1 prints with its name in brackets, 30 as the bare
    // number.
    if (ci >= 1 && ci <= 7) color += std::wstring(L" (") + kNames[ci - 1] + L")";
    std::wstring lt = L"Continuous";
    AcDbLinetypeTableRecord* l = nullptr;
    if (acdbOpenObject(l, r->linetypeObjectId(), AcDb::kForRead) == Acad::eOk) {
      const ACHAR* ln = nullptr;
      l->getName(ln);
      if (ln) lt = ln;
      l->close();
    }
    tvx_transcript_append(
        L"\n" + Padded(L"\"" + name + L"\"", 20) + Padded(r->isOff() ? L"オフ" : L"オン", 6) +
        Padded(r->isFrozen() ? L"フリーズ" : L"-", 8) + Padded(r->isLocked() ? L"ロック" : L"-", 6) +
        Padded(color, 10) + Padded(lt, 16) + LineWeightText(r->lineWeight()));
    r->close();
  }
  AcDbLayerTableRecord* cur = nullptr;
  if (acdbOpenObject(cur, db->clayer(), AcDb::kForRead) == Acad::eOk) {
    const ACHAR* n = nullptr;
    cur->getName(n);
    tvx_transcript_append(std::wstring(L"\n現在の画層: \"") + (n ? n : L"") + L"\"");
    cur->close();
  }
}

// Each option is applied as soon as its questions are answered, and the option prompt returns. Esc
// at a later prompt ends the command but does not take back what was already set.
int Layer() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  const wchar_t* prompt =
      L"\nオプションを入力 [?/作成(M)/現在(S)/新規作成(N)/オン(ON)/オフ(OFF)/色(C)/線種(L)/線の太さ(LW)/"
      L"フリーズ(F)/フリーズ解除(T)/ロック(LO)/ロック解除(U)]: ";
  for (;;) {
    // acedInitGet holds for one input call only, so it is repeated on each pass.
    acedInitGet(0, L"? Make Set New ON OFF Color Ltype LWeight Freeze Thaw LOck Unlock");
    wchar_t buf[64] = L"";
    int rc = acedGetKword(prompt, buf);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE || !*buf) return RTNORM;
    std::wstring kw = Upper(buf), name;
    if (kw == L"?") {
      std::wstring pattern;
      if ((rc = AskText(L"\n一覧表示する画層名を入力 <*>: ", pattern)) == RTCAN) return RTCAN;
      if (rc != RTNORM) pattern = L"*";
      ListLayers(db, pattern);
      continue;
    }
    // These three ask for the value first and the layers second. The value is checked before the
    // layer prompt appears, so a wrong one changes nothing.
    if (kw == L"COLOR" || kw == L"LTYPE" || kw == L"LWEIGHT") {
      int color = 7;
      AcDbObjectId lt;
      AcDb::LineWeight lw = AcDb::kLnWtByLwDefault;
      if (kw == L"LWEIGHT") {
        for (;;) {
          std::wstring t;
          if ((rc = AskText(L"\n線の太さ (0.0mm - 2.11mm) を入力: ", t)) == RTCAN) return RTCAN;
          // Leaves the loop on Enter or on a valid weight; the test below tells the two apart and
          // goes back to the options if nothing was entered.
          if (rc != RTNORM || ParseLineWeight(t, lw)) break;
          tvx_transcript_append(L"\n線の太さが無効です。");
        }
        if (rc != RTNORM) continue;
      } else if (kw == L"COLOR") {
        if ((rc = AskColor(L"\n色の名前または番号 (1-255) を入力: ", color)) == RTCAN) return RTCAN;
        if (rc != RTNORM) continue;
      } else {
        std::wstring ltn;
        if ((rc = AskText(L"\n線種名を入力 または [?] <Continuous>: ", ltn)) == RTCAN) return RTCAN;
        if (rc != RTNORM) ltn = L"Continuous";
        lt = FindRecord(false, ltn);
        if (lt.isNull()) {
          tvx_transcript_append(L"\n線種 \"" + ltn +
                                L"\" が見つかりません。-LINETYPE でロードしてください。");
          continue;
        }
      }
      // The current layer's name is offered as default. It then goes through the same matching as
      // a typed list.
      std::wstring curName;
      {
        AcDbLayerTableRecord* cl = nullptr;
        if (acdbOpenObject(cl, db->clayer(), AcDb::kForRead) == Acad::eOk) {
          const ACHAR* n = nullptr;
          cl->getName(n);
          if (n) curName = n;
          cl->close();
        }
      }
      if ((rc = AskText(L"\n画層名のリストを入力 <" + curName + L">: ", name)) == RTCAN) return RTCAN;
      if (rc != RTNORM) name = curName;
      for (const auto& id : Layers(name)) {
        AcDbLayerTableRecord* r = nullptr;
        if (acdbOpenObject(r, id, AcDb::kForWrite) != Acad::eOk) continue;
        if (kw == L"COLOR") {
          AcCmColor c;
          c.setColorIndex(static_cast<Adesk::UInt16>(color));
          r->setColor(c);
        } else if (kw == L"LWEIGHT") {
          r->setLineWeight(lw);
        } else {
          r->setLinetypeObjectId(lt);
        }
        r->close();
      }
      continue;
    }
    rc = AskText(kw == L"MAKE" || kw == L"SET" ? L"\n画層名を入力: " : L"\n画層名のリストを入力: ", name);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) continue;
    if (kw == L"NEW") {
      size_t s = 0;
      // Splits at commas and skips empty names: "A,,B" creates A and B. The loop ends because s
      // moves past the end of the text after the last name.
      while (s <= name.size()) {
        size_t e = name.find(L',', s);
        if (e == std::wstring::npos) e = name.size();
        if (e > s) NewLayer(name.substr(s, e - s));
        s = e + 1;
      }
    } else if (kw == L"MAKE" || kw == L"SET") {
      // Make creates the layer when it does not exist, Set requires it to exist; both then make it
      // current.
      AcDbObjectId id = kw == L"MAKE" ? NewLayer(name) : FindRecord(true, name);
      if (id.isNull()) {
        tvx_transcript_append(L"\n画層 \"" + name + L"\" が見つかりません。");
        continue;
      }
      AcDbLayerTableRecord* r = nullptr;
      bool frozen = false;
      if (acdbOpenObject(r, id, AcDb::kForRead) == Acad::eOk) {
        frozen = r->isFrozen();
        r->close();
      }
      // The current layer must not be frozen. This check guards that rule when a layer becomes
      // current, and the one under FREEZE guards it from the other side.
      if (frozen) {
        tvx_transcript_append(L"\nフリーズされた画層を現在の画層にすることはできません。");
        continue;
      }
      db->setClayer(id);
    } else {
      for (const auto& id : Layers(name)) {
        if (kw == L"FREEZE" && id == db->clayer()) {
          tvx_transcript_append(L"\n現在の画層はフリーズできません。");
          // Skips only the current layer; the other layers matched by the list are still frozen.
          continue;
        }
        AcDbLayerTableRecord* r = nullptr;
        if (acdbOpenObject(r, id, AcDb::kForWrite) != Acad::eOk) continue;
        // Each test covers a pair of opposite options, and the comparison inside gives the state
        // to set: OFF sets true, ON sets false.
        if (kw == L"ON" || kw == L"OFF") r->setIsOff(kw == L"OFF");
        if (kw == L"FREEZE" || kw == L"THAW") r->setIsFrozen(kw == L"FREEZE");
        if (kw == L"LOCK" || kw == L"UNLOCK") r->setIsLocked(kw == L"LOCK");
        r->close();
      }
    }
  }
}

// CHPROP: colour, layer, line type, line-type scale of the selected objects; Enter ends.
int Chprop() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectOrNothing(ids);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  // Collects the answers until Enter. A negative number or a null id means that the property was
  // not asked for and stays as it is; naming a property twice keeps the last answer.
  struct Change {
    int color = -1;
    AcDbObjectId layer, ltype;
    double ltscale = -1;
  } ch;
  for (;;) {
    acedInitGet(0, L"Color LAyer LType ltScale");
    wchar_t buf[32] = L"";
    rc = acedGetKword(L"\n変更するプロパティを入力 [色(C)/画層(LA)/線種(LT)/線種尺度(S)]: ", buf);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE || !*buf) break;
    std::wstring kw = Upper(buf), t;
    if (kw == L"COLOR") {
      int c;
      if ((rc = AskColor(L"\n新しい色 [TrueColor(T)/カラーブック(CO)] <BYLAYER>: ", c)) == RTCAN)
        return RTCAN;
      // Enter accepts the default BYLAYER, which is 256.
      ch.color = rc == RTNORM ? c : 256;
    } else if (kw == L"LAYER") {
      if ((rc = AskText(L"\n新しい画層名を入力 <0>: ", t)) == RTCAN) return RTCAN;
      if (rc != RTNORM) t = L"0";
      AcDbObjectId id = FindRecord(true, t);
      if (id.isNull()) {
        tvx_transcript_append(L"\n画層 \"" + t + L"\" が見つかりません。");
        // An unknown name returns to the property prompt and keeps the changes collected so far.
        continue;
      }
      ch.layer = id;
    } else if (kw == L"LTYPE") {
      if ((rc = AskText(L"\n新しい線種名を入力 <ByLayer>: ", t)) == RTCAN) return RTCAN;
      if (rc != RTNORM) t = L"ByLayer";
      AcDbObjectId id = FindRecord(false, t);
      if (id.isNull()) {
        tvx_transcript_append(L"\n線種 \"" + t + L"\" が見つかりません。");
        continue;
      }
      ch.ltype = id;
    } else {
      double s;
      if ((rc = GetDist(L"\n新しい線種尺度を指定 <1.0000>: ", nullptr, RSG_NOZERO | RSG_NONEG, nullptr, s)) ==
          RTCAN)
        return RTCAN;
      ch.ltscale = rc == RTNORM ? s : 1.0;
    }
  }
  // The only place where the objects are written, so a cancel at any prompt above leaves them
  // unchanged.
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    // Tests for zero or more, because 0 is BYBLOCK and a valid answer, while the scale below must
    // be above zero.
    if (ch.color >= 0) e->setColorIndex(static_cast<Adesk::UInt16>(ch.color));
    if (!ch.layer.isNull()) e->setLayer(ch.layer);
    if (!ch.ltype.isNull()) e->setLinetype(ch.ltype);
    if (ch.ltscale > 0) e->setLinetypeScale(ch.ltscale);
    e->close();
  }
  return RTNORM;
}

// ---- -LINETYPE ----

// The bytes of a .LIN file; empty when it cannot be read.
std::string ReadLinFile(const std::wstring& file) {
  // Opened in binary mode so that the bytes reach the parser unchanged, without line-end
  // translation.
  std::ifstream in(tvx_to_posix(file), std::ios::binary);
  std::stringstream buf;
  if (in) buf << in.rdbuf();
  return buf.str();
}

// Adds or redefines the line type; false, with `why` said, when one of its texts or shapes
// cannot be resolved, and then nothing is changed.
bool AddLinetype(const TvxLinDef& d, std::wstring& why) {
  AcDbDatabase* db = CurDb();
  if (!db) return false;
  // The elements are resolved on a scratch record first so that a redefinition fails whole.
  auto scratch = std::make_unique<AcDbLinetypeTableRecord>();
  // The record needs its dash count before elements can be placed by index. It is never added to a
  // table and goes away with the function.
  scratch->setNumDashes(static_cast<int>(d.dashes.size()));
  for (size_t i = 0; i < d.dashes.size(); ++i)
    if (i < d.elements.size() && !d.elements[i].empty() &&
        tvxSetLinElement(db, scratch.get(), static_cast<int>(i), d.elements[i], &why) != Acad::eOk)
      return false;
  AcDbLinetypeTable* t = nullptr;
  if (db->getLinetypeTable(t, AcDb::kForWrite) != Acad::eOk) return false;
  AcDbLinetypeTableRecord* r = nullptr;
  // An existing record is opened for write and changed in place, so objects that refer to its id
  // take on the new pattern.
  bool isNew = t->getAt(d.name.c_str(), r, AcDb::kForWrite) != Acad::eOk;
  if (isNew) {
    r = new AcDbLinetypeTableRecord;
    r->setName(d.name.c_str());
  }
  r->setComments(d.description.c_str());
  // A redefinition keeps none of the old dashes' texts or shapes.
  r->setNumDashes(0);
  r->setNumDashes(static_cast<int>(d.dashes.size()));
  double len = 0;
  for (size_t i = 0; i < d.dashes.size(); ++i) {
    int k = static_cast<int>(i);
    r->setDashLengthAt(k, d.dashes[i]);
    if (i < d.elements.size() && !d.elements[i].empty()) tvxSetLinElement(db, r, k, d.elements[i]);
    // The pattern length is the sum of the absolute values, as gaps are stored as negative dashes:
    // 0.5 and -0.25 give 0.75.
    len += std::fabs(d.dashes[i]);
  }
  r->setPatternLength(len);
  bool ok = true;
  if (isNew) {
    AcDbObjectId id;
    // A refused record still belongs to this function and is deleted; it must then not be closed,
    // which is why the close below depends on ok.
    ok = t->add(id, r) == Acad::eOk;
    if (!ok) delete r;
  }
  if (ok) r->close();
  t->close();
  return ok;
}

int Linetype() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  for (;;) {
    acedInitGet(0, L"? Create Load Set");
    wchar_t buf[32] = L"";
    int rc = acedGetKword(L"\nオプションを入力 [?/作成(C)/ロード(L)/現在(S)]: ", buf);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE || !*buf) return RTNORM;
    std::wstring kw = Upper(buf), names, file;
    if (kw == L"LOAD") {
      if ((rc = AskText(L"\nロードする線種を入力: ", names)) == RTCAN) return RTCAN;
      if (rc != RTNORM) continue;
      if ((rc = AskText(L"\n線種ファイル名を入力 <acadiso.lin>: ", file, true)) == RTCAN) return RTCAN;
      if (rc != RTNORM) file = L"acadiso.lin";
      // The file prompt accepts spaces, so a name may come in quotes; they are removed only when
      // both are there.
      if (file.size() > 1 && file.front() == L'"' && file.back() == L'"')
        file = file.substr(1, file.size() - 2);
      size_t slash = file.find_last_of(L"\\/");
      // The extension is looked for after the last slash only, so a dot in a folder name does not
      // count: a.b\my becomes a.b\my.lin.
      if (file.find(L'.', slash == std::wstring::npos ? 0 : slash) == std::wstring::npos) file += L".lin";
      wchar_t found[1024] = L"";
      if (acedFindFile(file.c_str(), found) != RTNORM) {
        tvx_transcript_append(L"\nファイルが見つかりません: " + file);
        continue;
      }
      int matched = 0;
      for (const auto& d : tvx_read_lin(ReadLinFile(found))) {
        if (acutWcMatch(d.name.c_str(), names.c_str()) != RTNORM) continue;
        // Counted before the definition is checked, so an unusable one gets its own message and
        // not the one saying that the name is missing from the file.
        ++matched;
        if (!d.drawable)
          tvx_transcript_append(L"\n線種 " + d.name + L" の定義が無効です。ロードされませんでした。");
        else if (std::wstring why; AddLinetype(d, why))
          tvx_transcript_append(L"\n線種 " + d.name + L" がロードされました。");
        else if (!why.empty())
          tvx_transcript_append(L"\n線種 " + d.name + L" はロードされませんでした: " + why);
      }
      if (!matched) tvx_transcript_append(L"\n線種 \"" + names + L"\" がファイルに見つかりません。");
    } else if (kw == L"SET") {
      if ((rc = AskText(L"\n現在のオブジェクトの線種名を指定 または [?] <ByLayer>: ", names)) == RTCAN)
        return RTCAN;
      if (rc != RTNORM) names = L"ByLayer";
      AcDbObjectId id = FindRecord(false, names);
      if (id.isNull()) {
        tvx_transcript_append(L"\n線種 \"" + names +
                              L"\" が見つかりません。-LINETYPE でロードしてください。");
        continue;
      }
      db->setCeltype(id);
    } else if (kw == L"CREATE") {
      tvx_transcript_append(L"\nこのオプションは使用できません。");
    }
  }
}

// The constructor of the static object below does the registration while the program or module is
// being loaded, so no other code has to call into this one. COLOUR and the forms with and without
// a hyphen share one handler.
struct Registrar {
  Registrar() {
    tvx_register_host_command(L"ERASE", Erase);
    tvx_register_host_command(L"OOPS", Oops);
    tvx_register_host_command(L"MOVE", Move);
    tvx_register_host_command(L"COPY", Copy);
    tvx_register_host_command(L"ROTATE", Rotate);
    tvx_register_host_command(L"SCALE", Scale);
    tvx_register_host_command(L"MIRROR", Mirror);
    tvx_register_host_command(L"EXPLODE", Explode);
    tvx_register_host_command(L"LIST", List);
    tvx_register_host_command(L"BREAK", Break);
    tvx_register_host_command(L"OFFSET", Offset);
    tvx_register_host_command(L"COLOR", Color);
    tvx_register_host_command(L"COLOUR", Color);
    tvx_register_host_command(L"CHPROP", Chprop);
    tvx_register_host_command(L"LAYER", Layer);
    tvx_register_host_command(L"-LAYER", Layer);
    tvx_register_host_command(L"LINETYPE", Linetype);
    tvx_register_host_command(L"-LINETYPE", Linetype);
    // The state that outlives a command is put back here. The ids kept for OOPS belong to a
    // drawing of the old session and must not be used in the next.
    tvx_register_session_reset([] {
      g_lastErased.clear();
      g_offsetDist = -1;
      g_offsetOnCurrent = false;
    });
  }
} g_registrar;

}  // namespace
