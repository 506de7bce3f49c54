#include "tvx_sldlst.h"

#include "CTvxDialog.h"

namespace {

constexpr int kNameBand = 16;  // the item's name below its picture

struct ThumbSize {
  int width, height;
};
constexpr ThumbSize kThumbSizes[] = {{320, 220}, {192, 140}, {128, 100}, {64, 58}};

bool FileExists(const CString& path) {
  DWORD attr = GetFileAttributes(path);
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\x3000';
}

}  // namespace

CSldLst::~CSldLst() {
  FreeSlides();
  if (m_hNoSlideIcon) DestroyIcon(m_hNoSlideIcon);
}

void CSldLst::FreeSlides() {
  m_slides.clear();
}

int CSldLst::FillFromFolder(const TCHAR* folder) {
  CString dir = folder ? folder : L"";
  while (!dir.IsEmpty() && dir[dir.GetLength() - 1] == L'\\') dir.Delete(dir.GetLength() - 1);
  m_strFolder = dir + L"\\";
  FreeSlides();
  ResetContent();

  WIN32_FIND_DATA fd{};
  HANDLE find = FindFirstFile(m_strFolder + L"*.dwg", &fd);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      CString name = fd.cFileName;
      if (!FileExists(m_strFolder + name)) continue;
      int dot = name.ReverseFind(L'.');
      // The pattern also finds longer extensions (".dwgx"), and blank names are no drawings.
      if (dot < 0 || name.Mid(dot).CompareNoCase(L".dwg") != 0) continue;
      CString stem = name.Left(dot);
      int b = 0, e = stem.GetLength();
      while (b < e && IsBlank(stem[b])) ++b;
      while (e > b && IsBlank(stem[e - 1])) --e;
      if (b == e) continue;
      AddString(name);
    } while (FindNextFile(find, &fd));
    FindClose(find);
  }
  int n = GetCount();
  for (int i = 0; i < n; ++i) m_slides.push_back(std::make_unique<CSlide>());
  return 1;
}

void CSldLst::SetThumbSize(int index) {
  m_nSizeIndex = std::max(0, std::min(3, index));
  m_nColumnWidth = kThumbSizes[m_nSizeIndex].width;
  m_nItemHeight = kThumbSizes[m_nSizeIndex].height;
  SendMessage(LB_SETITEMHEIGHT, 0, m_nItemHeight);
  SendMessage(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(m_nColumnWidth), 0);
  Invalidate(FALSE);
}

void CSldLst::SelectByPath(CSldLst& list, const TCHAR* path) {
  CString full = path ? path : L"";
  CString upper = full, folder = list.m_strFolder;
  upper.MakeUpper();
  folder.MakeUpper();
  int found = -1;
  if (!folder.IsEmpty() && upper.Left(folder.GetLength()) == folder) {
    CString rest = full.Mid(folder.GetLength());
    if (!rest.IsEmpty() && rest[0] == L'\\') rest = rest.Mid(1);
    int n = list.GetCount();
    for (int i = 0; i < n && found < 0; ++i) {
      CString text;
      list.GetText(i, text);
      if (text.CompareNoCase(rest) == 0) found = i;
    }
  }
  list.SetCurSel(found);
}

void CSldLst::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (mis && m_nItemHeight >= 9 && m_nItemHeight <= 49) mis->itemHeight = static_cast<UINT>(m_nItemHeight);
}

void CSldLst::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis || !m_pOwner || m_pOwner->m_bSettingUp) return;
  if (static_cast<int>(dis->itemID) < 0 || dis->itemID >= m_slides.size()) {
    CListBox::DrawItem(dis);
    return;
  }
  CSlide& slide = *m_slides[dis->itemID];
  CString text;
  GetText(static_cast<int>(dis->itemID), text);

  int state = 0;  // 0 no slide, 1 slide loaded, 2 the slide is unreadable but the drawing exists
  if (slide.m_hContent) {
    state = 1;
  } else {
    CString upper = text;
    upper.MakeUpper();
    int at = upper.Find(L".DWG");
    if (at >= 0) {
      CString sld;
      sld.Format(L"%s%s.sld", static_cast<LPCWSTR>(m_strFolder), static_cast<LPCWSTR>(text.Left(at)));
      if (FileExists(sld)) {
        CString error;
        if (slide.Load(sld, error))
          state = 1;
        else
          state = FileExists(m_strFolder + text) ? 2 : 0;
      }
    }
  }

  CDC* dc = CDC::FromHandle(dis->hDC);
  COLORREF fore, back;
  if (dis->itemState & (ODS_DISABLED | ODS_GRAYED)) {
    fore = GetSysColor(COLOR_GRAYTEXT);
    back = GetSysColor(COLOR_INACTIVEBORDER);
  } else if (dis->itemState & ODS_SELECTED) {
    fore = GetSysColor(COLOR_HIGHLIGHTTEXT);
    back = GetSysColor(COLOR_HIGHLIGHT);
  } else {
    fore = GetSysColor(COLOR_WINDOWTEXT);
    back = GetSysColor(COLOR_WINDOW);
  }
  CRect rc(dis->rcItem);
  dc->FillSolidRect(&rc, back);
  if (dis->itemState & ODS_FOCUS) dc->DrawFocusRect(&rc);

  int drawn = 0;
  if (state == 1) {
    CRect picture = rc;
    picture.DeflateRect(2, 2);
    picture.bottom -= kNameBand;
    drawn = slide.Draw(dc, picture, TRUE);
  }
  if (state == 2 || drawn == 0) {
    if (!m_hNoSlideIcon) m_hNoSlideIcon = Tvx_LoadIcon(m_nNoSlideIconId, 0, 0);
    if (m_hNoSlideIcon)
      dc->DrawIcon(rc.left + (rc.Width() - 32) / 2, rc.top + (rc.Height() - 48) / 2, m_hNoSlideIcon);
  }

  int dot = text.ReverseFind(L'.');
  CString name = dot >= 0 ? text.Left(dot) : text;
  CRect band(rc.left, rc.bottom - kNameBand, rc.right, rc.bottom);
  HGDIOBJ oldFont = dc->SelectObject(GetStockObject(DEFAULT_GUI_FONT));
  int oldMode = dc->SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc->SetTextColor(fore);
  dc->DrawText(name, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
}

CSlideView::~CSlideView() {
  m_slide.Clear();
}

void CSlideView::SetDwgFile(const TCHAR* path) {
  m_slide.Clear();
  m_bSlide = FALSE;
  CString p = path ? path : L"";
  int n = p.GetLength();
  if (n >= 5 && p.Right(4).CompareNoCase(L".dwg") == 0) {
    CString sld = p.Left(n - 4) + L".sld";
    if (FileExists(sld)) {
      CString error;
      m_slide.Load(sld, error);
      m_bSlide = TRUE;
    }
  }
  if (m_hWnd && ::IsWindow(m_hWnd)) Invalidate();
}

void CSlideView::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect rc(dis->rcItem);
  dc->FillSolidRect(&rc, RGB(255, 255, 255));
  if (m_bSlide) m_slide.Draw(dc, rc, TRUE);
}
