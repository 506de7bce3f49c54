// Dialog description files shown as platform dialogs: the tiles laid out in rows and columns, each
// keyed tile a control named by its key, actions run from the controls' commands.
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "ed/dcl.h"
#include "mfc/afxwin.h"
#include "mfc/host_windows.h"
#include "mfc/wndimpl.h"

namespace {

constexpr UINT kFirstKeyed = 2000;
constexpr UINT kFirstPlain = 3000;
constexpr int kGap = 4;

std::vector<std::wstring>& Images() {
  static std::vector<std::wstring> images;
  return images;
}

int Number(const TvxDclTile& t, const wchar_t* name, int fallback) {
  std::wstring v = t.Attribute(name);
  if (v.empty()) return fallback;
  double d = std::wcstod(v.c_str(), nullptr);
  return d > 0 && d < 1000 ? static_cast<int>(d) : fallback;
}

class DclWindow;

}  // namespace

struct TvxDclHandle {
  TvxDclDialog def;
  CLIENTFUNC defaultAction = nullptr;
  int x = -1, y = -1;
  std::map<std::wstring, CLIENTFUNC> actions;
  std::map<std::wstring, UINT> ids;
  std::map<UINT, std::wstring> keys;
  std::set<std::wstring> editBoxes, cancels;
  std::map<std::wstring, std::wstring> values;
  std::map<std::wstring, bool> enabled;
  std::map<std::wstring, std::pair<int, int>> sizes;  // dialog units
  std::wstring focus;
  TvxDlgTemplate tpl;
  DclWindow* window = nullptr;
  bool done = false;
  int status = 0;
};

namespace {

class DclWindow : public CDialog {
 public:
  explicit DclWindow(TvxDclHandle* h) : h_(h) { SetTemplate(h->tpl); }

