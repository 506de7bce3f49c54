// The construction module's frame: its command table, its per-document record, the draft-line
// guard of its commands and the values its commands keep while the module is loaded.
#pragma once

#include "host.h"

class CDrag;

struct TvxConstructCommandRow {
  const TCHAR* name;       // registered as "TVX_" + this
  const TCHAR* shortName;  // registered as "TVX_" + this
  int kind;                // into the flag table: 0 pick-first, 1 modal
  void (*function)();
};
constexpr int kTvxConstructCommandCount = 19;
const TvxConstructCommandRow* Tvx_ConstructCommandTable();
Adesk::Int32 Tvx_ConstructCommandFlag(int kind);

// The command functions, one per row.
void Tvx_CmdCircle();
void Tvx_CmdCircle3P();
void Tvx_CmdCircleCP();
void Tvx_CmdCircle2PR();
void Tvx_CmdCircleCR();
void Tvx_CmdLineA();
void Tvx_CmdLineV();
void Tvx_CmdLineH();
void Tvx_CmdLineLA();
void Tvx_CmdLine2P();
void Tvx_CmdUdrw();
void Tvx_CmdParSpc();
void Tvx_CmdParDst();
void Tvx_CmdDivPt();
void Tvx_CmdPt();
void Tvx_CmdOdrw();
void Tvx_CmdDelDraft();
void Tvx_CmdDivLine();
void Tvx_CmdPrjct();

// The module's per-document record (other modules keep records of the same class name).
class CDocData {
 public:
  // Brackets a host command that a command runs through acedCommandS outside the fiber world.
  void BeginHostCommand() {
    m_bHostInProgress = 1;
    m_bHostCancelled = 0;
  }
  void EndHostCommand() { m_bHostInProgress = 0; }
  bool IsHostCommandCancelled() const { return m_bHostCancelled != 0; }
  void OnCommandCancelled() {
    if (m_bHostInProgress) m_bHostCancelled = 1;
  }

  unsigned char m_bHostInProgress = 0;
  unsigned char m_bHostCancelled = 0;
};

// The record of a document, inserted when missing; null without a document.
CDocData* Tvx_ConstructDocData(AcApDocument* doc);
void Tvx_CreateConstructDocData();
void Tvx_DeleteConstructDocData();

// Holds line-type element 1's line types loaded, and the current line type, while a command runs.
class CAutoDraft {
 public:
  explicit CAutoDraft(bool disabled);
  ~CAutoDraft();
  CAutoDraft(const CAutoDraft&) = delete;
  CAutoDraft& operator=(const CAutoDraft&) = delete;

  bool m_bDisabled;
  bool m_bDraft = false;
  AcDbObjectId m_idSavedLinetype;
};

// Clears a command's current-object slot when its object goes, so that a late dialog callback
// finds the slot empty rather than a deleted object.
template <class T>
struct TvxSlotGuard {
  T*& slot;
  explicit TvxSlotGuard(T*& s) : slot(s) {}
  ~TvxSlotGuard() { slot = nullptr; }
};

// Values the commands keep from one run to the next while the module is loaded.
// What an angle-line dialog keeps for its next run.
struct ConAngleLineKept {
  bool keepList = false;
  CStringArray list;
  bool pair = false;
  CString spacingText;
  double spacing = 0.0;
};

struct TvxConstructStorage {
  // PARSPC and PARDST.
  AcGePoint3d parallelPoints[128];
  double parallelAngle = 0.0;
  CStringArray parSpcList;
  CStringArray parDstList;
  bool parSpcKeep = false;
  bool parDstKeep = false;
  // DIVLINE.
  double divCount = 2.0;
  int divMode = 0;
  // PRJCT.
  int prjctDirection = 0;
  // PT and DIVPT.
  double dotCount = -1.0;
  CString dotCountText;
  // Circles.
  bool circleLoaded = false;
  int circleLastMode = 4;
  CString circleRadiusText;
  double circleRadius = 0.0;
  CString circleAngleText;
  double circleAngle = 0.0;
  bool circleMark = true;
  bool circleCurProps = false;
  bool circleKeepList = false;
  CStringArray circleList;
  // Angle lines and LINELA (its pair is the double line, its spacing the width).
  ConAngleLineKept lap;
  ConAngleLineKept lla;
  double llaAngles[128] = {};
};
TvxConstructStorage& Tvx_ConstructStorage();
