// Forms for the stand-alone programs (the library tool and the symbol save tool): forms with their
// controls, message boxes, settings and the files statements, in the shape those programs' own
// forms layer has. Not in the umbrella header.
//
// A form is a top-level window (class "TvxForm", titled with its caption) whose geometry is kept in
// twips, exactly as set (15 twips a pixel at 96 dpi for the window). Its controls are objects of
// the form, addressed by name. Events come from the event stream with tvxcad's verbs, naming a
// control as FORM.CONTROL (a toolbar button FORM.TOOLBAR.KEY or FORM.KEY, a menu item FORM.MENU, a
// tree node by key or text as the verb's next argument):
//
//   press FORM.CONTROL          click (button, check box toggles, option, toolbar button, label,
//                               picture, slide view: its two notifications)
//   set FORM.CONTROL TEXT       text box/combo text (Change), check box value 0/1/2
//   dropdown FORM.COMBO         a combo's list opened (DropDown)
//   select FORM.CONTROL ITEM    list/combo/file list/drive item by text, else index (Click);
//                               tree node by key, else text (NodeClick)
//   dblclick FORM.CONTROL [ITEM]  as select, then DblClick (a tree node also toggles open/closed:
//                               Expand or Collapse)
//   rclick FORM.CONTROL [ITEM]  right button down and up over the control (over the node)
//   check FORM.CONTROL [0|1|2]  check box value; a tree node: check FORM.TREE NODE 1 expands,
//                               0 collapses
//   key/vkey FORM.CONTROL KEY   KeyDown with the key code (enter, esc, tab, f1.., a-z, 0-9, 0xNN)
//   mouse down|move|up FORM.CONTROL X,Y   the left button in twips (splitters)
//   drag FORM.CONTROL DX,DY     the left button pressed at 0,0 of the control, moved by DX,DY
//                               (twips) and released there (a splitter's grip)
//   resize FORM W H             the window's outer size in twips, as the user drags its border
//   minimize FORM               the window minimized (WindowState vbMinimized, then Resize)
//   menu FORM.MENU              a menu item's Click (a pop-up's answer while PopupMenu runs)
//   close [FORM]                the close box: QueryUnload and Unload may cancel
//   msgbox ANSWER               answers MsgBox
//   cell FORM.GRID ROW COL [left|right]  a flex grid's cell clicked (mfc/flexgrid.h)
//   inspect FORM                [UI] form FORM "<caption>", then one line per control (below)
//
// The inspect lines: `[UI]   FORM.CONTROL <kind> "<text>" <enabled|disabled> <visible|hidden>`,
// then its value where it has one: a check box or option "checked"/"unchecked"/"grayed", a list
// "selected N:" and its items quoted, a tree "selected "<key>"" followed by a line per node
// (`[UI]     node "<key>" "<text>" <expanded|collapsed> image <image>`, indented by depth), a
// toolbar's buttons (`[UI]     FORM.TOOLBAR.KEY button "<caption>" <enabled|disabled>
// <visible|hidden> <pressed|unpressed>`), a status bar's panels quoted, a slide view its path, an
// image list its keys; menus follow the controls as `[UI]   FORM.MENU menu "<caption>" ...
// [checked]`.
//
// A modal form (Show(vbModal)) and the forms loop (vb::RunForms) take events until the form (all
// forms) unloads; when the events end, the forms still open close as through their close box.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "mfc/afxwin.h"

struct TvxSlide;  // ed/slide.h

