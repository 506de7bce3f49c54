#include "cmd_deldup.h"

#include <cmath>

#include "edit_utils.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_layerlock.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

CDrag* g_pCurrent = nullptr;

constexpr double kEps = 1e-6;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kAngleTol = 5.729577951308232e-5;
constexpr double kFullSweep = 6.283128011400073;  // 2 pi less the angle tolerance

const TCHAR* const kCounterLabels[kDupCounterCount] = {
    L"削除された線分　", L"削除された円　　", L"削除された円弧　", L"トリムされた線分",
    L"トリムされた円弧", L"一本化された線分", L"一本化された円　", L"一本化された円弧",
};
enum {
  kErasedLines,
  kErasedCircles,
  kErasedArcs,
  kTrimmedLines,
  kTrimmedArcs,
  kMergedLines,
  kCirclesFromArcs,
  kMergedArcs
};

void SetMessage(const TCHAR* text) {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(text);
}

// ---- plan geometry of the line checks ----

bool OnLine(const AcGePoint3d& p, const AcGePoint3d& q, const AcGePoint3d& r) {
  double dx = q.x - p.x, dy = q.y - p.y;
  if (dx == 0.0 && dy == 0.0) return false;
  return std::fabs((r.y - p.y) * dx - (r.x - p.x) * dy) / std::sqrt(dx * dx + dy * dy) <= kEps;
}

bool Collinear(const DupEntity& a, const DupEntity& b) {
  return (OnLine(b.start, a.end, a.start) && OnLine(a.start, a.end, b.end)) ||
         (OnLine(b.start, b.end, a.start) && OnLine(b.start, b.end, a.end));
}

// Positions along the dominant axis of the reference line.
struct Span {
  double origin, d;
  int axis;
  explicit Span(const DupEntity& a) {
    axis = std::fabs(a.end.y - a.start.y) >= std::fabs(a.end.x - a.start.x) ? 1 : 0;
    origin = a.start[axis];
    d = a.end[axis] - origin;
  }
  double R(const AcGePoint3d& x) const { return x[axis] - origin; }
  bool Within(const AcGePoint3d& x) const {
    double r = R(x);
    return (-kEps <= r && r <= d + kEps) || (d - kEps <= r && r <= kEps);
  }
  bool Behind(const AcGePoint3d& x) const {
    double r = R(x);
    return (r < kEps && d >= kEps) || (d <= kEps && r > kEps);
  }
  bool Past(const AcGePoint3d& x) const {
    double r = R(x);
    return (d >= -kEps && d < r) || (d > r && d <= kEps);
  }
};

bool Meet(const AcGePoint3d& p, const AcGePoint3d& q) {
  return Tvx_IsNearZero(p.distanceTo(q), 6);
}

double NormAngle(double x) {
  if (std::fabs(x) <= kAngleTol) return 0.0;
  return x < 0.0 ? x + kTwoPi : x;
}

void ReportOpenFailure() {
  acutPrintf(L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗");
}

}  // namespace

// ---- records ----

bool DupEntity::Load(AcDbObjectId entity, const int options[kDupOptionCount]) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, entity, AcDb::kForRead) != Acad::eOk) return false;
  bool taken = false;
  if (auto* line = AcDbLine::cast(e)) {
    if (options[kDupExactLines] || options[kDupPartialLines]) {
      start = line->startPoint();
      end = line->endPoint();
      taken = !(std::fabs(start.x - end.x) <= kEps && std::fabs(start.y - end.y) <= kEps);
      kind = 1;
    }
  } else if (e->isKindOf(AcDbCircle::desc())) {
    if (options[kDupExactCircles] || options[kDupPartialCircles]) {
      auto* circle = AcDbCircle::cast(e);
      center = circle->center();
      radius = circle->radius();
      startAngle = 0.0;
      endAngle = kTwoPi;
      kind = 2;
      taken = true;
    }
  } else if (auto* arc = AcDbArc::cast(e)) {
    if (options[kDupExactArcs] || options[kDupPartialArcs]) {
      center = arc->center();
      radius = arc->radius();
      startAngle = arc->startAngle();
      endAngle = arc->endAngle();
      kind = 4;
      taken = true;
    }
  }
  if (taken) {
    ACHAR* lt = e->linetype();
    linetype = lt ? lt : L"";
    acutDelString(lt);
    ACHAR* la = e->layer();
    layer = la ? la : L"";
    acutDelString(la);
    color = e->colorIndex();
    id = entity;
  }
  e->close();
  return taken;
}

