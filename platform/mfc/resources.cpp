// Resources as data per module, the current resource module, and the binary dialog template.
#include "mfc/resources.h"

#include "win/resource_pack.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "win/codepage.h"
#include "win/modules.h"

namespace {

// Keeps resources as in-memory tables, one ModuleRes per module, and answers the Windows resource
// calls from them. Registration files data under a module's folded file name; a lookup turns an
// instance handle into the same key, a null handle standing for the current module. FindResourceW
// copies or builds the bytes into a second table and returns a handle that LoadResource,
// LockResource and SizeofResource look up, so it has to come first. CAcModuleResourceOverride
// swaps the shared current module for a scope.
struct ModuleRes {
  std::map<UINT, std::wstring> strings;
  std::map<UINT, TvxDlgTemplate> dialogs;
  std::map<UINT, std::vector<TvxMenuItem>> menus;
  std::map<UINT, std::string> bitmaps;
  std::map<UINT, std::string> icons;
  std::map<std::pair<std::wstring, UINT>, std::vector<BYTE>> data;
};

struct Res {
  std::map<std::wstring, ModuleRes> modules;  // key: lower-case file name without folder
  HINSTANCE current = nullptr;
  bool currentSet = false;
  // Locked resources handed out by LoadResource.
  std::map<HANDLE, std::vector<BYTE>> loaded;
  // Handles are plain map keys, not addresses: the first is 0x30000, the next 0x30004.
  UINT_PTR next = 0x30000;
};

// Built on first use, so a registration run from another file's static initialiser finds it ready.
Res& R() {
  static Res r;
  return r;
}

// L"C:\\App\\TvxDll.ARX" and L"tvxdll.arx" give the same key. The folder is dropped, so modules of
// one file name in different folders share their tables.
std::wstring Key(const std::wstring& name) {
  std::wstring k = name;
  std::size_t s = k.find_last_of(L"\\/");
  if (s != std::wstring::npos) k = k.substr(s + 1);
  for (wchar_t& c : k) c = tvx_fold_case(c);
  return k;
}

std::wstring KeyOf(HINSTANCE inst) {
  return inst ? Key(tvx_module_file_name(inst)) : std::wstring();
}

// Uses find rather than operator[], so a lookup does not add an empty module.
ModuleRes* Find(HINSTANCE inst) {
  auto& m = R().modules;
  auto it = m.find(KeyOf(inst));
  return it == m.end() ? nullptr : &it->second;
}

// With no current module set the result is still null, which KeyOf turns into the main program's
// empty key.
HINSTANCE Cur(HINSTANCE inst) {
  return inst ? inst : AfxGetResourceHandle();
}

// An integer type such as RT_RCDATA (10) becomes L"#10"; a string type is used as it stands, case
// included. Registration and FindResourceW both go through here, so their keys agree.
std::wstring TypeKey(LPCWSTR type) {
  if (!type) return L"";
  if (IS_INTRESOURCE(type)) return L"#" + std::to_wstring(reinterpret_cast<UINT_PTR>(type));
  return type;
}

}  // namespace

void tvx_register_strings(const std::wstring& module, const std::map<UINT, std::wstring>& table) {
  auto& s = R().modules[Key(module)].strings;
  // Merges: ids already there take the new text, and ids missing from this call stay.
  for (auto& kv : table) s[kv.first] = kv.second;
}
void tvx_register_dialog(const std::wstring& module, const TvxDlgTemplate& tpl) {
  R().modules[Key(module)].dialogs[tpl.id] = tpl;
}
void tvx_register_menu(const std::wstring& module, UINT id, const std::vector<TvxMenuItem>& items) {
  R().modules[Key(module)].menus[id] = items;
}
void tvx_register_bitmap_file(const std::wstring& module, UINT id, const std::string& path) {
  R().modules[Key(module)].bitmaps[id] = path;
}
void tvx_register_icon_file(const std::wstring& module, UINT id, const std::string& path) {
  R().modules[Key(module)].icons[id] = path;
}
void tvx_register_data(const std::wstring& module, LPCWSTR type, UINT id, const std::vector<BYTE>& data) {
  R().modules[Key(module)].data[{TypeKey(type), id}] = data;
}
// Pointers returned by tvx_find_dialog and tvx_find_menu die here. The `loaded` table is kept, so
// handles from FindResourceW go on working.
void tvx_clear_resources() {
  R().modules.clear();
  R().current = nullptr;
  R().currentSet = false;
}

