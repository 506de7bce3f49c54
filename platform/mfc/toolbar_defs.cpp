// The host toolbars' definition files and their profile (see toolbar_defs.h).
#include "mfc/toolbar_defs.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "win/codepage.h"
#include "win/modules.h"
#include "win/registry.h"

namespace {

// Reads toolbar definitions from text files and keeps the toolbars' state in the registry between
// sessions. A definition file is split into words line by line, parsed whole and only then turned
// into toolbars, and a toolbar that exists already is left as it is. The profile holds one key per
// group, one sub-key per toolbar and one text value per item; saving prunes what is gone, and
// loading replaces the items of a toolbar with the recorded ones. Save and load share the value
// names and the item text, so a change to one needs the same change in the other.
std::wstring Lower(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

// Blank-separated words; quotes keep blanks. False on an unclosed quote.
bool Words(const std::wstring& line, std::vector<std::wstring>* out) {
  size_t i = 0, n = line.size();
  while (i < n) {
    while (i < n && std::iswspace(line[i])) ++i;
    if (i >= n) break;
    std::wstring w;
    // A quote opens a quoted word only at the word's start; inside a bare word it is an ordinary
    // character. The line button "Zoom In" "" gives three words, the last one empty.
    if (line[i] == L'"') {
      ++i;
      bool closed = false;
      while (i < n) {
        wchar_t c = line[i++];
        if (c == L'"') {
          closed = true;
          break;
        }
        // A backslash escapes only a quote or another backslash, so "C:\x" keeps its backslash,
        // while a quote right after a backslash does not close the word.
        if (c == L'\\' && i < n && (line[i] == L'"' || line[i] == L'\\')) c = line[i++];
        w += c;
      }
      if (!closed) return false;
    } else {
      while (i < n && !std::iswspace(line[i])) w += line[i++];
    }
    out->push_back(w);
  }
  return true;
}

// Matches without case and leaves `side` alone when the word is no side.
bool DockWord(const std::wstring& w, TvxToolbarDock* side) {
  static const std::pair<const wchar_t*, TvxToolbarDock> kSides[] = {
      {L"top", TvxToolbarDock::kTop},
      {L"bottom", TvxToolbarDock::kBottom},
      {L"left", TvxToolbarDock::kLeft},
      {L"right", TvxToolbarDock::kRight},
      {L"float", TvxToolbarDock::kFloating}};
  for (const auto& [name, s] : kSides)
    if (Lower(w) == name) {
      *side = s;
      return true;
    }
  return false;
}

// Returns false in every case, so the parser can report and leave in one statement. A null `error`
// drops the text.
bool Fail(int line, const std::wstring& why, std::wstring* error) {
  if (error) *error = L"line " + std::to_wstring(line) + L": " + why;
  return false;
}

// ---- profile ----

HKEY OpenKey(const std::wstring& path, bool create) {
  // With `create` the key is made if missing and opened for writing; without it a missing key
  // gives null. The caller closes the handle.
  HKEY h = nullptr;
  LONG rc = create ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                     &h, nullptr)
                   : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h);
  return rc == ERROR_SUCCESS ? h : nullptr;
}

