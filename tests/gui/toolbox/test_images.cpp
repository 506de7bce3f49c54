// The panels' button images: the checks a bitmap passes, the images read from bitmap files and from
// the host's button-image modules, recoloured to the panel colour, and what a panel paints.
#include <cstring>
#include <string>
#include <vector>

#include "tb_bitmap.h"
#include "toolbox_fixture.h"
#include "toolbox_images.h"
#include "win/resource_pack.h"

namespace {

const RGBQUAD kGrey{192, 192, 192, 0};
const RGBQUAD kRed{0, 0, 255, 0};
const RGBQUAD kBlue{255, 0, 0, 0};

struct BmpSpec {
  int width = 16, height = 15, bits = 4;
  DWORD colorsUsed = 0, compression = 0, sizeField = 0;  // sizeField 0: the real size
  WORD reserved = 0;
  std::vector<RGBQUAD> table;  // 4 bits: 16 entries, grey at 7 and red at 9 unless given
  BYTE fill = 0x77;            // pixel bytes (4 bits: both pixels index 7)
  size_t cut = 0;              // bytes taken off the end
};

// A bitmap file as a paint program writes it.
std::vector<BYTE> Bmp(const BmpSpec& s) {
  int colors = s.colorsUsed ? static_cast<int>(s.colorsUsed) : (s.bits <= 8 ? 1 << s.bits : 0);
  std::vector<RGBQUAD> table = s.table;
  if (table.empty()) {
    table.assign(static_cast<size_t>(colors), RGBQUAD{0, 0, 0, 0});
    if (colors > 9) {
      table[7] = kGrey;
      table[9] = kRed;
    }
  }
  size_t stride = ((static_cast<size_t>(s.width) * s.bits + 31) / 32) * 4;
  size_t pixels = stride * static_cast<size_t>(s.height);
  size_t off = 14 + 40 + table.size() * 4;
  std::vector<BYTE> f(off + pixels, s.fill);
  auto put16 = [&](size_t at, unsigned v) {
    f[at] = static_cast<BYTE>(v);
    f[at + 1] = static_cast<BYTE>(v >> 8);
  };
  auto put32 = [&](size_t at, unsigned v) {
    for (int k = 0; k < 4; ++k) f[at + k] = static_cast<BYTE>(v >> (8 * k));
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, s.sizeField ? s.sizeField : static_cast<unsigned>(f.size()));
  put16(6, s.reserved);
  put16(8, 0);
  put32(10, static_cast<unsigned>(off));
  put32(14, 40);
  put32(18, static_cast<unsigned>(s.width));
  put32(22, static_cast<unsigned>(s.height));
  put16(26, 1);
  put16(28, static_cast<unsigned>(s.bits));
  put32(30, s.compression);
  put32(34, static_cast<unsigned>(pixels));
  put32(38, 0);
  put32(42, 0);
  put32(46, s.colorsUsed);
  put32(50, 0);
  if (!table.empty()) std::memcpy(f.data() + 54, table.data(), table.size() * 4);
  f.resize(f.size() - s.cut);
  return f;
}

TEST(ButtonBitmap, FileChecksAndImageShape) {
  struct Case {
    const char* what;
    BmpSpec spec;
    bool accepted;
  } cases[] = {
      {"4-bit 16 x 15", {}, true},
      {"4-bit 16 x 16", {.height = 16}, true},
      {"8-bit, 256 colours", {.bits = 8}, true},
      {"24-bit", {.bits = 24}, true},
      {"32-bit 16 x 16 (1024 bytes)", {.height = 16, .bits = 32}, true},
      {"16 x 20", {.height = 20}, false},
      {"17 wide", {.width = 17}, false},
      {"20 colours", {.bits = 8, .colorsUsed = 20}, false},
      {"under 200 bytes", {.bits = 1}, false},  // 1-bit 16 x 15: 14 + 40 + 8 + 60 bytes
      {"size field above 0xFFFF", {.sizeField = 0x10000}, false},
      {"reserved field set", {.reserved = 1}, false},
      {"compression 3", {.compression = 3}, false},
      {"pixels cut short", {.bits = 24, .cut = 40}, false},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> f = Bmp(c.spec);
    TvxButtonDib dib;
    EXPECT_EQ(Tvx_ReadButtonBmpFile(f.data(), f.size(), &dib), c.accepted) << c.what << " (" << f.size() << " bytes)";
    if (c.accepted) {
      EXPECT_EQ(dib.header.biHeight, c.spec.height) << c.what;
      EXPECT_LE(dib.bits + dib.bitsSize, f.data() + f.size()) << c.what;
    }
  }
  // The same image without its file header is a resource; not "BM" is no file.
  std::vector<BYTE> f = Bmp({});
  TvxButtonDib dib;
  EXPECT_TRUE(Tvx_ReadButtonDib(f.data() + 14, f.size() - 14, &dib));
  EXPECT_EQ(dib.colorCount, 16);
  f[0] = 'X';
  EXPECT_FALSE(Tvx_ReadButtonBmpFile(f.data(), f.size(), &dib));
  // The header's own size may not run past the buffer.
  f = Bmp({});
  f[14] = 0xFF;
  f[15] = 0xFF;
  EXPECT_FALSE(Tvx_ReadButtonBmpFile(f.data(), f.size(), &dib));
}

TEST(ButtonBitmap, GreyPixelsTakeTheColour) {
  struct Case {
    int bits;
    BYTE pixel[4];
    BYTE after[4];
  } cases[] = {
      {24, {192, 192, 192, 0}, {30, 20, 10, 0}},
      {24, {192, 192, 191, 0}, {192, 192, 191, 0}},
      {32, {192, 192, 192, 255}, {30, 20, 10, 0}},
      {32, {192, 192, 192, 0}, {192, 192, 192, 0}},  // a transparent grey stays
  };
  for (const Case& c : cases) {
    BYTE px[8];
    std::memcpy(px, c.pixel, 4);
    std::memcpy(px + c.bits / 8, c.pixel, 4);
    Tvx_RecolorGreyPixels(px, c.bits == 24 ? 6u : 8u, c.bits, RGB(10, 20, 30));
    EXPECT_EQ(std::memcmp(px, c.after, c.bits / 8), 0) << c.bits;
    EXPECT_EQ(std::memcmp(px + c.bits / 8, c.after, c.bits / 8), 0) << c.bits;
  }
}

// A panel's images built from files in a folder and from a button-image module.
class PanelImages : public ToolBoxRegTest {
 protected:
  void SetUp() override {
    ToolBoxRegTest::SetUp();
    folder = tvx_to_windows(tvxtest::SandboxDir()) + L"\\";
  }
  void PutFile(const char* name, const std::vector<BYTE>& bytes) {
    tvxtest::WriteFile(tvxtest::SandboxDir() + "/" + name, std::string(bytes.begin(), bytes.end()));
  }
  // A button-image module holding bitmaps.
  HMODULE Pack(const std::vector<std::pair<std::string, std::vector<BYTE>>>& bitmaps) {
    std::string pack = "TVXRES 1\n";
    for (auto& [name, bytes] : bitmaps)
      pack += "bitmap " + name + " " + std::to_string(bytes.size()) + "\n" + std::string(bytes.begin(), bytes.end());
    std::string path = tvxtest::SandboxDir() + "/AcadBtn.dll";
    tvxtest::WriteFile(path, pack);
    return LoadLibraryW(tvx_to_windows(path).c_str());
  }
  static COLORREF Through(const CResBit::Block& b, int index) {
    return RGB(b.colors[index].rgbRed, b.colors[index].rgbGreen, b.colors[index].rgbBlue);
  }
  std::wstring folder;
};

TEST_F(PanelImages, FileAndModuleImagesRecolouredToThePanel) {
  // A second 4-bit file lists its colours in another order: red at 2, grey at 5.
  std::vector<RGBQUAD> other(16, RGBQUAD{0, 0, 0, 0});
  other[2] = kRed;
  other[5] = kGrey;
  other[6] = kBlue;  // a colour the first table lacks
  PutFile("A.BMP", Bmp({}));
  PutFile("B.BMP", Bmp({.table = other, .fill = 0x25}));
  PutFile("C.BMP", Bmp({.bits = 24, .fill = 192}));
  PutFile("TALL.BMP", Bmp({.height = 20}));
  std::vector<BYTE> small = Bmp({});
  small.resize(150);
  PutFile("SMALL.BMP", small);
  HMODULE pack = Pack({{"ICON_24", Bmp({.bits = 24, .fill = 192})}, {"ICON_4", Bmp({.table = other})}});
  ASSERT_NE(pack, nullptr);
  HMODULE modules[3] = {pack, nullptr, nullptr};

  CToolCmdRecord record(0);
  for (const wchar_t* def : {L"3\nA.BMP\na\nh\nX", L"3\nB.BMP\nb\nh\nX", L"3\n_SEP_\n_SEP_\n_SEP_\n_SEP_",
                             L"3\nC.BMP\nc\nh\nX", L"3\nTALL.BMP\nd\nh\nX", L"3\nSMALL.BMP\ne\nh\nX",
                             L"0\nicon_24\nf\nh\nX", L"0\nICON_4\ng\nh\nX", L"1\nICON_4\ng\nh\nX",
                             L"3\nNONE.BMP\nh\nh\nX"})
    record.m_defs.Add(def);
  const COLORREF inner = RGB(10, 20, 30);
  CResBit images(CString(folder.c_str()), modules, true);
  ASSERT_TRUE(images.BuildImages(record, inner, false));

  const bool has[] = {true, true, false, true, false, false, true, true, false, false};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(images.HasImage(i), has[i]) << i;
  const CResBit::Block& common = images.m_blocks[CResBit::kCommon];
  // The first file lends the common table, whose grey is now the panel colour.
  EXPECT_EQ(Through(common, 7), inner);
  EXPECT_EQ(Through(common, 9), RGB(255, 0, 0));
  // The second file's pixels show their own colours through it: red and grey, renumbered.
  const BYTE* b = images.m_strip.data() + images.m_offsets[1];
  EXPECT_EQ(b[0], 0x97);
  // The 24-bit images lose their grey to the panel colour, from a file as from a module.
  for (int i : {3, 6}) {
    const BYTE* px = images.m_strip.data() + images.m_offsets[i];
    EXPECT_EQ(RGB(px[2], px[1], px[0]), inner) << i;
    EXPECT_EQ(images.m_blockOf[i], CResBit::kTrue24) << i;
  }
  // A module image keeps its own table (pixels unchanged) and is drawn through the resource block.
  EXPECT_EQ(images.m_blockOf[7], CResBit::kResource);
  EXPECT_EQ(images.m_strip[static_cast<size_t>(images.m_offsets[7])], 0x77);
  // The pressed table's grey is the colour-table entry two above the panel colour's nearest index.
  COLORREF pressed = 0;
  int nearest = Tvx_ColorTable().GetNearestIndex(inner);
  ASSERT_TRUE(Tvx_ColorTable().GetEntry(nearest >= 0 ? ((nearest + 2) & ~1) : 2, &pressed));
  EXPECT_EQ(Through(images.m_blocks[CResBit::kPressed], 7), pressed);

  // A palette display with PaletteOff keeps every grey.
  CResBit grey(CString(folder.c_str()), modules, true);
  ASSERT_TRUE(grey.BuildImages(record, inner, true));
  EXPECT_EQ(Through(grey.m_blocks[CResBit::kCommon], 7), RGB(192, 192, 192));
  EXPECT_EQ(grey.m_strip[static_cast<size_t>(grey.m_offsets[1])], 0x25);
  EXPECT_EQ(grey.m_strip[static_cast<size_t>(grey.m_offsets[3])], 192);

  // Without the resource modules or without definitions there are no images.
  CResBit none(CString(folder.c_str()), modules, false);
  EXPECT_FALSE(none.BuildImages(record, inner, false));
  EXPECT_FALSE(none.HasImage(0));

  // Images left for the first paint are those of the definitions as they were given, however the
  // record changed since.
  CResBit later(CString(folder.c_str()), modules, true);
  later.BuildWhenDrawn(record, inner, false);
  record.m_defs.RemoveAll();
  record.m_defs.Add(L"3\nNONE.BMP\nh\nh\nX");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(later.HasImage(i), has[i]) << i;
  EXPECT_EQ(later.m_strip, images.m_strip);
  EXPECT_EQ(Through(later.m_blocks[CResBit::kCommon], 7), inner);
  FreeLibrary(pack);
}

}  // namespace