// False leaves `out` untouched, which tells a missing id from a registered empty string.
bool tvx_find_string(HINSTANCE inst, UINT id, std::wstring& out) {
  ModuleRes* m = Find(Cur(inst));
  if (!m) return false;
  auto it = m->strings.find(id);
  if (it == m->strings.end()) return false;
  out = it->second;
  return true;
}
const TvxDlgTemplate* tvx_find_dialog(HINSTANCE inst, UINT id) {
  ModuleRes* m = Find(Cur(inst));
  if (!m) return nullptr;
  auto it = m->dialogs.find(id);
  return it == m->dialogs.end() ? nullptr : &it->second;
}
const std::vector<TvxMenuItem>* tvx_find_menu(HINSTANCE inst, UINT id) {
  ModuleRes* m = Find(Cur(inst));
  if (!m) return nullptr;
  auto it = m->menus.find(id);
  return it == m->menus.end() ? nullptr : &it->second;
}
std::string tvx_find_bitmap_file(HINSTANCE inst, UINT id) {
  ModuleRes* m = Find(Cur(inst));
  if (!m) return "";
  auto it = m->bitmaps.find(id);
  return it == m->bitmaps.end() ? "" : it->second;
}
std::string tvx_find_icon_file(HINSTANCE inst, UINT id) {
  ModuleRes* m = Find(Cur(inst));
  if (!m) return "";
  auto it = m->icons.find(id);
  return it == m->icons.end() ? "" : it->second;
}

// CString::LoadString's lookup.
bool tvx_load_resource_string(UINT id, std::wstring& out) {
  return tvx_find_string(nullptr, id, out);
}

HINSTANCE AfxGetResourceHandle() {
  return R().current;
}
void AfxSetResourceHandle(HINSTANCE inst) {
  R().current = inst;
  R().currentSet = true;
}
HINSTANCE AfxFindResourceHandle(LPCWSTR, LPCWSTR) {
  return AfxGetResourceHandle();
}

int LoadStringW(HINSTANCE inst, UINT id, LPWSTR buf, int max) {
  std::wstring s;
  std::vector<BYTE> packed;
  bool found = tvx_find_string(inst, id, s);
  // A resource-only module carries its strings as entries of its own.
  if (!found && inst && tvx_pack_resource(inst, 6, L"#" + std::to_wstring(id), &packed)) {
    // Packed text is UTF-8 and held under the string's own id, such as L"#101".
    s = tvx_utf8_to_wide(std::string(packed.begin(), packed.end()));
    found = true;
  }
  if (!found) {
    if (buf && max > 0) buf[0] = 0;
    return 0;
  }
  if (!buf) return 0;
  if (max == 0) {
    // A read-only pointer to the resource itself, as the OS gives for a zero buffer length.
    static std::map<std::pair<HINSTANCE, UINT>, std::wstring> keep;
    // The pointer has to outlive this call, so the text is held in a static map, whose entries do
    // not move as others are added.
    auto& k = keep[{inst, id}];
    k = s;
    *reinterpret_cast<const wchar_t**>(buf) = k.c_str();
    return static_cast<int>(s.size());
  }
  // One place is kept for the terminator: ten characters with max 5 copy four, and 4 is returned.
  std::size_t n = std::min(s.size(), static_cast<std::size_t>(max - 1));
  std::wmemcpy(buf, s.c_str(), n);
  buf[n] = 0;
  return static_cast<int>(n);
}

