// The figure definition flow: origin, model, step menu, completeness, file and the drawing's
// restoration.
#include <cwchar>
#include <cwctype>
#include <memory>

#include "def_auxiliary.h"
#include "def_define.h"
#include "def_derive.h"
#include "def_dialog.h"
#include "def_host.h"
#include "def_records.h"
#include "def_variables.h"
#include "def_writer.h"
#include "ed/cmdproc.h"
#include "ed/getfiled.h"
#include "tvx_numeric.h"

namespace {

std::wstring g_dataFolder;

// No is the default button, so a stray Enter neither stops a definition nor moves on to the file
// name.
bool YesNo(const wchar_t* text) {
  return MessageBoxW(adsw_acadMainWnd(), text, L"PELMAR2", MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

// Ends the lists of a definition that never reached its origin: markers the analysis made go,
// colours come back, the lists are freed.
void Abandon() {
  DefinitionModel& m = Def_Model();
  DEF_FOR(PointItem, p, m.points) if (Def_HasMarker(p)) Def_ErasePointMarker(p);
  Def_RestoreFigureColours();
  Def_FreeLists();
}

// Builds the model after the UCS has been moved to the picked point, which is why the origin is
// simply (0, 0) here. A failure part way can leave items, markers and colours behind; the caller
// then clears them with Abandon.
int Stage1(const ads_name selection) {
  DefinitionModel& m = Def_Model();
  Def_FreeLists();
  m.origin = m.base = nullptr;
  if (Def_InitLists() != kDefOk) return kDefError;
  if (Def_AnalyseFigure(selection) != kDefOk) return kDefError;
  m.nextPoint = m.nextStraight = m.nextCircle = m.nextVariable = 1;
  PointItem* origin = Def_FindOrAddPoint(0, 0);
  if (!origin) return kDefError;
  // Until the base point step chooses another defined point, the origin also serves as the
  // insertion base.
  m.origin = m.base = origin;
  if (Def_WritePointRecord(L"PXY", origin, {}, L"0.0, 0.0") != kDefOk) return kDefError;
  if (Def_ShowPointMarker(origin, kDefColourOrigin) != kDefOk) return kDefError;
  return Def_RenumberItems();
}

int Stage4(const resbuf* name) {
  if (!name || name->restype != RTSTR || !name->resval.rstring) return kDefOk;
  return Def_WriteDefinitionFile(name->resval.rstring);
}

// Puts the drawing back after every way out of the menu loop: success, cancellation or restart.
// Without a numbered origin there is no definition to take back, so only lists that still hold
// points are cleaned up.
int Stage5() {
  DefinitionModel& m = Def_Model();
  if (!m.origin || Def_IsEnd(m.origin) || !m.origin->number) {
    if (m.points.head) Abandon();
    return kDefOk;
  }
  // Cancelling the origin takes the other definitions with it, as the question in the point step
  // tells the user. The dimension texts are refreshed after that, while the lists still exist.
  if (Def_CancelDefinition({L'P', m.origin}) != kDefOk) return kDefError;
  if (PelmarDef_RefreshDimensionTexts() != kDefOk) return kDefError;
  DEF_FOR(PointItem, p, m.points) {
    if (!Def_HasMarker(p)) continue;
    Def_EraseMarker(p);
    // The name is cleared so that the item no longer refers to an erased entity.
    ads_name_clear(p->marker);
  }
  // The restoration works on the figure's straights and circles, so it has to run before the lists
  // are freed.
  Def_RestoreFigureColours();
  Def_FreeLists();
  m.origin = nullptr;
  return kDefOk;
}

// The slide the variable menu leaves in the temporary folder, beside the definition file.
void CopySlide(const wchar_t* path) {
  std::wstring slide = Def_TempSlide();
  if (GetFileAttributesW(slide.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  std::wstring target = path;
  size_t dot = target.rfind(L'.');
  size_t slash = target.find_last_of(L"\\/");
  // A dot counts as the start of an extension only after the last separator: C:\a.b\fig becomes
  // C:\a.b\fig.sld, while C:\a\fig.pdf becomes C:\a\fig.sld.
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
    target += L".sld";
  else
    target = target.substr(0, dot + 1) + L"sld";
  // FALSE lets the copy replace an older slide of the same name. The temporary slide is deleted
  // only once the copy has succeeded.
  if (CopyFileW(slide.c_str(), target.c_str(), FALSE)) DeleteFileW(slide.c_str());
}

void RunUcs(const ads_point origin) {
  // NON turns object snap off for this one point, so a running snap mode cannot pull the origin to
  // a nearby entity.
  acedCommandS(RTSTR, L".ucs", RTSTR, L"O", RTSTR, L"NON", RT3DPOINT, origin, RTNONE);
}

}  // namespace

std::wstring& Def_DataFolder() {
  return g_dataFolder;
}

std::wstring Def_DrawingBaseName() {
  resbuf rb;
  rb.restype = RTNONE;
  std::wstring name;
  if (Tvx_GetVar(L"DWGNAME", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) {
    name = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  size_t dot = name.rfind(L'.');
  // Only the last extension goes: a.b.dwg gives a.b, and a name without a dot is returned whole.
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

std::wstring Def_TempFile(const wchar_t* name) {
  resbuf rb;
  rb.restype = RTNONE;
  std::wstring path;
  if (Tvx_GetVar(L"TEMPPREFIX", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) {
    path = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  return path + name;
}

std::wstring Def_TempSlide() {
  return Def_TempFile(L"pelmar2.sld");
}

// Runs steps until the user finishes, stops or restarts. Answering No to the stop question returns
// kDefBackToMenu, and the caller then simply calls this again.
int PelmarAds_CreatePDF_Stage2() {
  acutPrintf(L"\n選択(または番号を入力):");
  for (;;) {
    int choice = -1;
    {
      // The override makes Crendal.arx the source of dialog resources. Its block ends before a
      // step runs, so the steps work with the host's resources again.
      CAcModuleResourceOverride resources(GetModuleHandleW(L"Crendal.arx"));
      auto dlg = std::make_unique<CPmr40Dlg>(CWnd::FromHandle(adsw_acadMainWnd()));
      dlg->DoModal();
      choice = dlg->m_nChoice;
    }
    if (choice < 1 || choice > 9) {
      // With the input at its end nobody answers the menu again: stop, as the question's Yes does.
      if (tvx_command_input_gone()) return kDefCancel;
      return YesNo(L"定義を中止します。\nよろしいですか？") ? kDefCancel : kDefBackToMenu;
    }
    int code = Def_StepCode(choice);
    // The finish code must be caught here: PelmarDef_RunStep looks only at the first character and
    // would take "10" for "1", the variable menu.
    if (code == 10) return kDefOk;
    resbuf rb;
    rb.restype = RTSTR;
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", code);
    rb.resval.rstring = text;
    rb.rbnext = nullptr;
    // Only a restart leaves the loop. A step that was cancelled or failed brings the menu back,
    // with the definitions made so far kept.
    if (PelmarDef_RunStep(&rb) == kDefRestart) return kDefRestart;
  }
}

int PelmarDef_RunStep(const resbuf* code) {
  if (!code || code->restype != RTSTR || !code->resval.rstring) return kDefOk;
  switch (std::towupper(code->resval.rstring[0])) {
    case L'1': return PelmarDef_VariableMenu();
    case L'2': return PelmarDef_PointStep();
    case L'3': return PelmarDef_ElementStep();
    case L'4': return PelmarDef_BasePointStep();
    case L'5': return PelmarDef_BatchDefinition();
    case L'6': return PelmarDef_AuxiliaryLines(0);
    case L'8': return PelmarDef_DeleteAuxiliary();
    case L'9': return PelmarDef_DefinitionInfo();
    default: return kDefOk;
  }
}

int PelmarAds_CreatePDF(const ads_name selection) {
  for (;;) {
    ads_point origin;
    if (acedGetPoint(nullptr, L"原点を指示：", origin) != RTNORM) return kDefBackToMenu;
    acutPrintf(L"\nしばらくお待ちください。");
    RunUcs(origin);
    bool ucsBack = false;
    // Steps back to the previous UCS at most once per origin. The menu loop goes on after a failed
    // write, and a second step back on a later exit would land in an older UCS.
    auto previousUcs = [&]() {
      if (ucsBack) return;
      acedCommandS(RTSTR, L".ucs", RTSTR, L"p", RTNONE);
      ucsBack = true;
    };
    if (Stage1(selection) != kDefOk) {
      acutPrintf(L"\nError:PelmarAds_CreatePDF_Stage1()");
      previousUcs();
      Abandon();
      return kDefCancel;
    }
    int result;
    for (;;) {
      int step = PelmarAds_CreatePDF_Stage2();
      if (step == kDefBackToMenu) continue;
      if (step != kDefOk) {
        previousUcs();
        result = step;
        break;
      }
      if (PelmarAds_CreatePDF_Stage3() != kDefOk) {
        acutPrintf(L"\nError:PelmarAds_CreatePDF_Stage3()");
        if (YesNo(L"黄色で示した点および要素が定義されていません。\n強制的に終了しますか？")) {
          previousUcs();
          result = kDefCancel;
          break;
        }
        // The menu opens again with the missing items still coloured, so the user can see what to
        // define next.
        continue;
      }
      acutPrintf(L"\n定義は完全です。");
      if (!YesNo(L"ファイル名入力に移ります。よろしいですか")) continue;
      std::wstring defaultName = Def_DataFolder() + L"\\data\\" + Def_DrawingBaseName();
      resbuf file;
      file.restype = RTNONE;
      file.rbnext = nullptr;
      if (acedGetFileD(L"ＰＤＦファイル名を入力", defaultName.c_str(), L"pdf", 1, &file) != RTNORM) continue;
      previousUcs();
      int written = Stage4(&file);
      // The path is copied before the host's string is freed, because CopySlide needs it after the
      // file has been written.
      std::wstring path = file.restype == RTSTR && file.resval.rstring ? file.resval.rstring : L"";
      if (file.restype == RTSTR) acutDelString(file.resval.rstring);
      if (written != kDefOk) {
        acutPrintf(L"\nError:PelmarAds_CreatePDF_Stage4()");
        continue;
      }
      CopySlide(path.c_str());
      result = kDefOk;
      break;
    }
    if (Stage5() != kDefOk) acutPrintf(L"\nError:PelmarAds_CreatePDF_Stage5()");
    // After a restart the loop asks for a new origin and analyses the same selection again; any
    // other result ends the definition.
    if (result != kDefRestart) return result;
  }
}
