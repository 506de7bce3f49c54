// Ids, handles, run-time classes, colours and extents.
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <map>
#include <mutex>
#include <string>

#include "db/object_pool.h"
#include "db/internal.h"

// Supplies the drawing database with its basic value types and its registry of run-time classes. A
// handle is a 64-bit number exchanged as hex text, while an object id wraps a stub pointer and
// answers its queries from that stub. Classes sit in one map keyed by name and guarded by one
// recursive mutex; tvxRegisterClass() and newAcRxClass() fill it and the find functions read it.
// TvxPackedItems flattens a list of DXF items into one pooled byte block, so assign() and next()
// must agree on the layout byte for byte. Colours are a method plus a value, and palette lookups
// in both directions end in aciRgb().
const AcDbObjectId AcDbObjectId::kNull;
const AcDbFullSubentPath AcDbFullSubentPath::kNull;

// The results are string literals, so the caller must not free them. A status that is not in the
// list falls out of the switch and reads "eUnknown".
const ACHAR* acadErrorStatusText(Acad::ErrorStatus es) {
  switch (es) {
// Makes the case label and its text from one token, so the two cannot drift apart: C(eOk) becomes
// case Acad::eOk returning L"eOk". A new status needs just one more C() entry.
#define C(x)    \
  case Acad::x: \
    return L## #x;
    C(eOk)
    C(eNotImplementedYet) C(eNotApplicable) C(eInvalidInput) C(eAmbiguousInput) C(eOutOfMemory)
        C(eBufferTooSmall) C(eInvalidOpenState) C(eNullEntityPointer) C(eNullObjectPointer) C(eNullObjectId)
            C(eNullBlockName) C(eContainerNotEmpty) C(eNullHandle) C(eNotTopTransaction) C(eEndOfObject) C(
                eEndOfFile) C(eInvalidDwgVersion) C(eAnonymousEntry) C(eIllegalReplacement) C(eOutOfRange)
                C(eInvalidIndex) C(eNotInDatabase) C(eNoDatabase) C(eNotThatKindOfClass)
                    C(eInvalidSymbolTableName) C(eIllegalEntityType) C(eKeyNotFound) C(eDuplicateKey) C(
                        eInvalidAdsName) C(eDuplicateRecordName) C(eFileNotFound) C(eFilerError)
                        C(eFileAccessErr) C(eInvalidFileExtension) C(eDwgNeedsRecovery) C(eBadDxfSequence) C(
                            eDwgObjectImproperlyRead) C(eNoActiveTransactions) C(eWasErased) C(eWasNotifying)
                            C(eWasOpenForRead) C(eWasOpenForWrite) C(eWasOpenForNotify) C(eWasNotOpenForWrite)
                                C(eNotOpenForWrite) C(eNotOpenForRead) C(eWasNotErased) C(eAlreadyInDb)
                                    C(eBlockRecordNotFound) C(eSelfReference) C(eCycleDetected)
                                        C(eXdataSizeExceeded) C(eRegappIdNotFound) C(eDegenerateGeometry)
                                            C(eInvalidExtents) C(eNotInGroup) C(eCannotScaleNonUniformly)
                                                C(eWrongDatabase) C(eNotAnEntity) C(eNoLayout)
                                                    C(eInvalidLayout) C(eCannotExplodeEntity)
                                                    C(eUndefinedLineType) C(eInvalidTextStyle)
                                                        C(eNotSupportedInDwgApi) C(eUnsupportedDrawingFormat)
                                                            C(eSomeInputDataLeftUnread) C(eTooManyObjects)
                                                                C(eCannotRestoreFromAcisFile)
                                                                    C(eInetFileGenericError)
#undef C
  }
  return L"eUnknown";
}

// ---- handles and ids ----

static std::uint64_t parseHex(const wchar_t* s, bool& ok) {
  // Stays false on each early return, so null, empty, non-hex and overlong text all yield 0 with
  // ok unset. The handle constructors drop the flag, which makes such text handle 0.
  ok = false;
  if (!s || !*s) return 0;
  std::uint64_t v = 0;
  int n = 0;
  for (; *s; ++s, ++n) {
    wchar_t c = *s;
    int d;
    if (c >= L'0' && c <= L'9')
      d = c - L'0';
    else if (c >= L'a' && c <= L'f')
      d = c - L'a' + 10;
    else if (c >= L'A' && c <= L'F')
      d = c - L'A' + 10;
    else
      return 0;
    // Sixteen digits fill the 64 bits; a seventeenth would shift the first one out. Leading zeros
    // count towards the limit.
    if (n >= 16) return 0;
    v = (v << 4) | static_cast<std::uint64_t>(d);
  }
  ok = true;
  return v;
}

