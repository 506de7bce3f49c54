// The symbol selection window PMR_MAIN: load and close, Open and Cancel, the arrangement with its
// splitters, the lazily loaded classification tree, the folder display and the symbol list.
#include "varnex_pmrmain.h"

#include <cmath>
#include <algorithm>
#include <cwctype>
#include <cwchar>
#include <memory>
#include <unordered_map>
#include <vector>

#include "dao/dao.h"
#include "varnex.h"
#include "varnex_library.h"

namespace {

// Runs the selection window from load to close. Loading picks the library files by mode, builds
// missing ones, restores the window and opens the tree down to the last folder. A node click then
// sets the current folder and its library in the shared state, shows the folder and fills the
// symbol list; a list click sets the symbol path that opening hands to the next window. Node keys
// carry their library in the first three characters and the folder ID behind them, and flags for
// loading and restoring keep events raised by the code itself from being taken for the user's.
const wchar_t kTitle[] = L"PELMAR2";
const wchar_t kPathSep[] = L" \uFF0D ";

// Sizes the platform refuses (negative, or not a number at all) leave the control as it was.
bool Usable(float v) {
  return std::isfinite(v);
}
// A position has to be finite but may be negative, unlike the two sizes below.
void SetLeft(vb::Control* c, float v) {
  if (Usable(v)) c->Left = v;
}
void SetTop(vb::Control* c, float v) {
  if (Usable(v)) c->Top = v;
}
void SetWidth(vb::Control* c, float v) {
  if (Usable(v) && v >= 0) c->Width = v;
}
void SetHeight(vb::Control* c, float v) {
  if (Usable(v) && v >= 0) c->Height = v;
}

// A whole number of twips halved, as the settings' defaults are computed.
float HalfRounded(float v) {
  // Rounds to a whole number first and then drops the half: 6501 gives 3250.
  return static_cast<float>(static_cast<long long>(std::nearbyint(v)) / 2);
}

std::wstring TwipsText(float v) {
  wchar_t buf[32];
  // Seven significant digits without trailing zeros, so 6500 is stored as "6500" and 3220.5 as
  // "3220.5"; SettingTwips reads both back unchanged.
  std::swprintf(buf, 32, L"%.7g", static_cast<double>(v));
  return buf;
}

// A setting holding a number; missing or any other text: the default.
float SettingTwips(const std::wstring& key, float defaultValue) {
  std::wstring text = VarnexSetting(key, L"");
  size_t a = text.find_first_not_of(L' '), b = text.find_last_not_of(L' ');
  if (a == std::wstring::npos) return defaultValue;
  text = text.substr(a, b - a + 1);
  wchar_t* end = nullptr;
  float v = std::wcstof(text.c_str(), &end);
  // The number must fill the whole trimmed text: " 650 " gives 650, while "650x" stops at the x
  // and gives the default. Texts such as "inf" do parse and are refused by the second test.
  if (*end || !std::isfinite(v)) return defaultValue;
  return v;
}

int KeyId(const std::wstring& key) {
  // Skips the three-character prefix: "Nod12" gives 12. A key with nothing behind its prefix gives
  // 0.
  return key.size() > 3 ? static_cast<int>(std::wcstol(key.c_str() + 3, nullptr, 10)) : 0;
}

std::wstring Upper(const std::wstring& s) {
  std::wstring u = s;
  for (wchar_t& c : u) c = static_cast<wchar_t>(std::towupper(c));
  return u;
}

// The node of that key (never its text).
vb::Node* ByKey(vb::TreeView* tree, const std::wstring& key) {
  // Items count from 1. The search is linear, and callers must expect null for a folder whose
  // level has not been loaded yet.
  for (int i = 1; i <= tree->Count(); ++i)
    if (tree->Item(i)->Key == key) return tree->Item(i);
  return nullptr;
}

std::wstring FolderQuery(const wchar_t* column, long long id) {
  // The ID is a number and the column a literal of this file, so nothing here needs quoting.
  return L"SELECT * FROM FolderTable WHERE " + std::wstring(column) + L"=" + std::to_wstring(id);
}

}  // namespace