// ---- the command object ----

CFuncDELDUP::CFuncDELDUP() {
  int mode = Tvx_GetCfgCmnInt(L"DDupMode", kDupDefaultMode);
  for (int i = 0; i < kDupOptionCount; ++i) m_options[i] = (mode >> i) & 1;
}

CFuncDELDUP::~CFuncDELDUP() {
  int mode = 0;
  for (int i = 0; i < kDupOptionCount; ++i)
    if (m_options[i]) mode |= 1 << i;
  Tvx_SetCfgCmnInt(L"DDupMode", mode);
  if (m_bSelected) acedSSFree(m_ss);
}

bool CFuncDELDUP::SameAttributes(const DupEntity* a, const DupEntity* b) {
  return a->linetype.CompareNoCase(b->linetype) == 0 && a->layer.CompareNoCase(b->layer) == 0 &&
         a->color == b->color;
}

void CFuncDELDUP::Remove(int index) {
  m_list.erase(m_list.begin() + index);
}

bool CFuncDELDUP::EraseEntity(DupEntity* rec) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, rec->id, AcDb::kForWrite) != Acad::eOk) {
    ReportOpenFailure();
    return false;
  }
  e->erase();
  e->close();
  rec->id = AcDbObjectId::kNull;
  return true;
}

bool CFuncDELDUP::SetLineEnds(DupEntity* rec, const AcGePoint3d& start, const AcGePoint3d& end) {
  AcDbLine* line = nullptr;
  if (acdbOpenObject(line, rec->id, AcDb::kForWrite) != Acad::eOk) {
    ReportOpenFailure();
    return false;
  }
  line->setStartPoint(start);
  line->setEndPoint(end);
  line->close();
  rec->start = start;
  rec->end = end;
  return true;
}

bool CFuncDELDUP::SetArcAngles(DupEntity* rec, double start, double end) {
  AcDbArc* arc = nullptr;
  if (acdbOpenObject(arc, rec->id, AcDb::kForWrite) != Acad::eOk) {
    ReportOpenFailure();
    return false;
  }
  arc->setStartAngle(start);
  arc->setEndAngle(end);
  arc->close();
  rec->startAngle = start;
  rec->endAngle = end;
  return true;
}

bool CFuncDELDUP::MakeFullCircle(DupEntity* rec) {
  AcDbBlockTableRecord* ms = nullptr;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    ReportOpenFailure();
    return false;
  }
  if (!EraseEntity(rec)) {
    ms->close();
    return false;
  }
  auto* circle = new AcDbCircle(rec->center, AcGeVector3d::kZAxis, rec->radius);
  circle->setColorIndex(static_cast<Adesk::UInt16>(rec->color));
  circle->setLinetype(rec->linetype);
  circle->setLayer(rec->layer);
  AcDbObjectId id;
  if (ms->appendAcDbEntity(id, circle) == Acad::eOk) {
    circle->close();
  } else {
    delete circle;
  }
  ms->close();
  rec->id = id;
  rec->startAngle = 0.0;
  rec->endAngle = kTwoPi;
  rec->kind = 2;
  return true;
}

void CFuncDELDUP::CountErasedLine(const DupEntity* rec) {
  ++m_counters[kErasedLines];
  if (rec->merged)
    --m_counters[kMergedLines];
  else if (rec->trimmed)
    --m_counters[kTrimmedLines];
}

void CFuncDELDUP::CountErasedArc(const DupEntity* rec) {
  ++m_counters[kErasedArcs];
  if (rec->merged)
    --m_counters[kMergedArcs];
  else if (rec->trimmed)
    --m_counters[kTrimmedArcs];
}

