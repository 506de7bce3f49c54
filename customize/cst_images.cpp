// The listings of button images (the system's bitmap files matched against the catalogue, the host's
// button strings and menu files) and the drawing of a button image.
#include "cst_images.h"

#include <algorithm>
#include <cstring>

#include "tvx_bind.h"
#include "tvx_lines.h"

namespace {

// ListSystemImages replaces this word in single-tab listings when the short product name is not
// empty.
const TCHAR* const kProductWord = L"Tolvex";

// The entry has the lines of every image entry: file name, tooltip, description, macro.
struct SpecialBitmap {
  int number;
  const TCHAR* entry;
};
const SpecialBitmap kSpecials[] = {
    {802, L"TB_802.BMP\n下書ﾓｰﾄﾞ\n下書モードの切り替え\n'TVXCHGDRAFTM"},
    {803, L"TB_803.BMP\n下書線ｵﾌﾞｼﾞｪｸﾄ\n下書線の表示／非表示\n'TVXCHGDRAFTV"},
    {804, L"TB_804.BMP\n線種基本設定\nTolvexの作図ｺﾏﾝﾄﾞで使用する線種を設定します.\n^C^CTVX_DRAWCFG\n"},
    {805, L"TB_805.BMP\n下書基本設定\nTolvexの下書ｺﾏﾝﾄﾞで使用する線種を設定します.\n^C^CTVX_DRAFTCFG\n"},
    {806, L"TB_806.BMP\n下書線ｵﾌﾞｼﾞｪｸﾄ\n下書線の表示\n^C^CTVX_OBJON R"},
    {807, L"TB_807.BMP\n下書線ｵﾌﾞｼﾞｪｸﾄ\n下書線の非表示\n^C^CTVX_OBJOFF R"},
    {808, L"TB_808.BMP\n下書ﾓｰﾄﾞON\n下書ﾓｰﾄﾞをONに切り替える\n^C^CTVXHOJOMODE 1"},
    {809, L"TB_809.BMP\n下書ﾓｰﾄﾞOFF\n下書ﾓｰﾄﾞOFFに切り替える\n^C^CTVXHOJOMODE 0"},
};

// A toolbar bitmap file of the folder, in name order (the file system gives no order of its own).
struct BitmapFile {
  CString name;
  // The three digits of the file name, or 0 when those characters are not all digits.
  int number;
};

// The pattern is appended directly, so the folder must end with a separator. An empty or
// unreadable folder gives an empty list.
std::vector<BitmapFile> ToolbarBitmaps(const CString& folder) {
  std::vector<BitmapFile> files;
  if (folder.IsEmpty()) return files;
  WIN32_FIND_DATAW data{};
  HANDLE h = FindFirstFileW(folder + L"*.bmp", &data);
  if (h == INVALID_HANDLE_VALUE) return files;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    CString name = data.cFileName;
    // Upper case makes the sort below independent of how the files are written on disk.
    name.MakeUpper();
    unsigned long long size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    int number = 0;
    if (Tvx_IsToolbarBitmapFile(name, size, &number)) files.push_back({name, number});
  } while (FindNextFileW(h, &data));
  FindClose(h);
  std::sort(files.begin(), files.end(), [](const BitmapFile& a, const BitmapFile& b) { return a.name < b.name; });
  return files;
}

// Numbers 802 to 809 have fixed texts; another one, such as 850, gets user texts with its number
// and the bare cancel macro.
CString UserEntry(const BitmapFile& f) {
  CString special = Tvx_SpecialBitmapEntry(f.number);
  if (!special.IsEmpty()) return special;
  CString entry;
  entry.Format(L"%s\nﾕｰｻﾞｰ%03d\nﾕｰｻﾞｰ定義%03d\n^C^C", f.name.GetString(), f.number, f.number);
  return entry;
}

// The entry of a file found in a catalogue tab: the record's definition without its kind, or for an
// empty slot the user texts named after the file.
CString CatalogEntry(const CMyResource& res, const BitmapFile& f, const CstCatalogRecord& r) {
  if (r.number == 0) {
    // Cuts the part between "TB_" and ".BMP": "TB_850.BMP" has 10 characters, so 3 are taken from
    // position 3, giving "850".
    CString m = f.name.Mid(3, f.name.GetLength() - 7);
    return f.name + L"\nﾕｰｻﾞｰ" + m + L"\nﾕｰｻﾞｰ定義" + m + L"\n^C^C";
  }
  CString def = res.MakeButtonFromRecord(r);
  int nl = def.Find(L'\n');
  // The kind is dropped because the image dialog puts the group number in front again when a row
  // is chosen.
  return nl < 0 ? CString() : def.Mid(nl + 1);
}

