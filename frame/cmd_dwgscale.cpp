#include "cmd_dwgscale.h"

#include <cmath>

#include "frame_lists.h"
#include "frame_module.h"
#include "rescale.h"
#include "tvx_colors.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

constexpr UINT kList = 1061, kFieldA = 1001, kSeparator = 1011, kFieldB = 1002;
constexpr UINT kRegister = 1041, kDelete = 1042, kWithText = 1021, kWithoutText = 1022;

TvxDlgTemplate ScaleTemplate() {
  TvxDlgTemplate d;
  d.id = CDscDlg::IDD;
  d.caption = L"Tolvex - 縮尺";
  d.cx = 200;
  d.cy = 156;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  const UINT none = static_cast<UINT>(-1);
  const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
  d.items = {
      {kList, L"ListBox", L"", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 70, 120},
      {none, L"Static", L"縮尺 =", SS_LEFT, 84, 9, 28, 10},
      {kFieldA, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 112, 7, 34, 12},
      {kSeparator, L"Static", L":", SS_CENTER, 147, 9, 8, 10},
      {kFieldB, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 156, 7, 34, 12},
      {kRegister, L"Button", L"登　録", push, 112, 24, 38, 14},
      {kDelete, L"Button", L"削　除", push, 152, 24, 38, 14},
      {none, L"Button", L"文字を含む／含まない", BS_GROUPBOX, 84, 44, 109, 60},
      {kWithText, L"Button", L"含む （図形に合わせて文字も拡縮します）",
       BS_AUTORADIOBUTTON | BS_MULTILINE | WS_GROUP | WS_TABSTOP, 90, 56, 100, 20},
      {kWithoutText, L"Button", L"含まない （図形だけが変化します）", BS_AUTORADIOBUTTON | BS_MULTILINE, 90, 79,
       100, 20},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 84, 135, 50, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", push, 143, 135, 50, 14},
  };
  return d;
}

AcDbDatabase* CurDb() {
  return acDocManager->curDocument()->database();
}


CString FieldText(CWnd* dialog, UINT id) {
  CString text;
  dialog->GetDlgItemText(id, text);
  return text;
}

}  // namespace

void Tvx_FormatScaleValue(double value, TCHAR* buffer, size_t size) {
  TCHAR text[64] = {};
  acdbRToS(value, 2, 4, text);
  wcsncpy_s(buffer, size, text, _TRUNCATE);
}

// A side no drawing scale has (nan, inf, past a hundred million to one either way) is refused as a
// side not above 0 is: the limits and DIMSCALE made from it would overflow or vanish.
constexpr double kScaleSideLimit = 1e8;
bool UsableSide(double v) {
  return v >= 1 / kScaleSideLimit && v <= kScaleSideLimit;
}

int Tvx_NormalizeScale(double* a, double* b) {
  if (!UsableSide(*a)) return 1;
  if (!UsableSide(*b)) return 2;
  if (*a == *b && *a > 1) {
    *a = *b = 1;
  } else if (*a != 1 && *b != 1) {
    if (*a < *b) {
      *b = *b / *a;
      *a = 1;
    } else {
      *a = *a / *b;
      *b = 1;
    }
  }
  return 0;
}

BEGIN_MESSAGE_MAP(CDscDlg, CDialog)
ON_BN_CLICKED(kRegister, &CDscDlg::OnRegister)
ON_BN_CLICKED(kDelete, &CDscDlg::OnDelete)
ON_LBN_SELCHANGE(kList, &CDscDlg::OnSelect)
ON_LBN_DBLCLK(kList, &CDscDlg::OnDblClk)
ON_COMMAND_RANGE(kWithText, kWithoutText, &CDscDlg::OnTextMode)
END_MESSAGE_MAP()

CDscDlg::CDscDlg(CFuncDWGSC* owner, CWnd* parent) : CDialog(IDD, parent), m_pOwner(owner) {
  Tvx_FrameEnsureDialog(ScaleTemplate());
  m_strSeparator = owner ? owner->m_strSeparator : CString(L"/");
}

bool CDscDlg::CheckScale() {
  double a = _wtof(FieldText(this, kFieldA)), b = _wtof(FieldText(this, kFieldB));
  int bad = Tvx_NormalizeScale(&a, &b);
  if (bad) {
    MessageBox(L"入力された値が不正です", Tvx_FrameProductName(), MB_OK);
    if (CWnd* field = GetDlgItem(bad == 1 ? kFieldA : kFieldB)) field->SetFocus();
    return false;
  }
  TCHAR text[64];
  Tvx_FormatScaleValue(a, text, 64);
  SetDlgItemText(kFieldA, text);
  Tvx_FormatScaleValue(b, text, 64);
  SetDlgItemText(kFieldB, text);
  return true;
}

