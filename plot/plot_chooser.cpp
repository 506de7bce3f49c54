// The batch's drawing chooser: the open dialog with the child template of the preview, the paper
// choice and the paper-size column, and the drawing of a drawing file's stored preview.
#include "plot_chooser.h"

#include <cwchar>

#include "mfc/commctrl.h"
#include "plot_batch.h"
#include "plot_dlg.h"
#include "plot_module.h"
#include "plot_preview.h"
#include "tvx_papersize.h"
#include "tvx_pictures.h"

namespace {

constexpr int kMaxChosen = 1000;
constexpr UINT kPreview = 1041, kOwnPaper = 1052, kFixedPaper = 1053, kShowSizes = 1021;
const TCHAR kDrawingFilter[] = L"図面 (*.dwg)|*.dwg|すべてのﾌｧｲﾙ(*.*)|*.*||";
const TCHAR kSizeColumn[] = L"図面ｻｲｽﾞ";

TvxDlgTemplate ChooserTemplate() {
  TvxDlgTemplate t;
  t.id = kTvxChooserTemplate;
  t.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_CONTROL | DS_SETFONT;
  t.font = L"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.cx = 142;
  t.cy = 146;
  TvxDlgItem holder{kFileDlgPlaceholder, L"Static", L"", 0, 0, 0, 4, 140};
  holder.hidden = true;
  t.items.push_back(holder);
  t.items.push_back({0xFFFF, L"Button", L"ﾌﾟﾚﾋﾞｭｰ", BS_GROUPBOX, 8, 4, 130, 92});
  TvxDlgItem preview{kPreview, L"Static", L"", SS_BLACKRECT, 14, 16, 118, 74};
  preview.hidden = true;
  t.items.push_back(preview);
  t.items.push_back({0xFFFF, L"Button", L"用紙選択", BS_GROUPBOX, 8, 100, 130, 40});
  t.items.push_back({kOwnPaper, L"Button", L"図面ｻｲｽﾞ", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 16, 112, 100, 10});
  t.items.push_back({kFixedPaper, L"Button", L"用紙を指定", BS_AUTORADIOBUTTON, 16, 124, 100, 10});
  TvxDlgItem sizes{kShowSizes, L"Button", L"", BS_PUSHBUTTON, 128, 130, 8, 8};
  sizes.hidden = true;
  t.items.push_back(sizes);
  return t;
}

bool ClassContains(HWND window, const TCHAR* part) {
  TCHAR name[128] = L"";
  ::GetClassNameW(window, name, 128);
  return std::wcsstr(name, part) != nullptr;
}

CString ItemText(HWND list, int item, int column) {
  TCHAR text[MAX_PATH] = L"";
  LVITEMW it{};
  it.iSubItem = column;
  it.pszText = text;
  it.cchTextMax = MAX_PATH;
  ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
  return text;
}

}  // namespace

int& Tvx_ChooserPaperChoice() {
  static int choice = 1;
  return choice;
}

void Tvx_EnsureChooserResources() {
  HINSTANCE inst = Tvx_PlotInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (!tvx_find_dialog(inst, kTvxChooserTemplate)) tvx_register_dialog(module, ChooserTemplate());
  Tvx_RegisterPictureFiles(inst, {{kTvxChooserPaperIcon, "PLOT/PLOT428.ICO"}});
}

// ---- the stored preview ----