CString TrimRight(CString s) {
  s.TrimRight();
  return s;
}

bool ReadMenuFile(const CString& path, CString& text) {
  if (path.IsEmpty()) return false;
  HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  std::string bytes;
  char buffer[8192];
  DWORD got = 0;
  // A read of 0 bytes marks the end of the file. Leaving the loop early still goes through
  // CloseHandle, and the size test below then refuses the text.
  while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    bytes.append(buffer, got);
    if (bytes.size() > (8u << 20)) break;  // no menu is that large
  }
  CloseHandle(f);
  // A file with NUL bytes is no menu text.
  if (bytes.size() > (8u << 20) || bytes.find('\0') != std::string::npos) return false;
  text = tvx_ansi_to_wide(bytes).c_str();
  return true;
}

// Builds the value from single bytes, so the address needs no alignment; headers inside a file
// buffer start at offset 14.
DWORD Le32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}
WORD Le16(const BYTE* p) {
  return static_cast<WORD>(p[0] | (p[1] << 8));
}

// The info block of a bitmap (info header and colour table, `infoSize` bytes) followed by pixels:
// 16 x 15 or 16 x 16, a known bit count and compression, the table and the rows inside `size`.
bool DibFits(const BYTE* info, size_t infoSize, size_t pixelBytes) {
  if (infoSize < 40) return false;
  DWORD headerSize = Le32(info);
  int width = static_cast<int>(Le32(info + 4));
  int height = static_cast<int>(Le32(info + 8));
  WORD bits = Le16(info + 14);
  DWORD compression = Le32(info + 16);
  DWORD used = Le32(info + 32);
  // Must precede the subtraction below, which would wrap around for a header larger than the
  // block.
  if (headerSize < 40 || headerSize > infoSize) return false;
  // Bitmaps stored top-down have a negative height and are refused here too.
  if (width != 16 || (height != 15 && height != 16)) return false;
  if (bits != 0 && bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (compression > 2) return false;
  // Without an explicit count, 1 to 8 bits imply a full table: 4 bits give 16 colours, or 64
  // bytes. The 64-bit type keeps a huge count from overflowing when multiplied by 4.
  unsigned long long colors = used ? used : (bits >= 1 && bits <= 8 ? (1ull << bits) : 0);
  if (colors * 4 > infoSize - headerSize) return false;
  // Rows are padded to 4 bytes: 16 pixels at 4 bits take 8 bytes, at 24 bits 48, so 15 rows need
  // 120 or 720 bytes.
  unsigned long long stride = ((16ull * bits + 31) / 32) * 4;
  return stride * static_cast<unsigned long long>(height) <= pixelBytes;
}

// `info` runs to the pixels: the header and its colour table.
bool StretchImage(CDC* dc, const BYTE* info, const BYTE* pixels, const CRect& r) {
  // Relies on DibFits having accepted the block: the source width is fixed at 16 and the height is
  // read without a further check.
  if (!dc || pixels < info) return false;
  int height = static_cast<int>(Le32(info + 8));
  // In a file the header follows the 14-byte file header: copied where it is aligned for its fields.
  std::vector<DWORD> header((static_cast<size_t>(pixels - info) + 3) / 4);
  // The buffer is rounded up to whole DWORDs; a 104-byte header with its table fills 26 of them.
  std::memcpy(header.data(), info, static_cast<size_t>(pixels - info));
  // This mode drops or repeats pixels instead of combining them, which keeps small images free of
  // mixed colours; the former mode is put back after drawing.
  int old = SetStretchBltMode(dc->GetSafeHdc(), COLORONCOLOR);
  int lines = StretchDIBits(dc->GetSafeHdc(), r.left, r.top, r.Width(), r.Height(), 0, 0, 16, height, pixels,
                            reinterpret_cast<const BITMAPINFO*>(header.data()), DIB_RGB_COLORS, SRCCOPY);
  SetStretchBltMode(dc->GetSafeHdc(), old);
  return lines > 0;
}

}  // namespace

