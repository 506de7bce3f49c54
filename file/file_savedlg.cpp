// The save report of the quick save.
#include "file_savedlg.h"

#include "file_module.h"
#include "tvx_bind.h"

namespace {

constexpr int kPreviewFrame = 175;
constexpr int kPathText = 176;
constexpr int kOtherText = 195;

TvxDlgTemplate SaveTemplate() {
  TvxDlgTemplate d;
  d.id = CSaveDlg::IDD;
  d.caption = L"上書き保存";
  d.cx = 254;
  d.cy = 102;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  const UINT none = static_cast<UINT>(-1);
  d.items = {
      {none, L"Button", L"", BS_GROUPBOX, 5, 0, 245, 95},
      {kPreviewFrame, L"Static", L"", 0, 10, 10, 110, 80, WS_EX_CLIENTEDGE, true},
      {none, L"Static", L"ﾌｧｲﾙ名 :", 0, 125, 10, 30, 10},
      {kPathText, L"Static", L"", 0, 130, 22, 110, 23, 0, true},
      {none, L"Static", L"その他 :", 0, 125, 55, 30, 10},
      {kOtherText, L"Static", L"", 0, 130, 68, 80, 22},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 210, 75, 35, 14},
  };
  return d;
}

}  // namespace

CString Tvx_SaveReportText(const FILETIME* lastWrite, DWORD sizeLow, DWORD sizeHigh) {
  CString text;
  FILETIME local{};
  SYSTEMTIME st{};
  if (lastWrite && FileTimeToLocalFileTime(lastWrite, &local) && FileTimeToSystemTime(&local, &st)) {
    text.Format(L"%04d-%02d-%02d\t", st.wYear, st.wMonth, st.wDay);
    CString clock;
    clock.Format(L"%02d:%02d:%02d\n", st.wHour, st.wMinute, st.wSecond);
    text += clock;
  }
  CString size;
  // Unsigned: a file of 2 to 4 GiB would otherwise show a negative count.
  if (sizeHigh != 0)
    size = L"4GB 以上";
  else
    size.Format(L"%lu ﾊﾞｲﾄ", static_cast<unsigned long>(sizeLow));
  return text + size;
}

CSaveDlg::CSaveDlg(const TCHAR* path, CWnd* parent) : CDialog(IDD, parent), m_strPath(path), m_pParentWnd2(parent) {
  Tvx_FileEnsureDialog(SaveTemplate());
}

CSaveDlg::~CSaveDlg() = default;

BOOL CSaveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kPathText, m_strPath);
  CString other;
  HANDLE file = CreateFileW(m_strPath, 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    FILETIME lastWrite{};
    bool haveTime = GetFileTime(file, nullptr, nullptr, &lastWrite) != FALSE;
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    other = Tvx_SaveReportText(haveTime ? &lastWrite : nullptr, low, high);
    CloseHandle(file);
  }
  SetDlgItemText(kOtherText, other);
  m_pPreview = std::make_unique<CDwgPreview>(this);
  m_pPreview->SetInvert(0, GetDlgItem(kPreviewFrame));
  m_pPreview->LoadFromDwg(m_strPath);
  SetWindowText(thunk_getTvxProductName() + L"の上書き保存 - [SAVE OK]");
  return TRUE;
}

void CSaveDlg::OnPaint() {
  CDialog::OnPaint();
  CDC* dc = GetDC();
  if (!dc) return;
  dc->SetTextColor(RGB(0, 0, 0));
  dc->SetBkMode(TRANSPARENT);
  HGDIOBJ oldFont = dc->SelectObject(GetStockObject(DEFAULT_GUI_FONT));
  RECT rect{};
  if (CWnd* pathWnd = GetDlgItem(kPathText)) {
    pathWnd->GetWindowRect(&rect);
    ScreenToClient(&rect);
    dc->DrawText(m_strPath, &rect, DT_PATH_ELLIPSIS | DT_WORDBREAK);
  }
  if (m_pPreview && m_pPreview->IsLoaded()) {
    if (CWnd* frame = GetDlgItem(kPreviewFrame)) {
      frame->GetWindowRect(&rect);
      ScreenToClient(&rect);
      m_pPreview->DrawTo(dc, rect);
    }
  }
  if (oldFont) dc->SelectObject(oldFont);
  ReleaseDC(dc);
}
