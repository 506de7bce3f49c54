// The file-management settings dialog: what it shows for stored values, what OK writes, what it
// never writes, and values of the wrong type or length.
#include <gtest/gtest.h>

#include <string>

#include "file_config.h"
#include "file_unit_fixture.h"
#include "tvx_regkey.h"

namespace {

// Drives the settings dialog with queued events and compares the registry values before and after
// it. Values are planted with SetDword and SetText, Run opens the dialog and returns its result,
// and Stored reads back what is really in the key. Because each case starts with a fresh registry,
// a value that was neither planted nor written by the dialog reads as "-". Two cases also call
// Tvx_LoadFileSettings directly to see how damaged or excessive values are loaded.
class ConfigDialog : public filetest::FileUnitTest {
 protected:
  ConfigDialog() : FileUnitTest("config") {}
  // The events must be queued before the call, because the dialog takes them while it runs. The
  // result is 1 after OK and 0 after Cancel.
  static int Run(const std::wstring& events) {
    tvx_events_push(events);
    return dll_tvx_fileconfig(nullptr);
  }
  static void SetDword(const TCHAR* name, DWORD v) {
    CTvxRegKey key;
    // Opened with 1 for writing, which also has to work on the fresh registry where nothing has
    // been stored yet. Stored passes 0 and treats a failure to open as a missing value.
    ASSERT_TRUE(key.Open(Tvx_FileSettingsKey(), 1));
    key.SetDword(name, v);
  }
  static void SetText(const TCHAR* name, const std::wstring& v) {
    CTvxRegKey key;
    ASSERT_TRUE(key.Open(Tvx_FileSettingsKey(), 1));
    key.SetString(name, v.c_str());
  }
  // "name=value" of a stored value: numbers in decimal (as signed), texts as they are, "-" missing.
  static std::wstring Stored(const TCHAR* name) {
    CTvxRegKey key;
    if (!key.Open(Tvx_FileSettingsKey(), 0)) return L"-";
    DWORD type = 0, size = 0;
    // The first query asks for type and size alone. The type decides how the value is read, and
    // the size gives the buffer length for a text.
    if (RegQueryValueExW(key.GetHandle(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return L"-";
    // The cast to int makes a stored 0xFFFFFFFF read as "-1", the form in which a list without a
    // selection is expected.
    if (type == REG_DWORD) return std::to_wstring(static_cast<int>(key.GetDword(name, 0)));
    CString text;
    // The size is in bytes and may include the terminator. One extra character guarantees a
    // terminated buffer, and returning c_str() cuts the text at the first null.
    std::wstring buf(size / sizeof(TCHAR) + 1, L'\0');
    RegQueryValueExW(key.GetHandle(), name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size);
    return buf.c_str();
  }
};

TEST_F(ConfigDialog, OkWithoutAKeyStoresTheDefaults) {
  // An empty symbol folder is stored as an empty text, while an empty Folder is not stored at all;
  // hence "" for one and "-" for the other. Lot and Dir00 stay missing because OK does not create
  // the folder list.
  EXPECT_EQ(Run(L">> ok"), 1);
  const struct {
    const TCHAR* name;
    const wchar_t* value;
  } rows[] = {
      {L"FldMode", L"1"},     {L"DispSize", L"1"},    {L"DispType", L"0"},           {L"DispDate", L"1"},
      {L"SelLine", L"1"},     {L"ViewLine", L"1"},    {L"CnvMode", L"0"},            {L"SortTitleNo", L"0"},
      {L"AscendDescendOrder", L"0"}, {L"ZukeiFldMode", L"1"}, {L"ZukeiFolder", L""}, {L"Folder", L"-"},
      {L"Lot", L"-"},         {L"Dir00", L"-"},
  };
  for (const auto& r : rows) EXPECT_EQ(Stored(r.name), r.value) << tvx_to_utf8(r.name);
}

TEST_F(ConfigDialog, OkStoresTheControlsAndCancelNothing) {
  // Two registered folders and no Folder value: the dialog then falls back to Dir00 for the folder
  // it shows, and OK stores that as Folder.
  SetDword(L"Lot", 2);
  SetText(L"Dir00", L"C:\\Work");
  SetText(L"Dir01", L"C:\\Old");
  SetDword(L"FldMode", 0);
  // These events move the settings away from the defaults of the case above, for example DispType
  // from 0 to 1 and SelLine from 1 to 0, so the stored values must come from the controls.
  EXPECT_EQ(Run(L">> press 168\n>> press 171\n>> press 164\n>> select 196 3\n>> select 197 1\n>> press 200\n"
                L">> set 202 C:\\Symbols\n>> ok"),
            1);
  EXPECT_EQ(Stored(L"FldMode"), L"0");
  EXPECT_EQ(Stored(L"Folder"), L"C:\\Work");  // the first registered folder was shown
  EXPECT_EQ(Stored(L"DispType"), L"1");
  EXPECT_EQ(Stored(L"SelLine"), L"0");
  EXPECT_EQ(Stored(L"CnvMode"), L"1");
  EXPECT_EQ(Stored(L"SortTitleNo"), L"3");
  EXPECT_EQ(Stored(L"AscendDescendOrder"), L"1");
  EXPECT_EQ(Stored(L"ZukeiFldMode"), L"0");
  EXPECT_EQ(Stored(L"ZukeiFolder"), L"C:\\Symbols");
  // The registered folders are read by the dialog but must survive its OK unchanged.
  EXPECT_EQ(Stored(L"Lot"), L"2");
  EXPECT_EQ(Stored(L"Dir01"), L"C:\\Old");
  EXPECT_EQ(Run(L">> press 169\n>> cancel"), 0);
  // The press before Cancel would have changed a setting; the value written by the earlier OK has
  // to stand.
  EXPECT_EQ(Stored(L"DispDate"), L"1");
}

TEST_F(ConfigDialog, EmptyFolderIsDeletedAndTheSymbolFolderFallsBackToIt) {
  SetText(L"Folder", L"C:\\Drawings");
  SetDword(L"FldMode", 0);
  // No symbol folder is stored here, so the dialog fills it from Folder and OK writes the copy.
  EXPECT_EQ(Run(L">> ok"), 1);
  EXPECT_EQ(Stored(L"ZukeiFolder"), L"C:\\Drawings");
  EXPECT_EQ(Run(L">> set 174 \"\"\n>> ok"), 1);
  EXPECT_EQ(Stored(L"Folder"), L"-");
}

TEST_F(ConfigDialog, BadStoredValuesGiveDefaultsAndNoSelection) {
  {
    CTvxRegKey key;
    ASSERT_TRUE(key.Open(Tvx_FileSettingsKey(), 1));
    // A number stored as text, and one of the wrong size.
    key.SetString(L"DispSize", L"0");
    // All eight bytes are zero, so a reader that ignored type and size would get 0. The expected
    // default of 1 shows that the value was rejected.
    BYTE eight[8] = {0};
    key.SetBinary(L"DispDate", eight, 8);
  }
  // Neither number has an entry in its list. The list is left without a selection, and OK writes
  // that state back as -1 instead of keeping 9 and 7.
  SetDword(L"SortTitleNo", 9);
  SetDword(L"AscendDescendOrder", 7);
  SetText(L"Folder", std::wstring(300, L'F'));
  TvxFileSettings s;
  // Loaded before the dialog runs, since its OK rewrites the planted values.
  Tvx_LoadFileSettings(s);
  EXPECT_EQ(s.dispSize, 1);
  EXPECT_EQ(s.dispDate, 1);
  EXPECT_EQ(s.folder.GetLength(), kTvxSettingTextLength);
  EXPECT_EQ(Run(L">> ok"), 1);
  EXPECT_EQ(Stored(L"SortTitleNo"), L"-1");
  EXPECT_EQ(Stored(L"AscendDescendOrder"), L"-1");
  // The text was cut from 300 characters on loading, and OK stores the shortened form.
  EXPECT_EQ(Stored(L"Folder"), std::wstring(kTvxSettingTextLength, L'F'));
}

// A stored count above the menus' twenty reads only the first twenty folders.
TEST_F(ConfigDialog, StoredFolderCountAboveTheMenusLimitReadsTwenty) {
  SetDword(L"Lot", 25);
  for (int i = 0; i < 25; ++i) {
    wchar_t name[8];
    // The names need two digits, Dir00 to Dir24, to match the stored form; five characters and the
    // terminator fit in eight.
    swprintf(name, 8, L"Dir%02d", i);
    SetText(name, L"C:\\f" + std::to_wstring(i));
  }
  TvxFileSettings s;
  Tvx_LoadFileSettings(s);
  ASSERT_EQ(s.folders.GetSize(), 20);
  // Index 19 holding f19 shows that the list is cut at its end and not shifted.
  EXPECT_EQ(std::wstring(s.folders[19]), L"C:\\f19");
}

}  // namespace