int CDscDlg::LoadScaleList() {
  CStringArray scales;
  Tvx_ReadScaleList(m_pOwner->m_strCfgFolder + L"\\TX_SCALE.DAT", m_strSeparator, scales);
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  for (int i = 0; i < scales.GetSize(); ++i) list->AddString(scales[i]);
  return static_cast<int>(scales.GetSize());
}

bool CDscDlg::SaveScaleList() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  CStringArray scales;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString entry;
    list->GetText(i, entry);
    scales.Add(entry);
  }
  if (scales.GetSize() == 0) {
    MessageBox(L"縮尺が登録されていません", Tvx_FrameProductName(), MB_OK);
    return false;
  }
  return Tvx_WriteScaleList(m_pOwner->m_strCfgFolder + L"\\TX_SCALE.DAT", scales, m_strSeparator);
}

BOOL CDscDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_FrameInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  const double s0 = m_pOwner->m_dScale;
  double a = 1, b = 1;
  if (s0 <= 1) {
    b = 1.0 / s0;
  } else {
    a = s0;
  }
  SetDlgItemText(kSeparator, m_strSeparator);
  TCHAR ta[64], tb[64];
  Tvx_FormatScaleValue(a, ta, 64);
  Tvx_FormatScaleValue(b, tb, 64);
  SetDlgItemText(kFieldA, ta);
  SetDlgItemText(kFieldB, tb);
  LoadScaleList();
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  int at = list->FindStringExact(-1, CString(ta) + m_strSeparator + tb);
  if (at >= 0) list->SetCurSel(at);
  CheckRadioButton(kWithText, kWithoutText, m_nTextMode == 0 ? kWithText : kWithoutText);
  SetWindowText(Tvx_FrameProductName() + L" - 縮尺");
  m_bInit = false;
  return TRUE;
}

void CDscDlg::OnRegister() {
  if (m_bInit || !CheckScale()) return;
  CString entry = FieldText(this, kFieldA) + m_strSeparator + FieldText(this, kFieldB);
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (list->FindStringExact(-1, entry) >= 0) {
    CString text;
    text.Format(L"[%s] は既に登録されています", static_cast<const TCHAR*>(entry));
    MessageBox(text, Tvx_FrameProductName(), MB_OK);
    return;
  }
  list->SetCurSel(list->AddString(entry));
}

void CDscDlg::OnDelete() {
  if (m_bInit) return;
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  int at = list->GetCurSel();
  if (at >= 0) list->DeleteString(static_cast<UINT>(at));
}

void CDscDlg::OnSelect() {
  if (m_bInit) return;
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  int at = list->GetCurSel();
  if (at < 0) return;
  CString entry;
  list->GetText(at, entry);
  int sep = m_strSeparator.IsEmpty() ? -1 : entry.Find(m_strSeparator, 1);
  if (sep <= 0) {
    SetDlgItemText(kFieldA, L"");
    SetDlgItemText(kFieldB, L"");
    return;
  }
  SetDlgItemText(kFieldA, entry.Left(sep));
  SetDlgItemText(kFieldB, entry.Mid(sep + m_strSeparator.GetLength()));
}

void CDscDlg::OnDblClk() {
  if (!m_bInit) OnOK();
}

void CDscDlg::OnTextMode(UINT id) {
  if (!m_bInit) m_nTextMode = id == kWithText ? 0 : 1;
}

void CDscDlg::OnOK() {
  if (!CheckScale()) return;
  m_dA = _wtof(FieldText(this, kFieldA));
  m_dB = _wtof(FieldText(this, kFieldB));
  m_dScale = m_dA / m_dB;
  SaveScaleList();
  m_nResult = 1;
  EndDialog(IDOK);
}

void CDscDlg::OnCancel() {
  m_nResult = 0;
  CDialog::OnCancel();
}

void Tvx_RebaseObjectScales(const ads_name ss, double s0, double s1) {
  Adesk::Int32 count = 0;
  acedSSLength(ss, &count);
  for (Adesk::Int32 i = 0; i < count; ++i) {
    acedSetStatusBarProgressMeterPos(static_cast<int>(1000LL * (i + 1) / count));
    ads_name ent;
    AcDbObjectId id;
    if (acedSSName(ss, i, ent) != RTNORM || acdbGetObjectId(id, ent) != Acad::eOk) continue;
    TCHAR text[256] = L"";
    if (!Tvx_GetObjScText(id, text) || _wcsicmp(text, TVX_DWGSCALE_TEXT) == 0) continue;
    const double factor = Tvx_GetScaleFactor(text) * s1 / s0;
    TCHAR rebased[kTvxScaleTextLen] = {};
    if (!Tvx_FormatScale(rebased, factor)) continue;
    Tvx_SetObjectScale(id, rebased, 1.0 / s1);
  }
}

