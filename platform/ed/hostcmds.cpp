// Host commands of the editor itself: SETVAR, REDRAW, REGEN. (The rest of the catalogue registers
// through tvx_register_host_command as it is built.)
#include <algorithm>
#include <cwctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "db/dbdatabase.h"
#include "db/undo_steps.h"
#include "ed/cmdproc.h"
#include "ed/docs.h"
#include "ed/events.h"
#include "ed/input.h"
#include "ed/osnap.h"
#include "win/codepage.h"
#include "ed/internal.h"
#include "ed/script_text.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"
#include "win/paths.h"

namespace {

int SetVar() {
  const std::wstring prompt = L"\n変数名を入力 または [?]: ";
  for (;;) {
    if (!tvx_input_quiet()) tvx_transcript_append(prompt);
    // Sent alone from a module's command, SETVAR waits for the name in the next call.
    if (tvx_command_wait_for_answer() == RTCAN) return RTCAN;
    TvxEvent ev = tvx_events_next(TvxAnswerMode::kWord, prompt);
    if (ev.kind == TvxEventKind::kEnd || ev.kind == TvxEventKind::kCancel) return RTCAN;
    if (ev.kind == TvxEventKind::kDirective) {
      if (tvx_events_dispatch(ev.directive) == RTCAN) return RTCAN;
      continue;
    }
    if (!tvx_input_quiet()) tvx_transcript_echo(ev.text);
    if (ev.text.empty()) return RTNORM;
    if (tvx_sysvar_info(ev.text, nullptr)) return tvx_run_sysvar_prompt(ev.text);
    tvx_transcript_append(L"\nそのような変数名はありません。");
  }
}

int NoOp() {
  return RTNORM;
}

// +DSETTINGS asks which tab of the drafting-settings dialog to open.
int DSettingsTab() {
  int tab = 0;
  acedInitGet(4, nullptr);
  int rc = acedGetInt(L"\nタブ インデックス <0>: ", &tab);
  return rc == RTCAN ? RTCAN : RTNORM;
}

void SetView(double cx, double cy, double size) {
  resbuf ctr{};
  ctr.restype = RT3DPOINT;
  ctr.resval.rpoint[0] = cx;
  ctr.resval.rpoint[1] = cy;
  tvx_sysvar_set_internal(L"VIEWCTR", &ctr, true);
  resbuf sz{};
  sz.restype = RTREAL;
  sz.resval.rreal = size;
  tvx_sysvar_set_internal(L"VIEWSIZE", &sz, true);
}

struct View {
  double cx, cy, size;
};
std::vector<View> g_previous;

View Current() {
  resbuf ctr{};
  acedGetVar(L"VIEWCTR", &ctr);
  return {ctr.resval.rpoint[0], ctr.resval.rpoint[1], tvx_sysvar_real(L"VIEWSIZE", 297)};
}

void Apply(const View& v) {
  if (v.size <= 0) return;
  g_previous.push_back(Current());
  SetView(v.cx, v.cy, v.size);
}

// A point answer (picked or typed) or RTNONE/RTCAN/RTKWORD with text. At a prompt without
// keywords (`snaps`) an object-snap word ("NON", "END", ...) applies to the point that follows.
int AskPoint(const std::wstring& prompt, double p[3], std::wstring* text, bool snaps = false) {
  std::wstring mode;
  for (;;) {
    int rc = tvx_input_answer(prompt, false, text, p);
    if (rc == RTKWORD && tvx_parse_point(*text, p)) rc = RTNORM;
    if (rc == RTKWORD && snaps && tvx_osnap_mask(*text) >= 0) {
      mode = *text;
      continue;
    }
    if (rc == RTNORM && !mode.empty() && tvx_osnap_mask(mode) > 0) {
      ads_point snapped;
      if (acedOsnap(p, mode.c_str(), snapped) == RTNORM) p[0] = snapped[0], p[1] = snapped[1], p[2] = snapped[2];
    }
    return rc;
  }
}

// The view model's ZOOM: All (limits), Center, Extents (as All without extents), Previous,
// Scale (n, nX), Window and a first corner; Enter (real time) changes nothing.
int Zoom() {
  const std::wstring prompt =
      L"\nウィンドウの隅を指定、倍率 (nX または nXP) を入力、または\n"
      L"[全体(A)/中心(C)/ダイナミック(D)/オブジェクト範囲(E)/前画面(P)/倍率(S)/窓(W)/オブジェクト(O)] "
      L"<リアルタイム>: ";
  for (;;) {
    double p[3];
    std::wstring text;
    int rc = AskPoint(prompt, p, &text);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) return RTNORM;
    View v = Current();
    auto window = [&](const double a[3]) {
      double b[3];
      std::wstring t;
      int r = AskPoint(L"\nもう一方のコーナーを指定: ", b, &t, true);
      if (r != RTNORM) return r == RTCAN ? RTCAN : RTNORM;
      double w = std::fabs(b[0] - a[0]), h = std::fabs(b[1] - a[1]);
      resbuf ss{};
      acedGetVar(L"SCREENSIZE", &ss);
      double aspect = ss.resval.rpoint[1] > 0 ? ss.resval.rpoint[0] / ss.resval.rpoint[1] : 1.0;
      Apply({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, std::max(h, w / aspect)});
      return RTNORM;
    };
    if (rc == RTNORM) return window(p);
    std::wstring kw = tvx_upper(text);
    if (kw == L"A" || kw == L"ALL" || kw == L"E" || kw == L"EXTENTS") {
      resbuf lo{}, hi{};
      acedGetVar(L"LIMMIN", &lo);
      acedGetVar(L"LIMMAX", &hi);
      Apply({(lo.resval.rpoint[0] + hi.resval.rpoint[0]) / 2, (lo.resval.rpoint[1] + hi.resval.rpoint[1]) / 2,
             hi.resval.rpoint[1] - lo.resval.rpoint[1]});
      return RTNORM;
    }
    if (kw == L"P" || kw == L"PREVIOUS") {
      if (g_previous.empty()) {
        tvx_transcript_append(L"\n前画面は保存されていません。");
        return RTNORM;
      }
      View prev = g_previous.back();
      g_previous.pop_back();
      SetView(prev.cx, prev.cy, prev.size);
      return RTNORM;
    }
    if (kw == L"W" || kw == L"WINDOW") {
      double a[3];
      std::wstring t;
      int r = AskPoint(L"\n1 つ目のコーナーを指定: ", a, &t, true);
      if (r != RTNORM) return r == RTCAN ? RTCAN : RTNORM;
      return window(a);
    }
    if (kw == L"C" || kw == L"CENTER") {
      double c[3];
      std::wstring t;
      int r = AskPoint(L"\n中心点を指定: ", c, &t, true);
      if (r == RTCAN) return RTCAN;
      if (r != RTNORM) return RTNORM;
      r = tvx_input_answer(L"\n倍率または高さを入力 <" + std::to_wstring(v.size) + L">: ", false, &t);
      if (r == RTCAN) return RTCAN;
      double size = v.size;
      if (r == RTKWORD) {
        wchar_t* end = nullptr;
        double n = std::wcstod(t.c_str(), &end);
        if (end != t.c_str() && (*end == L'x' || *end == L'X')) {
          size = v.size / n;
        } else if (*end == 0) {
          size = n;
        }
      }
      Apply({c[0], c[1], size});
      return RTNORM;
    }
    if (kw == L"S" || kw == L"SCALE") {
      int r = tvx_input_answer(L"\n倍率を入力 (nX または nXP): ", false, &text);
      if (r == RTCAN) return RTCAN;
      if (r != RTKWORD) return RTNORM;
      kw = tvx_upper(text);
    }
    wchar_t* end = nullptr;
    double n = std::wcstod(kw.c_str(), &end);
    if (end != kw.c_str() && n > 0 && (*end == 0 || *end == L'X')) {
      // "n" scales from the limits' view, "nX" from the current one.
      Apply({v.cx, v.cy, *end == L'X' ? v.size / n : 297.0 / n});
      return RTNORM;
    }
    tvx_transcript_append(L"\n点またはオプション キーワードが必要です。");
  }
}