int Tvx_DrawDwgPreview(CWnd*, const TCHAR* path, CWnd* target, int stretch, int invert) {
  if (!path || !*path || !target || !::IsWindow(target->GetSafeHwnd())) return 0;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  LARGE_INTEGER length{};
  TvxDwgPicture picture;
  auto readAt = [file](std::uint64_t at, void* out, std::size_t size) {
    LONG high = static_cast<LONG>(at >> 32);
    if (SetFilePointer(file, static_cast<LONG>(at & 0xFFFFFFFFu), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
      return false;
    auto* bytes = static_cast<std::uint8_t*>(out);
    // In pieces, as a large picture need not come in one read.
    for (std::size_t done = 0; done < size;) {
      DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size - done, 32768)), read = 0;
      if (!ReadFile(file, bytes + done, piece, &read, nullptr) || read != piece) return false;
      done += piece;
    }
    return true;
  };
  int found = GetFileSizeEx(file, &length) &&
              Tvx_ReadDwgPreviewFrom(readAt, static_cast<std::uint64_t>(length.QuadPart), invert, &picture);
  CloseHandle(file);
  if (!found) return 0;
  HWND window = target->GetSafeHwnd();
  HDC dc = ::GetDC(window);
  HPALETTE palette = nullptr, old = nullptr;
  if (picture.colours > 20 && picture.colours <= 256) {
    std::vector<std::uint8_t> bytes(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY), 0);
    auto* lp = reinterpret_cast<LOGPALETTE*>(bytes.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    const std::uint8_t* table = picture.block.data() + picture.pixelOffset - std::size_t(picture.colours) * 4;
    for (int i = 0; i < 256; ++i) {
      lp->palPalEntry[i] = {0, 0, 0, PC_NOCOLLAPSE};
      if (i < picture.colours) lp->palPalEntry[i] = {table[i * 4 + 2], table[i * 4 + 1], table[i * 4], PC_NOCOLLAPSE};
    }
    palette = CreatePalette(lp);
    old = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  SetStretchBltMode(dc, invert ? WHITEONBLACK : BLACKONWHITE);
  RECT client{};
  ::GetClientRect(window, &client);
  int cw = client.right - client.left, ch = client.bottom - client.top;
  int w = picture.width, h = picture.height, dw = w, dh = h;
  if (stretch) {
    dw = cw;
    dh = MulDiv(h, cw, w);
    if (dh > ch) {
      dh = ch;
      dw = MulDiv(w, ch, h);
    }
  }
  StretchDIBits(dc, (cw - dw) / 2, (ch - dh) / 2, dw, dh, 0, 0, w, h, picture.block.data() + picture.pixelOffset,
                reinterpret_cast<const BITMAPINFO*>(picture.block.data()), DIB_RGB_COLORS, SRCCOPY);
  if (old) SelectPalette(dc, old, FALSE);
  if (palette) DeleteObject(palette);
  ::ReleaseDC(window, dc);
  return 1;
}

// ---- the chooser ----

CExDlg::CExDlg(CMyPlot* plot)
    : CFileDialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY, kDrawingFilter, plot),
      m_pPlot(plot),
      m_nPaperChoice(Tvx_ChooserPaperChoice()),
      m_names(4096, 0) {
  m_ofn.lpstrFile = m_names.data();
  m_ofn.nMaxFile = 4096;
  m_ofn.lpstrTitle = L"出力する図面を選択（※複数選択可）";
}

INT_PTR CExDlg::DoModal() {
  if (m_ofn.Flags & OFN_EXPLORER) {
    Tvx_EnsureChooserResources();
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.hInstance = Tvx_PlotInstance();
    m_ofn.lpTemplateName = MAKEINTRESOURCE(kTvxChooserTemplate);
  }
  INT_PTR result = CFileDialog::DoModal();
  if (result != IDOK) return result;
  std::vector<CString> paths;
  for (POSITION pos = GetStartPosition(); pos && static_cast<int>(paths.size()) < kMaxChosen;)
    paths.push_back(GetNextPathName(pos));
  if (m_pPlot) {
    Tvx_TakeBatchPaths(*m_pPlot, paths);
    m_pPlot->m_bFixedPaper = m_nPaperChoice;
  }
  return result;
}

BOOL CExDlg::OnInitDialog() {
  m_hPreview = ::GetDlgItem(m_hWnd, kPreview);
  CheckRadioButton(kOwnPaper, kFixedPaper, m_nPaperChoice == 1 ? kFixedPaper : kOwnPaper);
  SetControlText(IDOK, L"出力");
  SetControlText(IDCANCEL, L"戻る");
  if (m_hPreview) {
    ::GetWindowRect(m_hPreview, &m_rcPreview);
    ScreenToClient(&m_rcPreview);
  }
  CFileDialog::OnInitDialog();
  // The paper-size button takes the right end of the file dialog's toolbar.
  HWND parent = ::GetParent(m_hWnd);
  for (HWND w = ::GetWindow(parent, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
    if (w == m_hWnd || !ClassContains(w, L"ToolbarW")) continue;
    CRect bar;
    ::GetWindowRect(w, &bar);
    ::ScreenToClient(parent, reinterpret_cast<POINT*>(&bar.left));
    ::ScreenToClient(parent, reinterpret_cast<POINT*>(&bar.right));
    ::SetWindowPos(w, nullptr, 0, 0, bar.Width() - 32, bar.Height(), SWP_NOMOVE | SWP_NOZORDER);
    m_rcPaperButton = CRect(bar.right - 24, bar.top + 1, bar.right, bar.bottom - 2);
    m_hPaperIcon = static_cast<HICON>(
        LoadImageW(Tvx_PlotInstance(), MAKEINTRESOURCE(kTvxChooserPaperIcon), IMAGE_ICON, 16, 16, 0));
    break;
  }
  return TRUE;
}

BOOL CExDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  if ((id == kOwnPaper || id == kFixedPaper) && HIWORD(wParam) == BN_CLICKED) {
    OnPaperChoice();
    return TRUE;
  }
  if (id == kShowSizes) {
    OnShowPaperSizes();
    return TRUE;
  }
  return CFileDialog::OnCommand(wParam, lParam);
}

void CExDlg::OnPaperChoice() {
  m_nPaperChoice = IsDlgButtonChecked(kFixedPaper) ? 1 : 0;
}

void CExDlg::OnDestroy() {
  Tvx_ChooserPaperChoice() = m_nPaperChoice;
  if (m_hPaperIcon) DestroyIcon(m_hPaperIcon);
  m_hPaperIcon = nullptr;
  CFileDialog::OnDestroy();
}

