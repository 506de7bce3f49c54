// Dialog description files: the authoring module's shipped file, files the reader refuses and the
// loading calls.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ed/dcl.h"
#include "ed/ed.h"
#include "ed/script_text.h"
#include "test_support.h"
#include "win/paths.h"

namespace {

void Keys(const TvxDclTile& tile, const std::wstring& type, std::vector<std::wstring>* out) {
  if (tile.type == type && !tile.Attribute(L"key").empty()) out->push_back(tile.Attribute(L"key"));
  for (const TvxDclTile& c : tile.children) Keys(c, type, out);
}

TEST(DclReader, TheAuthoringDialogsOfferTheirTiles) {
  std::string bytes = tvxtest::ReadFile(tvxtest::SourceDir() + "/data/a40crpdf.dcl");
  std::vector<TvxDclDialog> dialogs;
  int line = 0;
  std::wstring error;
  ASSERT_TRUE(tvx_dcl_read(tvx_script_text(bytes), &dialogs, &line, &error)) << line << " " << tvx_to_utf8(error);
  std::map<std::wstring, const TvxDclTile*> byName;
  for (const TvxDclDialog& d : dialogs) byName[d.name] = &d.tile;

  auto keys = [](const wchar_t* prefix, std::initializer_list<const wchar_t*> tails) {
    std::vector<std::wstring> out;
    for (const wchar_t* t : tails) out.push_back(std::wstring(prefix) + t);
    return out;
  };
  std::vector<std::wstring> hoj = keys(L"a40_hd_imbtn_", {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"a",
                                                          L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j", L"k",
                                                          L"l", L"m", L"n"});
  const std::map<std::wstring, std::vector<std::wstring>> images = {
      {L"a40_cirdef",
       keys(L"a40_cd_imbtn_", {L"pr", L"pp", L"ppr", L"per", L"eer", L"ppp", L"pe", L"ppe", L"pee", L"eee"})},
      {L"a40_strdef", keys(L"a40_sd_imbtn_", {L"pa", L"psa", L"pp", L"pc", L"cc", L"ca", L"ps", L"sd"})},
      {L"a40_pntdef", keys(L"a40_pd_imbtn_", {L"xy", L"pxy", L"ra", L"pra", L"ee", L"c"})},
      {L"a40_vardef", keys(L"a40_vd_imbtn_", {L"hor", L"ver", L"ali", L"an1", L"an2", L"rad"})},
      {L"a40_hojdef", hoj},
  };
  for (const auto& [name, expected] : images) {
    SCOPED_TRACE(tvx_to_utf8(name));
    ASSERT_TRUE(byName.count(name));
    std::vector<std::wstring> got, buttons;
    Keys(*byName[name], L"image_button", &got);
    EXPECT_EQ(got, expected);
    Keys(*byName[name], L"button", &buttons);
    std::vector<std::wstring> wanted = {L"cancel"};
    if (name == L"a40_vardef") wanted = {L"a40_vd_btn_dim", L"a40_vd_btn_del", L"a40_vd_btn_sld", L"cancel"};
    EXPECT_EQ(buttons, wanted);
  }
  ASSERT_TRUE(byName.count(L"a40_getst1"));
  const TvxDclTile& input = *byName[L"a40_getst1"];
  EXPECT_EQ(input.Attribute(L"key"), L"a40_getst1_dlg");
  std::vector<std::wstring> text, edit;
  Keys(input, L"text", &text);
  Keys(input, L"edit_box", &edit);
  EXPECT_EQ(text, std::vector<std::wstring>{L"a40_gs1_txt_s1"});
  EXPECT_EQ(edit, std::vector<std::wstring>{L"a40_gs1_ebx_s1"});
  ASSERT_FALSE(input.children.empty());
  EXPECT_EQ(input.children.back().type, L"ok_cancel");
}

TEST(DclReader, RefusalsNameTheLine) {
  struct Case {
    const char* text;
    int line;
    const char* error;
  };
  const Case cases[] = {
      {"d : dialog {\n  : slider { key = \"s\"; }\n}\n", 2, "不明なタイル \"slider\""},
      {"d : dialog {\n  colour = 1;\n}\n", 2, "不明な属性 \"colour\""},
      {"d : dialog {\n  : button {\n    key = \"b\"\n  }\n}\n", 4, "\";\" がありません"},
      {"d : dialog {\n  label = \"open;\n}\n", 2, "文字列が閉じていません"},
      {"d : dialog {\n  /* never closed\n}\n", 2, "コメントが閉じていません"},
      {"d : dialog {\n  : row {\n", 3, "\"}\" がありません"},
      {"d : dialog {\n  width = \"wide\";\n}\n", 2, "属性 \"width\" の値が不正です"},
      {"d : dialog {\n  is_default = yes;\n}\n", 2, "属性 \"is_default\" の値が不正です"},
      {"d : dialog {\n  spacer;\n}\n", 2, "不明なタイル \"spacer\""},
      {"// two dialogs\nd : dialog { }\ne : row { }\n", 3, "\"dialog\" がありません"},
      {"d : dialog { : dialog { } }\n", 1, "不明なタイル \"dialog\""},
      {"d : dialog {\n  label = \"a\" # ;\n}\n", 2, "予期しない文字 \"#\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int line = 0;
    std::wstring error;
    EXPECT_FALSE(tvx_dcl_read(tvx_from_utf8(c.text), nullptr, &line, &error));
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(tvx_to_utf8(error), c.error);
  }
  std::string deep = "d : dialog {";
  for (int i = 0; i < 100; ++i) deep += " : row {";
  int line = 0;
  std::wstring error;
  EXPECT_FALSE(tvx_dcl_read(tvx_from_utf8(deep), nullptr, &line, &error));
  EXPECT_EQ(tvx_to_utf8(error), "タイルの入れ子が深すぎます");
}

TEST(DclReader, LoadAndUnload) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  std::string dir = tvxtest::SandboxDir();
  tvxtest::WriteFile(dir + "/good.dcl",
                     "// a comment\nask : dialog { label = \"質問\"; : edit_box { key = \"v\"; width = 10.5; }\n"
                     "ok_cancel; }\n");
  tvxtest::WriteFile(dir + "/bad.dcl", "ask : dialog {\n\n  : edit_box { key = v; }\n}\n");
  std::wstring good = tvx_to_windows(dir + "/good.dcl"), bad = tvx_to_windows(dir + "/bad.dcl");
  int id = 0, other = 0;
  ASSERT_EQ(load_dialog(good.c_str(), &id), RTNORM);
  ASSERT_EQ(load_dialog(good.c_str(), &other), RTNORM);
  EXPECT_NE(id, other);
  const TvxDclDialog* ask = tvx_dcl_dialog(id, L"ask");
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->tile.Attribute(L"label"), L"質問");
  ASSERT_EQ(ask->tile.children.size(), 2u);
  EXPECT_EQ(ask->tile.children[0].Attribute(L"width"), L"10.5");
  EXPECT_EQ(tvx_dcl_dialog(id, L"other"), nullptr);
  EXPECT_EQ(unload_dialog(id), RTNORM);
  EXPECT_EQ(tvx_dcl_dialog(id, L"ask"), nullptr);
  EXPECT_NE(tvx_dcl_dialog(other, L"ask"), nullptr);
  EXPECT_EQ(unload_dialog(id), RTERROR);
  EXPECT_EQ(unload_dialog(other), RTNORM);

  tvx_transcript_clear();
  int failed = 0;
  EXPECT_EQ(load_dialog(bad.c_str(), &failed), RTERROR);
  EXPECT_EQ(tvx_transcript(), L"\n" + bad + L"(3): 属性 \"key\" の値が不正です");
  EXPECT_EQ(load_dialog(tvx_to_windows(dir + "/none.dcl").c_str(), &failed), RTERROR);
}

}  // namespace