// ---- Binary dialog template ------------------------------------------------------------------------
namespace {
// Low byte first; higher bits are dropped. A coordinate of -1 cast to unsigned is stored as FF FF,
// its 16-bit form.
void Put16(std::vector<BYTE>& b, unsigned v) {
  b.push_back(static_cast<BYTE>(v & 0xFF));
  b.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
}
void Put32(std::vector<BYTE>& b, unsigned long v) {
  Put16(b, v & 0xFFFF);
  Put16(b, (v >> 16) & 0xFFFF);
}
// Strings of a template are UTF-16, as in the stored resource.
void PutStr(std::vector<BYTE>& b, const std::wstring& s) {
  for (wchar_t c : s) {
    if (c >= 0x10000) {
      // 0x1F600 leaves 0xF600 after the subtraction and is written as the pair 0xD83D, 0xDE00.
      unsigned v = static_cast<unsigned>(c) - 0x10000;
      Put16(b, 0xD800 + (v >> 10));
      Put16(b, 0xDC00 + (v & 0x3FF));
    } else {
      Put16(b, static_cast<unsigned>(c));
    }
  }
  Put16(b, 0);
}
// Counts from the start of b, so b must hold the template from its first byte.
void Align4(std::vector<BYTE>& b) {
  while (b.size() % 4) b.push_back(0);
}
}  // namespace

std::vector<BYTE> tvx_dialog_template_bytes(const TvxDlgTemplate& tpl) {
  std::vector<BYTE> b;
  Put16(b, 1);
  Put16(b, 0xFFFF);
  Put32(b, 0);  // help id
  Put32(b, tpl.exStyle);
  Put32(b, tpl.style);
  Put16(b, static_cast<unsigned>(tpl.items.size()));
  Put16(b, static_cast<unsigned>(tpl.x));
  Put16(b, static_cast<unsigned>(tpl.y));
  Put16(b, static_cast<unsigned>(tpl.cx));
  Put16(b, static_cast<unsigned>(tpl.cy));
  PutStr(b, L"");  // menu: none
  PutStr(b, L"");  // class: the dialog class
  PutStr(b, tpl.caption);
  // A reader expects the font fields only when DS_SETFONT is in the style, so without it they have
  // to be left out.
  if (tpl.style & DS_SETFONT) {
    Put16(b, static_cast<unsigned>(tpl.pointSize));
    Put16(b, static_cast<unsigned>(tpl.weight));
    b.push_back(tpl.italic ? 1 : 0);
    b.push_back(1);  // DEFAULT_CHARSET
    PutStr(b, tpl.font);
  }
  for (const TvxDlgItem& it : tpl.items) {
    // The fixed header takes 26 bytes, the empty menu and class 4 more and a one-letter caption 4,
    // so without a font the first item moves from 34 to 36.
    Align4(b);
    Put32(b, 0);  // help id
    Put32(b, it.exStyle);
    Put32(b, it.style | WS_CHILD | WS_VISIBLE);
    Put16(b, static_cast<unsigned>(it.x));
    Put16(b, static_cast<unsigned>(it.y));
    Put16(b, static_cast<unsigned>(it.cx));
    Put16(b, static_cast<unsigned>(it.cy));
    Put32(b, it.id);
    static const std::pair<const wchar_t*, unsigned> kAtoms[] = {{L"Button", 0x80},    {L"Edit", 0x81},
                                                                 {L"Static", 0x82},    {L"ListBox", 0x83},
                                                                 {L"ScrollBar", 0x84}, {L"ComboBox", 0x85}};
    unsigned atom = 0;
    // System classes are written as 0xFFFF and an atom; other class names go out as text.
    for (auto& a : kAtoms)
      if (tvx_compare_no_case(a.first, it.cls.c_str()) == 0) atom = a.second;
    if (atom) {
      Put16(b, 0xFFFF);
      Put16(b, atom);
    } else {
      PutStr(b, it.cls);
    }
    PutStr(b, it.text);
    Put16(b, 0);  // no creation data
  }
  return b;
}

