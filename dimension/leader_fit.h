// The re-fit of a leader annotation after only its texts were moved: the landing follows the texts,
// the texts are anchored on the side facing the leader and the record is written again. Holding
// Control alone unlinks the annotation; holding Tab only records the new places.
#pragma once

#include "host.h"
#include "tvx_symtab.h"

// The side a text parallel to a leader's last segment faces (e: the segment's angle, t: the
// text's, both normalised): 2 not parallel (leave it), 1 the same reading sense (anchor left), 0
// the other (anchor right).
int Chm_TextFacesLeader(double e, double t);
// Re-anchors a multi-line text at the bottom without moving it: answer 1 bottom left at the
// lower-left point, 0 bottom right at the lower-right point; anything else changes nothing.
void Tvx_PlaceMTextBottom(const ads_name text, const ads_point lowerLeft, const ads_point lowerRight, int answer);
// Top anchoring of a lower text at its own upper corner (left or right), through the entity list.
void Tvx_PlaceMTextTop(AcDbObjectId text, bool left);
// out := T(centre) · R(angle) · T(−centre) · in: 4×4 row-major matrices acting on column vectors
// (translation in the fourth column), R turning about z; `out` may be `in`.
void Tvx_Matrix4RotateAbout(const ads_point centre, double angle, const double in[16], double out[16]);
// The landing's new end: a landing gap beyond the corner (of the four lower text corners) whose
// foot on the landing lies farthest from its start (later corners win ties); with a minimum above 0
// never nearer to the start than that.
AcGePoint3d Ldr_LandingEnd(const AcGePoint3d corners[4], const AcGePoint3d& start, const AcGePoint3d& end,
                           double gap, double minimum);
// Small helpers of the leader files: point conversions and appending to model space (the null id
// when that fails; the entity is then deleted).
void Ldr_ToAds(const AcGePoint3d& p, ads_point out);
AcGePoint3d Ldr_FromAds(const ads_point p);
// True when Control is held alone (or the keyboard state cannot be read while it is held).
bool Tvx_IsControlAlone();
bool Tvx_IsTabDown();

class CLeaderFit {
 public:
  CLeaderFit();
  virtual ~CLeaderFit();
  CLeaderFit(const CLeaderFit&) = delete;
  CLeaderFit& operator=(const CLeaderFit&) = delete;

  void Run();
  bool ReadGeometry();
  void FitLanding(bool move);
  void ComputeLandingEnd();
  void MoveLastVertex();
  void AlignTexts();
  // 0 keep, 1 left, 2 right.
  enum Side { kKeep, kLeft, kRight };
  static Side TextSide(double landingAngle, double textAngle);
  void AlignText(AcDbObjectId text, bool upper, Side side);
  void WriteXdata();
  void ComputeFramePoints(ads_point second, ads_point before, ads_point last);

  double m_landingGap = 0.0;
  double m_minLanding = 0.0;
  AcDbObjectId m_firstTextId, m_secondTextId, m_leaderId;
  AcGePoint3d m_basePoint, m_secondPoint, m_beforePoint, m_lastPoint;
  CString m_leaderType;
  AcDbObjectId m_chamferLineId, m_chamferSubLineId;
  AcGePoint3d m_chamferStart, m_chamferEnd;
  AcGePoint3d m_firstLL, m_firstLR;
  double m_firstAngle = 0.0;
  AcGePoint3d m_secondLL, m_secondLR;
  double m_secondAngle = 0.0;
  AcGePoint3d m_vertexBefore, m_vertexLast;  // vertices n-2 and n-1
  int m_vertexCount = 0;
  AcGePoint3d m_vertex1;
  AcGePoint3d m_newEnd;
  bool m_chamferTextEdited = false;
  AcGePoint3d m_secondUL, m_secondUR;

 private:
  CString m_contents;
};
