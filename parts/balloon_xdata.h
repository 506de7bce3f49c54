// The records that link a balloon group: the parts-information block reference (TVX_PARTSINFO,
// with the list of its balloons TVX_PARTSBALLOONLIST), the balloon (TVX_BALLOON, with the list of
// its leaders TVX_BALLOONARROWLIST) and each leader (TVX_BALLOONLEADER). Other modules read these
// layouts; every write goes through the operations here.
#pragma once

#include <memory>
#include <vector>

#include "host.h"

constexpr const wchar_t kTvxRecordVersion[] = L"1.1.0";

// One entry of a handle-list record as read: the id is left null by the reader.
struct CBalloonHandleEntry {
  AcDbObjectId id;
  CString handle;
};
using CBalloonHandleArray = std::vector<std::unique_ptr<CBalloonHandleEntry>>;

class CBalloonXDataCtrl {
 public:
  CBalloonXDataCtrl() = default;
  virtual ~CBalloonXDataCtrl() = default;

  bool SetPartsInfoXData(AcDbObjectId part);
  // Applies the constancy rule first: a balloon linked to a part has constant number texts.
  bool SetBalloonXData(AcDbObjectId balloon, AcDbObjectId part);
  // Writes the record and attaches the balloon as the leader's annotation (detached without one).
  bool SetLeaderXData(AcDbObjectId leader, AcDbObjectId balloon, AcDbObjectId part);
  // False for a malformed record; a null list gives true and an empty array.
  bool ReadHandleList(const resbuf* xdata, const wchar_t* appName, CBalloonHandleArray* out);
  bool AddToHandleList(AcDbObjectId owner, AcDbObjectId member, const wchar_t* mainApp, const wchar_t* listApp);
  bool RemoveFromHandleList(AcDbObjectId owner, AcDbObjectId member, const wchar_t* mainApp,
                            const wchar_t* listApp);
  bool AddBalloonToPart(AcDbObjectId part, AcDbObjectId balloon);
  bool AddLeaderToBalloon(AcDbObjectId balloon, AcDbObjectId leader);
};

bool Tvx_ReadBalloonArrowList(const resbuf* xdata, CBalloonHandleArray* out);
bool Tvx_ReadPartsBalloonList(const resbuf* xdata, CBalloonHandleArray* out);
bool Tvx_RemoveBalloonFromPart(AcDbObjectId part, AcDbObjectId balloon);
// Removes all five records from the entity; always true.
bool Tvx_RemoveBalloonXData(AcDbObjectId entity);
// 1 parts information, 2 balloon, 3 balloon leader, 0 none; the record read is handed over in
// `xdata` (the caller releases it).
int Tvx_GetBalloonXDataKind(AcDbObjectId entity, resbuf** xdata);
// The same for an object the caller holds open.
int Tvx_GetBalloonXDataKindOf(const AcDbObject* object, resbuf** xdata);
bool Tvx_GetBalloonPartHandle(AcDbObjectId balloon, CString& handle);
bool Tvx_GetBalloonPart(AcDbObjectId balloon, AcDbObjectId& part);
bool Tvx_IsSameOwnerBlock(AcDbObjectId a, AcDbObjectId b);
bool Tvx_EraseBalloonLeaders(AcDbObjectId balloon);
// Constant number texts (and no attributes for them on the reference) while linked to a part.
bool Tvx_SetBalloonTextConstant(AcDbObjectId balloon, bool constant);
// Erase handlers: the erased entity with its own record. A notification hands the entity over still
// open for write: its lists are then read through `self`.
bool Tvx_OnBalloonErased(AcDbObjectId balloon, const resbuf* xdata, const AcDbObject* self = nullptr);
bool Tvx_OnBalloonLeaderErased(AcDbObjectId leader, const resbuf* xdata, const AcDbObject* self = nullptr);
bool Tvx_OnPartsInfoErased(AcDbObjectId part, const resbuf* xdata, const AcDbObject* self = nullptr);
// 1 when a is newer, -1 when older, 0 when equal; components compared as decimal integers.
int Tvx_CompareVersion(const wchar_t* a, const wchar_t* b);
