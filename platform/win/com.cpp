/*
 * Creates COM objects from an in-process table of servers keyed by upper-case ProgID.
 * CLSIDFromProgID turns a name into a computed class id, CoGetClassObject finds the name again and
 * makes a Factory, and the Factory calls the registered function and wraps its object in a Proxy.
 * Each step first asks Failure whether a test has switched it off. The table and the
 * initialisation count share g_mutex, and CoInitialize has to come before CoGetClassObject.
 * TvxDispatchObject, at the end, is a ready base for the objects that servers return.
 */
#include "win/com.h"

#include <sys/stat.h>

#include <map>
#include <memory>
#include <mutex>

#include "win/crt.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/refcounted.h"
#include "win/win_internal.h"

const IID IID_IUnknown = {0x00000000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

bool IsEqualGUID(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         std::equal(std::begin(a.Data4), std::end(a.Data4), std::begin(b.Data4));
}

namespace {

// QueryInterface of an object that is only IUnknown and `own`.
template <class I>
HRESULT QueryOwn(I* self, REFIID iid, const IID& own, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualGUID(iid, own) || IsEqualGUID(iid, IID_IUnknown)) {
    // The caller gets its own reference, to be given back with Release.
    self->AddRef();
    *out = self;
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

// The failures map holds failing codes only; a step without an entry works normally.
struct Server {
  std::wstring progId;  // as registered
  TvxServerFactory create;
  std::map<TvxComStep, HRESULT> failures;
};

std::mutex g_mutex;
int g_initCount = 0;

// Callers hold g_mutex while they use the map. It is allocated once and never deleted, so it stays
// usable while other static objects are destroyed at exit.
std::map<std::wstring, Server>& Servers() {  // by upper-case ProgID
  static auto* m = new std::map<std::wstring, Server>();
  return *m;
}

// A class id of its own for each ProgID: derived from the name, marked as the stand-in's.
CLSID ClassOf(const std::wstring& key) {
  // The id depends on the key alone, so nothing has to be stored and registering a name again
  // gives the same id. The 64 hash bits fill Data1 to Data3: 32, 16 and 16.
  std::uint64_t h = 1469598103934665603ull;
  for (wchar_t c : key) h = (h ^ static_cast<std::uint64_t>(c)) * 1099511628211ull;
  CLSID id{};
  id.Data1 = static_cast<DWORD>(h);
  id.Data2 = static_cast<WORD>(h >> 32);
  id.Data3 = static_cast<WORD>(h >> 48);
  const BYTE mark[8] = {'T', 'V', 'X', 'C', 'O', 'M', 0, 1};
  std::copy(std::begin(mark), std::end(mark), id.Data4);
  return id;
}

// Takes g_mutex itself, and std::mutex is not recursive, so callers must have released it. An
// unregistered ProgID gives S_OK, which lets a Proxy that outlives its registration go on
// forwarding calls.
HRESULT Failure(const std::wstring& key, TvxComStep step) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto s = Servers().find(key);
  if (s == Servers().end()) return S_OK;
  auto f = s->second.failures.find(step);
  return f == s->second.failures.end() ? S_OK : f->second;
}

// The hash cannot be reversed, so the id of each registered key is computed again and compared.
// Once a ProgID is unregistered, its class id no longer resolves.
bool KeyOfClass(REFCLSID clsid, std::wstring* key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const auto& [k, s] : Servers())
    if (IsEqualGUID(ClassOf(k), clsid)) {
      *key = k;
      return true;
    }
  return false;
}

// What a caller gets: the server's object behind the failure switches of its ProgID.
class Proxy final : public IDispatch {
 public:
  // Takes over the reference the server function returned, without an AddRef; the last Release of
  // the proxy gives it back.
  Proxy(std::wstring key, IDispatch* inner) : m_key(std::move(key)), m_inner(inner) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    // Answered here and not by the inner object, which would hand out a pointer that bypasses the
    // failure switches.
    return QueryOwn<IDispatch>(this, iid, IID_IDispatch, out);
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG r = --m_refs;
    if (r == 0) {
      m_inner->Release();
      delete this;
    }
    return r;
  }
  HRESULT GetTypeInfoCount(UINT* count) override { return m_inner->GetTypeInfoCount(count); }
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    if (HRESULT hr = Failure(m_key, TvxComStep::kGetIDsOfNames); FAILED(hr)) return hr;
    return m_inner->GetIDsOfNames(iid, names, count, lcid, ids);
  }
  HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep, UINT* argErr) override {
    // Looked up at each call, so a switch set after creation also affects existing objects. The
    // inner object is not called then, and the result is left untouched.
    if (HRESULT hr = Failure(m_key, TvxComStep::kInvoke); FAILED(hr)) {
      if (excep) {
        *excep = EXCEPINFO{};
        excep->scode = hr;
      }
      return DISP_E_EXCEPTION;
    }
    return m_inner->Invoke(id, iid, lcid, flags, params, result, excep, argErr);
  }

 private:
  // Private, so that an object can end only through Release.
  ~Proxy() = default;
  std::wstring m_key;
  IDispatch* m_inner;
  ULONG m_refs = 1;
};

