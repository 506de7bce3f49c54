// A panel's button images.
#include "toolbox_images.h"

#include <cstring>

#include "tb_bitmap.h"

namespace {

// A bitmap file, read whole (none larger than the size field allows is ever accepted).
std::vector<BYTE> ReadImageFile(const CString& path) {
  std::vector<BYTE> bytes;
  HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return bytes;
  DWORD size = GetFileSize(f, nullptr);
  if (size != INVALID_FILE_SIZE && size <= 0x10000) {
    bytes.resize(size);
    DWORD read = 0;
    // At least the size less 128 bytes must arrive.
    if (!ReadFile(f, bytes.data(), size, &read, nullptr) || read + 128 < size) read = 0;
    bytes.resize(read);
  }
  CloseHandle(f);
  return bytes;
}

// The RT_BITMAP resource of that name in a module.
std::vector<BYTE> ReadImageResource(HMODULE module, const CString& name) {
  std::vector<BYTE> bytes;
  if (!module || name.IsEmpty()) return bytes;
  HRSRC res = FindResourceW(module, name, RT_BITMAP);
  if (!res) return bytes;
  HGLOBAL data = LoadResource(module, res);
  const BYTE* p = static_cast<const BYTE*>(LockResource(data));
  DWORD size = SizeofResource(module, res);
  if (p && size) bytes.assign(p, p + size);
  return bytes;
}

void SetBlock(CResBit::Block& block, const TvxButtonDib& dib) {
  std::memset(&block, 0, sizeof block);
  block.header = dib.header;
  block.header.biSize = sizeof(BITMAPINFOHEADER);
  if (dib.colors) std::memcpy(block.colors, dib.colors, static_cast<size_t>(dib.colorCount) * sizeof(RGBQUAD));
}

std::vector<BYTE> OwnInfo(const TvxButtonDib& dib) {
  CResBit::Block b;
  SetBlock(b, dib);
  const BYTE* p = reinterpret_cast<const BYTE*>(&b);
  return std::vector<BYTE>(p, p + sizeof b);
}

bool TablesDiffer(const RGBQUAD* a, const RGBQUAD* b, int count) {
  for (int i = 0; i < count; ++i)
    if (a[i].rgbRed != b[i].rgbRed || a[i].rgbGreen != b[i].rgbGreen || a[i].rgbBlue != b[i].rgbBlue) return true;
  return false;
}

}  // namespace

CResBit::CResBit(const CString& folder, const HMODULE modules[3], bool found, size_t perImage)
    : m_folder(folder), m_bFound(found), m_perImage(perImage) {
  for (int i = 0; i < 3; ++i) m_modules[i] = modules ? modules[i] : nullptr;
}

bool CResBit::HasImage(int position) const {
  BuildPending();
  return position >= 0 && position < kTvxToolButtons && m_offsets[position] >= 0;
}

void CResBit::BuildWhenDrawn(const CToolCmdRecord& record, COLORREF inner, bool keepGrey) {
  m_later.m_defs.RemoveAll();
  for (int i = 0; i < record.GetCount(); ++i) m_later.m_defs.Add(record.GetDefinition(i));
  m_inner = inner;
  m_keepGrey = keepGrey;
  m_pending = true;
}

void CResBit::BuildPending() const {
  if (!m_pending) return;
  m_pending = false;
  const_cast<CResBit*>(this)->BuildImages(m_later, m_inner, m_keepGrey);
  m_later.m_defs.RemoveAll();
}