// Returns the index of the first match regardless of case, or -1. Records numbered -1 are passed
// over.
int Tvx_FindCatalogRecordByBitmap(const TCHAR* name, const CstCatalogRecord* records, int count) {
  if (!name || !records) return -1;
  for (int i = 0; i < count; ++i) {
    const CstCatalogRecord& r = records[i];
    if (r.number == -1) continue;
    CString image;
    if (r.image)
      image = r.image;
    else
      image.Format(L"TB_%03d.BMP", r.number);
    if (image.CompareNoCase(name) == 0) return i;
  }
  return -1;
}

// An empty result tells UserEntry to make the general user texts.
CString Tvx_SpecialBitmapEntry(int number) {
  for (const SpecialBitmap& s : kSpecials)
    if (s.number == number) return s.entry;
  return CString();
}

bool Tvx_IsToolbarBitmapFile(const CString& name, unsigned long long size, int* number) {
  CString upper = name;
  upper.MakeUpper();
  // The minimum of 10 characters also guarantees that positions 3 to 5 exist for the digit loop.
  if (upper.GetLength() < 10 || upper.Left(3) != L"TB_" || upper.Right(4) != L".BMP") return false;
  if (size < 64 || size > 2048) return false;
  int n = 0;
  for (int i = 3; i < 6; ++i) {
    TCHAR c = upper[i];
    // One character that is no digit resets the number to 0, but the file is still accepted:
    // TB_8A1.BMP counts as a toolbar bitmap with number 0.
    if (c < L'0' || c > L'9') {
      n = 0;
      break;
    }
    n = n * 10 + (c - L'0');
  }
  if (number) *number = n;
  return true;
}

// Reads the lines as button mark, image, a third line, tooltip, macro and description, and writes
// image, tooltip, description, macro. The third line must not be empty but does not reach the
// entry.
bool Tvx_AcadButtonEntry(const CString& text, CString& entry) {
  const CString head = L"_Button\nICON_16_";
  if (text.Left(head.GetLength()) != head) return false;
  // Position 8 follows "_Button" and its line break, so the image name keeps its ICON_16_ prefix.
  int imageStart = 8;
  int imageEnd = text.Find(L'\n', imageStart);
  if (imageEnd < 0) return false;
  CString image = text.Mid(imageStart, imageEnd - imageStart);
  int lineEnd = text.Find(L'\n', imageEnd + 1);
  CString third = lineEnd < 0 ? text.Mid(imageEnd + 1) : text.Mid(imageEnd + 1, lineEnd - imageEnd - 1);
  if (third.IsEmpty()) return false;
  CString rest = lineEnd < 0 ? CString() : text.Mid(lineEnd + 1);
  CString tooltip = TrimRight(Tvx_GetNthLine(rest, 0));
  CString macro = TrimRight(Tvx_GetNthLine(rest, 1));
  CString description = TrimRight(Tvx_GetNthLine(rest, 2));
  // Empty texts get defaults, so every entry has four filled lines for the readers that split it
  // by number.
  if (tooltip.IsEmpty()) tooltip = L"ｶｽﾀﾑ";
  if (description.IsEmpty()) description = L"ｶｽﾀﾑ";
  if (macro.IsEmpty()) macro = L"^C^C";
  entry = TrimRight(image) + L"\n" + tooltip + L"\n" + description + L"\n" + macro;
  return true;
}

