/*
 * Keeps a program's forms, controls and menus as objects and drives them with text events in place
 * of a user. RunForms takes events one after another; Dispatch finds the form and control an event
 * names, changes their state and calls the program's handlers. A form joins the open list in Load
 * and leaves it in Unload, and that order decides which form is active and which closes first. A
 * modal Show runs a nested RunForms while the other forms are disabled. Settings, numbered files
 * and folder listings complete the set. The open list, modal levels, pop-up, file table and
 * listing are process-wide and expect one thread.
 */
#include "mfc/forms.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <map>

#include "ed/msgbox.h"
#include "ed/slide.h"
#include "ed/transcript.h"
#include "mfc/ui_events.h"
#include "win/codepage.h"
#include "win/crt.h"
#include "win/keyboard.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/worktemp.h"

namespace vb {

namespace {

std::wstring Upper(const std::wstring& s) {
  std::wstring u = s;
  for (wchar_t& c : u) c = static_cast<wchar_t>(std::towupper(c));
  return u;
}
// Names of forms, controls, menus and toolbar buttons are compared this way, so "frmMain" and
// "FRMMAIN" are the same form.
bool Same(const std::wstring& a, const std::wstring& b) {
  return Upper(a) == Upper(b);
}
std::wstring Quoted(const std::wstring& s) {
  return L"\"" + tvx_transcript_one_line(s) + L"\"";
}

// The loaded forms in the order of loading, the last being the active one. The list is not freed,
// so a form destroyed during process exit can still take itself out of it.
std::vector<Form*>& OpenForms() {
  static auto* v = new std::vector<Form*>();
  return *v;
}

const wchar_t kFormClass[] = L"TvxForm";

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A window class name can be registered once per process, so later calls return at once.
void RegisterFormClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSW wc{};
  wc.lpfnWndProc = FormProc;
  wc.lpszClassName = kFormClass;
  RegisterClassW(&wc);
}

int Pixels(float twips) {
  // Adding a half before the cast rounds to the nearest pixel for values from zero up: 10.6 pixels
  // give 11.
  return static_cast<int>(twips / kTwipsPerPixel + 0.5f);
}

// Key codes by name, as the events spell them.
int KeyCodeOf(const std::wstring& rawName) {
  // Tries the table, then a single letter or digit, then F1 to F24, then a hexadecimal code; the
  // spelling may be in either case.
  std::wstring n = Upper(rawName);
  static const std::map<std::wstring, int> keys = {
      {L"ENTER", 13}, {L"RETURN", 13}, {L"ESC", 27},    {L"ESCAPE", 27}, {L"TAB", 9},     {L"SPACE", 32},
      {L"BACKSPACE", 8}, {L"DELETE", 46}, {L"LEFT", 37}, {L"UP", 38},    {L"RIGHT", 39},  {L"DOWN", 40},
      {L"HOME", 36},  {L"END", 35},     {L"PAGEUP", 33}, {L"PAGEDOWN", 34}, {L"INSERT", 45}, {L"F1", 112}};
  auto it = keys.find(n);
  if (it != keys.end()) return it->second;
  // For letters and digits the key code equals the code of the capital letter or digit: "a" gives
  // 65.
  if (n.size() == 1 && ((n[0] >= L'A' && n[0] <= L'Z') || (n[0] >= L'0' && n[0] <= L'9'))) return n[0];
  // The length test leaves a lone "F" to the letter rule above. "F5" gives 111 + 5 = 116; a word
  // such as "FOO" reads as 0 and falls through.
  if (n.size() >= 2 && n[0] == L'F') {
    int f = static_cast<int>(std::wcstol(n.c_str() + 1, nullptr, 10));
    if (f >= 1 && f <= 24) return 111 + f;
  }
  // The name is in capitals by now, so "0x1B" matches as well and gives 27.
  if (n.rfind(L"0X", 0) == 0 && n.size() > 2) return static_cast<int>(std::wcstol(n.c_str() + 2, nullptr, 16));
  return -1;
}

// Adds 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl with Shift gives 3. The high bit of
// GetKeyState tells that the key is down.
int ShiftState() {
  int s = 0;
  if (GetKeyState(VK_SHIFT) & 0x8000) s |= 1;
  if (GetKeyState(VK_CONTROL) & 0x8000) s |= 2;
  if (GetKeyState(VK_MENU) & 0x8000) s |= 4;
  return s;
}

// The menu being popped up, answered by the next `menu` event.
Menu* g_popup = nullptr;
Form* g_popupForm = nullptr;

}  // namespace

// ---- Control ----

Control::Control(Form* form, const std::wstring& name, const std::wstring& kind)
    : m_form(form), m_name(name), m_kind(kind) {}

bool Control::Move(float left, float top, float width, float height) {
  // -1 keeps the present width or height. Another negative value refuses the whole move before
  // anything has changed.
  if ((width < 0 && width != -1) || (height < 0 && height != -1)) return false;
  Left = left;
  Top = top;
  if (width >= 0) Width = width;
  if (height >= 0) Height = height;
  return true;
}

void Control::SetText(const std::wstring& text) {
  // Equal text raises no Change, so a Change handler that writes the same text back does not call
  // itself again.
  if (text == m_text) return;
  m_text = text;
  if (Change) Change();
}

void TextBox::SetText(const std::wstring& text) {
  // The text is cut before it is compared: with MaxLength 3, setting "abcd" over "abc" is no
  // change. A MaxLength of 0 means no limit.
  std::wstring t = MaxLength > 0 && static_cast<int>(text.size()) > MaxLength ? text.substr(0, MaxLength) : text;
  Control::SetText(t);
}

// The other options are cleared by writing their Value_ directly, so they raise no Click. Click
// follows when this control's own value changes, after the new value is stored.
void CheckBox::SetValue(int v) {
  if (v < vbUnchecked || v > vbGrayed) return;
  if (Kind() == L"option" && v == vbChecked) {
    // Options of one form exclude each other.
    for (const auto& c : Parent()->Controls())
      if (c.get() != this && c->Kind() == L"option") static_cast<CheckBox*>(c.get())->Value_ = vbUnchecked;
  }
  if (v == Value_) return;
  Value_ = v;
  if (Click) Click();
}

std::wstring CheckBox::Value() const {
  return Value_ == vbChecked ? L"checked" : Value_ == vbGrayed ? L"grayed" : L"unchecked";
}

// ---- Lists ----

void ListControl::AddItem(const std::wstring& item, int index) {
  // An index outside 0 to ListCount() appends.
  if (index < 0 || index > ListCount()) index = ListCount();
  m_items.insert(m_items.begin() + index, item);
  // ItemData runs parallel to the items. Programs can reach it and it may be shorter than the
  // list, hence the limit on the position.
  ItemData.insert(ItemData.begin() + std::min<size_t>(index, ItemData.size()), 0);
  // The selection stays with its item: with item 2 selected, an insertion at 1 makes it 3, without
  // a Click.
  if (m_index >= index) ++m_index;
}

void ListControl::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) return;
  m_items.erase(m_items.begin() + index);
  if (index < static_cast<int>(ItemData.size())) ItemData.erase(ItemData.begin() + index);
  // Removing the selected item leaves nothing selected; removing one before it moves the index
  // down. Neither raises Click.
  if (m_index == index) {
    m_index = -1;
  } else if (m_index > index) {
    --m_index;
  }
}