namespace vb {

constexpr float kTwipsPerPixel = 15.0f;
enum { vbModeless = 0, vbModal = 1 };
enum { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };
// Unload modes (QueryUnload).
enum { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3 };
// Window states (vbNormal is 0, as the file attribute below).
enum { vbMinimized = 1, vbMaximized = 2 };

class Form;

class TVX_PLATFORM_API Control {
 public:
  Control(Form* form, const std::wstring& name, const std::wstring& kind);
  virtual ~Control() = default;
  const std::wstring& Name() const { return m_name; }
  const std::wstring& Kind() const { return m_kind; }
  Form* Parent() const { return m_form; }
  float Left = 0, Top = 0, Width = 0, Height = 0;  // twips
  // Refuses negative sizes (false, unchanged).
  bool Move(float left, float top, float width = -1, float height = -1);
  bool Enabled = true;
  bool Visible = true;
  std::wstring Tag;
  int TabIndex = 0;
  virtual std::wstring Text() const { return m_text; }
  virtual void SetText(const std::wstring& text);
  // Events.
  std::function<void()> Click, DblClick, Change, GotFocus, LostFocus;
  std::function<void(int& keyCode, int shift)> KeyDown;
  std::function<void(int button, int shift, float x, float y)> MouseDown, MouseMove, MouseUp;
  // What inspect shows after the visibility ("" for none), and extra lines below it.
  virtual std::wstring Value() const { return L""; }
  virtual std::vector<std::wstring> Details(const std::wstring& path) const { return {}; }
  // A verb the control takes itself (args[0] names it); false leaves it to the common verbs.
  virtual bool Event(const std::wstring& verb, const std::vector<std::wstring>& args) { return false; }

 protected:
  std::wstring m_text;

 private:
  Form* m_form;
  std::wstring m_name, m_kind;
};

class TVX_PLATFORM_API TextBox : public Control {
 public:
  TextBox(Form* f, const std::wstring& name) : Control(f, name, L"text") {}
  int MaxLength = 0;  // 0: no limit
  bool Locked = false;
  void SetText(const std::wstring& text) override;
};

class TVX_PLATFORM_API Label : public Control {
 public:
  Label(Form* f, const std::wstring& name) : Control(f, name, L"label") {}
  std::wstring Caption() const { return m_text; }
  void SetCaption(const std::wstring& c) { m_text = c; }
};

class TVX_PLATFORM_API CommandButton : public Control {
 public:
  CommandButton(Form* f, const std::wstring& name) : Control(f, name, L"button") {}
  bool Default = false, Cancel = false;
  void SetCaption(const std::wstring& c) { m_text = c; }
};

// A plain container; the controls placed in it keep positions relative to it.
class TVX_PLATFORM_API Frame : public Control {
 public:
  Frame(Form* f, const std::wstring& name) : Control(f, name, L"frame") {}
  void SetCaption(const std::wstring& c) { m_text = c; }
};

// A transparent image area: draws nothing of its own and takes the mouse (splitter grips).
class TVX_PLATFORM_API ImageBox : public Control {
 public:
  ImageBox(Form* f, const std::wstring& name) : Control(f, name, L"image") {}
};

class TVX_PLATFORM_API CheckBox : public Control {
 public:
  CheckBox(Form* f, const std::wstring& name, bool option = false)
      : Control(f, name, option ? L"option" : L"check") {}
  int Value_ = vbUnchecked;
  void SetValue(int v);  // Click when it changes
  std::wstring Value() const override;
  void SetCaption(const std::wstring& c) { m_text = c; }
};

// Combo box and list box: items, ListIndex (-1 none), ItemData.
class TVX_PLATFORM_API ListControl : public Control {
 public:
  ListControl(Form* f, const std::wstring& name, const std::wstring& kind) : Control(f, name, kind) {}
  void AddItem(const std::wstring& item, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return static_cast<int>(m_items.size()); }
  std::wstring List(int index) const;
  int ListIndex() const { return m_index; }
  // Click when it changes (a combo's text follows the item).
  void SetListIndex(int index);
  std::vector<long> ItemData;
  std::wstring Text() const override;
  std::wstring Value() const override;
  // The item of that text (exact, then without case), else of that index; -1 when none.
  int Find(const std::wstring& item) const;
  std::function<void()> DropDown;

