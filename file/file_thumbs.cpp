// The thumbnail dialog: tiles of the open and save dialog's entries, two views, the window's
// place kept in the registry, and the open and save dialog's button that shows it.
#include "file_thumbs.h"

#include "file_config.h"
#include "file_dialog.h"
#include "file_module.h"
#include "tvx_regkey.h"
#include "tvx_statics.h"

namespace {

constexpr UINT kCompact = 177, kDetailed = 178, kName = 175, kLoading = 176, kSwitch = 179;
constexpr UINT kCmdCompact = 64766, kCmdDetailed = 64767;
constexpr UINT kRemarks = 118;

// The window rectangle of the last OK or Cancel (or of the registry), for the next opening.
struct ThumbPlace {
  RECT rect{-1, -1, -1, -1};
  bool set = false;
};
ThumbPlace& Place() {
  static ThumbPlace place;
  return place;
}

TvxDlgTemplate ThumbTemplate() {
  TvxDlgTemplate d;
  d.id = CThumbDlg::IDD;
  d.caption = L"ｻﾑﾈｲﾙで選択";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | DS_SETFONT;
  d.cx = 302;
  d.cy = 248;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  const DWORD tiles = LBS_OWNERDRAWFIXED | LBS_MULTICOLUMN | LBS_NOTIFY | WS_HSCROLL | WS_TABSTOP;
  d.items = {
      {kCompact, L"ListBox", L"", tiles, 5, 5, 295, 220},
      {kDetailed, L"ListBox", L"", tiles, 5, 5, 295, 220},
      {kName, L"Static", L"", SS_SUNKEN, 5, 230, 130, 15},
      {kSwitch, L"Button", L"表示切替", BS_PUSHBUTTON | WS_TABSTOP, 140, 230, 50, 15},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 195, 230, 50, 15},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 250, 230, 50, 15},
      {kLoading, L"Static", L"図面を読み込んでいます . . .", 0, 0, 0, 115, 20, 0, true},
  };
  return d;
}

CString TrimmedRight(CString text) {
  text.TrimRight(L' ');
  return text;
}

RECT Box(int left, int top, int right, int bottom) {
  return RECT{left, top, right, bottom};
}

}  // namespace

CString Tvx_GetTextField(const CString& text, int index, bool toEnd, TCHAR separator) {
  if (index < 0) return CString();
  int start = 0;
  for (int i = 0; i < index; ++i) {
    int next = text.Find(separator, start);
    if (next < 0) return CString();
    start = next + 1;
  }
  if (toEnd) return text.Mid(start).Left(255);
  int end = text.Find(separator, start);
  return (end < 0 ? text.Mid(start) : text.Mid(start, end - start)).Left(255);
}

SIZE Tvx_ThumbTileSize(int view, const CTvxDpi& dpi) {
  return view == 1 ? SIZE{dpi.Scale(522), dpi.Scale(184)} : SIZE{dpi.Scale(266), dpi.Scale(94)};
}

TvxTileLayout Tvx_ThumbTileLayout(int view, const RECT& tile, const CTvxDpi& dpi) {
  auto s = [&](int v) { return dpi.Scale(v); };
  const int l = tile.left, t = tile.top, r = tile.right, b = tile.bottom;
  TvxTileLayout out{};
  out.folderIcon = POINT{l + s(2), t + s(2)};
  if (view == 1) {
    out.folderText = Box(l + s(264), t, r, b);
    out.image = Box(l + s(2), t + s(2), l + s(258), t + s(182));
    out.labels = Box(l + s(262), out.image.top, l + s(388), out.image.bottom);
    out.values = Box(l + s(392), out.image.top, r - s(2), out.image.bottom);
  } else {
    out.folderText = Box(l + s(136), t, r, b);
    out.image = Box(l + s(2), t + s(2), l + s(130), t + s(92));
    out.text = Box(l + s(134), out.image.top, r - s(2), out.image.bottom);
  }
  return out;
}

// ---- CMyBtnLst ----------------------------------------------------------------------------------

void CMyBtnLst::Setup(CThumbDlg* owner, int view, int columnWidth, int itemHeight) {
  m_pOwner = owner;
  m_nView = view;
  m_nColumnWidth = columnWidth;
  m_nItemHeight = itemHeight;
  SetColumnWidth(columnWidth);
  SetItemHeight(0, static_cast<UINT>(itemHeight));
}

void CMyBtnLst::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (mis && m_nItemHeight > 9 && m_nItemHeight < 49) mis->itemHeight = static_cast<UINT>(m_nItemHeight);
  CListBox::MeasureItem(mis);
}

