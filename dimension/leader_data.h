// A leader annotation met during one command: the links its parent record names and the entities
// of this command found under them. The drawing's record owns these and the editor reactor works
// through them when the command ends.
#pragma once

#include "host.h"

class CLeaderData {
 public:
  virtual ~CLeaderData() = default;

  // Takes the leader id and the link handles of the parent record; each id stays paired with the
  // handle it was found under.
  void ReadLinks(AcDbObjectId leader, const resbuf* parent);
  // The link handles present in the parent record (each id kept with its handle), the type and
  // the eleven points; a missing point keeps its value.
  void ReadXdata(const resbuf* parent);
  // A modified text or line of the annotation, under its own handle.
  void SetTextChild(AcDbObjectId id, const TCHAR* handle);
  void SetLineChild(AcDbObjectId id, const TCHAR* handle);
  // The id slot of the link whose handle equals the text (first text, second text, chamfer line,
  // chamfer sub-line, without regard to case); null when none does.
  AcDbObjectId* SlotOf(const TCHAR* handle);

  CString myHandle;
  CString firstText, secondText;
  CString chamferLine, chamferSubLine;
  AcDbObjectId leaderId;
  AcDbObjectId firstTextId, secondTextId;
  AcDbObjectId chamferLineId, chamferSubLineId;
  int textsSwapped = 0;
  int linesSwapped = -1;
  CString leaderType;
  // BASEPOINT, SECONDBASEPOINT, SECONDPOINT, BEFOREPOINT, LASTPOINT, CHMSTTPOINT, CHMENDPOINT,
  // TEXTPOINTLU, TEXTPOINTRU, TEXTPOINTLD, TEXTPOINTRD (the record's order).
  ads_point points[11] = {};
};
