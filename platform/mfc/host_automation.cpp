// The host application's automation object (see host_automation.h).
#include "mfc/host_automation.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "ed/docs.h"
#include "mfc/host_toolbars.h"
#include "mfc/toolbar_defs.h"
#include "win/crt.h"

namespace {

// Answers late-bound IDispatch calls on a tree of objects that runs from the application through
// menu groups to toolbars, their buttons, menus and menu entries, and to the active document. A
// caller's member name becomes a number in GetIDsOfNames; Invoke turns the number back into the
// name, asks the fault hook, puts the arguments in call order and hands over to the class's Call.
// Toolbar objects keep ids or places and read the toolbar afresh on each call, while menus and the
// record of calls live in the shared state behind S(). The functions at the end read, fill or
// reset that state. Nothing here locks, so callers must keep to one thread.
struct HostMenu {
  // Both are compared without regard to case. Nothing keeps two menus from having the same pair; a
  // lookup by name then finds the one added first.
  std::wstring group, name;
  bool onMenuBar = true;
  // The entries in menu order. An entry object knows its entry by the place in this vector, so
  // erasing one moves the later entries under other objects' indexes.
  std::vector<std::wstring> labels;
};

// What the objects share and the tvx_automation functions report. Toolbars are not kept here: they
// belong to the tvx_toolbar functions, and a reset of this state leaves them as they are.
struct State {
  bool visible = true;
  int windowState = 1;
  // Asked before each member call with the object's kind and the member's name. A failing result
  // takes the place of the call; an empty hook lets all calls through.
  TvxAutomationFault fault;
  // One entry for each Save call, as group and type: type 3 on a group named Tools gives Tools:3.
  std::vector<std::wstring> saves;
  std::vector<long> idleCalls;
  std::deque<HostMenu> menus;  // stable addresses: the menu objects point at their entries
  // One entry for each AuditInfo call: the document's title followed by :fix or :report.
  std::vector<std::wstring> audits;
  int updates = 0;
};
State& S() {
  static State* s = new State;  // never destroyed: objects may be released at exit
  return *s;
}

// Compares without regard to case. It goes by C strings, so text after an embedded null does not
// count.
bool Same(const std::wstring& a, const std::wstring& b) {
  return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

// The names of the menu groups, with the default group among them even when no toolbar belongs to
// it. MenuGroups therefore has a Count of at least 1.
std::vector<std::wstring> Groups() {
  std::vector<std::wstring> g = tvx_toolbar_groups();
  bool hasDefault = std::any_of(g.begin(), g.end(), [](const std::wstring& n) { return Same(n, TVX_TOOLBAR_DEFAULT_GROUP); });
  // A default group that had to be added comes first, at index 0; one already in the list keeps
  // its place.
  if (!hasDefault) g.insert(g.begin(), TVX_TOOLBAR_DEFAULT_GROUP);
  return g;
}

// The ids of one group's toolbars, in the order tvx_toolbars gives. An Item index counts within
// this list: with toolbars 3, 5 and 8, of which 5 is in another group, index 1 means toolbar 8.
std::vector<int> GroupBars(const std::wstring& group) {
  std::vector<int> out;
  for (int id : tvx_toolbars()) {
    if (Same(tvx_toolbar_info(id).group, group)) out.push_back(id);
  }
  return out;
}

// The pointers go into the deque itself. Adding menus at its end leaves them valid;
// tvx_automation_reset does not.
std::vector<HostMenu*> GroupMenus(const std::wstring& group) {
  std::vector<HostMenu*> out;
  for (HostMenu& m : S().menus)
    if (Same(m.group, group)) out.push_back(&m);
  return out;
}

using Args = std::vector<const VARIANT*>;

// Reads argument i as a number, converting where VariantChangeType can, so the string 12 serves as
// 12. On failure out keeps its value, and callers' defaults stand. The conversion goes to a local
// variant, which leaves the caller's argument as it was.
HRESULT ArgLong(const Args& a, size_t i, LONG* out) {
  if (i >= a.size()) return DISP_E_BADPARAMCOUNT;
  VARIANT v;
  VariantInit(&v);
  HRESULT hr = VariantChangeType(&v, a[i], 0, VT_I4);
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  *out = v.lVal;
  return S_OK;
}

// Reads argument i as text; numbers are converted. As in ArgLong, an argument that was not given
// and one that cannot be converted have different error codes.
HRESULT ArgString(const Args& a, size_t i, std::wstring* out) {
  if (i >= a.size()) return DISP_E_BADPARAMCOUNT;
  VARIANT v;
  VariantInit(&v);
  HRESULT hr = VariantChangeType(&v, a[i], 0, VT_BSTR);
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  // A null BSTR is an empty string, for which SysStringLen gives 0. Taking the length from it also
  // keeps embedded nulls.
  out->assign(v.bstrVal ? v.bstrVal : L"", SysStringLen(v.bstrVal));
  // The converted string belongs to this function, so it is freed here, after the copy was taken.
  VariantClear(&v);
  return S_OK;
}

HRESULT ArgBool(const Args& a, size_t i, bool* out) {
  if (i >= a.size()) return DISP_E_BADPARAMCOUNT;
  VARIANT v;
  VariantInit(&v);
  if (FAILED(VariantChangeType(&v, a[i], 0, VT_BOOL))) return DISP_E_TYPEMISMATCH;
  *out = v.boolVal != VARIANT_FALSE;
  return S_OK;
}

// An Item argument: a name (VT_BSTR) or an index.
bool IsName(const Args& a) {
  // Without an argument the caller goes on to ArgLong, which reports the missing argument.
  if (a.empty()) return false;
  const VARIANT* v = a[0];
  while (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
  // The mask drops the by-reference flag, so a string passed by reference is a name too. A string
  // of digits is also looked up as a name, not used as an index.
  return (v->vt & VT_TYPEMASK) == VT_BSTR;
}

// Like the other Ret functions, this overwrites the variant without clearing it. That is right
// because Invoke passes a freshly initialised one.
HRESULT RetLong(VARIANT* r, LONG n) {
  r->vt = VT_I4;
  r->lVal = n;
  return S_OK;
}
HRESULT RetBool(VARIANT* r, bool b) {
  r->vt = VT_BOOL;
  // VARIANT_TRUE is -1 and not 1, so the bool is translated rather than copied.
  r->boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
HRESULT RetString(VARIANT* r, const std::wstring& s) {
  r->vt = VT_BSTR;
  // The new string belongs to the variant; whoever clears the variant frees it.
  r->bstrVal = SysAllocStringLen(s.c_str(), static_cast<UINT>(s.size()));
  return S_OK;
}
// Hands over the reference the caller holds, without AddRef. A new object starts with a count of
// 1, and clearing the variant gives that one back.
HRESULT RetObject(VARIANT* r, IDispatch* d) {
  r->vt = VT_DISPATCH;
  r->pdispVal = d;
  return S_OK;
}

// The IDispatch part common to all objects: reference counting, names to ids, and the frame around
// a call. A class adds its kind, its member list and Call.
class Obj : public IDispatch {
 public:
  virtual ~Obj() = default;
  HRESULT QueryInterface(REFIID, void** out) override {
    if (!out) return E_POINTER;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    // No type information is offered, so callers find members through GetIDsOfNames.
    if (count) *count = 0;
    return S_OK;
  }
  // A member's id is its place in Members() plus 1, found without regard to case: on a toolbar
  // collection both Count and count give 1. Reordering a member list therefore changes the ids
  // callers see. An unknown name does not stop the loop; the other names still get their ids.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    const std::vector<std::wstring>& members = Members();
    for (UINT i = 0; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      for (size_t k = 0; k < members.size(); ++k)
        if (names[i] && Same(members[k], names[i])) ids[i] = static_cast<DISPID>(k + 1);
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                 UINT*) override {
    const std::vector<std::wstring>& members = Members();
    // Checked before the fault hook, so the hook does not hear of an id outside the list. This
    // error is returned as it is, while a failure inside Call goes through the exception path
    // below.
    if (id < 1 || id > static_cast<DISPID>(members.size())) return DISP_E_MEMBERNOTFOUND;
    const std::wstring& name = members[static_cast<size_t>(id - 1)];
    HRESULT hr = S_OK;
    if (S().fault) hr = S().fault(Kind(), name);
    Args args;
    if (SUCCEEDED(hr) && params) {
      if (params->cArgs && !params->rgvarg) return E_POINTER;
      // DISPPARAMS holds arguments last first, so they are turned round. For Float(10, 20, 1)
      // rgvarg starts with 1, and args becomes 10, 20, 1. The pointers are good for the length of
      // this call.
      for (UINT i = params->cArgs; i > 0; --i) args.push_back(&params->rgvarg[i - 1]);
    }
    // Results are built in a local variant, because the caller may want none and its own must stay
    // untouched on failure.
    VARIANT out;
    VariantInit(&out);
    if (SUCCEEDED(hr)) hr = Call(name, flags, args, &out);
    // Any failure from the hook or from Call comes back as DISP_E_EXCEPTION, with the real code in
    // scode when the caller passed an EXCEPINFO.
    if (FAILED(hr)) {
      VariantClear(&out);
      if (excep) {
        *excep = EXCEPINFO{};
        excep->scode = hr;
        excep->bstrDescription = SysAllocString(_com_error(hr).ErrorMessage());
      }
      return DISP_E_EXCEPTION;
    }
    if (result) {
      // Frees what the caller's variant held, so it must be an initialised one. The plain copy
      // after it passes on ownership, and out is not cleared.
      VariantClear(result);
      *result = out;
    } else {
      // With no result wanted, a returned string or object is let go here. An Add called for its
      // effect drops the new object this way, while the toolbar itself stays.
      VariantClear(&out);
    }
    return S_OK;
  }

 protected:
  // Tells an assignment from a read, as both arrive with the same id.
  static bool Put(WORD flags) { return (flags & DISPATCH_PROPERTYPUT) != 0; }
  virtual const wchar_t* Kind() const = 0;
  virtual const std::vector<std::wstring>& Members() const = 0;
  // Gets the member as spelled in Members(), however the caller wrote it, so the classes compare
  // with a plain ==. An empty result means the member returns nothing.
  virtual HRESULT Call(const std::wstring& member, WORD flags, const Args& args, VARIANT* result) = 0;

 private:
  // Starts with the creator's reference, which RetObject passes on.
  ULONG refs_ = 1;
};

class ToolbarsObj;
class MenuGroupObj;

// A button known by its toolbar's id and its place there. The object stays with the place, not the
// button: after an insertion before it, it speaks of whatever button is there now.
class ToolbarItemObj : public Obj {
 public:
  ToolbarItemObj(int bar, int index) : bar_(bar), index_(index) {}
  const wchar_t* Kind() const override { return L"ToolbarItem"; }
  const std::vector<std::wstring>& Members() const override {
    static const std::vector<std::wstring> m = {L"Name", L"Macro", L"Index", L"Type", L"HelpString",
                                                 L"SetBitmaps", L"Delete", L"Parent"};
    return m;
  }
  HRESULT Call(const std::wstring& member, WORD flags, const Args& a, VARIANT* r) override;

 private:
  int bar_, index_;
};

// A toolbar known by its id alone. The object can outlive the toolbar; its calls then give E_FAIL.
class ToolbarObj : public Obj {
 public:
  explicit ToolbarObj(int id) : id_(id) {}
  const wchar_t* Kind() const override { return L"Toolbar"; }
  const std::vector<std::wstring>& Members() const override {
    static const std::vector<std::wstring> m = {L"Name",  L"Count",       L"Item",  L"Visible",
                                                 L"DockStatus", L"AddToolbarButton", L"AddSeparator",
                                                 L"Dock",  L"Float",       L"Delete", L"Parent"};
    return m;
  }
  HRESULT Call(const std::wstring& member, WORD flags, const Args& a, VARIANT* r) override;

 private:
  int id_;
};

// The toolbars of one group, gathered anew on each call, so Count and the indexes follow toolbars
// being added and deleted.
class ToolbarsObj : public Obj {
 public:
  explicit ToolbarsObj(std::wstring group) : group_(std::move(group)) {}
  const wchar_t* Kind() const override { return L"Toolbars"; }
  const std::vector<std::wstring>& Members() const override {
    static const std::vector<std::wstring> m = {L"Count", L"Item", L"Add", L"LargeButtons", L"Parent"};
    return m;
  }
  HRESULT Call(const std::wstring& member, WORD flags, const Args& a, VARIANT* r) override {
    std::vector<int> bars = GroupBars(group_);
    if (member == L"Count") return RetLong(r, static_cast<LONG>(bars.size()));
    if (member == L"LargeButtons") {
      if (!Put(flags)) return RetBool(r, tvx_toolbars_large_buttons());
      bool on = false;
      HRESULT hr = ArgBool(a, 0, &on);
      if (SUCCEEDED(hr)) tvx_toolbars_set_large_buttons(on);
      return hr;
    }
    if (member == L"Item") {
      if (IsName(a)) {
        std::wstring name;
        ArgString(a, 0, &name);
        for (int id : bars)
          if (Same(tvx_toolbar_info(id).name, name)) return RetObject(r, new ToolbarObj(id));
        return E_INVALIDARG;
      }
      LONG i = 0;
      HRESULT hr = ArgLong(a, 0, &i);
      if (FAILED(hr)) return hr;
      // Indexes start at 0: with three toolbars 0 to 2 are accepted, and 3 gives DISP_E_BADINDEX.
      if (i < 0 || i >= static_cast<LONG>(bars.size())) return DISP_E_BADINDEX;
      return RetObject(r, new ToolbarObj(bars[static_cast<size_t>(i)]));
    }
    if (member == L"Add") {
      std::wstring name;
      HRESULT hr = ArgString(a, 0, &name);
      if (FAILED(hr)) return hr;
      int id = tvx_toolbar_create(name, group_);
      if (!id) return E_INVALIDARG;
      return RetObject(r, new ToolbarObj(id));
    }
    if (member == L"Parent") return RetObject(r, NewGroup());
    return DISP_E_MEMBERNOTFOUND;
  }
  // Defined further down, after MenuGroupObj, since creating one needs the whole class.
  IDispatch* NewGroup() const;

 private:
  std::wstring group_;
};

class PopupMenuItemObj : public Obj {
 public:
  PopupMenuItemObj(HostMenu* menu, int index) : menu_(menu), index_(index) {}
  const wchar_t* Kind() const override { return L"PopupMenuItem"; }
  const std::vector<std::wstring>& Members() const override {
    static const std::vector<std::wstring> m = {L"Label", L"Index", L"Delete"};
    return m;
  }
  HRESULT Call(const std::wstring& member, WORD, const Args&, VARIANT* r) override {
    // Guards every member. It also catches the -1 that Delete leaves behind and an index past the
    // end after other entries were deleted.
    if (index_ < 0 || index_ >= static_cast<int>(menu_->labels.size())) return E_FAIL;
    if (member == L"Label") return RetString(r, menu_->labels[static_cast<size_t>(index_)]);
    if (member == L"Index") return RetLong(r, index_);
    if (member == L"Delete") {
      menu_->labels.erase(menu_->labels.begin() + index_);
      index_ = -1;
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  HostMenu* menu_;  // menus live until tvx_automation_reset
  int index_;
};

// A view of one menu in the shared state; it does not own the menu.
class PopupMenuObj : public Obj {
 public:
  explicit PopupMenuObj(HostMenu* menu) : menu_(menu) {}
  const wchar_t* Kind() const override { return L"PopupMenu"; }
  const std::vector<std::wstring>& Members() const override {
    static const std::vector<std::wstring> m = {L"Name", L"Count", L"Item", L"OnMenuBar"};
    return m;
  }
  HRESULT Call(const std::wstring& member, WORD, const Args& a, VARIANT* r) override {
    if (member == L"Name") return RetString(r, menu_->name);
    if (member == L"Count") return RetLong(r, static_cast<LONG>(menu_->labels.size()));
    if (member == L"OnMenuBar") return RetBool(r, menu_->onMenuBar);
    if (member == L"Item") {
      LONG i = 0;
      HRESULT hr = ArgLong(a, 0, &i);
      if (FAILED(hr)) return hr;
      if (i < 0 || i >= static_cast<LONG>(menu_->labels.size())) return DISP_E_BADINDEX;
      return RetObject(r, new PopupMenuItemObj(menu_, static_cast<int>(i)));
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // Points into the shared deque, so the object may be released after tvx_automation_reset but not
  // called.
  HostMenu* menu_;
};

class PopupMenusObj : public Obj {
 public:
  explicit PopupMenusObj(std::wstring group) : group_(std::move(group)) {}
  const wchar_t* Kind() const override { return L"PopupMenus"; }
  const std::vector<std::wstring>& Members() const override {
    static const std::vector<std::wstring> m = {L"Count", L"Item"};
    return m;
  }
  HRESULT Call(const std::wstring& member, WORD, const Args& a, VARIANT* r) override {
    std::vector<HostMenu*> menus = GroupMenus(group_);
    if (member == L"Count") return RetLong(r, static_cast<LONG>(menus.size()));
    if (member == L"Item") {
      if (IsName(a)) {
        std::wstring name;
        ArgString(a, 0, &name);
        for (HostMenu* m : menus)
          if (Same(m->name, name)) return RetObject(r, new PopupMenuObj(m));
        return E_INVALIDARG;
      }
      LONG i = 0;
      HRESULT hr = ArgLong(a, 0, &i);
      if (FAILED(hr)) return hr;
      if (i < 0 || i >= static_cast<LONG>(menus.size())) return DISP_E_BADINDEX;
      return RetObject(r, new PopupMenuObj(menus[static_cast<size_t>(i)]));
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  std::wstring group_;
};

// Holds nothing but the group's name; the collections it hands out look up their contents by that
// name.
class MenuGroupObj : public Obj {
 public:
  explicit MenuGroupObj(std::wstring name) : name_(std::move(name)) {}
  const wchar_t* Kind() const override { return L"MenuGroup"; }
  const std::vector<std::wstring>& Members() const override {
    static const std::vector<std::wstring> m = {L"Name", L"Toolbars", L"Menus", L"Save"};
    return m;
  }
  HRESULT Call(const std::wstring& member, WORD, const Args& a, VARIANT* r) override {
    if (member == L"Name") return RetString(r, name_);
    if (member == L"Toolbars") return RetObject(r, new ToolbarsObj(name_));
    if (member == L"Menus") return RetObject(r, new PopupMenusObj(name_));
    if (member == L"Save") {
      LONG type = 0;
      HRESULT hr = ArgLong(a, 0, &type);
      if (FAILED(hr)) return hr;
      // Recorded before the profile is saved. The type is noted as given, without a range check; a
      // missing or unreadable one fails above and records nothing.
      S().saves.push_back(name_ + L":" + std::to_wstring(type));
      tvx_toolbars_save_profile();
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  std::wstring name_;
};

IDispatch* ToolbarsObj::NewGroup() const {
  return new MenuGroupObj(group_);
}

class MenuGroupsObj : public Obj {
 public:
  const wchar_t* Kind() const override { return L"MenuGroups"; }
  const std::vector<std::wstring>& Members() const override {
    static const std::vector<std::wstring> m = {L"Count", L"Item"};
    return m;
  }
  HRESULT Call(const std::wstring& member, WORD, const Args& a, VARIANT* r) override {
    std::vector<std::wstring> groups = Groups();
    if (member == L"Count") return RetLong(r, static_cast<LONG>(groups.size()));
    if (member == L"Item") {
      if (IsName(a)) {
        std::wstring name;
        ArgString(a, 0, &name);
        for (const std::wstring& g : groups)
          if (Same(g, name)) return RetObject(r, new MenuGroupObj(g));
        return E_INVALIDARG;
      }
      LONG i = 0;
      HRESULT hr = ArgLong(a, 0, &i);
      if (FAILED(hr)) return hr;
      if (i < 0 || i >= static_cast<LONG>(groups.size())) return DISP_E_BADINDEX;
      return RetObject(r, new MenuGroupObj(groups[static_cast<size_t>(i)]));
    }
    return DISP_E_MEMBERNOTFOUND;
  }
};

// Members by dispatch id: the named ones at their places, the places between them unnamed (no name
// finds them, a call by id gives DISP_E_MEMBERNOTFOUND).
std::vector<std::wstring> Placed(size_t count, std::initializer_list<std::pair<size_t, const wchar_t*>> named) {
  std::vector<std::wstring> m(count);
  // Ids count from 1 and the vector from 0, so AuditInfo with id 43 goes to slot 42. Ids must lie
  // between 1 and count, as nothing checks them here.
  for (const auto& [id, name] : named) m[id - 1] = name;
  return m;
}

// Looks for the pointer among the open documents and compares addresses without reading through
// doc, so it may be asked about a document that is gone. The iterator belongs to this function,
// and without one the answer is false.
bool IsOpenDocument(AcApDocument* doc) {
  bool found = false;
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  for (; it && !it->done() && !found; it->step()) found = it->document() == doc;
  delete it;
  return found;
}

// A document, as the application's ActiveDocument hands it out.
class DocumentObj : public Obj {
 public:
  explicit DocumentObj(AcApDocument* doc) : doc_(doc) {}
  const wchar_t* Kind() const override { return L"Document"; }
  const std::vector<std::wstring>& Members() const override {
    static const std::vector<std::wstring> m = Placed(58, {{1, L"Name"}, {43, L"AuditInfo"}, {58, L"Close"}});
    return m;
  }
  HRESULT Call(const std::wstring& member, WORD, const Args& a, VARIANT* r) override {
    // Must come before any use of doc_, which may have been closed since this object was made.
    // After a Close the object answers every call with E_FAIL.
    if (!IsOpenDocument(doc_)) return E_FAIL;
    if (member == L"Name") return RetString(r, doc_->docTitle());
    if (member == L"AuditInfo") {
      bool fix = false;
      HRESULT hr = ArgBool(a, 0, &fix);
      // The audit is noted, not carried out here.
      if (SUCCEEDED(hr)) S().audits.push_back(std::wstring(doc_->docTitle()) + (fix ? L":fix" : L":report"));
      return hr;
    }
    if (member == L"Close") {
      // Both arguments may be left out; saving the changes is not offered.
      bool save = false;
      // An optional argument left out arrives as VT_ERROR or VT_EMPTY and counts as false, where a
      // conversion would fail or guess.
      if (!a.empty() && a[0]->vt != VT_ERROR && a[0]->vt != VT_EMPTY) {
        HRESULT hr = ArgBool(a, 0, &save);
        if (FAILED(hr)) return hr;
      }
      // Refused before the document is unlocked, so a caller that asked for saving still has it
      // open and unchanged.
      if (save) return E_NOTIMPL;
      acDocManager->unlockDocument(doc_);
      return acDocManager->closeDocument(doc_) == Acad::eOk ? S_OK : E_FAIL;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // Not owned; used only after IsOpenDocument has found it.
  AcApDocument* doc_;
};

class ApplicationObj : public Obj {
 public:
  const wchar_t* Kind() const override { return L"Application"; }
  const std::vector<std::wstring>& Members() const override {
    // The ids are fixed by number here, so callers that use 24 for Update without asking for the
    // name are served. The places from 6 to 23 are unnamed.
    static const std::vector<std::wstring> m = Placed(24, {{1, L"Visible"},
                                                           {2, L"WindowState"},
                                                           {3, L"MenuGroups"},
                                                           {4, L"Idle"},
                                                           {5, L"ActiveDocument"},
                                                           {24, L"Update"}});
    return m;
  }
  HRESULT Call(const std::wstring& member, WORD flags, const Args& a, VARIANT* r) override {
    if (member == L"Visible") {
      if (!Put(flags)) return RetBool(r, S().visible);
      bool on = false;
      HRESULT hr = ArgBool(a, 0, &on);
      if (SUCCEEDED(hr)) S().visible = on;
      return hr;
    }
    if (member == L"WindowState") {
      if (!Put(flags)) return RetLong(r, S().windowState);
      LONG n = 0;
      HRESULT hr = ArgLong(a, 0, &n);
      if (FAILED(hr)) return hr;
      // Anything but 1, 2 or 3 is refused, and the old state stays.
      if (n < 1 || n > 3) return E_INVALIDARG;
      S().windowState = static_cast<int>(n);
      return S_OK;
    }
    if (member == L"MenuGroups") return RetObject(r, new MenuGroupsObj);
    if (member == L"ActiveDocument") {
      AcApDocument* doc = acDocManager ? acDocManager->mdiActiveDocument() : nullptr;
      if (!doc) return E_FAIL;
      return RetObject(r, new DocumentObj(doc));
    }
    if (member == L"Update") {
      ++S().updates;
      return S_OK;
    }
    if (member == L"Idle") {
      LONG n = 0;
      HRESULT hr = ArgLong(a, 0, &n);
      if (SUCCEEDED(hr)) S().idleCalls.push_back(n);
      return hr;
    }
    return DISP_E_MEMBERNOTFOUND;
  }
  // The one application object is never deleted.
  ULONG Release() override { return 1; }
};

HRESULT ToolbarObj::Call(const std::wstring& member, WORD flags, const Args& a, VARIANT* r) {
  // A copy taken at the start of the call. Changes made below go through the tvx_toolbar functions
  // by id and do not show in it.
  TvxToolbarInfo info = tvx_toolbar_info(id_);
  if (!info.id) return E_FAIL;
  if (member == L"Name") return RetString(r, info.name);
  if (member == L"Count") return RetLong(r, static_cast<LONG>(info.items.size()));
  if (member == L"Visible") {
    if (!Put(flags)) return RetBool(r, info.visible);
    bool on = false;
    HRESULT hr = ArgBool(a, 0, &on);
    if (SUCCEEDED(hr)) tvx_toolbar_show(id_, on);
    return hr;
  }
  if (member == L"DockStatus") return RetLong(r, static_cast<LONG>(info.dock));
  if (member == L"Item") {
    LONG i = 0;
    HRESULT hr = ArgLong(a, 0, &i);
    if (FAILED(hr)) return hr;
    if (i < 0 || i >= static_cast<LONG>(info.items.size())) return DISP_E_BADINDEX;
    return RetObject(r, new ToolbarItemObj(id_, static_cast<int>(i)));
  }
  if (member == L"AddToolbarButton" || member == L"AddSeparator") {
    LONG index = 0;
    HRESULT hr = ArgLong(a, 0, &index);
    if (FAILED(hr)) return hr;
    TvxToolbarItem item;
    if (member == L"AddSeparator") {
      item.separator = true;
    } else {
      if (FAILED(hr = ArgString(a, 1, &item.name)) || FAILED(hr = ArgString(a, 2, &item.help)) ||
          FAILED(hr = ArgString(a, 3, &item.macro)))
        return hr;
      // The fifth argument may be left out and the item's own default then stands; the name, help
      // text and macro before it are required.
      if (a.size() > 4 && FAILED(hr = ArgBool(a, 4, &item.flyout))) return hr;
    }
    // An index outside the toolbar means the end. With 4 items, -1 and 9 both become 4, while 2
    // inserts before the third item. The returned object gets this corrected place.
    int at = index < 0 || index > static_cast<LONG>(info.items.size()) ? static_cast<int>(info.items.size())
                                                                         : static_cast<int>(index);
    if (!tvx_toolbar_add_item(id_, at, item)) return E_FAIL;
    return RetObject(r, new ToolbarItemObj(id_, at));
  }
  if (member == L"Dock") {
    LONG side = 0;
    HRESULT hr = ArgLong(a, 0, &side);
    if (FAILED(hr)) return hr;
    // Keeps the cast below to the four values 0 to 3.
    if (side < 0 || side > 3) return E_INVALIDARG;
    tvx_toolbar_dock(id_, static_cast<TvxToolbarDock>(side));
    return S_OK;
  }
  if (member == L"Float") {
    LONG top = 0, left = 0, rows = 1;
    HRESULT hr;
    // The order is top, left, rows, and all three must be given: a missing one fails the call
    // before the toolbar is touched.
    if (FAILED(hr = ArgLong(a, 0, &top)) || FAILED(hr = ArgLong(a, 1, &left)) || FAILED(hr = ArgLong(a, 2, &rows)))
      return hr;
    tvx_toolbar_float(id_, static_cast<int>(top), static_cast<int>(left), static_cast<int>(rows));
    return S_OK;
  }
  if (member == L"Delete") {
    tvx_toolbar_delete(id_);
    return S_OK;
  }
  if (member == L"Parent") return RetObject(r, new ToolbarsObj(info.group));
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT ToolbarItemObj::Call(const std::wstring& member, WORD, const Args& a, VARIANT* r) {
  TvxToolbarInfo info = tvx_toolbar_info(bar_);
  // Both the toolbar and the place are checked on each call, since either may have gone since the
  // object was made.
  if (!info.id || index_ < 0 || index_ >= static_cast<int>(info.items.size())) return E_FAIL;
  TvxToolbarItem item = info.items[static_cast<size_t>(index_)];
  if (member == L"Name") return RetString(r, item.name);
  if (member == L"Macro") return RetString(r, item.macro);
  if (member == L"HelpString") return RetString(r, item.help);
  if (member == L"Index") return RetLong(r, index_);
  if (member == L"Type") return RetLong(r, item.separator ? 1 : 0);
  if (member == L"SetBitmaps") {
    HRESULT hr;
    // Only the copy changes here. The whole item is then written back, so its name, macro and
    // other fields are kept, and a bad second argument leaves the toolbar as it was.
    if (FAILED(hr = ArgString(a, 0, &item.smallBitmap)) || FAILED(hr = ArgString(a, 1, &item.largeBitmap)))
      return hr;
    tvx_toolbar_set_item(bar_, index_, item);
    return S_OK;
  }
  if (member == L"Delete") {
    tvx_toolbar_delete_item(bar_, index_);
    // The next button moves into the freed place; without this the object would go on as that
    // button.
    index_ = -1;
    return S_OK;
  }
  if (member == L"Parent") return RetObject(r, new ToolbarObj(bar_));
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace

// The same object on each call, whatever the argument, and with no reference added. Its Release
// never deletes, so callers may release it as often as they like.
IDispatch* acedGetIDispatch(bool) {
  static ApplicationObj* app = new ApplicationObj;
  return app;
}

void tvx_automation_set_fault(TvxAutomationFault fault) {
  S().fault = std::move(fault);
}

std::vector<std::wstring> tvx_automation_saves() {
  return S().saves;
}

std::vector<long> tvx_automation_idle_calls() {
  return S().idleCalls;
}

std::vector<std::wstring> tvx_automation_audits() {
  return S().audits;
}

int tvx_automation_updates() {
  return S().updates;
}

// Adds at the end, which keeps pointers held by existing menu objects valid.
void tvx_host_menu_add(const std::wstring& group, const std::wstring& name, bool onMenuBar,
                       const std::vector<std::wstring>& labels) {
  S().menus.push_back(HostMenu{group, name, onMenuBar, labels});
}

// A copy of the first matching menu's labels. An empty result means either no such menu or a menu
// without entries.
std::vector<std::wstring> tvx_host_menu_labels(const std::wstring& group, const std::wstring& name) {
  for (const HostMenu& m : S().menus)
    if (Same(m.group, group) && Same(m.name, name)) return m.labels;
  return {};
}

void tvx_automation_reset() {
  State& s = S();
  s.visible = true;
  s.windowState = 1;
  s.fault = nullptr;
  s.saves.clear();
  s.idleCalls.clear();
  // Ends the life of every menu, and with it the use of menu and entry objects still held by
  // callers.
  s.menus.clear();
  s.audits.clear();
  s.updates = 0;
}