// Replaces both lists. Help strings are collected first because buttons refer to them by id and
// may stand anywhere relative to that section.
void Tvx_ParseMenuText(const CString& text, CstMenuLists& out) {
  out.toolbars.clear();
  out.buttons.clear();
  std::vector<CString> lines;
  // The limit includes the text length, so the last line counts without a final line break: "a\nb"
  // yields "a" and "b".
  for (int at = 0; at <= text.GetLength();) {
    int nl = text.Find(L'\n', at);
    if (nl < 0) nl = text.GetLength();
    lines.push_back(text.Mid(at, nl - at));
    at = nl + 1;
  }
  // First pass: the help strings by id.
  std::vector<std::pair<CString, CString>> help;
  size_t i = 0;
  for (; i < lines.size(); ++i) {
    CString t = lines[i];
    t.Trim();
    if (t.CompareNoCase(L"***HELPSTRINGS") == 0) break;
  }
  // Steps over the section heading. If there was none, the index already lies past the end and the
  // loop does not run.
  for (++i; i < lines.size(); ++i) {
    const CString& line = lines[i];
    // The next section heading ends the help strings.
    if (line.Find(L"***") >= 0) break;
    int open = line.Find(L'[');
    if (open < 0) continue;
    int close = line.Find(L']', open + 1);
    if (close < 0) continue;
    CString id = line.Left(open);
    id.Trim();
    help.emplace_back(id, line.Mid(open + 1, close - open - 1));
  }
  // Second pass: toolbars and buttons.
  struct Toolbar {
    CString name;
    int first, last;
  };
  std::vector<Toolbar> toolbars;
  for (CString line : lines) {
    line.Trim();
    int tb = line.Find(L"[_Toolbar");
    if (tb >= 0) {
      int q1 = line.Find(L'"', tb);
      int q2 = q1 < 0 ? -1 : line.Find(L'"', q1 + 1);
      CString name = q2 < 0 ? CString() : line.Mid(q1 + 1, q2 - q1 - 1);
      int n = static_cast<int>(out.buttons.size());
      // A new toolbar closes the one before it at the last button so far. A toolbar without
      // buttons thus gets a last index below its first and lists nothing.
      if (!toolbars.empty()) toolbars.back().last = n - 1;
      toolbars.push_back({name, n, -1});
      continue;
    }
    int bt = line.Find(L"[_Button");
    if (bt < 0) continue;
    CString id = line.Left(bt);
    id.Trim();
    id.MakeUpper();
    CString description;
    // Only ids starting with ID_ are looked up; the first matching help string becomes the
    // description.
    if (id.Left(3) == L"ID_")
      for (const auto& h : help)
        if (h.first.CompareNoCase(id) == 0) {
          description = h.second;
          break;
        }
    int call = line.Find(L"[_Button(");
    if (call < 0) continue;
    int q1 = line.Find(L'"', call);
    int q2 = q1 < 0 ? -1 : line.Find(L'"', q1 + 1);
    if (q2 < 0) continue;
    CString tooltip = line.Mid(q1 + 1, q2 - q1 - 1);
    // The rest starts at the closing quote, so commas inside the tooltip are not counted as
    // separators.
    CString tail = line.Mid(q2);
    int bracket = tail.Find(L']');
    if (bracket >= 0) {
      int paren = tail.Left(bracket).ReverseFind(L')');
      // Example: after the quote, ", ICON_16_LINE, ICON_32_LINE)]^C^C_line" becomes ",
      // ICON_16_LINE, ICON_32_LINE ,^C^C_line,". The image lies between the first two commas and
      // the macro between the third and the last.
      tail.SetAt(bracket, L',');
      if (paren >= 0) tail.SetAt(paren, L' ');
    }
    tail += L",";
    int c1 = tail.Find(L',');
    int c2 = c1 < 0 ? -1 : tail.Find(L',', c1 + 1);
    int c3 = c2 < 0 ? -1 : tail.Find(L',', c2 + 1);
    // Searching from the end finds the comma appended above, so commas within the macro stay part
    // of it.
    int last = tail.ReverseFind(L',');
    if (c1 < 0 || c2 < 0 || c3 < 0 || last <= c3 - 1) continue;
    CString image = tail.Mid(c1 + 1, c2 - c1 - 1);
    CString macro = tail.Mid(c3 + 1, last - c3 - 1);
    image.Trim();
    macro.Trim();
    if (description.IsEmpty()) description = tooltip;
    out.buttons.push_back(image + L"\n" + tooltip + L"\n" + description + L"\n" + macro);
  }
  // The last toolbar has no successor to close it, so it ends at the final button.
  if (!toolbars.empty() && toolbars.back().last < 1) toolbars.back().last = static_cast<int>(out.buttons.size()) - 1;
  for (const Toolbar& t : toolbars) {
    CString row;
    row.Format(L"%s\n%d\n%d", t.name.GetString(), t.first, t.last);
    out.toolbars.push_back(row);
  }
}

// An index outside the toolbars returns all buttons, which is how the dialog asks for everything.
// A row "Draw\n3\n5" returns buttons 3, 4 and 5.
std::vector<CString> Tvx_MenuToolbarButtons(const CstMenuLists& lists, int index) {
  if (index < 0 || index >= static_cast<int>(lists.toolbars.size())) return lists.buttons;
  const CString& t = lists.toolbars[static_cast<size_t>(index)];
  int first = _wtoi(Tvx_GetNthLine(t, 1)), last = _wtoi(Tvx_GetNthLine(t, 2));
  std::vector<CString> out;
  for (int i = std::max(first, 0); i <= last && i < static_cast<int>(lists.buttons.size()); ++i)
    out.push_back(lists.buttons[static_cast<size_t>(i)]);
  return out;
}

