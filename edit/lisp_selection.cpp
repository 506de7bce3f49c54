// TVXADS_GETBOX, TVXADS_SSGET, TVXADS_REDRAW, TVXADS_SSFREE and TVXADS_SSREDRAWADD: a rubber-band
// box and selection sets whose objects stay highlighted.
#include "cdrag.h"
#include "cmd_detail.h"
#include "lisp_filehelp.h"
#include "lisp_functions.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

int HighlightVar() {
  resbuf rb{};
  if (acedGetVar(L"HIGHLIGHT", &rb) != RTNORM) return 0;
  return rb.restype == RTSHORT ? rb.resval.rint : 0;
}

void SetHighlightVar(int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(L"HIGHLIGHT", &rb);
}

// Highlights (mode 3) or unhighlights every object of the set. On a failing id or open the message
// names the function and false comes back.
bool HighlightSet(const ads_name ss, int mode, const TCHAR* function) {
  Adesk::Int32 n = 0;
  if (acedSSLength(ss, &n) != RTNORM) return true;
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name ent;
    AcDbObjectId id;
    if (acedSSName(ss, i, ent) != RTNORM || acdbGetObjectId(id, ent) != Acad::eOk) {
      acutPrintf(L"\n%sｴﾗｰ: %s() -> acdbGetObjectId()", (LPCTSTR)thunk_getTvxProductName(), function);
      return false;
    }
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) {
      acutPrintf(L"\n%sｴﾗｰ: %s() -> acdbOpenAcDbEntity()", (LPCTSTR)thunk_getTvxProductName(), function);
      return false;
    }
    if (mode == 3)
      e->highlight();
    else
      e->unhighlight();
    e->close();
  }
  return true;
}

// ---- TVXADS_SSGET -------------------------------------------------------------------------------

wchar_t g_lastChar = 0;

bool IsEndKey(wchar_t c) {
  return c == L'X' || c == L'x' || c == L'Z' || c == L'z';
}

// X and Z end the selection: a newline typed for the user, the key itself swallowed.
bool FilterKeyInput(MSG* msg) {
  if (msg->message != WM_CHAR) return false;
  g_lastChar = static_cast<wchar_t>(msg->wParam);
  if (!IsEndKey(g_lastChar)) return false;
  Tvx_SendCommandString(L"\n");
  return true;
}

const wchar_t* EndKeyText(wchar_t c) {
  if (c == L'Z' || c == L'z') return L"Z";
  if (c == L'X' || c == L'x') return L"X";
  return nullptr;
}

}  // namespace

int Tvx_LispSsGet() {
  Tvx_SetCfgCurInt(L"TvxCancelFlag", 0);
  g_lastChar = 0;
  if (!acedRegisterFilterWinMsg(FilterKeyInput)) {
    acutPrintf(L"Can't register Windows Msg hook - filterKeyInput\n");
    return RSRSLT;
  }
  ads_name ss = {0, 0};
  const int status = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
  acedRemoveFilterWinMsg(FilterKeyInput);
  const wchar_t* key = EndKeyText(g_lastChar);
  if (status == RTNORM) {
    if (HighlightVar() == 1 && !HighlightSet(ss, 3, L"Tvxads_ssget")) {
      acedSSFree(ss);
      return RSERR;
    }
    if (key != nullptr) {
      resbuf* list = acutBuildList(RTPICKS, ss, RTSTR, key, 0);
      acedRetList(list);
      acutRelRb(list);
    } else {
      acedRetName(ss, RTPICKS);
    }
    return RSRSLT;
  }
  if (key != nullptr) {
    acedRetStr(key);
  } else {
    acedRetNil();
    if (status == RTCAN) Tvx_SetCfgCurInt(L"TvxCancelFlag", 1);
  }
  return RSRSLT;
}

// ---- TVXADS_REDRAW, TVXADS_SSFREE, TVXADS_SSREDRAWADD -------------------------------------------

int Tvx_LispRedraw() {
  const TCHAR kTag[] = L"(Tvxads_redraw)";
  const resbuf* args = acedGetArgs();
  // Arguments are checked before HIGHLIGHT so that a wrong call is reported whatever its setting.
  int mode = 4;
  if (args != nullptr) {
    if (args->restype != RTENAME) {
      Tvx_LispWrongArgument(kTag);
      return RSERR;
    }
    if (args->rbnext != nullptr) {
      if (args->rbnext->restype != RTSHORT) {
        Tvx_LispWrongArgument(kTag);
        return RSERR;
      }
      mode = args->rbnext->resval.rint;
    }
  }
  if (HighlightVar() != 1) {
    acedRetNil();
    return RSRSLT;
  }
  if (args != nullptr) {
    AcDbObjectId id;
    AcDbEntity* e = nullptr;
    if (acdbGetObjectId(id, args->resval.rlname) == Acad::eOk && acdbOpenAcDbEntity(e, id, AcDb::kForRead) == Acad::eOk) {
      if (mode == 3)
        e->highlight();
      else
        e->unhighlight();
      e->close();
    }
    acedRetNil();
    return RSRSLT;
  }
  ads_name all = {0, 0};
  if (acedSSGet(L"X", nullptr, nullptr, nullptr, all) == RTNORM) {
    const bool ok = HighlightSet(all, 4, L"Tvxads_redraw");
    acedSSFree(all);
    if (!ok) return RSERR;
  }
  acedRetNil();
  return RSRSLT;
}

int Tvx_LispSsFree() {
  const resbuf* args = acedGetArgs();
  if (args != nullptr && args->restype == RTPICKS) acedSSFree(args->resval.rlname);
  acedRetNil();
  return RSRSLT;
}