PmrMain::PmrMain() : m_form(L"PMR_MAIN", L"Pelmar シンボル選択") {
  m_form.Move(1000, 1000, 6500, 6500);
  m_toolbar = m_form.Add<vb::Toolbar>(L"PmrToolbar");
  m_toolbar->Move(0, 0, 5790, 615);
  m_toolbar->Add(L"Tbar_Open", L"開く")->ToolTipText = L"選択したシンボルを開きます。";
  m_toolbar->Add(L"Tbar_Cancel", L"ｷｬﾝｾﾙ")->ToolTipText = L"PELMARシンボル配置のｷｬﾝｾﾙ";
  m_status = m_form.Add<vb::StatusBar>(L"PmrStatusBar");
  m_status->Move(0, 615, 5790, 255);
  m_treeFrame = m_form.Add<vb::Frame>(L"PmrTreeFrame");
  m_tree = m_form.Add<vb::TreeView>(L"PmrTreeView");
  m_tree->ImageList = L"PmrTreeImgList";
  m_treeImg = m_form.Add<vb::ImageBox>(L"TreeImg");
  m_treePic = m_form.Add<vb::PictureBox>(L"TreePic");
  m_treePic->Visible = false;
  m_treeSlide = m_form.Add<vb::SlideView>(L"PmrTreeSlide");
  m_splitImg = m_form.Add<vb::ImageBox>(L"SplitImg");
  m_splitPic = m_form.Add<vb::PictureBox>(L"SplitPic");
  m_splitPic->Visible = false;
  m_pdfFrame = m_form.Add<vb::Frame>(L"PmrPdfFrame");
  m_list = m_form.Add<vb::ListBox>(L"PmrPdfList");
  m_pdfImg = m_form.Add<vb::ImageBox>(L"PDFImg");
  m_pdfPic = m_form.Add<vb::PictureBox>(L"PdfPic");
  m_pdfPic->Visible = false;
  m_pdfSlide = m_form.Add<vb::SlideView>(L"PmrPDFSlide");
  m_images = m_form.Add<vb::ImageList>(L"PmrTreeImgList");
  // The order gives the numbers used for a node's Image: 1 is the open folder, 2 the closed one.
  m_images->Add(L"OpenFolder", L"");
  m_images->Add(L"CloseFolder", L"");

  m_mnuFile = m_form.AddMenu(L"PmrMnuFile", L"ファイル(&F)");
  m_mnuFile->AddItem(L"PmrMnuFileOpen", L"開く(&O)")->Click = [this] { OpenSelectedSymbol(); };
  m_mnuFile->AddItem(L"PmrMnuFileCan", L"ｷｬﾝｾﾙ(&X)")->Click = [this] { CancelSelection(); };
  m_mnuEdit = m_form.AddMenu(L"PmrMnuEdit", L"編集(&E)");
  // The edit menu and the pop-up share these handlers; whether they act on a folder or on a symbol
  // entry depends on PopupSource.
  m_mnuEdit->AddItem(L"PmrMnuEditAdd", L"新規登録(&I)")->Click = [this] { AddCommand(); };
  m_mnuEdit->AddItem(L"PmrMnuEditDel", L"削除(&D)")->Click = [this] { DeleteCommand(); };
  m_mnuEdit->AddItem(L"PmrMnuEditEdt", L"変更(&E)")->Click = [this] { ChangeCommand(); };
  m_mnuDisp = m_form.AddMenu(L"PmrMnuDisp", L"表示(&V)");
  m_mnuDispTB = m_mnuDisp->AddItem(L"PmrMnuDispTB", L"ﾂｰﾙﾊﾞｰ(&T)");
  m_mnuDispTB->Checked = true;
  m_mnuDispTB->Click = [this] { ToggleToolbar(); };
  m_mnuDispSB = m_mnuDisp->AddItem(L"PmrMnuDispSB", L"ｽﾃｰﾀｽﾊﾞｰ(&S)");
  m_mnuDispSB->Checked = true;
  m_mnuDispSB->Click = [this] { ToggleStatusBar(); };
  m_mnuPop = m_form.AddMenu(L"PmrMnuPop", L"Pelmar2 シンボル編集");
  m_mnuPop->Visible = false;  // a pop-up only
  m_mnuPop->AddItem(L"PmrMnuPopAdd", L"新規登録(&I)")->Click = [this] { AddCommand(); };
  m_mnuPop->AddItem(L"PmrMnuPopDel", L"削除(&D)")->Click = [this] { DeleteCommand(); };
  m_mnuPop->AddItem(L"PmrMnuPopEdt", L"変更(&E)")->Click = [this] { ChangeCommand(); };
  m_mnuPop->AddItem(L"PmrMnuPopCut", L"フォルダ移動(&M)")->Click = [this] { CutFolder(); };
  m_mnuPop->AddItem(L"PmrMnuPopPaste", L"フォルダ貼付け(&P)")->Click = [this] { PasteFolder(); };

  m_form.OnLoad = [this] { OnLoad(); };
  m_form.Activate = [this] { OnActivate(); };
  m_form.Resize = [this] { OnResize(); };
  m_form.OnUnload = [this](int&) { OnClose(); };
  m_toolbar->ButtonClick = [this](vb::ToolbarButton* b) {
    if (b) ToolbarClick(b->Key);
  };
  for (vb::ImageBox* grip : {m_splitImg, m_treeImg, m_pdfImg}) {
    // The grip is captured by value because the loop variable is gone by the time a handler runs.
    grip->MouseDown = [this, grip](int, int, float, float) { GripPress(grip); };
    grip->MouseMove = [this, grip](int, int, float x, float y) { GripMove(grip, x, y); };
    grip->MouseUp = [this, grip](int, int, float, float) { GripRelease(grip); };
  }
  m_tree->NodeClick = [this](vb::Node* n) { NodeClick(n); };
  m_tree->Expand = [this](vb::Node* n) {
    // While the code fills the tree itself, expansions are ignored, as it loads the levels on its
    // own. For the user's expansion the flag is held during the load for the same reason.
    if (Loading) return;
    Loading = true;
    LoadFolderLevel(KeyId(n->Key), n->Key.compare(0, 3, L"Nod") != 0);
    n->Image = 1;
    Loading = false;
  };
  m_tree->Collapse = [this](vb::Node* n) {
    if (!Loading) n->Image = 2;
  };
  m_tree->MouseDown = [this](int button, int, float, float) { HeldButton = button; };
  m_tree->MouseUp = [this](int button, int, float x, float y) {
    // The right button selects no node by itself: the click goes to the node under the pointer.
    if (button == vb::vbRightButton && HeldButton == vb::vbRightButton) {
      if (vb::Node* n = m_tree->HitTest(x, y)) {
        m_tree->SetSelectedItem(n);
        NodeClick(n);
      }
    }
    // Cleared last, since NodeClick above reads it to decide whether the pop-up menu appears.
    HeldButton = 0;
  };
  m_list->Click = [this] { ListClick(); };
  m_list->DblClick = [this] { OpenSelectedSymbol(); };
  m_list->MouseDown = [this](int button, int, float, float) { ListMouseDown(button); };
  m_list->MouseUp = [this](int, int, float, float) { ListMouseUp(); };
  m_pdfSlide->Pressed = [this] { SlidePressed(); };
  m_pdfSlide->Released = [this] { SlideReleased(); };
}

