// The module's reactors: one database reactor per drawing (attached at drawing load) that collects
// the leader annotation parts appended or modified during a command, and the editor reactor that
// tells a dimension command its host command was cancelled and, when a command ends or USERR5
// changes, relinks the copies and re-fits the edited annotations.
#pragma once

#include "host.h"

class CData;
class CLeaderData;
class AcDbDimension;

// A dimension open for read gets the look of its scale (not to scale unless "DwgScale").
void Dim_RefreshNotScaleStyle(AcDbDimension* dimension);

class CfuncReactor : public AcDbDatabaseReactor {
 public:
  CfuncReactor() = default;
  void objectAppended(const AcDbDatabase* db, const AcDbObject* object) override;
  void objectModified(const AcDbDatabase* db, const AcDbObject* object) override;
  // Records the modified annotation part held in m_curId in the drawing's record: 0 none, 1 text,
  // 2 line, 3 leader. Stale links met on the way are removed.
  virtual int NoteModified(CData* record);
  // True when "FIRSTTEXT" or "SECONDTEXT" names a live entity.
  static bool HasLinkedTexts(const resbuf* parent);
  // Removes the entity's record of that application (a stale link).
  static void Unlink(AcDbObjectId id, const TCHAR* appName);

  AcDbObjectId m_curId;  // the object being examined
};

class CfuncEdReactor : public AcEditorReactor {
 public:
  void commandWillStart(const ACHAR* cmdStr) override;
  void commandEnded(const ACHAR* cmdStr) override;
  void commandCancelled(const ACHAR* cmdStr) override;
  void sysVarChanged(const ACHAR* varName, bool success) override;

  // The work on the current leader record: read the leader's geometry, relink a copied annotation,
  // re-fit an edited one. A relink may replace the record (m_pCurLeader then names the new one).
  virtual bool ReadLeaderGeometry();
  virtual void RelinkLeader();
  virtual void RefitLeader();

  // The order of the geometry members (the copy relink writes them in this order).
  enum {
    kBase,
    kSecondBase,
    kSecond,
    kBefore,
    kLast,
    kTextLU,
    kTextRU,
    kTextLD,
    kTextRD,
    kChmStart,
    kChmEnd,
    kGeometryCount
  };

  template <class Fit>
  void FillFit(Fit& fit, const CLeaderData& record) const;

  CLeaderData* m_pCurLeader = nullptr;
  ads_point m_geometry[kGeometryCount] = {};
  AcDbObjectId m_firstTextId, m_secondTextId, m_leaderId, m_chamferLineId, m_chamferSubLineId;
};