AcDbHandle::AcDbHandle(const ACHAR* hex) {
  bool ok;
  m_value = parseHex(hex, ok);
}

AcDbHandle::AcDbHandle(const char* hex) {
  std::wstring w;
  // Going through unsigned char keeps bytes from 0x80 up from being sign-extended into huge wide
  // characters. A null pointer leaves the string empty, which parses to 0.
  for (const char* p = hex; p && *p; ++p) w += static_cast<wchar_t>(static_cast<unsigned char>(*p));
  bool ok;
  m_value = parseHex(w.c_str(), ok);
}

// Writes upper-case hex without leading zeros, so 31 gives "1F" and a null handle gives "0". The
// count is in characters and must cover the terminator: "1F" needs 3. If the buffer is too small
// it is left as an empty string, not a cut-off handle that would name another object.
bool AcDbHandle::getIntoAsciiBuffer(ACHAR* buf, std::size_t count) const {
  if (!buf || count == 0) return false;
  wchar_t tmp[24];
  std::swprintf(tmp, 24, L"%llX", static_cast<unsigned long long>(m_value));
  if (std::wcslen(tmp) + 1 > count) {
    buf[0] = 0;
    return false;
  }
  std::wcscpy(buf, tmp);
  return true;
}

// Least significant byte first, whatever the byte order of the machine: 0x1F2 becomes F2 01 and
// six zero bytes. copyFromOldType() reverses it.
void AcDbHandle::copyToOldType(Adesk::UInt8 bytes[8]) const {
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<Adesk::UInt8>(m_value >> (8 * i));
}
void AcDbHandle::copyFromOldType(const Adesk::UInt8 bytes[8]) {
  m_value = 0;
  for (int i = 0; i < 8; ++i) m_value |= std::uint64_t(bytes[i]) << (8 * i);
}

bool AcDbObjectId::isErased() const {
  // An object whose append was undone counts as erased too. A null id is not erased, so callers
  // that need a usable object must test for null separately.
  return m_stub && (m_stub->erased || m_stub->unappended);
}
bool AcDbObjectId::isResident() const {
  return m_stub && m_stub->obj;
}
AcDbHandle AcDbObjectId::handle() const {
  return m_stub ? AcDbHandle(m_stub->handle) : AcDbHandle();
}
AcDbDatabase* AcDbObjectId::database() const {
  return m_stub ? m_stub->database() : nullptr;
}
// Takes the integer as the address of a stub, with no lookup or check, so it has to be a value
// that came from a stub pointer in this process.
AcDbObjectId& AcDbObjectId::setFromOldId(Adesk::IntPtr oldId) {
  m_stub = reinterpret_cast<AcDbStub*>(oldId);
  return *this;
}
bool AcDbObjectId::operator<(const AcDbObjectId& o) const {
  // Ordered by handle within a database so that maps of ids iterate in a stable order.
  if (m_stub && o.m_stub && m_stub->database() == o.m_stub->database()) return m_stub->handle < o.m_stub->handle;
  // Reached for null ids and for ids of different databases, whose handles may coincide. std::less
  // gives a total order even for unrelated pointers, which the built-in < does not promise.
  return std::less<AcDbStub*>()(m_stub, o.m_stub);
}

// ---- run-time classes ----

namespace {
// Never destroyed: classes are looked up by objects and reactors that statics of the platform and of
// modules free at exit, in no set order after it.
std::map<std::wstring, AcRxClass*>& classRegistry() {
  static auto* reg = new std::map<std::wstring, AcRxClass*>;
  return *reg;
}
// Recursive because newAcRxClass() calls acrxFindAcRxClass() while it already holds the lock.
std::recursive_mutex& classMutex() {
  static std::recursive_mutex m;
  return m;
}
}  // namespace

// Null names are stored as empty strings, so later code can test *dxfName() without a null check.
// Constructing a class does not register it; that is left to the functions that fill the registry.
AcRxClass::AcRxClass(const ACHAR* name, AcRxClass* parent, AcRxPseudoConstructor ctor, const ACHAR* dxfName,
                     const ACHAR* appName, const TvxDxfSubclass* (*fields)())
    : m_name(name ? name : L""),
      m_dxfName(dxfName ? dxfName : L""),
      m_appName(appName ? appName : L""),
      m_parent(parent),
      m_ctor(ctor),
      m_fields(fields) {}