// PAN by a displacement: base point and second point (or one displacement and Enter).
int Pan() {
  double a[3], b[3];
  std::wstring t;
  int rc = AskPoint(L"\n基点または変位を指定: ", a, &t, true);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTNORM) return RTNORM;  // real time: nothing to do headless
  rc = AskPoint(L"\n2 点目を指定: ", b, &t, true);
  if (rc == RTCAN) return RTCAN;
  View v = Current();
  double dx = rc == RTNORM ? b[0] - a[0] : a[0];
  double dy = rc == RTNORM ? b[1] - a[1] : a[1];
  Apply({v.cx - dx, v.cy - dy, v.size});
  return RTNORM;
}

// SCRIPT: the file's lines are typed after the command ends, in place of the rest of a script that
// typed SCRIPT.
int Script() {
  std::wstring name;
  int rc = tvx_input_answer(L"\nスクリプト ファイル名を入力: ", true, &name);
  if (rc != RTKWORD) return rc == RTCAN ? RTCAN : RTNORM;
  size_t slash = name.find_last_of(L"\\/");
  if (name.find(L'.', slash == std::wstring::npos ? 0 : slash) == std::wstring::npos) name += L".scr";
  std::ifstream in(tvx_to_posix(name), std::ios::binary);
  if (!in) {
    tvx_transcript_append(L"\nスクリプト ファイルが見つかりません: " + name);
    return RTERROR;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  std::wstring text = tvx_script_text(buf.str());
  text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
  tvx_events_run_script(text, name);
  return RTNORM;
}

AcDbDatabase* CurDb() {
  AcApDocument* doc = acDocManager->curDocument();
  return doc ? doc->database() : nullptr;
}

bool UndoOne(AcDbDatabase* db) {
  std::wstring name;
  if (db->tvxUndoLastGroup(&name)) {
    tvx_transcript_append(L"\n" + (name.empty() ? std::wstring(L"GROUP") : name));
    return true;
  }
  tvx_transcript_append(L"\n元に戻す操作はありません。");
  return false;
}

int U() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  db->tvxNewUndoBatch();
  // While a nested BEgin step is open, U takes back that step alone and ends it.
  if (tvx_undo_take_back_step(db)) {
    TvxDocState* st = acDocManager->curDocument()->state();
    if (st->undoExplicitGroups > 0) --st->undoExplicitGroups;
    // Run by a command inside its own undo brackets, U shows nothing of them.
    if (tvx_cmdnames().find(L'\'') == std::wstring::npos) tvx_transcript_append(L"\nGROUP");
    return RTNORM;
  }
  // Inside a command split by its own BEgin/End groups, U takes back the last of them.
  std::wstring name;
  if (int taken = tvx_undo_take_back_in_command(db, &name)) {
    TvxDocState* st = acDocManager->curDocument()->state();
    if (taken == 2 && st->undoExplicitGroups > 0) --st->undoExplicitGroups;
    // A step of the running command's own undo brackets has no name to show.
    if (!name.empty()) tvx_transcript_append(L"\n" + name);
    return RTNORM;
  }
  UndoOne(db);
  return RTNORM;
}