// Holds the key and not the server function, so a server replaced after the factory was made is
// the one that gets used.
class Factory final : public TvxRefCounted<Factory, IClassFactory> {
 public:
  explicit Factory(std::wstring key) : m_key(std::move(key)) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    return QueryOwn<IClassFactory>(this, iid, IID_IClassFactory, out);
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (HRESULT hr = Failure(m_key, TvxComStep::kCreateInstance); FAILED(hr)) return hr;
    TvxServerFactory create;
    {
      // Copies the function under the lock and calls it after unlocking: a server function that
      // used the registry itself would otherwise deadlock. The entry may have gone since the
      // factory was made, hence the second lookup.
      std::lock_guard<std::mutex> lock(g_mutex);
      auto s = Servers().find(m_key);
      if (s == Servers().end()) return REGDB_E_CLASSNOTREG;
      create = s->second.create;
    }
    IDispatch* inner = create ? create() : nullptr;
    if (!inner) return CO_E_SERVER_EXEC_FAILURE;
    auto* proxy = new Proxy(m_key, inner);
    // The proxy starts with one reference and a successful query adds the caller's. The Release
    // below drops the first; if the interface was refused, that takes the count from 1 to 0 and
    // frees the proxy and the inner object's reference.
    HRESULT hr = proxy->QueryInterface(iid, out);
    proxy->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  friend class TvxRefCounted<Factory, IClassFactory>;
  ~Factory() = default;
  std::wstring m_key;
};

COleMessageFilter g_filter;

}  // namespace

HRESULT CoInitialize(void* reserved) {
  return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

HRESULT CoInitializeEx(void*, DWORD) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // A surplus call is ignored, so the count cannot wrap or hide a later CoInitialize.
  if (g_initCount > 0) --g_initCount;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  std::wstring key = tvxwin::FoldUpper(std::wstring(progId));
  {
    // The block ends the lock before Failure takes it again.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Servers().count(key)) return CO_E_CLASSSTRING;
  }
  if (HRESULT hr = Failure(key, TvxComStep::kProgId); FAILED(hr)) return hr;
  *clsid = ClassOf(key);
  return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_initCount == 0) return CO_E_NOTINITIALIZED;
  }
  std::wstring key;
  // The context is tested first, so CLSCTX_INPROC_HANDLER alone (0x2) is refused without a search.
  if (!(context & (CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER)) || !KeyOfClass(clsid, &key))
    return REGDB_E_CLASSNOTREG;
  if (HRESULT hr = Failure(key, TvxComStep::kClassObject); FAILED(hr)) return hr;
  auto* f = new Factory(key);
  HRESULT hr = f->QueryInterface(iid, out);
  f->Release();
  return hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, iid, out);
  // The factory serves this one creation; the object made keeps its own copy of the key and does
  // not need it.
  factory->Release();
  return hr;
}