int CFuncDWGSC::Run() {
  m_strGuiFolder = Tvx_GetGuiFolder(L"tvxgui.arx");
  // Without the GUI module the list is looked for in "cfg" of the current folder.
  m_strCfgFolder = m_strGuiFolder.IsEmpty() ? CString(L"cfg") : m_strGuiFolder + L"\\cfg";
  const double dimscale = Tvx_GetDimScale();
  const double s0 = 1.0 / dimscale;
  m_dScale = s0;
  TCHAR separator[256] = {};
  Tvx_GetCfgCmnStr(L"TvxScSym", separator, L"/");
  separator[7] = L'\0';
  m_strSeparator = *separator ? separator : L"/";
  double px = 0, py = 0;
  resbuf limmax{};
  if (acedGetVar(L"LIMMAX", &limmax) == RTNORM) {
    px = limmax.resval.rpoint[0] * s0;
    py = limmax.resval.rpoint[1] * s0;
  }
  Tvx_SetCfgCurStr(L"FreezeHilight", L"1");
  Tvx_SetCfgCurStr(L"FreezeOsmode", L"1");

  int result = 0, mode = 1;
  double s1 = s0;
  {
    CAcModuleResourceOverride resources(Tvx_FrameInstance());
    CDscDlg dialog(this, acedGetAcadFrame());
    dialog.DoModal();
    result = dialog.m_nResult;
    mode = dialog.m_nTextMode;
    if (result == 1) s1 = dialog.m_dScale;
  }
  if (result == 1 && s1 > 0 && s1 != s0) {
    if (mode == 0) Tvx_PinAnnotationScales();
    AcDbObjectIdArray done;
    Tvx_RescaleSymbols(mode, s0, s1, done);
    resbuf* saved =
        Tvx_SaveSysVars(L"BLIPMODE CMDECHO MENUECHO HIGHLIGHT OSMODE REGENMODE DIMTXT DIMBLK1 DIMBLK2 DIMZIN");
    Tvx_SetShortVar(L"BLIPMODE", 0);
    Tvx_SetShortVar(L"CMDECHO", 0);
    Tvx_SetShortVar(L"MENUECHO", 0);
    Tvx_SetShortVar(L"HIGHLIGHT", 0);
    Tvx_SetOsmode(0);
    Tvx_SetShortVar(L"DIMZIN", 8);
    m_dScale = s1;
    Tvx_SetShortVar(L"REGENMODE", 1);
    Tvx_SetShortVar(L"LIMCHECK", 0);
    Tvx_SetPoint2dVar(L"LIMMIN", 0, 0);
    Tvx_SetPoint2dVar(L"LIMMAX", px / s1, py / s1);
    ads_point origin = {0, 0, 0}, corner = {px / s1, py / s1, 0}, p1, p2;
    Tvx_WcsToUcs(p1, origin);
    Tvx_WcsToUcs(p2, corner);
    acedCommandS(RTSTR, L".VIEW", RTSTR, L"W", RTSTR, L"V0", RT3DPOINT, p1, RT3DPOINT, p2, RTNONE);
    Tvx_SetRealVar(L"LTSCALE", 1.0 / s1);
    Tvx_SetRealVar(L"DIMSCALE", 1.0 / s1);
    if (mode == 1) Tvx_RescaleTextHeights(s0 / s1, done);
    Tvx_SetShortVar(L"REGENMODE", 0);
    if (mode == 1) {
      acedCommandS(RTSTR, L"DIMOVERRIDE", RTSTR, L"DIMSCALE", RTSTR, L"", RTSTR, L"", RTSTR, L"ALL", RTSTR, L"",
                   RTNONE);
      acedCommandS(RTSTR, L"DIMEDIT", RTSTR, L"", RTSTR, L"ALL", RTSTR, L"", RTNONE);
    }
    ads_name all;
    if (acedSSGet(L"X", nullptr, nullptr, nullptr, all) == RTNORM) {
      Adesk::Int32 count = 0;
      acedSSLength(all, &count);
      if (count > 0) {
        acedSetStatusBarProgressMeter(L"寸法図形処理中", 0, 1000);
        Tvx_RebaseObjectScales(all, s0, s1);
        acedRestoreStatusBar();
      }
      acedSSFree(all);
    }
    AcDbDimStyleTable* styles = nullptr;
    if (CurDb()->getDimStyleTable(styles, AcDb::kForRead) == Acad::eOk) {
      AcDbDimStyleTableIterator* it = nullptr;
      styles->newIterator(it);
      for (; it && !it->done(); it->step()) {
        AcDbDimStyleTableRecord* style = nullptr;
        if (it->getRecord(style, AcDb::kForWrite) != Acad::eOk) continue;
        style->setDimscale(1.0 / s1);
        style->close();
      }
      delete it;
      styles->close();
    }
    std::vector<TvxFrameLayerLock> layers;
    Tvx_GetFrameLayerLocks(layers);
    Tvx_SetShortVar(L"REGENMODE", 1);
    acedCommandS(RTSTR, L".VIEW", RTSTR, L"r", RTSTR, L"V0", RTNONE);
    for (const TvxFrameLayerLock& l : layers)
      if (l.locked) acedCommandS(RTSTR, L".LAYER", RTSTR, L"U", RTSTR, static_cast<const TCHAR*>(l.name), RTSTR, L"", RTNONE);
    if (!layers.empty()) {
      resbuf* filter = acutBuildList(-4, L"<OR", RTNONE);
      resbuf* tail = filter;
      for (const TvxFrameLayerLock& l : layers) {
        tail->rbnext = acutBuildList(8, static_cast<const TCHAR*>(l.name), RTNONE);
        tail = tail->rbnext;
      }
      tail->rbnext = acutBuildList(-4, L"OR>", RTNONE);
      ads_point base;
      Tvx_WcsToUcs(base, origin);
      const double factor = s0 / s1;
      ads_name frame;
      if (acedSSGet(L"X", nullptr, nullptr, filter, frame) == RTNORM) {
        acedCommandS(RTSTR, L"SCALE", RTPICKS, frame, RTSTR, L"", RT3DPOINT, base, RTREAL, factor, RTNONE);
        acedSSFree(frame);
        ads_name fields;
        if (Tvx_SelectFrameFieldTexts(fields, layers)) {
          acedCommandS(RTSTR, L"SCALE", RTPICKS, fields, RTSTR, L"", RT3DPOINT, base, RTREAL, factor, RTNONE);
          if (mode == 1) Tvx_ScaleTextHeights(fields, s1 / s0);
          acedSSFree(fields);
        }
      }
      acutRelRb(filter);
    }
    for (const TvxFrameLayerLock& l : layers)
      if (l.locked) acedCommandS(RTSTR, L".LAYER", RTSTR, L"LO", RTSTR, static_cast<const TCHAR*>(l.name), RTSTR, L"", RTNONE);
    CString ratio = Tvx_GetLTScaleRatio();
    const double r = _wtof(ratio);
    if (!ratio.IsEmpty() && r > 0) CurDb()->setLtscale(CurDb()->dimscale() * r);
    AcDbBlockTableRecord* ms = nullptr;
    if (acdbOpenObject(ms, CurDb()->modelSpaceId(), AcDb::kForRead) == Acad::eOk) {
      AcDbBlockTableRecordIterator* it = nullptr;
      ms->newIterator(it);
      for (; it && !it->done(); it->step()) {
        AcDbEntity* e = nullptr;
        if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
        bool isDim = AcDbDimension::cast(e) != nullptr;
        AcDbObjectId id = e->objectId();
        e->close();
        AcDbDimension* dim = nullptr;
        if (isDim && acdbOpenObject(dim, id, AcDb::kForWrite) == Acad::eOk) {
          dim->recomputeDimBlock(true);
          dim->close();
        }
      }
      delete it;
      ms->close();
    }
    Tvx_RestoreSysVars(saved);
    acutRelRb(saved);
    // The change cannot be undone: the history before it goes as well.
    acedCommandS(RTSTR, L".UNDO", RTSTR, L"C", RTSTR, L"N", RTNONE);
    acedCommandS(RTSTR, L".UNDO", RTSTR, L"A", RTNONE);
  }
  Tvx_SetCfgCurStr(L"FreezeHilight", L"0");
  Tvx_SetCfgCurStr(L"FreezeOsmode", L"0");
  acedRestoreStatusBar();
  return RTNORM;
}

void Tvx_CmdDwgScale() {
  auto* command = new CFuncDWGSC();
  command->Run();
  delete command;
}
