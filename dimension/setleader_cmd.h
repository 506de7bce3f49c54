// TVX_SETLEADER: existing leaders (also polylines drawn as leaders with an open or dot arrowhead)
// and texts turned into a linked leader annotation, with the texts anchored as the leader command
// anchors its own.
#pragma once

#include <vector>

#include "cdrag.h"
#include "host.h"

// The arrowhead of a polyline drawn as a leader: 1 open (p1 = p3), 2 dot (p0 = p2, both bulges 1),
// 0 none. `points` takes the leader's vertices (the tip first).
int SetLdr_PolylineArrow(const std::vector<AcGePoint3d>& vertices, const std::vector<double>& bulges,
                         std::vector<AcGePoint3d>& points);

class CSetLeader : public CDrag {
 public:
  CSetLeader(CDrag** current, std::uint32_t options);
  ~CSetLeader() override = default;
  int Run();

  int PromptType();
  bool PickLeader();
  bool PickText(int which);
  bool PickChamferLine();
  bool PickChamferSubLine();
  bool ConvertPolyline();
  bool EnsureMText(AcDbObjectId& text, AcGePoint3d& lowerLeft, AcGePoint3d& lowerRight);
  void Anchor();
  void WriteXdata();

  AcDbObjectId m_firstTextId, m_secondTextId, m_leaderId, m_chamferLineId, m_chamferSubLineId;
  AcGePoint3d m_basePoint;
  AcGePoint3d m_chamferStart, m_chamferEnd;
  AcGePoint3d m_vertex1, m_vertexBefore, m_vertexLast;
  AcGePoint3d m_firstLL, m_firstLR, m_secondLL, m_secondLR;
  int m_nType = 0;
  int m_nArrowKind = 0;
  int m_nVertexCount = 0;
  std::vector<AcGePoint3d> m_points;
  const TCHAR* m_prompts[2] = {L"\r第一文字(上段)を指示: ", L"\r第二文字(下段)を指示: "};

 private:
  // The pick pattern: 1 an entity open for read (the caller closes it), 0 ended (cancel, Enter or
  // an entity that does not open).
  int Pick(const TCHAR* prompt, AcDbEntity*& entity, ads_name name);
  void Unhighlight(AcDbObjectId id);
  void KeepVertices(const std::vector<AcGePoint3d>& vertices);
};