// A combo's text is kept in m_text and survives this.
void ListControl::Clear() {
  m_items.clear();
  ItemData.clear();
  m_index = -1;
}

std::wstring ListControl::List(int index) const {
  return index >= 0 && index < ListCount() ? m_items[static_cast<size_t>(index)] : L"";
}

void ListControl::SetListIndex(int index) {
  // -1 is accepted and means nothing selected.
  if (index < -1 || index >= ListCount()) return;
  if (index == m_index) return;
  m_index = index;
  // A combo answers Text() from m_text, so the item is copied there. With -1 the text stays as it
  // was.
  if (Kind() == L"combo" && index >= 0) m_text = m_items[static_cast<size_t>(index)];
  if (Click) Click();
}

std::wstring ListControl::Text() const {
  if (Kind() == L"combo") return m_text;
  return m_index >= 0 ? m_items[static_cast<size_t>(m_index)] : L"";
}

std::wstring ListControl::Value() const {
  std::wstring v = L"selected " + std::to_wstring(m_index) + L":";
  for (const auto& i : m_items) v += L" " + Quoted(i);
  return v;
}

// Looks for an exact match, then one without regard to case, and last takes the text as an index
// from 0. In a list "10", "2", "x" the text "2" finds the item at index 1, while "0" finds no such
// item and gives index 0.
int ListControl::Find(const std::wstring& item) const {
  for (int i = 0; i < ListCount(); ++i)
    if (m_items[static_cast<size_t>(i)] == item) return i;
  for (int i = 0; i < ListCount(); ++i)
    if (Same(m_items[static_cast<size_t>(i)], item)) return i;
  wchar_t* end = nullptr;
  long n = std::wcstol(item.c_str(), &end, 10);
  // The test for an empty text is needed because wcstol reads it as 0 and also stops at the
  // terminator.
  if (!item.empty() && *end == 0 && n >= 0 && n < ListCount()) return static_cast<int>(n);
  return -1;
}

void ComboBox::SetText(const std::wstring& text) {
  if (text == m_text) return;
  m_text = text;
  int i = -1;
  // Among equal items the last one becomes the selected one. Text that is in no item leaves the
  // index at -1, as after typing into the box.
  for (int k = 0; k < ListCount(); ++k)
    if (m_items[static_cast<size_t>(k)] == text) i = k;
  m_index = i;
  if (Change) Change();
}

void FileListBox::SetPath(const std::wstring& path) {
  m_path = path;
  Refresh();
}

void FileListBox::SetPattern(const std::wstring& pattern) {
  // An empty pattern stands for all files.
  m_pattern = pattern.empty() ? L"*.*" : pattern;
  Refresh();
}

void FileListBox::Refresh() {
  // Clearing first means that an empty path or a folder that cannot be read leaves an empty list
  // with nothing selected.
  Clear();
  if (m_path.empty()) return;
  std::wstring dir = m_path;
  if (dir.back() != L'\\' && dir.back() != L'/') dir += L'\\';
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  // Asks for all names and filters them below, because PathMatchSpecW also takes several patterns
  // at once, as in "*.txt;*.csv".
  HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (PathMatchSpecW(fd.cFileName, m_pattern.c_str())) names.push_back(fd.cFileName);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  // The order in which the system returns names depends on the file system, so they are sorted
  // without regard to case.
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) { return Upper(a) < Upper(b); });
  for (const auto& n : names) AddItem(n);
}

DriveListBox::DriveListBox(Form* f, const std::wstring& name) : ListControl(f, name, L"drivelist") {
  Refresh();
}

void DriveListBox::Refresh() {
  // Clear drops the selection, so the chosen item is remembered and sought again. SetDrive
  // compares the letter alone, so a changed label does not lose it.
  std::wstring chosen = Text();
  Clear();
  for (wchar_t l = L'A'; l <= L'Z'; ++l) {
    TvxDrive d;
    if (!tvx_get_drive(l, &d)) continue;
    std::wstring item = std::wstring(1, static_cast<wchar_t>(std::towlower(l))) + L":";
    if (!d.label.empty()) item += L" [" + d.label + L"]";
    AddItem(item);
  }
  if (!chosen.empty()) SetDrive(chosen);
}

// Just the first character counts. A drive that is not listed leaves the selection as it is.
void DriveListBox::SetDrive(const std::wstring& drive) {
  if (drive.empty()) return;
  wchar_t l = static_cast<wchar_t>(std::towlower(drive[0]));
  for (int i = 0; i < ListCount(); ++i)
    if (List(i)[0] == l) {
      m_index = i;  // programmatic: no Click
      return;
    }
}

// ---- Tree view ----

bool Node::Selected() const {
  return m_tree && m_tree->SelectedItem() == this;
}

Node* Node::Next() const {
  // The neighbours are the parent's children or, for a node at the top, the tree's roots; the last
  // of them has no next node.
  const std::vector<Node*> sib = m_parent ? m_parent->m_children : m_tree->Roots();
  auto it = std::find(sib.begin(), sib.end(), this);
  return it != sib.end() && it + 1 != sib.end() ? *(it + 1) : nullptr;
}

Node* Node::Previous() const {
  const std::vector<Node*> sib = m_parent ? m_parent->m_children : m_tree->Roots();
  auto it = std::find(sib.begin(), sib.end(), this);
  return it != sib.end() && it != sib.begin() ? *(it - 1) : nullptr;
}

// Position from 1 in the tree's order of adding, the number TreeView::Item takes, and not the
// place on the screen. It drops when an earlier node is removed.
int Node::Index() const {
  for (int i = 1; i <= m_tree->Count(); ++i)
    if (m_tree->Item(i) == this) return i;
  return 0;
}

// Asks whether the nodes above are open; the node's own Expanded does not matter.
bool Node::Visible() const {
  for (Node* p = m_parent; p; p = p->m_parent)
    if (!p->Expanded) return false;
  return true;
}

TreeView::~TreeView() = default;

std::vector<Node*> TreeView::Roots() const {
  return m_rootOrder;
}

// Gives null for a key already in use or a relative that is not found, before anything is built.
// An empty key may be used many times, since such nodes are not entered in m_keys.
Node* TreeView::Add(const std::wstring& relative, int relationship, const std::wstring& key, const std::wstring& text,
                    int image) {
  if (!key.empty() && m_keys.count(key)) return nullptr;
  Node* rel = relative.empty() ? nullptr : Find(relative);
  if (!relative.empty() && !rel) return nullptr;
  auto node = std::make_unique<Node>();
  node->Key = key;
  node->Text = text;
  node->Image = image;
  node->m_tree = this;
  Node* n = node.get();
  // Without a relative the node goes to the end of the roots, whatever the relationship.
  std::vector<Node*>* list = &m_rootOrder;
  size_t at = m_rootOrder.size();
  if (rel && relationship == tvwChild) {
    n->m_parent = rel;
    list = &rel->m_children;
    at = list->size();
  } else if (rel) {
    n->m_parent = rel->m_parent;
    list = rel->m_parent ? &rel->m_parent->m_children : &m_rootOrder;
    size_t pos = static_cast<size_t>(std::find(list->begin(), list->end(), rel) - list->begin());
    // With siblings A, B, C and B as the relative, tvwPrevious inserts at 1, tvwNext at 2,
    // tvwFirst at 0, and other values at the end, 3.
    at = relationship == tvwFirst ? 0 : relationship == tvwPrevious ? pos : relationship == tvwNext ? pos + 1 : list->size();
  }
  // The sibling lists hold plain pointers in display order; m_nodes owns the nodes in the order of
  // adding.
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), n);
  m_nodes.push_back(std::move(node));
  if (!key.empty()) m_keys.emplace(key, n);
  return n;
}

