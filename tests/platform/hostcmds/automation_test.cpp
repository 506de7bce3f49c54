// The host's automation object over its toolbar manager, called late-bound as the GUI modules do:
// names resolved with GetIDsOfNames, arguments in reverse order, errors raised as exceptions.
#include "hostcmds_fixture.h"
#include "mfc/host_automation.h"
#include "mfc/mfc.h"

using hctest::HostCmdTest;

namespace {

// Owns one VARIANT: the destructor clears it, which frees a held BSTR or releases a held object.
// Copying is deleted because a bitwise copy would make two owners free the same string. The value
// constructors delegate to the default one, so VariantInit has run before a type is set.
struct Var {
  VARIANT v;
  Var() { VariantInit(&v); }
  explicit Var(int n) : Var() {
    v.vt = VT_I4;
    v.lVal = n;
  }
  explicit Var(const wchar_t* s) : Var() {
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(s);
  }
  Var(const Var&) = delete;
  ~Var() { VariantClear(&v); }
};

// The result, or the raised code in *error.
HRESULT Invoke(IDispatch* d, const wchar_t* member, WORD flags, std::vector<VARIANT> args, VARIANT* out) {
  DISPID id = 0;
  LPOLESTR name = const_cast<LPOLESTR>(member);
  HRESULT hr = d->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id);
  // An unknown name ends here, before the object is invoked. That is why a deleted toolbar still
  // gives DISP_E_UNKNOWNNAME for a bad member but E_FAIL for a real one.
  if (FAILED(hr)) return hr;
  // DISPPARAMS holds the last argument first. Callers write them in natural order: (0, "a", "", "
  // ") is passed on as " ", "", "a", 0.
  std::reverse(args.begin(), args.end());
  DISPPARAMS p{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()), 0};
  EXCEPINFO ex{};
  hr = d->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, &p, out, &ex, nullptr);
  // `ex` starts zeroed and SysFreeString accepts null, so this also holds for calls that raised
  // nothing.
  SysFreeString(ex.bstrDescription);
  // A raised error is unwrapped to its scode, so tests compare one code whether the member raised
  // it or returned it.
  return hr == DISP_E_EXCEPTION ? ex.scode : hr;
}

class AutomationTest : public HostCmdTest {
 protected:
  void SetUp() override {
    HostCmdTest::SetUp();
    tvx_toolbars_reset();
    tvx_automation_reset();
  }
  void TearDown() override {
    tvx_automation_reset();
    tvx_toolbars_reset();
  }
  // A call that must succeed.
  static Var* Get(IDispatch* d, const wchar_t* member, std::vector<VARIANT> args = {}) {
    // The caller owns the returned Var; the helpers below put it straight into a unique_ptr. Both
    // flags are passed so that one helper serves methods such as Add and properties such as Count.
    auto* r = new Var;
    HRESULT hr = Invoke(d, member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(args), &r->v);
    EXPECT_EQ(hr, S_OK) << tvx_to_utf8(member);
    return r;
  }
  static IDispatch* Obj(IDispatch* d, const wchar_t* member, std::vector<VARIANT> args = {}) {
    std::unique_ptr<Var> r(Get(d, member, std::move(args)));
    if (r->v.vt != VT_DISPATCH) return nullptr;
    IDispatch* out = r->v.pdispVal;
    // Takes the reference away from the Var, whose destructor would otherwise release the object
    // on return. From here `holds_` owns it until ReleaseAll.
    r->v.vt = VT_EMPTY;
    holds_.push_back(out);
    return out;
  }
  static long Long(IDispatch* d, const wchar_t* member) {
    std::unique_ptr<Var> r(Get(d, member));
    // Converting lets one helper read numbers and booleans alike. A VT_BOOL holding VARIANT_TRUE
    // becomes -1, hence the -1 expected of members that are on.
    Var n;
    EXPECT_EQ(VariantChangeType(&n.v, &r->v, 0, VT_I4), S_OK);
    return n.v.lVal;
  }
  static std::wstring Text(IDispatch* d, const wchar_t* member) {
    std::unique_ptr<Var> r(Get(d, member));
    return r->v.vt == VT_BSTR ? r->v.bstrVal : L"<not text>";
  }
  // The value is passed by bitwise copy and never cleared here, so it must own nothing or be
  // borrowed, as the results of I4, Bool and Str are.
  static HRESULT Put(IDispatch* d, const wchar_t* member, VARIANT value) {
    return Invoke(d, member, DISPATCH_PROPERTYPUT, {value}, nullptr);
  }
  static VARIANT I4(int n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
  }
  static VARIANT Bool(bool b) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
  }
  // Borrowed: the strings live in `keep`.
  static VARIANT Str(const wchar_t* s) {
    // Static, so the strings outlast every call that borrows them. The result shares its BSTR with
    // the kept Var and must not be cleared by the caller. Var can be neither copied nor moved, so
    // the vector holds pointers to it.
    static std::vector<std::unique_ptr<Var>> keep;
    keep.push_back(std::make_unique<Var>(s));
    return keep.back()->v;
  }
  static IDispatch* Group(const wchar_t* name) { return Obj(Obj(App(), L"MenuGroups"), L"Item", {Str(name)}); }
  // Passing false asks for the pointer without an added reference, so it is not put in `holds_`
  // and must not be released.
  static IDispatch* App() { return acedGetIDispatch(false); }

  static inline std::vector<IDispatch*> holds_;
  // Goes last in a test: pointers obtained through Obj must not be used after it.
  static void ReleaseAll() {
    for (IDispatch* d : holds_) d->Release();
    holds_.clear();
  }
};

}  // namespace

