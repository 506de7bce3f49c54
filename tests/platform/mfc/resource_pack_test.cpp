// Resource-only modules: a pack file loads as a module without code whose bitmaps FindResource
// finds by name, as the host's button-image modules are used.
#include <gtest/gtest.h>

#include <cstring>

#include "host.h"
#include "test_support.h"
#include "win/resource_pack.h"

namespace {

// A .bmp file of `size` bytes: file header, then a recognisable body.
std::string BmpFile(size_t size) {
  std::string b(size, '\x07');
  b[0] = 'B';
  b[1] = 'M';
  b[14] = 40;  // the info header's size comes first in the resource
  return b;
}

std::string Entry(const std::string& type, const std::string& name, const std::string& data) {
  return type + " " + name + " " + std::to_string(data.size()) + "\n" + data;
}

TEST(ResourcePack, BitmapsByNameWithoutTheFileHeaderAndNoExports) {
  std::string path = tvxtest::SandboxDir() + "/AcadBtn.dll";
  tvxtest::WriteFile(path, "TVXRES 1\n" + Entry("bitmap", "ICON_16_LINE", BmpFile(120)) + "\n" +
                               Entry("10", "#7", "abc") + Entry("bitmap", "#300", BmpFile(60)));
  HMODULE m = LoadLibraryW(tvx_to_windows(path).c_str());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetProcAddress(m, "acrxEntryPoint"), nullptr);

  struct Case {
    LPCWSTR name;
    LPCWSTR type;
    DWORD size;  // 0: not found
  } cases[] = {
      {L"ICON_16_LINE", RT_BITMAP, 106},
      {L"icon_16_line", RT_BITMAP, 106},  // names compare without case
      {MAKEINTRESOURCE(300), RT_BITMAP, 46},
      {MAKEINTRESOURCE(7), RT_RCDATA, 3},
      {L"ICON_16_LINE", RT_RCDATA, 0},
      {L"ICON_16_ARC", RT_BITMAP, 0},
  };
  for (const Case& c : cases) {
    HRSRC r = FindResourceW(m, c.name, c.type);
    if (!c.size) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(m, r), c.size);
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(m, r)));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], c.type == RT_BITMAP ? 40 : 'a');
  }
  EXPECT_TRUE(FreeLibrary(m));
  EXPECT_EQ(GetModuleHandleW(L"AcadBtn.dll"), nullptr);
}

TEST(ResourcePack, MalformedPacksAreRefused) {
  const std::string bad[] = {
      "TVXRES 2\n",
      "TVXRES 1\nbitmap A 10\nshort",
      "TVXRES 1\nbitmap A\n",
      "TVXRES 1\nicon A 1\nx",
      "TVXRES 1\nbitmap A 1 extra\nx",
      "TVXRES 1\nbitmap A 1",
  };
  for (const std::string& b : bad) {
    std::vector<TvxPackEntry> out;
    EXPECT_FALSE(tvx_parse_resource_pack(reinterpret_cast<const BYTE*>(b.data()), b.size(), &out)) << b;
  }
  std::string path = tvxtest::SandboxDir() + "/AcadM.dll";
  tvxtest::WriteFile(path, bad[1]);
  EXPECT_EQ(LoadLibraryW(tvx_to_windows(path).c_str()), nullptr);
  EXPECT_EQ(GetLastError(), 193u);
}

TEST(ResourcePack, StringEntriesAreFoundByLoadString) {
  std::string path = tvxtest::SandboxDir() + "/AcadRes.dll";
  tvxtest::WriteFile(path, "TVXRES 1\n" + Entry("string", "#8980", "作図") + Entry("string", "#10000", "a\nb") +
                               Entry("6", "#12", "") + Entry("bitmap", "#77", BmpFile(60)));
  HMODULE m = LoadLibraryW(tvx_to_windows(path).c_str());
  ASSERT_NE(m, nullptr);
  struct Case {
    UINT id;
    int max;
    const wchar_t* text;  // null: not found
  } cases[] = {
      {8980, 64, L"作図"}, {10000, 64, L"a\nb"}, {10000, 2, L"a"}, {12, 64, L""}, {77, 64, nullptr}, {8981, 64, nullptr},
  };
  for (const Case& c : cases) {
    wchar_t buf[64] = L"x";
    int n = LoadStringW(m, c.id, buf, c.max);
    EXPECT_STREQ(buf, c.text ? c.text : L"") << c.id;
    EXPECT_EQ(n, c.text ? static_cast<int>(wcslen(c.text)) : 0) << c.id;
  }
  // The pack's strings belong to the pack: another module does not see them.
  wchar_t buf[64] = L"x";
  EXPECT_EQ(LoadStringW(nullptr, 8980, buf, 64), 0);
  EXPECT_TRUE(FreeLibrary(m));
}

}  // namespace