HRESULT CoRegisterMessageFilter(void*, void** previous) {
  if (previous) *previous = nullptr;
  return S_OK;
}

BOOL AfxOleInit() {
  return SUCCEEDED(CoInitialize(nullptr));
}
void AfxOleTerm(BOOL) {
  CoUninitialize();
}
COleMessageFilter* AfxOleGetMessageFilter() {
  return &g_filter;
}

void tvx_com_register_server(const std::wstring& progId, TvxServerFactory create) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // An existing entry is reused, so failure switches set earlier survive when a server is
  // replaced.
  Server& s = Servers()[tvxwin::FoldUpper(progId)];
  s.progId = progId;
  s.create = std::move(create);
}

bool tvx_com_unregister_server(const std::wstring& progId) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Servers().erase(tvxwin::FoldUpper(progId)) > 0;
}

void tvx_com_reset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Objects already handed out keep working: their proxies find no entry and so no failure.
  Servers().clear();
  g_initCount = 0;
  // Assigned in place, so pointers from AfxOleGetMessageFilter stay valid.
  g_filter = COleMessageFilter();
}

void tvx_com_set_failure(const std::wstring& progId, TvxComStep step, HRESULT hr) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto s = Servers().find(tvxwin::FoldUpper(progId));
  // Switches live in the server's entry, so the server must be registered first; otherwise the
  // call does nothing.
  if (s == Servers().end()) return;
  if (SUCCEEDED(hr)) {
    s->second.failures.erase(step);
  } else {
    s->second.failures[step] = hr;
  }
}

bool tvx_com_register_module(const std::wstring& progId, const std::string& path, std::string* why) {
  // A POSIX path, as options give it.
  HMODULE m = LoadLibraryW(tvx_to_windows(path).c_str());
  if (!m) {
    if (why) *why = "cannot load the automation server module " + path;
    return false;
  }
  using Create = IDispatch* (*)(const wchar_t*);
  auto create = reinterpret_cast<Create>(GetProcAddress(m, "TvxCreateAutomationServer"));
  if (!create) {
    // Unloaded only on this path. After success the module stays loaded, because the registry
    // keeps a pointer into its code.
    FreeLibrary(m);
    if (why) *why = path + " exports no TvxCreateAutomationServer";
    return false;
  }
  // The lambda outlives this call, so it needs its own copy of the name.
  std::wstring id = progId;
  tvx_com_register_server(progId, [create, id] { return create(id.c_str()); });
  return true;
}

bool tvx_com_server_option(const std::string& value, std::string* why) {
  // Splits at the first '=', so a path may contain more: "A.B=/x/c=d.so" gives "A.B" and
  // "/x/c=d.so". An empty half is refused.
  size_t eq = value.find('=');
  if (eq == std::string::npos || eq == 0 || eq + 1 == value.size()) {
    if (why) *why = "--automation needs PROGID=MODULE: " + value;
    return false;
  }
  return tvx_com_register_module(tvx_utf8_to_wide(value.substr(0, eq)), value.substr(eq + 1), why);
}

