#include "viewer_cell.h"

#include "viewer_fit.h"

namespace {

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

constexpr DWORD kLabelStyle = SS_CENTER | SS_CENTERIMAGE | SS_ENDELLIPSIS;

void RegisterTemplates() {
  HINSTANCE inst = ModuleInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : L"";
  if (!tvx_find_dialog(inst, CBlockView::IDD)) {
    TvxDlgTemplate t;
    t.id = CBlockView::IDD;
    t.style = WS_CHILD | DS_SETFONT | DS_CONTROL;
    t.cx = 115;
    t.cy = 115;
    t.items.push_back({CPreviewWindow::kLabelId, L"Static", L"", kLabelStyle, 1, 103, 113, 11});
    tvx_register_dialog(module, t);
  }
  if (!tvx_find_dialog(inst, CDragDlg::IDD)) {
    TvxDlgTemplate t;
    t.id = CDragDlg::IDD;
    t.style = WS_POPUP | DS_SETFONT;
    t.exStyle = WS_EX_TOPMOST | WS_EX_TRANSPARENT;
    t.cx = 117;
    t.cy = 90;
    t.items.push_back({CPreviewWindow::kLabelId, L"Static", L"", kLabelStyle, 1, 78, 115, 11});
    tvx_register_dialog(module, t);
  }
}

}  // namespace

// ---- shared ----

CPreviewWindow::CPreviewWindow(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_background(GetSysColor(COLOR_BTNFACE)), m_templateId(templateId) {
  RegisterTemplates();
  m_brush.CreateSolidBrush(m_background);
}

void CPreviewWindow::SetBackgroundColor(const AcCmColor& color) {
  m_color = color;
  m_background = RGB(color.red(), color.green(), color.blue());
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(m_background);
}

HBRUSH CPreviewWindow::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (HBRUSH own = CTvxColorControl::Reflect(wnd, dc, ctlColor)) return own;
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(m_background);
  return m_brush;
}

BOOL CPreviewWindow::OnEraseBkgnd(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  dc->FillRect(&rc, &m_brush);
  return TRUE;
}

BOOL CPreviewWindow::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, m_templateId, tvx_screen_dpi());
  m_label.SubclassDlgItem(kLabelId, this);
  if (m_preview) m_label.SetWindowText(m_preview->Name());
  LayoutLabel();
  return TRUE;
}

void CPreviewWindow::LayoutLabel() {
  if (!m_label.m_hWnd) return;
  CRect client, label;
  GetClientRect(&client);
  m_label.GetWindowRect(&label);
  m_label.MoveWindow(client.left + 1, client.bottom - label.Height(), client.Width() - 2, label.Height());
}

int CPreviewWindow::LabelTop() const {
  CRect client;
  GetClientRect(&client);
  if (!m_label.m_hWnd) return client.bottom;
  CRect label;
  m_label.GetWindowRect(&label);
  ScreenToClient(&label);
  return label.top;
}

AcGeMatrix3d CPreviewWindow::GetFitTransform() const {
  CRect client;
  GetClientRect(&client);
  return Tvx_PreviewFitTransform(m_preview, client, LabelTop());
}

void CPreviewWindow::OnPaint() {
  CPaintDC dc(this);
  if (!m_preview) return;
  CRect client;
  GetClientRect(&client);
  AcGeMatrix3d view = GetFitTransform();
  m_preview->Draw(&dc, view, m_color, static_cast<double>(LabelTop() - client.top));
}

// ---- cell ----

CBlockView::CBlockView(CWnd* parent) : CPreviewWindow(IDD, parent) {}

CBlockView::~CBlockView() {
  DeleteDragImages();
}

BOOL CBlockView::Create(CWnd* parent) {
  return CDialog::Create(IDD, parent);
}

CBlockViewHost* CBlockView::Host() const {
  return dynamic_cast<CBlockViewHost*>(GetParent());
}

void CBlockView::GetName(CString& name) const {
  name = m_preview ? m_preview->Name() : CString();
}

void CBlockView::SetSelected(bool selected) {
  m_selected = selected;
  m_label.SetHighlight(selected ? TRUE : FALSE);
  if (m_label.m_hWnd) m_label.Invalidate();
}

void CBlockView::Rename(const CString& name) {
  if (m_preview) m_preview->SetName(name);
  if (m_label.m_hWnd) m_label.SetWindowText(name);
}

void CBlockView::OnWindowPosChanged(WINDOWPOS* wp) {
  CDialog::OnWindowPosChanged(wp);
  LayoutLabel();
}