void PmrMain::Run() {
  m_form.Show(vb::vbModal);
}

// ---- Load, activation, commands, close ----

void PmrMain::OnLoad() {
  VarnexState& s = Varnex();
  // Keeps OnResize from arranging the window while its size and its grips are still being
  // restored.
  FormLoading = true;
  PasteMode = 0;
  s.UseSecondDb = false;
  if (s.PmrMode == 3) {
    m_mnuEdit->Visible = false;
    m_mnuDisp->Visible = false;
    m_mnuPop->Visible = false;
  }
  if (!s.UseUserDb) {
    s.DbPathMain = s.PmrHome + L"Pelmar2.mdb";
    if (vb::FileExists(s.DbPathMain)) {
      s.CurFolderID = VarnexSettingInt(L"TreeLast", 1);
    } else {
      // In a library just built a remembered folder number means nothing, so the selection goes
      // back to the root, ID 1.
      BuildSystemDb();
      s.CurFolderID = 1;
    }
  } else {
    // Mode 3 shows two trees: the user library as the main one and the system library as the
    // second. Tree2nd1st tells which of them the remembered folder belongs to.
    if (s.PmrMode == 3) {
      s.CurFolderID = VarnexSettingInt(L"EdtTreeLast", 1);
      if (VarnexSettingInt(L"Tree2nd1st", 0) == 1) s.UseSecondDb = true;
      s.DbPathSecond = s.PmrHome + L"Pelmar2.mdb";
      if (!vb::FileExists(s.DbPathSecond)) {
        BuildSystemDb();
        // The remembered folder was in the library that had to be rebuilt, so the selection moves
        // to the root of the main tree.
        if (s.UseSecondDb) {
          s.CurFolderID = 1;
          s.UseSecondDb = false;
        }
      }
    } else {
      s.CurFolderID = VarnexSettingInt(L"UsrTreeLast", 1);
    }
    s.DbPathMain = s.PmrHome + L"PelmarUsr.mdb";
    if (!vb::FileExists(s.DbPathMain)) {
      BuildUserDb();
      // A folder remembered in the second library is still good when just the user library is new.
      if (!s.UseSecondDb) s.CurFolderID = 1;
    }
  }
  // A library brought from the desktop engine becomes ours before anything reads it.
  OpenableLibrary(s.DbPathMain);
  if (s.PmrMode == 3) OpenableLibrary(s.DbPathSecond);
  // A damaged library would open an empty window without a word: it is named, and left as it is.
  for (const std::wstring& path : {s.DbPathMain, s.PmrMode == 3 ? s.DbPathSecond : std::wstring()})
    if (!path.empty() && vb::FileExists(path) && !ReadableLibrary(path))
      vb::MsgBox(path + L"は読み込めません", vb::vbOKOnly, L"PELMAR2");
  // Must come after the building and importing above, since it reads the library files at once.
  RefreshTree();

  m_form.Move(SettingTwips(L"PmrMainLeft", 1000), SettingTwips(L"PmrMainTop", 1000),
              SettingTwips(L"PmrMainWidth", 6500), SettingTwips(L"PmrMainHeight", 6500));
  // Read back from the form, so that the defaults below fit the size it really has after the move.
  const float w = m_form.Width, h = m_form.Height;
  auto restore = [](vb::Control* grip, vb::Control* bar, const std::wstring& name, float l, float t, float wd,
                    float ht) {
    SetLeft(grip, SettingTwips(name + L"Left", l));
    // Each default may depend on what was just restored.
    SetTop(grip, SettingTwips(name + L"Top", t));
    SetWidth(grip, SettingTwips(name + L"Width", wd));
    SetHeight(grip, SettingTwips(name + L"Height", ht));
    bar->Move(grip->Left, grip->Top, grip->Width, grip->Height);
  };
  // With a height of 6500 the splitter defaults to 3250 - 30 = 3220. The tree grip is then 3216
  // high, and the list grip starts at 3224 with a height of 3274.
  SetLeft(m_splitImg, SettingTwips(L"FrameSplitLeft", 2));
  SetTop(m_splitImg, SettingTwips(L"FrameSplitTop", HalfRounded(h) - 30));
  SetWidth(m_splitImg, SettingTwips(L"FrameSplitWidth", w - 4));
  SetHeight(m_splitImg, SettingTwips(L"FrameSplitHeight", 60));
  m_splitPic->Move(m_splitImg->Left, m_splitImg->Top, m_splitImg->Width, m_splitImg->Height);
  // Taken from the control and not from the default, because a saved position may have replaced
  // it.
  const float split = m_splitImg->Top;
  restore(m_treeImg, m_treePic, L"TreeSplit", HalfRounded(w) - 30, 70, 60, split - 4);
  restore(m_pdfImg, m_pdfPic, L"PdfSplit", HalfRounded(w) - 30, split + 4, 60, h - split - 6);
  m_splitPic->Visible = false;
  m_treePic->Visible = false;
  m_pdfPic->Visible = false;
  FrameFollowsSplitter = true;
  LayoutMainWindow();
  FormLoading = false;
}

void PmrMain::OnActivate() {
  VarnexState& s = Varnex();
  if (s.PmrNxt != 1) return;
  // Cleared before opening: the opened window gives the focus back when it closes, and a second
  // activation must not open the symbol again.
  s.PmrNxt = 0;
  OpenSelectedSymbol();
}

