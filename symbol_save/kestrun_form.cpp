// The window of KestrunSav: the folder tree, the drawings of the chosen folder with their preview,
// the slide of the block being saved, the name box and the two buttons.
#include <cwctype>

#include "kestrun_sav.h"
#include "win/win.h"

namespace {

constexpr int kOpenImage = 1;
constexpr int kClosedImage = 2;

std::wstring Upper(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

std::wstring Trimmed(const std::wstring& s) {
  size_t a = s.find_first_not_of(L' ');
  if (a == std::wstring::npos) return L"";
  size_t b = s.find_last_not_of(L' ');
  return s.substr(a, b - a + 1);
}

bool FolderExists(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The sub-folder names of a folder ("\"-terminated), as the file system lists them.
std::vector<std::wstring> SubFolders(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (std::wstring name = vb::Dir(folder + L"*", vb::vbDirectory); !name.empty(); name = vb::Dir()) {
    if (name == L"." || name == L".." || Upper(name) == L"PAGEFILE.SYS") continue;
    if (FolderExists(folder + name)) names.push_back(name);
  }
  return names;
}

// The stored preview of a drawing, drawn by the outside preview library when it is installed.
void DrawStoredPreview(const std::wstring& path, HWND window) {
  HMODULE library = LoadLibraryW(L"TvxDwgDATA.dll");
  if (!library) return;
  using Preview = int (*)(const char* path, HWND window, short a, short b);
  auto fn = reinterpret_cast<Preview>(reinterpret_cast<void*>(GetProcAddress(library, "tvxDisplayPreviewFromDwg")));
  if (fn) {
    int n = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(n > 0 ? n : 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, ansi.data(), n, nullptr, nullptr);
    fn(ansi.c_str(), window, -1, -1);
  }
  FreeLibrary(library);
}

}  // namespace

KestrunSavFrm::KestrunSavFrm(int mode, const std::wstring& folder, const std::wstring& slide,
                             const std::vector<std::wstring>& drives)
    : m_form(L"KestrunSavFrm", L""), m_mode(mode), m_folder(folder), m_slide(slide), m_drives(drives) {
  m_form.Move(0, 0, 8385, 7215);
  m_tree = m_form.Add<vb::TreeView>(L"KestrunSavTreeView");
  m_tree->Move(120, 120, 3015, 6375);
  m_images = m_form.Add<vb::ImageList>(L"KestrunSavTreeImgList");
  m_savSlide = m_form.Add<vb::SlideView>(L"SavSlide");
  m_savSlide->Move(3360, 600, 4935, 3135);
  m_nameHdr = m_form.Add<vb::Label>(L"KestrunSavNameHdr");
  m_nameHdr->SetCaption(L"ファイル名");
  m_nameHdr->Move(3240, 240, 1215, 375);
  m_name = m_form.Add<vb::TextBox>(L"KestrunSavName");
  m_name->Move(4560, 120, 2895, 375);
  m_extHdr = m_form.Add<vb::Label>(L"KestrunSavExtHdr");
  m_extHdr->SetCaption(L"．ＤＷＧ");
  m_extHdr->Move(7560, 240, 855, 255);
  m_files = m_form.Add<vb::FileListBox>(L"KestrunSavFileLst");
  m_files->Move(3360, 3840, 1935, 2565);
  m_lstSld = m_form.Add<vb::SlideView>(L"KestrunSavLstSld");
  m_lstSld->Move(5400, 3960, 2895, 2055);
  m_lstPic = m_form.Add<vb::PictureBox>(L"KestrunSavLstPic");
  m_lstPic->Move(5400, 3960, 2895, 2055);
  m_save = m_form.Add<vb::CommandButton>(L"KestrunSavBtn");
  m_save->SetCaption(L"保存実行");
  m_save->Move(1920, 6720, 1695, 375);
  m_cancel = m_form.Add<vb::CommandButton>(L"KestrunSavCanBtn");
  m_cancel->SetCaption(L"ｷｬﾝｾﾙ");
  m_cancel->Cancel = true;
  m_cancel->Move(4800, 6720, 1575, 375);
  // Shown once the window has loaded.
  for (vb::Control* c : std::initializer_list<vb::Control*>{m_nameHdr, m_name, m_extHdr, m_files, m_lstPic, m_save})
    c->Visible = false;

  m_form.OnLoad = [this] { OnLoad(); };
  m_form.Resize = [this] { m_form.SetTopMost(true); };
  m_tree->NodeClick = [this](vb::Node* n) { OnNodeClick(n); };
  m_tree->DblClick = [this] { OnTreeDblClick(); };
  m_tree->Expand = [this](vb::Node* n) {
    if (!m_filling) n->Image = kOpenImage;
  };
  m_tree->Collapse = [this](vb::Node* n) {
    if (!m_filling) n->Image = kClosedImage;
  };
  m_files->Click = [this] { OnFileClick(); };
  m_name->KeyDown = [this](int& key, int) {
    if (key == 13) OnSave();
    else if (key == 27) OnCancel();
  };
  m_save->Click = [this] { OnSave(); };
  m_cancel->Click = [this] { OnCancel(); };
  // Closed any other way (there is no close box; the end of the events closes it as through one):
  // the caller must not find the answer of an earlier run.
  m_form.OnUnload = [this](int&) {
    if (!m_answered) WriteAnswer(L"", L"0");
  };
}

void KestrunSavFrm::Run() {
  m_form.Show(vb::vbModal);
}

void KestrunSavFrm::OnLoad() {
  m_filling = true;
  m_images->Add(L"open", L"");
  m_images->Add(L"closed", L"");
  m_tree->ImageList = L"KestrunSavTreeImgList";
  for (const std::wstring& entry : m_drives) m_tree->Add(L"", vb::tvwLast, Upper(entry.substr(0, 3)), entry, kClosedImage);
  FillPath();
  m_form.SetCaption(m_mode == 1 ? L"記号登録" : L"部品登録");
  for (vb::Control* c : std::initializer_list<vb::Control*>{m_nameHdr, m_name, m_extHdr, m_files, m_save})
    c->Visible = true;
  m_files->SetPattern(L"*.DWG");
  m_files->SetPath(m_folder);
  if (!m_slide.empty() && vb::FileExists(m_slide)) m_savSlide->SetPath(m_slide);
  m_lstPic->Visible = true;
  m_filling = false;
}

// Opens the tree along the current folder, from its drive down.
void KestrunSavFrm::FillPath() {
  std::wstring path = m_folder;
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  for (size_t at = path.find(L'\\'); at != std::wstring::npos; at = path.find(L'\\', at + 1)) {
    // Find also matches a node's text: only the node of that key will do.
    std::wstring key = Upper(path.substr(0, at + 1));
    vb::Node* node = m_tree->Find(key);
    if (!node || node->Key != key) continue;
    AddSubFolders(node);
    m_tree->SetExpanded(node, true);
  }
  std::wstring key = Upper(path + L"\\");
  vb::Node* current = m_tree->Find(key);
  if (current && current->Key == key) {
    m_tree->SetSelectedItem(current);
    current->Image = kOpenImage;
  }
  m_folder = path + L"\\";
}

void KestrunSavFrm::AddSubFolders(vb::Node* node) {
  std::wstring key = node->Key;
  for (const std::wstring& name : SubFolders(key)) m_tree->Add(key, vb::tvwChild, Upper(key + name) + L"\\", name, kClosedImage);
}

void KestrunSavFrm::OnNodeClick(vb::Node* node) {
  std::wstring root = node->Key.substr(0, 1) + L":\\";
  ULARGE_INTEGER free{}, total{}, totalFree{};
  m_driveReady = GetDiskFreeSpaceExW(root.c_str(), &free, &total, &totalFree) != 0;
  if (!m_driveReady) return;
  vb::Node* previous = m_tree->Find(Upper(m_folder));
  if (previous && previous->Key == Upper(m_folder)) previous->Image = kClosedImage;
  node->Image = kOpenImage;
  m_lastNode = node->Index();
  m_folder = node->Key;
  m_files->SetPath(m_folder);
  m_lstSld->SetPath(L"");
  m_lstPic->Clear();
}

void KestrunSavFrm::OnTreeDblClick() {
  vb::Node* node = m_lastNode > 0 ? m_tree->Item(m_lastNode) : nullptr;
  if (!node || node->Children() > 0 || !m_driveReady) return;
  m_filling = true;
  if (!FolderExists(node->Key)) {
    vb::MsgBox(L"Dir Error");
    m_filling = false;
    return;
  }
  AddSubFolders(node);
  if (node->Children() > 0) m_tree->SetExpanded(node, true);
  m_filling = false;
}

void KestrunSavFrm::OnFileClick() {
  m_lstSld->Visible = false;
  m_lstPic->Clear();
  m_lstPic->Visible = true;
  std::wstring name = m_files->FileName();
  if (name.empty()) return;
  std::wstring folder = m_files->Path();
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  std::wstring full = folder + name;
  std::wstring stem = full.size() >= 3 ? full.substr(0, full.size() - 3) : full;
  if (vb::FileExists(stem + L"sld")) {
    m_lstSld->SetPath(stem + L"sld");
    m_lstSld->Visible = true;
  } else if (vb::FileExists(stem + L"wmf")) {
    m_lstPic->LoadPicture(stem + L"wmf");
  } else {
    std::wstring trimmed = Trimmed(full);
    if (!trimmed.empty()) DrawStoredPreview(trimmed, m_form.hWnd());
  }
  m_name->SetText(name.size() >= 4 ? name.substr(0, name.size() - 4) : L"");
}

void KestrunSavFrm::OnSave() {
  std::wstring name = m_name->Text();
  // A name with a path in it ("..\x") is no name of a file in the chosen folder.
  if (!KestrunSav_PlainName(name)) {
    vb::MsgBox(L"ファイル名を入力してください。", vb::vbOKOnly);
    return;
  }
  if (vb::FileExists(m_folder + name + L".dwg")) {
    if (vb::MsgBox(name + L".DWG はすでに存在します\r\n上書きしますか？", vb::vbYesNo) != vb::vbYes) return;
  }
  vb::SaveSetting(kKestrunApp, kKestrunSection, m_mode == 1 ? L"SymBolDir" : L"PartsDir", m_folder);
  WriteAnswer(m_folder + name + L".DWG", L"1");
  m_form.Unload();
}

void KestrunSavFrm::OnCancel() {
  WriteAnswer(L"", L"0");
  m_form.Unload();
}

void KestrunSavFrm::WriteAnswer(const std::wstring& path, const std::wstring& result) {
  vb::SaveSetting(kKestrunApp, kKestrunSection, L"RETPATH", path);
  vb::SaveSetting(kKestrunApp, kKestrunSection, L"SAVRET", result);
  m_answered = true;
}

int KestrunSav_Main() {
  std::wstring home = KestrunSav_HomeFolder(KestrunSav_Setting(L"BlockHome"), vb::TheApp().Path);
  int mode = KestrunSav_Mode(KestrunSav_Setting(L"PartsFlg"));
  std::wstring folder = KestrunSav_StartFolder(KestrunSav_Setting(mode == 1 ? L"SymBolDir" : L"PartsDir"), home, mode);
  KestrunSavFrm form(mode, folder, KestrunSav_Setting(L"SaveImg"), KestrunSav_DriveEntries());
  form.Run();
  return 0;
}
