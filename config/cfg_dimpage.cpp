// The dimension page and its colour control.
#include "cfg_module.h"
#include "cfg_pages.h"
#include "cfg_sheet.h"
#include "cfg_util.h"
#include "dimtol_cfg.h"
#include "ed/graphics.h"
#include "tvx_symtab.h"
#include "tvx_statics.h"
#include "weld_dialog.h"

// Grid row r shows line-type entry kTvxDimPageEntries[r], so rows 1 and 2 are entries 6 and 7.
// LoadPage and SavePage both go by this order, and RefreshRowStates singles out rows 1 and 2 by
// number, so a reordering affects all three.
const int kTvxDimPageEntries[4] = {4, 6, 7, 5};

namespace {

// Width before DPI scaling. The click test and the painting both scale it, which keeps the
// clickable area equal to the drawn one.
constexpr int kSwatch = 18;

bool IsDimensionFromTx(const CString& lineType, const CString& file) {
  return lineType.CompareNoCase(L"DIMENSION") == 0 && file.CompareNoCase(L"TX.LIN") == 0;
}

}  // namespace

// ---- the colour control ----

CString Tvx_ColorSelLabel(int v) {
  // A negative value is the bitwise complement of a colour that is kept but unspecified: 7 becomes
  // -8 and ~(-8) gives 7 again. Colour 0 becomes -1, a mark that plain negation could not give it.
  const int colour = v < 0 ? ~v : v;
  CString label;
  if (colour == 0)
    label = L"BYBLOCK";
  else if (colour == 256)
    label = L"BYLAYER";
  else
    label.Format(L"%d", colour);
  if (v < 0) label += L"(無指定)";
  return label;
}

// A click on the swatch switches between specified and unspecified; a click to its right asks for
// a colour, but only when one is specified. With a swatch of 18, x = 18 still switches and x = 19
// asks.
int Tvx_ColorSelClick(int v, int x, int swatch, bool* askColour) {
  if (askColour) *askColour = false;
  if (x > swatch) {
    if (v >= 0 && askColour) *askColour = true;
    return v;
  }
  return ~v;
}

void CColorSelStatic::SetColor(int v) {
  m_nColor = v;
  // OnPaint draws the label from m_nColor, so the control's own text is kept empty.
  SetWindowText(L"");
}

void CColorSelStatic::OnLButtonDown(UINT flags, CPoint pt) {
  CStatic::OnLButtonDown(flags, pt);
  bool ask = false;
  const int next = Tvx_ColorSelClick(m_nColor, pt.x, g_tvxDpi.Scale(kSwatch), &ask);
  if (ask) {
    resbuf* args = acutBuildList(RTSTR, L"acad_colordlg", RTSHORT, m_nColor, 0);
    resbuf* result = nullptr;
    // The colour changes only when the dialog hands back a short; after a cancel m_nColor stays as
    // it was.
    if (acedInvoke(args, &result) == RTNORM && result && result->restype == RTSHORT) m_nColor = result->resval.rint;
    acutRelRb(args);
    if (result) acutRelRb(result);
  } else {
    m_nColor = next;
  }
  Invalidate();
  if (CWnd* parent = GetParent()) parent->Invalidate();
}

