// DELTEXT, MOVETEXT and REPCHAR: texts erased, moved (dimension texts with them) and strings
// replaced in them, each run one undo group.
#include <cwchar>
#include <string>
#include <vector>

#include "cdrag.h"
#include "dim_override.h"
#include "text_module.h"
#include "text_replace.h"
#include "tvx_dlgdriver.h"
#include "tvx_pick.h"
#include "tvx_reactors.h"
#include "tvx_settings.h"
#include "tvx_sshilite.h"

namespace {

constexpr double kAtOrigin = 1e-8;
constexpr int kDimTMove = 279;

void Status(const TCHAR* text) {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(text);
}

void BeginUndo() {
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"BE", RTNONE);
  acedCommandS(RTNONE);
}

void EndUndo() {
  acedCommandS(RTNONE);
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"E", RTNONE);
}

bool OpenMember(const ads_name ss, Adesk::Int32 i, AcDbEntity*& e, AcDb::OpenMode mode) {
  ads_name name;
  AcDbObjectId id;
  e = nullptr;
  return acedSSName(ss, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk &&
         acdbOpenAcDbEntity(e, id, mode) == Acad::eOk;
}

Adesk::Int32 Length(const ads_name ss) {
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  return n;
}

bool AwayFromOrigin(const AcGePoint3d& p) {
  return p.asVector().length() > kAtOrigin;
}

AcGePoint3d ToUcs(const AcGePoint3d& p) {
  ads_point q = {p.x, p.y, p.z};
  Tvx_WcsToUcsInPlace(q);
  return AcGePoint3d(q[0], q[1], q[2]);
}

// A world point moved by a displacement in the UCS's x and y.
AcGePoint3d Displaced(const AcGePoint3d& p, double dx, double dy) {
  AcGePoint3d u = ToUcs(p);
  ads_point q = {u.x + dx, u.y + dy, u.z};
  Tvx_UcsToWcsInPlace(q);
  return AcGePoint3d(q[0], q[1], q[2]);
}

template <class Owner>
void RunInSlot() {
  TvxTextModuleState& state = Tvx_TextState();
  CDrag* outer = state.current;
  auto* work = new Owner(&state.current);
  state.current = work;
  work->Run();
  delete work;
  state.current = outer;
}

// ---- DELTEXT ----

class CFuncTEXTDEL : public CDrag {
 public:
  explicit CFuncTEXTDEL(CDrag** slot) { BeginJob(slot, kDragUsePrompt); }
  ~CFuncTEXTDEL() override { ArxCmdSetText(L"ｺﾏﾝﾄﾞ :"); }
  int Run();
};

CString KeptLinetype() {
  TCHAR buf[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxLineType/Lin004", buf, L"*");
  CString own = buf;
  if (own != L"*" && own.CompareNoCase(L"BYLAYER") != 0) return own;
  Tvx_GetCfgCmnStr(L"TvxLineType/Lln004", buf, L"DIMENSION");
  return buf;
}

int CFuncTEXTDEL::Run() {
  const CString kept = KeptLinetype();
  BeginUndo();
  for (;;) {
    ArxCmdSetText(L"削除する文字列を選択 :");
    ArxCmdNotifyNULL(1);
    ads_name ss;
    const int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    ArxCmdNotifyNULL(0);
    if (rc != RTNORM) break;
    ArxCmdSetText(L"文字列を削除中...");
    for (Adesk::Int32 i = 0, n = Length(ss); i < n; ++i) {
      AcDbEntity* e = nullptr;
      if (!OpenMember(ss, i, e, AcDb::kForRead)) continue;
      bool erase = AcDbText::cast(e) != nullptr;
      if (AcDbMText::cast(e)) {
        CString ltype;
        int color = 0;
        Tvx_GetEffectiveLinetypeColor(e, ltype, color);
        erase = kept.IsEmpty() || ltype.CompareNoCase(kept) != 0;
      }
      if (erase && e->upgradeOpen() == Acad::eOk) e->erase();
      e->close();
    }
    acedSSFree(ss);
  }
  EndUndo();
  acedRestoreStatusBar();
  return RTNORM;
}

// ---- MOVETEXT ----

class CFuncTEXTMOVE : public CDrag {
 public:
  explicit CFuncTEXTMOVE(CDrag** slot) { BeginJob(slot, kDragCmdLineCoord); }
  int Run();

 private:
  static void Move(AcDbEntity* e, double dx, double dy);
};

// Where the first text of the set stands, in world coordinates; false when it does not open.
bool BasePoint(const ads_name ss, AcGePoint3d& base) {
  AcDbEntity* e = nullptr;
  if (!OpenMember(ss, 0, e, AcDb::kForRead)) return false;
  if (const AcDbText* t = AcDbText::cast(e))
    base = AwayFromOrigin(t->alignmentPoint()) ? t->alignmentPoint() : t->position();
  else if (const AcDbDimension* d = AcDbDimension::cast(e))
    base = d->textPosition();
  else if (const AcDbMText* m = AcDbMText::cast(e))
    base = m->location();
  e->close();
  return true;
}

void CFuncTEXTMOVE::Move(AcDbEntity* e, double dx, double dy) {
  if (AcDbText* t = AcDbText::cast(e)) {
    t->setPosition(Displaced(t->position(), dx, dy));
    if (AwayFromOrigin(t->alignmentPoint())) t->setAlignmentPoint(Displaced(t->alignmentPoint(), dx, dy));
  } else if (AcDbDimension* d = AcDbDimension::cast(e)) {
    const AcGePoint3d to = Displaced(d->textPosition(), dx, dy);
    AcDbDimStyleTableRecord* style = nullptr;
    if (Tvx_EffectiveDimStyle(d, style)) {
      resbuf value{};
      value.restype = RTSHORT;
      if (style->dimsd1()) {
        value.resval.rint = 0;
        Tvx_SetDimOverride(d, kDimTMove, &value);
      } else if (style->dimtmove() == 0) {
        value.resval.rint = 2;
        Tvx_SetDimOverride(d, kDimTMove, &value);
      }
      delete style;
    }
    d->setTextPosition(to);
  } else if (AcDbMText* m = AcDbMText::cast(e)) {
    m->setLocation(Displaced(m->location(), dx, dy));
  }
}

int CFuncTEXTMOVE::Run() {
  resbuf* filter = acutBuildList(RTDXF0, L"TEXT,MTEXT,DIMENSION", RTNONE);
  if (!filter) return RTERROR;
  BeginUndo();
  for (;;) {
    ArxCmdSetText(L"移動させる文字列を選択 :");
    ArxCmdStep(0);
    ArxCmdNotifyNULL(1);
    ads_name ss;
    const int rc = acedSSGet(nullptr, nullptr, nullptr, filter, ss);
    ArxCmdNotifyNULL(0);
    if (rc != RTNORM) break;
    AcGePoint3d world;
    if (Length(ss) == 0 || !BasePoint(ss, world)) {
      acedSSFree(ss);
      break;
    }
    AcGePoint3d at = ToUcs(world);
    ads_point base = {at.x, at.y, at.z};
    Tvx_SetLastPoint(base);
    ArxCmdStep(1);
    for (;;) {
      ArxCmdSetText(L"目的点 :");
      ads_point to;
      if (acedGetPoint(base, L"\n目的点 :", to) != RTNORM) break;
      const double dx = to[0] - base[0], dy = to[1] - base[1];
      for (Adesk::Int32 i = 0, n = Length(ss); i < n; ++i) {
        AcDbEntity* e = nullptr;
        if (!OpenMember(ss, i, e, AcDb::kForWrite)) continue;
        Move(e, dx, dy);
        e->close();
      }
      // The texts can be moved on from where they were put.
      for (int k = 0; k < 3; ++k) base[k] = to[k];
      Tvx_SetLastPoint(base);
    }
    acedSSFree(ss);
  }
  EndUndo();
  acutRelRb(filter);
  acedRestoreStatusBar();
  return RTNORM;
}

// ---- REPCHAR ----

class CFuncTEXTREPL : public CDrag {
 public:
  explicit CFuncTEXTREPL(CDrag** slot) { BeginJob(slot, kDragUsePrompt | kDragCmdLineDefault); }
  int Run();

 private:
  static bool ReadStrings(CString& from, CString& to);
  static void Replace(const ads_name ss, const CString& from, const CString& to);
};

// One string typed with spaces; false on a cancel or an empty answer.
bool ReadOne(const TCHAR* label, CString& out) {
  CString prompt;
  prompt.Format(L"%s文字列を入力 :", label);
  ArxCmdSetText(prompt);
  acutPrintf(L"\n");
  ArxCmdSetFocusText(3);
  TCHAR buf[1024] = L"";
  if (acedGetString(1, prompt, buf, 1024) != RTNORM || !*buf) return false;
  out = buf;
  return true;
}

bool CFuncTEXTREPL::ReadStrings(CString& from, CString& to) {
  for (;;) {
    Tvx_SetCfgCurInt(L"CheckRButton", 1);
    const bool ok = ReadOne(L"旧", from) && ReadOne(L"新", to);
    Tvx_SetCfgCurInt(L"CheckRButton", 0);
    if (!ok) return false;
    if (from != to) return true;
    Status(L"同じ文字列は指定できません.");
  }
}

void CFuncTEXTREPL::Replace(const ads_name ss, const CString& from, const CString& to) {
  const std::wstring f = static_cast<const wchar_t*>(from), t = static_cast<const wchar_t*>(to);
  for (Adesk::Int32 i = 0, n = Length(ss); i < n; ++i) {
    AcDbEntity* e = nullptr;
    if (!OpenMember(ss, i, e, AcDb::kForWrite)) continue;
    if (AcDbText* text = AcDbText::cast(e)) {
      const std::wstring r = Tvx_TextReplaceAll(TvxReplaceKind::kText, text->textStringConst(), f, t);
      if (r.empty())
        text->erase();
      else
        text->setTextString(r.c_str());
    } else if (AcDbDimension* d = AcDbDimension::cast(e)) {
      ACHAR* s = d->dimensionText();
      if (s) {
        const std::wstring r = Tvx_TextReplaceAll(TvxReplaceKind::kDimension, s, f, t);
        // A dimension keeps its text rather than lose it.
        if (!r.empty()) d->setDimensionText(r.c_str());
        acutDelString(s);
      }
    } else if (AcDbMText* m = AcDbMText::cast(e)) {
      const std::wstring r = Tvx_TextReplaceAll(TvxReplaceKind::kMText, m->contentsConst(), f, t);
      if (r.empty())
        m->erase();
      else
        m->setContents(r.c_str());
    }
    e->close();
  }
}

int CFuncTEXTREPL::Run() {
  resbuf* filter = acutBuildList(RTDXF0, L"TEXT,DIMENSION,MTEXT", RTNONE);
  if (!filter) return RTERROR;
  Tvx_SetCfgCurInt(L"CheckRButton", 0);
  BeginUndo();
  for (;;) {
    ArxCmdSetText(L"置換する文字列を選択 :");
    ArxCmdNotifyNULL(1);
    ads_name ss;
    const int rc = acedSSGet(nullptr, nullptr, nullptr, filter, ss);
    ArxCmdNotifyNULL(0);
    if (rc != RTNORM) break;
    if (Length(ss) == 0) {
      acedSSFree(ss);
      break;
    }
    Tvx_HighlightSelectionSet(ss, 1);
    CString from, to;
    if (ReadStrings(from, to)) Replace(ss, from, to);
    Tvx_HighlightSelectionSet(ss, 0);
    acedSSFree(ss);
  }
  EndUndo();
  acutRelRb(filter);
  acedRestoreStatusBar();
  Tvx_SetCfgCurInt(L"CheckRButton", 0);
  return RTNORM;
}

}  // namespace

void Tvx_CmdDelText() {
  RunInSlot<CFuncTEXTDEL>();
}

void Tvx_CmdMoveText() {
  RunInSlot<CFuncTEXTMOVE>();
}

void Tvx_CmdRepChar() {
  RunInSlot<CFuncTEXTREPL>();
}