void PmrMain::OpenSelectedSymbol() {
  VarnexState& s = Varnex();
  if (s.CurPdfPath.empty()) {
    vb::MsgBox(L"シンボルを選択してください", vb::vbOKOnly, kTitle);
    return;
  }
  if (!vb::FileExists(s.CurPdfPath)) {
    vb::MsgBox(s.CurPdfPath + L"が見つかりません", vb::vbOKOnly, kTitle);
    return;
  }
  // This window gives up its topmost place so that it does not cover the one opened next; it takes
  // the place back below if it stays open.
  m_form.SetTopMost(false);
  // Allows OnClose to save the window's arrangement and the current folder.
  OkCan = true;
  // A variable window closed without its own exits hands nothing back.
  s.InputAccepted = false;
  {
    auto vedt = std::make_unique<PmrVedt>();
    vedt->Run();
  }
  // In mode 3 the window stays open after an accepted input, ready for the next symbol.
  if (s.InputAccepted && s.PmrMode != 3) {
    m_form.Unload();
    return;
  }
  m_form.SetTopMost(true);
}

void PmrMain::ToolbarClick(const std::wstring& key) {
  if (key == L"Tbar_Open") {
    if (vb::ToolbarButton* b = m_toolbar->Button(1)) b->Value = vb::tbrUnpressed;
    OpenSelectedSymbol();
  } else if (key == L"Tbar_Cancel") {
    m_form.Unload();
  }
}

void PmrMain::CancelSelection() {
  const std::wstring path = Varnex().PmrTemp + L"pelmar.ret2";
  // The result file tells that nothing was selected. If it cannot be opened the window still
  // closes.
  int f = vb::OpenSharedFile(path, vb::ForOutput);
  if (f) {
    vb::PrintLine(f, L"NO SELECT");
    vb::CloseFile(f);
  }
  // Makes OnClose skip all its settings, so a cancel leaves the remembered folder and arrangement
  // as they were.
  OkCan = false;
  m_form.Unload();
}

void PmrMain::OnClose() {
  std::vector<vb::Form*> open = vb::Forms();
  // Runs from the last form down to index 1 and leaves the form at index 0 loaded: with three
  // forms it visits 2 and 1. The local list stays steady while forms unload.
  for (size_t i = open.size(); i-- > 1;)
    if (open[i] != &m_form) open[i]->Unload();
  // A minimized window has no position or size worth restoring; the folder and the symbol are not
  // saved then either.
  if (!OkCan || m_form.WindowState() == vb::vbMinimized) return;
  VarnexState& s = Varnex();
  VarnexSaveSetting(L"PmrMainLeft", TwipsText(m_form.Left));
  VarnexSaveSetting(L"PmrMainTop", TwipsText(m_form.Top));
  VarnexSaveSetting(L"PmrMainWidth", TwipsText(m_form.Width));
  VarnexSaveSetting(L"PmrMainHeight", TwipsText(m_form.Height));
  // These names must match the setting keys that OnLoad reads, such as FrameSplitTop.
  const std::pair<const wchar_t*, vb::Control*> grips[] = {
      {L"FrameSplit", m_splitImg}, {L"TreeSplit", m_treeImg}, {L"PdfSplit", m_pdfImg}};
  for (const auto& g : grips) {
    const std::wstring name = g.first;
    VarnexSaveSetting(name + L"Left", TwipsText(g.second->Left));
    VarnexSaveSetting(name + L"Top", TwipsText(g.second->Top));
    VarnexSaveSetting(name + L"Width", TwipsText(g.second->Width));
    VarnexSaveSetting(name + L"Height", TwipsText(g.second->Height));
  }
  const std::wstring folder = std::to_wstring(s.CurFolderID);
  // Each kind of library keeps its own last symbol and folder, as the IDs of one mean nothing in
  // the other. Mode 3 has a folder key of its own because its folder may lie in either tree.
  if (s.UseUserDb) {
    VarnexSaveSetting(L"UsrLastPDF", s.CurPdfPath);
    VarnexSaveSetting(s.PmrMode == 3 ? L"EdtTreeLast" : L"UsrTreeLast", folder);
  } else {
    VarnexSaveSetting(L"LastPDF", s.CurPdfPath);
    VarnexSaveSetting(L"TreeLast", folder);
  }
  if (s.PmrMode == 3) VarnexSaveSetting(L"Tree2nd1st", s.UseSecondDb ? L"1" : L"0");
}

// ---- Arrangement ----