// REDO puts back what the U or UNDO just before it took back.
int Redo() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  if (!db->tvxRedo()) tvx_transcript_append(L"\nREDO は U または UNDO の直後にのみ実行できます。");
  return RTNORM;
}

// UNDO: a number of groups, Auto, Control, BEgin, End, Mark, Back.
int Undo() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  const std::wstring prompt =
      L"\n元に戻す操作の数を入力 または [自動(A)/コントロール(C)/開始(BE)/終了(E)/マーク(M)/後退(B)] <1>: ";
  for (;;) {
    std::wstring text;
    // With undo off (control None) the command asks only for the control option.
    const bool disabled = !(db->undoctl() & 1);
    int rc = tvx_input_answer(disabled ? L"\n[すべて(A)/なし(N)/1 回(O)/レイヤ(L)] <すべて>: " : prompt, false, &text);
    if (rc == RTCAN) return RTCAN;
    std::wstring kw = tvx_upper(text);
    if (rc == RTNONE) kw = L"1";
    int ctl = db->undoctl() & 7;
    if (disabled) {
      if (rc == RTNONE || kw == L"A" || kw == L"ALL") {
        db->tvxSetUndoctl(static_cast<Adesk::Int16>((ctl | 1) & ~2));
        acDocManager->curDocument()->state()->undoExtraBits |= 16;
      } else if (kw == L"O" || kw == L"ONE") {
        db->tvxSetUndoctl(static_cast<Adesk::Int16>(ctl | 1 | 2));
      } else if (!kw.empty() && std::iswdigit(kw[0])) {
        tvx_transcript_append(L"\n元に戻す操作は無効です。");
      } else if (kw == L"C" || kw == L"CONTROL") {
        continue;  // the control option the normal prompt would ask for first
      } else if (kw == L"N" || kw == L"NONE" || kw == L"L" || kw == L"LAYER") {
        if (kw[0] == L'L') acDocManager->curDocument()->state()->undoExtraBits |= 32;
      } else {
        tvx_transcript_append(L"\nオプション キーワードが無効です。");
        continue;
      }
      return RTNORM;
    }
    db->tvxNewUndoBatch();
    TvxDocState* st = acDocManager->curDocument()->state();
    if (kw == L"BE" || kw == L"BEGIN") {
      // Inside a command's group the new group is a step of its own; inside an earlier BEgin it is
      // a step of that group.
      if (db->tvxUndoGroupOpen() && st->undoExplicitGroups == 0)
        tvx_undo_begin_own_step(db);
      else if (db->tvxUndoGroupOpen())
        tvx_undo_begin_step(db);
      else
        db->tvxBeginUndoGroup();
      ++st->undoExplicitGroups;
    } else if (kw == L"E" || kw == L"END") {
      if (st->undoExplicitGroups > 0) {
        if (tvx_undo_step_count(db) > 0)
          tvx_undo_end_step(db);
        else if (!tvx_undo_end_own_step(db))
          db->tvxEndUndoGroup();
        --st->undoExplicitGroups;
      }
    } else if (kw == L"M" || kw == L"MARK") {
      db->tvxSetUndoMark();
    } else if (kw == L"B" || kw == L"BACK") {
      if (!db->tvxUndoBackToMark())
        while (db->tvxUndoLastGroup()) {
        }
    } else if (kw == L"A" || kw == L"AUTO") {
      rc = tvx_input_answer(L"\n[オン(ON)/オフ(OFF)] <オン>: ", false, &text);
      if (rc == RTCAN) return RTCAN;
      std::wstring on = tvx_upper(text);
      if (rc == RTNONE || on == L"ON") {
        db->tvxSetUndoctl(static_cast<Adesk::Int16>(ctl | 4));
      } else if (on == L"OF" || on == L"OFF") {
        db->tvxSetUndoctl(static_cast<Adesk::Int16>(ctl & ~4));
      } else {
        tvx_transcript_append(L"\nオプション キーワードが無効です。");
        continue;
      }
    } else if (kw == L"C" || kw == L"CONTROL") {
      rc = tvx_input_answer(L"\n[すべて(A)/なし(N)/1 回(O)/レイヤ(L)] <すべて>: ", false, &text);
      if (rc == RTCAN) return RTCAN;
      std::wstring c = tvx_upper(text);
      if (rc == RTNONE || c == L"A" || c == L"ALL") {
        db->tvxSetUndoctl(static_cast<Adesk::Int16>((ctl | 1) & ~2));
        st->undoExtraBits |= 16;
      } else if (c == L"N" || c == L"NONE") {
        db->tvxClearUndo();
        db->tvxSetUndoctl(0);
        st->undoExplicitGroups = 0;
      } else if (c == L"O" || c == L"ONE") {
        db->tvxSetUndoctl(static_cast<Adesk::Int16>(ctl | 1 | 2));
      } else if (c == L"L" || c == L"LAYER") {
        st->undoExtraBits |= 32;
      } else {
        tvx_transcript_append(L"\nオプション キーワードが無効です。");
        continue;
      }
    } else {
      wchar_t* end = nullptr;
      long n = std::wcstol(kw.c_str(), &end, 10);
      if (kw.empty() || *end != 0 || n <= 0) {
        tvx_transcript_append(L"\n正の整数またはオプション キーワードが必要です。");
        continue;
      }
      if (!(ctl & 1)) {
        tvx_transcript_append(L"\n元に戻す操作は無効です。");
        return RTNORM;
      }
      for (long k = 0; k < n; ++k) {
        // Inside a command split into its own BEgin/End steps a number counts the steps that
        // changed something; otherwise it counts the journal's groups.
        bool endedOpen = false;
        std::wstring name;
        int taken = tvx_undo_take_back_changed_in_command(db, &name, &endedOpen);
        if ((endedOpen || taken == 2) && st->undoExplicitGroups > 0) --st->undoExplicitGroups;
        if (taken) {
          tvx_transcript_append(L"\n" + (name.empty() ? std::wstring(L"GROUP") : name));
          continue;
        }
        if (!UndoOne(db)) break;
      }
    }
    return RTNORM;
  }
}