// An empty result means accepted, and bitsOffset is written only then; otherwise the text is the
// message to show.
CString Tvx_CheckToolbarBitmap(const BYTE* data, size_t read, size_t* bitsOffset) {
  const TCHAR* refused = L"ﾂｰﾙﾊﾞｰ用の画像ではありません.";
  // 54 bytes are the 14-byte file header plus the smallest info header of 40, so the fields below
  // can be read.
  if (!data || read < 54) return refused;
  if (data[0] != 'B' || data[1] != 'M') return refused;
  if (Le32(data + 2) > 65535 || Le16(data + 6) != 0 || Le16(data + 8) != 0) return refused;
  DWORD offset = Le32(data + 10);
  // The header, its colour table and every row must lie inside what was read.
  if (offset < 14 + 40 || offset >= read) return refused;
  // A 4-bit image with a full table has its pixels at 14 + 40 + 64 = 118, which leaves an info
  // block of 104 bytes.
  if (!DibFits(data + 14, offset - 14, read - offset)) return refused;
  if (bitsOffset) *bitsOffset = offset;
  return CString();
}

// A bitmap resource has no file header, so the pixel offset is computed: 40 + 64 = 104 for 4 bits.
// Accepted offsets are at least 40, which leaves 0 free to mean refused.
size_t Tvx_CheckButtonDib(const BYTE* dib, size_t size) {
  if (!dib || size < 40) return 0;
  DWORD headerSize = Le32(dib);
  if (headerSize < 40 || headerSize > size) return 0;
  WORD bits = Le16(dib + 14);
  DWORD used = Le32(dib + 32);
  unsigned long long colors = used ? used : (bits >= 1 && bits <= 8 ? (1ull << bits) : 0);
  unsigned long long infoSize = headerSize + colors * 4;
  if (infoSize >= size) return 0;
  return DibFits(dib, static_cast<size_t>(infoSize), size - static_cast<size_t>(infoSize)) ? static_cast<size_t>(infoSize)
                                                                                          : 0;
}

// ---- the image-source object's listings ----

int CMyResource::ListSystemImages(int choice, int count) {
  m_images.clear();
  // Just the group listed last has a valid count; -1 marks the others.
  for (int& c : m_counts) c = -1;
  m_lastGroup = 3;
  std::vector<BitmapFile> files = ToolbarBitmaps(ImageFolder());
  bool withGui = GuiModule() != nullptr;
  bool dornel = thunk_getDornelSupport() != 0;
  // With a count of 10, choices 0 to 7 are catalogue tabs, 8 the user bitmaps and 9 everything.
  // The last two positions depend on the count, so they are excluded here first.
  if (choice >= 0 && choice < 8 && choice != count - 2 && choice != count - 1) {
    if (withGui) {
      std::vector<CstCatalogRecord> records = Tvx_CatalogRecords(choice, dornel);
      CString shortName = thunk_getTvxShortProductName();
      // Files lead the loop, so the images come in file-name order and a record without a file
      // does not appear.
      for (const BitmapFile& f : files) {
        int at = Tvx_FindCatalogRecordByBitmap(f.name, records.data(), static_cast<int>(records.size()));
        if (at < 0) continue;
        CString entry = CatalogEntry(*this, f, records[static_cast<size_t>(at)]);
        if (!shortName.IsEmpty()) entry.Replace(kProductWord, shortName);
        if (!entry.IsEmpty()) m_images.push_back(entry);
      }
    }
  } else if (choice == count - 2) {
    for (const BitmapFile& f : files)
      if (f.number >= 802 && f.number <= 999) m_images.push_back(UserEntry(f));
  } else if (choice == count - 1 && withGui) {
    // All tabs are read once before the files are walked, not again for each file.
    std::vector<std::vector<CstCatalogRecord>> tabs;
    for (int t = 0; t < 8; ++t) tabs.push_back(Tvx_CatalogRecords(t, dornel));
    for (const BitmapFile& f : files) {
      CString entry;
      // The first tab that knows the file supplies the entry; a file named in several tabs is
      // listed once.
      for (const auto& records : tabs) {
        int at = Tvx_FindCatalogRecordByBitmap(f.name, records.data(), static_cast<int>(records.size()));
        if (at < 0) continue;
        entry = CatalogEntry(*this, f, records[static_cast<size_t>(at)]);
        break;
      }
      // User texts are the fallback for numbers 802 to 999 that no tab has described.
      if (entry.IsEmpty() && f.number >= 802 && f.number <= 999) entry = UserEntry(f);
      if (!entry.IsEmpty()) m_images.push_back(entry);
    }
  }
  m_counts[3] = static_cast<int>(m_images.size());
  return m_counts[3];
}