void PmrMain::LayoutMainWindow() {
  // The order of the steps matters: the bars give the top of the tree frame, that top limits the
  // splitter, the splitter sizes both frames, and the frames limit the grips that divide them.
  const float W = m_form.Width, H = m_form.Height;
  vb::Frame* tf = m_treeFrame;
  vb::Frame* pf = m_pdfFrame;
  SetLeft(tf, 5);
  SetWidth(tf, W - 10);
  // The frame starts 5 below the lower visible bar: 615 + 255 + 5 = 875 with the status bar, 0 +
  // 615 + 5 = 620 with the toolbar alone.
  if (m_status->Visible) {
    SetTop(tf, m_status->Top + m_status->Height + 5);
  } else if (m_toolbar->Visible) {
    SetTop(tf, m_toolbar->Top + m_toolbar->Height + 5);
  } else {
    SetTop(tf, m_toolbar->Top + 5);
  }
  // Keeps 200 for the tree frame and 900 at the bottom. With a top of 875 and a height of 6500 the
  // splitter stays between 1075 and 5600; in a window too low for both, the upper limit wins.
  if (tf->Top + 200 > m_splitImg->Top) {
    SetTop(m_splitImg, tf->Top + 200);
  } else if (H - 900 < m_splitImg->Top) {
    SetTop(m_splitImg, H - 900);
  }
  // After a bar was switched the frame keeps its height and the splitter moves: a frame of 2325
  // whose top goes from 875 to 620 puts it at 620 + 2325 + 20 = 2965. Otherwise the splitter stays
  // and the frame's height is fitted to it.
  if (!FrameFollowsSplitter) {
    SetTop(m_splitImg, tf->Top + tf->Height + 20);
  } else {
    SetHeight(tf, m_splitImg->Top - tf->Top - 20);
  }
  SetLeft(pf, 5);
  SetWidth(pf, W - 10);
  SetTop(pf, m_splitImg->Top + m_splitImg->Height + 5);
  const float p = pf->Top;
  // With both bars, a height of 6500 and the frame's top at 3285, this gives 6500 - 615 - 255 -
  // 3285 = 2345. A negative result leaves the old height.
  if (m_status->Visible && m_toolbar->Visible) {
    SetHeight(pf, H - m_status->Top - m_status->Height - p);
  } else if (m_status->Visible) {
    SetHeight(pf, H - m_status->Top - m_status->Height - p - 765);
  } else if (m_toolbar->Visible) {
    SetHeight(pf, H - m_toolbar->Height - p - 10);
  } else {
    SetHeight(pf, H - tf->Top - p - 775);
  }
  // Leaves room on both sides of the grip: in a frame 6490 wide its left edge stays between 200
  // and 6170.
  if (m_treeImg->Left < 200) {
    SetLeft(m_treeImg, 200);
  } else if (tf->Width - 320 < m_treeImg->Left) {
    SetLeft(m_treeImg, tf->Width - 320);
  }
  // The tree ends left of the grip and the slide starts right of it. A grip at 3220 in a frame of
  // 6490 gives a tree 3210 wide and a slide from 3290 with a width of 3196.
  SetLeft(m_tree, 5);
  SetWidth(m_tree, m_treeImg->Left - 10);
  SetTop(m_tree, 5);
  SetHeight(m_tree, tf->Height - 10);
  SetLeft(m_treeSlide, m_treeImg->Left + m_treeImg->Width + 10);
  SetWidth(m_treeSlide, tf->Width - m_tree->Width - m_treeImg->Width - 24);
  SetTop(m_treeSlide, 5);
  SetHeight(m_treeSlide, tf->Height - 10);
  // The same division for the list and its slide, with slightly smaller gaps.
  if (m_pdfImg->Left < 200) {
    SetLeft(m_pdfImg, 200);
  } else if (pf->Width - 320 < m_pdfImg->Left) {
    SetLeft(m_pdfImg, pf->Width - 320);
  }
  SetLeft(m_list, 4);
  SetWidth(m_list, m_pdfImg->Left - 8);
  SetTop(m_list, 4);
  SetHeight(m_list, pf->Height - 8);
  SetLeft(m_pdfSlide, m_pdfImg->Left + m_pdfImg->Width + 2);
  SetWidth(m_pdfSlide, pf->Width - m_list->Width - m_pdfImg->Width - 24);
  SetTop(m_pdfSlide, 4);
  SetHeight(m_pdfSlide, pf->Height - 8);
  // The grips and their drag bars take their length from what they divide, so they come last, once
  // those sizes are settled.
  for (vb::Control* c : {static_cast<vb::Control*>(m_splitImg), static_cast<vb::Control*>(m_splitPic)}) {
    SetLeft(c, tf->Left);
    SetWidth(c, tf->Width);
  }
  for (vb::Control* c : {static_cast<vb::Control*>(m_treeImg), static_cast<vb::Control*>(m_treePic)}) {
    SetTop(c, m_tree->Top);
    SetHeight(c, m_tree->Height);
  }
  for (vb::Control* c : {static_cast<vb::Control*>(m_pdfImg), static_cast<vb::Control*>(m_pdfPic)}) {
    SetTop(c, m_list->Top);
    SetHeight(c, m_list->Height);
  }
}

void PmrMain::OnResize() {
  if (FormLoading) return;
  m_form.SetTopMost(true);
  // A minimized window takes no size: every step would be refused.
  if (m_form.WindowState() == vb::vbMinimized) return;
  // The window is brought back to at least 3000 by 2000 before the arrangement, which would
  // otherwise compute negative sizes and leave controls as they were.
  if (m_form.Width < 3000) m_form.Move(m_form.Left, m_form.Top, 3000, -1);
  if (m_form.Height < 2000) m_form.Move(m_form.Left, m_form.Top, -1, 2000);
  LayoutMainWindow();
}

void PmrMain::ToggleToolbar() {
  if (m_mnuDispTB->Checked) {
    m_toolbar->Visible = false;
    m_mnuDispTB->Checked = false;
  } else {
    // The status bar goes below the toolbar that is coming back, before the arrangement measures
    // from it.
    if (m_status->Visible) {
      m_status->Top = m_toolbar->Height;
      m_toolbar->Top = 0;
    }
    m_toolbar->Visible = true;
    m_mnuDispTB->Checked = true;
  }
  // The tree frame keeps its height and the splitter moves with it; this lasts until the splitter
  // is dragged.
  FrameFollowsSplitter = false;
  LayoutMainWindow();
}

void PmrMain::ToggleStatusBar() {
  if (m_mnuDispSB->Checked) {
    m_status->Visible = false;
    m_mnuDispSB->Checked = false;
  } else {
    if (m_toolbar->Visible) {
      m_status->Top = m_toolbar->Height;
      m_toolbar->Top = 0;
    }
    m_status->Visible = true;
    m_mnuDispSB->Checked = true;
  }
  FrameFollowsSplitter = false;
  LayoutMainWindow();
}