AcRxClass* AcRxClass::desc() {
  // The static registers the class once, on first call. The parent's desc() is an argument, so the
  // base class is registered before the derived one.
  static AcRxClass* cls = tvxRegisterClass(L"AcRxClass", AcRxObject::desc(), nullptr, nullptr, nullptr);
  return cls;
}

// A class counts as derived from itself. The walk stops at the root before comparing a null, so a
// null argument gives false.
bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  for (const AcRxClass* c = this; c; c = c->m_parent)
    if (c == other) return true;
  return false;
}

AcRxClass* AcRxObject::desc() {
  static AcRxClass* cls = tvxRegisterClass(L"AcRxObject", nullptr, nullptr, nullptr, nullptr);
  return cls;
}
AcRxClass* AcRxObject::isA() const {
  return AcRxObject::desc();
}
bool AcRxObject::isKindOf(const AcRxClass* cls) const {
  AcRxClass* mine = isA();
  return mine && cls && mine->isDerivedFrom(cls);
}

// The first registration of a name wins: a later call gets the existing class back and its other
// arguments are ignored. The name must not be null, as it is turned into a map key.
AcRxClass* tvxRegisterClass(const wchar_t* name, AcRxClass* parent, const wchar_t* dxfName,
                            AcRxPseudoConstructor ctor, const TvxDxfSubclass* (*fields)()) {
  std::lock_guard<std::recursive_mutex> lock(classMutex());
  auto& reg = classRegistry();
  auto it = reg.find(name);
  if (it != reg.end()) return it->second;
  auto* cls = new AcRxClass(name, parent, ctor, dxfName, nullptr, fields);
  reg[name] = cls;
  return cls;
}

AcRxClass* acrxFindAcRxClass(const ACHAR* name) {
  if (!name) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(classMutex());
  auto& reg = classRegistry();
  auto it = reg.find(name);
  return it == reg.end() ? nullptr : it->second;
}

AcRxClass* tvxFindClassByDxfName(const ACHAR* dxfName) {
  if (!dxfName || !*dxfName) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(classMutex());
  // The platform's entity classes register on first use; make sure they all have.
  static std::map<std::wstring, AcRxClass*> byDxf;
  static size_t seen = 0;
  if (seen != classRegistry().size()) {
    // Names are compared in upper case. An entry already in the index is not replaced, and the
    // registry is walked in order of class name, so if AcA and AcB register the same DXF name
    // before a pass, AcA gets it.
    for (auto& [n, c] : classRegistry())
      if (*c->dxfName() && !byDxf.count(tvxUpper(c->dxfName()))) byDxf[tvxUpper(c->dxfName())] = c;
    seen = classRegistry().size();
  }
  auto it = byDxf.find(tvxUpper(dxfName));
  return it == byDxf.end() ? nullptr : it->second;
}

// Unlike tvxRegisterClass(), this checks the parent when the name is taken: the same parent
// returns the existing class, another one is reported on stderr and returns null. The integer
// argument is ignored.
AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int, AcRxPseudoConstructor ctor,
                        const ACHAR* dxfName, const ACHAR* appName) {
  if (!className || !*className) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(classMutex());
  // A null or unregistered parent name gives a null parent, and the class then becomes a root of
  // its own.
  AcRxClass* parent = acrxFindAcRxClass(parentClassName);
  auto& reg = classRegistry();
  auto it = reg.find(className);
  if (it != reg.end()) {
    if (it->second->myParent() == parent) return it->second;
    std::string n;
    for (const ACHAR* c = className; *c; ++c) n += static_cast<char>(*c);
    std::fprintf(stderr, "Class mismatch: %s\n", n.c_str());
    return nullptr;
  }
  auto* cls = new AcRxClass(className, parent, ctor, dxfName, appName, nullptr);
  reg[className] = cls;
  return cls;
}

void deleteAcRxClass(AcRxClass* cls) {
  if (!cls) return;
  std::lock_guard<std::recursive_mutex> lock(classMutex());
  auto& reg = classRegistry();
  auto it = reg.find(cls->name());
  // Deletes only the very object the registry holds under that name. A different class with the
  // same name is left alone.
  if (it == reg.end() || it->second != cls) return;
  reg.erase(it);
  delete cls;
}

// ---- names ----