void CBlockView::OnLButtonDown(UINT flags, CPoint pt) {
  m_moved = false;
  m_ctrl = false;
  CBlockViewHost* host = Host();
  if (host && !host->IsUnifying()) {
    SetSelected(true);
    host->SetClickSelect(true);
    host->SelectCell(this);
  } else if (host && host->IsDragSelecting()) {
    if (GetKeyState(VK_CONTROL) < 0) {
      m_ctrl = true;
      host->SetClickSelect(false);
    }
    if (m_selected) {
      if (m_ctrl) SetSelected(false);
    } else {
      SetSelected(true);
      if (!m_ctrl) {
        host->SetClickSelect(true);
        host->SelectCell(this);
      }
    }
    SetCapture();
  }
  CDialog::OnLButtonDown(flags, pt);
}

void CBlockView::OnMouseMove(UINT flags, CPoint pt) {
  CDialog::OnMouseMove(flags, pt);
  CBlockViewHost* host = Host();
  if (!host || !host->IsDragSelecting() || GetCapture() != this) return;
  m_moved = true;
  CPoint screen = pt;
  ClientToScreen(&screen);
  if (m_dragImages.GetSize() == 0) CreateDragImages();
  MoveDragImages(screen.x, screen.y);
  host->HoverOnUnify(::WindowFromPoint(screen), static_cast<int>(m_dragImages.GetSize()));
}

void CBlockView::OnLButtonUp(UINT flags, CPoint pt) {
  CDialog::OnLButtonUp(flags, pt);
  CBlockViewHost* host = Host();
  if (!host || !host->IsDragSelecting()) return;
  if (!m_moved && !m_ctrl) {
    host->SetClickSelect(true);
    host->SelectCell(this);
  }
  if (GetCapture() == this) {
    CPoint screen = pt;
    ClientToScreen(&screen);
    host->DropOnUnify(::WindowFromPoint(screen), m_dragImages);
    DeleteDragImages();
    ReleaseCapture();
  }
}

void CBlockView::OnLButtonDblClk(UINT flags, CPoint pt) {
  CDialog::OnLButtonDblClk(flags, pt);
  CBlockViewHost* host = Host();
  if (!host || host->IsUnifying()) return;
  CString name;
  GetName(name);
  host->SetResultName(name);
  host->RunDefaultAction();
}

void CBlockView::CreateDragImages() {
  CBlockViewHost* host = Host();
  if (!host) return;
  CBlockPreviewArray selected;
  host->GetSelectedBlocks(selected);
  for (INT_PTR i = 0; i < selected.GetSize(); ++i) {
    auto* image = new CDragDlg(this);
    image->SetPreview(selected[i]);
    image->SetBackgroundColor(m_color);
    if (!image->Create(this)) {
      delete image;
      continue;
    }
    m_dragImages.Add(image);
    image->ShowWindow(SW_SHOWNA);
  }
}

void CBlockView::MoveDragImages(int x, int y) {
  int top = y, left = x;
  for (INT_PTR i = 0; i < m_dragImages.GetSize(); ++i) {
    CDragDlg* image = m_dragImages[i];
    CRect rc;
    image->GetWindowRect(&rc);
    if (i % 2 == 0) {
      left = x;
      top -= rc.Height();
    }
    image->SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    left += rc.Width();
  }
}

void CBlockView::DeleteDragImages() {
  for (INT_PTR i = 0; i < m_dragImages.GetSize(); ++i) {
    if (m_dragImages[i]->m_hWnd) m_dragImages[i]->DestroyWindow();
    delete m_dragImages[i];
  }
  m_dragImages.RemoveAll();
}

// ---- drag image ----

CDragDlg::CDragDlg(CWnd* parent) : CPreviewWindow(IDD, parent) {}

BOOL CDragDlg::Create(CWnd* parent) {
  return CDialog::Create(IDD, parent);
}

BOOL CDragDlg::OnInitDialog() {
  CPreviewWindow::OnInitDialog();
  ModifyStyleEx(0, WS_EX_LAYERED);
  ::SetLayeredWindowAttributes(m_hWnd, 0, static_cast<BYTE>(m_alpha), LWA_ALPHA);
  m_laidOut = true;
  return TRUE;
}

void CDragDlg::OnLButtonDown(UINT flags, CPoint pt) {
  CDialog::OnLButtonDown(flags, pt);
  DestroyWindow();
}