void PmrMain::GripPress(vb::ImageBox* grip) {
  // A drag moves a thin bar, half as thick as the grip (60 gives 30), while the real arrangement
  // waits for the release.
  if (grip == m_splitImg) {
    m_splitPic->Move(grip->Left, grip->Top, grip->Width, HalfRounded(grip->Height));
    m_splitPic->Visible = true;
    bFrameMov = true;
  } else {
    vb::PictureBox* bar = grip == m_treeImg ? m_treePic : m_pdfPic;
    bar->Move(grip->Left, grip->Top, HalfRounded(grip->Width), grip->Height);
    bar->Visible = true;
    (grip == m_treeImg ? bTreeMov : bPdfMov) = true;
  }
}

void PmrMain::GripMove(vb::ImageBox* grip, float x, float y) {
  if (grip == m_splitImg) {
    // The grip itself stays put during the drag, so the pointer's offset within it can be added to
    // its position: 3220 and an offset of 400 put the bar at 3620.
    if (bFrameMov) SetTop(m_splitPic, grip->Top + y);
  } else if (grip == m_treeImg) {
    if (bTreeMov) SetLeft(m_treePic, grip->Left + x);
  } else if (bPdfMov) {
    SetLeft(m_pdfPic, grip->Left + x);
  }
}

void PmrMain::GripRelease(vb::ImageBox* grip) {
  if (grip == m_splitImg) {
    // The grip takes over the bar's last position unchecked; LayoutMainWindow below brings it back
    // within its limits.
    SetTop(grip, m_splitPic->Top);
    m_splitPic->Visible = false;
    bFrameMov = false;
    // A splitter placed by hand rules again over the tree frame's height. The two upright grips
    // leave this flag alone.
    FrameFollowsSplitter = true;
  } else {
    vb::PictureBox* bar = grip == m_treeImg ? m_treePic : m_pdfPic;
    SetLeft(grip, bar->Left);
    bar->Visible = false;
    (grip == m_treeImg ? bTreeMov : bPdfMov) = false;
  }
  LayoutMainWindow();
}

// ---- The tree ----

void PmrMain::EndRefresh() {
  // A rebuild cut short by its database leaves the tree usable, on its root.
  Restoring = false;
  Loading = false;
  m_tree->Visible = true;
  std::vector<vb::Node*> roots = m_tree->Roots();
  // A selection that survived is kept. Otherwise CurNodeIndex has to follow the root chosen here,
  // as ShowFolder finds its node through it.
  if (!roots.empty() && !m_tree->SelectedItem()) {
    m_tree->SetSelectedItem(roots.front());
    CurNodeIndex = roots.front()->Index();
  }
}

void PmrMain::RefreshTree() {
  VarnexState& s = Varnex();
  // Held until the end or until EndRefresh, so the tree's own expand and collapse events start no
  // loading meanwhile.
  Loading = true;
  long long rootId = 0;
  {
    auto db = dao::OpenDatabase(s.DbPathMain);
    if (!db) return EndRefresh();
    auto rs = db->OpenRecordset(L"SELECT * FROM FolderTable WHERE ParentID=0");
    // Tested before the tree is cleared: if the library gives no root, the old tree stays on view.
    if (!rs || rs->IsEOF()) {
      db->Close();
      return EndRefresh();
    }
    m_tree->Visible = false;
    m_tree->Clear();
    rootId = rs->Field(L"ID").Int();
    vb::Node* root = m_tree->Add(L"", vb::tvwLast, L"Nod" + std::to_wstring(rootId), rs->Field(L"FolderName").Text(), 1);
    if (root) root->Expanded = true;
    rs->Close();
    db->Close();
  }
  // The block above has closed the library by now, as LoadFolderLevel opens it for itself.
  LoadFolderLevel(static_cast<int>(rootId), false);
  if (s.PmrMode == 3) AddSecondTreeRoot();

  // Holds the folders from the current one up to just below the root: for folder 7 in folder 3
  // under root 1 it is 7, 3. It stays empty when the root itself is current.
  std::vector<int> path;
  {
    auto db = dao::OpenDatabase(LibraryDbInUse());
    if (!db) return EndRefresh();
    auto rs = db->OpenRecordset(FolderQuery(L"ID", s.CurFolderID));
    if (!rs || rs->IsEOF()) {
      s.CurFolderID = 1;
    } else {
      // The whole way up, however deep; a loop in the parents ends the walk where it closes.
      while (rs && !rs->IsEOF()) {
        long long parent = rs->Field(L"ParentID").Int();
        if (parent == 0) break;
        int id = static_cast<int>(rs->Field(L"ID").Int());
        bool seen = false;
        // A folder met a second time means that the parents form a loop, which would otherwise
        // keep this walk going for ever.
        for (int p : path) seen = seen || p == id;
        if (seen) break;
        path.push_back(id);
        rs = db->OpenRecordset(FolderQuery(L"ID", parent));
      }
    }
    if (rs) rs->Close();
    db->Close();
  }
  const std::wstring prefix = s.UseSecondDb ? L"Nd2" : L"Nod";
  // Lets FillSymbolList select the symbol remembered in the settings, which a user's own click on
  // a folder must not do.
  Restoring = true;
  // Goes from the top down, because a folder's node exists only after its parent's level was
  // loaded: first 3, then 7.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    LoadFolderLevel(*it, s.UseSecondDb);
    if (vb::Node* n = ByKey(m_tree, prefix + std::to_wstring(*it))) {
      n->Expanded = true;
      n->Image = 1;
    }
  }
  m_tree->Visible = true;
  vb::Node* chosen = ByKey(m_tree, prefix + std::to_wstring(path.empty() ? 1 : path.front()));
  if (!chosen) {
    // The folder is gone from the tree (a root that is not 1, a broken parent): its tree's root.
    std::vector<vb::Node*> roots = m_tree->Roots();
    for (vb::Node* r : roots)
      if (r->Key.compare(0, 3, prefix) == 0) chosen = r;
    if (chosen) s.CurFolderID = KeyId(chosen->Key);
  }
  if (chosen) {
    // Set before ShowFolder, which finds the node by this index.
    CurNodeIndex = chosen->Index();
    ShowFolder();
    m_tree->SetSelectedItem(chosen);
  }
  Restoring = false;
  Loading = false;
}