  BOOL OnInitDialog() override {
    BOOL rc = CDialog::OnInitDialog();
    for (const auto& [key, id] : h_->ids) {
      HWND c = ::GetDlgItem(m_hWnd, static_cast<int>(id));
      if (tvx::ui::WndRec* r = tvx::ui::Get(c)) r->name = key;
    }
    for (const auto& [key, value] : h_->values) Apply(key, value);
    for (const auto& [key, on] : h_->enabled)
      if (HWND c = Control(key)) ::EnableWindow(c, on);
    if (h_->x >= 0 && h_->y >= 0) ::SetWindowPos(m_hWnd, nullptr, h_->x, h_->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (HWND c = Control(h_->focus)) {
      ::SetFocus(c);
      return FALSE;
    }
    return rc;
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    auto it = h_->keys.find(LOWORD(wParam));
    if (HIWORD(wParam) != BN_CLICKED || it == h_->keys.end()) return CDialog::OnCommand(wParam, lParam);
    Choose(it->second);
    return TRUE;
  }

  void OnCancel() override {
    if (h_->ids.count(L"cancel")) {
      Choose(L"cancel");
      return;
    }
    CDialog::OnCancel();
  }
  void OnOK() override {
    if (h_->ids.count(L"accept")) Choose(L"accept");
  }

  HWND Control(const std::wstring& key) const {
    auto it = h_->ids.find(key);
    return it == h_->ids.end() ? nullptr : ::GetDlgItem(m_hWnd, static_cast<int>(it->second));
  }

  void Apply(const std::wstring& key, const std::wstring& value) {
    if (key == h_->def.tile.Attribute(L"key")) {
      ::SetWindowTextW(m_hWnd, value.c_str());
      return;
    }
    if (HWND c = Control(key)) ::SetWindowTextW(c, value.c_str());
  }

  std::wstring Value(const std::wstring& key) const {
    HWND c = h_->editBoxes.count(key) ? Control(key) : nullptr;
    if (!c) {
      auto it = h_->values.find(key);
      return it == h_->values.end() ? std::wstring() : it->second;
    }
    return tvx_window_text(c);
  }

 private:
  void Choose(const std::wstring& key) {
    auto it = h_->actions.find(key);
    CLIENTFUNC action = it != h_->actions.end() ? it->second : nullptr;
    if (!action && key != L"accept" && !h_->cancels.count(key)) action = h_->defaultAction;
    if (action) {
      std::wstring value = Value(key);
      ads_callback_packet packet{h_, key.c_str(), value.c_str(), nullptr, 1, 0, 0};
      action(&packet);
    } else {
      done_dialog(h_, key == L"accept" ? 1 : 0);
    }
    if (h_->done) EndDialog(IDOK);
  }

  TvxDclHandle* h_;
};

// Lays the tile's children out from (x, y): down a column, across a row. Returns the size taken.
std::pair<int, int> Layout(TvxDclHandle* h, const TvxDclTile& tile, int x, int y, bool across) {
  int w = 0, ht = 0;
  auto place = [&](int cx, int cy) {
    if (across) {
      w += (w ? kGap : 0) + cx;
      ht = std::max(ht, cy);
    } else {
      ht += (ht ? kGap : 0) + cy;
      w = std::max(w, cx);
    }
  };
  auto at = [&]() { return across ? std::make_pair(x + w + (w ? kGap : 0), y) : std::make_pair(x, y + ht + (ht ? kGap : 0)); };
  for (const TvxDclTile& c : tile.children) {
    auto [cx0, cy0] = at();
    if (c.type == L"row" || c.type == L"column" || c.type == L"boxed_column") {
      auto [cw, ch] = Layout(h, c, cx0, cy0, c.type == L"row");
      place(cw, ch);
      continue;
    }
    if (c.type == L"ok_cancel") {
      const DWORD button = BS_PUSHBUTTON | WS_TABSTOP;
      h->tpl.items.push_back({IDOK, L"Button", L"OK", button | BS_DEFPUSHBUTTON, cx0, cy0, 50, 14});
      h->tpl.items.push_back({IDCANCEL, L"Button", L"キャンセル", button, cx0 + 50 + kGap, cy0, 50, 14});
      h->ids[L"accept"] = IDOK;
      h->keys[IDOK] = L"accept";
      h->ids[L"cancel"] = IDCANCEL;
      h->keys[IDCANCEL] = L"cancel";
      h->cancels.insert(L"cancel");
      place(100 + kGap, 14);
      continue;
    }
    std::wstring key = c.Attribute(L"key"), label = c.Attribute(L"label");
    TvxDlgItem item{0, L"Button", label, BS_PUSHBUTTON | WS_TABSTOP, cx0, cy0, 50, 14};
    if (c.type == L"image_button") {
      item.cx = Number(c, L"width", 10) * 4;
      item.cy = Number(c, L"height", 5) * 8;
    } else if (c.type == L"edit_box") {
      item.cls = L"Edit";
      item.text.clear();
      item.style = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
      item.cx = Number(c, L"width", 25) * 4;
      item.cy = 12;
      if (!key.empty()) h->editBoxes.insert(key);
    } else if (c.type == L"text") {
      item.cls = L"Static";
      item.style = SS_LEFT;
      item.cx = std::max<int>(Number(c, L"width", 0), static_cast<int>(label.size())) * 4 + 4;
      item.cy = 10;
    } else {
      item.cx = std::max<int>(Number(c, L"width", 0) * 4, static_cast<int>(label.size()) * 5 + 12);
      if (c.Attribute(L"is_default") == L"true") item.style |= BS_DEFPUSHBUTTON;
    }
    if (c.Attribute(L"is_cancel") == L"true" && !key.empty()) h->cancels.insert(key);
    bool cancelKey = key == L"cancel", acceptKey = key == L"accept";
    item.id = cancelKey   ? IDCANCEL
              : acceptKey ? IDOK
              : key.empty() ? kFirstPlain + static_cast<UINT>(h->tpl.items.size())
                            : kFirstKeyed + static_cast<UINT>(h->ids.size());
    if (!key.empty()) {
      h->ids[key] = item.id;
      if (item.cls == L"Button") h->keys[item.id] = key;
      h->sizes[key] = {item.cx, item.cy};
    }
    h->tpl.items.push_back(item);
    place(item.cx, item.cy);
  }
  return {w, ht};
}

}  // namespace

int new_positioned_dialog(const ACHAR* name, int dclId, CLIENTFUNC defaultAction, int x, int y, ads_hdlg* dialog) {
  if (!name || !dialog) return RTERROR;
  *dialog = nullptr;
  const TvxDclDialog* d = tvx_dcl_dialog(dclId, name);
  if (!d) return RTERROR;
  auto h = std::make_unique<TvxDclHandle>();
  h->def = *d;
  h->defaultAction = defaultAction;
  h->x = x;
  h->y = y;
  h->tpl.caption = d->tile.Attribute(L"label");
  auto [w, ht] = Layout(h.get(), d->tile, 7, 7, false);
  h->tpl.cx = w + 14;
  h->tpl.cy = ht + 14;
  *dialog = h.release();
  return RTNORM;
}

int set_tile(ads_hdlg dialog, const ACHAR* key, const ACHAR* value) {
  if (!dialog || !key || !value) return RTERROR;
  bool own = key == dialog->def.tile.Attribute(L"key");
  if (!own && !dialog->ids.count(key)) return RTERROR;
  dialog->values[key] = value;
  if (dialog->window && dialog->window->m_hWnd) dialog->window->Apply(key, value);
  return RTNORM;
}

int get_tile(ads_hdlg dialog, const ACHAR* key, ACHAR* value, int maxLength) {
  if (!dialog || !key || !value || maxLength <= 0) return RTERROR;
  bool own = key == dialog->def.tile.Attribute(L"key");
  if (!own && !dialog->ids.count(key)) return RTERROR;
  std::wstring v;
  if (dialog->window && dialog->window->m_hWnd) {
    v = dialog->window->Value(key);
  } else {
    auto it = dialog->values.find(key);
    if (it != dialog->values.end()) v = it->second;
  }
  size_t n = std::min(v.size(), static_cast<size_t>(maxLength - 1));
  std::copy(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n), value);
  value[n] = 0;
  return RTNORM;
}

