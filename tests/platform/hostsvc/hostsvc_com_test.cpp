// Automation servers by ProgID: lookup, class factory of a local server, instance, names and
// calls over the fake-server registry, each step made to fail in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostsvc_fixture.h"
#include "win/com.h"
#include "win/win.h"

namespace {

// A drawing-management fake: OvwFile(database, path, id) records its arguments in call order,
// Result answers a scripted text.
IDispatch* NewDrawingManager(std::vector<std::wstring>* calls) {
  auto* o = new TvxDispatchObject();
  // The lambda keeps the bare pointer, so the vector has to outlive the object. In the fixture
  // below it is the member calls_.
  o->AddMember(L"OvwFile", [calls](WORD, const std::vector<VARIANT>& args, VARIANT*) {
    // The handler sees its arguments in declared order, with the integer last, although Run fills
    // the dispatch array the other way round. A wrong count or type is refused before anything is
    // recorded.
    if (args.size() != 3 || args[0].vt != VT_BSTR || args[1].vt != VT_BSTR || args[2].vt != VT_I4)
      return DISP_E_TYPEMISMATCH;
    calls->push_back(std::wstring(args[0].bstrVal) + L"|" + args[1].bstrVal + L"|" + std::to_wstring(args[2].lVal));
    return S_OK;
  });
  o->AddMember(L"Result", [](WORD flags, const std::vector<VARIANT>&, VARIANT* result) {
    // flags is a bit mask, so the property-get bit is tested with & and not by equality. A plain
    // method call on Result is answered as an unknown member.
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    result->vt = VT_BSTR;
    // The string passes to the caller with the VARIANT. Run releases it with VariantClear.
    result->bstrVal = SysAllocString(L"C:\\dwg\\A-001.dwg");
    return S_OK;
  });
  return o;
}

// The server registry outlives a single test, so it is reset before and after each one. Otherwise
// a registered server or an injected failure would carry over into the next test.
class Automation : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_com_reset();
    // Each call of the lambda builds a new object, but they share calls_, so the record covers the
    // instances made during one test.
    tvx_com_register_server(L"Dornel.DrnLS2019", [this] { return NewDrawingManager(&calls_); });
  }
  void TearDown() override { tvx_com_reset(); }

  // The module's steps: 1 class, 2 factory, 3 instance, 4 name, 5 call, 6 Result; the failing step
  // (0: none) and the outcome.
  int Run(std::wstring* result) {
    CLSID clsid;
    // The ProgID is written in lower case on purpose, since the lookup has to ignore case.
    if (FAILED(CLSIDFromProgID(L"dornel.drnls2019", &clsid))) return 1;
    IClassFactory* factory = nullptr;
    if (FAILED(CoGetClassObject(clsid, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                                reinterpret_cast<void**>(&factory))))
      return 2;
    IDispatch* app = nullptr;
    HRESULT hr = factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&app));
    // The factory is released before hr is looked at, so it is given back on the failing path as
    // well.
    factory->Release();
    if (FAILED(hr)) return 3;
    // From here on a failure is stored and not returned, because app has to reach its Release at
    // the end.
    int failed = 0;
    OLECHAR* name = const_cast<OLECHAR*>(L"OvwFile");
    DISPID id = 0;
    if (FAILED(app->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id))) failed = 4;
    if (!failed) {
      VARIANT args[3];
      args[0].vt = VT_I4;
      args[0].lVal = 17;
      args[1].vt = VT_BSTR;
      args[1].bstrVal = SysAllocString(L"C:\\dwg\\A-001.dwg");
      args[2].vt = VT_BSTR;
      args[2].bstrVal = SysAllocString(L"ZUMEN.MDB");
      // Three arguments and no named ones. The count must match the array, since the handler
      // refuses anything but three.
      DISPPARAMS params{args, nullptr, 3, 0};
      EXCEPINFO excep{};
      if (app->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params, nullptr, &excep, nullptr) !=
          S_OK)
        failed = 5;
      // Invoke leaves the arguments with the caller, so both strings are freed whether the call
      // succeeded or not. args[0] is a plain integer and needs no freeing.
      SysFreeString(args[1].bstrVal);
      SysFreeString(args[2].bstrVal);
    }
    OLECHAR* resultName = const_cast<OLECHAR*>(L"result");
    // This part leaves `failed` alone: if Result can't be read, *result stays empty, which is why
    // the first test checks the text as well as the step. The name is again in another case than
    // the registered one.
    if (!failed && SUCCEEDED(app->GetIDsOfNames(IID_NULL, &resultName, 1, LOCALE_SYSTEM_DEFAULT, &id))) {
      DISPPARAMS none{nullptr, nullptr, 0, 0};
      VARIANT v;
      // Initialised first so that VariantClear below has a valid VARIANT to work on even when
      // Invoke fails and writes nothing.
      VariantInit(&v);
      if (SUCCEEDED(app->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, &v, nullptr,
                                nullptr)) &&
          v.vt == VT_BSTR)
        *result = v.bstrVal;
      VariantClear(&v);
    }
    app->Release();
    return failed;
  }
  std::vector<std::wstring> calls_;
};