void PmrMain::AddSecondTreeRoot() {
  VarnexState& s = Varnex();
  long long rootId = 0;
  {
    auto db = dao::OpenDatabase(s.DbPathSecond);
    if (!db) return;
    auto rs = db->OpenRecordset(L"SELECT * FROM FolderTable WHERE ParentID=0");
    if (!rs || rs->IsEOF()) {
      db->Close();
      return;
    }
    rootId = rs->Field(L"ID").Int();
    // The prefix "Nd2" keeps the keys apart, as both libraries number their folders from 1. If
    // this library cannot be read, the tree simply has no second root.
    vb::Node* root = m_tree->Add(L"", vb::tvwLast, L"Nd2" + std::to_wstring(rootId), rs->Field(L"FolderName").Text(), 1);
    if (root) root->Expanded = true;
    rs->Close();
    db->Close();
  }
  LoadFolderLevel(static_cast<int>(rootId), true);
}

void PmrMain::LoadFolderLevel(int id, bool second) {
  VarnexState& s = Varnex();
  const std::wstring prefix = second ? L"Nd2" : L"Nod";
  const std::wstring holder = second ? L"\\N2" : L"\\N1";
  vb::Node* node = ByKey(m_tree, prefix + std::to_wstring(id));
  if (!node) return;
  // A first child that is no placeholder shows that this level was loaded before, so a repeated
  // expansion adds nothing.
  if (node->Children() > 0) {
    if (node->Child()->Key.compare(0, 3, holder) != 0) return;
    const std::wstring placeholder = node->Child()->Key;  // the node and its key go with it
    m_tree->Remove(placeholder);
  }
  auto db = dao::OpenDatabase(second ? s.DbPathSecond : s.DbPathMain);
  if (!db) return;
  auto rs = db->OpenRecordset(FolderQuery(L"ParentID", id));
  if (!rs || rs->RecordCount() == 0) {
    db->Close();
    return;
  }
  // The first sub-folder of each child, for its placeholder: one query for the whole level, not one
  // per child (each reads the whole table).
  std::unordered_map<long long, std::pair<std::wstring, std::wstring>> firstBelow;
  // Sorted by ID, and emplace keeps the first entry of each parent, so the sub-folder with the
  // lowest ID is taken. If this query fails the children still appear, but without placeholders.
  if (auto below = db->OpenRecordset(L"SELECT ID, ParentID, FolderName FROM FolderTable WHERE ParentID IN"
                                     L" (SELECT ID FROM FolderTable WHERE ParentID=" +
                                     std::to_wstring(id) + L") ORDER BY ID")) {
    for (below->MoveFirst(); !below->IsEOF(); below->MoveNext())
      firstBelow.emplace(below->Field(L"ParentID").Int(),
                         std::make_pair(below->Field(L"ID").Text(), below->Field(L"FolderName").Text()));
    below->Close();
  }
  for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
    long long childId = rs->Field(L"ID").Int();
    // Example: folder 3 holds folder 7, which holds folder 9. Loading 3 adds "Nod7" with the
    // closed image, and below it the placeholder "\N19", which lets the node be expanded before
    // its level is read.
    vb::Node* child =
        m_tree->Add(node->Key, vb::tvwChild, prefix + std::to_wstring(childId), rs->Field(L"FolderName").Text(), 2);
    // A duplicate key (a folder listed twice, or its own parent) gets no second node.
    if (!child) continue;
    auto sub = firstBelow.find(childId);
    if (sub != firstBelow.end()) m_tree->Add(child->Key, vb::tvwChild, holder + sub->second.first, sub->second.second);
  }
  rs->Close();
  db->Close();
}

// ---- Folder selection and display ----

void PmrMain::NodeClick(vb::Node* node) {
  VarnexState& s = Varnex();
  if (!node) return;
  // Looked up before the shared state changes below, as the key is made from the old folder and
  // its library.
  vb::Node* previous = ByKey(m_tree, (s.UseSecondDb ? L"Nd2" : L"Nod") + std::to_wstring(s.CurFolderID));
  // The folder left behind gets its closed image unless it still stands expanded with children in
  // view.
  if (previous && (previous->Children() == 0 || !previous->Expanded)) previous->Image = 2;
  if (node->Children() == 0 || node->Expanded) node->Image = 1;
  CurNodeIndex = node->Index();
  s.CurFolderID = KeyId(node->Key);
  // The folder number and its library must both be set before ShowFolder, which queries the
  // library in use by that number.
  s.UseSecondDb = node->Key.compare(0, 3, L"Nd2") == 0;
  ShowFolder();
  if (HeldButton == vb::vbRightButton) {
    // Source 1 makes the pop-up commands work on the folder and not on a symbol entry.
    PopupSource = 1;
    m_form.PopupMenu(m_mnuPop);
  }
}