// Removes the node with everything below it. The whole branch is collected before the first node
// is freed, because the child lists go with their nodes.
bool TreeView::Remove(const std::wstring& key) {
  Node* n = Find(key);
  if (!n) return false;
  std::vector<Node*> doomed{n};
  // Goes by index because the vector grows during the loop, which may move its storage.
  for (size_t i = 0; i < doomed.size(); ++i)
    for (Node* c : doomed[i]->m_children) doomed.push_back(c);
  std::vector<Node*>& list = n->m_parent ? n->m_parent->m_children : m_rootOrder;
  list.erase(std::remove(list.begin(), list.end(), n), list.end());
  for (Node* d : doomed) {
    // The selection must not keep a pointer to a node about to be freed. No NodeClick is raised.
    if (m_selected == d) m_selected = nullptr;
    auto key = m_keys.find(d->Key);
    // The entry is dropped only if it belongs to this node, as Key is a plain field that may have
    // been changed after adding.
    if (key != m_keys.end() && key->second == d) m_keys.erase(key);
    m_rootOrder.erase(std::remove(m_rootOrder.begin(), m_rootOrder.end(), d), m_rootOrder.end());
    m_nodes.erase(std::remove_if(m_nodes.begin(), m_nodes.end(), [d](const auto& p) { return p.get() == d; }),
                  m_nodes.end());
  }
  return true;
}

void TreeView::Clear() {
  m_nodes.clear();
  m_keys.clear();
  m_rootOrder.clear();
  m_selected = nullptr;
}

// A key wins over a text. Among equal texts the node added first is found.
Node* TreeView::Find(const std::wstring& keyOrText) const {
  if (!keyOrText.empty()) {
    auto it = m_keys.find(keyOrText);
    if (it != m_keys.end()) return it->second;
  }
  for (const auto& n : m_nodes)
    if (n->Text == keyOrText) return n.get();
  return nullptr;
}

Node* TreeView::FindPath(const std::wstring& path) const {
  std::vector<Node*> level = Roots();
  Node* found = nullptr;
  size_t start = 0;
  for (;;) {
    size_t slash = path.find(L'/', start);
    std::wstring part = path.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start);
    // Takes the first sibling with that text and does not come back to try another one of the same
    // name when a later part fails.
    auto it = std::find_if(level.begin(), level.end(), [&](Node* n) { return n->Text == part; });
    if (it == level.end()) return nullptr;
    found = *it;
    if (slash == std::wstring::npos) return found;
    level = found->ChildNodes();
    start = slash + 1;
  }
}

Node* TreeView::Item(int index) const {
  return index >= 1 && index <= Count() ? m_nodes[static_cast<size_t>(index - 1)].get() : nullptr;
}

namespace {
// Lists the nodes from top to bottom as the tree shows them, passing over what lies under closed
// ones. HitTest and RowOf both count rows in this list, so they agree.
void VisibleRows(const std::vector<Node*>& level, std::vector<Node*>& out) {
  for (Node* n : level) {
    out.push_back(n);
    if (n->Expanded) VisibleRows(n->ChildNodes(), out);
  }
}
}  // namespace

// The x position is ignored: a point anywhere across a row hits its node. A y of 2.5 row heights
// gives the third row; above the first or below the last gives null.
Node* TreeView::HitTest(float, float y) const {
  std::vector<Node*> rows;
  VisibleRows(Roots(), rows);
  if (y < 0) return nullptr;
  size_t row = static_cast<size_t>(y / RowHeight);
  return row < rows.size() ? rows[row] : nullptr;
}

// The top edge of the node's row, or -1 for a node under a closed one or outside this tree.
float TreeView::RowOf(const Node* node) const {
  std::vector<Node*> rows;
  VisibleRows(Roots(), rows);
  auto it = std::find(rows.begin(), rows.end(), node);
  return it == rows.end() ? -1 : static_cast<float>(it - rows.begin()) * RowHeight;
}

// False when nothing changes, so Expand and Collapse are raised once per change. The flag is set
// before the handler runs.
bool TreeView::SetExpanded(Node* node, bool expanded) {
  if (!node || node->Expanded == expanded) return false;
  node->Expanded = expanded;
  if (expanded && Expand) Expand(node);
  if (!expanded && Collapse) Collapse(node);
  return true;
}

std::wstring TreeView::Value() const {
  return L"selected " + (m_selected ? Quoted(m_selected->Key) : std::wstring(L"none"));
}

std::vector<std::wstring> TreeView::Details(const std::wstring&) const {
  std::vector<std::wstring> out;
  // Walks closed nodes too, unlike VisibleRows, so the report shows the entire tree. The indent is
  // 4 blanks plus 2 for each level.
  std::function<void(const std::vector<Node*>&, int)> walk = [&](const std::vector<Node*>& level, int depth) {
    for (Node* n : level) {
      out.push_back(std::wstring(4 + 2 * static_cast<size_t>(depth), L' ') + L"node " + Quoted(n->Key) + L" " +
                    Quoted(n->Text) + (n->Expanded ? L" expanded" : L" collapsed") + L" image " +
                    std::to_wstring(n->Image));
      walk(n->ChildNodes(), depth + 1);
    }
  };
  walk(Roots(), 0);
  return out;
}

// ---- Image list, toolbar, status bar, slide view ----

int ImageList::Add(const std::wstring& key, const std::wstring& picture) {
  m_keys.push_back(key);
  m_pictures.push_back(picture);
  // The count after adding is also the new picture's index, as indexes start at 1.
  return Count();
}

// An exact match, case included; the first of equal keys is found, and 0 means none.
int ImageList::IndexOf(const std::wstring& key) const {
  for (size_t i = 0; i < m_keys.size(); ++i)
    if (m_keys[i] == key) return static_cast<int>(i + 1);
  return 0;
}

std::wstring ImageList::Value() const {
  std::wstring v = L"images:";
  for (const auto& k : m_keys) v += L" " + Quoted(k);
  return v;
}

ToolbarButton* Toolbar::Add(const std::wstring& key, const std::wstring& caption, int style, int image) {
  // Keys are compared without regard to case; buttons with an empty key may repeat.
  if (!key.empty() && Button(key)) return nullptr;
  // Each button has its own allocation, so the pointer handed out stays valid when the vector
  // grows.
  m_buttons.push_back(std::make_unique<ToolbarButton>());
  ToolbarButton* b = m_buttons.back().get();
  b->Key = key;
  b->Caption = caption;
  b->Style = style;
  b->Image = image;
  return b;
}

ToolbarButton* Toolbar::Button(const std::wstring& key) {
  for (auto& b : m_buttons)
    if (Same(b->Key, key)) return b.get();
  return nullptr;
}

