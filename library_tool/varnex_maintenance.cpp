// The selection window's library maintenance: folders and symbol entries added and changed through
// the entry editor, deleted here with their refusals, and a folder moved by cut and paste (its
// ParentID alone changes; what lies below it moves along).
#include <vector>

#include "dao/dao.h"
#include "varnex.h"
#include "varnex_libdialogs.h"
#include "varnex_library.h"
#include "varnex_pmrmain.h"

namespace {

const wchar_t kTitle[] = L"PELMAR2";

std::wstring FolderQuery(const wchar_t* column, long long id) {
  return L"SELECT * FROM FolderTable WHERE " + std::wstring(column) + L"=" + std::to_wstring(id);
}

}  // namespace

int PmrMain::RunEntryEditor(int job) {
  VarnexState& s = Varnex();
  m_form.SetTopMost(false);
  s.TblEdtMode = job;
  {
    PmrTblEdt editor;
    editor.Run();
  }
  return s.TblEdtMode;
}

void PmrMain::AddCommand() {
  VarnexState& s = Varnex();
  const int job = RunEntryEditor(PopupSource == 1 ? kEditAddFolder : kEditAddEntry);
  if (job == kEditAddFolder) {
    RefreshTree();
    m_treeSlide->SetPath(s.CurSldName);
    m_status->SetPanelText(1, s.CurFolderName);
  } else if (job == kEditAddEntry) {
    FillSymbolList();
  }
  m_form.SetTopMost(true);
}

void PmrMain::ChangeCommand() {
  VarnexState& s = Varnex();
  const int job = RunEntryEditor(PopupSource == 1 ? kEditChangeFolder : kEditChangeEntry);
  if (job == kEditChangeFolder) {
    RefreshTree();
    m_treeSlide->SetPath(s.CurSldName);
    m_status->SetPanelText(1, s.CurFolderName);
  } else if (job == kEditChangeEntry) {
    const int row = s.CurPdfRow;
    FillSymbolList();
    // The edited entry may belong to another folder (a change from an empty list): then the list
    // has no such row and stays without a selection.
    if (row >= 0 && row < m_list->ListCount()) {
      if (m_list->ListIndex() == row)
        ListClick();
      else
        m_list->SetListIndex(row);
    }
  }
  m_form.SetTopMost(true);
}

void PmrMain::DeleteCommand() {
  if (PopupSource == 1)
    DeleteFolder();
  else
    DeleteSymbolEntry();
}

void PmrMain::DeleteFolder() {
  VarnexState& s = Varnex();
  auto db = dao::OpenDatabase(LibraryDbInUse());
  if (!db) return;
  auto rs = db->OpenRecordset(FolderQuery(L"ParentID", s.CurFolderID));
  if (!rs) {
    db->Close();
    return;
  }
  if (!rs->IsEOF()) {
    rs->Close();
    db->Close();
    vb::MsgBox(L"サブフォルダが存在するため削除出来ません", vb::vbOKOnly, kTitle);
    return;
  }
  if (m_list->ListCount() > 0) {
    rs->Close();
    db->Close();
    vb::MsgBox(L"PDFが登録されているため削除出来ません", vb::vbOKOnly, kTitle);
    return;
  }
  rs->Close();
  rs = db->OpenRecordset(FolderQuery(L"ID", s.CurFolderID));
  if (!rs || rs->IsEOF()) {
    db->Close();
    return;
  }
  // A library without its root is one the tree cannot show.
  if (rs->Field(L"ParentID").Int() == 0) {
    rs->Close();
    db->Close();
    vb::MsgBox(L"ルートフォルダは削除出来ません", vb::vbOKOnly, kTitle);
    return;
  }
  if (vb::MsgBox(s.CurFolderName + L"を削除します。よろしいですか", vb::vbYesNo, L"PELMAR分類ツリー削除") != vb::vbYes) {
    rs->Close();
    db->Close();
    return;
  }
  const int parent = static_cast<int>(rs->Field(L"ParentID").Int());
  if (rs->Delete()) s.CurFolderID = parent;
  rs->Close();
  db->Close();
  RefreshTree();
  m_treeSlide->SetPath(s.CurSldName);
}

void PmrMain::DeleteSymbolEntry() {
  VarnexState& s = Varnex();
  // No selected row names no entry: a name of nothing must not match an entry without a name.
  if (m_list->ListIndex() < 0) return;
  auto db = dao::OpenDatabase(LibraryDbInUse());
  if (!db) return;
  auto rs = db->OpenRecordset(L"SELECT * FROM PDFFileTable WHERE PDFNAME='" + SqlLiteralText(m_list->Text()) +
                              L"' and FolderID=" + std::to_wstring(s.CurFolderID));
  if (!rs || rs->IsEOF()) {
    if (rs) rs->Close();
    db->Close();
    return;
  }
  rs->MoveFirst();
  const bool yes = vb::MsgBox(rs->Field(L"PDFName").Text() + L" を削除します。よろしいですか", vb::vbYesNo,
                              L"PelmarPDFリスト削除") == vb::vbYes;
  if (yes) rs->Delete();
  rs->Close();
  db->Close();
  if (yes) FillSymbolList();
}

void PmrMain::CutFolder() {
  PasteMode = 1;
  CutFolderID = Varnex().CurFolderID;
  CutDbPath = LibraryDbInUse();
}

bool PmrMain::IsWithin(dao::Database* db, int target, int id) {
  std::vector<long long> seen;
  long long at = target;
  while (at != 0) {
    if (at == id) return true;
    for (long long v : seen)
      if (v == at) return false;  // a loop in the parents: the walk ends where it closes
    seen.push_back(at);
    auto rs = db->OpenRecordset(FolderQuery(L"ID", at));
    if (!rs || rs->IsEOF()) return false;
    at = rs->Field(L"ParentID").Int();
  }
  return false;
}

void PmrMain::PasteFolder() {
  VarnexState& s = Varnex();
  if (PasteMode == 1) {
    // The mark holds an ID of its own library: in the other tree it would name an unrelated folder.
    if (CutDbPath != LibraryDbInUse()) {
      vb::MsgBox(L"別のデータベースへは移動できません", vb::vbOKOnly, kTitle);
      return;
    }
    auto db = dao::OpenDatabase(LibraryDbInUse());
    if (db) {
      // A folder moved into itself or below itself would hang from no root any more.
      if (IsWithin(db.get(), s.CurFolderID, CutFolderID)) {
        db->Close();
        vb::MsgBox(L"フォルダを自分自身またはその下へは移動できません", vb::vbOKOnly, kTitle);
        return;
      }
      auto rs = db->OpenRecordset(FolderQuery(L"ID", CutFolderID));
      if (rs && !rs->IsEOF()) {
        rs->MoveFirst();
        if (rs->Edit()) {
          rs->SetField(L"ParentID", s.CurFolderID);
          rs->Update();
        }
      }
      if (rs) rs->Close();
      db->Close();
    }
  }
  PasteMode = 0;
  RefreshTree();
}
