// CHKOBJSC: the majority scale of a selection, and the correction or highlight of the entities
// that differ from it; its options dialog (template 101).
#include <vector>

#include "db/dbtrans.h"
#include "sc_module.h"
#include "tvx_bind.h"
#include "tvx_dpi.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_selids.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

constexpr UINT kDialogId = 101;
enum : UINT { kCorrect = 1001, kHighlight = 1002, kConfirm = 1011 };
// Slot 0 counts towards this limit, which leaves room for 99 different explicit scales.
constexpr int kMaxSlots = 100;  // slot 0 is the drawing scale

TvxDlgTemplate CheckTemplate() {
  TvxDlgTemplate d;
  d.id = kDialogId;
  d.cx = 255;
  d.cy = 107;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  d.items = {
      {0xFFFF, L"Button", L"尺度調整ｵﾌﾟｼｮﾝ", BS_GROUPBOX, 5, 5, 245, 70},
      {kCorrect, L"Button", L"尺度の異なるｵﾌﾞｼﾞｪｸﾄを自動補正", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10,
       20, 115, 10},
      {kHighlight, L"Button", L"尺度の異なるｵﾌﾞｼﾞｪｸﾄをﾊｲﾗｲﾄ", BS_AUTORADIOBUTTON, 135, 20, 110, 10},
      {0xFFFF, L"Static", L"※選択ｵﾌﾞｼﾞｪｸﾄ内で、最も多く\n　見つかった尺度に合わせます．", SS_LEFT, 20, 35,
       100, 20},
      {0xFFFF, L"Static", L"※確認後、再作図（REGEN）\n　してください．", SS_LEFT, 145, 35, 95, 15},
      {kConfirm, L"Button", L"確認あり", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 20, 55, 45, 10},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 80, 85, 45, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 130, 85, 45, 14},
  };
  return d;
}

class CChkScDlg : public CDialog {
 public:
  explicit CChkScDlg(CWnd* parent = nullptr) : CDialog(kDialogId, parent) {
    HINSTANCE inst = Sc_Instance();
    // Registered before DoModal looks the template up; the test keeps later dialogs from
    // registering it again.
    if (inst && !tvx_find_dialog(inst, kDialogId))
      tvx_register_dialog(tvx_module_file_name(inst), CheckTemplate());
  }
  ~CChkScDlg() override { m_dlgFont.Detach(); }

  int m_nMode = 0;
  int m_nConfirm = 0;
  CTvxDlgFont m_dlgFont;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CDialog::DoDataExchange(dx);
    // The radio group starts at kCorrect, so 0 means correct and 1 means highlight. WS_GROUP on
    // the check box ends the group.
    DDX_Radio(dx, kCorrect, m_nMode);
    DDX_Check(dx, kConfirm, m_nConfirm);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_dlgFont.Attach(Sc_Instance(), m_hWnd, kDialogId, g_tvxDpi.Scale(96));
    ::EnableWindow(::GetDlgItem(m_hWnd, kConfirm), m_nMode == 0);
    SetWindowText(thunk_getTvxProductName() + L" - 尺度ﾁｪｯｸ");
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == kCorrect || id == kHighlight))
      ::EnableWindow(::GetDlgItem(m_hWnd, kConfirm), id == kCorrect);
    return CDialog::OnCommand(wParam, lParam);
  }
};

// The scale of an entity for the count: an empty text for the drawing scale.
CString CountedScale(AcDbObjectId id) {
  TCHAR text[256] = L"";
  // An entity whose scale cannot be read is counted under the drawing scale, just like one marked
  // DWGSCALE.
  if (!Tvx_GetObjectScale(id, text)) return L"";
  CString scale = text;
  return scale.CompareNoCase(L"DWGSCALE") == 0 ? CString() : scale;
}

void HighlightDifferent(const std::vector<AcDbObjectId>& ids, const CString& majority) {
  AcDbTransactionManager* tm = Tvx_GetTransactionManager();
  if (!tm) return;
  tm->startTransaction();
  for (AcDbObjectId id : ids) {
    CString scale = CountedScale(id);
    // The majority is given as TVX_DWGSCALE_TEXT when the drawing scale wins, so the empty text
    // must be turned into the same form before comparing.
    if (scale.IsEmpty()) scale = TVX_DWGSCALE_TEXT;
    AcDbEntity* entity = nullptr;
    // Objects opened through the transaction manager are closed by endTransaction and need no
    // close of their own.
    if (scale.CompareNoCase(majority) != 0 && tm->getObject(entity, id, AcDb::kForRead) == Acad::eOk)
      entity->highlight();
  }
  tm->endTransaction();
}