 protected:
  std::vector<std::wstring> m_items;
  int m_index = -1;
};

class TVX_PLATFORM_API ComboBox : public ListControl {
 public:
  ComboBox(Form* f, const std::wstring& name) : ListControl(f, name, L"combo") {}
  void SetText(const std::wstring& text) override;
};
class TVX_PLATFORM_API ListBox : public ListControl {
 public:
  ListBox(Form* f, const std::wstring& name) : ListControl(f, name, L"list") {}
};
// The files of Path that match Pattern (";"-separated, without case), sorted by name.
class TVX_PLATFORM_API FileListBox : public ListControl {
 public:
  FileListBox(Form* f, const std::wstring& name) : ListControl(f, name, L"filelist") {}
  std::wstring Path() const { return m_path; }
  void SetPath(const std::wstring& path);
  std::wstring Pattern() const { return m_pattern; }
  void SetPattern(const std::wstring& pattern);
  std::wstring FileName() const { return m_index >= 0 ? List(m_index) : L""; }
  void Refresh();

 private:
  std::wstring m_path, m_pattern = L"*.*";
};
// The drives of the drive table: "c: [LABEL]"; Drive is the chosen one's text.
class TVX_PLATFORM_API DriveListBox : public ListControl {
 public:
  DriveListBox(Form* f, const std::wstring& name);
  std::wstring Drive() const { return Text(); }
  void SetDrive(const std::wstring& drive);  // by letter
  void Refresh();
};

class TreeView;
enum { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };
struct TVX_PLATFORM_API Node {
  std::wstring Key, Text, Tag;
  int Image = 0;
  bool Expanded = false;
  bool Selected() const;
  Node* Parent() const { return m_parent; }
  Node* Child() const { return m_children.empty() ? nullptr : m_children.front(); }
  int Children() const { return static_cast<int>(m_children.size()); }
  Node* Next() const;
  Node* Previous() const;
  int Index() const;  // 1-based, in the order nodes were added
  // Every parent expanded.
  bool Visible() const;
  const std::vector<Node*>& ChildNodes() const { return m_children; }

 private:
  friend class TreeView;
  TreeView* m_tree = nullptr;
  Node* m_parent = nullptr;
  std::vector<Node*> m_children;
};

class TVX_PLATFORM_API TreeView : public Control {
 public:
  TreeView(Form* f, const std::wstring& name) : Control(f, name, L"tree") {}
  ~TreeView() override;
  // Relative: a node's key or empty (the top level); a duplicate key gives null.
  Node* Add(const std::wstring& relative, int relationship, const std::wstring& key, const std::wstring& text,
            int image = 0);
  bool Remove(const std::wstring& key);  // with its children
  void Clear();
  Node* Find(const std::wstring& keyOrText) const;  // key first, then text
  // A node by the texts of the nodes from the top level down, "a/b/c"; null when one is missing.
  Node* FindPath(const std::wstring& path) const;
  Node* Item(int index) const;                      // 1-based
  int Count() const { return static_cast<int>(m_nodes.size()); }
  Node* SelectedItem() const { return m_selected; }
  void SetSelectedItem(Node* node) { m_selected = node; }
  // The node at a point (twips): rows of RowHeight top to bottom over the visible nodes.
  Node* HitTest(float x, float y) const;
  float RowHeight = 255;
  // The row's y (twips) of a visible node, -1 when hidden.
  float RowOf(const Node* node) const;
  // Opens or closes a node as the user does (Expand/Collapse events); false when nothing changes.
  bool SetExpanded(Node* node, bool expanded);
  std::wstring ImageList;  // the image list's name
  std::function<void(Node*)> NodeClick, Expand, Collapse;
  std::wstring Value() const override;
  std::vector<std::wstring> Details(const std::wstring& path) const override;
  std::vector<Node*> Roots() const;

