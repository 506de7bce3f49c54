// TVX_DELDUP: lines, circles and arcs lying on top of each other are erased, trimmed so that they
// only meet, or merged; only objects of the same line type, layer and colour are compared.
#pragma once

#include <memory>
#include <vector>

#include "cdrag.h"
#include "tvx_dpi.h"

// Option bits of DDupMode (bit n = option n).
enum : int {
  kDupExactLines = 0,
  kDupExactCircles,
  kDupExactArcs,
  kDupPartialLines,
  kDupPartialCircles,
  kDupPartialArcs,
  kDupMerge,
  kDupShowResult,
  kDupOptionCount
};
constexpr int kDupDefaultMode = 47;
constexpr int kDupCounterCount = 8;

struct DupEntity {
  int kind = 0;  // 1 line, 2 circle, 4 arc
  AcDbObjectId id;
  CString linetype;
  CString layer;
  int color = 0;
  AcGePoint3d start, end;
  AcGePoint3d center;
  double radius = 0.0;
  double startAngle = 0.0;
  double endAngle = 0.0;
  int merged = 0;
  int trimmed = 0;

  bool Load(AcDbObjectId entity, const int options[kDupOptionCount]);
};

class CFuncDELDUP : public CDrag {
 public:
  CFuncDELDUP();
  ~CFuncDELDUP() override;

  int Run();
  int RemoveDuplicates();
  int CheckLine(DupEntity* a, int j);
  int CheckCircleArc(DupEntity* a, int j);
  static bool SameAttributes(const DupEntity* a, const DupEntity* b);
  // The result lines of the counters, with the interruption line when the scan was stopped.
  CString ResultText(bool interrupted) const;

  int m_options[kDupOptionCount] = {};
  int m_bSelected = 0;
  ads_name m_ss = {0, 0};
  std::vector<std::unique_ptr<DupEntity>> m_list;
  int m_counters[kDupCounterCount] = {};

 private:
  void Remove(int index);
  bool EraseEntity(DupEntity* rec);
  bool SetLineEnds(DupEntity* rec, const AcGePoint3d& start, const AcGePoint3d& end);
  bool SetArcAngles(DupEntity* rec, double start, double end);
  bool MakeFullCircle(DupEntity* rec);
  void CountErasedLine(const DupEntity* rec);
  void CountErasedArc(const DupEntity* rec);
};

// The options dialog (template 139) and the results dialog (template 140).
class CDDupDlg : public CDialog {
 public:
  enum { IDD = 139 };
  explicit CDDupDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  int m_options[kDupOptionCount] = {};
  CTvxDlgFont m_dlgFont;
};

class CDDResDlg : public CDialog {
 public:
  enum { IDD = 140 };
  CDDResDlg(CWnd* parent, const CString& text);
  BOOL OnInitDialog() override;
  CString m_text;
  CTvxDlgFont m_dlgFont;
};

HINSTANCE Tvx_EditInstance();
// Registers templates 139 and 140 for the module's instance when they are not there yet.
void Tvx_EnsureDelDupTemplates();

void Tvx_CmdDelDup();