void CMyBtnLst::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis || !m_pOwner || m_pOwner->IsInitialising()) return;
  const int index = static_cast<int>(dis->itemID);
  if (index < 0 || index >= m_pOwner->ItemCount()) {
    CListBox::DrawItem(dis);
    return;
  }
  CDC* dc = CDC::FromHandle(dis->hDC);
  int back = COLOR_WINDOW, fore = COLOR_WINDOWTEXT;
  if (dis->itemState & (ODS_GRAYED | ODS_DISABLED)) {
    back = COLOR_INACTIVEBORDER;
    fore = COLOR_GRAYTEXT;
  } else if (dis->itemState & ODS_SELECTED) {
    back = COLOR_HIGHLIGHT;
    fore = COLOR_HIGHLIGHTTEXT;
  }
  const RECT tile = dis->rcItem;
  dc->FillSolidRect(&tile, GetSysColor(back));
  if (dis->itemState & ODS_FOCUS) dc->DrawFocusRect(&tile);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetSysColor(fore));

  bool built = false;
  const CString& text = m_pOwner->TileText(index, &built);
  // Tile 0's name reaches the name field once its text is known.
  if (built && index == 0)
    m_pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
  const CString name = Tvx_GetTextField(text, 0, false, L'\n');
  const CString size = Tvx_GetTextField(text, 1, false, L'\n');
  const CString date = Tvx_GetTextField(text, 2, false, L'\n');
  const CString paper = Tvx_GetTextField(text, 3, false, L'\n');
  const CString remarks = Tvx_GetTextField(text, 4, true, L'\n');
  const TvxTileLayout layout = Tvx_ThumbTileLayout(m_nView, tile, g_tvxDpi);

  if (size.IsEmpty()) {
    if (HICON icon = m_pOwner->FolderIcon()) dc->DrawIcon(layout.folderIcon.x, layout.folderIcon.y, icon);
    CString label;
    label.Format(L"(ﾌｫﾙﾀﾞ)\n%s", static_cast<const TCHAR*>(name));
    RECT box = layout.folderText;
    dc->DrawText(label, &box, DT_LEFT | DT_TOP | DT_NOPREFIX);
    return;
  }
  CString folder = m_pOwner->FileDialog()->GetCurrentFolder();
  CString path = folder.Right(1) == L"\\" ? folder + name : folder + L"\\" + name;
  CDwgPreview* preview = m_pOwner->SharedPreview(this);
  preview->LoadFromDwg(path);
  RECT image = layout.image;
  dc->FillSolidRect(&image, RGB(0, 0, 0));
  if (preview->IsLoaded()) preview->DrawTo(dc, image);
  if (m_nView == 0) {
    CString line;
    line.Format(L"%s\n\n%s", static_cast<const TCHAR*>(name), static_cast<const TCHAR*>(date));
    RECT box = layout.text;
    dc->DrawText(line, &box, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    return;
  }
  RECT labels = layout.labels, values = layout.values;
  dc->DrawText(CString(L"ﾌｧｲﾙ名\n用紙ｻｲｽﾞ\nﾌｧｲﾙｻｲｽﾞ\n日付\n備考"), &labels, DT_LEFT | DT_TOP | DT_NOPREFIX);
  CString shown;
  shown.Format(L"%s\n%s\n%s\n%s\n%s", static_cast<const TCHAR*>(name), static_cast<const TCHAR*>(paper),
               static_cast<const TCHAR*>(size), static_cast<const TCHAR*>(date), static_cast<const TCHAR*>(remarks));
  dc->DrawText(shown, &values, DT_LEFT | DT_TOP | DT_NOPREFIX);
}

// ---- CThumbDlg ----------------------------------------------------------------------------------

CThumbDlg::CThumbDlg(CNewFileDialog* parent) : CDialog(IDD, parent), m_pParent(parent) {
  Tvx_FileEnsureDialog(ThumbTemplate());
}

CThumbDlg::~CThumbDlg() = default;

const CString& CThumbDlg::TileText(int index, bool* built) {
  static const CString none;
  if (built) *built = false;
  if (index < 0 || index >= static_cast<int>(m_texts.size())) return none;
  CString& text = m_texts[static_cast<std::size_t>(index)];
  if (!text.IsEmpty()) return text;
  auto* list = static_cast<CShellListCtr*>(m_pParent->GetListWindow());
  CString fields[5];
  for (int k = 0; k < 5; ++k)
    if (m_columns[k] >= 0) fields[k] = TrimmedRight(list->CellText(index, m_columns[k]).Left(255));
  // A file the list shows without its extension is named with it.
  if (!fields[1].IsEmpty() && fields[0].Find(L'.') < 0) fields[0] = m_pParent->GetItemFileName(index);
  text = fields[0];
  for (int k = 1; k < 5; ++k) text += L"\n" + fields[k];
  if (built) *built = true;
  return text;
}