void CColorSelStatic::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  const int swatchWidth = g_tvxDpi.Scale(kSwatch);
  CRect swatch(client.left, client.top, client.left + swatchWidth, client.bottom);
  const bool specified = m_nColor >= 0;
  const int colour = specified ? m_nColor : ~m_nColor;
  // Only 1 to 255 are looked up as colours; 0 (BYBLOCK) and 256 (BYLAYER) get a white swatch.
  if (colour >= 1 && colour <= 255) {
    dc.FillSolidRect(&swatch, static_cast<COLORREF>(acedGetRGB(colour)));
  } else {
    dc.FillSolidRect(&swatch, RGB(255, 255, 255));
  }
  if (!specified) {
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc.SelectObject(&white);
    // An unspecified colour is faded by drawing white over every second pixel row, so it can still
    // be recognised.
    for (int y = swatch.top; y < swatch.bottom; y += 2) {
      dc.MoveTo(swatch.left, y);
      dc.LineTo(swatch.right, y);
    }
    // The old pen goes back in before the white one is destroyed at the end of this block, since a
    // selected pen must not be deleted.
    dc.SelectObject(old);
  }
  dc.DrawEdge(&swatch, specified ? EDGE_RAISED : EDGE_SUNKEN, BF_RECT);
  const bool grey = !specified || !IsWindowEnabled();
  dc.SetTextColor(GetSysColor(grey ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  dc.SetBkMode(TRANSPARENT);
  CRect text(client.left + g_tvxDpi.Scale(20), client.top - g_tvxDpi.Scale(2), client.right,
             client.bottom + g_tvxDpi.Scale(2));
  if (CWnd* parent = GetParent())
    if (CFont* font = parent->GetFont()) dc.SelectObject(font);
  dc.DrawText(Tvx_ColorSelLabel(m_nColor), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

// ---- the page ----

CDimSheet::CDimSheet(CWnd* parent) : CTabLineSheetDialog(nullptr, IDD, parent) {
  m_nKind = kKindDim;
}

void CDimSheet::DoDataExchange(CDataExchange* dx) {
  CTabLineSheetDialog::DoDataExchange(dx);
  DDX_Control(dx, 8256, m_colNotScale);
  DDX_Control(dx, 8258, m_colFixed);
}

CDimSheet::~CDimSheet() {
  // The bitmaps are loaded without LR_SHARED, so the page owns them and has to delete them.
  for (HBITMAP& b : m_heightMarks)
    if (b) DeleteObject(b), b = nullptr;
}

BOOL CDimSheet::OnInitDialog() {
  CTabLineSheetDialog::OnInitDialog();
  m_dlgFont.Detach();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  if (m_pRowFont) m_grid.SetFont(m_pRowFont, FALSE);
  m_grid.SetItemHeight(0, static_cast<UINT>(m_nRowHeight));
  HINSTANCE inst = Tvx_CfgInstance();
  Tvx_CfgRegisterPictures();
  for (int i = 0; i < 2; ++i) {
    // A mark that is already loaded is kept, since overwriting its handle would leak the bitmap.
    if (m_heightMarks[i]) continue;
    LPCWSTR name = MAKEINTRESOURCE(229 + i);
    m_heightMarks[i] = static_cast<HBITMAP>(LoadImageW(inst, name, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    // Second try without the colour mapping. If this fails too, the slot stays null and
    // PaintHeightMarks passes over it.
    if (!m_heightMarks[i]) m_heightMarks[i] = static_cast<HBITMAP>(LoadImageW(inst, name, IMAGE_BITMAP, 0, 0, 0));
  }
  return TRUE;
}

LRESULT CDimSheet::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The base paints first; marks drawn before it could be covered by its painting.
  LRESULT result = CTabLineSheetDialog::WindowProc(msg, wParam, lParam);
  if (msg == WM_PAINT) PaintHeightMarks();
  return result;
}

// Drawn before the label of the first field, level with each field, white left out.
void CDimSheet::PaintHeightMarks() {
  CWnd* label = GetDlgItem(8251);
  if (!label) return;
  CRect labelRect;
  label->GetWindowRect(&labelRect);
  ScreenToClient(&labelRect);
  // By now the base has handled WM_PAINT, so the drawing goes through GetDC and is not tied to the
  // update region.
  HDC dc = ::GetDC(m_hWnd);
  HDC source = CreateCompatibleDC(dc);
  for (int i = 0; i < 2; ++i) {
    CWnd* edit = GetDlgItem(8151 + i);
    BITMAP bm{};
    // A missing field or bitmap drops only its own mark.
    if (!edit || !m_heightMarks[i] || !GetObjectW(m_heightMarks[i], sizeof bm, &bm)) continue;
    CRect editRect;
    edit->GetWindowRect(&editRect);
    ScreenToClient(&editRect);
    int x = labelRect.left - bm.bmWidth - g_tvxDpi.Scale(2);
    // Centres the mark by the height of the first label and moves it 3 pixels down: a label of 16
    // and a bitmap of 12 give 2 + 3 = 5 below the field's top.
    int y = editRect.top + (labelRect.Height() - bm.bmHeight) / 2 + 3;
    HGDIOBJ old = SelectObject(source, m_heightMarks[i]);
    TransparentBlt(dc, x, y, bm.bmWidth, bm.bmHeight, source, 0, 0, bm.bmWidth, bm.bmHeight, RGB(255, 255, 255));
    // Takes the bitmap out of the DC again, so that the DC and later the bitmap can be deleted.
    SelectObject(source, old);
  }
  DeleteDC(source);
  ::ReleaseDC(m_hWnd, dc);
}

void CDimSheet::EnableItems(std::initializer_list<int> ids, BOOL on) {
  for (int id : ids)
    if (CWnd* w = GetDlgItem(id)) {
      w->EnableWindow(on);
      w->Invalidate();
    }
}

void CDimSheet::LoadPage() {
  CTabLineSheetDialog::LoadPage();
  const CCfgSettings& m = *m_pModel;
  SetDlgItemText(8151, m.m_strDimTfac);
  SetDlgItemText(8152, m.m_strDimTfacPlMi);
  CheckDlgButton(8001, m.m_nUseDimStyle == 1 ? BST_CHECKED : BST_UNCHECKED);
  EnableItems({8252}, m.m_nUseDimStyle == 1);
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(8201))) {
    combo->ResetContent();
    for (CString name : Tvx_DimStyleNames(acdbHostApplicationServices()->workingDatabase())) {
      name.MakeUpper();
      combo->AddString(name);
    }
    combo->SetCurSel(0);
    // Compares without case, because the list was filled with upper-case names while the setting
    // may be spelled otherwise. The loop stops at the first match.
    int found = -1;
    for (int i = 0; i < combo->GetCount() && found < 0; ++i) {
      CString item;
      combo->GetLBText(i, item);
      if (item.CompareNoCase(m.m_strCurDimStyle) == 0) found = i;
    }
    if (found >= 0)
      combo->SetCurSel(found);
    else
      combo->SetWindowText(m.m_strCurDimStyle);
    combo->EnableWindow(m.m_nUseDimStyle != 0);
  }
  // The time text doubles as the switch: an empty text or "0" reads as off, and SavePage stores an
  // empty text when the box is cleared.
  const bool tip = _wtof(m.m_strScTime) > 0;
  CheckDlgButton(8002, tip ? BST_CHECKED : BST_UNCHECKED);
  EnableItems({8253, 8254, 8153}, tip);
  SetDlgItemText(8153, m.m_strScTime);
  CheckDlgButton(8003, m.m_nUseArcDim ? BST_CHECKED : BST_UNCHECKED);
  const bool notScale = m.m_nUseNotScaleDim == 1;
  CheckDlgButton(8004, notScale ? BST_CHECKED : BST_UNCHECKED);
  m_colNotScale.SetColor(m.m_nNotScaleDimColor);
  m_colFixed.SetColor(m.m_nGisyakuDimColor);
  EnableItems({8255, 8256, 8257, 8258}, notScale);
  for (int entry : kTvxDimPageEntries) AddRow(m.m_arrLineTypes[entry]);
  // Mode 0 selects 8051 and any other value 8052. SavePage writes only 0 or 1, so a stored 2 comes
  // back as 1.
  CheckDlgButton(8051, m.m_nArrowChangeMode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(8052, m.m_nArrowChangeMode == 0 ? BST_UNCHECKED : BST_CHECKED);
  // Comes after the rows and check boxes are set, because the row states are worked out from them.
  RefreshRowStates(-1);
  Invalidate();
}

void CDimSheet::SavePage() {
  CTabLineSheetDialog::SavePage();
  CCfgSettings& m = *m_pModel;
  // Rows go back to the entries they were loaded from; the count check covers a grid with fewer
  // than four rows.
  for (int r = 0; r < 4 && r < m_grid.GetCount(); ++r) m_grid.GetText(r, m.m_arrLineTypes[kTvxDimPageEntries[r]]);
  GetDlgItemText(8151, m.m_strDimTfac);
  GetDlgItemText(8152, m.m_strDimTfacPlMi);
  m.m_nUseArcDim = IsDlgButtonChecked(8003) == BST_CHECKED ? 1 : 0;
  m.m_nUseDimStyle = IsDlgButtonChecked(8001) == BST_CHECKED ? 1 : 0;
  GetDlgItemText(8201, m.m_strCurDimStyle);
  if (IsDlgButtonChecked(8002) == BST_CHECKED)
    GetDlgItemText(8153, m.m_strScTime);
  else
    m.m_strScTime.Empty();
  m.m_nUseNotScaleDim = NotScaleOn() ? 1 : 0;
  m.m_nNotScaleDimColor = m_colNotScale.GetColor();
  m.m_nGisyakuDimColor = m_colFixed.GetColor();
  m.m_nArrowChangeMode = IsDlgButtonChecked(8051) == BST_CHECKED ? 0 : 1;
}

void CDimSheet::RefreshRowStates(int row) {
  CTabLineSheetDialog::RefreshRowStates(row);
  // Copied because the base calls in the loop may change both members; the range is put back at
  // the end.
  const int first = m_nRefreshFirst, end = m_nRefreshEnd;
  const bool notScale = NotScaleOn();
  for (int r = first; r < end; ++r) {
    if (r == 1 || r == 2) {
      // While the not-to-scale option is off, all ten columns of these rows are flagged. When it
      // is on, the flags are cleared and the base runs for the row again to set its own.
      for (int c = 0; c < 10; ++c) m_grid.SetCellFlag(r, c, !notScale);
      if (!notScale) continue;
      CTabLineSheetDialog::RefreshRowStates(r);
    }
    // Column 1 is flagged when it reads DIMENSION and column 4 reads TX.LIN, in any case. The
    // layer half repeats the test with columns 6 and 9.
    m_grid.SetCellFlag(r, 1, IsDimensionFromTx(m_grid.GetCellText(r, 1), m_grid.GetCellText(r, 4)));
    // The row's own layer decides: a layer-less row keeps its layer columns locked by the base.
    CString layer = m_grid.GetCellText(r, 5);
    layer.TrimRight();
    if (!layer.IsEmpty())
      m_grid.SetCellFlag(r, 6, IsDimensionFromTx(m_grid.GetCellText(r, 6), m_grid.GetCellText(r, 9)));
  }
  m_nRefreshFirst = first;
  m_nRefreshEnd = end;
  m_grid.Invalidate(FALSE);
}

BOOL CDimSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case 8001:
        EnableItems({8252, 8201}, IsDlgButtonChecked(8001) == BST_CHECKED);
        return TRUE;
      case 8002:
        EnableItems({8253, 8254, 8153}, IsDlgButtonChecked(8002) == BST_CHECKED);
        return TRUE;
      case 8004:
        // Rows 1 and 2 depend on this box, so the grid is refreshed along with the colour
        // controls.
        RefreshRowStates(-1);
        EnableItems({8255, 8256, 8257, 8258}, NotScaleOn());
        return TRUE;
      case 8101:
        // The leading period picks the host's built-in command even if DDIM has been redefined.
        // Without a sheet the click is consumed and does nothing.
        if (m_pSheet) m_pSheet->CloseForCommand(L".DDIM");
        return TRUE;
      case 8102:
        // Passes the state of the check box as it is now, since the model gets it only in
        // SavePage.
        Tvx_RunWeldSettings(&m_pModel->m_weld, NotScaleOn() ? 1 : 0, this);
        return TRUE;
      case 8103:
        Tvx_RunDimTolConfig(m_hWnd);
        return TRUE;
      default:
        break;
    }
  }
  return CTabLineSheetDialog::OnCommand(wParam, lParam);
}