 private:
  std::vector<std::unique_ptr<Node>> m_nodes;  // in the order added
  std::unordered_map<std::wstring, Node*> m_keys;  // the nodes with a key, by it
  std::vector<Node*> m_rootOrder;              // the top level, in display order
  Node* m_selected = nullptr;
};

class TVX_PLATFORM_API ImageList : public Control {
 public:
  ImageList(Form* f, const std::wstring& name) : Control(f, name, L"imagelist") { Visible = false; }
  // Adds an image (a picture file, kept by path); its index (1-based).
  int Add(const std::wstring& key, const std::wstring& picture);
  int Count() const { return static_cast<int>(m_keys.size()); }
  int IndexOf(const std::wstring& key) const;
  std::wstring Value() const override;

 private:
  std::vector<std::wstring> m_keys, m_pictures;
};

enum { tbrDefault = 0, tbrCheck = 1, tbrButtonGroup = 2, tbrSeparator = 3 };
enum { tbrUnpressed = 0, tbrPressed = 1 };
struct ToolbarButton {
  std::wstring Key, Caption, ToolTipText;
  int Style = tbrDefault;
  int Image = 0;
  int Value = tbrUnpressed;
  bool Visible = true, Enabled = true;
};
class TVX_PLATFORM_API Toolbar : public Control {
 public:
  Toolbar(Form* f, const std::wstring& name) : Control(f, name, L"toolbar") {}
  ToolbarButton* Add(const std::wstring& key, const std::wstring& caption = L"", int style = tbrDefault,
                     int image = 0);
  ToolbarButton* Button(const std::wstring& key);
  ToolbarButton* Button(int index);  // 1-based
  int Count() const { return static_cast<int>(m_buttons.size()); }
  // A click on the button: check buttons toggle, group buttons press and release the others.
  bool Press(const std::wstring& key);
  std::function<void(ToolbarButton*)> ButtonClick;
  std::vector<std::wstring> Details(const std::wstring& path) const override;

 private:
  std::vector<std::unique_ptr<ToolbarButton>> m_buttons;
};

class TVX_PLATFORM_API StatusBar : public Control {
 public:
  StatusBar(Form* f, const std::wstring& name) : Control(f, name, L"statusbar") { m_panels.resize(1); }
  // Panels(1).Text is the first panel; panels are added as needed.
  std::wstring PanelText(int index) const;
  void SetPanelText(int index, const std::wstring& text);
  int PanelCount() const { return static_cast<int>(m_panels.size()); }
  std::wstring Value() const override;

 private:
  std::vector<std::wstring> m_panels;
};

class TVX_PLATFORM_API PictureBox : public Control {
 public:
  PictureBox(Form* f, const std::wstring& name) : Control(f, name, L"picture") {}
  std::wstring Picture;  // a picture file's path
  // LoadPicture: a picture file (.bmp, .wmf, .emf...) that exists becomes the picture (true);
  // otherwise the box keeps none (false).
  bool LoadPicture(const std::wstring& path);
  // The picture taken away and the drawing area cleared.
  void Clear() { Picture.clear(); }
  std::wstring Value() const override;  // picture "<path>"
};

// The slide view control: shows the slide file of Path (empty shows nothing). A press on it sends
// its two notifications, Pressed then Released.
class TVX_PLATFORM_API SlideView : public Control {
 public:
  SlideView(Form* f, const std::wstring& name) : Control(f, name, L"slide") {}
  SlideView(const SlideView&) = delete;
  SlideView& operator=(const SlideView&) = delete;
  ~SlideView() override;
  std::wstring Path() const { return m_path; }
  // True when the file is a slide the platform's reader takes (it is shown), false otherwise.
  bool SetPath(const std::wstring& path);
  bool Shown() const { return m_shown; }
  std::function<void()> Pressed, Released;
  std::wstring Value() const override;
  // What the control shows: the slide's vectors and fills fitted into the control's size in pixels
  // (twips / 15), centred on black; null while no slide is shown or the control has no size. The
  // control keeps the bitmap.
  HBITMAP Picture() const;

