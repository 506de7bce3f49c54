// Dialogs of a description file shown as platform dialogs: tiles addressed by key, actions that
// keep the dialog open or end it with a status, the place a moved dialog reports, pictures.
#include <gtest/gtest.h>

#include <string>

#include "ed/dcl.h"
#include "ed/ed.h"
#include "mfc/ui_events.h"
#include "test_support.h"
#include "win/paths.h"

namespace {

// The ok_cancel line supplies the tiles that are later addressed as "accept" and "cancel". The
// second dialog has no such line and declares its own cancel button.
const char kFile[] =
    "ask : dialog {\n"
    "  key = \"ask_dlg\"; label = \"質問\";\n"
    "  : text { key = \"lbl\"; width = 20; }\n"
    "  : edit_box { key = \"val\"; width = 20; }\n"
    "  ok_cancel;\n"
    "}\n"
    "pal : dialog {\n"
    "  label = \"選択\";\n"
    "  : row {\n"
    "    : image_button { key = \"pic_a\"; width = 10; height = 4; }\n"
    "    : image_button { key = \"pic_b\"; width = 10; height = 4; }\n"
    "  }\n"
    "  : button { key = \"cancel\"; label = \"キャンセル\"; is_cancel = true; }\n"
    "}\n";

// Action callbacks are plain functions that receive only the packet, so they leave their results
// in this global. It is reset before each test but not between two dialogs of one test.
struct Outcome {
  int accepts = 0;
  std::wstring value, label;
  int x = -1, y = -1;
} g_run;

// Reads the tiles while the dialog is still open, then ends it with status 1 and stores its place.
// Returning without the done call is what keeps the dialog open.
void Accept(ads_callback_packet* p) {
  ++g_run.accepts;
  wchar_t text[133];
  ASSERT_EQ(get_tile(p->dialog, L"val", text, 133), RTNORM);
  g_run.value = text;
  ASSERT_EQ(get_tile(p->dialog, L"lbl", text, 133), RTNORM);
  g_run.label = text;
  if (g_run.value == L"bad") return;  // refused: the dialog stays open
  done_positioned_dialog(p->dialog, 1, &g_run.x, &g_run.y);
}

void Cancel(ads_callback_packet* p) {
  done_positioned_dialog(p->dialog, 0, &g_run.x, &g_run.y);
}

// One callback serves several tiles and tells them apart by the key in the packet: status 11 for
// pic_b, 10 for whatever else gets here.
void Picked(ads_callback_packet* p) {
  done_positioned_dialog(p->dialog, std::wstring(p->tile) == L"pic_b" ? 11 : 10, &g_run.x, &g_run.y);
}

// Writes the description to a sandbox file and loads it by its Windows path. The id from loading
// is needed for each new dialog and for unloading in teardown.
class DclDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(tvx_doc_new(), nullptr);
    std::string path = tvxtest::SandboxDir() + "/dialogs.dcl";
    tvxtest::WriteFile(path, kFile);
    ASSERT_EQ(load_dialog(tvx_to_windows(path).c_str(), &id_), RTNORM);
    tvx_ui_clear_events();
    tvx_transcript_clear();
    tvx_dcl_images_clear();
    g_run = Outcome();
  }
  void TearDown() override {
    unload_dialog(id_);
    tvx_ui_clear_events();
  }
  // Opens the first dialog with its tiles filled and its actions set, but does not run it; the
  // caller queues events and then starts it. Setting the tile named by the dialog's own key
  // changes the title.
  ads_hdlg Ask(int x, int y) {
    ads_hdlg h = nullptr;
    EXPECT_EQ(new_positioned_dialog(L"ask", id_, nullptr, x, y, &h), RTNORM);
    EXPECT_EQ(set_tile(h, L"ask_dlg", L"値の入力"), RTNORM);
    EXPECT_EQ(set_tile(h, L"lbl", L"幅"), RTNORM);
    EXPECT_EQ(set_tile(h, L"val", L"40.000000"), RTNORM);
    EXPECT_EQ(mode_tile(h, L"val", 2), RTNORM);
    EXPECT_EQ(action_tile(h, L"accept", Accept), RTNORM);
    EXPECT_EQ(action_tile(h, L"cancel", Cancel), RTNORM);
    return h;
  }
  int id_ = 0;
};

