// TVX_PLINE without fibers: the whole polyline dialogue of the host's PLINE, run here (with fibers,
// cmd_pline_fiber.cpp drives the host's PLINE itself by pauses). The
// polyline being built is held outside the drawing; a copy of it is put into the drawing after
// every change (the previous copy erased without undo recording), and the whole command is one
// undo group.
#pragma once

#include <cstddef>

#include "cdrag.h"

class CFuncPLINE_FiberOff : public CDrag {
 public:
  CFuncPLINE_FiberOff(CDrag** slot, std::uint32_t bits);
  ~CFuncPLINE_FiberOff() override;
  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;

  int Run();
  void OnTile(int tile);

  // The prompt and panel texts of a state (0 to 23); the panel text is the prompt where none.
  static const TCHAR* PromptText(int state);
  static const TCHAR* PanelText(int state);

 private:
  int GetStartPoint();
  int LineLoop();
  int ArcLoop();
  int MainState() const;
  int GetNextPoint();
  int GetLength();
  int GetWidths(bool half);
  int GetArcEnd();
  int ArcSecondPoint();
  int ArcCentre();
  int ArcAngle(bool afterRadius);
  int ArcRadius();
  int ArcDirection();
  int CloseArc();
  int AddArc(const AcGePoint2d& end, double bulge);
  int AddLine(const AcGePoint2d& end, bool close);
  void UndoSegment();
  bool UpdateEntity();
  void UpdateDialog(bool captions);
  void Finish();
  void ReadLastAngle();
  double CurrentDirection() const;
  AcGePoint2d LastVertex() const;

  // Input at a state: a point (WCS, in the polyline's plane), a keyword, a typed text (flags with
  // 128), or the host's result for nothing.
  int Point(int state, const AcGePoint2d* base, int flags, const TCHAR* keywords, AcGePoint2d& out, CString& text);
  int Length(int state, const AcGePoint2d& base, bool message, double& out);
  int AngleFrom(int state, const AcGePoint2d& base, bool message, double& out);
  int EndOfInput(int rc);
  // After an input that gave nothing: what the request asks (1 switch to the other kind of
  // segment, which becomes switchedArcMode; 2 undo; 3 close with an arc; 6 the main prompt; the
  // others the state the table gives). 0 the loop goes on, 1 it returns RTNORM, -1 RTERROR.
  int FollowRequest(const int (*next)[2], size_t count, int switchedArcMode);
  void ApplyKeyword(const struct TvxPlineKeyword* table, size_t count, const CString& keyword);  // the request code after an input that gave nothing
  bool PreviewArc(const AcGePoint2d& cursor, AcGePoint2d& end, double& bulge) const;

  BYTE m_bUndoAutoWasOn = 1;
  AcDbPolyline* m_pLine = nullptr;
  double m_dStartWidth = 0, m_dEndWidth = 0;
  AcDbObjectId m_idCopy;
  int m_nRequest = 0;
  BYTE m_bPreview = 1;
  BYTE m_bEnded = 0;
  double m_dFirstDirection = 0;
  int m_nKind = 0;
  AcGePoint2d m_ptSecond, m_ptCentre;
  double m_dAngle = 0, m_dRadius = 0, m_dDirection = 0;
  int m_nArcMode = 0;
  int m_nState = 0;
  int m_nEcho = 1;
};

void Tvx_PlineOnTile(int tile);
// The captions of tile 1, text 3 and tile 8 for line (0) or arc (1) segments.
void Tvx_PlineCaptions(int arcMode);
