// The library file chooser Pmr_FileFrm: a disk folder tree below PmrHome, read one level at a time
// as the user opens it, the files of the current folder by pattern, and the slide of the clicked
// file. The choice comes back relative to PmrHome, as the library stores file names.
#include <cwctype>

#include "varnex.h"
#include "varnex_libdialogs.h"
#include "win/win.h"

namespace {

const wchar_t kRootText[] = L"パラメトリックシンボル";
// Placeholders begin with three backslashes, which no folder path does.
const wchar_t kPlaceholder[] = L"\\\\\\";
enum { kOpenFolder = 1, kClosedFolder = 2 };

std::wstring Upper(const std::wstring& s) {
  std::wstring u = s;
  for (wchar_t& c : u) c = static_cast<wchar_t>(std::towupper(c));
  return u;
}

bool IsPlaceholder(const vb::Node* n) {
  return n && n->Key.compare(0, 3, kPlaceholder) == 0;
}

vb::Node* ByKey(vb::TreeView* tree, const std::wstring& key) {
  for (int i = 1; i <= tree->Count(); ++i)
    if (tree->Item(i)->Key == key) return tree->Item(i);
  return nullptr;
}

bool EndsInBackslash(const std::wstring& s) {
  return !s.empty() && s.back() == L'\\';
}

}  // namespace

std::wstring CompanionName(const std::wstring& name, const std::wstring& ext) {
  return name.substr(0, name.size() > 3 ? name.size() - 3 : 0) + ext;
}

PmrFileFrm::PmrFileFrm() : m_form(L"Pmr_FileFrm", L"ファイル選択") {
  m_form.Move(0, 0, 7200, 5400);
  m_tree = m_form.Add<vb::TreeView>(L"PmrFileTV");
  m_tree->Move(60, 60, 3000, 4800);
  m_tree->ImageList = L"Pmr_FileImgList";
  m_images = m_form.Add<vb::ImageList>(L"Pmr_FileImgList");
  m_images->Add(L"OpenFolder", L"");
  m_images->Add(L"CloseFolder", L"");
  m_text = m_form.Add<vb::TextBox>(L"Pmr_Text");
  m_text->Move(3120, 60, 3900, 300);
  m_file = m_form.Add<vb::FileListBox>(L"Pmr_File");
  m_file->Move(3120, 420, 3900, 1800);
  m_slide = m_form.Add<vb::SlideView>(L"Pmr_FileSlide");
  m_slide->Move(3120, 2280, 3900, 2000);
  m_ok = m_form.Add<vb::CommandButton>(L"Pmr_FilOKBtn");
  m_ok->SetCaption(L"Ｏ　Ｋ");
  m_ok->Move(3120, 4380, 1500, 480);
  m_cancel = m_form.Add<vb::CommandButton>(L"Pmr_FilCanBtn");
  m_cancel->SetCaption(L"ｷｬﾝｾﾙ");
  m_cancel->Move(5520, 4380, 1500, 480);

  m_form.OnLoad = [this] { OnLoad(); };
  m_form.Resize = [this] { m_form.SetTopMost(true); };
  m_tree->Expand = [this](vb::Node* n) { NodeExpand(n); };
  m_tree->Collapse = [this](vb::Node* n) { NodeCollapse(n); };
  m_tree->NodeClick = [this](vb::Node* n) { NodeClick(n); };
  m_file->Click = [this] { FileClick(); };
  m_ok->Click = [this] { OnOK(); };
  m_cancel->Click = [this] { OnCancel(); };
  // The close box chooses nothing, as Cancel: the previous choice must not come back as a new one.
  m_form.OnUnload = [this](int&) {
    if (!m_chosen) Varnex().FileChoice.clear();
  };
}

void PmrFileFrm::Run(const std::wstring& caption, const std::wstring& pattern) {
  m_form.Load();
  if (!m_form.Loaded()) return;
  m_form.SetCaption(caption);
  m_file->SetPattern(pattern);
  m_form.Show(vb::vbModal);
}