TEST_F(DclDialog, RefusedInputKeepsItOpenAndTheMovedPlaceIsReported) {
  ads_hdlg h = Ask(-1, -1);
  EXPECT_EQ(set_tile(h, L"nosuch", L"x"), RTERROR);
  // The events must be queued before start_dialog, which returns only when the dialog has ended.
  // "bad" makes the first press of accept a refusal; the second one sees 25 and ends the dialog,
  // hence two calls of Accept and the place 300, 200.
  for (const wchar_t* e : {L"set val bad", L"press accept", L"set val 25", L"move dialog 300,200", L"press accept"})
    tvx_ui_queue_event(e);
  int status = -1;
  ASSERT_EQ(start_dialog(h, &status), RTNORM);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(g_run.accepts, 2);
  EXPECT_EQ(g_run.value, L"25");
  EXPECT_EQ(g_run.label, L"幅");
  EXPECT_EQ(g_run.x, 300);
  EXPECT_EQ(g_run.y, 200);

  // Opened at a remembered place, the dialog is there; its title is the one set.
  h = Ask(120, 80);
  tvx_ui_queue_event(L"press cancel");
  ASSERT_EQ(start_dialog(h, &status), RTNORM);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(g_run.x, 120);
  EXPECT_EQ(g_run.y, 80);
}

TEST_F(DclDialog, UnansweredDialogEndsAsCancelled) {
  ads_hdlg h = Ask(-1, -1);
  int status = -1;
  // Nothing is queued, so the run ends by itself with the cancel status instead of waiting, and
  // notes this in the transcript under the title that was set.
  ASSERT_EQ(start_dialog(h, &status), RTNORM);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(g_run.accepts, 0);
  EXPECT_NE(tvx_transcript().find(L"[UI] dialog \"値の入力\" not answered: Cancel"), std::wstring::npos)
      << tvx_to_utf8(tvx_transcript());
}

TEST_F(DclDialog, PicturesAndTheDefaultActionOfAPalette) {
  ads_hdlg h = nullptr;
  // Picked is passed as the default action, for tiles that are given none by action_tile.
  ASSERT_EQ(new_positioned_dialog(L"pal", id_, Picked, -1, -1, &h), RTNORM);
  for (const wchar_t* key : {L"pic_a", L"pic_b"}) {
    short w = 0, ht = 0;
    ASSERT_EQ(dimx_tile(h, key, &w), RTNORM);
    ASSERT_EQ(dimy_tile(h, key, &ht), RTNORM);
    EXPECT_GT(w, 0);
    EXPECT_GT(ht, 0);
    ASSERT_EQ(start_image(h, key), RTNORM);
    // The slides are crossed over on purpose of the check: pic_a gets slide_b, so the recorded
    // pairs must come from the calls and cannot be derived from the keys.
    ASSERT_EQ(slide_image(0, 0, w, ht, std::wstring(key) == L"pic_a" ? L"lib(slide_b)" : L"lib(slide_a)"), RTNORM);
    end_image();
  }
  // Drawing is valid only between start_image and end_image, so the same call fails here.
  EXPECT_EQ(slide_image(0, 0, 1, 1, L"lib(x)"), RTERROR);
  EXPECT_EQ(tvx_dcl_images(), (std::vector<std::wstring>{L"pic_a=lib(slide_b)", L"pic_b=lib(slide_a)"}));
  tvx_ui_queue_event(L"press pic_b");
  int status = -1;
  ASSERT_EQ(start_dialog(h, &status), RTNORM);
  EXPECT_EQ(status, 11);

  // Its cancel button ends it with 0 without an action of its own.
  ASSERT_EQ(new_positioned_dialog(L"pal", id_, Picked, -1, -1, &h), RTNORM);
  tvx_ui_queue_event(L"press cancel");
  ASSERT_EQ(start_dialog(h, &status), RTNORM);
  // Picked would have given 10 for this key, so 0 shows that the default action did not decide the
  // status.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(new_positioned_dialog(L"missing", id_, nullptr, -1, -1, &h), RTERROR);
}

}  // namespace
