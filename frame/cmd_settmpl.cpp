// SETTMPL: the drawing frame saved as a template: what the user picks stays with the paper outline,
// on the frame layer, while everything else is erased for the save and brought back after it.
#include "ed/getfiled.h"
#include "frame_module.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"
#include "tvx_sysvars.h"

namespace {

const TCHAR kPaperSizeLayer[] = L"TVXPAPERSIZE";
// Picked objects are moved to this layer just before the save.
const TCHAR kFrameLayer[] = L"TVXPAPERFRAME";

// The variables changed for the command, each read just before it is set.
struct SavedVar {
  const TCHAR* name;
  int value;
  // May own a string from the read, which is freed after the value is put back.
  resbuf old;
  // False when the read failed; old then holds nothing to restore.
  bool saved;
};

bool InSet(const ads_name ss, const ads_name ent) {
  // A null set has no members, which lets Tvx_CountOthers take nullptr for a missing selection.
  return ss && acedSSMemb(ent, ss) == RTNORM;
}

bool LayerExists(const TCHAR* name) {
  AcDbLayerTable* table = nullptr;
  if (acDocManager->curDocument()->database()->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return false;
  bool found = table->has(name);
  table->close();
  return found;
}

bool ViewExists(const TCHAR* name) {
  AcDbViewTable* table = nullptr;
  if (acDocManager->curDocument()->database()->getViewTable(table, AcDb::kForRead) != Acad::eOk) return false;
  bool found = table->has(name);
  table->close();
  return found;
}

Adesk::Int32 Length(const ads_name ss) {
  // Stays 0 if the call fails, so a bad set counts as empty.
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  return n;
}

}  // namespace

// Counts what ERASE will really remove. With 10 entities in all, and 4 picked of which one is the
// outline and so not among the 10, 3 are spared and the count is 7.
int Tvx_CountOthers(const ads_name all, const ads_name picked, const ads_name paper) {
  int count = 0;
  for (Adesk::Int32 i = 0, n = Length(all); i < n; ++i) {
    ads_name ent;
    if (acedSSName(all, i, ent) != RTNORM) continue;
    if (!InSet(picked, ent) && !InSet(paper, ent)) ++count;
  }
  return count;
}

void Tvx_SetTemplate() {
  const CString frameName = Tvx_GetPaperFrameName();
  acDocManager->disableDocumentActivation();
  CString temp = Tvx_VarText(L"TEMPPREFIX");
  if (temp.IsEmpty()) {
    wchar_t buf[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, buf);
    temp = buf;
  }
  const CString dwgPrefix = Tvx_VarText(L"DWGPREFIX");
  if (temp.IsEmpty() || dwgPrefix.IsEmpty()) {
    acutPrintf(L"\n作業ﾊﾟｽが見つかりません.");
    // This early way out must allow activation again itself; it lies before any variable is
    // changed, so nothing else needs restoring.
    acDocManager->enableDocumentActivation();
    return;
  }
  Tvx_SetCfgCurInt(L"FreezeHilight", 1);
  SavedVar vars[] = {{L"BLIPMODE", 0, {}, false}, {L"CMDECHO", 0, {}, false}, {L"MENUECHO", 0, {}, false},
                     {L"HIGHLIGHT", 1, {}, false}, {L"REGENMODE", 1, {}, false}};
  for (SavedVar& v : vars) {
    // The old value has to be read before the set on the next line overwrites it.
    v.saved = Tvx_GetVar(v.name, &v.old) == RTNORM;
    Tvx_SetShortVar(v.name, v.value);
  }

  // The UCS P near the end undoes this change, so no other UCS change may come between them.
  acedCommandS(RTSTR, L"_.UCS", RTSTR, L"", RTNONE);
  if (ViewExists(L"V0")) {
    acedCommandS(RTSTR, L"VIEW", RTSTR, L"r", RTSTR, L"V0", RTNONE);
  } else {
    resbuf lo{}, hi{};
    acedGetVar(L"LIMMIN", &lo);
    acedGetVar(L"LIMMAX", &hi);
    // NON before each corner keeps a running object snap from pulling it off the limits.
    acedCommandS(RTSTR, L"VIEW", RTSTR, L"W", RTSTR, L"V0", RTSTR, L"NON", RTPOINT, lo.resval.rpoint, RTSTR, L"NON",
                 RTPOINT, hi.resval.rpoint, RTNONE);
    acedCommandS(RTSTR, L"VIEW", RTSTR, L"r", RTSTR, L"V0", RTNONE);
  }
  acedCommandS(RTNONE);
  Tvx_SetShortVar(L"REGENMODE", 0);

  ads_name all = {0, 0}, paper = {0, 0}, picked = {0, 0};
  bool haveAll = false, havePaper = false, havePicked = false, erased = false;
  // The outline's layer is left out of all, so the outline is in no case part of what gets erased.
  resbuf* notPaper = acutBuildList(-4, L"<NOT", 8, kPaperSizeLayer, -4, L"NOT>", RTNONE);
  haveAll = acedSSGet(L"X", nullptr, nullptr, notPaper, all) == RTNORM && Length(all) > 0;
  acutRelRb(notPaper);
  // With nothing besides the outline there is no picking and no erasing, but the save is still
  // offered.
  if (haveAll) {
    resbuf* onPaper = acutBuildList(8, kPaperSizeLayer, RTNONE);
    havePaper = acedSSGet(L"X", nullptr, nullptr, onPaper, paper) == RTNORM && Length(paper) > 0;
    acutRelRb(onPaper);
    ArxCmdSetText(L"図面枠として登録したい図形を指示:");
    havePicked = acedSSGet(nullptr, nullptr, nullptr, nullptr, picked) == RTNORM && Length(picked) > 0;
    if (havePicked && havePaper) {
      erased = Tvx_CountOthers(all, picked, paper) > 0;
      // ERASE takes the whole set, then R takes the picked objects and the outline out again, so
      // only the others go.
      acedCommandS(RTSTR, L"_.ERASE", RTPICKS, all, RTSTR, L"R", RTPICKS, picked, RTPICKS, paper, RTSTR, L"", RTNONE);
    } else if (havePicked) {
      erased = Tvx_CountOthers(all, picked, nullptr) > 0;
      acedCommandS(RTSTR, L"_.ERASE", RTPICKS, all, RTSTR, L"R", RTPICKS, picked, RTSTR, L"", RTNONE);
    } else if (havePaper) {
      erased = Tvx_CountOthers(all, nullptr, paper) > 0;
      acedCommandS(RTSTR, L"_.ERASE", RTPICKS, all, RTSTR, L"R", RTPICKS, paper, RTSTR, L"", RTNONE);
    } else {
      // all is known to be non-empty here, so something is certainly erased.
      erased = true;
      acedCommandS(RTSTR, L"_.ERASE", RTPICKS, all, RTSTR, L"", RTNONE);
    }
  }

  CString name = Tvx_VarText(L"DWGNAME");
  // Cuts a three-letter extension: plan.dwg has its dot fourth from the end and becomes plan. A
  // name without a dot there stays whole.
  if (name.GetLength() >= 4 && name[name.GetLength() - 4] == L'.') name = name.Left(name.GetLength() - 4);
  TCHAR folder[MAX_PATH + 1] = {};
  // Without a template folder the dialog starts from the bare drawing name.
  if (acedGetEnv(L"TemplatePath", folder, MAX_PATH) == RTNORM && *folder) {
    CString f = folder;
    if (f.Right(1) != L"\\") f += L"\\";
    name = f + name;
  }
  CString title;
  title.Format(L"%s -初期図面設定-    < 名前を付けてﾃﾝﾌﾟﾚｰﾄ図面を保存 >", static_cast<const TCHAR*>(Tvx_FrameProductName()));
  resbuf chosen{};
  // If no file name comes back, the save is skipped but everything after it still runs, so the
  // erased objects return.
  if (acedGetFileD(title, name, L"dwt", 3, &chosen) == RTNORM && chosen.restype == RTSTR && chosen.resval.rstring) {
    CString path = chosen.resval.rstring;
    acutDelString(chosen.resval.rstring);
    if (havePicked) {
      // The outline stays in the template but not on the frame layer.
      for (Adesk::Int32 i = Length(picked) - 1; i >= 0; --i) {
        // The loop runs from the end because acedSSDel closes the gap: members that move down have
        // been looked at already.
        ads_name ent;
        if (acedSSName(picked, i, ent) != RTNORM) continue;
        resbuf* data = acdbEntGet(ent);
        bool onPaper = false;
        for (resbuf* rb = data; rb; rb = rb->rbnext)
          if (rb->restype == 8 && rb->resval.rstring && _wcsicmp(rb->resval.rstring, kPaperSizeLayer) == 0) onPaper = true;
        acutRelRb(data);
        if (onPaper) acedSSDel(ent, picked);
      }
      // The set may have become empty when only the outline was picked, and CHPROP would then have
      // nothing to work on.
      if (Length(picked) > 0) {
        if (!LayerExists(kFrameLayer)) {
          // CHPROP accepts only an existing layer, so the layer is made first.
          acedCommandS(RTSTR, L".LAYER", RTSTR, L"N", RTSTR, kFrameLayer, RTSTR, L"", RTNONE);
          acedCommandS(RTSTR, L"CHPROP", RTPICKS, picked, RTSTR, L"", RTSTR, L"LA", RTSTR, kFrameLayer, RTSTR, L"",
                       RTNONE);
        } else {
          acedCommandS(RTSTR, L".CHPROP", RTPICKS, picked, RTSTR, L"", RTSTR, L"LA", RTSTR, kFrameLayer, RTSTR, L"",
                       RTNONE);
        }
      }
    }
    Tvx_SetPaperFrameName(frameName);
    Tvx_SetShortVar(L"HIGHLIGHT", 0);
    // Raised only while SAVEAS runs; acedCommandS returns when the command is through, and the
    // flag is dropped right after.
    g_bTvxTemplateSaved = true;
    // SAVEAS asks whether to replace only when the file exists; then measurement and description.
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
      acedCommandS(RTSTR, L"_.SAVEAS", RTSTR, L"T", RTSTR, static_cast<const TCHAR*>(path), RTSTR, L"Y", RTSTR,
                   L"M", RTSTR, L"", RTNONE);
    else
      acedCommandS(RTSTR, L"_.SAVEAS", RTSTR, L"T", RTSTR, static_cast<const TCHAR*>(path), RTSTR, L"M", RTSTR, L"",
                   RTNONE);
    g_bTvxTemplateSaved = false;
  }
  // OOPS brings back the latest erased set. Without the erased test it could revive objects the
  // user had deleted before this command.
  if (erased && haveAll) acedCommandS(RTSTR, L"_.OOPS", RTNONE);
  acedCommandS(RTSTR, L"_.UCS", RTSTR, L"P", RTNONE);
  if (haveAll) acedSSFree(all);
  if (havePaper) acedSSFree(paper);
  if (havePicked) acedSSFree(picked);
  // Also undoes the later changes to REGENMODE and HIGHLIGHT, as old holds the values from before
  // the first set.
  for (SavedVar& v : vars) {
    if (!v.saved) continue;
    acedSetVar(v.name, &v.old);
    if (v.old.restype == RTSTR) acutDelString(v.old.resval.rstring);
  }
  Tvx_SetCfgCurInt(L"FreezeHilight", 0);
  acDocManager->enableDocumentActivation();
}