 private:
  void DropPicture();
  std::wstring m_path;
  bool m_shown = false;
  std::shared_ptr<const TvxSlide> m_slide;
  mutable HBITMAP m_picture = nullptr;
  mutable int m_pictureW = 0, m_pictureH = 0;
};

class TVX_PLATFORM_API Menu {
 public:
  Menu(Form* f, const std::wstring& name, const std::wstring& caption, Menu* parent)
      : Caption(caption), m_form(f), m_parent(parent), m_name(name) {}
  const std::wstring& Name() const { return m_name; }
  Menu* Parent() const { return m_parent; }
  std::wstring Caption;
  bool Visible = true, Enabled = true, Checked = false;
  std::function<void()> Click;
  Menu* AddItem(const std::wstring& name, const std::wstring& caption);
  const std::vector<std::unique_ptr<Menu>>& Items() const { return m_items; }

 private:
  Form* m_form;
  Menu* m_parent;
  std::wstring m_name;
  std::vector<std::unique_ptr<Menu>> m_items;
};

class TVX_PLATFORM_API Form {
 public:
  // name: the form's name in events (FORM of FORM.CONTROL), without case.
  Form(const std::wstring& name, const std::wstring& caption);
  virtual ~Form();
  const std::wstring& Name() const { return m_name; }
  std::wstring Caption() const { return m_caption; }
  void SetCaption(const std::wstring& caption);
  HWND hWnd() const { return m_hwnd; }
  float Left = 0, Top = 0, Width = 4800, Height = 3600;  // twips
  // Refuses negative sizes (false, unchanged); a change of size raises Resize while loaded.
  bool Move(float left, float top, float width = -1, float height = -1);
  float ScaleWidth() const;   // client area, twips
  float ScaleHeight() const;
  bool TopMost() const { return m_topMost; }
  void SetTopMost(bool topMost);  // also SetWindowPos(HWND_TOPMOST / HWND_NOTOPMOST) on hWnd
  bool Visible() const { return m_visible; }
  bool Loaded() const { return m_hwnd != nullptr; }
  // vbNormal, vbMinimized or vbMaximized; a change raises Resize while loaded.
  int WindowState() const { return m_state; }
  void SetWindowState(int state);

  // Load (once), Activate; modal: takes events until the form unloads (the result is the
  // form's ModalResult, set by the program, 0 by default).
  void Load();
  int Show(int modal = vbModeless);
  void Hide();
  // Unloads from code (QueryUnload with vbFormCode may cancel); true when it unloaded.
  bool Unload(int mode = vbFormCode);
  int ModalResult = 0;
  void PopupMenu(Menu* menu);

  // Controls by kind; their names are unique in the form (a duplicate gives null).
  template <class C>
  C* Add(const std::wstring& name) {
    if (Find(name)) return nullptr;
    m_controls.push_back(std::make_unique<C>(this, name));
    return static_cast<C*>(m_controls.back().get());
  }
  Control* Find(const std::wstring& name) const;
  const std::vector<std::unique_ptr<Control>>& Controls() const { return m_controls; }
  Menu* AddMenu(const std::wstring& name, const std::wstring& caption);
  Menu* FindMenu(const std::wstring& name) const;
  const std::vector<std::unique_ptr<Menu>>& Menus() const { return m_menus; }

  std::function<void()> OnLoad, Activate, Resize;
  std::function<void(int& cancel, int mode)> QueryUnload;
  std::function<void(int& cancel)> OnUnload;

  // The inspect report's lines.
  std::vector<std::wstring> Report() const;

