// TEXTEDIT: the texts of the selected TEXTs, MTEXTs and dimensions edited together in the
// multi-line editor, one line per entity; only the lines that changed are written back.
#include <vector>

#include "cdrag.h"
#include "ed_dialog.h"
#include "editor_rules.h"
#include "text_lines.h"
#include "text_module.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"

namespace {

HINSTANCE TextInstance() {
  return GetModuleHandleW(L"TvxFunc4.arx");
}

class CFuncTEXTEDIT : public CDrag {
 public:
  explicit CFuncTEXTEDIT(CDrag** slot) { BeginJob(slot, 0); }
  ~CFuncTEXTEDIT() override { ArxCmdSetText(L"ｺﾏﾝﾄﾞ :"); }
  int Run();

 private:
  void Edit(const ads_name ss, Adesk::Int32 n);
};

void WriteBack(const CTvxEdDlg& dlg, const std::vector<CString>& read) {
  for (int i = 0; i < dlg.m_nLines; ++i) {
    const CString& line = dlg.m_lines[static_cast<std::size_t>(i)];
    if (line == read[static_cast<std::size_t>(i)]) continue;
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, dlg.m_ids[i], AcDb::kForWrite) != Acad::eOk) continue;
    bool erase = false;
    if (AcDbText* t = AcDbText::cast(e)) {
      if (line.IsEmpty())
        erase = true;
      else
        t->setTextString(line);
    } else if (AcDbDimension* d = AcDbDimension::cast(e)) {
      d->setDimensionText(Tvx_DimLineBack(static_cast<const wchar_t*>(line)).c_str());
    } else if (AcDbMText* m = AcDbMText::cast(e)) {
      m->setContents(line);
    }
    e->close();
    if (erase && acdbOpenAcDbEntity(e, dlg.m_ids[i], AcDb::kForWrite) == Acad::eOk) {
      e->erase();
      e->close();
    }
  }
}

void CFuncTEXTEDIT::Edit(const ads_name ss, Adesk::Int32 n) {
  CAcModuleResourceOverride resources(TextInstance());
  auto* dlg = new CTvxEdDlg(acedGetAcadFrame());
  if (!tvx_find_dialog(TextInstance(), CTvxEdDlg::IDD)) {
    acutPrintf(L"\n[Tvxｴﾗｰ]%sｴﾃﾞｨﾀの生成に失敗.", static_cast<const TCHAR*>(thunk_getTvxShortProductName()));
    delete dlg;
    return;
  }
  dlg->m_ids.setLogicalLength(0);
  dlg->m_lines.clear();
  dlg->m_nLines = 0;
  std::vector<CString> read;
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name name;
    AcDbObjectId id;
    if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) {
      acutPrintf(L"\nTvxError: [acdbGetObjectId]\n");
      delete dlg;
      return;
    }
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) continue;
    CString text;
    bool taken = false;
    if (const AcDbText* t = AcDbText::cast(e)) {
      text = t->textStringConst();
      taken = !text.IsEmpty();
    } else if (const AcDbMText* m = AcDbMText::cast(e)) {
      text = m->contentsConst();
      taken = !text.IsEmpty();
    } else if (const AcDbDimension* d = AcDbDimension::cast(e)) {
      text = Tvx_DimEditLine(d).c_str();
      taken = true;
    }
    e->close();
    if (!taken) continue;
    read.push_back(text);
    dlg->m_lines.push_back(Tvx_EdCommitText(static_cast<const wchar_t*>(text)).c_str());
    dlg->m_ids.append(id);
    ++dlg->m_nLines;
  }
  dlg->DoModal();
  if (dlg->m_nConfirmed == 1) WriteBack(*dlg, read);
  dlg->m_ids.setLogicalLength(0);
  dlg->m_lines.clear();
  delete dlg;
}

int CFuncTEXTEDIT::Run() {
  resbuf* filter = acutBuildList(RTDXF0, L"TEXT,MTEXT,DIMENSION", RTNONE);
  if (!filter) return RTERROR;
  ArxCmdSetText(L"編集する文字列を選択 :");
  ArxCmdNotifyNULL(1);
  ads_name ss;
  const int rc = acedSSGet(nullptr, nullptr, nullptr, filter, ss);
  ArxCmdNotifyNULL(0);
  Adesk::Int32 n = 0;
  if (rc == RTNORM) acedSSLength(ss, &n);
  if (n > 0) Edit(ss, n);
  acutRelRb(filter);
  if (rc == RTNORM) acedSSFree(ss);
  return RTNORM;
}

}  // namespace

void Tvx_CmdTextEdit() {
  TvxTextModuleState& state = Tvx_TextState();
  CDrag* outer = state.current;
  auto* work = new CFuncTEXTEDIT(&state.current);
  state.current = work;
  work->Run();
  delete work;
  state.current = outer;
}