int mode_tile(ads_hdlg dialog, const ACHAR* key, int mode) {
  if (!dialog || !key || !dialog->ids.count(key)) return RTERROR;
  HWND c = dialog->window && dialog->window->m_hWnd ? dialog->window->Control(key) : nullptr;
  if (mode == 2) {
    dialog->focus = key;
    if (c) ::SetFocus(c);
  } else if (mode == 0 || mode == 1) {
    dialog->enabled[key] = mode == 0;
    if (c) ::EnableWindow(c, mode == 0);
  }
  return RTNORM;
}

int action_tile(ads_hdlg dialog, const ACHAR* key, CLIENTFUNC action) {
  if (!dialog || !key || !dialog->ids.count(key)) return RTERROR;
  dialog->actions[key] = action;
  return RTNORM;
}

namespace {
std::wstring g_imageKey;
}

int start_image(ads_hdlg dialog, const ACHAR* key) {
  if (!dialog || !key || !dialog->ids.count(key)) return RTERROR;
  g_imageKey = key;
  return RTNORM;
}

int slide_image(int x, int y, int width, int height, const ACHAR* slide) {
  if (g_imageKey.empty() || !slide) return RTERROR;
  Images().push_back(g_imageKey + L"=" + slide);
  return RTNORM;
}

int end_image() {
  g_imageKey.clear();
  return RTNORM;
}

// The tile's size in dots: two a dialog unit.
int dimx_tile(ads_hdlg dialog, const ACHAR* key, short* width) {
  if (!dialog || !key || !width || !dialog->sizes.count(key)) return RTERROR;
  *width = static_cast<short>(dialog->sizes[key].first * 2);
  return RTNORM;
}

int dimy_tile(ads_hdlg dialog, const ACHAR* key, short* height) {
  if (!dialog || !key || !height || !dialog->sizes.count(key)) return RTERROR;
  *height = static_cast<short>(dialog->sizes[key].second * 2);
  return RTNORM;
}

int start_dialog(ads_hdlg dialog, int* status) {
  if (!dialog) return RTERROR;
  std::unique_ptr<TvxDclHandle> owned(dialog);
  DclWindow window(dialog);
  dialog->window = &window;
  dialog->done = false;
  dialog->status = 0;
  window.m_pParentWnd = CWnd::FromHandle(adsw_acadMainWnd());
  INT_PTR rc = window.DoModal();
  dialog->window = nullptr;
  if (status) *status = dialog->done ? dialog->status : 0;
  return rc < 0 ? RTERROR : RTNORM;
}

int done_positioned_dialog(ads_hdlg dialog, int status, int* x, int* y) {
  if (!dialog) return RTERROR;
  dialog->done = true;
  dialog->status = status;
  RECT r{};
  if (dialog->window && dialog->window->m_hWnd) ::GetWindowRect(dialog->window->m_hWnd, &r);
  if (x) *x = r.left;
  if (y) *y = r.top;
  return RTNORM;
}

int done_dialog(ads_hdlg dialog, int status) {
  return done_positioned_dialog(dialog, status, nullptr, nullptr);
}

const std::vector<std::wstring>& tvx_dcl_images() {
  return Images();
}

void tvx_dcl_images_clear() {
  Images().clear();
}