struct Registrar {
  Registrar() {
    tvx_register_host_command(L"SETVAR", SetVar, true);
    tvx_register_host_command(L"REDRAW", NoOp, true);
    tvx_register_host_command(L"REDRAWALL", NoOp, true);
    tvx_register_host_command(L"REGEN", NoOp, false);
    tvx_register_host_command(L"REGENALL", NoOp, false);
    tvx_register_host_command(L"ZOOM", Zoom, true);
    tvx_register_host_command(L"PAN", Pan, true);
    tvx_register_host_command(L"SCRIPT", Script, false);
    tvx_register_host_command(L"UNDO", Undo, false);
    tvx_register_host_command(L"U", U, false);
    tvx_register_host_command(L"REDO", Redo, false);
    // Commands the GUI's buttons and the product's reactors only start or watch by name: they run
    // (the editor events fire) and change nothing here, since what they open is the host's own UI.
    for (const wchar_t* name : {L"PROPERTIES", L"OPTCHPROP", L"CUI", L"TBCONFIG", L"COMMANDLINE",
                                L"COMMANDLINEHIDE", L"PASTECLIP", L"REFCLOSE"})
      tvx_register_host_command(name, NoOp, false);
    for (const wchar_t* name : {L"RTPAN", L"RTZOOM", L"DSVIEWER", L"FILTER", L"OSNAP", L"DSETTINGS"})
      tvx_register_host_command(name, NoOp, true);
    tvx_register_host_command(L"+DSETTINGS", DSettingsTab, true);
    tvx_register_session_reset([] { g_previous.clear(); });
  }
} g_registrar;

}  // namespace
