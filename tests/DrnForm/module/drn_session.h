// DrnForm loaded into the host the way a session loads it, with the product's registry records,
// its stand-in server and a frame drawing built in the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host.h"
#include "mfc/dornel_fake.h"
#include "module_session.h"
#include "test_support.h"
#include "win/com.h"

namespace drntest {

inline const wchar_t kRoot[] = L"Software\\VB and VBA Program Settings\\Dornel2019";

// A null or empty `sub` names the product's own key, so Key(L"Settings") ends in
// \Dornel2019\Settings and Key(nullptr) ends in \Dornel2019.
inline std::wstring Key(const wchar_t* sub) {
  return sub && *sub ? std::wstring(kRoot) + L"\\" + sub : std::wstring(kRoot);
}

// Creates the key when it is absent. A failed assertion returns from this helper only, so the
// calling test goes on without the value.
inline void SetValue(const wchar_t* sub, const wchar_t* name, const std::wstring& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Key(sub).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  // The size is in bytes and counts the terminating null: L"1" is stored as 2 * sizeof(wchar_t)
  // bytes.
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

// "name=value" of every value of the key present, in the order asked.
inline std::string Values(const wchar_t* sub, const std::vector<std::wstring>& names) {
  HKEY key = nullptr;
  // A missing key gives "<no key>", whereas a key that holds none of the names gives an empty
  // string.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Key(sub).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  std::string out;
  for (const std::wstring& n : names) {
    wchar_t buf[512];
    // The query overwrites size with the stored length, so it is set again for each name. A value
    // longer than the buffer fails the query and is left out like an absent one.
    DWORD type = 0, size = sizeof buf;
    if (RegQueryValueExW(key, n.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS)
      continue;
    out += (out.empty() ? "" : " ") + tvx_to_utf8(n) + "=" + tvx_to_utf8(buf);
  }
  RegCloseKey(key);
  return out;
}

inline std::string Posix(const std::wstring& windows) {
  return tvx_to_posix(windows);
}

inline void Touch(const std::wstring& windows) {
  tvxtest::WriteFile(Posix(windows), "x");
}

// The product installed in C:\Dornel with one connected database C:\db\ZUMEN.MDB.
inline void Install() {
  Touch(L"C:\\Dornel\\Drn2019.exe");
  Touch(L"C:\\db\\ZUMEN.MDB");
  // Null key and empty name together address the default value of the product's own key.
  SetValue(nullptr, L"", L"C:\\Dornel");
  SetValue(L"Settings", L"TreeDbMax", L"1");
  SetValue(L"Settings", L"UseDB1", L"C:\\db\\ZUMEN.MDB");
}

// Adds the entity to the owner, or to model space when the owner is null. The entity is closed on
// return, so callers go on with the id and not the pointer.
inline AcDbObjectId Append(AcDbEntity* e, AcDbObjectId owner = AcDbObjectId()) {
  if (owner.isNull()) owner = acdbCurDwg()->modelSpaceId();
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, owner, AcDb::kForWrite), Acad::eOk);
  e->setDatabaseDefaults(acdbCurDwg());
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  ms->close();
  return id;
}

// Holds bare pointers, so the strings must outlive the AddFrame call; literals do.
struct Attr {
  const wchar_t *tag, *prompt, *value;
  AcGePoint3d at;
};

// The frame block with the given comments and one attribute definition per row, and a reference
// of it at `insert` carrying the values (attribute positions moved with the reference).
inline AcDbObjectId AddFrame(const std::wstring& comments, const std::vector<Attr>& attrs,
                             AcGePoint3d insert = AcGePoint3d(0, 0, 0)) {
  AcDbBlockTable* table = nullptr;
  acdbCurDwg()->getBlockTable(table, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord();
  block->setName(L"TVXATR_BLOCK");
  block->setComments(comments.c_str());
  AcDbObjectId blockId;
  table->add(blockId, block);
  // The block must be closed here because Append opens it again for write through its id.
  block->close();
  table->close();
  // Definitions carry tag and prompt with an empty default text; the values go only on the
  // reference's attributes below.
  for (const Attr& a : attrs) Append(new AcDbAttributeDefinition(a.at, L"", a.tag, a.prompt), blockId);
  auto* ref = new AcDbBlockReference(insert, blockId);
  AcDbObjectId refId = Append(ref);
  // Append has closed the reference, so it is opened again by id to take its attributes.
  AcDbBlockReference* open = nullptr;
  acdbOpenObject(open, refId, AcDb::kForWrite);
  for (const Attr& a : attrs) {
    // With at (10,20,0) and insert (100,0,0) the attribute lands at (110,20,0).
    auto* attr = new AcDbAttribute(a.at + insert.asVector(), a.value, a.tag);
    attr->setDatabaseDefaults(acdbCurDwg());
    AcDbObjectId id;
    open->appendAttribute(id, attr);
    attr->close();
  }
  open->close();
  return refId;
}

class DrnSession : public ::testing::Test {
 protected:
  // The transcript is cleared last, so tests see only what they cause themselves and nothing from
  // module loading.
  void SetUp() override {
    tvx_com_reset();
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxDll.arx", L"TvxGUI.arx", L"DrnForm.arx"}));
    tvx_transcript_clear();
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
    tvx_com_reset();
  }
  // Call before the command that needs the server. If the script does not parse, nothing is
  // registered and the test fails with the parser's reason.
  static void Server(const std::string& script) {
    TvxDornelScript s;
    std::string why;
    ASSERT_TRUE(tvx_dornel_parse(script, &s, &why)) << why;
    tvx_dornel_register(s);
  }
  static int Run(const std::wstring& script) {
    tvx_events_push(script);
    return tvx_command_loop(false);
  }
  static std::string Transcript() { return tvx_to_utf8(tvx_transcript()); }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  // A document value of the settings hub; "<none>" when absent.
  static std::string DocValue(AcApDocument* doc, const wchar_t* key) {
    using Get = int (*)(AcApDocument*, const wchar_t*, wchar_t*, const wchar_t*);
    // The function is looked up by name in the loaded module, so this depends on SetUp having
    // loaded TvxDll.arx.
    auto get = reinterpret_cast<Get>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"TvxDll.arx"), "dll_tvx_getcfgLoc")));
    wchar_t buf[256] = L"";
    if (!get || get(doc, key, buf, L"") != 1) return "<none>";
    return tvx_to_utf8(buf);
  }
};

}  // namespace drntest
