// Arc-length dimensions: with the host's own arc-length dimension (CFuncDIMARCNEW), or as angular
// dimensions of a circle, an arc or three points whose text is the arc length the command computes
// for the side of the angle the cursor is on, single or chained (CFuncDIMARC). The common setting
// "TvxUseArcDim" (1 when missing) chooses the first.
#pragma once

#include "dimang.h"

// The length of the arc of radius r about V from the direction of P1 to that of P2: the
// counter-clockwise sweep when the location L lies in it, else the other arc (L on P2's direction
// counts as outside). Points in the UCS.
double DimArc_Length(double radius, const ads_point vertex, const ads_point first, const ads_point second,
                     const ads_point location);
// The number acdbRToS(lfac × length, unit (8 as 2), decimals) in place of the template's "<>"; a
// template without "<>" gives the number alone.
CString DimArc_LengthText(double length, const TCHAR* textTemplate, double lfac, int unit, int decimals);

class CFuncDIMARC : public CDimAngularBase {
 public:
  CFuncDIMARC(CDrag** current, std::uint32_t options);
  ~CFuncDIMARC() override;

  void Init();
  int Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);
  void OnCursorMove(const ads_point cursor) override;

  // The arc-length text for the location with the drawing's DIMLFAC, DIMUNIT and DIMDEC.
  CString MakeArcLengthText(double radius, const ads_point vertex, const ads_point first, const ads_point second,
                            const ads_point location);
  // The arc-length text of an angular dimension (3-point or 2-line); another object leaves it.
  void TextFromDimension(const ads_name dimension, CString& text);

  int m_bContinued = 0, m_bBased = 0;
  CString m_strArcText;
  ads_point m_ptVertex = {0, 0, 0}, m_ptFirst = {0, 0, 0}, m_ptSecond = {0, 0, 0};
  double m_dRadius = 0.0;

 private:
  int StepSingle();
  int StepChain(bool baseline);
  int CreateFromVertex(const ads_point vertex, const ads_point first, const ads_point second);
  int CreateFromCircle(const ads_point centre, const ads_point first, const ads_point second);
  int CreateFromArc(const ads_name arc, const ads_point pick);
  int CreateNew(const std::function<resbuf*(const TCHAR*)>& tokens);
  int CreateChain(bool baseline, const ads_name base, const ads_point basePick, const ads_point next);
  void ApplyDimVars();
};

class CFuncDIMARCNEW : public CDimAngularBase {
 public:
  CFuncDIMARCNEW(CDrag** current, std::uint32_t options);
  ~CFuncDIMARCNEW() override;

  void Init();
  int Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);

  int m_nArcSym = -1;

 private:
  int StepArc();
  void ApplyDimVars();
};

void Cmd_DimArc();
void DimArcNew_Command();