bool CResBit::BuildImages(const CToolCmdRecord& record, COLORREF inner, bool keepGrey) {
  m_pending = false;
  for (int& o : m_offsets) o = -1;
  std::memset(m_blockOf, 0, sizeof m_blockOf);
  m_inner = inner;
  m_keepGrey = keepGrey;
  int count = record.GetCount();
  if (count > kTvxToolButtons) count = kTvxToolButtons;
  if (count <= 0 || !m_bFound) return false;
  m_strip.assign(static_cast<size_t>(count) * m_perImage, 0);
  size_t used = 0;
  bool common = false, true24 = false, true32 = false;
  for (int i = 0; i < count; ++i) {
    CString def = record.GetDefinition(i);
    m_ownInfo[i].clear();
    if (Tvx_IsSeparatorDef(def)) continue;
    CString kindText = Tvx_ButtonField(def, 0);
    int kind = kindText.IsEmpty() ? -1 : _wtoi(kindText);
    CString bitmap = Tvx_ButtonField(def, 1);
    std::vector<BYTE> bytes;
    TvxButtonDib dib;
    bool ok = false;
    if (kind >= 0 && kind <= 2) {
      bytes = ReadImageResource(m_modules[kind], bitmap);
      ok = Tvx_ReadButtonDib(bytes.data(), bytes.size(), &dib);
    } else if (kind == 3 && !bitmap.IsEmpty() && !m_folder.IsEmpty()) {
      bytes = ReadImageFile(m_folder + bitmap);
      ok = Tvx_ReadButtonBmpFile(bytes.data(), bytes.size(), &dib);
    }
    if (!ok || dib.bitsSize > m_perImage || used + dib.bitsSize > m_strip.size()) continue;
    BYTE* pixels = m_strip.data() + used;
    std::memcpy(pixels, dib.bits, dib.bitsSize);
    int bitCount = dib.header.biBitCount;
    if (bitCount == 4) {
      if (!common) {
        SetBlock(m_blocks[kCommon], dib);
        SetBlock(m_blocks[kPressed], dib);
        common = true;
      } else if (kind == 3 && !keepGrey && TablesDiffer(dib.colors, m_blocks[kCommon].colors, dib.colorCount)) {
        // A file image is drawn through the common table: its pixels take that table's numbers.
        Tvx_RenumberToTable(pixels, dib.bitsSize, dib.colors, dib.colorCount, m_blocks[kCommon].colors);
      }
      m_blockOf[i] = kind == 3 ? kCommon : kResource;
    } else if (bitCount == 24 || bitCount == 32) {
      Block& block = m_blocks[bitCount == 24 ? kTrue24 : kTrue32];
      bool& lent = bitCount == 24 ? true24 : true32;
      if (!lent) SetBlock(block, dib);
      lent = true;
      if (!keepGrey) Tvx_RecolorGreyPixels(pixels, dib.bitsSize, bitCount, inner);
      m_blockOf[i] = bitCount == 24 ? kTrue24 : kTrue32;
    } else {
      m_blockOf[i] = kind == 3 ? kCommon : kResource;
    }
    // Resource images keep their own table (the grey entry is recoloured when drawn); so do 8-bit
    // and 1-bit files, which the common 16-colour table cannot show.
    if (kind != 3 || (bitCount != 4 && bitCount != 24 && bitCount != 32)) m_ownInfo[i] = OwnInfo(dib);
    m_offsets[i] = static_cast<int>(used);
    m_heights[i] = static_cast<BYTE>(dib.header.biHeight);
    used += dib.bitsSize;
  }
  if (!keepGrey && common) {
    Tvx_ReplaceGreyEntry(m_blocks[kCommon].colors, GetRValue(inner), GetGValue(inner), GetBValue(inner), 16);
    int nearest = Tvx_ColorTable().GetNearestIndex(inner);
    COLORREF pressed = 0;
    if (!Tvx_ColorTable().GetEntry(nearest >= 0 ? ((nearest + 2) & ~1) : 2, &pressed)) Tvx_ColorTable().GetEntry(2, &pressed);
    Tvx_ReplaceGreyEntry(m_blocks[kPressed].colors, GetRValue(pressed), GetGValue(pressed), GetBValue(pressed), 16);
  }
  return true;
}

void CResBit::Draw(HDC dc, int position, int x, int y, int (*s)(int), bool pressed) {
  if (!HasImage(position) || !s) return;
  int block = m_blockOf[position];
  const BITMAPINFO* info = nullptr;
  Block own;
  if (!m_ownInfo[position].empty()) {
    std::memcpy(&own, m_ownInfo[position].data(), sizeof own);
    if (block == kResource) {
      // A resource image is drawn with its own table, copied afresh, its grey made the panel colour.
      if (!m_keepGrey)
        Tvx_ReplaceGreyEntry(own.colors, GetRValue(m_inner), GetGValue(m_inner), GetBValue(m_inner),
                             own.header.biClrUsed ? static_cast<int>(own.header.biClrUsed)
                                                  : (own.header.biBitCount <= 8 ? 1 << own.header.biBitCount : 0));
      m_blocks[kResource] = own;
      info = reinterpret_cast<const BITMAPINFO*>(&m_blocks[kResource]);
    } else {
      info = reinterpret_cast<const BITMAPINFO*>(&own);
    }
  } else {
    if (block == kCommon && pressed) block = kPressed;
    info = reinterpret_cast<const BITMAPINFO*>(&m_blocks[block]);
  }
  int h = m_heights[position];
  StretchDIBits(dc, x, y, s(16), s(h), 0, 0, 16, h, m_strip.data() + m_offsets[position], info, DIB_RGB_COLORS,
                SRCCOPY);
}