void CExDlg::OnFileNameChange() {
  CFileDialog::OnFileNameChange();
  CString path = GetPathName();
  path.MakeUpper();
  if (path.Right(4) == L".DWG") {
    m_strPreviewPath = path;
    if (m_hPreview && ::IsWindowVisible(m_hPreview)) {
      // The old picture goes at once.
      ::ShowWindow(m_hPreview, SW_HIDE);
      ::UpdateWindow(m_hWnd);
    }
    InvalidateRect(&m_rcPreview);
  } else {
    m_strPreviewPath.Empty();
    if (m_hPreview) ::ShowWindow(m_hPreview, SW_HIDE);
  }
}

void CExDlg::OnPaint() {
  CPaintDC dc(this);
  if (!m_strPreviewPath.IsEmpty() && m_hPreview) {
    if (!::IsWindowVisible(m_hPreview)) {
      ::ShowWindow(m_hPreview, SW_SHOWNORMAL);
      // The window's own painting first, so the picture is drawn over it.
      ::UpdateWindow(m_hPreview);
    }
    if (!Tvx_DrawDwgPreview(this, m_strPreviewPath, CWnd::FromHandle(m_hPreview), 1, 1)) {
      ::ShowWindow(m_hPreview, SW_HIDE);
      m_strPreviewPath.Empty();
    }
  }
  if (!m_rcPaperButton.IsRectEmpty()) {
    CRect button = m_rcPaperButton;
    dc.DrawFrameControl(&button, DFC_BUTTON, DFCS_BUTTONPUSH | (m_bPressed ? DFCS_PUSHED : 0));
    if (m_hPaperIcon)
      ::DrawIconEx(dc.GetSafeHdc(), button.left + 4, button.top + 2, m_hPaperIcon, 16, 16, 0, nullptr, DI_NORMAL);
  }
}

void CExDlg::OnLButtonDown(UINT flags, CPoint point) {
  CFileDialog::OnLButtonDown(flags, point);
  if (!m_rcPaperButton.PtInRect(point)) return;
  m_bPressed = true;
  InvalidateRect(&m_rcPaperButton, FALSE);
  UpdateWindow();
}

void CExDlg::OnLButtonUp(UINT flags, CPoint point) {
  CFileDialog::OnLButtonUp(flags, point);
  if (!m_bPressed) return;
  m_bPressed = false;
  InvalidateRect(&m_rcPaperButton, FALSE);
  UpdateWindow();
  if (m_rcPaperButton.PtInRect(point)) PostMessage(WM_COMMAND, MAKEWPARAM(kShowSizes, BN_CLICKED), 0);
}

void CExDlg::OnShowPaperSizes() {
  ShowPaperSizeColumn();
}

int CExDlg::ShowPaperSizeColumn() {
  HWND parent = ::GetParent(m_hWnd), list = nullptr;
  for (HWND w = ::GetWindow(parent, GW_CHILD); w && !list; w = ::GetWindow(w, GW_HWNDNEXT)) {
    HWND first = w == m_hWnd ? nullptr : ::GetWindow(w, GW_CHILD);
    if (first && ClassContains(first, L"ListView")) list = first;
  }
  HWND header = list ? ::GetWindow(list, GW_CHILD) : nullptr;
  if (!header) return -1;
  // The column shows only in details view.
  if (!::IsWindowVisible(header)) ::PostMessageW(::GetParent(::GetParent(list)), WM_COMMAND, kFileDlgDetailsView, 0);
  int columns = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)), column = -1;
  for (int i = 0; i < columns && column < 0; ++i) {
    TCHAR text[64] = L"";
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    ::SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    if (CString(text).CompareNoCase(kSizeColumn) == 0) column = i;
  }
  if (column < 0) {
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    c.fmt = LVCFMT_LEFT;
    c.cx = 100;
    c.pszText = const_cast<TCHAR*>(kSizeColumn);
    column = static_cast<int>(::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(columns), reinterpret_cast<LPARAM>(&c)));
    if (column < 0) return -1;
  }
  TCHAR current[MAX_PATH] = L"";
  GetCurrentDirectoryW(MAX_PATH, current);
  CString folder = current;
  if (folder.Right(1) != L"\\") folder += L"\\";
  static TvxPaperSize record;
  int filled = 0, items = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < items; ++i) {
    if (!ItemText(list, i, column).IsEmpty()) continue;
    // The separator may have changed since the last column.
    Tvx_LoadScaleSeparator(record);
    if (!Tvx_DetectPaperSizeOfFile(folder + ItemText(list, i, 0), record)) continue;
    CString text = Tvx_PaperSummaryText(record);
    LVITEMW it{};
    it.iSubItem = column;
    it.pszText = const_cast<TCHAR*>(static_cast<const TCHAR*>(text));
    ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    ++filled;
  }
  return filled;
}
