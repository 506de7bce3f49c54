// The module's reactors: one database reactor per drawing (attached at drawing load) and the
// editor reactor that tells a dimension command its host command was cancelled and works through
// the annotations collected during a command.
#pragma once

#include "host.h"

class CData;
class CLeaderData;

class CfuncReactor : public AcDbDatabaseReactor {
 public:
  CfuncReactor() = default;
  // Records the modified annotation part held in m_curId in the drawing's record: 0 none, 1 text,
  // 2 line, 3 leader. Nothing is recorded until the modification handling is built.
  virtual int NoteModified(CData* record) { return 0; }
  // Removes the entity's record of that application (a stale link).
  static void Unlink(AcDbObjectId id, const TCHAR* appName);

  AcDbObjectId m_curId;  // the object being examined
};

class CfuncEdReactor : public AcEditorReactor {
 public:
  void commandCancelled(const ACHAR* cmdStr) override;
  // The work on the current leader record: read the leader's geometry, relink a copied annotation,
  // re-fit an edited one. A relink may replace the record (m_pCurLeader then names the new one).
  // They change nothing until the re-fits are built.
  virtual void ReadLeaderGeometry() {}
  virtual void RelinkLeader() {}
  virtual void RefitLeader() {}

  CLeaderData* m_pCurLeader = nullptr;
};