int CMyResource::ListAutoCADImages(int group, int from, int to) {
  for (int& c : m_counts) c = -1;
  m_images.clear();
  if (group == 0) {
    // A limit of 0 stands for the default, so 0 and 0 together search ids 10000 to 11000, both
    // included.
    if (from == 0) from = 10000;
    if (to == 0) to = 11000;
    HMODULE strings = m_sources.modules[0][1];
    // Without a string module the loop does not start and the listing is empty.
    for (int id = from; strings && id <= to; ++id) {
      TCHAR text[512] = L"";
      if (LoadStringW(strings, static_cast<UINT>(id), text, 512) <= 0) continue;
      CString entry;
      if (Tvx_AcadButtonEntry(text, entry)) m_images.push_back(entry);
    }
  } else if (group == 1 || group == 2) {
    if (m_menuGroup != group) {
      m_menu = CstMenuLists();
      // Set before the file is read, so an unreadable menu counts as loaded with empty lists and
      // is not tried again until the other menu group was listed.
      m_menuGroup = group;
      CString text;
      if (ReadMenuFile(m_sources.paths[group][1], text)) Tvx_ParseMenuText(text, m_menu);
    }
    // The menu groups use just the first limit, as a toolbar index.
    m_images = Tvx_MenuToolbarButtons(m_menu, from);
  }
  if (group >= 0 && group < 4) m_counts[group] = static_cast<int>(m_images.size());
  m_lastGroup = group;
  return static_cast<int>(m_images.size());
}

// Returns "OK" or the message that the list row shows in place of its texts; callers compare with
// that exact word.
CString CMyResource::DrawToolbarBitmap(CDC* dc, const CString& path, int x, int y, int width, int height) {
  HANDLE f = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return L"ﾌｧｲﾙのｵｰﾌﾟﾝに失敗.";
  DWORD size = GetFileSize(f, nullptr);
  if (size == INVALID_FILE_SIZE || size < 200) {
    CloseHandle(f);
    return L"ﾌｧｲﾙが小さすぎます.";
  }
  // The size field of an accepted bitmap is at most 65535: nothing larger needs reading whole.
  std::vector<BYTE> data;
  try {
    // Reads at most 131072 bytes, so a wrongly named large file costs little memory.
    data.resize(std::min<DWORD>(size, 0x20000));
  } catch (const std::bad_alloc&) {
    CloseHandle(f);
    return L"ﾒﾓﾘの確保に失敗しました.";
  }
  DWORD read = 0;
  BOOL ok = ReadFile(f, data.data(), static_cast<DWORD>(data.size()), &read, nullptr);
  CloseHandle(f);
  // Up to 128 missing bytes are tolerated: of 1000 expected, 872 pass and 871 fail. The check
  // below works with the count really read.
  if (!ok || static_cast<unsigned long long>(read) + 128 < data.size()) return L"ﾌｧｲﾙの読み込みに失敗しました.";
  size_t bits = 0;
  CString refused = Tvx_CheckToolbarBitmap(data.data(), read, &bits);
  if (!refused.IsEmpty()) return refused;
  if (!StretchImage(dc, data.data() + 14, data.data() + bits, CRect(x, y, x + width, y + height)))
    return L"表示に失敗しました.";
  return L"OK";
}

// Kind 3 draws a file from the image folder, kinds 0 to 2 a bitmap resource of that source's
// module; other kinds and empty names give false.
bool Tvx_DrawButtonImage(CDC* dc, int kind, const CString& image, const CRect& r) {
  CMyResource* res = Tvx_CstResource();
  if (!res || !dc || image.IsEmpty()) return false;
  if (kind == 3) return CMyResource::DrawToolbarBitmap(dc, res->ImageFolder() + image, r.left, r.top, r.Width(), r.Height()) == L"OK";
  if (kind < 0 || kind > 2) return false;
  HMODULE module = res->m_sources.modules[kind][0];
  HRSRC found = module ? FindResourceW(module, image, RT_BITMAP) : nullptr;
  if (!found) return false;
  // Resource memory belongs to the loaded module and needs no release. A null pointer is turned
  // into 0 by the check below.
  const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  size_t size = SizeofResource(module, found);
  size_t pixels = Tvx_CheckButtonDib(p, size);
  return pixels > 0 && StretchImage(dc, p, p + pixels, r);
}