// An edit that cannot be made leaves both objects as they are and goes on with the next candidate:
// retrying it would find the same overlap again and never end.
int CFuncDELDUP::CheckLine(DupEntity* a, int j) {
  const bool exact = m_options[kDupExactLines] != 0;
  const bool partial = m_options[kDupPartialLines] != 0;
  const bool merge = m_options[kDupMerge] != 0;
  int c = j + 1;
  while (c < static_cast<int>(m_list.size())) {
    DupEntity* b = m_list[c].get();
    if (b->kind != 1 || !SameAttributes(a, b) || !Collinear(*a, *b)) {
      ++c;
      continue;
    }
    Span span(*a);
    const AcGePoint3d& b1 = b->start;
    const AcGePoint3d& b2 = b->end;
    bool w1 = span.Within(b1), w2 = span.Within(b2);
    if (w1 && w2) {
      double lengths = a->start.distanceTo(a->end) - b1.distanceTo(b2);
      if ((exact && Tvx_IsNearZero(lengths, 6)) || partial) {
        if (EraseEntity(b)) {
          CountErasedLine(b);
          Remove(c);
          continue;
        }
      }
      ++c;
      continue;
    }
    if (!partial) {
      ++c;
      continue;
    }
    if ((span.Behind(b1) && span.Past(b2)) || (span.Behind(b2) && span.Past(b1))) {
      if (EraseEntity(a)) {
        CountErasedLine(a);
        Remove(j);
        return 1;
      }
      ++c;
      continue;
    }
    // The new ends of A (merge) or of B (trim); `meet` = the two already only touch.
    AcGePoint3d newStart, newEnd;
    bool decided = false, meet = false;
    if (w1 && span.Past(b2)) {
      decided = true;
      if (merge) newStart = a->start, newEnd = b2;
      else meet = Meet(a->end, b1), newStart = a->end, newEnd = b2;
    } else if (w1 && span.Behind(b2)) {
      decided = true;
      if (merge) newStart = b2, newEnd = a->end;
      else meet = Meet(a->start, b1), newStart = b2, newEnd = a->start;
    } else if (w2 && span.Past(b1)) {
      decided = true;
      if (merge) newStart = a->start, newEnd = b1;
      else meet = Meet(a->end, b2), newStart = a->end, newEnd = b1;
    } else if (w2 && span.Behind(b1)) {
      decided = true;
      if (merge) newStart = b1, newEnd = a->end;
      else meet = Meet(a->start, b2), newStart = b1, newEnd = a->start;
    }
    if (!decided || meet) {
      ++c;
      continue;
    }
    if (merge) {
      if (!SetLineEnds(a, newStart, newEnd) || !EraseEntity(b)) {
        ++c;
        continue;
      }
      ++m_counters[kErasedLines];
      if (!a->merged) {
        a->merged = 1;
        if (!b->merged) ++m_counters[kMergedLines];
      }
      Remove(c);
    } else {
      if (!SetLineEnds(b, newStart, newEnd)) {
        ++c;
        continue;
      }
      if (!b->trimmed) {
        b->trimmed = 1;
        ++m_counters[kTrimmedLines];
      }
    }
    c = j + 1;
  }
  return 0;
}