ToolbarButton* Toolbar::Button(int index) {
  return index >= 1 && index <= Count() ? m_buttons[static_cast<size_t>(index - 1)].get() : nullptr;
}

// Does what a user's click does: a button that is disabled, hidden or a separator, or a toolbar in
// such a state, refuses it. The button's Value is updated before ButtonClick so that the handler
// reads the new state.
bool Toolbar::Press(const std::wstring& key) {
  ToolbarButton* b = Button(key);
  if (!b || !b->Enabled || !b->Visible || b->Style == tbrSeparator || !Enabled || !Visible) return false;
  if (b->Style == tbrCheck) {
    b->Value = b->Value == tbrPressed ? tbrUnpressed : tbrPressed;
  } else if (b->Style == tbrButtonGroup) {
    // All the group buttons of the toolbar form one group, even with separators between them.
    for (auto& o : m_buttons)
      if (o->Style == tbrButtonGroup) o->Value = tbrUnpressed;
    b->Value = tbrPressed;
  }
  if (ButtonClick) ButtonClick(b);
  return true;
}

std::vector<std::wstring> Toolbar::Details(const std::wstring& path) const {
  std::vector<std::wstring> out;
  for (const auto& b : m_buttons) {
    if (b->Style == tbrSeparator) continue;
    out.push_back(L"    " + path + L"." + b->Key + L" button " + Quoted(b->Caption) +
                  (b->Enabled ? L" enabled" : L" disabled") + (b->Visible ? L" visible" : L" hidden") +
                  (b->Value == tbrPressed ? L" pressed" : L" unpressed"));
  }
  return out;
}

std::wstring StatusBar::PanelText(int index) const {
  return index >= 1 && index <= PanelCount() ? m_panels[static_cast<size_t>(index - 1)] : L"";
}

void StatusBar::SetPanelText(int index, const std::wstring& text) {
  if (index < 1) return;
  // Writing past the end adds empty panels: text for panel 3 of a bar with one panel leaves panel
  // 2 empty.
  if (index > PanelCount()) m_panels.resize(static_cast<size_t>(index));
  m_panels[static_cast<size_t>(index - 1)] = text;
}

std::wstring StatusBar::Value() const {
  std::wstring v = L"panels:";
  for (const auto& p : m_panels) v += L" " + Quoted(p);
  return v;
}

bool PictureBox::LoadPicture(const std::wstring& path) {
  // Cleared first, so a missing file leaves no picture instead of the previous one. What is kept
  // is the path, not the contents.
  Picture.clear();
  if (path.empty() || !FileExists(path)) return false;
  Picture = path;
  return true;
}

std::wstring PictureBox::Value() const {
  return L"picture " + Quoted(Picture);
}

// Forgets the previous slide before trying the new file, so a failure shows nothing old. The path
// is kept even when the file cannot be opened, and Value() reports it without "shown".
bool SlideView::SetPath(const std::wstring& path) {
  m_path = path;
  m_shown = false;
  m_slide.reset();
  DropPicture();
  if (path.empty()) return false;
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return false;
  std::vector<unsigned char> bytes;
  unsigned char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  fclose(f);
  // A slide file begins with its 17-byte identification; one cut short of its records shows empty.
  m_shown = bytes.size() >= 17 && std::string(bytes.begin(), bytes.begin() + 16) == "AutoCAD Slide\r\n\x1a";
  // Read into an object of its own: if the records cannot be read it becomes an empty slide, and a
  // half-read one does not reach m_slide.
  auto slide = std::make_shared<TvxSlide>();
  if (m_shown && !tvx_read_slide(bytes, slide.get())) *slide = TvxSlide();
  if (m_shown) m_slide = std::move(slide);
  return m_shown;
}

std::wstring SlideView::Value() const {
  return L"slide " + Quoted(m_path) + (m_shown ? L" shown" : L"");
}

// ---- Menus ----

Menu* Menu::AddItem(const std::wstring& name, const std::wstring& caption) {
  // Menu names are unique in the whole form, not just in this submenu, since events find an item
  // by its name alone.
  if (m_form->FindMenu(name)) return nullptr;
  // The parent link is what Dispatch follows to tell whether an item belongs to the open pop-up.
  m_items.push_back(std::make_unique<Menu>(m_form, name, caption, this));
  return m_items.back().get();
}

// ---- Form ----

Form::Form(const std::wstring& name, const std::wstring& caption) : m_name(name), m_caption(caption) {}