// The check on a selection; the message to show, empty for none.
CString CheckSelection(const ads_name ss, int mode, int confirm) {
  Adesk::Int32 length = 0;
  if (acedSSLength(ss, &length) != RTNORM || length == 0) return L"選択図形群が見つかりません.";
  if (length == 1) return L"複数のｵﾌﾞｼﾞｪｸﾄを選択してください.";

  std::vector<AcDbObjectId> ids = Tvx_SelectionIds(ss);
  std::vector<CString> texts(1);  // slot 0: the drawing scale
  std::vector<int> counts(1, 0);
  for (AcDbObjectId id : ids) {
    CString scale = CountedScale(id);
    size_t slot = 0;
    if (!scale.IsEmpty()) {
      // Searches the slots found so far, from 1 on; ending at texts.size() means that the scale is
      // new and gets the next slot. texts and counts grow together.
      for (slot = 1; slot < texts.size() && texts[slot] != scale; ++slot) {
      }
      if (slot == texts.size()) {
        if (slot == kMaxSlots) return L"尺度が100種類以上存在しています.";
        texts.push_back(scale);
        counts.push_back(0);
      }
    }
    ++counts[slot];
  }
  size_t explicitScales = texts.size() - 1;
  // Nothing differs when every entity uses the drawing scale, or when one explicit scale is shared
  // by all and slot 0 is empty.
  if (explicitScales == 0 || (explicitScales == 1 && counts[0] == 0))
    return L"異なる尺度のｵﾌﾞｼﾞｪｸﾄはありません.";

  size_t best = 0;
  int total = 0;
  for (size_t slot = 0; slot < counts.size(); ++slot) {
    total += counts[slot];
    // Only a higher count replaces the best, so a tie goes to the lower slot: the drawing scale
    // first, then the scale met earliest. Counts 2, 3, 3 choose slot 1 and leave 8 - 3 = 5 to
    // change.
    if (counts[slot] > counts[best]) best = slot;
  }
  CString majority = best == 0 ? CString(TVX_DWGSCALE_TEXT) : texts[best];
  int toChange = total - counts[best];

  if (mode == 1) {
    HighlightDifferent(ids, majority);
  } else {
    if (confirm) {
      CString question;
      question.Format(L"%d 個のｵﾌﾞｼﾞｪｸﾄの尺度を [%s] に置き換えます.\nよろしいですか ?", toChange,
                      static_cast<const TCHAR*>(majority));
      CMDIFrameWnd* frame = acedGetAcadFrame();
      if (::MessageBoxW(frame ? frame->GetSafeHwnd() : nullptr, question, thunk_getTvxProductName(),
                        MB_YESNO) != IDYES)
        return L"";
    }
    // The whole selection is handed over, including the entities that already have the majority
    // scale; toChange serves only the question.
    Sc_StampSelection(ss, majority, Sc_DrawingScale());
  }
  // Reached in both modes, so highlighting also writes the majority as the current scale.
  Sc_WriteCurrentScale(majority);
  return L"";
}

bool DrawingScaleReadable() {
  resbuf value{};
  // A failed read, a value that is not a real, or a DIMSCALE of 0 stops the check before anything
  // is selected.
  if (Tvx_GetVar(L"DIMSCALE", &value) != RTNORM || value.restype != RTREAL) return false;
  return value.resval.rreal != 0 && value.resval.rreal > -1;
}

// Runs the check; false when it stopped at a cancelled dialog or a failed selection (the command
// then sends nothing more).
bool RunCheck(CString* message) {
  int stored = Tvx_GetCfgCmnInt(L"ScChkMode", 4);
  // The two low bits hold the mode and bit 4 the confirmation: the default 4 is correcting with a
  // question, 1 is highlighting without one.
  int mode = stored & 3, confirm = (stored & 4) ? 1 : 0;
  if (!DrawingScaleReadable()) {
    *message = L"図面尺度の取得に失敗しました.";
    return true;
  }
  ads_name ss;
  // "I" takes the objects selected before the command. If there are some, the dialog is skipped
  // and the stored options apply.
  if (acedSSGet(L"I", nullptr, nullptr, nullptr, ss) != RTNORM) {
    CAcModuleResourceOverride resources(Sc_Instance());
    CChkScDlg dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    dialog.m_nMode = mode;
    dialog.m_nConfirm = confirm;
    INT_PTR answer = dialog.DoModal();
    if (answer == -1) {
      *message = L"尺度ﾁｪｯｸﾀﾞｲｱﾛｸﾞの生成に失敗しました.";
      return true;
    }
    if (answer != IDOK) return false;
    mode = dialog.m_nMode;
    confirm = dialog.m_nConfirm;
    // The options are saved before the objects are picked, so they are kept even if the selection
    // is then cancelled.
    Tvx_SetCfgCmnInt(L"ScChkMode", confirm ? mode + 4 : mode);
    TvxCmdSetText(L"ｽｹｰﾙ値をﾁｪｯｸするｵﾌﾞｼﾞｪｸﾄ群を選択: ");
    int status = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    TvxCmdSetText(L"ｺﾏﾝﾄﾞ :");
    if (status != RTNORM) return false;
  }
  *message = CheckSelection(ss, mode, confirm);
  // The host has only a limited number of selection sets, so each one obtained must be freed. The
  // returns above come before a set has been obtained.
  acedSSFree(ss);
  return true;
}

}  // namespace

void Sc_CmdChkObjSc() {
  if (Sc_IsBusy(L"TVX_CHKOBJSC")) return;
  acedRestoreStatusBar();
  CString message;
  // A cancelled dialog or selection ends the command here, before acedCommandS.
  if (!RunCheck(&message)) return;
  acedCommandS(RTNONE);
  if (!message.IsEmpty())
    if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(message);
}