int CFuncDELDUP::CheckCircleArc(DupEntity* a, int j) {
  const bool exactCircles = m_options[kDupExactCircles] != 0;
  const bool arcs = m_options[kDupExactArcs] || m_options[kDupPartialArcs];
  const bool partialArcs = m_options[kDupPartialArcs] != 0;
  const bool merge = m_options[kDupMerge] != 0;
  int c = j + 1;
  while (c < static_cast<int>(m_list.size())) {
    DupEntity* b = m_list[c].get();
    if ((b->kind != 2 && b->kind != 4) || !SameAttributes(a, b) || std::fabs(a->center.x - b->center.x) > kEps ||
        std::fabs(a->center.y - b->center.y) > kEps || std::fabs(a->radius - b->radius) > kEps) {
      ++c;
      continue;
    }
    if (exactCircles && a->kind == 2 && b->kind == 2) {
      if (!EraseEntity(b)) {
        ++c;
        continue;
      }
      if (b->merged)
        --m_counters[kCirclesFromArcs];
      else
        ++m_counters[kErasedCircles];
      Remove(c);
      continue;
    }
    if (!arcs) {
      ++c;
      continue;
    }
    if (a->kind == 2 || (a->kind == 4 && b->kind == 2)) {
      DupEntity* gone = a->kind == 2 ? b : a;
      if (!EraseEntity(gone)) {
        ++c;
        continue;
      }
      CountErasedArc(gone);
      if (gone == a) {
        Remove(j);
        return 1;
      }
      Remove(c);
      continue;
    }
    const double as = a->startAngle, ae = a->endAngle, bs = b->startAngle, be = b->endAngle;
    const double g = NormAngle(bs - as), u = NormAngle(ae - as), w = NormAngle(be - as);
    enum { kNext, kEraseB, kEraseA, kMergeA, kFullCircle, kTrimB } step = kNext;
    double newStart = 0.0, newEnd = 0.0;
    if (g == 0.0 && std::fabs(be - ae) <= kAngleTol) {
      step = kEraseB;
    } else if (partialArcs) {
      if (g <= u) {
        if (w > g && w <= u) {
          step = kEraseB;
        } else if (w > g && w < kFullSweep) {
          if (merge) step = kMergeA, newStart = as, newEnd = be;
          else if (std::fabs(ae - bs) >= kEps) step = kTrimB, newStart = ae, newEnd = be;
        } else {
          if (merge) step = kFullCircle;
          else if (std::fabs(ae - bs) >= kEps || std::fabs(as - be) >= kEps) step = kTrimB, newStart = ae, newEnd = as;
        }
      } else if (w < u) {
        if (merge) step = kMergeA, newStart = bs, newEnd = ae;
        else if (std::fabs(as - be) >= kEps) step = kTrimB, newStart = bs, newEnd = as;
      } else if (g > w) {
        step = kEraseA;
      }
    }
    switch (step) {
      case kNext:
        ++c;
        break;
      case kEraseB:
        if (!EraseEntity(b)) {
          ++c;
          break;
        }
        CountErasedArc(b);
        Remove(c);
        break;
      case kEraseA:
        if (!EraseEntity(a)) {
          ++c;
          break;
        }
        CountErasedArc(a);
        Remove(j);
        return 1;
      case kMergeA:
        if (!SetArcAngles(a, newStart, newEnd) || !EraseEntity(b)) {
          ++c;
          break;
        }
        ++m_counters[kErasedArcs];
        if (!a->merged) {
          a->merged = 1;
          if (!b->merged) ++m_counters[kMergedArcs];
        }
        Remove(c);
        c = j + 1;
        break;
      case kFullCircle:
        if (!MakeFullCircle(a) || !EraseEntity(b)) {
          ++c;
          break;
        }
        m_counters[kErasedArcs] += 2;
        ++m_counters[kCirclesFromArcs];
        if (a->merged)
          --m_counters[kMergedArcs];
        else
          a->merged = 1;
        if (b->merged) --m_counters[kMergedArcs];
        Remove(c);
        c = j + 1;
        break;
      case kTrimB:
        if (!SetArcAngles(b, newStart, newEnd)) {
          ++c;
          break;
        }
        if (!b->trimmed) {
          b->trimmed = 1;
          ++m_counters[kTrimmedArcs];
        }
        c = j + 1;
        break;
    }
  }
  return 0;
}

CString CFuncDELDUP::ResultText(bool interrupted) const {
  CString text;
  for (int i = 0; i < kDupCounterCount; ++i) {
    CString line;
    line.Format(L"%s\t ... %d\n", kCounterLabels[i], m_counters[i]);
    text += line;
  }
  if (interrupted) text += L"\n処理を中断しました";
  return text;
}