TEST_F(AutomationTest, TheDefaultGroupAlwaysExistsAndToolbarsAreAddedFoundAndDeleted) {
  IDispatch* groups = Obj(App(), L"MenuGroups");
  EXPECT_EQ(Long(groups, L"Count"), 1);
  EXPECT_EQ(Text(Obj(groups, L"Item", {I4(0)}), L"Name"), L"ACAD");

  // Naming a group that is not there yet brings it into being, so the count rises from 1 to 2.
  tvx_toolbar_create(L"x", L"TX_TB");
  EXPECT_EQ(Long(groups, L"Count"), 2);  // "ACAD" first while it holds no toolbar
  EXPECT_EQ(Text(Obj(groups, L"Item", {I4(1)}), L"Name"), L"TX_TB");

  IDispatch* bars = Obj(Group(L"ACAD"), L"Toolbars");
  IDispatch* bar = Obj(bars, L"Add", {Str(L"作図補助")});
  ASSERT_NE(bar, nullptr);
  // A second toolbar of the same name in the group is refused, and the count below stays at 1.
  EXPECT_EQ(Invoke(bars, L"Add", DISPATCH_METHOD, {Str(L"作図補助")}, nullptr), E_INVALIDARG);
  EXPECT_EQ(Long(bars, L"Count"), 1);
  EXPECT_EQ(Text(Obj(bars, L"Item", {I4(0)}), L"Name"), L"作図補助");
  EXPECT_EQ(Text(Obj(bars, L"Item", {Str(L"作図補助")}), L"Name"), L"作図補助");
  // Indexes start at 0, so with one toolbar 1 is already past the end.
  EXPECT_EQ(Invoke(bars, L"Item", DISPATCH_METHOD, {I4(1)}, nullptr), DISP_E_BADINDEX);
  // The toolbar's parent's parent is its menu group.
  EXPECT_EQ(Text(Obj(Obj(bar, L"Parent"), L"Parent"), L"Name"), L"ACAD");
  EXPECT_EQ(Invoke(bar, L"Delete", DISPATCH_METHOD, {}, nullptr), S_OK);
  EXPECT_EQ(Long(bars, L"Count"), 0);
  // `bar` is still referenced, so the object itself is alive; only the toolbar behind it is gone.
  EXPECT_EQ(Invoke(bar, L"Name", DISPATCH_PROPERTYGET, {}, nullptr), E_FAIL);  // deleted under it
  EXPECT_EQ(Invoke(bar, L"NoSuchMember", DISPATCH_PROPERTYGET, {}, nullptr), DISP_E_UNKNOWNNAME);
  ReleaseAll();
}

