#include "def_choice.h"

#include <cwchar>
#include <vector>

#include "def_formula.h"
#include "ed/dcl.h"
#include "host.h"

namespace {

const wchar_t kFile[] = L"a40crpdf.dcl";

struct Tile {
  const wchar_t* key;
  const wchar_t* slide;  // nullptr: a button without a picture
};

int g_x = 0, g_y = 0;
int g_mode = 0;
std::wstring g_text;

void Done(ads_callback_packet* p, int status) {
  int x = 0, y = 0;
  if (done_positioned_dialog(p->dialog, status, &x, &y) == RTNORM) {
    g_x = x;
    g_y = y;
  }
}

// The palette's tiles in the order of their numbers (1 first).
const std::vector<Tile>* g_tiles = nullptr;

void Pressed(ads_callback_packet* p) {
  for (size_t i = 0; i < g_tiles->size(); ++i)
    if (std::wcscmp((*g_tiles)[i].key, p->tile) == 0) return Done(p, static_cast<int>(i) + 1);
}

void Cancelled(ads_callback_packet* p) {
  Done(p, 0);
}

void Accepted(ads_callback_packet* p) {
  wchar_t text[133] = L"";
  get_tile(p->dialog, L"a40_gs1_ebx_s1", text, 133);
  if (g_mode != kDefInputPlain) {
    int rc = Def_CheckFormula(text, g_mode);
    if (rc == kDefFormulaRefused) return;
    if (rc != kDefFormulaAccepted) return Done(p, 0);
  }
  g_text = text;
  Done(p, 1);
}

void CannotShow(const wchar_t* dialog) {
  std::wstring text = std::wstring(L"PELMARｴﾗｰ : <") + dialog + L"> ﾀﾞｲｱﾛｸﾞﾎﾞｯｸｽが\n表示できません";
  acedAlert(text.c_str());
}

// Loads the file and opens the dialog at the remembered place: the handle, or null after the alert
// (the file unloaded again).
ads_hdlg Open(const wchar_t* dialog, int* id) {
  if (load_dialog(kFile, id) != RTNORM) {
    acedAlert(L"PELMARｴﾗｰ : <a40crpdf.dcl> ﾌｧｲﾙがﾛｰﾄﾞ\nできません");
    return nullptr;
  }
  bool placed = g_x != 0 || g_y != 0;
  ads_hdlg h = nullptr;
  if (new_positioned_dialog(dialog, *id, nullptr, placed ? g_x : -1, placed ? g_y : -1, &h) != RTNORM) {
    CannotShow(dialog);
    unload_dialog(*id);
    return nullptr;
  }
  return h;
}

int Palette(const wchar_t* dialog, const std::vector<Tile>& tiles, int* number) {
  int id = 0;
  ads_hdlg h = Open(dialog, &id);
  if (!h) return kDefChoiceFailed;
  for (const Tile& t : tiles) {
    action_tile(h, t.key, Pressed);
    if (!t.slide) continue;
    short w = 0, ht = 0;
    dimx_tile(h, t.key, &w);
    dimy_tile(h, t.key, &ht);
    std::wstring slide = std::wstring(L"a40crpdf(") + t.slide + L")";
    start_image(h, t.key);
    slide_image(0, 0, w, ht, slide.c_str());
    end_image();
  }
  action_tile(h, L"cancel", Cancelled);
  g_tiles = &tiles;
  int status = 0;
  int rc = start_dialog(h, &status);
  g_tiles = nullptr;
  unload_dialog(id);
  if (rc != RTNORM) return kDefChoiceFailed;
  if (status <= 0) return kDefChoiceCancelled;
  *number = status;
  return kDefChoiceOk;
}

int Numbered(const wchar_t* dialog, const std::vector<Tile>& tiles, std::wstring* choice) {
  int number = 0;
  int rc = Palette(dialog, tiles, &number);
  if (rc == kDefChoiceOk && choice) *choice = std::to_wstring(number);
  return rc;
}

}  // namespace

int Def_ChooseCircle(std::wstring* choice) {
  static const std::vector<Tile> tiles = {
      {L"a40_cd_imbtn_pr", L"as40cpr"},   {L"a40_cd_imbtn_pp", L"as40cpp"},   {L"a40_cd_imbtn_ppr", L"as40cppr"},
      {L"a40_cd_imbtn_per", L"as40cper"}, {L"a40_cd_imbtn_eer", L"as40ceer"}, {L"a40_cd_imbtn_ppp", L"as40cppp"},
      {L"a40_cd_imbtn_pe", L"as40cpe"},   {L"a40_cd_imbtn_ppe", L"as40cppe"}, {L"a40_cd_imbtn_pee", L"as40cpee"},
      {L"a40_cd_imbtn_eee", L"as40ceee"}};
  return Numbered(L"a40_cirdef", tiles, choice);
}