void PmrFileFrm::OnLoad() {
  VarnexState& s = Varnex();
  Loading = true;
  m_chosen = false;
  m_tree->Clear();
  m_tree->Add(L"", vb::tvwLast, Upper(s.PmrHome), kRootText, kClosedFolder);
  m_home = s.PmrHome;
  AddDiskFolderLevel(s.PmrHome);
  std::wstring folder = s.PmrHome;
  const std::wstring& choice = s.FileChoice;
  if (!choice.empty()) {
    // The tree opens down to the folder of the previous choice, one level per backslash.
    for (size_t at = choice.find(L'\\'); at != std::wstring::npos; at = choice.find(L'\\', at + 1))
      AddDiskFolderLevel(s.PmrHome + choice.substr(0, at + 1));
    size_t last = choice.rfind(L'\\');
    if (last != std::wstring::npos) folder = s.PmrHome + choice.substr(0, last + 1);
  }
  CurDirKey = Upper(folder);
  ShowFolder(folder);
  Loading = false;
}

void PmrFileFrm::AddDiskFolderLevel(const std::wstring& path) {
  vb::Node* node = ByKey(m_tree, Upper(path));
  // A folder gone from the disk since the last choice has no node: nothing to read.
  if (!node) return;
  if (node->Children() > 0 && IsPlaceholder(node->Child())) {
    const std::wstring placeholder = node->Child()->Key;
    m_tree->Remove(placeholder);
  }
  if (node->Children() > 0) return;  // read before
  const std::wstring parentKey = node->Key;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((path + L"*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = fd.cFileName;
      // The paging file is skipped by its name: reading its attributes fails.
      if (name == L"." || name == L".." || Upper(name) == L"PAGEFILE.SYS") continue;
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
      if (m_tree->Add(parentKey, vb::tvwChild, Upper(path + name + L"\\"), name, kClosedFolder))
        node->Expanded = true;
    } while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  // Every new folder looks expandable until it is opened and read.
  for (vb::Node* child : std::vector<vb::Node*>(node->ChildNodes())) {
    m_tree->Add(child->Key, vb::tvwChild, kPlaceholder + child->Key + L"\\" + Upper(L"sub") + L"\\", L"sub");
    child->Expanded = false;
  }
}

void PmrFileFrm::NodeExpand(vb::Node* node) {
  if (Loading || !node) return;
  Loading = true;
  if (node->Children() > 0) {
    if (IsPlaceholder(node->Child())) AddDiskFolderLevel(node->Key);
    node->Image = kOpenFolder;
  }
  Loading = false;
}

void PmrFileFrm::NodeCollapse(vb::Node* node) {
  if (Loading || !node) return;
  node->Image = kClosedFolder;
}

void PmrFileFrm::NodeClick(vb::Node* node) {
  if (!node || IsPlaceholder(node)) return;
  if (vb::Node* previous = ByKey(m_tree, CurDirKey)) previous->Image = kClosedFolder;
  node->Image = kOpenFolder;
  CurDirKey = node->Key;
  ShowFolder(node->Key);
}

void PmrFileFrm::ShowFolder(const std::wstring& folder) {
  std::wstring path = folder;
  if (path.size() > 3 && EndsInBackslash(path)) path.pop_back();
  m_file->SetPath(path);
}

void PmrFileFrm::FileClick() {
  const std::wstring name = m_file->FileName();
  std::wstring folder = m_file->Path();
  if (!EndsInBackslash(folder)) folder += L'\\';
  if (m_file->Pattern() == L"*.SLD")
    m_slide->SetPath(folder + name);
  else
    m_slide->SetPath(folder + CompanionName(name, L"SLD"));
  m_text->SetText(name);
}

void PmrFileFrm::OnOK() {
  const std::wstring name = m_text->Text();
  if (name.empty()) {
    vb::MsgBox(L"ファイルを選択してください", vb::vbOKOnly, L"PELMAR2");
    return;
  }
  const std::wstring folder = m_file->Path();
  const std::wstring relative = folder.size() > m_home.size() ? folder.substr(m_home.size()) : L"";
  std::wstring& choice = Varnex().FileChoice;
  if (relative.empty())
    choice = name;
  else if (EndsInBackslash(relative))
    choice = relative + name;
  else
    choice = relative + L"\\" + name;
  m_chosen = true;
  m_form.Unload();
}

void PmrFileFrm::OnCancel() {
  Varnex().FileChoice.clear();
  m_form.Unload();
}