// Gathers the names before anything is done with them, because deleting a key during the
// enumeration would shift the indexes of those after it.
std::vector<std::wstring> SubKeys(HKEY h) {
  std::vector<std::wstring> out;
  for (DWORD i = 0;; ++i) {
    wchar_t name[512];
    DWORD n = 512;
    if (RegEnumKeyExW(h, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    out.emplace_back(name, n);
  }
  return out;
}

void DeleteTree(HKEY parent, const std::wstring& sub) {
  if (HKEY h = nullptr; RegOpenKeyExW(parent, sub.c_str(), 0, KEY_ALL_ACCESS, &h) == ERROR_SUCCESS) {
    // Sub-keys go first: RegDeleteKeyW refuses a key that still has some.
    for (const std::wstring& k : SubKeys(h)) DeleteTree(h, k);
    RegCloseKey(h);
  }
  RegDeleteKeyW(parent, sub.c_str());
}

void SetDword(HKEY h, const wchar_t* name, DWORD v) {
  RegSetValueExW(h, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
}
void SetText(HKEY h, const wchar_t* name, const std::wstring& v) {
  // The size is in bytes and counts the terminator.
  RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                 static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
}
bool GetDword(HKEY h, const wchar_t* name, DWORD* v) {
  DWORD type = 0, size = sizeof *v;
  // A value of another type or size counts as absent.
  return RegQueryValueExW(h, name, nullptr, &type, reinterpret_cast<BYTE*>(v), &size) == ERROR_SUCCESS &&
         type == REG_DWORD && size == sizeof *v;
}
bool GetText(HKEY h, const wchar_t* name, std::wstring* v) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(h, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return false;
  // The first call gave the size in bytes. The extra zero element ends the text even if the stored
  // value has no terminator.
  std::vector<wchar_t> buf(size / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) != ERROR_SUCCESS)
    return false;
  *v = buf.data();
  return true;
}

// An item as one text: kind ("B" button, "S" separator, "F" flyout), width, name, help, macro and
// the two bitmaps, separated by line feeds.
std::wstring ItemText(const TvxToolbarItem& it) {
  // A button L"Zoom" of width 0 with nothing else becomes L"B\n0\nZoom\n\n\n\n": six line feeds,
  // seven fields. No field may hold a line feed itself, since reading back expects exactly seven.
  std::wstring kind = it.separator ? L"S" : it.flyout ? L"F" : L"B";
  return kind + L"\n" + std::to_wstring(it.width) + L"\n" + it.name + L"\n" + it.help + L"\n" + it.macro +
         L"\n" + it.smallBitmap + L"\n" + it.largeBitmap;
}
bool ItemFromText(const std::wstring& text, TvxToolbarItem* it) {
  std::vector<std::wstring> f;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find(L'\n', start);
    // The piece after the last line feed is kept even when empty, so a missing large bitmap still
    // counts as the seventh field.
    f.push_back(text.substr(start, nl == std::wstring::npos ? std::wstring::npos : nl - start));
    if (nl == std::wstring::npos) break;
    start = nl + 1;
  }
  if (f.size() != 7 || (f[0] != L"B" && f[0] != L"S" && f[0] != L"F")) return false;
  wchar_t* end = nullptr;
  long width = std::wcstol(f[1].c_str(), &end, 10);
  // A character left at `end` means the field was no plain number, as in L"12px". `it` is first
  // written after this test, so a refused text leaves it unchanged.
  if (*end || width < 0 || width > 2000) return false;
  *it = TvxToolbarItem{};
  it->separator = f[0] == L"S";
  it->flyout = f[0] == L"F";
  it->width = static_cast<int>(width);
  it->name = f[2];
  it->help = f[3];
  it->macro = f[4];
  it->smallBitmap = f[5];
  it->largeBitmap = f[6];
  return true;
}

}  // namespace