int Def_ChooseStraight(std::wstring* choice) {
  static const std::vector<Tile> tiles = {
      {L"a40_sd_imbtn_pa", L"as40spa"}, {L"a40_sd_imbtn_psa", L"as40spsa"}, {L"a40_sd_imbtn_pp", L"as40spp"},
      {L"a40_sd_imbtn_pc", L"as40spc"}, {L"a40_sd_imbtn_cc", L"as40scc"},   {L"a40_sd_imbtn_ca", L"as40sca"},
      {L"a40_sd_imbtn_ps", L"as40sps"}, {L"a40_sd_imbtn_sd", L"as40ssd"}};
  return Numbered(L"a40_strdef", tiles, choice);
}

int Def_ChoosePoint(std::wstring* choice) {
  static const std::vector<Tile> tiles = {
      {L"a40_pd_imbtn_xy", L"as40pxy"}, {L"a40_pd_imbtn_pxy", L"as40ppxy"}, {L"a40_pd_imbtn_ra", L"as40pra"},
      {L"a40_pd_imbtn_pra", L"as40ppra"}, {L"a40_pd_imbtn_ee", L"as40pee"}, {L"a40_pd_imbtn_c", L"as40pc"}};
  acedRedraw(nullptr, 0);
  return Numbered(L"a40_pntdef", tiles, choice);
}

int Def_ChooseVariable(std::wstring* choice) {
  static const std::vector<Tile> tiles = {
      {L"a40_vd_imbtn_hor", L"as40vhor"}, {L"a40_vd_imbtn_ver", L"as40vver"}, {L"a40_vd_imbtn_ali", L"as40vali"},
      {L"a40_vd_imbtn_an1", L"as40van1"}, {L"a40_vd_imbtn_an2", L"as40van2"}, {L"a40_vd_imbtn_rad", L"as40vrad"},
      {L"a40_vd_btn_dim", nullptr},       {L"a40_vd_btn_del", nullptr},       {L"a40_vd_btn_sld", nullptr}};
  return Numbered(L"a40_vardef", tiles, choice);
}

int Def_ChooseAuxiliary(std::wstring* choice) {
  // The tiles a and b show each other's pictures.
  static const std::vector<Tile> tiles = {
      {L"a40_hd_imbtn_1", L"as40hj1"}, {L"a40_hd_imbtn_2", L"as40hj2"}, {L"a40_hd_imbtn_3", L"as40hj3"},
      {L"a40_hd_imbtn_4", L"as40hj4"}, {L"a40_hd_imbtn_5", L"as40hj5"}, {L"a40_hd_imbtn_6", L"as40hj6"},
      {L"a40_hd_imbtn_7", L"as40hj7"}, {L"a40_hd_imbtn_8", L"as40hj8"}, {L"a40_hd_imbtn_9", L"as40hj9"},
      {L"a40_hd_imbtn_a", L"as40hjb"}, {L"a40_hd_imbtn_b", L"as40hja"}, {L"a40_hd_imbtn_c", L"as40hjc"},
      {L"a40_hd_imbtn_d", L"as40hjd"}, {L"a40_hd_imbtn_e", L"as40hje"}, {L"a40_hd_imbtn_f", L"as40hjf"},
      {L"a40_hd_imbtn_g", L"as40hjg"}, {L"a40_hd_imbtn_h", L"as40hjh"}, {L"a40_hd_imbtn_i", L"as40hji"},
      {L"a40_hd_imbtn_j", L"as40hjj"}, {L"a40_hd_imbtn_k", L"as40hjk"}, {L"a40_hd_imbtn_l", L"as40hjl"},
      {L"a40_hd_imbtn_m", L"as40hjm"}, {L"a40_hd_imbtn_n", L"as40hjn"}};
  int number = 0;
  int rc = Palette(L"a40_hojdef", tiles, &number);
  if (rc == kDefChoiceOk && choice)
    *choice = number <= 9 ? std::to_wstring(number) : std::wstring(1, static_cast<wchar_t>(L'A' + number - 10));
  return rc;
}

int Def_InputText(int mode, const std::wstring& title, const std::wstring& label, const std::wstring& initial,
                  std::wstring* text) {
  int id = 0;
  ads_hdlg h = Open(L"a40_getst1", &id);
  if (!h) return kDefChoiceFailed;
  set_tile(h, L"a40_getst1_dlg", title.c_str());
  set_tile(h, L"a40_gs1_txt_s1", label.c_str());
  set_tile(h, L"a40_gs1_ebx_s1", initial.c_str());
  mode_tile(h, L"a40_gs1_ebx_s1", 2);
  action_tile(h, L"accept", Accepted);
  action_tile(h, L"cancel", Cancelled);
  g_mode = mode;
  g_text.clear();
  int status = 0;
  int rc = start_dialog(h, &status);
  unload_dialog(id);
  if (rc != RTNORM) return kDefChoiceFailed;
  if (status != 1) return kDefChoiceCancelled;
  if (text) *text = g_text;
  return kDefChoiceOk;
}

void Def_DialogPlace(int* x, int* y) {
  if (x) *x = g_x;
  if (y) *y = g_y;
}

void Def_ResetDialogPlace() {
  g_x = g_y = 0;
}