TEST_F(AutomationTest, ItemsGiveTheToolbarItsLengthAndDockStatusFollowsTheSide) {
  IDispatch* bars = Obj(Group(L"ACAD"), L"Toolbars");
  IDispatch* bar = Obj(bars, L"Add", {Str(L"尺度")});
  // The container window exists only while the toolbar is visible, so this must come before the
  // width checks. Hiding it at the end takes the container away again.
  ASSERT_EQ(Put(bar, L"Visible", Bool(true)), S_OK);
  int id = tvx_toolbar_find(L"尺度");
  ASSERT_NE(tvx_toolbar_container(id), nullptr);
  IDispatch* b1 = Obj(bar, L"AddToolbarButton", {I4(0), Str(L"dmy1"), Str(L""), Str(L" ")});
  Obj(bar, L"AddToolbarButton", {I4(99), Str(L" "), Str(L""), Str(L" "), Bool(false)});  // past the end: appended
  // Inserted at 1, the separator lands between the two buttons. The width is then 22 + 6 + 22 =
  // 50, and the second button moves to index 2.
  Obj(bar, L"AddSeparator", {I4(1)});
  EXPECT_EQ(Long(bar, L"Count"), 3);
  RECT rc{};
  GetClientRect(tvx_toolbar_container(id), &rc);
  EXPECT_EQ(rc.right, 22 + 6 + 22);
  EXPECT_EQ(Invoke(b1, L"SetBitmaps", DISPATCH_METHOD, {Str(L"tb_spc.bmp"), Str(L"tb_spc.bmp")}, nullptr), S_OK);
  EXPECT_EQ(tvx_toolbar_info(id).items[0].smallBitmap, L"tb_spc.bmp");
  EXPECT_EQ(Text(Obj(bar, L"Item", {I4(2)}), L"Name"), L" ");
  // Index 1 is the separator; without its 6 the two buttons leave 44.
  EXPECT_EQ(Invoke(Obj(bar, L"Item", {I4(1)}), L"Delete", DISPATCH_METHOD, {}, nullptr), S_OK);
  GetClientRect(tvx_toolbar_container(id), &rc);
  EXPECT_EQ(rc.right, 44);

  const struct {
    int side;
    long status;
  } kSides[] = {{3, 3}, {1, 1}, {2, 2}, {0, 0}};
  for (const auto& c : kSides) {
    ASSERT_EQ(Invoke(bar, L"Dock", DISPATCH_METHOD, {I4(c.side)}, nullptr), S_OK);
    EXPECT_EQ(Long(bar, L"DockStatus"), c.status) << c.side;
  }
  ASSERT_EQ(Invoke(bar, L"Float", DISPATCH_METHOD, {I4(200), I4(300), I4(1)}, nullptr), S_OK);
  EXPECT_EQ(Long(bar, L"DockStatus"), 4);
  // 300 was the second argument, so the left edge is not the first one Float takes.
  EXPECT_EQ(tvx_toolbar_info(id).floatLeft, 300);
  ASSERT_EQ(Put(bar, L"Visible", Bool(false)), S_OK);
  EXPECT_EQ(tvx_toolbar_container(id), nullptr);

  ASSERT_EQ(Put(bars, L"LargeButtons", Bool(true)), S_OK);
  EXPECT_TRUE(tvx_toolbars_large_buttons());
  tvx_toolbars_set_large_buttons(false);
  ReleaseAll();
}