bool tvx_toolbar_defs_parse(const std::wstring& text, std::vector<TvxToolbarDef>* out, std::wstring* error) {
  // Filled apart from `out`, which is assigned after the last line has parsed; on an error the
  // caller's list is as it was.
  std::vector<TvxToolbarDef> defs;
  std::wstring group = TVX_TOOLBAR_DEFAULT_GROUP;
  std::wistringstream in(text);
  std::wstring line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // getline leaves the carriage return of a CR LF line end.
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    std::vector<std::wstring> w;
    if (!Words(line, &w)) return Fail(number, L"unclosed quote", error);
    if (w.empty() || w[0][0] == L';') continue;
    std::wstring verb = Lower(w[0]);
    if (verb == L"group") {
      if (w.size() != 2 || w[1].empty()) return Fail(number, L"group NAME", error);
      // Holds for the toolbars that follow, until the next group line.
      group = w[1];
    } else if (verb == L"toolbar") {
      if (w.size() < 2 || w.size() > 4 || w[1].empty()) return Fail(number, L"toolbar NAME [side] [show|hide]", error);
      TvxToolbarDef d;
      d.name = w[1];
      d.group = group;
      // Side and show or hide may come in either order, as in: toolbar Draw left hide.
      for (size_t k = 2; k < w.size(); ++k) {
        if (Lower(w[k]) == L"show" || Lower(w[k]) == L"hide") {
          d.visible = Lower(w[k]) == L"show";
        } else if (!DockWord(w[k], &d.dock)) {
          return Fail(number, L"unknown word \"" + w[k] + L"\"", error);
        }
      }
      // Name and group are compared together and without case: the same name may appear again in
      // another group.
      for (const TvxToolbarDef& o : defs)
        if (Lower(o.name) == Lower(d.name) && Lower(o.group) == Lower(d.group))
          return Fail(number, L"toolbar \"" + d.name + L"\" defined twice", error);
      defs.push_back(d);
    } else if (verb == L"button" || verb == L"space" || verb == L"separator") {
      // Items belong to the toolbar defined last, so there has to be one.
      if (defs.empty()) return Fail(number, verb + L" before any toolbar", error);
      TvxToolbarItem it;
      if (verb == L"button") {
        if (w.size() < 2 || w.size() > 4) return Fail(number, L"button NAME [HELP [MACRO]]", error);
        it.name = w[1];
        if (w.size() > 2) it.help = w[2];
        if (w.size() > 3) it.macro = w[3];
      } else if (verb == L"space") {
        wchar_t* end = nullptr;
        long n = w.size() == 2 ? std::wcstol(w[1].c_str(), &end, 10) : 0;
        // The word count is tested first because `end` is still null when there is no number to
        // parse. A length of 12 passes; 0, 2001 and 12px are refused.
        if (w.size() != 2 || *end || n < 1 || n > 2000) return Fail(number, L"space LENGTH (1..2000)", error);
        it.width = static_cast<int>(n);
      } else {
        if (w.size() != 1) return Fail(number, L"separator takes no words", error);
        it.separator = true;
      }
      defs.back().items.push_back(it);
    } else {
      return Fail(number, L"unknown verb \"" + w[0] + L"\"", error);
    }
  }
  if (out) *out = std::move(defs);
  return true;
}

bool tvx_toolbars_load_definitions(const std::string& posixPath, std::wstring* error) {
  std::ifstream f(posixPath, std::ios::binary);
  if (!f) {
    if (error) *error = L"cannot read " + tvx_utf8_to_wide(posixPath);
    return false;
  }
  std::stringstream buf;
  buf << f.rdbuf();
  std::string bytes = buf.str();
  // The UTF-8 byte order mark would otherwise stick to the first word and make it an unknown verb.
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  std::vector<TvxToolbarDef> defs;
  // The whole text is parsed before the first toolbar is created, so a file with an error adds
  // none.
  if (!tvx_toolbar_defs_parse(tvx_utf8_to_wide(bytes), &defs, error)) return false;
  for (const TvxToolbarDef& d : defs) {
    // A toolbar already there, from an earlier file or from the profile, keeps its items and
    // place.
    if (tvx_toolbar_find(d.name, d.group)) continue;
    int id = tvx_toolbar_create(d.name, d.group);
    for (const TvxToolbarItem& it : d.items) tvx_toolbar_add_item(id, -1, it);
    // A closed toolbar keeps its side for when it is shown.
    if (d.visible) {
      tvx_toolbar_dock(id, d.dock);
    } else if (d.dock != TvxToolbarDock::kTop) {
      tvx_toolbar_dock(id, d.dock);
      // Hiding comes after docking, so the toolbar ends closed with its side already set.
      tvx_toolbar_show(id, false);
    }
  }
  return true;
}