std::wstring tvxUpper(const std::wstring& s) {
  std::wstring r = s;
  for (auto& c : r)
    c = c < 0x80 ? (c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c) : static_cast<wchar_t>(std::towupper(c));
  return r;
}
bool tvxNameEqual(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  // Equal characters skip the towupper() calls, the common case when names are spelled alike.
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

// ---- DXF items ----

bool TvxDxfItem::operator==(const TvxDxfItem& o) const {
  if (code != o.code || kind != o.kind) return false;
  switch (kind) {
    case kString:
    case kBinary:
      return str == o.str;
    case kReal:
      return v[0] == o.v[0];
    case kPoint2:
      return v[0] == o.v[0] && v[1] == o.v[1];
    case kPoint3:
      return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2];
    case kInt:
    case kHandle:
      return i == o.i;
    case kId:
      return id == o.id;
  }
  // An unknown kind is equal to nothing, not even to itself.
  return false;
}

// ---- packed items ----

namespace tvxpack {
// Writes seven bits per byte, low bits first, with the top bit set on each byte but the last.
// Values below 128 take one byte; 300 becomes AC 02.
void putNumber(std::string& b, std::uint64_t n) {
  while (n >= 0x80) {
    b.push_back(static_cast<char>(n | 0x80));
    n >>= 7;
  }
  b.push_back(static_cast<char>(n));
}
// Moves p past the number. There is no end check, so p must stand at the start of a number written
// by putNumber().
std::uint64_t getNumber(const unsigned char*& p) {
  std::uint64_t n = 0;
  for (int shift = 0;; shift += 7) {
    unsigned char c = *p++;
    n |= static_cast<std::uint64_t>(c & 0x7f) << shift;
    if (!(c & 0x80)) return n;
  }
}
// Maps small negative numbers to small unsigned ones, so that putNumber() keeps them short: 0, -1,
// 1, -2 become 0, 1, 2, 3. A plain cast would make -1 take ten bytes.
std::uint64_t zigzag(std::int64_t n) {
  return (static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63);
}
std::int64_t unzigzag(std::uint64_t n) {
  return static_cast<std::int64_t>(n >> 1) ^ -static_cast<std::int64_t>(n & 1);
}
template <class T>
void putBytes(std::string& b, const T& v) {
  b.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
void getBytes(const unsigned char*& p, T& v) {
  // memcpy because the value can start at any offset in the block and may not be aligned for its
  // type.
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
}
void putText(std::string& b, const std::wstring& s) {
  putNumber(b, s.size());
  // The cast to 32 bits keeps a character to five bytes at most, even where wchar_t is signed.
  // "AB" is packed as 02 41 42.
  for (wchar_t c : s) putNumber(b, static_cast<std::uint32_t>(c));
}
void getText(const unsigned char*& p, std::wstring& s) {
  s.resize(static_cast<size_t>(getNumber(p)));
  for (auto& c : s) c = static_cast<wchar_t>(static_cast<std::uint32_t>(getNumber(p)));
}
AcDbObjectId getId(const unsigned char*& p) {
  AcDbStub* stub = nullptr;
  getBytes(p, stub);
  return AcDbObjectId(stub);
}
// Looks at the bits because -0.0 == 0 is true. An unused -0.0 must not be dropped, since next()
// would bring it back as +0.0.
bool zeroBits(double d) {
  std::uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u == 0;
}
// How many of v[] the kind holds.
int realsOf(TvxDxfItem::Kind k) {
  return k == TvxDxfItem::kReal ? 1 : k == TvxDxfItem::kPoint2 ? 2 : k == TvxDxfItem::kPoint3 ? 3 : 0;
}
bool textKind(TvxDxfItem::Kind k) {
  return k == TvxDxfItem::kString || k == TvxDxfItem::kBinary;
}
bool intKind(TvxDxfItem::Kind k) {
  return k == TvxDxfItem::kInt || k == TvxDxfItem::kHandle;
}
// An item that holds something outside its kind's members (or an unknown kind) is kept whole.
bool holdsOnlyItsKind(const TvxDxfItem& it) {
  // The short form has three bits for the kind, so every kind up to kBinary has to fit in 0 to 7.
  if (it.kind > TvxDxfItem::kBinary) return false;
  if (!textKind(it.kind) && !it.str.empty()) return false;
  for (int k = realsOf(it.kind); k < 3; ++k)
    if (!zeroBits(it.v[k])) return false;
  if (!intKind(it.kind) && it.i != 0) return false;
  if (it.kind != TvxDxfItem::kId && !it.id.isNull()) return false;
  return true;
}
// Bit 3 of an item's head number: the kind takes bits 0 to 2 below it and the zigzagged group code
// starts at bit 4.
constexpr std::uint64_t kWhole = 1u << 3;
}  // namespace tvxpack

unsigned char* TvxPackedItems::room(std::size_t size) {
  return static_cast<unsigned char*>(TvxObjectPool::objectNew(size));
}
// The block carries its own length, so the size owed to the pool is worked out from its first
// bytes. They must therefore be filled in before a block can be released, and the sum must equal
// the size given to room().
void TvxPackedItems::Free::operator()(unsigned char* p) const noexcept {
  const unsigned char* q = p;
  std::size_t body = static_cast<std::size_t>(tvxpack::getNumber(q));
  TvxObjectPool::objectDelete(p, static_cast<std::size_t>(q - p) + body);
}

TvxPackedItems::TvxPackedItems(const TvxPackedItems& o) {
  *this = o;
}
TvxPackedItems& TvxPackedItems::operator=(const TvxPackedItems& o) {
  if (this == &o) return *this;
  if (!o.m_bytes) {
    m_bytes.reset();
    return *this;
  }
  std::size_t n = o.byteSize();
  // room() runs before the old block is let go, so if the allocation throws, the old items are
  // still in place.
  m_bytes.reset(room(n));
  std::memcpy(m_bytes.get(), o.m_bytes.get(), n);
  return *this;
}

std::size_t TvxPackedItems::byteSize() const {
  if (!m_bytes) return 0;
  const unsigned char* p = m_bytes.get();
  std::size_t body = static_cast<std::size_t>(tvxpack::getNumber(p));
  // The stored length does not count its own bytes, which are added here as the distance p has
  // moved. With a body of 5 bytes the length takes 1 and the total is 6.
  return static_cast<std::size_t>(p - m_bytes.get()) + body;
}

void TvxPackedItems::assign(const TvxDxfItems& items) {
  using namespace tvxpack;
  // An empty list has no block at all; the other methods read a null pointer as no items.
  if (items.empty()) {
    m_bytes.reset();
    return;
  }
  // The body is built first because its length has to stand in front of it. One item with code 8
  // and string "0" gives a count (1 byte), a head of 16 << 4 plus the kind (2 bytes) and the text
  // (2 bytes): a body of 5 and a block of 6.
  std::string body;
  putNumber(body, items.size());
  for (const auto& it : items) {
    bool whole = !holdsOnlyItsKind(it);
    putNumber(body, zigzag(it.code) << 4 | (whole ? kWhole : 0) | (it.kind & 7u));
    if (whole) {
      // The head keeps only the low three bits of the kind, so the whole form repeats it as a full
      // byte. The order from here on is the one next() reads back.
      body.push_back(static_cast<char>(it.kind));
      putText(body, it.str);
      for (double d : it.v) putBytes(body, d);
      putNumber(body, zigzag(it.i));
      putBytes(body, it.id.stub());
      continue;
    }
    if (textKind(it.kind)) putText(body, it.str);
    for (int k = 0; k < realsOf(it.kind); ++k) putBytes(body, it.v[k]);
    if (intKind(it.kind)) putNumber(body, zigzag(it.i));
    if (it.kind == TvxDxfItem::kId) putBytes(body, it.id.stub());
  }
  std::string head;
  putNumber(head, body.size());
  m_bytes.reset(room(head.size() + body.size()));
  std::memcpy(m_bytes.get(), head.data(), head.size());
  std::memcpy(m_bytes.get() + head.size(), body.data(), body.size());
}

// Steps through the items without unpacking the list. pos is a byte offset: start with 0 and pass
// it back unchanged each time. At the end it returns false and leaves out as it was.
bool TvxPackedItems::next(std::size_t& pos, TvxDxfItem& out) const {
  using namespace tvxpack;
  if (!m_bytes) return false;
  const unsigned char* start = m_bytes.get();
  const unsigned char* p = start;
  // No item can start at offset 0, because the length and the count come first, so 0 is free to
  // mean the beginning.
  if (pos == 0) {
    getNumber(p);  // length
    getNumber(p);  // count
    pos = static_cast<std::size_t>(p - start);
  }
  if (pos >= byteSize()) return false;
  p = start + pos;
  std::uint64_t head = getNumber(p);
  out.code = static_cast<short>(unzigzag(head >> 4));
  out.kind = static_cast<TvxDxfItem::Kind>(head & 7u);
  if (head & kWhole) {
    out.kind = static_cast<TvxDxfItem::Kind>(*p++);
    getText(p, out.str);
    for (double& d : out.v) getBytes(p, d);
    out.i = unzigzag(getNumber(p));
    out.id = getId(p);
  } else {
    // Members that the short form leaves out are reset, so an out reused from the previous item
    // keeps nothing of it. They were all zero or empty when packed, so the item comes back
    // exactly.
    if (textKind(out.kind))
      getText(p, out.str);
    else
      out.str.clear();
    int reals = realsOf(out.kind);
    for (int k = 0; k < 3; ++k)
      if (k < reals)
        getBytes(p, out.v[k]);
      else
        out.v[k] = 0;
    out.i = intKind(out.kind) ? unzigzag(getNumber(p)) : 0;
    out.id = out.kind == TvxDxfItem::kId ? getId(p) : AcDbObjectId();
  }
  pos = static_cast<std::size_t>(p - start);
  return true;
}

TvxDxfItems TvxPackedItems::items() const {
  TvxDxfItems out;
  if (!m_bytes) return out;
  const unsigned char* p = m_bytes.get();
  tvxpack::getNumber(p);
  // The count is read ahead to size the list in one go. next() still starts from 0 and skips both
  // header numbers itself.
  out.resize(static_cast<std::size_t>(tvxpack::getNumber(p)));
  std::size_t pos = 0;
  for (auto& it : out) next(pos, it);
  return out;
}

// The order of the tests matters, as narrow cases come before the wide ranges around them: 5
// before 0 to 9, 10 to 18 before the reals up to 59, 1004 and 1005 before 1000 to 1009. So 10 is a
// point but 20 is a real, and 210 is a point but 220 is a real. Codes in the gaps, such as 85 or
// 150, are kUnknown.
TvxGroupType tvxGroupType(int c) {
  if (c < 0) return c == -1 || c == -2 ? TvxGroupType::kHandle : TvxGroupType::kString;
  if (c == 5 || c == 105) return TvxGroupType::kHandle;
  if (c <= 9) return TvxGroupType::kString;
  if ((c >= 10 && c <= 18) || (c >= 110 && c <= 112) || (c >= 210 && c <= 219) || (c >= 1010 && c <= 1013))
    return TvxGroupType::kPoint;
  if (c <= 59) return TvxGroupType::kReal;
  if (c <= 79) return TvxGroupType::kInt16;
  if (c >= 90 && c <= 99) return TvxGroupType::kInt32;
  if (c == 100 || c == 101 || c == 102) return TvxGroupType::kString;
  if (c >= 110 && c <= 149) return TvxGroupType::kReal;
  if (c >= 160 && c <= 169) return TvxGroupType::kInt64;
  if (c >= 170 && c <= 179) return TvxGroupType::kInt16;
  if (c >= 210 && c <= 239) return TvxGroupType::kReal;
  if (c >= 270 && c <= 289) return TvxGroupType::kInt16;
  if (c >= 290 && c <= 299) return TvxGroupType::kBool;
  if (c >= 300 && c <= 309) return TvxGroupType::kString;
  if (c >= 310 && c <= 319) return TvxGroupType::kBinary;
  if (c >= 320 && c <= 369) return TvxGroupType::kHandle;
  if (c >= 370 && c <= 389) return TvxGroupType::kInt16;
  if (c >= 390 && c <= 399) return TvxGroupType::kHandle;
  if (c >= 400 && c <= 409) return TvxGroupType::kInt16;
  if (c >= 410 && c <= 419) return TvxGroupType::kString;
  if (c >= 420 && c <= 429) return TvxGroupType::kInt32;
  if (c >= 430 && c <= 439) return TvxGroupType::kString;
  if (c >= 440 && c <= 459) return TvxGroupType::kInt32;
  if (c >= 460 && c <= 469) return TvxGroupType::kReal;
  if (c >= 470 && c <= 479) return TvxGroupType::kString;
  if (c >= 480 && c <= 481) return TvxGroupType::kHandle;
  if (c == 999) return TvxGroupType::kString;
  if (c == 1004) return TvxGroupType::kBinary;
  if (c == 1005) return TvxGroupType::kHandle;
  if (c >= 1000 && c <= 1009) return TvxGroupType::kString;
  if (c >= 1010 && c <= 1059) return TvxGroupType::kReal;
  if (c >= 1060 && c <= 1070) return TvxGroupType::kInt16;
  if (c == 1071) return TvxGroupType::kInt32;
  return TvxGroupType::kUnknown;
}

// ---- colours ----

namespace {
// The ACI palette: 1-9 fixed, 10-249 hue wheel in 24 hues x 10 shades, 250-255 greys.
Adesk::UInt32 aciRgb(int i) {
  static const Adesk::UInt32 base[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                         0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  if (i >= 0 && i <= 9) return base[i];
  if (i >= 250 && i <= 255) {
    static const int g[6] = {0x33, 0x50, 0x69, 0x82, 0xBE, 0xFF};
    int v = g[i - 250];
    return (v << 16) | (v << 8) | v;
  }
  if (i < 10 || i > 249) return 0;
  int hue = (i - 10) / 10;  // 0..23, 15 degrees apart
  int shade = (i - 10) % 10;
  double h = hue * 15.0;
  // Even shades are fully saturated and odd ones half, and each pair shares a brightness from
  // val[]. Index 10 gives 0xFF0000 and index 11, the same hue at half saturation, 0xFF8080.
  double sat = (shade % 2 == 0) ? 1.0 : 0.5;
  static const double val[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
  double v = val[shade / 2];
  // Usual HSV to RGB conversion: c is the spread between the strongest and weakest channel, x the
  // middle one, and m lifts all three to the brightness v. Index 30 has hue 30 degrees, so c = 1,
  // x = 0.5 and m = 0, which gives 0xFF8000.
  double c = v * sat;
  double hp = h / 60.0;
  double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
  double r = 0, gg = 0, b = 0;
  if (hp < 1)
    r = c, gg = x;
  else if (hp < 2)
    r = x, gg = c;
  else if (hp < 3)
    gg = c, b = x;
  else if (hp < 4)
    gg = x, b = c;
  else if (hp < 5)
    r = x, b = c;
  else
    r = c, b = x;
  double m = v - c;
  auto to8 = [](double d) { return static_cast<Adesk::UInt32>(std::lround(d * 255.0)); };
  return (to8(r + m) << 16) | (to8(gg + m) << 8) | to8(b + m);
}
}  // namespace

Adesk::UInt32 AcCmEntityColor::lookUpRGB(Adesk::UInt8 colorIndex) {
  return aciRgb(colorIndex);
}
// Tries each palette entry and keeps the smallest squared RGB distance. Index 0 is left out
// because it stands for BYBLOCK.
Adesk::UInt8 AcCmEntityColor::lookUpACI(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b) {
  int best = 7;
  long bestD = -1;
  for (int i = 1; i < 256; ++i) {
    Adesk::UInt32 c = aciRgb(i);
    long dr = long((c >> 16) & 0xFF) - r, dg = long((c >> 8) & 0xFF) - g, db = long(c & 0xFF) - b;
    long d = dr * dr + dg * dg + db * db;
    // Strictly less, so the lowest index wins a tie: pure red gives 1 although 10 has the same
    // RGB.
    if (bestD < 0 || d < bestD) bestD = d, best = i;
  }
  return static_cast<Adesk::UInt8>(best);
}
Adesk::Int16 AcCmEntityColor::colorIndex() const {
  switch (m_method) {
    case kByLayer:
      return 256;
    case kByBlock:
      return 0;
    case kByACI:
      return static_cast<Adesk::Int16>(m_value);
    case kByColor:
      // The nearest palette entry, so a true colour is generally not recovered from its index.
      return lookUpACI(red(), green(), blue());
    case kForeground:
      return 7;
    default:
      // One past the highest index that AcCmColor::setColorIndex() accepts, so it cannot be
      // mistaken for a settable colour.
      return 257;
  }
}
// 256 and 0 select a method and are not palette entries. Other values are stored as given; the
// range check is in AcCmColor::setColorIndex().
void AcCmEntityColor::setColorIndex(Adesk::Int16 index) {
  if (index == 256)
    m_method = kByLayer, m_value = 256;
  else if (index == 0)
    m_method = kByBlock, m_value = 0;
  else
    m_method = kByACI, m_value = static_cast<Adesk::UInt32>(index);
}
void AcCmEntityColor::setRGB(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b) {
  m_method = kByColor;
  m_value = (Adesk::UInt32(r) << 16) | (Adesk::UInt32(g) << 8) | b;
}
// Unless the method is kByColor, the low byte of the value is looked up in the palette. BYLAYER
// holds 256, whose low byte is 0, so it reads as black, as BYBLOCK does. The outer cast drops the
// bits above the channel.
Adesk::UInt8 AcCmEntityColor::red() const {
  return static_cast<Adesk::UInt8>(
      ((m_method == kByColor) ? m_value : lookUpRGB(static_cast<Adesk::UInt8>(m_value))) >> 16);
}
Adesk::UInt8 AcCmEntityColor::green() const {
  return static_cast<Adesk::UInt8>(
      ((m_method == kByColor) ? m_value : lookUpRGB(static_cast<Adesk::UInt8>(m_value))) >> 8);
}
Adesk::UInt8 AcCmEntityColor::blue() const {
  return static_cast<Adesk::UInt8>((m_method == kByColor) ? m_value
                                                          : lookUpRGB(static_cast<Adesk::UInt8>(m_value)));
}

Acad::ErrorStatus AcCmColor::setColorMethod(AcCmEntityColor::ColorMethod m) {
  // These two go through setColorIndex() so that the stored value changes along with the method,
  // to 256 or 0.
  if (m == AcCmEntityColor::kByLayer)
    m_color.setColorIndex(256);
  else if (m == AcCmEntityColor::kByBlock)
    m_color.setColorIndex(0);
  else
    m_color.setColorMethod(m);
  return Acad::eOk;
}
Adesk::UInt16 AcCmColor::colorIndex() const {
  return static_cast<Adesk::UInt16>(m_color.colorIndex());
}
Acad::ErrorStatus AcCmColor::setColorIndex(Adesk::UInt16 index) {
  // The type is unsigned, so one bound is enough. A rejected index leaves the colour as it was.
  if (index > 256) return Acad::eOutOfRange;
  m_color.setColorIndex(static_cast<Adesk::Int16>(index));
  return Acad::eOk;
}
Acad::ErrorStatus AcCmColor::setRGB(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b) {
  m_color.setRGB(r, g, b);
  return Acad::eOk;
}
Adesk::UInt32 AcCmColor::color() const {
  return (Adesk::UInt32(red()) << 16) | (Adesk::UInt32(green()) << 8) | blue();
}
std::wstring AcCmColor::colorNameForDisplay() const {
  if (isByLayer()) return L"BYLAYER";
  if (isByBlock()) return L"BYBLOCK";
  if (isByColor())
    return std::to_wstring(red()) + L"," + std::to_wstring(green()) + L"," + std::to_wstring(blue());
  static const wchar_t* names[8] = {L"", L"red", L"yellow", L"green", L"cyan", L"blue", L"magenta", L"white"};
  int i = colorIndex();
  // Only 1 to 7 have names; index 30 is shown as "30".
  if (i >= 1 && i <= 7) return names[i];
  return std::to_wstring(i);
}

void AcCmTransparency::setAlphaPercent(double percent) {
  // 0.0-1.0 is the opacity fraction; larger values are taken as a transparency in percent.
  double opacity = percent > 1.0 ? 1.0 - percent / 100.0 : percent;
  // Reached by negative input and by percentages above 100: 150 gives 1 - 1.5 = -0.5, which
  // becomes fully transparent.
  if (opacity < 0) opacity = 0;
  if (opacity > 1) opacity = 1;
  m_method = kByAlpha;
  // Stores opacity, not transparency: 25 percent gives 0.75 * 255 = 191.25, stored as 191. An
  // input of exactly 1.0 is a fraction and means opaque, 255.
  m_alpha = static_cast<Adesk::UInt8>(std::lround(opacity * 255.0));
}
// The method is a flag in the top byte and the alpha sits in the low byte, so an alpha of 191 is
// written as 0x020000BF.
Adesk::Int32 AcCmTransparency::serializeOut() const {
  if (m_method == kByLayer) return 0;
  if (m_method == kByBlock) return 0x01000000;
  return 0x02000000 | m_alpha;
}
void AcCmTransparency::serializeIn(Adesk::Int32 v) {
  // The alpha flag is tested first and wins if both are set. With neither flag the result is
  // BYLAYER, whatever the low bits hold, and m_alpha keeps its old value.
  if ((v & 0x02000000) != 0)
    m_method = kByAlpha, m_alpha = static_cast<Adesk::UInt8>(v & 0xFF);
  else if ((v & 0x01000000) != 0)
    m_method = kByBlock;
  else
    m_method = kByLayer;
}