void PmrMain::ShowFolder() {
  VarnexState& s = Varnex();
  vb::Node* node = m_tree->Item(CurNodeIndex);
  {
    auto db = dao::OpenDatabase(LibraryDbInUse());
    if (!db) return;
    auto rs = db->OpenRecordset(FolderQuery(L"ID", s.CurFolderID));
    if (!rs) {
      db->Close();
      return;
    }
    if (!rs->IsEOF()) {
      std::wstring slide = rs->Field(L"SLDFileName").Text();
      // An empty slide name must stay empty; with PmrHome in front it would be the path of a
      // folder.
      s.CurSldName = slide.empty() ? L"" : s.PmrHome + slide;
      s.CurFolderName = rs->Field(L"FolderName").Text();
    } else {
      // The row went away under us: the folder shows as its node, without a slide.
      s.CurSldName.clear();
      s.CurFolderName = node ? node->Text : L"";
    }
    m_treeSlide->SetPath(s.CurSldName);
    rs->Close();
    db->Close();
  }
  std::wstring text = s.CurFolderName;
  vb::Node* p = node ? node->Parent() : nullptr;
  // The walk up stops at the node with index 1, the first tree's root, which is left out: B in A
  // shows as A and B. In mode 3 it is added below, so that the text tells the two trees apart.
  while (p && p->Index() != 1) {
    text = p->Text + kPathSep + text;
    p = p->Parent();
  }
  if (p && s.PmrMode == 3) text = p->Text + kPathSep + text;
  m_status->SetPanelText(1, text);
  // Called after the block above has closed the library, which the list opens again.
  FillSymbolList();
}

// ---- The symbol list ----

void PmrMain::FillSymbolList() {
  VarnexState& s = Varnex();
  // A press on the slide of the former folder must not open a symbol once the list has changed.
  SlideArmed = false;
  auto db = dao::OpenDatabase(LibraryDbInUse());
  if (!db) return;
  auto rs = db->OpenRecordset(L"SELECT * FROM PDFFileTable WHERE FolderID=" + std::to_wstring(s.CurFolderID));
  if (!rs) {
    db->Close();
    return;
  }
  std::wstring last = VarnexSetting(s.UseUserDb ? L"UsrLastPDF" : L"LastPDF", L"");
  m_pdfSlide->SetPath(L"");
  m_list->Clear();
  // Without this the open command would still reach the symbol of the former folder.
  s.CurPdfPath.clear();
  for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) m_list->AddItem(rs->Field(L"PDFName").Text());
  if (!last.empty() && Restoring) {
    // The setting holds a full path but the table a path below PmrHome, so as many characters as
    // PmrHome has are cut off. The minimum keeps substr from throwing on a shorter setting, and
    // upper case makes the comparison ignore case.
    const std::wstring key = Upper(last.substr(std::min(s.PmrHome.size(), last.size())));
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
      if (Upper(rs->Field(L"PDFFileName").Text()) != key) continue;
      const std::wstring name = rs->Field(L"PDFName").Text();
      const std::wstring file = rs->Field(L"PDFFileName").Text();
      int row = -1;
      for (int i = 0; i < m_list->ListCount() && row < 0; ++i)
        if (m_list->List(i) == name) row = i;
      if (row >= 0) {
        m_list->SetListIndex(row);
        // Set after the selection, because a changed selection runs ListClick, which finds its
        // entry by name alone. With two entries of one name, the remembered file is thus the one
        // kept.
        s.CurPdfPath = s.PmrHome + file;
      }
      break;
    }
  }
  rs->Close();
  db->Close();
}

void PmrMain::ListClick() {
  VarnexState& s = Varnex();
  // ChangeCommand uses this row to select the entry again once the list has been refilled.
  s.CurPdfRow = m_list->ListIndex();
  auto db = dao::OpenDatabase(LibraryDbInUse());
  if (!db) return;
  // The entry is found by its name within the folder, so of several with the same name the first
  // one read counts. The quoting keeps an apostrophe in a name from ending the SQL text.
  auto rs = db->OpenRecordset(L"SELECT * FROM PDFFileTable WHERE PDFNAME='" + SqlLiteralText(m_list->Text()) +
                              L"' AND FolderID=" + std::to_wstring(s.CurFolderID));
  if (!rs) {
    db->Close();
    return;
  }
  // Cleared before the result is looked at, so an entry that has vanished leaves neither a slide
  // nor a path to open.
  m_pdfSlide->SetPath(L"");
  s.CurPdfPath.clear();
  if (!rs->IsEOF()) {
    m_pdfSlide->SetPath(s.PmrHome + rs->Field(L"SLDFileName").Text());
    s.CurPdfPath = s.PmrHome + rs->Field(L"PDFFileName").Text();
    s.CurPdfID = static_cast<int>(rs->Field(L"ID").Int());
  }
  rs->Close();
  db->Close();
  SymbolClicked = true;
}

void PmrMain::ListMouseDown(int button) {
  HeldButton = button;
  // A left press starts afresh and the click that follows sets the flag again. A right press
  // leaves it, so the pop-up can act on the symbol selected before.
  if (button == vb::vbLeftButton) SymbolClicked = false;
}

void PmrMain::ListMouseUp() {
  if (HeldButton == vb::vbRightButton) {
    // An empty list still gets the menu, so that a first entry can be added. With rows in it a
    // symbol must have been clicked. Sources 5 and 6 both lead to the commands for symbol entries.
    if (m_list->ListCount() == 0) {
      PopupSource = 5;
      m_form.PopupMenu(m_mnuPop);
    } else if (SymbolClicked) {
      PopupSource = 6;
      m_form.PopupMenu(m_mnuPop);
    }
  }
  HeldButton = 0;
}

void PmrMain::SlidePressed() {
  SlideArmed = true;
}

void PmrMain::SlideReleased() {
  // A release counts only after a press on the slide that no refill of the list has cancelled.
  if (!SlideArmed) return;
  // Cleared before opening, since the call does not return until the opened window has closed.
  SlideArmed = false;
  OpenSelectedSymbol();
}