 private:
  std::wstring m_name, m_caption;
  HWND m_hwnd = nullptr;
  bool m_topMost = false, m_visible = false, m_loading = false;
  int m_state = 0;
  std::vector<std::unique_ptr<Control>> m_controls;
  std::vector<std::unique_ptr<Menu>> m_menus;
};

// The open-forms collection: loaded forms in the order they loaded.
TVX_PLATFORM_API std::vector<Form*> Forms();
TVX_PLATFORM_API Form* FindForm(const std::wstring& name);
// Takes events until no form is loaded (or, with `until`, until it unloads); at the end of the
// events the forms still open close through their close box, last first.
TVX_PLATFORM_API void RunForms(Form* until = nullptr);
// Runs one event for the forms; false when the verb or its target does not apply. While a modal
// form is shown, the forms that were open when it was shown take no events (they are disabled).
TVX_PLATFORM_API bool Dispatch(const std::wstring& verb, const std::vector<std::wstring>& args);
// The verbs the forms take (the stand-alone programs accept these and the framework's own).
TVX_PLATFORM_API const std::vector<std::wstring>& FormVerbs();

// The application: its title is the message boxes' default caption.
struct App {
  std::wstring Title;
  std::wstring Path;  // the program's folder (Windows form)
};
TVX_PLATFORM_API App& TheApp();

enum { vbOKOnly = 0, vbOKCancel = 1, vbYesNoCancel = 3, vbYesNo = 4, vbCritical = 16, vbQuestion = 32,
       vbExclamation = 48, vbInformation = 64 };
enum { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };
// The transcript's message-box line; answered by `msgbox` (else its default button).
TVX_PLATFORM_API int MsgBox(const std::wstring& prompt, int buttons = vbOKOnly, const std::wstring& title = L"");

// Settings of the shared registry ("Software\VB and VBA Program Settings\<app>\<section>").
TVX_PLATFORM_API std::wstring GetSetting(const std::wstring& app, const std::wstring& section,
                                         const std::wstring& key, const std::wstring& defaultValue = L"");
TVX_PLATFORM_API void SaveSetting(const std::wstring& app, const std::wstring& section, const std::wstring& key,
                                  const std::wstring& value);
// A setting's text as a 16-bit integer (the leading number; out of range or none: the default).
TVX_PLATFORM_API short GetSettingInt(const std::wstring& app, const std::wstring& section, const std::wstring& key,
                                     short defaultValue);

// Files: CP932 text with CR LF. Open gives a file number (0 when it cannot be opened).
enum { ForInput = 1, ForOutput = 2, ForAppend = 8 };
TVX_PLATFORM_API int OpenFile(const std::wstring& path, int mode);
// The same for a file of a fixed name in a folder others can write (see tvx_wfopen_shared): 0 for
// a link, another user's file or one others may write.
TVX_PLATFORM_API int OpenSharedFile(const std::wstring& path, int mode);
// Line Input #: false at the end of the file.
TVX_PLATFORM_API bool LineInput(int file, std::wstring* line);
// Print #: the text and CR LF.
TVX_PLATFORM_API bool PrintLine(int file, const std::wstring& text);
TVX_PLATFORM_API bool EndOfFile(int file);
TVX_PLATFORM_API void CloseFile(int file);
TVX_PLATFORM_API bool FileExists(const std::wstring& path);
// Deletes the files matching the pattern; false when none matched or one could not be deleted.
TVX_PLATFORM_API bool Kill(const std::wstring& pattern);
// Renames (moves) a file or folder; false when the target exists or the source is missing.
TVX_PLATFORM_API bool Name(const std::wstring& from, const std::wstring& to);
enum { vbNormal = 0, vbHidden = 2, vbDirectory = 16 };
// Dir(pattern, attributes) starts a listing and gives its first name ("" when none); Dir() the next.
// Folders only with vbDirectory ("." and ".." left out); "pagefile.sys" is never listed.
TVX_PLATFORM_API std::wstring Dir(const std::wstring& pattern, int attributes = vbNormal);
TVX_PLATFORM_API std::wstring Dir();

}  // namespace vb