CDwgPreview* CThumbDlg::SharedPreview(CWnd* owner) {
  if (!m_pPreview) {
    m_pPreview = std::make_unique<CDwgPreview>(owner);
    m_pPreview->SetInvert(0, nullptr);
  }
  return m_pPreview.get();
}

BOOL CThumbDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_FileInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));

  m_nView = 1;
  m_bMaximise = false;
  CTvxRegKey key;
  if (key.Open(Tvx_FileSettingsKey(), 0)) {
    m_nView = key.GetDword(L"ThumbnailMode", 1) == 0 ? 0 : 1;
    const RECT r{static_cast<LONG>(static_cast<int>(key.GetDword(L"ThumbnailDlgLeft", static_cast<DWORD>(-1)))),
                 static_cast<LONG>(static_cast<int>(key.GetDword(L"ThumbnailDlgTop", static_cast<DWORD>(-1)))),
                 static_cast<LONG>(static_cast<int>(key.GetDword(L"ThumbnailDlgRight", static_cast<DWORD>(-1)))),
                 static_cast<LONG>(static_cast<int>(key.GetDword(L"ThumbnailDlgBottom", static_cast<DWORD>(-1))))};
    if (r.left != -1 && r.top != -1 && r.right != -1 && r.bottom != -1) {
      Place().rect = r;
      Place().set = true;
    }
    m_bMaximise = key.GetDword(L"ThumbnailDlgStyle", 0) == 1;
    key.Close();
  }

  if (CMenu* system = GetSystemMenu(FALSE)) {
    system->InsertMenu(0, MF_BYPOSITION | MF_STRING, kCmdCompact, L"縮小表示(&1)");
    system->InsertMenu(1, MF_BYPOSITION | MF_STRING, kCmdDetailed, L"詳細表示(&2)");
    system->InsertMenu(2, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  }
  m_hSmallIcon =
      static_cast<HICON>(LoadImageW(Tvx_FileInstance(), MAKEINTRESOURCE(182), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  m_hFolderIcon =
      static_cast<HICON>(LoadImageW(Tvx_FileInstance(), MAKEINTRESOURCE(183), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  if (m_hSmallIcon) SetIcon(m_hSmallIcon, FALSE);

  // The list's columns by their headings, in either width of kana.
  CListCtrl* list = m_pParent ? m_pParent->GetListWindow() : nullptr;
  if (list && list->GetSafeHwnd()) {
    const TCHAR* const names[5][2] = {
        {L"名前", nullptr}, {L"サイズ", L"ｻｲｽﾞ"}, {L"更新日時", nullptr}, {L"用紙サイズ", L"用紙ｻｲｽﾞ"}, {L"備考", nullptr}};
    if (CHeaderCtrl* header = list->GetHeaderCtrl()) {
      for (int i = 0; i < header->GetItemCount(); ++i) {
        TCHAR buffer[256] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 255;
        if (!header->GetItem(i, &item)) continue;
        CString heading = TrimmedRight(buffer);
        for (int k = 0; k < 5; ++k) {
          if (heading == names[k][0] || (names[k][1] && heading == names[k][1])) {
            if (m_columns[k] < 0) m_columns[k] = i;
            break;
          }
        }
      }
    }
    m_nItemCount = list->GetItemCount();
  }

  for (int v = 0; v < 2; ++v) {
    m_lists[v].SubclassDlgItem(v == 0 ? kCompact : kDetailed, this);
    SIZE tile = Tvx_ThumbTileSize(v, g_tvxDpi);
    m_lists[v].Setup(this, v, tile.cx, tile.cy);
    m_lists[v].ShowWindow(v == m_nView ? SW_SHOW : SW_HIDE);
    for (int i = 0; i < m_nItemCount; ++i) m_lists[v].AddString(L"");
  }
  m_texts.assign(static_cast<std::size_t>(m_nItemCount), CString());
  SetViewMode(m_nView);
  if (m_nItemCount > 0) {
    m_nSelection = 0;
    CurrentList().SetCurSel(0);
  }

  RECT now{};
  GetWindowRect(&now);
  m_minSize = SIZE{now.right - now.left, now.bottom - now.top};
  if (Place().set) {
    const RECT& r = Place().rect;
    MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
  ShowWindow(m_bMaximise ? SW_SHOWMAXIMIZED : SW_SHOW);
  m_bInitialising = false;
  return FALSE;
}

void CThumbDlg::SetViewMode(int view) {
  if (view != 0 && view != 1) return;
  if (m_lists[m_nView].GetSafeHwnd()) {
    int current = m_lists[m_nView].GetCurSel();
    if (current >= 0) m_nSelection = current;
  }
  m_nView = view;
  if (!m_lists[view].GetSafeHwnd() || !m_lists[1 - view].GetSafeHwnd()) return;
  m_lists[view].ShowWindow(SW_SHOW);
  m_lists[1 - view].ShowWindow(SW_HIDE);
  m_lists[view].SetFocus();
  m_lists[view].SetCurSel(m_nSelection);
}

void CThumbDlg::ShowTileName() {
  SetDlgItemText(kName, m_nSelection >= 0 ? Tvx_GetTextField(TileText(m_nSelection), 0, false, L'\n') : CString());
}

BOOL CThumbDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kCompact || id == kDetailed) {
    if (code == LBN_SELCHANGE) {
      m_nSelection = m_lists[id == kCompact ? 0 : 1].GetCurSel();
      ShowTileName();
      return TRUE;
    }
    if (code == LBN_DBLCLK) {
      PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      return TRUE;
    }
  }
  if (id == kSwitch && code == BN_CLICKED) {
    SetViewMode(1 - m_nView);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CThumbDlg::OnSysCommand(UINT id, LPARAM l) {
  if (id == kCmdCompact || id == kCmdDetailed) {
    SetViewMode(id == kCmdCompact ? 0 : 1);
    return;
  }
  CDialog::OnSysCommand(id, l);
}

void CThumbDlg::KeepRect() {
  GetWindowRect(&Place().rect);
  Place().set = true;
}

void CThumbDlg::OnOK() {
  KeepRect();
  const int selected = CurrentList().GetSafeHwnd() ? CurrentList().GetCurSel() : -1;
  if (selected < 0 || selected >= m_nItemCount) return;
  m_strResult = Tvx_GetTextField(TileText(selected), 0, false, L'\n');
  CDialog::OnOK();
}

void CThumbDlg::OnCancel() {
  KeepRect();
  m_strResult.Empty();
  CDialog::OnCancel();
}

void CThumbDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  CWnd* compact = GetDlgItem(kCompact);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  if (!compact || !cancel) return;
  RECT r{};
  compact->GetWindowRect(&r);
  ScreenToClient(&r);
  const int m = r.top;
  RECT c{};
  cancel->GetWindowRect(&c);
  const int bw = c.right - c.left, bh = c.bottom - c.top;
  RECT client{};
  GetClientRect(&client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  const int row = h - bh - m;
  int x = w - 3 * bw - 3 * m;
  for (UINT id : {kSwitch, static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) {
    if (CWnd* button = GetDlgItem(id)) {
      button->MoveWindow(x, row, bw, bh, TRUE);
      button->Invalidate();
    }
    x += bw + m;
  }
  if (CWnd* name = GetDlgItem(kName)) name->MoveWindow(m, row, w - 3 * bw - 5 * m, bh, TRUE);
  for (UINT id : {kCompact, kDetailed, kLoading})
    if (CWnd* pane = GetDlgItem(id)) pane->MoveWindow(m, m, w - 2 * m, h - bh - 3 * m, TRUE);
}

void CThumbDlg::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  if (m_bInitialising || !mmi) {
    CDialog::OnGetMinMaxInfo(mmi);
    return;
  }
  if (m_minSize.cx > 0) mmi->ptMinTrackSize.x = m_minSize.cx;
  if (m_minSize.cy > 0) mmi->ptMinTrackSize.y = m_minSize.cy;
}

void CThumbDlg::OnDestroy() {
  CTvxRegKey key;
  if (key.Open(Tvx_FileSettingsKey(), 1)) {
    key.SetDword(L"ThumbnailMode", static_cast<DWORD>(m_nView));
    const RECT& r = Place().rect;
    key.SetDword(L"ThumbnailDlgLeft", static_cast<DWORD>(r.left));
    key.SetDword(L"ThumbnailDlgRight", static_cast<DWORD>(r.right));
    key.SetDword(L"ThumbnailDlgTop", static_cast<DWORD>(r.top));
    key.SetDword(L"ThumbnailDlgBottom", static_cast<DWORD>(r.bottom));
    key.SetDword(L"ThumbnailDlgStyle", (GetStyle() & WS_MAXIMIZE) ? 1u : 0u);
  }
  if (m_hSmallIcon) DestroyIcon(m_hSmallIcon);
  if (m_hFolderIcon) DestroyIcon(m_hFolderIcon);
  m_hSmallIcon = m_hFolderIcon = nullptr;
  m_pPreview.reset();
  CDialog::OnDestroy();
}

// ---- The open and save dialog's button ---------------------------------------------------------

void CNewFileDialog::OnThumbnails() {
  CString chosen;
  {
    CAcModuleResourceOverride resources(Tvx_FileInstance());
    CThumbDlg dialog(this);
    if (dialog.DoModal() == IDOK) chosen = dialog.GetResult();
  }
  if (chosen.IsEmpty()) return;
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    if (GetItemFileName(i).CompareNoCase(chosen) != 0) continue;
    SetDlgItemText(kRemarks, L"");
    OpenItem(i);
    return;
  }
}