// Destroys the window without asking: QueryUnload and OnUnload are not called here, and the form
// leaves the open list so that no dead pointer stays there.
Form::~Form() {
  if (m_hwnd) {
    DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
  }
  auto& open = OpenForms();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

void Form::SetCaption(const std::wstring& caption) {
  m_caption = caption;
  if (m_hwnd) SetWindowTextW(m_hwnd, caption.c_str());
}

bool Form::Move(float left, float top, float width, float height) {
  if ((width < 0 && width != -1) || (height < 0 && height != -1)) return false;
  // Compared before the new size is stored. Resize is raised for a real change of a loaded form,
  // and not while its Load handler runs.
  bool resized = (width >= 0 && width != Width) || (height >= 0 && height != Height);
  Left = left;
  Top = top;
  if (width >= 0) Width = width;
  if (height >= 0) Height = height;
  if (m_hwnd) SetWindowPos(m_hwnd, nullptr, Pixels(Left), Pixels(Top), Pixels(Width), Pixels(Height), SWP_NOZORDER);
  if (resized && m_hwnd && !m_loading && Resize) Resize();
  return true;
}

float Form::ScaleWidth() const {
  return std::max(0.0f, Width - 2 * 4 * kTwipsPerPixel);
}
float Form::ScaleHeight() const {
  // Takes 23 + 2 * 4 = 31 pixels off the height, and stops at 0 for a very low form.
  return std::max(0.0f, Height - (23 + 2 * 4) * kTwipsPerPixel);
}

void Form::SetWindowState(int state) {
  // An unknown state or the present one is ignored, so Resize is not raised again for it.
  if (state < vbNormal || state > vbMaximized || state == m_state) return;
  m_state = state;
  if (m_hwnd) ShowWindow(m_hwnd, state == vbMinimized ? SW_MINIMIZE : state == vbMaximized ? SW_MAXIMIZE : SW_RESTORE);
  if (m_hwnd && !m_loading && Resize) Resize();
}

void Form::SetTopMost(bool topMost) {
  m_topMost = topMost;
  if (m_hwnd)
    SetWindowPos(m_hwnd, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Does nothing for a form already loaded, so Show can call it each time.
void Form::Load() {
  if (m_hwnd) return;
  RegisterFormClass();
  m_hwnd = CreateWindowExW(0, kFormClass, m_caption.c_str(), WS_OVERLAPPEDWINDOW, Pixels(Left), Pixels(Top),
                           Pixels(Width), Pixels(Height), nullptr, nullptr, nullptr, nullptr);
  // Listed before OnLoad runs, so the handler can find the form by name, and a message box it
  // shows gets this window as owner.
  OpenForms().push_back(this);
  m_loading = true;
  if (OnLoad) OnLoad();
  m_loading = false;
}

namespace {
// The modal forms being shown, innermost last, each with the forms it disables.
struct ModalLevel {
  Form* form;
  std::vector<Form*> disabled;
};
// Like the open list, not freed at exit.
std::vector<ModalLevel>& ModalLevels() {
  static auto* v = new std::vector<ModalLevel>();
  return *v;
}
// A form counts as disabled if any level lists it, so an outer modal form is blocked while an
// inner one shows.
bool Disabled(const Form* f) {
  for (const ModalLevel& m : ModalLevels())
    if (std::find(m.disabled.begin(), m.disabled.end(), f) != m.disabled.end()) return true;
  return false;
}
}  // namespace

// Shows the form and raises Activate on each call, even if it was visible already. A modal call
// returns after the form has been hidden or unloaded. The object itself must outlive that loop,
// since ModalResult is read afterwards; unloading destroys just the window.
int Form::Show(int modal) {
  // Noted before Load creates the window, for the first Resize below.
  bool first = !m_hwnd;
  Load();
  if (!m_hwnd) return 0;  // unloaded in its own Load
  if (!m_visible) {
    m_visible = true;
    ShowWindow(m_hwnd, SW_SHOWNORMAL);
    if (first && Resize) Resize();
  }
  if (Activate) Activate();
  if (modal == vbModal) {
    // The forms open at this moment. One that the modal form loads later is not in the list and
    // stays usable.
    std::vector<Form*> others;
    for (Form* f : OpenForms())
      if (f != this) others.push_back(f);
    ModalLevels().push_back({this, others});
    RunForms(this);
    auto& levels = ModalLevels();
    // Removes the level by its form, as handlers may have changed the vector during the loop.
    levels.erase(std::remove_if(levels.begin(), levels.end(), [this](const ModalLevel& m) { return m.form == this; }),
                 levels.end());
  }
  return ModalResult;
}

void Form::Hide() {
  m_visible = false;
  if (m_hwnd) ShowWindow(m_hwnd, SW_HIDE);
}

// QueryUnload and then OnUnload may refuse by setting cancel, which gives false and leaves the
// form as it was. An unloaded form gives true. The object stays and can be loaded again.
bool Form::Unload(int mode) {
  if (!m_hwnd) return true;
  int cancel = 0;
  if (QueryUnload) QueryUnload(cancel, mode);
  if (cancel) return false;
  if (OnUnload) OnUnload(cancel);
  if (cancel) return false;
  HWND h = m_hwnd;
  // Cleared before DestroyWindow, so the form already counts as unloaded while the window goes.
  m_hwnd = nullptr;
  m_visible = false;
  DestroyWindow(h);
  auto& open = OpenForms();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
  return true;
}

// Waits for one event and handles it here instead of leaving it to RunForms. With no event left
// the menu is simply dismissed.
void Form::PopupMenu(Menu* menu) {
  if (!menu) return;
  // The next `menu FORM.ITEM` event answers it; anything else dismisses it and is left for later.
  std::wstring verb;
  std::vector<std::wstring> args;
  if (!tvx_ui_next_event(verb, args)) return;
  if (verb != L"menu") {
    // Put back so that the running loop gets it as its next event.
    tvx_ui_push_back_event(verb, args);
    return;
  }
  // Saved and restored because the chosen item's handler may open another pop-up.
  Menu* saved = g_popup;
  Form* savedForm = g_popupForm;
  g_popup = menu;
  g_popupForm = this;
  // While g_popup is set, Dispatch accepts an item from inside that menu alone.
  if (!Dispatch(verb, args)) {
    std::wstring line = L"[UI] event not applicable to \"" + m_caption + L"\": " + verb;
    for (auto& a : args) line += L" " + a;
    tvx_ui_note(line);
  }
  g_popup = saved;
  g_popupForm = savedForm;
}

Control* Form::Find(const std::wstring& name) const {
  for (const auto& c : m_controls)
    if (Same(c->Name(), name)) return c.get();
  return nullptr;
}

Menu* Form::AddMenu(const std::wstring& name, const std::wstring& caption) {
  if (FindMenu(name)) return nullptr;
  m_menus.push_back(std::make_unique<Menu>(this, name, caption, nullptr));
  return m_menus.back().get();
}

namespace {
// Depth first: an item's submenu is searched before the item after it.
Menu* FindIn(const std::vector<std::unique_ptr<Menu>>& list, const std::wstring& name) {
  for (const auto& m : list) {
    if (Same(m->Name(), name)) return m.get();
    if (Menu* sub = FindIn(m->Items(), name)) return sub;
  }
  return nullptr;
}
void ReportMenus(const std::wstring& form, const std::vector<std::unique_ptr<Menu>>& list, std::vector<std::wstring>& out,
                 size_t depth = 0) {
  for (const auto& m : list) {
    out.push_back(std::wstring(2 + 2 * depth, L' ') + form + L"." + m->Name() + L" menu " + Quoted(m->Caption) +
                  (m->Enabled ? L" enabled" : L" disabled") + (m->Visible ? L" visible" : L" hidden") +
                  (m->Checked ? L" checked" : L""));
    ReportMenus(form, m->Items(), out, depth + 1);
  }
}
}  // namespace

Menu* Form::FindMenu(const std::wstring& name) const {
  return FindIn(m_menus, name);
}

// The lines `inspect` shows: the form, each control with its details right below it, then the
// menus indented by level.
std::vector<std::wstring> Form::Report() const {
  std::vector<std::wstring> out;
  out.push_back(L"form " + m_name + L" " + Quoted(m_caption));
  for (const auto& c : m_controls) {
    std::wstring path = m_name + L"." + c->Name();
    std::wstring line = L"  " + path + L" " + c->Kind() + L" " + Quoted(c->Text()) +
                        (c->Enabled ? L" enabled" : L" disabled") + (c->Visible ? L" visible" : L" hidden");
    std::wstring value = c->Value();
    if (!value.empty()) line += L" " + value;
    out.push_back(line);
    for (const auto& d : c->Details(path)) out.push_back(d);
  }
  ReportMenus(m_name, m_menus, out);
  return out;
}

// ---- The collection, the loop and the events ----

std::vector<Form*> Forms() {
  // Returns a copy, so a caller can unload forms while going through it.
  return OpenForms();
}

Form* FindForm(const std::wstring& name) {
  for (Form* f : OpenForms())
    if (Same(f->Name(), name)) return f;
  return nullptr;
}

namespace {

// "FORM.CONTROL[.KEY]" split at its first two dots.
bool Resolve(const std::wstring& ref, Form** form, Control** ctl, Menu** menu, std::wstring* key) {
  // "frmMain.bar.open" gives form frmMain, control bar and key "open"; further dots stay in the
  // key. A control wins over a menu of the same name.
  size_t dot = ref.find(L'.');
  if (dot == std::wstring::npos) return false;
  *form = FindForm(ref.substr(0, dot));
  if (!*form) return false;
  std::wstring rest = ref.substr(dot + 1);
  size_t dot2 = rest.find(L'.');
  std::wstring name = dot2 == std::wstring::npos ? rest : rest.substr(0, dot2);
  *key = dot2 == std::wstring::npos ? L"" : rest.substr(dot2 + 1);
  *ctl = (*form)->Find(name);
  *menu = *ctl ? nullptr : (*form)->FindMenu(rest);
  // Tried last, so a control or menu of that name hides the toolbar button.
  if (!*ctl && !*menu && dot2 == std::wstring::npos) {
    // FORM.KEY: a toolbar button by its key.
    for (const auto& c : (*form)->Controls()) {
      if (c->Kind() == L"toolbar" && static_cast<Toolbar*>(c.get())->Button(name)) {
        *ctl = c.get();
        *key = name;
        break;
      }
    }
  }
  return *ctl || *menu;
}

// Looks at the control's own flags; whether its form is blocked is for Disabled to tell.
bool Usable(const Control* c) {
  return c->Enabled && c->Visible;
}

bool ParseTwips(const std::wstring& s, float* x, float* y) {
  // Both numbers are needed: "120,45" gives 120 and 45, while "120" is refused.
  return swscanf(s.c_str(), L"%f,%f", x, y) == 2;
}

Form* ActiveForm() {
  // The form loaded last, which need not be the one shown last.
  return OpenForms().empty() ? nullptr : OpenForms().back();
}

void CloseBox(Form* f) {
  // The mode tells QueryUnload that the user closed the window and not the program.
  f->Unload(vbFormControlMenu);
}

// A tree node named by its key, its text, or its path "a/b/c" of texts; the nodes above a node
// reached by its path are opened on the way, as the user opens them to get there.
Node* TreeNode(TreeView* t, const std::wstring& ref) {
  // A key or text is tried first, so a node whose own text holds a "/" is found without being
  // taken as a path.
  if (Node* n = t->Find(ref)) return n;
  if (ref.find(L'/') == std::wstring::npos) return nullptr;
  Node* n = t->FindPath(ref);
  if (!n) return nullptr;
  std::vector<Node*> above;
  for (Node* p = n->Parent(); p; p = p->Parent()) above.push_back(p);
  // Opened from the outermost inwards, so the Expand handlers run in the order of a user's clicks.
  for (auto it = above.rbegin(); it != above.rend(); ++it) t->SetExpanded(*it, true);
  return n;
}

}  // namespace

const std::vector<std::wstring>& FormVerbs() {
  // Not all of these are handled in Dispatch: "mouse" is taken by RunForms and "cell" by the flex
  // grid's Event.
  static const std::vector<std::wstring> verbs = {L"inspect", L"close",  L"resize",   L"minimize", L"menu",
                                                  L"press",   L"set",    L"check",    L"select",   L"dblclick",
                                                  L"rclick",  L"drag",   L"dropdown", L"key",      L"vkey",
                                                  L"mouse",   L"cell"};
  return verbs;
}

// Carries out one event and returns false if it does not apply, leaving the report to the caller.
// The first argument names the target. Apart from `inspect`, an event on a form behind a modal one
// is refused.
bool Dispatch(const std::wstring& verb, const std::vector<std::wstring>& args) {
  // A missing argument reads as empty, which saves most verbs a check of the count.
  auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::wstring(); };
  if (verb == L"inspect") {
    Form* f = FindForm(arg(0));
    if (!f) return false;
    for (const auto& line : f->Report()) tvx_ui_note(L"[UI] " + line);
    return true;
  }
  if (verb == L"close") {
    Form* f = args.empty() ? ActiveForm() : FindForm(arg(0));
    if (!f || Disabled(f)) return false;
    // The event counts as done even if the form's handlers refuse to close.
    CloseBox(f);
    return true;
  }
  if (verb == L"resize" || verb == L"minimize") {
    Form* f = FindForm(arg(0));
    if (!f || !f->Visible() || Disabled(f)) return false;
    if (verb == L"minimize") {
      f->SetWindowState(vbMinimized);
      return true;
    }
    if (args.size() != 3 || args[1].empty() || args[2].empty()) return false;
    wchar_t *endW = nullptr, *endH = nullptr;
    float w = std::wcstof(args[1].c_str(), &endW), h = std::wcstof(args[2].c_str(), &endH);
    // Both numbers must be complete and not negative, which also keeps Move's special value -1
    // from coming in through an event.
    if (*endW || *endH || w < 0 || h < 0) return false;
    // Dragging the border of a minimized window first restores it.
    f->SetWindowState(vbNormal);
    return f->Move(f->Left, f->Top, w, h);
  }
  Form* form = nullptr;
  Control* c = nullptr;
  Menu* menu = nullptr;
  std::wstring key;
  if (args.empty() || !Resolve(args[0], &form, &c, &menu, &key) || Disabled(form)) return false;
  if (menu) {
    if (verb != L"menu" || !menu->Enabled || !menu->Visible) return false;
    // A pop-up's answer must be one of its items.
    if (g_popup) {
      bool inside = false;
      // Goes up through the parents, so an item at any depth below the pop-up is accepted, but not
      // the pop-up itself.
      for (Menu* p = menu->Parent(); p; p = p->Parent()) inside = inside || p == g_popup;
      if (!inside) return false;
    }
    if (menu->Click) menu->Click();
    return true;
  }
  if (!Usable(c) && verb != L"inspect") return false;
  // The control's own handling comes first; the general rules below apply when it returns false.
  if (c->Event(verb, args)) return true;
  const std::wstring& kind = c->Kind();
  if (verb == L"press") {
    if (kind == L"toolbar") return static_cast<Toolbar*>(c)->Press(key);
    if (kind == L"check") {
      auto* box = static_cast<CheckBox*>(c);
      // A grayed box becomes checked, as does an unchecked one.
      box->SetValue(box->Value_ == vbChecked ? vbUnchecked : vbChecked);
      return true;
    }
    if (kind == L"option") {
      // Pressing the option that is already checked changes nothing and raises no Click.
      static_cast<CheckBox*>(c)->SetValue(vbChecked);
      return true;
    }
    if (kind == L"slide") {
      auto* s = static_cast<SlideView*>(c);
      // A press on a slide is Pressed and then Released; Click is not raised.
      if (s->Pressed) s->Pressed();
      if (s->Released) s->Released();
      return true;
    }
    if (c->Click) c->Click();
    return true;
  }
  if (verb == L"set") {
    if (args.size() < 2) return false;
    if (kind == L"text") {
      // Locked stops the user's input here, while the program can still call SetText.
      if (static_cast<TextBox*>(c)->Locked) return false;
      c->SetText(args[1]);
      return true;
    }
    if (kind == L"combo") {
      c->SetText(args[1]);
      return true;
    }
    if (kind == L"check" || kind == L"option") {
      wchar_t* end = nullptr;
      long v = std::wcstol(args[1].c_str(), &end, 10);
      if (*end || v < 0 || v > 2) return false;
      static_cast<CheckBox*>(c)->SetValue(static_cast<int>(v));
      return true;
    }
    // The event is done even if the file cannot be shown.
    if (kind == L"slide") return static_cast<SlideView*>(c)->SetPath(args[1]), true;
    return false;
  }
  if (verb == L"check") {
    if (kind == L"tree") {
      auto* t = static_cast<TreeView*>(c);
      Node* n = TreeNode(t, arg(1));
      if (!n) return false;
      // For a tree, `check` opens the node, and closes it when the third argument is "0".
      t->SetExpanded(n, arg(2) != L"0");
      return true;
    }
    if (kind != L"check" && kind != L"option") return false;
    wchar_t* end = nullptr;
    // Without a value the box becomes checked.
    long v = args.size() > 1 ? std::wcstol(args[1].c_str(), &end, 10) : 1;
    if ((args.size() > 1 && *end) || v < 0 || v > 2) return false;
    static_cast<CheckBox*>(c)->SetValue(static_cast<int>(v));
    return true;
  }
  if (verb == L"select" || verb == L"dblclick" || verb == L"rclick") {
    // The middle of the control is the point reported unless a tree node gives a better one.
    float x = c->Width / 2, y = c->Height / 2;
    if (kind == L"tree") {
      auto* t = static_cast<TreeView*>(c);
      // Without an argument the event means the selected node. With none selected, a right click
      // still goes through at the middle of the tree.
      Node* n = args.size() > 1 ? TreeNode(t, args[1]) : t->SelectedItem();
      if (args.size() > 1 && !n) return false;
      if (n) {
        if (!n->Visible()) return false;  // a node under a closed one cannot be clicked
        // The middle of the node's row, so a handler that passes the point to HitTest gets this
        // node: the third row gives 2.5 row heights.
        y = t->RowOf(n) + t->RowHeight / 2;
        x = 0;
      }
      if (verb == L"rclick") {
        // As the control does: a right click does not select; the program asks HitTest.
        if (c->MouseDown) c->MouseDown(vbRightButton, ShiftState(), x, y);
        if (c->MouseUp) c->MouseUp(vbRightButton, ShiftState(), x, y);
        return true;
      }
      if (!n) return false;
      if (c->MouseDown) c->MouseDown(vbLeftButton, ShiftState(), x, y);
      // Selected before NodeClick, so the handler already reads the new SelectedItem. NodeClick
      // comes even if the node was selected before.
      t->SetSelectedItem(n);
      if (t->NodeClick) t->NodeClick(n);
      if (c->MouseUp) c->MouseUp(vbLeftButton, ShiftState(), x, y);
      if (verb == L"dblclick") {
        // A double click toggles a node with children first and then raises DblClick.
        if (n->Children() > 0) t->SetExpanded(n, !n->Expanded);
        if (c->DblClick) c->DblClick();
      }
      return true;
    }
    if (kind == L"combo" || kind == L"list" || kind == L"filelist" || kind == L"drivelist") {
      auto* l = static_cast<ListControl*>(c);
      if (args.size() > 1) {
        int i = l->Find(args[1]);
        if (i < 0) return false;
        if (verb == L"rclick") {
          // The right button selects in a list box before the program sees it.
          l->SetListIndex(i);
        } else {
          l->SetListIndex(i);
        }
      }
      if (verb == L"rclick") {
        if (c->MouseDown) c->MouseDown(vbRightButton, ShiftState(), x, y);
        if (c->MouseUp) c->MouseUp(vbRightButton, ShiftState(), x, y);
        return true;
      }
      if (verb == L"dblclick" && c->DblClick) c->DblClick();
      // A `select` must name an item, while a double click without one means the present
      // selection.
      return args.size() > 1 || verb == L"dblclick";
    }
    if (verb == L"rclick") {
      if (c->MouseDown) c->MouseDown(vbRightButton, ShiftState(), x, y);
      if (c->MouseUp) c->MouseUp(vbRightButton, ShiftState(), x, y);
      return true;
    }
    if (verb == L"dblclick" && c->DblClick) {
      c->DblClick();
      return true;
    }
    return false;
  }
  if (verb == L"drag") {
    float dx = 0, dy = 0;
    // The second argument is the distance dragged: the button goes down at 0,0, then moves and
    // comes up at that point.
    if (!ParseTwips(arg(1), &dx, &dy)) return false;
    if (c->MouseDown) c->MouseDown(vbLeftButton, ShiftState(), 0, 0);
    if (c->MouseMove) c->MouseMove(vbLeftButton, ShiftState(), dx, dy);
    if (c->MouseUp) c->MouseUp(vbLeftButton, ShiftState(), dx, dy);
    return true;
  }
  if (verb == L"dropdown") {
    if (kind != L"combo") return false;
    auto* l = static_cast<ListControl*>(c);
    if (l->DropDown) l->DropDown();
    return true;
  }
  if (verb == L"key" || verb == L"vkey") {
    int code = KeyCodeOf(arg(1));
    if (code < 0) return false;
    // Raises KeyDown and nothing else; no character is put into the control's text.
    if (c->KeyDown) c->KeyDown(code, ShiftState());
    return true;
  }
  return false;
}

// Handles events until the given form is hidden or unloaded, or, with null, until no form is
// loaded. Modal forms nest these loops.
void RunForms(Form* until) {
  auto open = [until] {
    if (until) return until->Loaded() && until->Visible();
    return !OpenForms().empty();
  };
  while (open()) {
    // Lets the real windows handle their queued messages before the next event is taken.
    tvx_pump_messages();
    std::wstring verb;
    std::vector<std::wstring> args;
    if (!tvx_ui_next_event(verb, args)) {
      // Nothing more will come: what is open closes as through its close box, last first.
      if (until) {
        tvx_ui_note(L"[UI] form \"" + until->Caption() + L"\" not answered: Close");
        // A form that refuses to unload is hidden instead, which ends the wait of its modal Show.
        if (!until->Unload(vbFormControlMenu)) until->Hide();
      } else {
        // Works on a copy, since Unload takes forms out of the list.
        std::vector<Form*> forms = OpenForms();
        for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
          tvx_ui_note(L"[UI] form \"" + (*it)->Caption() + L"\" not answered: Close");
          if (!(*it)->Unload(vbFormControlMenu)) {
            // A form that refuses to close still goes: the program has nothing more to run.
            (*it)->OnUnload = nullptr;
            (*it)->QueryUnload = nullptr;
            (*it)->Unload(vbFormControlMenu);
          }
        }
      }
      return;
    }
    // "mouse down|move|up FORM.CONTROL X,Y" names its control second.
    bool done = false;
    if (verb == L"mouse" && args.size() == 3) {
      Form* f = nullptr;
      Control* c = nullptr;
      Menu* m = nullptr;
      std::wstring key;
      float x = 0, y = 0;
      if (Resolve(args[1], &f, &c, &m, &key) && c && Usable(c) && !Disabled(f) && ParseTwips(args[2], &x, &y)) {
        std::wstring how = Upper(args[0]);
        auto& handler = how == L"DOWN" ? c->MouseDown : how == L"UP" ? c->MouseUp : c->MouseMove;
        // An unknown word was given the MouseMove handler above; this test stops it from being
        // called.
        if (how == L"DOWN" || how == L"UP" || how == L"MOVE") {
          // A move reports button 0, as no button is held. The event is done even without a
          // handler.
          if (handler) handler(how == L"MOVE" ? 0 : vbLeftButton, ShiftState(), x, y);
          done = true;
        }
      }
    } else {
      // What names no form goes to the framework's windows (a dialog the program opened, the clock).
      bool formRef = false;
      if (!args.empty()) {
        size_t dot = args[0].find(L'.');
        // True if the argument names an open form, alone or before its first dot. Such an event is
        // not offered to the framework's windows when Dispatch refuses it, and neither is `close`.
        formRef = FindForm(args[0]) || (dot != std::wstring::npos && FindForm(args[0].substr(0, dot)));
      }
      done = Dispatch(verb, args) || (!formRef && verb != L"close" && tvx_ui_dispatch(verb, args));
    }
    if (!done) {
      Form* f = until ? until : ActiveForm();
      std::wstring line = L"[UI] event not applicable to \"" + (f ? f->Caption() : L"") + L"\": " + verb;
      for (auto& a : args) line += L" " + a;
      tvx_ui_note(line);
      // Drops the five characters "[UI] " from the start of the line.
      tvx_ui_refused(line.substr(5));
    }
  }
}

App& TheApp() {
  static App app;
  return app;
}

int MsgBox(const std::wstring& prompt, int buttons, const std::wstring& title) {
  std::wstring caption = title.empty() ? TheApp().Title : title;
  // Owned by the active form's window, or by none when no form is loaded.
  HWND owner = ActiveForm() ? ActiveForm()->hWnd() : nullptr;
  return MessageBoxW(owner, prompt.c_str(), caption.c_str(), static_cast<UINT>(buttons));
}

std::wstring GetSetting(const std::wstring& app, const std::wstring& section, const std::wstring& key,
                        const std::wstring& defaultValue) {
  // The leading :: picks the global function; without it this one would call itself.
  return ::GetSetting(app, section, key, defaultValue);
}

void SaveSetting(const std::wstring& app, const std::wstring& section, const std::wstring& key,
                 const std::wstring& value) {
  ::SaveSetting(app, section, key, value);
}

short GetSettingInt(const std::wstring& app, const std::wstring& section, const std::wstring& key,
                    short defaultValue) {
  // An empty default makes a missing setting look like one without a number, so both give
  // defaultValue.
  std::wstring text = ::GetSetting(app, section, key, L"");
  wchar_t* end = nullptr;
  long v = std::wcstol(text.c_str(), &end, 10);
  // No digits at all, or a value outside a short, gives the default: 40000 does, while "12 mm"
  // reads as 12.
  if (end == text.c_str() || v < -32768 || v > 32767) return defaultValue;
  return static_cast<short>(v);
}

// ---- Files ----

namespace {
struct OpenFileRec {
  FILE* f = nullptr;
  int mode = 0;
};
std::map<int, OpenFileRec>& Files() {
  static auto* m = new std::map<int, OpenFileRec>();
  return *m;
}

struct DirState {
  std::vector<std::wstring> names;
  size_t next = 0;
};
// One listing for the whole process: a new Dir(pattern) replaces the one in progress.
DirState g_dir;

// The opening function is passed in, so that plain and shared opening use the same modes and
// numbers.
int OpenAs(const std::wstring& path, int mode, FILE* (*open)(const wchar_t*, const wchar_t*)) {
  // Binary modes, because LineInput and PrintLine deal with the line ends themselves.
  const wchar_t* how = mode == ForInput ? L"rb" : mode == ForAppend ? L"ab" : mode == ForOutput ? L"wb" : nullptr;
  if (!how) return 0;
  FILE* f = open(path.c_str(), how);
  if (!f) return 0;
  // Takes the lowest free number from 1: with 1 and 3 open the next is 2. So 0 can stand for
  // failure.
  int n = 1;
  while (Files().count(n)) ++n;
  Files()[n] = OpenFileRec{f, mode};
  return n;
}
}  // namespace

int OpenFile(const std::wstring& path, int mode) {
  return OpenAs(path, mode, _wfopen);
}

int OpenSharedFile(const std::wstring& path, int mode) {
  return OpenAs(path, mode, tvx_wfopen_shared);
}

bool LineInput(int file, std::wstring* line) {
  auto it = Files().find(file);
  if (it == Files().end() || it->second.mode != ForInput) return false;
  std::string bytes;
  int ch;
  // Tells an empty line, which is a success, from the end of the file.
  bool any = false;
  // A line ends at CR LF, at LF or at a lone CR.
  while ((ch = fgetc(it->second.f)) != EOF) {
    any = true;
    if (ch == '\n') break;
    if (ch == '\r') {
      int next = fgetc(it->second.f);
      // The character after a lone CR belongs to the next line and is put back.
      if (next != '\n' && next != EOF) ungetc(next, it->second.f);
      break;
    }
    bytes += static_cast<char>(ch);
  }
  if (!any) return false;
  // Converted once the line is complete, so that a character of several bytes is not split.
  if (line) *line = tvx_ansi_to_wide(bytes);
  return true;
}

// Refuses an unknown number or a file opened for input. True means the stream took all the bytes,
// which may still be in its buffer.
bool PrintLine(int file, const std::wstring& text) {
  auto it = Files().find(file);
  if (it == Files().end() || it->second.mode == ForInput) return false;
  std::string bytes = tvx_wide_to_ansi(text) + "\r\n";
  return fwrite(bytes.data(), 1, bytes.size(), it->second.f) == bytes.size();
}

bool EndOfFile(int file) {
  auto it = Files().find(file);
  // An unknown number counts as ended, so a loop that reads until the end stops.
  if (it == Files().end()) return true;
  // Reads one character ahead and puts it back, because feof reports the end only after a read has
  // met it.
  int ch = fgetc(it->second.f);
  if (ch == EOF) return true;
  ungetc(ch, it->second.f);
  return false;
}

void CloseFile(int file) {
  auto it = Files().find(file);
  if (it == Files().end()) return;
  fclose(it->second.f);
  // Frees the number for the next file opened.
  Files().erase(it);
}

bool FileExists(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {
std::wstring FolderOf(const std::wstring& path) {
  size_t s = path.find_last_of(L"\\/");
  // Keeps the last separator so that a file name can be appended directly; without one the result
  // is empty.
  return s == std::wstring::npos ? L"" : path.substr(0, s + 1);
}
}  // namespace

// Deletes the files that match, folders excepted. False when none match or one cannot be deleted.
bool Kill(const std::wstring& pattern) {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return false;
  std::wstring folder = FolderOf(pattern);
  std::vector<std::wstring> files;
  do {
    // The search returns bare names, so the pattern's folder is put in front. Collecting them
    // first keeps the deletions out of the running search.
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(folder + fd.cFileName);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  bool ok = !files.empty();
  // DeleteFileW stands before ok so that the remaining files are still tried after a failure.
  for (const auto& f : files) ok = DeleteFileW(f.c_str()) && ok;
  return ok;
}

bool Name(const std::wstring& from, const std::wstring& to) {
  // MoveFileW fails if the target exists, so nothing is overwritten.
  return MoveFileW(from.c_str(), to.c_str()) != FALSE;
}

// Reads all matching names at once and returns the first; calls without arguments hand out the
// rest. Files made or deleted in between do not change the list.
std::wstring Dir(const std::wstring& pattern, int attributes) {
  g_dir = DirState();
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return L"";
  do {
    std::wstring n = fd.cFileName;
    bool folder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (n == L"." || n == L"..") continue;
    if (Same(n, L"pagefile.sys")) continue;
    // The attributes add to the plain files instead of selecting: with vbDirectory both files and
    // folders are listed.
    if (folder && !(attributes & vbDirectory)) continue;
    if ((fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !(attributes & vbHidden)) continue;
    g_dir.names.push_back(n);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return Dir();
}

std::wstring Dir() {
  // Once the names are used up it keeps answering "" until a new pattern is given.
  return g_dir.next < g_dir.names.size() ? g_dir.names[g_dir.next++] : L"";
}

}  // namespace vb
