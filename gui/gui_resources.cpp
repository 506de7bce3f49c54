// The help menu, the resource modules, the help topics, the theme colour and the colour table.
#include "gui_resources.h"

#include <algorithm>

#include "cmddlg.h"
#include "ed/graphics.h"
#include "gui_app.h"
#include "tvx_imagesources.h"
#include "tvx_pictures.h"
#include "tvx_regkey.h"

namespace {

constexpr UINT kHelpBitmap = 560;
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;

CMyResource* g_pResource = nullptr;
COLORREF g_colors[256] = {};

bool FileExists(const CString& path) {
  WIN32_FIND_DATAW data{};
  HANDLE h = FindFirstFileW(path, &data);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return true;
}

CString FindOnSearchPath(const TCHAR* name) {
  TCHAR found[512] = L"";
  if (acedFindFile(name, found, 512) != RTNORM) return CString();
  return found;
}

}  // namespace

// ---- help menu ----

CMyMenu::~CMyMenu() {
  m_texts.RemoveAll();
  if (m_bitmap) DeleteObject(m_bitmap);
  m_bitmap = nullptr;
  DestroyMenu();
}

BOOL CMyMenu::BuildHelpMenu() {
  if (!m_bitmap) {
    m_bitmap = static_cast<HBITMAP>(
        LoadImageW(Tvx_GuiInstance(), MAKEINTRESOURCE(kHelpBitmap), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  }
  if (!m_hMenu) {
    if (!CreatePopupMenu()) return 0;
    m_texts.RemoveAll();
    m_texts.Add(L"目次");
    m_nItems = 1;
    // Item data: 1 + the index of the item's text.
    AppendMenu(MF_OWNERDRAW, kFirstId, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(2)));
  }
  return m_bitmap != nullptr;
}

void CMyMenu::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (!mis) return;
  mis->itemWidth = kItemWidth;
  mis->itemHeight = kItemHeight;
}

void CMyMenu::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis) return;
  long data = static_cast<long>(dis->itemData);
  if (dis->itemID < kFirstId || dis->itemID > kLastId || data <= 0) {
    CMenu::DrawItem(dis);
    return;
  }
  int state = (dis->itemState & (ODS_DISABLED | ODS_GRAYED)) ? 0 : (dis->itemState & ODS_SELECTED) ? 2 : 1;
  CRect item(dis->rcItem);
  CDC* target = CDC::FromHandle(dis->hDC);
  CDC mem;
  mem.CreateCompatibleDC(target);
  CBitmap canvas;
  canvas.CreateCompatibleBitmap(target, item.Width(), item.Height());
  CBitmap* oldCanvas = mem.SelectObject(&canvas);
  CRect local(0, 0, item.Width(), item.Height());
  mem.FillSolidRect(&local, GetSysColor(COLOR_MENU));
  if (state == 2) {
    CRect lit(24, 0, local.right, local.bottom);
    mem.FillSolidRect(&lit, GetSysColor(COLOR_HIGHLIGHT));
    lit.DeflateRect(1, 0);
    DrawEdge(mem.GetSafeHdc(), &lit, BDR_RAISEDINNER, BF_RECT);
  }
  if (m_bitmap) {
    CDC strip;
    strip.CreateCompatibleDC(target);
    HGDIOBJ oldStrip = SelectObject(strip.GetSafeHdc(), m_bitmap);
    mem.BitBlt(4, (kItemHeight - kImageHeight) / 2, kImageWidth, kImageHeight, &strip,
               static_cast<int>(dis->itemID - kFirstId) * kImageWidth, 0, SRCCOPY);
    SelectObject(strip.GetSafeHdc(), oldStrip);
  }
  target->BitBlt(item.left, item.top, item.Width(), item.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldCanvas);
  static const int kTextColors[3] = {COLOR_GRAYTEXT, COLOR_WINDOWTEXT, COLOR_HIGHLIGHTTEXT};
  int oldMode = target->SetBkMode(TRANSPARENT);
  COLORREF oldColor = target->SetTextColor(GetSysColor(kTextColors[state]));
  CRect text(item.left + 28, item.top, item.right, item.bottom);
  target->DrawText(m_texts.GetAt(data - 1), &text, DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER);
  target->SetTextColor(oldColor);
  target->SetBkMode(oldMode);
}

// ---- resource modules ----

// The same search as the customisation module's image sources.
CMyResource::CMyResource() {
  TvxImageSources found;
  Tvx_FindImageSources(found);
  m_folder = found.folder;
  for (int i = 0; i < kPairs; ++i) {
    for (int j = 0; j < 2; ++j) {
      m_paths[i][j] = found.paths[i][j];
      m_modules[i][j] = found.modules[i][j];
    }
  }
  m_bLoaded = found.loaded;
}

