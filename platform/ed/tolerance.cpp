#include "ed/tolerance.h"

#include "ed/ed.h"
#include "mfc/mfc.h"

namespace {

class ToleranceDialog : public CDialog {
 public:
  explicit ToleranceDialog(const std::wstring& text) : m_text(text) {
    TvxDlgTemplate t;
    t.caption = L"幾何公差";
    t.cx = 300;
    t.cy = 64;
    t.items.push_back({100, L"Static", L"公差記入枠:", SS_LEFT, 7, 9, 60, 10});
    t.items.push_back(
        {static_cast<UINT>(kToleranceTextItem), L"Edit", text, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 70, 7, 223, 13});
    t.items.push_back({IDOK, L"Button", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 132, 40, 50, 14});
    t.items.push_back({IDCANCEL, L"Button", L"キャンセル", WS_TABSTOP, 188, 40, 50, 14});
    SetTemplate(t);
  }
  void OnOK() override {
    HWND edit = ::GetDlgItem(m_hWnd, kToleranceTextItem);
    int len = ::GetWindowTextLengthW(edit);
    std::wstring v(static_cast<size_t>(len) + 1, L'\0');
    ::GetWindowTextW(edit, v.data(), len + 1);
    v.resize(std::wcslen(v.c_str()));
    m_text = v;
    CDialog::OnOK();
  }
  const std::wstring& Text() const { return m_text; }

 private:
  std::wstring m_text;
};

void SetDiastat(bool ok) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = ok ? 1 : 0;
  tvx_sysvar_set_internal(L"DIASTAT", &rb);
}

}  // namespace

int acedEditToleranceInteractive(AcDbFcf* frame) {
  if (!frame) return RTERROR;
  if (frame->dimensionStyle().isNull())
    if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) frame->setDimensionStyle(db->dimstyle());
  ACHAR* before = frame->text();
  ToleranceDialog dialog(before ? before : L"");
  acutDelString(before);
  bool ok = dialog.DoModal() == IDOK;
  SetDiastat(ok);
  if (!ok) return RTCAN;
  frame->setText(dialog.Text().c_str());
  return RTNORM;
}
