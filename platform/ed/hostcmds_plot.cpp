// PLOT and -PLOT (the command-line plot of the current layout with its plot settings) and PREVIEW
// (the same page written as "preview.png" in the spool folder). Both forms ask, in order:
// detailed configuration (only No is taken), layout, page setup, output device, then the output
// file for a file device or whether to write to a file otherwise, saving changes to the page setup,
// and whether to proceed.
#include <filesystem>
#include <string>

#include "db/plotdevices.h"
#include "db/plotvalidator.h"
#include "ed/cmdproc.h"
#include "ed/hostcmd_util.h"
#include "ed/input.h"
#include "ed/plotengine.h"
#include "mfc/print.h"
#include "win/crt.h"
#include "win/paths.h"

namespace {
using namespace tvxhost;

// Strips one pair of quotes, and only when both ends have one: a lone quote mark is too short and
// stays, while a quoted empty answer becomes empty and so counts as Enter for the callers.
std::wstring Unquoted(std::wstring s) {
  if (s.size() >= 2 && s.front() == L'"' && s.back() == L'"') s = s.substr(1, s.size() - 2);
  return s;
}

// RTNORM with yes set, RTCAN; anything but the two keywords asks again.
int YesNo(const wchar_t* prompt, bool def, bool& yes) {
  for (;;) {
    // Set again on each pass, since acedInitGet holds for the next input call only.
    acedInitGet(0, L"Yes No");
    wchar_t buf[16] = L"";
    int rc = acedGetKword(prompt, buf);
    if (rc == RTCAN) return RTCAN;
    // Enter takes the default, whether it comes back as RTNONE or as an empty buffer.
    if (rc == RTNONE || !*buf) {
      yes = def;
      return RTNORM;
    }
    if (rc == RTNORM) {
      yes = Upper(buf)[0] == L'Y';
      return RTNORM;
    }
  }
}

// An empty out means "keep the default shown": the answer is taken only from RTKWORD, and every
// other result but a cancel clears it. On RTCAN out keeps its former value.
int Text(const std::wstring& prompt, std::wstring& out) {
  std::wstring t;
  int rc = tvx_input_answer(prompt, true, &t);
  if (rc == RTCAN) return RTCAN;
  out = rc == RTKWORD ? Unquoted(t) : std::wstring();
  return RTNORM;
}

// Goes from the current space's block record to the layout it belongs to. No database or a failed
// open gives a null id, so callers need only test isNull.
AcDbObjectId CurrentLayoutId(AcDbDatabase* db) {
  AcDbBlockTableRecord* space = nullptr;
  if (!db || acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  AcDbObjectId id = space->getLayoutId();
  space->close();
  return id;
}

std::wstring DefaultOutput(AcDbDatabase* db, const wchar_t* ext) {
  const ACHAR* file = db ? db->getFilename() : nullptr;
  std::wstring name = file && *file ? file : L"Drawing1.dwg";
  std::size_t dot = name.find_last_of(L'.');
  std::size_t slash = name.find_last_of(L"\\/");
  // A dot counts as the extension only after the last slash: "C:\a\plan.dwg" gives
  // "C:\a\plan.pdf", while "C:\a.b\plan" keeps its folder and gives "C:\a.b\plan.pdf".
  if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) name = name.substr(0, dot);
  return name + ext;
}

// From the layout name on, rc carries the state: each question is asked only while it is RTNORM,
// so a cancel or a refused answer falls through to the one place that closes the layout.
int Plot() {
  AcDbDatabase* db = CurDb();
  bool yes = false;
  for (;;) {
    if (YesNo(L"\n詳細な印刷設定を行いますか? [はい(Y)/いいえ(N)] <いいえ>: ", false, yes) == RTCAN) return RTCAN;
    if (!yes) break;
    acutPrintf(L"\n詳細な印刷設定はこの形では行えません.");
  }
  AcDbObjectId layoutId = CurrentLayoutId(db);
  AcDbLayout* layout = nullptr;
  // Open for write because the device answer below is set on this same object.
  if (layoutId.isNull() || acdbOpenObject(layout, layoutId, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf(L"\n印刷するレイアウトがありません.");
    return RTERROR;
  }
  const ACHAR* layoutName = nullptr;
  layout->getLayoutName(layoutName);
  std::wstring current = layoutName ? layoutName : L"Model";
  std::wstring answer;
  int rc = Text(L"\nレイアウト名を入力 <" + current + L">: ", answer);
  if (rc == RTNORM && !answer.empty() && _wcsicmp(answer.c_str(), current.c_str()) != 0) {
    acutPrintf(L"\nレイアウト \"%ls\" はありません.", answer.c_str());
    rc = RTERROR;
  }
  if (rc == RTNORM) {
    rc = Text(L"\nページ設定名を入力 <なし>: ", answer);
    if (rc == RTNORM && !answer.empty()) {
      acutPrintf(L"\nページ設定 \"%ls\" はありません.", answer.c_str());
      rc = RTERROR;
    }
  }
  const ACHAR* cfg = nullptr;
  layout->getPlotCfgName(cfg);
  std::wstring deviceName = cfg ? cfg : L"";
  if (rc == RTNORM) {
    rc = Text(L"\n出力デバイス名を入力 <" + deviceName + L">: ", answer);
    if (rc == RTNORM && !answer.empty()) {
      if (tvx_plot_settings_validator()->setPlotCfgName(layout, answer.c_str()) != Acad::eOk) {
        acutPrintf(L"\n出力デバイス \"%ls\" はありません.", answer.c_str());
        rc = RTERROR;
      } else {
        deviceName = answer;
      }
    }
  }
  // Looked up after the answer, so it follows a newly typed device. It may be null; the questions
  // then treat it as no file device, and the test after them ends the command.
  const TvxPlotDevice* device = tvx_plot_find_device(deviceName);
  std::wstring output;
  if (rc == RTNORM) {
    bool fileDevice = device && (device->kind == TvxPlotDeviceKind::kPdf || device->kind == TvxPlotDeviceKind::kPng);
    bool toFile = fileDevice;
    if (!fileDevice) rc = YesNo(L"\nファイルに書き出しますか? [はい(Y)/いいえ(N)] <N>: ", false, toFile);
    if (rc == RTNORM && toFile) {
      // Only a PNG device gets ".png"; any other output sent to a file, a printer's included,
      // defaults to ".pdf".
      std::wstring def = DefaultOutput(db, device && device->kind == TvxPlotDeviceKind::kPng ? L".png" : L".pdf");
      rc = Text(L"\n出力ファイル名を入力 <" + def + L">: ", output);
      if (rc == RTNORM && output.empty()) output = def;
    }
  }
  bool proceed = false;
  if (rc == RTNORM) rc = YesNo(L"\nページ設定の変更を保存しますか? [はい(Y)/いいえ(N)] <N>: ", false, yes);
  if (rc == RTNORM) rc = YesNo(L"\n印刷を続行しますか? [はい(Y)/いいえ(N)] <Y>: ", true, proceed);
  // Answering No leaves rc at RTNORM, so declining ends the command normally, while Esc returns
  // RTCAN.
  if (rc != RTNORM || !proceed) {
    layout->close();
    return rc;
  }
  if (!device) {
    layout->close();
    acutPrintf(L"\n出力デバイス \"%ls\" はありません.", deviceName.c_str());
    return RTERROR;
  }
  TvxPlotResult result = tvx_plot_layout(db, layout, output.empty() ? std::string() : tvx_to_posix(output), false);
  // Closed before the result is tested, so success and failure both release the layout.
  layout->close();
  if (!result.ok) {
    acutPrintf(L"\n印刷できませんでした: %ls", tvx_utf8_to_wide(result.error).c_str());
    return RTERROR;
  }
  acutPrintf(L"\n%d 個のオブジェクトを印刷しました.", result.objects);
  return RTNORM;
}

int Preview() {
  AcDbDatabase* db = CurDb();
  AcDbObjectId layoutId = CurrentLayoutId(db);
  AcDbLayout* layout = nullptr;
  if (layoutId.isNull() || acdbOpenObject(layout, layoutId, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(L"\nプレビューするレイアウトがありません.");
    return RTNORM;  // a preview shows; it has nothing to fail
  }
  std::error_code ec;
  // The error_code form does not throw; if the folder cannot be made, control still goes on to the
  // plot.
  std::filesystem::create_directories(tvx_print_spool_dir(), ec);
  TvxPlotResult result = tvx_plot_layout(db, layout, tvx_print_spool_dir() + "/preview.png", true);
  layout->close();
  if (!result.ok) {
    acutPrintf(L"\nプレビューできませんでした: %ls", tvx_utf8_to_wide(result.error).c_str());
  }
  return RTNORM;
}

// Constructing the global object below registers the commands during static initialization, with
// no call needed elsewhere.
struct Registrar {
  Registrar() {
    tvx_register_host_command(L"PLOT", Plot);
    tvx_register_host_command(L"-PLOT", Plot);
    tvx_register_host_command(L"PREVIEW", Preview);
  }
} g_registrar;

}  // namespace