// Tries the module's pack first, then the registered tables. Two calls for one resource give two
// handles, each with its own copy of the bytes.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  if (!name || !type) return nullptr;
  UINT id = IS_INTRESOURCE(name) ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(name)) : 0;
  std::vector<BYTE> bytes;
  // A resource-only module answers from its pack, by name or by "#N".
  std::wstring packName = IS_INTRESOURCE(name) ? L"#" + std::to_wstring(id) : std::wstring(name);
  if (IS_INTRESOURCE(type) &&
      tvx_pack_resource(module, static_cast<UINT>(reinterpret_cast<UINT_PTR>(type)), packName, &bytes)) {
  } else if (!IS_INTRESOURCE(name)) {
    return nullptr;
  } else if (type == RT_DIALOG) {
    const TvxDlgTemplate* t = tvx_find_dialog(module, id);
    if (!t) return nullptr;
    bytes = tvx_dialog_template_bytes(*t);
  } else if (type == RT_GROUP_ICON || type == RT_ICON) {
    if (tvx_find_icon_file(module, id).empty()) return nullptr;
    // One byte shows that the icon exists; the image itself is not in it.
    bytes = {0};
  } else if (type == RT_BITMAP) {
    const std::string file = tvx_find_bitmap_file(module, id);
    if (file.empty()) return nullptr;
    // As in a module's resources: the .bmp file without its file header.
    std::ifstream in(file, std::ios::binary);
    std::vector<BYTE> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (all.size() > sizeof(BITMAPFILEHEADER) && all[0] == 'B' && all[1] == 'M')
      bytes.assign(all.begin() + sizeof(BITMAPFILEHEADER), all.end());
    else
      bytes = {0};
  } else {
    ModuleRes* m = Find(Cur(module));
    if (!m) return nullptr;
    auto it = m->data.find({TypeKey(type), id});
    if (it == m->data.end()) return nullptr;
    bytes = it->second;
  }
  Res& r = R();
  HANDLE h = reinterpret_cast<HANDLE>(r.next);
  r.next += 4;
  r.loaded[h] = std::move(bytes);
  return h;
}

// The resource handle doubles as the memory handle; one that FindResourceW did not issue gives
// null.
HGLOBAL LoadResource(HMODULE, HRSRC res) {
  return R().loaded.count(res) ? res : nullptr;
}
LPVOID LockResource(HGLOBAL res) {
  auto it = R().loaded.find(res);
  return it == R().loaded.end() ? nullptr : it->second.data();
}
DWORD SizeofResource(HMODULE, HRSRC res) {
  auto it = R().loaded.find(res);
  return it == R().loaded.end() ? 0 : static_cast<DWORD>(it->second.size());
}
// The bytes stay in `loaded`, so pointers from LockResource stay valid after this call.
BOOL FreeResource(HGLOBAL) {
  return FALSE;
}

namespace {
HINSTANCE g_defaultResource = nullptr;
}
CAcModuleResourceOverride::CAcModuleResourceOverride() : m_previous(AfxGetResourceHandle()) {
  AfxSetResourceHandle(g_defaultResource);
}
CAcModuleResourceOverride::CAcModuleResourceOverride(HINSTANCE inst) : m_previous(AfxGetResourceHandle()) {
  AfxSetResourceHandle(inst ? inst : g_defaultResource);
}
// Nested overrides must end in reverse order of their start, or the wrong handle would be left
// current.
CAcModuleResourceOverride::~CAcModuleResourceOverride() {
  AfxSetResourceHandle(m_previous);
}
HINSTANCE CAcModuleResourceOverride::ResourceInstance() {
  return g_defaultResource;
}
void CAcModuleResourceOverride::SetDefaultResourceInstance(HINSTANCE inst) {
  g_defaultResource = inst;
}