TEST_F(AutomationTest, ApplicationStateMenusSavesAndTheFaultSwitch) {
  EXPECT_EQ(Long(App(), L"Visible"), -1);
  ASSERT_EQ(Put(App(), L"Visible", Bool(false)), S_OK);
  EXPECT_EQ(Long(App(), L"Visible"), 0);
  ASSERT_EQ(Put(App(), L"WindowState", I4(2)), S_OK);
  EXPECT_EQ(Long(App(), L"WindowState"), 2);
  EXPECT_EQ(Put(App(), L"WindowState", I4(7)), E_INVALIDARG);
  // Idle is only logged, and a text count is refused without a log entry.
  EXPECT_EQ(Invoke(App(), L"Idle", DISPATCH_METHOD, {I4(0)}, nullptr), S_OK);
  EXPECT_EQ(Invoke(App(), L"Idle", DISPATCH_METHOD, {Str(L"x")}, nullptr), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(tvx_automation_idle_calls(), std::vector<long>{0});

  tvx_host_menu_add(L"ACAD", L"ファイル", true, {L"開く", L"直前のTolvexｺﾏﾝﾄﾞ", L"閉じる"});
  IDispatch* menu = Obj(Obj(Group(L"ACAD"), L"Menus"), L"Item", {I4(0)});
  EXPECT_EQ(Long(menu, L"OnMenuBar"), -1);
  EXPECT_EQ(Text(Obj(menu, L"Item", {I4(1)}), L"Label"), L"直前のTolvexｺﾏﾝﾄﾞ");
  // The item is fetched anew by index; deleting the middle one of three must leave its neighbours
  // in order.
  EXPECT_EQ(Invoke(Obj(menu, L"Item", {I4(1)}), L"Delete", DISPATCH_METHOD, {}, nullptr), S_OK);
  EXPECT_EQ(tvx_host_menu_labels(L"ACAD", L"ファイル"), (std::vector<std::wstring>{L"開く", L"閉じる"}));

  IDispatch* group = Group(L"ACAD");
  EXPECT_EQ(Invoke(group, L"Save", DISPATCH_METHOD, {I4(0)}, nullptr), S_OK);
  EXPECT_EQ(Invoke(group, L"Save", DISPATCH_METHOD, {I4(1)}, nullptr), S_OK);
  EXPECT_EQ(tvx_automation_saves(), (std::vector<std::wstring>{L"ACAD:0", L"ACAD:1"}));

  // Every AddToolbarButton raises; nothing is added and the other members still answer.
  IDispatch* bar = Obj(Obj(group, L"Toolbars"), L"Add", {Str(L"線種")});
  // The hook sees the object kind and member name of a call. S_OK lets the call go on, so Count
  // still answers below.
  tvx_automation_set_fault([](const std::wstring& kind, const std::wstring& member) {
    return kind == L"Toolbar" && member == L"AddToolbarButton" ? E_FAIL : S_OK;
  });
  EXPECT_EQ(Invoke(bar, L"AddToolbarButton", DISPATCH_METHOD, {I4(0), Str(L"a"), Str(L""), Str(L" ")}, nullptr),
            E_FAIL);
  EXPECT_EQ(Long(bar, L"Count"), 0);
  tvx_automation_set_fault(nullptr);
  // The same call now succeeds, which shows that the hook alone made it fail.
  EXPECT_EQ(Invoke(bar, L"AddToolbarButton", DISPATCH_METHOD, {I4(0), Str(L"a"), Str(L""), Str(L" ")}, nullptr),
            S_OK);
  ReleaseAll();
}

// The members the modules call by dispatch id: the active document (5) with its audit (43) and
// close (58), and the application's update (24). The places between them hold nothing.
TEST_F(AutomationTest, DocumentMembersByDispatchId) {
  // Skips GetIDsOfNames, so the numeric ids themselves are under test. Argument order and raised
  // codes are handled as in Invoke.
  auto byId = [](IDispatch* d, DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* out) {
    std::reverse(args.begin(), args.end());
    DISPPARAMS p{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    EXCEPINFO ex{};
    HRESULT hr = d->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, &p, out, &ex, nullptr);
    SysFreeString(ex.bstrDescription);
    return hr == DISP_E_EXCEPTION ? ex.scode : hr;
  };
  AcApDocument* first = acDocManager->curDocument();
  // The new document becomes the active one while the first stays open. That tells the two apart
  // by title and leaves one to fall back on after the close.
  ASSERT_NE(tvx_doc_new(), nullptr);
  AcApDocument* second = acDocManager->mdiActiveDocument();
  ASSERT_NE(second, first);
  // Holds its own reference and releases it when the test ends, so nothing goes into `holds_` and
  // no ReleaseAll is needed.
  Var doc;
  ASSERT_EQ(byId(App(), 5, DISPATCH_PROPERTYGET, {}, &doc.v), S_OK);
  ASSERT_EQ(doc.v.vt, VT_DISPATCH);
  EXPECT_EQ(Text(doc.v.pdispVal, L"Name"), std::wstring(second->docTitle()));
  EXPECT_EQ(byId(doc.v.pdispVal, 43, DISPATCH_METHOD, {Bool(true)}, nullptr), S_OK);
  // The argument true is recorded as ":fix" after the document's title.
  EXPECT_EQ(tvx_automation_audits(), std::vector<std::wstring>{std::wstring(second->docTitle()) + L":fix"});
  EXPECT_EQ(byId(doc.v.pdispVal, 42, DISPATCH_METHOD, {}, nullptr), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(byId(App(), 24, DISPATCH_METHOD, {}, nullptr), S_OK);
  EXPECT_EQ(tvx_automation_updates(), 1);
  EXPECT_EQ(byId(App(), 23, DISPATCH_METHOD, {}, nullptr), DISP_E_MEMBERNOTFOUND);
  // Saving on close is not offered; closing without saving ends the document.
  EXPECT_EQ(byId(doc.v.pdispVal, 58, DISPATCH_METHOD, {Bool(true)}, nullptr), E_NOTIMPL);
  EXPECT_EQ(byId(doc.v.pdispVal, 58, DISPATCH_METHOD, {Bool(false), Str(L"")}, nullptr), S_OK);
  EXPECT_EQ(acDocManager->mdiActiveDocument(), first);
  // The object of a closed document answers nothing more.
  EXPECT_EQ(byId(doc.v.pdispVal, 43, DISPATCH_METHOD, {Bool(true)}, nullptr), E_FAIL);
}
