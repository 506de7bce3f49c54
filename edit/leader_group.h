// Leader annotation groups: a leader with "TVXLEADER" data and its texts and chamfer lines with
// "TVXLEADERCHILD" data, collected from a selection, rescaled and linked again. Links are handles
// (1005), which the host translates when the members are copied together.
#pragma once

#include "host.h"

// Rescales and relinks every group found in the set (s: the scale factor).
void Tvx_RescaleLeaderGroups(const ads_name ss, double s);

// Both do nothing for an empty handle, "0" or a handle of no live object. The object is changed
// under a write lock of the current document. Tvx_SetXdataByHandle: true when the object took it.
bool Tvx_SetXdataByHandle(const TCHAR* handle, const resbuf* xdata);
void Tvx_RemoveXdataByHandle(const TCHAR* handle, const TCHAR* appName);

class CLeaderGroup {
 public:
  CLeaderGroup(AcDbObjectId seed, double s, double dimScale, double extBeyond, double extOffset);
  bool IsValid() const { return m_bValid; }
  // Takes the object into the group when it is the group's leader or one of its members.
  bool Absorb(AcDbObjectId id);
  void Rescale();
  // Writes both records again, or unlinks the group when it is incomplete or cannot be written.
  void Commit();

  bool m_bValid = false;
  double m_dScale = 1.0;
  CString m_pendingLeader;
  CString m_firstText, m_secondText;
  CString m_chamferLine, m_chamferSubLine;
  CString m_leaderHandle;
  CString m_leaderType;
  AcDbObjectId m_leaderId;
  AcGePoint3d m_basePoint, m_secondBasePoint, m_secondPoint, m_beforePoint, m_lastPoint;
  AcGePoint3d m_chamferStart, m_chamferEnd;
  AcGePoint3d m_textLU, m_textRU, m_textLD, m_textRD;
  bool m_bFirstText = false, m_bSecondText = false, m_bChamferLine = false, m_bChamferSubLine = false;
  int m_nVertices = 0;
  AcGePoint3d m_firstVertex, m_beforeLastVertex, m_lastVertex;
  double m_dDimScale = 1.0;
  double m_dExtBeyond = 0.0;
  double m_dExtOffset = 0.0;

 private:
  bool AbsorbLeader(AcDbLeader* leader);
  bool AbsorbMember(AcDbEntity* member, CString& slot1, bool& flag1, CString& slot2, bool& flag2);
  bool ComputeLastVertex(AcGePoint3d& newLast);
  bool RescaleText(const CString& handle, const AcGePoint3d& p, double a, bool scaleAlong, AcGePoint3d& oldFoot,
                   AcGePoint3d& newFoot);
  void SetLastVertex(const AcGePoint3d& point);
  void FitChamferSubLine();
  bool ReadGeometry();
  bool WriteChildXdata(const CString& handle);
  void Unlink();
};
