// Chamfer annotations as one unit when drawn objects are rescaled into a detail view.
//
// A chamfer annotation is a leader group: the leader object carries "TVXLEADER" extended data
// (LEADERTYPE "CHMFER", the handles FIRSTTEXT, SECONDTEXT, CHMFERLINE, CHMFERSUBLINE and the
// chamfer's ends CHMSTTPOINT / CHMENDPOINT), its members carry "TVXLEADERCHILD" (LEADER: the
// leader's handle; MYHANDLE: their own). A group collects the members met in a selection; its
// rescale writes the object scale on all four members, recomputes the "C" text from the scaled
// chamfer line when the text still agrees with the geometry, and restyles the group as a normal,
// not-to-scale or fake dimension. Stale links are repaired by removing the offending record.
#pragma once

#include <vector>

#include "host.h"

class AcDbMText;
class AcDbObject;
class AcDbTransactionManager;

#define TVX_XDATA_LEADER L"TVXLEADER"
#define TVX_XDATA_LEADERCHILD L"TVXLEADERCHILD"

class CChamferGroup {
 public:
  CChamferGroup();
  virtual ~CChamferGroup();

  // Loads the group from one of its members inside a write lock of the current document; on
  // success keeps the scale text.
  bool Init(AcDbObjectId id, const TCHAR* scaleText);
  // Reads the group from a member (MText, line or leader), repairing stale links; true when the
  // object is a chamfer group member that this group now counts as met.
  bool Load(AcDbObjectId id);
  // True when the object is one of the four members and had not been met yet (it is then met).
  bool MarkMember(AcDbObjectId id);
  // False when Load could not make a group of the object whatever its state: not an MText, line or
  // leader, or without the group's extended data.
  static bool CanStartFrom(const AcDbObject* object);
  // The chamfer text for the group's scale into m_strNewText (empty when nothing is to be written;
  // m_bTextKept 1 when the text no longer agrees with the geometry and stays as it is).
  void BuildText();
  // Writes the object scale on the members and, unless the short path applies, the text and style.
  void Rescale(double drawingScale);

  // Variants of the rescale (a module's own build of the group):
  // true when only the members' object scales are written (here: the chamfer line was not met);
  virtual bool TakesShortPath() const { return m_idLineMet.isNull(); }
  // true when the new value must also agree with the line at the new scale, else the text is kept.
  virtual bool ChecksNewValue() const { return true; }

  AcDbObjectId m_idLine;
  AcDbObjectId m_idSubLine;
  AcDbObjectId m_idLeader;
  AcDbObjectId m_idText;
  AcDbObjectId m_idLineMet;
  AcDbObjectId m_idSubLineMet;
  AcDbObjectId m_idLeaderMet;
  AcDbObjectId m_idTextMet;
  CString m_strScale;
  AcGePoint3d m_ptStart;
  AcGePoint3d m_ptEnd;
  unsigned char m_bTextKept;
  CString m_strNewText;
};

// The groups met in one run of a rescaling command, in the order they were made.
class CChamferDimensionCtr {
 public:
  CChamferDimensionCtr() = default;
  virtual ~CChamferDimensionCtr();
  CChamferDimensionCtr(const CChamferDimensionCtr&) = delete;
  CChamferDimensionCtr& operator=(const CChamferDimensionCtr&) = delete;

  // True when a held group takes the object as a member not met before, or when a new group can be
  // built from it; the caller then writes no object scale on it itself. A caller holding the object
  // passes it, so that one no group can start from is not opened again.
  bool Add(AcDbObjectId id, const TCHAR* scaleText, const AcDbObject* object = nullptr);
  // Rescales and deletes every group, last first.
  void RescaleAll(double drawingScale);

  std::vector<CChamferGroup*> m_groups;

 protected:
  // A new, empty group of the container's variant.
  virtual CChamferGroup* NewGroup() { return new CChamferGroup; }
  // Called before the rescale of each group, counted from 1 in the order of rescaling.
  virtual void BeforeRescale(int order) {}
};

// The MText's contents as a new string (free it with Tvx_DelBuffer), or null.
TCHAR* Tvx_GetMTextContents(const AcDbMText* text);
// Removes the application's extended data from an object open for write (a bare 1001 item).
void Tvx_RemoveAppXData(AcDbObject* object, const TCHAR* app);
// The current document's transaction manager, or null without a current document.
AcDbTransactionManager* Tvx_GetTransactionManager();