CMyResource::~CMyResource() {
  for (int i = 0; i < kPairs; ++i) {
    for (int j = 0; j < 2; ++j) {
      m_paths[i][j].Empty();
      m_modules[i][j] = nullptr;
    }
  }
}

CMyResource* Tvx_GetResource() {
  return g_pResource;
}

void Tvx_CreateResource() {
  // The module's own pictures: the help menu's item strip and the tool box's icons.
  HINSTANCE inst = Tvx_GuiInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  std::string folder = tvx_install_dir() + "/Resource/";
  tvx_register_bitmap_file(module, kHelpBitmap, folder + "TVXHELP.BMP");
  tvx_register_icon_file(module, 261, folder + "TVXBOXL.ICO");
  tvx_register_icon_file(module, 262, folder + "TVXBOXR.ICO");
  // The command dialogs' title strips, buttons and pictures, and the command line bar's buttons.
  std::vector<TvxPictureFile> files = {{6152, "GUI/CMD6152.ICO"}, {6153, "GUI/CMD6153.ICO"},
                                       {263, "GUI/CMD263.ICO"},   {264, "GUI/CMD264.ICO"},
                                       {250, "GUI/CMD250.ICO"},   {251, "GUI/CMD251.ICO"}};
  for (UINT id = 6131; id <= 6136; ++id) files.push_back({id, "GUI/TITLE" + std::to_string(id) + ".BMP", true});
  for (UINT id = 140; id <= 142; ++id) {
    files.push_back({6000 + id, "GUI/PICT" + std::to_string(id) + ".BMP", true});
#ifdef TVX_GUI_TABBAR
    // The tab-bar variant names its pictures without the thousands as well.
    files.push_back({id, "GUI/PICT" + std::to_string(id) + ".BMP", true});
#endif
  }
#ifdef TVX_GUI_TABBAR
  files.push_back({152, "GUI/CMD6152.ICO"});
  files.push_back({153, "GUI/CMD6153.ICO"});
#endif
  // The command dialogs' tiles. The files carry the tool-box GUI's ids; the tab-bar GUI drops the
  // thousands.
  auto tile = [&](UINT id) {
#ifdef TVX_GUI_TABBAR
    const UINT own = id > 6000 ? id - 6000 : id;
#else
    const UINT own = id;
#endif
    files.push_back({own, "GUI/TILE" + std::to_string(id) + ".ICO"});
  };
  for (UINT id = 6148; id <= 6151; ++id) tile(id);
  for (UINT id = 6155; id <= 6156; ++id) tile(id);
  for (UINT id = 6160; id <= 6177; ++id) tile(id);
  for (UINT id = 6181; id <= 6200; ++id) tile(id);
  for (UINT id = 201; id <= 208; ++id) tile(id);
  for (UINT id = 211; id <= 216; ++id) tile(id);
  for (UINT id = 221; id <= 223; ++id) tile(id);
  for (UINT id = 231; id <= 246; ++id) tile(id);
  Tvx_RegisterPictureFiles(inst, files, module);
  if (!g_pResource) g_pResource = new CMyResource();
}

void Tvx_DeleteResource() {
  delete g_pResource;
  g_pResource = nullptr;
}

// ---- help topics ----

int Tvx_InitHelpTopics() {
  CLoadApp& app = Tvx_App();
  for (CString& entry : app.m_strHelpFiles) entry.Empty();
  CString found = FindOnSearchPath(L"TVXGUI.ARX");
  if (found.IsEmpty()) return 0;
  CString folder = found;
  folder.MakeUpper();
  int at = folder.Find(L"TVXGUI.ARX");
  if (at > 2) folder = folder.Left(at);
  if (FileExists(folder + L"Help.chm")) app.m_strHelpFiles[0] = folder + L"Help.chm";
  CString paperSizes = folder + L"CFG\\TX_PSIZE.DAT";
  if (FileExists(paperSizes)) {
    CTvxRegKey key;
    if (key.Open(L"Software\\VB and VBA Program Settings\\Dornel2019\\Paper Size", 1))
      key.SetString(L"UserPaperSize", paperSizes);
  }
  return 1;
}

// ---- colours ----

COLORREF Tvx_GetThemeBackColor() {
  resbuf rb{};
  int theme = 0;
  if (acedGetVar(L"COLORTHEME", &rb) == RTNORM) theme = rb.restype == RTSHORT ? rb.resval.rint : 0;
  return theme == 1 ? RGB(235, 235, 235) : RGB(95, 95, 95);
}

void Tvx_FillGuiColorTable() {
  for (int i = 0; i < 256; ++i) g_colors[i] = static_cast<COLORREF>(acedGetRGB(i));
}

COLORREF Tvx_GuiColor(int index) {
  return index >= 0 && index < 256 ? g_colors[index] : 0;
}

// ---- bitmaps ----

