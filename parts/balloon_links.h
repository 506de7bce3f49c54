// The link tracker's records: while a command runs, copies and changes of balloon-group members
// are filed by part (the source part's handle), balloon and leader; at the command's end each
// group gets its records rewritten (copies linked to copies) or its balloons redrawn.
#pragma once

#include <memory>
#include <vector>

#include "host.h"

class CLeaderLinkRec {
 public:
  // The key and, from a given record, its version.
  void SetKey(const CString& key, const resbuf* record);
  // Another entity than `id` was filed under the same source already: a second copy of it.
  bool IsDuplicate(const CString& handle, AcDbObjectId id) const;
  // Takes the entity when the record's MYHANDLE is the key.
  bool OnRecord(const resbuf* record, AcDbObjectId id);
  bool Reload();
  AcDbObjectId GetId() const { return m_id; }
  const CString& Key() const { return m_key; }

 private:
  CString m_version, m_key;
  AcDbObjectId m_id;
};

class CBalloonLinkRec {
 public:
  void SetKey(const CString& key, const resbuf* record);
  bool IsDuplicate(const CString& handle, AcDbObjectId id) const;
  bool IsDuplicateLeader(const CString& handle, AcDbObjectId id) const;
  CLeaderLinkRec* FindOrAddLeader(const CString& key, const resbuf* record);
  // The balloon and the leaders filed or resolved so far.
  void GetIds(AcDbObjectIdArray& ids) const;
  // The leader records follow the arrow list: kept for listed handles, new for the others.
  bool SyncLeaders(const resbuf* arrowList);
  void OnAppended(const resbuf* record, AcDbObjectId id, const resbuf* sourceArrows);
  void OnChanged(const resbuf* record, AcDbObjectId id, const resbuf* ownArrows);
  void OnLeaderAppended(const resbuf* record, AcDbObjectId id);
  bool Reload();
  bool UpdateText(AcDbObjectId part, const CString& number);
  bool RebuildText(AcDbObjectId part, AcDbObjectId balloon, const CString& number, bool& rebuilt);
  void MarkDone() { m_done = true; }
  bool IsDone() const { return m_done; }
  AcDbObjectId BalloonId() const { return m_id; }
  const CString& Key() const { return m_key; }
  const std::vector<std::unique_ptr<CLeaderLinkRec>>& Leaders() const { return m_leaders; }

 private:
  AcDbObjectIdArray ResolvedLeaders() const;

  CString m_version, m_key;
  AcDbObjectId m_id;
  std::vector<std::unique_ptr<CLeaderLinkRec>> m_leaders;
  bool m_done = false;
};

class CPartLinkRec {
 public:
  void SetKey(const CString& key, const resbuf* record);
  bool IsDuplicate(const CString& handle, AcDbObjectId id) const;
  CBalloonLinkRec* FindOrAddBalloon(const CString& key, const resbuf* record);
  CBalloonLinkRec* AddBalloon(const CString& key, const resbuf* record);
  void OnPartAppended(const resbuf* record, AcDbObjectId id, const resbuf* ownList);
  void OnBalloonAppended(const resbuf* record, AcDbObjectId id, const resbuf* ownArrows);
  void OnLeaderAppended(const resbuf* record, AcDbObjectId id);
  void OnPartChanged(const resbuf* record, AcDbObjectId id, const resbuf* ownList);
  void OnBalloonChanged(const resbuf* record, AcDbObjectId id, const resbuf* ownArrows);
  void OnLeaderChanged(const resbuf* record, AcDbObjectId id);
  bool Reload();
  bool Relink();
  bool FinishCopy();
  bool RebuildTexts(const CString& itemName, const CString& itemPrompt);
  void MarkDone() { m_done = true; }
  bool IsDone() const { return m_done; }
  AcDbObjectId PartId() const { return m_id; }
  const CString& Key() const { return m_key; }
  const std::vector<std::unique_ptr<CBalloonLinkRec>>& Balloons() const { return m_balloons; }

 private:
  void AddListedBalloons(const resbuf* list);

  CString m_version, m_key;
  AcDbObjectId m_id;
  std::vector<std::unique_ptr<CBalloonLinkRec>> m_balloons;
  bool m_done = false;
};

using CPartLinkList = std::vector<std::unique_ptr<CPartLinkRec>>;

// The first group of the key not done yet, else a new one at the end.
CPartLinkRec* Tvx_FindOrAddPartLink(const CString& key, const resbuf* record, CPartLinkList& groups);
// The REFCLOSE mark of the current drawing.
void Tvx_SetRefCloseCheck(bool on);