void tvx_com_register_built_servers() {
  const std::pair<const wchar_t*, const char*> built[] = {{L"Excel.Application", "TvxWorkbook.so"}};
  for (const auto& [progId, file] : built) {
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      if (Servers().count(tvxwin::FoldUpper(progId))) continue;
    }
    const std::string path = tvx_install_dir() + "/" + file;
    struct stat st {};
    // Without the file nothing is registered, and CLSIDFromProgID goes on answering
    // CO_E_CLASSSTRING for the name.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // Loaded once, at the first creation; a module that cannot be loaded refuses every creation.
    auto create = std::make_shared<std::function<IDispatch*(const wchar_t*)>>();
    // Shared because CreateInstance copies the std::function before calling it; a flag held by
    // value would be set in the copy and lost, and the load would be repeated.
    auto loaded = std::make_shared<bool>(false);
    std::wstring id = progId;
    tvx_com_register_server(progId, [create, loaded, path, id]() -> IDispatch* {
      if (!*loaded) {
        *loaded = true;
        if (HMODULE m = LoadLibraryW(tvx_to_windows(path).c_str()))
          if (auto f = reinterpret_cast<IDispatch* (*)(const wchar_t*)>(GetProcAddress(m, "TvxCreateAutomationServer")))
            *create = f;
      }
      // Null becomes CO_E_SERVER_EXEC_FAILURE in CreateInstance.
      return *create ? (*create)(id.c_str()) : nullptr;
    });
  }
}

// ---- TvxDispatchObject ----

DISPID TvxDispatchObject::AddMember(const std::wstring& name, Handler handler) {
  // A known name gets the new handler but keeps its id, and members are never removed, so ids
  // handed out earlier stay valid.
  for (size_t i = 0; i < m_members.size(); ++i)
    if (tvxwin::FoldUpper(m_members[i].first) == tvxwin::FoldUpper(name)) {
      m_members[i].second = std::move(handler);
      return static_cast<DISPID>(i + 1);
    }
  m_members.emplace_back(name, std::move(handler));
  return static_cast<DISPID>(m_members.size());
}

HRESULT TvxDispatchObject::QueryInterface(REFIID iid, void** out) {
  return QueryOwn<IDispatch>(this, iid, IID_IDispatch, out);
}

ULONG TvxDispatchObject::AddRef() {
  return ++m_refs;
}

ULONG TvxDispatchObject::Release() {
  ULONG r = --m_refs;
  // Objects must therefore come from new; the virtual destructor lets derived servers clean up.
  if (r == 0) delete this;
  return r;
}

HRESULT TvxDispatchObject::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

HRESULT TvxDispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  HRESULT hr = S_OK;
  for (UINT n = 0; n < count; ++n) {
    ids[n] = DISPID_UNKNOWN;
    // Names after the first are argument names. Asking for a known member plus one argument fills
    // ids[0], sets ids[1] to DISPID_UNKNOWN and returns DISP_E_UNKNOWNNAME.
    if (n > 0) {  // named arguments are not supported
      hr = DISP_E_UNKNOWNNAME;
      continue;
    }
    for (size_t i = 0; i < m_members.size(); ++i)
      if (names[n] && tvxwin::FoldUpper(m_members[i].first) == tvxwin::FoldUpper(names[n]))
        ids[n] = static_cast<DISPID>(i + 1);
    if (ids[n] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT TvxDispatchObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                  EXCEPINFO* excep, UINT*) {
  if (id < 1 || static_cast<size_t>(id) > m_members.size()) return DISP_E_MEMBERNOTFOUND;
  std::vector<VARIANT> args;
  // Counts down to 1 and indexes with i - 1, since an unsigned i could not go below zero. With
  // cArgs 3, rgvarg {c, b, a} becomes a, b, c.
  if (params)
    for (UINT i = params->cArgs; i > 0; --i) args.push_back(params->rgvarg[i - 1]);
  VARIANT scratch;
  VariantInit(&scratch);
  // Handlers can write their result unconditionally; what lands in the scratch value is cleared
  // after the call.
  VARIANT* out = result ? result : &scratch;
  // Initialised without being cleared, so a caller's result variable must not own anything on
  // entry.
  VariantInit(out);
  HRESULT hr = m_members[static_cast<size_t>(id - 1)].second(flags, args, out);
  if (!result) VariantClear(&scratch);
  if (FAILED(hr)) {
    if (excep) {
      *excep = EXCEPINFO{};
      excep->scode = hr;
    }
    return DISP_E_EXCEPTION;
  }
  return S_OK;
}