void tvx_toolbars_load_installed() {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(tvx_install_dir(), ec))
    if (e.is_regular_file(ec) && Lower(e.path().extension().wstring()) == L".tbdef") files.push_back(e.path());
  // Directory order is unspecified. Sorting settles which file wins when two define the same
  // toolbar: the first by path, as later ones are skipped.
  std::sort(files.begin(), files.end());
  for (const auto& p : files) {
    std::wstring error;
    // One bad file is reported and the others are still loaded.
    if (!tvx_toolbars_load_definitions(p.string(), &error)) {
      std::fflush(stdout);
      std::fprintf(stderr, "tvxcad: toolbar definitions %s not loaded: %s\n", p.string().c_str(),
                   tvx_wide_to_utf8(error).c_str());
    }
  }
}

void tvx_toolbars_save_profile() {
  TvxRegistryGroup writes;  // the profile written whole, in one commit
  HKEY root = OpenKey(TVX_TOOLBAR_PROFILE_KEY, true);
  if (!root) return;
  // Each record is written over the one kept from the last session, whose values mostly stand (the
  // registry does not rewrite a value that holds the same bytes); what the toolbars no longer have
  // goes, so that the profile holds what a fresh write of every record would.
  std::vector<int> ids = tvx_toolbars();
  std::vector<TvxToolbarInfo> infos;
  // infos[k] describes ids[k]; the writing loop below relies on the two lists running in step.
  for (int id : ids) infos.push_back(tvx_toolbar_info(id));
  for (const std::wstring& g : SubKeys(root)) {
    bool kept = std::any_of(infos.begin(), infos.end(), [&](const TvxToolbarInfo& i) { return i.group == g; });
    HKEY gh = nullptr;
    // A group that no toolbar uses, or that cannot be opened, goes whole; in a kept group just the
    // toolbars no longer there are removed.
    if (!kept || RegOpenKeyExW(root, g.c_str(), 0, KEY_ALL_ACCESS, &gh) != ERROR_SUCCESS) {
      DeleteTree(root, g);
      continue;
    }
    for (const std::wstring& t : SubKeys(gh))
      if (std::none_of(infos.begin(), infos.end(),
                       [&](const TvxToolbarInfo& i) { return i.group == g && i.name == t; }))
        DeleteTree(gh, t);
    RegCloseKey(gh);
  }
  for (size_t k = 0; k < ids.size(); ++k) {
    const TvxToolbarInfo& info = infos[k];
    HKEY h = nullptr;
    // Creating the path L"group\\name" makes the group key as well when it is missing.
    std::wstring sub = info.group + L"\\" + info.name;
    if (RegCreateKeyExW(root, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) != ERROR_SUCCESS)
      continue;
    // Values of the record's own sub-keys and of its items beyond the count are left from before.
    for (const std::wstring& old : SubKeys(h)) DeleteTree(h, old);
    // Names the values this record owns. Item names are added as they are written, and any value
    // not listed is deleted at the end, so a new value has to be entered here too.
    std::vector<std::wstring> written = {L"Visible", L"Dock",      L"LastDocked", L"FloatLeft",
                                         L"FloatTop", L"Rows",     L"DockOrder",  L"ItemCount"};
    SetDword(h, L"Visible", info.visible ? 1 : 0);
    SetDword(h, L"Dock", static_cast<DWORD>(info.dock));
    SetDword(h, L"LastDocked", static_cast<DWORD>(info.lastDockedSide));
    // A negative position survives the cast: -20 is stored as 0xFFFFFFEC and becomes -20 again on
    // loading.
    SetDword(h, L"FloatLeft", static_cast<DWORD>(info.floatLeft));
    SetDword(h, L"FloatTop", static_cast<DWORD>(info.floatTop));
    SetDword(h, L"Rows", static_cast<DWORD>(info.rows));
    SetDword(h, L"DockOrder", static_cast<DWORD>(tvx_toolbar_dock_order(ids[k])));
    SetDword(h, L"ItemCount", static_cast<DWORD>(info.items.size()));
    for (size_t i = 0; i < info.items.size(); ++i) {
      wchar_t name[16];
      // Gives Item000, Item001 and so on; loading builds the same names.
      std::swprintf(name, 16, L"Item%03zu", i);
      SetText(h, name, ItemText(info.items[i]));
      written.push_back(name);
    }
    // Collected first and deleted after the enumeration, whose indexes would shift otherwise. If
    // the toolbar had five items and now has three, Item003 and Item004 end up here.
    std::vector<std::wstring> stale;
    for (DWORD i = 0;; ++i) {
      wchar_t name[512];
      DWORD n = 512;
      if (RegEnumValueW(h, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      std::wstring v(name, n);
      // Compared without case, as the registry treats value names.
      if (std::none_of(written.begin(), written.end(), [&](const std::wstring& w) { return Lower(w) == Lower(v); }))
        stale.push_back(v);
    }
    for (const std::wstring& v : stale) RegDeleteValueW(h, v.c_str());
    RegCloseKey(h);
  }
  RegCloseKey(root);
}

void tvx_toolbars_load_profile() {
  HKEY root = OpenKey(TVX_TOOLBAR_PROFILE_KEY, false);
  if (!root) return;
  struct Shown {
    int id;
    // The saved DockOrder, which decides when the toolbar is shown again.
    DWORD order;
    TvxToolbarDock dock;
  };
  std::vector<Shown> shown;
  for (const std::wstring& group : SubKeys(root)) {
    HKEY g = nullptr;
    if (RegOpenKeyExW(root, group.c_str(), 0, KEY_READ, &g) != ERROR_SUCCESS) continue;
    for (const std::wstring& name : SubKeys(g)) {
      HKEY h = nullptr;
      if (RegOpenKeyExW(g, name.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) continue;
      // These stand for values the record lacks: a toolbar without a Visible value stays hidden,
      // and one without a position floats at 100, 100.
      DWORD visible = 0, dock = 0, last = 0, left = 100, top = 100, rows = 1, order = 0, count = 0;
      GetDword(h, L"Visible", &visible);
      GetDword(h, L"Dock", &dock);
      GetDword(h, L"LastDocked", &last);
      GetDword(h, L"FloatLeft", &left);
      GetDword(h, L"FloatTop", &top);
      GetDword(h, L"Rows", &rows);
      GetDword(h, L"DockOrder", &order);
      GetDword(h, L"ItemCount", &count);
      std::vector<TvxToolbarItem> items;
      // A larger count is taken as damage, which also bounds the loop below.
      bool whole = count <= 1000;
      for (DWORD i = 0; whole && i < count; ++i) {
        wchar_t value[16];
        std::swprintf(value, 16, L"Item%03u", static_cast<unsigned>(i));
        std::wstring text;
        TvxToolbarItem it;
        // The first item that is missing or malformed ends the loop and rejects the record.
        whole = GetText(h, value, &text) && ItemFromText(text, &it);
        if (whole) items.push_back(it);
      }
      // Closed before the checks, so a skipped record leaves no key open.
      RegCloseKey(h);
      // A damaged record is not half-applied.
      if (!whole || dock > 4 || last > 3) continue;
      int id = tvx_toolbar_find(name, group);
      // A toolbar with no definition is made from its record alone.
      if (!id) id = tvx_toolbar_create(name, group);
      if (!id) continue;
      // Hidden while its items and place are replaced; showing waits until the records of every
      // group have been read.
      tvx_toolbar_show(id, false);
      while (!tvx_toolbar_info(id).items.empty()) tvx_toolbar_delete_item(id, 0);
      for (const TvxToolbarItem& it : items) tvx_toolbar_add_item(id, -1, it);
      tvx_toolbar_restore_place(id, static_cast<TvxToolbarDock>(dock), static_cast<TvxToolbarDock>(last),
                                static_cast<int>(left), static_cast<int>(top), static_cast<int>(rows));
      if (visible) shown.push_back({id, order, static_cast<TvxToolbarDock>(dock)});
    }
    RegCloseKey(g);
  }
  RegCloseKey(root);
  // Registry order says nothing about docking order, so the toolbars are shown by DockOrder: saved
  // orders 2, 0, 1 come back as 0, 1, 2. The stable sort keeps equal orders as they were read.
  std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.order < b.order; });
  for (const Shown& s : shown) tvx_toolbar_show(s.id, true);
}
