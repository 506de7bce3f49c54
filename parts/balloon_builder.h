// The balloon geometry builder: from a balloon's settings, its texts and the picked points to the
// outline (circle, or oblong when the text does not fit), the texts, the anonymous "*D" block
// with the balloon's attribute definitions, its reference and a leader trimmed to the outline;
// previewed while dragging and committed with the balloon-group records.
#pragma once

#include "host.h"

class CBalloonBuilder {
 public:
  CBalloonBuilder() = default;
  ~CBalloonBuilder();
  CBalloonBuilder(const CBalloonBuilder&) = delete;
  CBalloonBuilder& operator=(const CBalloonBuilder&) = delete;

  void SetOutline(double diameter, const AcCmColor& colour, AcDbObjectId linetype, AcDbObjectId layer,
                  AcDb::LineWeight weight, bool textOnly);
  // The width factor is the text style's (1.0 when the style does not open).
  void SetText(double height, AcDbObjectId style, const AcCmColor& colour, AcDbObjectId layer,
               AcDb::LineWeight weight);
  void SetPart(AcDbObjectId part) { m_part = part; }
  bool LoadFromBalloon(AcDbObjectId balloon);

  // side: 0 an oblong grows to the left of the balloon point, 2 to the right, 1 away from the
  // leader. The last point is the balloon point.
  bool BuildWithLeader(const AcGePoint3dArray& points, const wchar_t* text, int side);
  bool BuildTwoTextWithLeader(const AcGePoint3dArray& points, const wchar_t* upper, const wchar_t* lower, int side);
  bool BuildAt(const AcGePoint3d& point, const wchar_t* text, int side);
  bool BuildTwoTextAt(const AcGePoint3d& point, const wchar_t* upper, const wchar_t* lower, int side);

  void Draw(AcGiWorldDraw* draw) const;
  // Appends what was prepared and writes the records; true on success.
  bool Commit();
  AcDbObjectId CreateBlock();
  AcDbObjectId CreateReference(AcDbObjectId block);

  // Existing balloons: new texts in the block (paper units), the reference moved so that the
  // leader's side stays, the leaders' ends fitted to the outline, the attributes re-placed.
  bool RebuildBlock(AcDbObjectId balloon, const wchar_t* upper, const wchar_t* lower, bool twoTexts);
  bool Rebuild(AcDbObjectId balloon, AcDbObjectId part, const AcDbObjectIdArray& leaders, const wchar_t* upper,
               const wchar_t* lower, bool twoTexts);
  bool RefitLeaders(AcDbObjectId balloon, const AcDbObjectIdArray& leaders);
  bool SyncAttributes(AcDbObjectId balloon);

  const AcGePoint3d& LeftCentre() const { return m_leftCentre; }
  const AcGePoint3d& RightCentre() const { return m_rightCentre; }
  // After a build: the leader attaches at the left centre.
  bool LeaderAtLeft() const { return m_leaderAtLeft; }
  bool IsOblong() const { return m_extra > 0; }
  double ExtraLength() const { return m_extra; }
  bool HasLeader() const { return m_pLeader != nullptr; }
  // After a commit.
  AcDbObjectId BalloonId() const { return m_balloon; }
  AcDbObjectId LeaderId() const { return m_leaderId; }
  AcDbObjectId TextId() const { return m_textId; }

 private:
  bool Build(const AcGePoint3dArray& points, bool withLeader, const wchar_t* upper, const wchar_t* lower,
             bool twoTexts, int side);
  double FitExtra(const wchar_t* upper, const wchar_t* lower, bool twoTexts, double s, double d, double h) const;
  void PrepareOutline(double r, bool twoTexts);
  void PrepareTexts(const wchar_t* upper, const wchar_t* lower, bool twoTexts, double s, double h);
  bool PrepareLeader(const AcGePoint3dArray& points, int side, double s, double d);
  void ClearPrepared();

  double m_diameter = 0;
  AcCmColor m_outlineColour;
  AcDbObjectId m_outlineLinetype, m_outlineLayer;
  AcDb::LineWeight m_outlineWeight = AcDb::kLnWtByLwDefault;
  double m_textHeight = 0;
  AcDbObjectId m_textStyle;
  AcCmColor m_textColour;
  AcDbObjectId m_textLayer;
  AcDb::LineWeight m_textWeight = AcDb::kLnWtByLwDefault;
  double m_widthFactor = 1.0;
  AcDbLeader* m_pLeader = nullptr;
  AcDbCircle* m_pCircle = nullptr;
  AcDbArc* m_pLeftArc = nullptr;
  AcDbArc* m_pRightArc = nullptr;
  AcDbLine* m_pTopLine = nullptr;
  AcDbLine* m_pBottomLine = nullptr;
  AcDbLine* m_pDivider = nullptr;
  AcDbText* m_pText1 = nullptr;
  AcDbText* m_pText2 = nullptr;
  AcDbObjectId m_part;
  AcGePoint3d m_leftCentre, m_rightCentre;
  int m_side = 1;
  bool m_textOnly = false;
  AcGePoint3dArray m_points;
  AcDbObjectId m_space;

  double m_extra = 0;
  bool m_leaderAtLeft = true;
  AcDbObjectId m_balloon, m_leaderId, m_textId;
};