int Tvx_LispSsRedrawAdd() {
  const TCHAR kTag[] = L"(Tvxads_ssredrawadd)";
  const resbuf* first = acedGetArgs();
  const resbuf* second = first ? first->rbnext : nullptr;
  const resbuf* modeArg = second ? second->rbnext : nullptr;
  if (modeArg == nullptr) {
    Tvx_LispMissingArgument(kTag);
    return RSERR;
  }
  if (first->restype != RTPICKS || (second->restype != RTPICKS && second->restype != RTNIL) ||
      modeArg->restype != RTSHORT) {
    Tvx_LispWrongArgument(kTag);
    return RSERR;
  }
  const int highlight = HighlightVar();
  ads_name result = {first->resval.rlname[0], first->resval.rlname[1]};
  if (second->restype == RTPICKS) {
    SetHighlightVar(0);
    resbuf* tokens = acutBuildList(RTSTR, L"_.SELECT", RTPICKS, first->resval.rlname, RTPICKS, second->resval.rlname,
                                   RTSTR, L"", 0);
    acedCmdS(tokens);
    acutRelRb(tokens);
    acedSSGet(L"P", nullptr, nullptr, nullptr, result);
    SetHighlightVar(highlight);
  }
  acedRetName(result, RTPICKS);
  if (highlight == 1 && !HighlightSet(result, modeArg->resval.rint, L"Tvxads_ssredrawadd")) return RSERR;
  return RSRSLT;
}

// ---- TVXADS_GETBOX ------------------------------------------------------------------------------

namespace {

class CFuncBOX;
CDrag* g_pBox = nullptr;

class CFuncBOX : public CDrag {
 public:
  CFuncBOX(const AcGePoint3d& corner, const CString& prompt) : m_strBoxPrompt(prompt), m_ptFirst(corner) {
    BeginJob(&g_pBox, 0x40B);
  }
  ~CFuncBOX() override {
    ClearBoxPreview();
    g_pBox = nullptr;
  }

  void EndSample(const AcGePoint3d& point, const AcGeMatrix3d& matrix) override {
    if (m_nOption & kDragPickBox) {
      ads_point p = {point.x, point.y, point.z};
      Tvx_PickBoxOutline(p);
      m_bOutline = true;
    }
    CDrag::EndSample(point, matrix);
  }

  // The other corner: RTNORM with it, else the drag's end status.
  int Drag(ads_point out) {
    ResetAppInt();
    m_nSampleCount = m_nSampleLimit;
    ArxCmdStep(1);
    acutPrintf(L"\n");
    // Blanks and a carriage return overwrite what the command line showed.
    CString prompt;
    prompt.Format(L"%40s\r%s ", L"", (LPCTSTR)m_strBoxPrompt);
    int rc = RTNONE;
    while (m_nSampleCount >= m_nSampleLimit) {
      g_pBox = this;
      m_nSampleCount = 0;
      rc = DragGen(m_tmpSS, prompt, 0, &Sampler, out);
      if (rc == RTNORM) break;
      ads_point cur = {m_ptCur.x, m_ptCur.y, m_ptCur.z}, snapped;
      m_nSnapStatus = Tvx_OsnapPoint(cur, snapped);
      m_ptSnap.set(snapped[0], snapped[1], snapped[2]);
      if (ClearAppInt()) m_bAppInt = 1;
    }
    return rc;
  }

  void ClearBoxPreview() {
    if (m_bOutline) {
      ads_point p = {m_ptLast.x, m_ptLast.y, m_ptLast.z};
      Tvx_PickBoxOutline(p);
      m_bOutline = false;
    }
    ClearPreview();
  }

  static int Sampler(ads_point point, ads_matrix matrix) {
    auto* box = static_cast<CFuncBOX*>(g_pBox);
    if (box == nullptr) return RTERROR;
    AcGeMatrix3d m;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m(r, c) = matrix[r][c];
    const AcGePoint3d cursor(point[0], point[1], point[2]);
    if (!box->BeginSample(cursor, m, 0)) return RTERROR;
    ads_point first = {box->m_ptFirst.x, box->m_ptFirst.y, box->m_ptFirst.z};
    int status = 0;
    box->m_pPreview = Tvx_RectangleVectors(first, point, 256, &status);
    box->m_bNoRectangle = status != 1;
    if (status == 1) box->DrawPreview();
    box->EndSample(cursor, m);
    return RTNORM;
  }

  bool m_bOutline = false;
  bool m_bNoRectangle = false;
  CString m_strBoxPrompt;
  AcGePoint3d m_ptFirst;
};

}  // namespace

int Tvx_LispGetBox() {
  const resbuf* args = acedGetArgs();
  if (args == nullptr) {
    Tvx_LispMissingArgument(L"(Tvxads_getbox)");
    acedRetNil();
    return RSRSLT;
  }
  if (args->restype != RTPOINT && args->restype != RT3DPOINT) {
    Tvx_LispWrongArgument(L"(Tvxads_getbox)");
    acedRetNil();
    return RSRSLT;
  }
  CString prompt;
  if (args->rbnext != nullptr && args->rbnext->restype == RTSTR && args->rbnext->resval.rstring != nullptr)
    prompt = args->rbnext->resval.rstring;
  if (prompt.IsEmpty()) prompt = L"2 点目を指示 :";
  const AcGePoint3d corner(args->resval.rpoint[0], args->resval.rpoint[1],
                           args->restype == RT3DPOINT ? args->resval.rpoint[2] : 0.0);
  ads_point result = {0, 0, 0};
  int rc = RTERROR;
  {
    CFuncBOX box(corner, prompt);
    rc = box.Drag(result);
  }
  if (rc == RTNORM)
    acedRetPoint(result);
  else
    acedRetNil();
  return RSRSLT;
}
