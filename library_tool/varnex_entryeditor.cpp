// The entry editor Pmr_TBlEdt: registers or changes one classification folder or symbol entry of
// the library in use, for the job the selection window put in TblEdtMode.
#include "dao/dao.h"
#include "varnex.h"
#include "varnex_libdialogs.h"
#include "varnex_library.h"

namespace {

const wchar_t kTitle[] = L"PELMAR2";

std::wstring ById(const wchar_t* table, long long id) {
  return L"SELECT * FROM " + std::wstring(table) + L" WHERE ID=" + std::to_wstring(id);
}

bool FolderJob(int mode) {
  return mode == kEditAddFolder || mode == kEditChangeFolder;
}

}  // namespace

PmrTblEdt::PmrTblEdt() : m_form(L"Pmr_TBlEdt", L"Pelmar分類ツリー登録") {
  m_form.Move(0, 0, 6000, 2900);
  const wchar_t* const heads[] = {L"親フォルダ", L"フォルダ名", L"SLDファイル名", L"Label1"};
  for (int i = 0; i < 4; ++i) {
    m_head[i] = m_form.Add<vb::Label>(L"Head" + std::to_wstring(i + 1));
    m_head[i]->SetCaption(heads[i]);
    m_head[i]->Move(120, 120 + 480.0f * i, 1500, 300);
  }
  m_name1 = m_form.Add<vb::Label>(L"Name1");
  m_name1->Move(1680, 120, 3300, 300);
  for (int i = 0; i < 3; ++i) {
    m_name[i] = m_form.Add<vb::TextBox>(L"Name" + std::to_wstring(i + 2));
    m_name[i]->Move(1680, 600 + 480.0f * i, 3300, 300);
  }
  m_srch3 = m_form.Add<vb::CommandButton>(L"Srch3");
  m_srch3->SetCaption(L"参照");
  m_srch3->Move(5040, 1080, 780, 300);
  m_srch4 = m_form.Add<vb::CommandButton>(L"Srch4");
  m_srch4->SetCaption(L"参照");
  m_srch4->Move(5040, 1560, 780, 300);
  m_ok = m_form.Add<vb::CommandButton>(L"OK_btn");
  m_ok->SetCaption(L"O K");
  m_ok->Move(120, 2100, 1500, 420);
  m_cancel = m_form.Add<vb::CommandButton>(L"Can_Btn");
  m_cancel->SetCaption(L"ｷｬﾝｾﾙ");
  m_cancel->Move(4320, 2100, 1500, 420);

  m_form.OnLoad = [this] { OnLoad(); };
  m_form.Resize = [this] { m_form.SetTopMost(true); };
  m_srch3->Click = [this] { Browse3(); };
  m_srch4->Click = [this] { Browse4(); };
  m_ok->Click = [this] { OnOK(); };
  m_cancel->Click = [this] { OnCancel(); };
  // The close box saves nothing, as Cancel: the caller must not refresh as after a save.
  m_form.OnUnload = [this](int&) {
    if (!SaveDone) Varnex().TblEdtMode = 0;
  };
}

void PmrTblEdt::Run() {
  m_form.Show(vb::vbModal);
}

void PmrTblEdt::ShowRow4(bool shown) {
  m_head[3]->Visible = shown;
  m_name[2]->Visible = shown;
  m_srch4->Visible = shown;
}

void PmrTblEdt::OnLoad() {
  VarnexState& s = Varnex();
  const int job = s.TblEdtMode;
  SaveDone = false;
  auto db = dao::OpenDatabase(LibraryDbInUse());
  if (!db) return;
  auto rs = db->OpenRecordset(ById(L"FolderTable", s.CurFolderID));
  if (!rs) {
    db->Close();
    return;
  }
  const bool found = !rs->IsEOF();
  const std::wstring folderName = found ? rs->Field(L"FolderName").Text() : L"";
  if (FolderJob(job)) {
    m_form.SetCaption(job == kEditAddFolder ? L"Pelmar分類ツリー登録" : L"Pelmar分類ツリー編集");
    m_head[0]->SetCaption(L"親フォルダ");
    m_head[1]->SetCaption(L"フォルダ名");
    m_head[2]->SetCaption(L"SLDファイル名");
    ShowRow4(false);
    if (job == kEditAddFolder) {
      m_name1->SetCaption(folderName);
    } else {
      m_name[0]->SetText(folderName);
      m_name[1]->SetText(found ? rs->Field(L"SLDFileName").Text() : L"");
      const long long parent = found ? rs->Field(L"ParentID").Int() : 0;
      if (parent == 0) {
        m_name1->SetCaption(L"ルートフォルダ");
      } else {
        rs->Close();
        rs = db->OpenRecordset(ById(L"FolderTable", parent));
        m_name1->SetCaption(rs && !rs->IsEOF() ? rs->Field(L"FolderName").Text() : L"");
      }
    }
  } else {
    m_form.SetCaption(job == kEditAddEntry ? L"PelmarPDFリスト登録" : L"PelmarPDFリスト編集");
    m_head[0]->SetCaption(L"フォルダ名");
    m_head[1]->SetCaption(L"ＰＤＦ名");
    m_head[2]->SetCaption(L"PDFファイル名");
    m_head[3]->SetCaption(L"SLDファイル名");
    ShowRow4(true);
    m_name1->SetCaption(folderName);
    if (job == kEditChangeEntry) {
      rs->Close();
      rs = db->OpenRecordset(ById(L"PDFFileTable", s.CurPdfID));
      if (rs && !rs->IsEOF()) {
        m_name[0]->SetText(rs->Field(L"PDFName").Text());
        m_name[1]->SetText(rs->Field(L"PDFFileName").Text());
        m_name[2]->SetText(rs->Field(L"SLDFileName").Text());
      }
    }
  }
  if (rs) rs->Close();
  db->Close();
}