int CFuncDELDUP::RemoveDuplicates() {
  for (int& counter : m_counters) counter = 0;
  Adesk::Int32 count = 0;
  if (acedSSLength(m_ss, &count) != RTNORM || count <= 0) {
    acutPrintf(L"\nｵﾌﾞｼﾞｪｸﾄが選択されませんでした.");
    return -1;
  }
  if (count > 500) SetMessage(L"前処理中...");
  for (Adesk::Int32 i = 0; i < count; ++i) {
    ads_name entity;
    AcDbObjectId id;
    if (acedSSName(m_ss, i, entity) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk) continue;
    auto rec = std::make_unique<DupEntity>();
    if (rec->Load(id, m_options)) m_list.push_back(std::move(rec));
  }
  const int n = static_cast<int>(m_list.size());
  bool interrupted = false;
  if (n >= 2) {
    for (int j = 0; j < static_cast<int>(m_list.size()) && !interrupted; ++j) {
      if (acedUsrBrk()) {
        interrupted = true;
        break;
      }
      CString status;
      status.Format(L"処理中.....　　%d/%d", j, n);
      SetMessage(status);
      int erased = 1;
      while (erased == 1 && j < static_cast<int>(m_list.size())) {
        if (acedUsrBrk()) {
          interrupted = true;
          break;
        }
        DupEntity* rec = m_list[j].get();
        erased = rec->kind == 1 ? CheckLine(rec, j) : CheckCircleArc(rec, j);
      }
    }
  }
  m_list.clear();
  CString text = ResultText(interrupted);
  if (m_options[kDupShowResult]) {
    CAcModuleResourceOverride resources(Tvx_EditInstance());
    CDDResDlg dialog(acedGetAcadFrame(), text);
    dialog.DoModal();
  } else {
    acutPrintf(L"\n%s", static_cast<const TCHAR*>(text));
  }
  if (interrupted) {
    SetMessage(L"処理を中断しました");
    acedCommandS(RTSTR, L"GRAPHSCR", RTNONE);
    acedCmdS(nullptr);
  } else {
    acedRestoreStatusBar();
  }
  int sum = 0;
  for (int counter : m_counters) sum += counter;
  return sum;
}

int CFuncDELDUP::Run() {
  g_pCurrent = this;
  m_bSelected = 0;
  bool implied = false;
  bool anyScan = false;
  for (int i = kDupExactLines; i <= kDupPartialArcs; ++i) anyScan = anyScan || m_options[i];
  if (anyScan && acedSSGet(L"I", nullptr, nullptr, nullptr, m_ss) == RTNORM) {
    m_bSelected = 1;
    implied = true;
  }
  if (!implied) {
    CAcModuleResourceOverride resources(Tvx_EditInstance());
    CDDupDlg dialog(acedGetAcadFrame());
    for (int i = 0; i < kDupOptionCount; ++i) dialog.m_options[i] = m_options[i];
    INT_PTR answer = dialog.DoModal();
    if (answer == -1) {
      acutPrintf(L"\n[Tvxｴﾗｰ]重複除去ﾀﾞｲｱﾛｸﾞの生成に失敗.");
      return 0;
    }
    if (answer != IDOK) return 0;
    for (int i = 0; i < kDupOptionCount; ++i) m_options[i] = dialog.m_options[i];
  }
  g_pCurrent = this;
  if (!implied) {
    ArxCmdStep(0);
    ArxCmdSetText(L"重複除去するｵﾌﾞｼﾞｪｸﾄを選択:");
    ArxCmdNotifyNULL(1);
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, m_ss) == RTNORM) m_bSelected = 1;
    ArxCmdNotifyNULL(0);
  }
  if (m_bSelected) {
    if (!implied) {
      ArxCmdSetText(L"重複するｵﾌﾞｼﾞｪｸﾄを除去しています...");
      acedRestoreStatusBar();
    }
    int result = RemoveDuplicates();
    SetMessage(result < 0    ? L"ｵﾌﾞｼﾞｪｸﾄ(線分,円,円弧)が選択されていません."
               : result == 0 ? L"重複するｵﾌﾞｼﾞｪｸﾄが見つかりません."
                             : L"重複するｵﾌﾞｼﾞｪｸﾄを処理しました.");
    acedSSFree(m_ss);
    m_bSelected = 0;
  }
  acedCmdS(nullptr);
  if (m_bSelected) {
    acedSSFree(m_ss);
    m_bSelected = 0;
  }
  const TCHAR cancel[] = {3, 3, 0};
  Tvx_SendCommandString(cancel);
  acedRestoreStatusBar();
  return RTNORM;
}

void Tvx_CmdDelDup() {
  AcDbObjectIdArray unlocked;
  Tvx_UnlockAllLayers(acdbHostApplicationServices()->workingDatabase(), unlocked);
  auto* work = new CFuncDELDUP();
  work->BeginJob(&g_pCurrent, kDragCmdLineCoord);
  work->Run();
  delete work;
  Tvx_RelockLayers(unlocked);
}