TEST_F(Automation, AServerIsCreatedByItsProgIdAndCalledLateBound) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  std::wstring result;
  EXPECT_EQ(Run(&result), 0);
  EXPECT_EQ(result, L"C:\\dwg\\A-001.dwg");
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0], L"ZUMEN.MDB|C:\\dwg\\A-001.dwg|17");  // the dispatch array holds them last first
  CoUninitialize();
}

TEST_F(Automation, EachStepCanBeMadeToFail) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  // The order must match the step numbers of Run: steps[2], kCreateInstance, is expected to give
  // 3, hence i + 1 below.
  const TvxComStep steps[] = {TvxComStep::kProgId, TvxComStep::kClassObject, TvxComStep::kCreateInstance,
                              TvxComStep::kGetIDsOfNames, TvxComStep::kInvoke};
  for (int i = 0; i < 5; ++i) {
    calls_.clear();
    // The failure is set under one spelling of the ProgID and lifted under another, so both have
    // to find the same server. S_OK as the code removes the failure.
    tvx_com_set_failure(L"DORNEL.DrnLS2019", steps[i], RPC_E_CALL_REJECTED);
    std::wstring result;
    EXPECT_EQ(Run(&result), i + 1) << i;
    // Holds for kInvoke too: the injected failure comes back before the member's handler has run.
    EXPECT_TRUE(calls_.empty()) << i;
    tvx_com_set_failure(L"Dornel.DrnLS2019", steps[i], S_OK);
  }
  std::wstring result;
  EXPECT_EQ(Run(&result), 0);
  CoUninitialize();
}

TEST_F(Automation, UnknownNamesAndAnUninitialisedThreadAreRefused) {
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(L"Excel.Application", &clsid), CO_E_CLASSSTRING);  // not installed
  // Looking up the class works before COM is initialised on the thread; asking for the class
  // object is what gets refused.
  ASSERT_EQ(CLSIDFromProgID(L"Dornel.DrnLS2019", &clsid), S_OK);
  // Starts as a non-null value so that the later check proves the failing call cleared it.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoGetClassObject(clsid, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory, &out), CO_E_NOTINITIALIZED);
  EXPECT_EQ(out, nullptr);
  ASSERT_TRUE(AfxOleInit());
  AfxOleGetMessageFilter()->EnableBusyDialog(FALSE);
  EXPECT_FALSE(AfxOleGetMessageFilter()->m_busyDialog);
  IDispatch* app = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&app)),
            S_OK);
  OLECHAR* name = const_cast<OLECHAR*>(L"NoSuchMember");
  DISPID id = 0;
  EXPECT_EQ(app->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(app->Invoke(99, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
  app->Release();
  // The CLSID obtained earlier stays the same after this, but the class behind it is gone, so the
  // next request reports it as not registered.
  EXPECT_TRUE(tvx_com_unregister_server(L"Dornel.DrnLS2019"));
  EXPECT_EQ(CoGetClassObject(clsid, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory, &out), REGDB_E_CLASSNOTREG);
  AfxOleTerm();
}

TEST_F(Automation, AServerModuleIsRegisteredFromAnOption) {
  std::string why;
  // The option has the form PROGID=MODULE. Without "=" it is refused, with a message that names
  // the option for the user.
  EXPECT_FALSE(tvx_com_server_option("Dornel.DrnLS2019", &why));
  EXPECT_NE(why.find("--automation"), std::string::npos);
  EXPECT_FALSE(tvx_com_server_option("X.Y=" + tvxtest::SandboxDir() + "/none.so", &why));
  ASSERT_TRUE(tvx_com_server_option("Tvx.TestServer=" + hostsvc::TestBin() + "/TvxHostSvcTest.arx", &why)) << why;
  CoInitialize(nullptr);
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(L"Tvx.TestServer", &clsid), S_OK);
  IDispatch* app = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&app)),
            S_OK);
  OLECHAR* name = const_cast<OLECHAR*>(L"Name");
  DISPID id = 0;
  ASSERT_EQ(app->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id), S_OK);
  VARIANT v;
  VariantInit(&v);
  ASSERT_EQ(app->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &v, nullptr, nullptr), S_OK);
  EXPECT_STREQ(v.bstrVal, L"Tvx.TestServer");
  VariantClear(&v);
  app->Release();
  CoUninitialize();
}

}  // namespace

// Compares three runs: a valid option, no option and a malformed one. A missing class is a result
// the module prints with status 0, while a malformed option makes the run itself fail.
TEST(AutomationConsole, TvxcadRegistersAServerModuleByOption) {
  std::string module = hostsvc::TestBin() + "/TvxHostSvcTest.arx";
  hostsvc::Result r = hostsvc::RunScript("TVXHS_AUTOMATION\n", {"--automation", "Tvx.TestServer=" + module});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("automation Name \"Tvx.TestServer\""), std::string::npos) << r.out;
  hostsvc::Result absent = hostsvc::RunScript("TVXHS_AUTOMATION\n");
  ASSERT_EQ(absent.status, 0) << absent.err << absent.out;
  EXPECT_NE(absent.out.find("automation class not found"), std::string::npos) << absent.out;
  hostsvc::Result bad = hostsvc::RunScript("TVXHS_AUTOMATION\n", {"--automation", "Tvx.TestServer"});
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.err.find("--automation"), std::string::npos) << bad.err;
}