void PmrTblEdt::Browse(vb::TextBox* box, const wchar_t* caption, const wchar_t* pattern, vb::TextBox* companion,
                       const wchar_t* companionExt) {
  VarnexState& s = Varnex();
  {
    PmrFileFrm chooser;
    chooser.Run(caption, pattern);
  }
  if (s.FileChoice.empty()) return;
  box->SetText(s.FileChoice);
  if (companion && companion->Text().empty()) companion->SetText(CompanionName(s.FileChoice, companionExt));
}

void PmrTblEdt::Browse3() {
  // The chooser makes itself topmost; this dialog must not stay above it.
  m_form.SetTopMost(false);
  if (FolderJob(Varnex().TblEdtMode))
    Browse(m_name[1], L"SLDファイル選択", L"*.SLD", nullptr, nullptr);
  else
    Browse(m_name[1], L"PDFファイル選択", L"*.PDF", m_name[2], L"SLD");
  m_form.SetTopMost(true);
}

void PmrTblEdt::Browse4() {
  if (FolderJob(Varnex().TblEdtMode)) return;
  Browse(m_name[2], L"SLDファイル選択", L"*.SLD", m_name[1], L"PDF");
}

void PmrTblEdt::SaveFolder() {
  VarnexState& s = Varnex();
  if (m_name[0]->Text().empty()) {
    vb::MsgBox(L"フォルダ名を入力してください", vb::vbOKOnly, kTitle);
    SaveDone = false;
    return;
  }
  SaveDone = true;
  auto db = dao::OpenDatabase(LibraryDbInUse());
  if (!db) return;
  auto rs = db->OpenRecordset(ById(L"FolderTable", s.CurFolderID));
  if (!rs) {
    db->Close();
    return;
  }
  if (s.TblEdtMode == kEditChangeFolder) {
    if (!rs->IsEOF() && rs->Edit()) {
      rs->SetField(L"FolderName", m_name[0]->Text());
      rs->SetField(L"SLDFileName", m_name[1]->Text());
      rs->Update();
    }
  } else if (rs->AddNew()) {
    rs->SetField(L"ParentID", s.CurFolderID);
    rs->SetField(L"FolderName", m_name[0]->Text());
    rs->SetField(L"SLDFileName", m_name[1]->Text());
    if (rs->Update() && rs->SetBookmark(rs->LastModified())) s.CurFolderID = static_cast<int>(rs->Field(L"ID").Int());
  }
  rs->Close();
  db->Close();
  s.CurFolderName = m_name[0]->Text();
  s.CurSldName = m_name[1]->Text();
}

void PmrTblEdt::SaveSymbolEntry() {
  VarnexState& s = Varnex();
  const struct {
    vb::TextBox* box;
    const wchar_t* message;
  } required[] = {{m_name[0], L"ＰＤＦ名を入力してください"},
                  {m_name[1], L"PDFファイル名を入力してください"},
                  {m_name[2], L"SLDファイル名を入力してください"}};
  for (const auto& r : required) {
    if (!r.box->Text().empty()) continue;
    vb::MsgBox(r.message, vb::vbOKOnly, kTitle);
    SaveDone = false;
    return;
  }
  SaveDone = true;
  auto db = dao::OpenDatabase(LibraryDbInUse());
  if (!db) return;
  auto rs = db->OpenRecordset(ById(L"PDFFileTable", s.CurPdfID));
  if (!rs) {
    db->Close();
    return;
  }
  // An entry deleted meanwhile is registered anew, and the caller learns so.
  if (rs->IsEOF()) s.TblEdtMode = kEditAddEntry;
  if (s.TblEdtMode == kEditChangeEntry) {
    if (rs->Edit()) {
      rs->SetField(L"PDFName", m_name[0]->Text());
      rs->SetField(L"PDFFileName", m_name[1]->Text());
      rs->SetField(L"SLDFileName", m_name[2]->Text());
      rs->Update();
    }
  } else if (rs->AddNew()) {
    rs->SetField(L"FolderID", s.CurFolderID);
    rs->SetField(L"PDFName", m_name[0]->Text());
    rs->SetField(L"PDFFileName", m_name[1]->Text());
    rs->SetField(L"SLDFileName", m_name[2]->Text());
    rs->Update();
  }
  rs->Close();
  db->Close();
  s.CurSldName = m_name[2]->Text();
}

void PmrTblEdt::OnOK() {
  if (FolderJob(Varnex().TblEdtMode))
    SaveFolder();
  else
    SaveSymbolEntry();
  if (SaveDone) m_form.Unload();
}

void PmrTblEdt::OnCancel() {
  SaveDone = false;
  Varnex().TblEdtMode = 0;
  m_form.Unload();
}
