// The UI framework's collections: arrays, lists and maps with the framework's members and index
// rules, plus the light CObject with run-time class information.
// Maps iterate in insertion order (the framework's hash order is unspecified; a fixed order keeps
// tests and saved files reproducible). A POSITION stays valid until its element is removed.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mfc/cstring.h"
#include "win/wintypes.h"

// Supplies growable arrays, doubly linked lists and hash maps, plus a small object root that can
// name its class at run time. Arrays wrap one vector and answer a bad index with a spare element.
// Lists and maps hand out a POSITION, the address of a heap node seen through the empty base
// declared here; traversal calls advance it, and null ends the walk. A map keeps its nodes twice,
// in a hash index for lookup and in a linked chain for order, so insertion and removal must update
// both. The derived string classes replace null text before it reaches the templates.
struct __POSITION {};
using POSITION = __POSITION*;
// This is the address -1, not a node. CList::AsNode and CMap::GetNextAssoc compare against it
// before they cast, because following it as a node would read invalid memory.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<intptr_t>(-1)))

using INT_PTR_ = INT_PTR;

// ---------------------------------------------------------------------------------------------
// CObject-lite: run-time class, IsKindOf, dynamic creation.
class CObject;

// One static descriptor per class, linked to the descriptor of its base. The address of the
// descriptor is the identity of the class, so descriptors are compared by pointer and must not be
// copied. The IMPLEMENT macros fill the fields by position, so reordering them breaks those
// initialisers.
struct TVX_PLATFORM_API CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  // Null for a class set up with IMPLEMENT_DYNAMIC, which makes CreateObject answer null;
  // IMPLEMENT_DYNCREATE stores the class's static factory here.
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  // The factory makes the object with new, so the caller owns the result and has to delete it.
  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  // Walks from this descriptor towards the root and stops at the first match. The walk starts at
  // the class itself, so a class counts as derived from itself; a null argument matches nothing
  // and gives FALSE.
  BOOL IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
      if (c == base) return TRUE;
    return FALSE;
  }
};

// The root for classes with run-time type information. The virtual destructor lets an object be
// deleted through a CObject pointer, as the result of CRuntimeClass::CreateObject is.
class TVX_PLATFORM_API CObject {
 public:
  static const CRuntimeClass classCObject;
  virtual ~CObject() = default;
  // The DECLARE macros override this. A derived class that leaves them out reports the descriptor
  // of its nearest ancestor that has them, and IsKindOf then answers for that ancestor.
  virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
  BOOL IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
  virtual void AssertValid() const {}

 protected:
  // Construction and copying are protected: derived classes can still be copied, but outside code
  // cannot slice an object down to a bare CObject.
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

// Pastes the name into an identifier, so RUNTIME_CLASS(CFoo) becomes &CFoo::classCFoo. The
// argument has to be a plain class name, since a namespace prefix would be pasted into the
// identifier as well.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)
// Leaves the access level at public, so members declared after the macro are public until the
// class states another level. It needs the matching IMPLEMENT macro in one source file to define
// the static descriptor.
#define DECLARE_DYNAMIC(class_name)                       \
 public:                                                  \
  static const CRuntimeClass class##class_name;           \
  const CRuntimeClass* GetRuntimeClass() const override { \
    return &class##class_name;                            \
  }
// The factory calls new without arguments, so the class needs a default constructor, and it must
// derive from CObject for the pointer to convert.
#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject() {    \
    return new class_name;            \
  }
#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)
// Uses the address of the base's descriptor, so the base must have a descriptor of its own. An
// address is a constant, so the link does not depend on which descriptor is initialised first.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                   \
  const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), 0xFFFF, nullptr, \
                                                       RUNTIME_CLASS(base_class_name)};
#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
  const CRuntimeClass class_name::class##class_name = {  \
      #class_name, sizeof(class_name), 0xFFFF, &class_name::CreateObject, RUNTIME_CLASS(base_class_name)};
// The schema number is dropped: the descriptor carries 0xFFFF, the same as for a class that is
// only dynamically creatable.
#define IMPLEMENT_SERIAL(class_name, base_class_name, schema) IMPLEMENT_DYNCREATE(class_name, base_class_name)
// Gives null for a null object or one of another class. The object expression appears three times
// in the expansion, so it should have no side effects such as an increment or a call that creates
// something.
#define DYNAMIC_DOWNCAST(class_name, object) \
  ((object) && (object)->IsKindOf(RUNTIME_CLASS(class_name)) ? static_cast<class_name*>(object) : nullptr)
// No run-time test is made here; the caller must already know the class of the object.
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

// ---------------------------------------------------------------------------------------------
// Arrays. An index outside the array is the caller's fault: GetAt/operator[] then return a
// default-constructed element held aside instead of reading past the storage.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
 public:
  CArray() = default;
  virtual ~CArray() = default;
  CArray(const CArray&) = default;
  CArray& operator=(const CArray&) = default;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  BOOL IsEmpty() const { return m_data.empty(); }
  // An empty array gives -1, so a loop from 0 up to and including this value runs zero times.
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  // A negative size empties the array. Growing appends value-initialised elements and shrinking
  // destroys those at the end; the growth step is ignored because the vector chooses its own
  // capacity.
  void SetSize(INT_PTR newSize, INT_PTR /*growBy*/ = -1) {
    m_data.resize(static_cast<std::size_t>(newSize > 0 ? newSize : 0));
  }
  // May move the storage, so pointers taken from GetData must be fetched again afterwards.
  void FreeExtra() { m_data.shrink_to_fit(); }
  void RemoveAll() { m_data.clear(); }

  const TYPE& GetAt(INT_PTR i) const { return Valid(i) ? m_data[static_cast<std::size_t>(i)] : Dummy(); }
  TYPE& GetAt(INT_PTR i) { return ElementAt(i); }
  // Does nothing for an index outside the array; SetAtGrow is the call that extends it.
  void SetAt(INT_PTR i, ARG_TYPE v) {
    if (Valid(i)) m_data[static_cast<std::size_t>(i)] = v;
  }
  // A write through the reference returned for a bad index lands in the spare element and is lost.
  // TYPE cannot be bool here, because vector<bool> has no real element to bind a TYPE& to.
  TYPE& ElementAt(INT_PTR i) { return Valid(i) ? m_data[static_cast<std::size_t>(i)] : Dummy(); }
  // Null for an empty array. The pointer holds only until a call that may reallocate, such as Add,
  // InsertAt or SetSize.
  const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
  TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
  // With 2 elements, setting index 5 first resizes to 6, so elements 2 to 4 are value-initialised,
  // and then assigns element 5. A negative index is ignored.
  void SetAtGrow(INT_PTR i, ARG_TYPE v) {
    if (i < 0) return;
    if (i >= GetSize()) SetSize(i + 1);
    m_data[static_cast<std::size_t>(i)] = v;
  }
  INT_PTR Add(ARG_TYPE v) {
    m_data.push_back(v);
    return GetSize() - 1;
  }
  // Returns the index of the first appended element, which is the old size: appending to 3
  // elements gives 3.
  INT_PTR Append(const CArray& src) {
    INT_PTR old = GetSize();
    m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
    return old;
  }
  void Copy(const CArray& src) {
    if (this != &src) m_data = src.m_data;
  }
  // An index past the end pads the gap first: inserting one value at 4 into 2 elements resizes to
  // 4 and then inserts, which leaves 5 elements.
  void InsertAt(INT_PTR i, ARG_TYPE v, INT_PTR count = 1) {
    if (i < 0 || count <= 0) return;
    if (i > GetSize()) SetSize(i);
    m_data.insert(m_data.begin() + i, static_cast<std::size_t>(count), v);
  }
  void InsertAt(INT_PTR start, const CArray* src) {
    if (!src || start < 0) return;
    if (start > GetSize()) SetSize(start);
    // The source is copied first because it may be this same array, and a vector cannot insert a
    // range of iterators that point into itself.
    std::vector<TYPE> copy = src->m_data;
    m_data.insert(m_data.begin() + start, copy.begin(), copy.end());
  }
  // The end of the range is clamped to the size: with 5 elements, removing 10 from index 3 erases
  // elements 3 and 4. Elements behind the range move down, so a loop that removes by index should
  // run backwards.
  void RemoveAt(INT_PTR i, INT_PTR count = 1) {
    if (i < 0 || count <= 0 || i >= GetSize()) return;
    INT_PTR end = std::min(GetSize(), i + count);
    m_data.erase(m_data.begin() + i, m_data.begin() + end);
  }
  const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
  TYPE& operator[](INT_PTR i) { return ElementAt(i); }

  // C++ iteration for the platform's own code and tests.
  auto begin() { return m_data.begin(); }
  auto end() { return m_data.end(); }
  auto begin() const { return m_data.begin(); }
  auto end() const { return m_data.end(); }

 protected:
  bool Valid(INT_PTR i) const { return i >= 0 && i < GetSize(); }
  // The spare element is reset on each call, so an earlier stray write does not show up later.
  // There is one per thread and array type, so two references obtained from bad indexes name the
  // same object.
  static TYPE& Dummy() {
    static thread_local TYPE d{};
    d = TYPE{};
    return d;
  }
  std::vector<TYPE> m_data;
};

// The overloads hide the base versions in order to replace null text. They are not virtual, so a
// call through a CArray reference skips that replacement.
class CStringArray : public CArray<CString, const wchar_t*> {
 public:
  INT_PTR Add(const CString& s) { return CArray::Add(s.GetString()); }
  INT_PTR Add(const wchar_t* s) { return CArray::Add(s ? s : L""); }
  void SetAt(INT_PTR i, const wchar_t* s) { CArray::SetAt(i, s ? s : L""); }
  void SetAtGrow(INT_PTR i, const wchar_t* s) { CArray::SetAtGrow(i, s ? s : L""); }
  void InsertAt(INT_PTR i, const wchar_t* s, INT_PTR count = 1) { CArray::InsertAt(i, s ? s : L"", count); }
  void InsertAt(INT_PTR start, const CStringArray* src) { CArray::InsertAt(start, src); }
};

// Pointer arrays hold bare addresses: removing an element or destroying the array does not delete
// what it points to.
class CPtrArray : public CArray<void*, void*> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CObArray : public CArray<CObject*, CObject*> {};
// Adds a typed face to a pointer array by casting on the way out. The cast is unchecked, so an
// element stored through BASE must really be a TYPE. Elements come back by value, so they are
// changed with SetAt rather than by assigning to operator[].
template <class BASE, class TYPE>
class CTypedPtrArray : public BASE {
 public:
  TYPE GetAt(INT_PTR i) const { return static_cast<TYPE>(BASE::GetAt(i)); }
  TYPE operator[](INT_PTR i) const { return GetAt(i); }
  INT_PTR Add(TYPE p) { return BASE::Add(p); }
};

// ---------------------------------------------------------------------------------------------
// Lists: a POSITION is the address of a node.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
  // Derives from __POSITION so that a node pointer converts to a POSITION implicitly and AsNode
  // can cast it back.
  struct Node : __POSITION {
    Node* next = nullptr;
    Node* prev = nullptr;
    TYPE data{};
  };

 public:
  CList() = default;
  virtual ~CList() { RemoveAll(); }
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;

  INT_PTR GetCount() const { return m_count; }
  INT_PTR GetSize() const { return m_count; }
  BOOL IsEmpty() const { return m_count == 0; }

  TYPE& GetHead() { return m_head ? m_head->data : Dummy(); }
  const TYPE& GetHead() const { return m_head ? m_head->data : Dummy(); }
  TYPE& GetTail() { return m_tail ? m_tail->data : Dummy(); }
  const TYPE& GetTail() const { return m_tail ? m_tail->data : Dummy(); }

  TYPE RemoveHead() {
    if (!m_head) return TYPE{};
    // The value is copied out before Unlink, which deletes the node.
    TYPE v = m_head->data;
    Unlink(m_head);
    return v;
  }
  TYPE RemoveTail() {
    if (!m_tail) return TYPE{};
    TYPE v = m_tail->data;
    Unlink(m_tail);
    return v;
  }
  POSITION AddHead(ARG_TYPE v) { return InsertBefore(GetHeadPosition(), v); }
  POSITION AddTail(ARG_TYPE v) { return InsertAfter(GetTailPosition(), v); }
  void AddTail(const CList* other) {
    if (!other) return;
    for (Node* n = other->m_head; n; n = n->next) AddTail(n->data);
  }
  // Walks the other list from its tail so that its order survives: putting 1, 2 in front of 3 adds
  // 2, then 1, and gives 1, 2, 3.
  void AddHead(const CList* other) {
    if (!other) return;
    for (Node* n = other->m_tail; n; n = n->prev) AddHead(n->data);
  }
  void RemoveAll() {
    while (m_head) Unlink(m_head);
  }

  POSITION GetHeadPosition() const { return m_head; }
  POSITION GetTailPosition() const { return m_tail; }
  // Returns the element at pos and moves pos to the one after it, or to null after the last. To
  // remove the element just returned, keep a copy of pos from before the call.
  TYPE& GetNext(POSITION& pos) {
    Node* n = AsNode(pos);
    if (!n) {
      pos = nullptr;
      return Dummy();
    }
    pos = n->next;
    return n->data;
  }
  const TYPE& GetNext(POSITION& pos) const { return const_cast<CList*>(this)->GetNext(pos); }
  TYPE& GetPrev(POSITION& pos) {
    Node* n = AsNode(pos);
    if (!n) {
      pos = nullptr;
      return Dummy();
    }
    pos = n->prev;
    return n->data;
  }
  const TYPE& GetPrev(POSITION& pos) const { return const_cast<CList*>(this)->GetPrev(pos); }
  TYPE& GetAt(POSITION pos) {
    Node* n = AsNode(pos);
    return n ? n->data : Dummy();
  }
  const TYPE& GetAt(POSITION pos) const { return const_cast<CList*>(this)->GetAt(pos); }
  void SetAt(POSITION pos, ARG_TYPE v) {
    if (Node* n = AsNode(pos)) n->data = v;
  }
  void RemoveAt(POSITION pos) {
    if (Node* n = AsNode(pos)) Unlink(n);
  }
  // Relinks both neighbours, or m_head when the new node has none before it. BEFORE_START_POSITION
  // also resolves to no node and so inserts at the head.
  POSITION InsertBefore(POSITION pos, ARG_TYPE v) {
    Node* at = AsNode(pos);
    Node* n = new Node;
    n->data = v;
    if (!at) {  // empty list or null position: at the head
      n->next = m_head;
      if (m_head) m_head->prev = n;
      m_head = n;
      if (!m_tail) m_tail = n;
    } else {
      n->next = at;
      n->prev = at->prev;
      if (at->prev)
        at->prev->next = n;
      else
        m_head = n;
      at->prev = n;
    }
    ++m_count;
    return n;
  }
  POSITION InsertAfter(POSITION pos, ARG_TYPE v) {
    Node* at = AsNode(pos);
    Node* n = new Node;
    n->data = v;
    if (!at) {  // empty list or null position: at the tail
      n->prev = m_tail;
      if (m_tail) m_tail->next = n;
      m_tail = n;
      if (!m_head) m_head = n;
    } else {
      n->prev = at;
      n->next = at->next;
      if (at->next)
        at->next->prev = n;
      else
        m_tail = n;
      at->next = n;
    }
    ++m_count;
    return n;
  }
  // The search begins with the node after startAfter, so passing the last hit back finds the next
  // equal element; null begins at the head. TYPE needs operator==.
  POSITION Find(ARG_TYPE v, POSITION startAfter = nullptr) const {
    Node* n = startAfter ? AsNode(startAfter)->next : m_head;
    for (; n; n = n->next)
      if (n->data == v) return n;
    return nullptr;
  }
  // Steps from the head, so the cost grows with the index. Index 0 is the head, and an index
  // outside the list gives null.
  POSITION FindIndex(INT_PTR index) const {
    if (index < 0 || index >= m_count) return nullptr;
    Node* n = m_head;
    while (index-- > 0) n = n->next;
    return n;
  }

 private:
  static Node* AsNode(POSITION p) {
    return p && p != BEFORE_START_POSITION ? static_cast<Node*>(p) : nullptr;
  }
  static TYPE& Dummy() {
    static thread_local TYPE d{};
    d = TYPE{};
    return d;
  }
  // The one place where nodes are freed. It repairs both links, or the list end where a neighbour
  // is missing, before the delete. The node must belong to this list, because this list's ends and
  // count are the ones changed.
  void Unlink(Node* n) {
    if (n->prev)
      n->prev->next = n->next;
    else
      m_head = n->next;
    if (n->next)
      n->next->prev = n->prev;
    else
      m_tail = n->prev;
    delete n;
    --m_count;
  }
  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  INT_PTR m_count = 0;
};

class CStringList : public CList<CString, const CString&> {
 public:
  POSITION AddHead(const wchar_t* s) { return CList::AddHead(CString(s)); }
  POSITION AddTail(const wchar_t* s) { return CList::AddTail(CString(s)); }
  POSITION AddHead(const CString& s) { return CList::AddHead(s); }
  POSITION AddTail(const CString& s) { return CList::AddTail(s); }
  void AddTail(const CStringList* other) { CList::AddTail(other); }
  void AddHead(const CStringList* other) { CList::AddHead(other); }
  POSITION Find(const wchar_t* s, POSITION startAfter = nullptr) const {
    return CList::Find(CString(s), startAfter);
  }
};
class CPtrList : public CList<void*, void*> {};
class CObList : public CList<CObject*, CObject*> {};

// ---------------------------------------------------------------------------------------------
// Maps: key lookup through a hash index, iteration in insertion order.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
  // A node owns its own copy of the key beside the one in m_index, so that iteration can read the
  // key without a hash lookup.
  struct Assoc : __POSITION {
    Assoc* next = nullptr;
    Assoc* prev = nullptr;
    KEY key{};
    VALUE value{};
  };
  // KEY needs a std::hash specialisation and operator==, and keys that compare equal must hash
  // alike.
  struct KeyHash {
    std::size_t operator()(const KEY& k) const { return std::hash<KEY>()(k); }
  };

 public:
  class CPair {
   public:
    const KEY key;
    VALUE value;
  };

  CMap() = default;
  virtual ~CMap() { RemoveAll(); }
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;

  INT_PTR GetCount() const { return static_cast<INT_PTR>(m_index.size()); }
  INT_PTR GetSize() const { return GetCount(); }
  BOOL IsEmpty() const { return m_index.empty(); }
  // Reserves room for that many entries and keeps the present ones. The bucket count that results
  // is chosen by the library and may be larger.
  void InitHashTable(UINT size, BOOL = TRUE) { m_index.reserve(size); }
  UINT GetHashTableSize() const { return static_cast<UINT>(m_index.bucket_count()); }

  // Leaves out untouched when the key is missing and, unlike operator[], adds nothing.
  BOOL Lookup(ARG_KEY key, VALUE& out) const {
    auto it = m_index.find(KEY(key));
    if (it == m_index.end()) return FALSE;
    out = it->second->value;
    return TRUE;
  }
  // A missing key is inserted with a value-initialised value, so even reading through this
  // operator can enlarge the map.
  VALUE& operator[](ARG_KEY key) { return Get(KEY(key))->value; }
  void SetAt(ARG_KEY key, ARG_VALUE value) { Get(KEY(key))->value = value; }
  BOOL RemoveKey(ARG_KEY key) {
    auto it = m_index.find(KEY(key));
    if (it == m_index.end()) return FALSE;
    // The node pointer is taken before the erase, which invalidates the iterator. The chain is
    // then repaired around the node before it is freed.
    Assoc* a = it->second;
    m_index.erase(it);
    if (a->prev)
      a->prev->next = a->next;
    else
      m_head = a->next;
    if (a->next)
      a->next->prev = a->prev;
    else
      m_tail = a->prev;
    delete a;
    return TRUE;
  }
  void RemoveAll() {
    while (m_head) {
      Assoc* n = m_head->next;
      delete m_head;
      m_head = n;
    }
    m_tail = nullptr;
    m_index.clear();
  }
  POSITION GetStartPosition() const { return m_head; }
  // Copies the pair out and then advances pos, so the key just returned may be removed before the
  // next call. A null pos leaves key and value as they were.
  void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
    Assoc* a = pos && pos != BEFORE_START_POSITION ? static_cast<Assoc*>(pos) : nullptr;
    if (!a) {
      pos = nullptr;
      return;
    }
    key = a->key;
    value = a->value;
    pos = a->next;
  }
  // C++ iteration for the platform's own code and tests: calls f(key, value) in insertion order.
  void ForEach(const std::function<void(const KEY&, const VALUE&)>& f) const {
    for (Assoc* a = m_head; a; a = a->next) f(a->key, a->value);
  }

 private:
  // Finds the node for a key or appends a new one at the tail. Setting an existing key keeps its
  // place: A, B and then A again iterates as A, B; a key that was removed and added again moves to
  // the end.
  Assoc* Get(const KEY& key) {
    auto it = m_index.find(key);
    if (it != m_index.end()) return it->second;
    Assoc* a = new Assoc;
    a->key = key;
    a->prev = m_tail;
    if (m_tail)
      m_tail->next = a;
    else
      m_head = a;
    m_tail = a;
    m_index.emplace(key, a);
    return a;
  }
  // Points at the nodes of the chain without owning them. An entry must be present in both or in
  // neither, and RemoveKey and RemoveAll do the deleting.
  std::unordered_map<KEY, Assoc*, KeyHash> m_index;
  Assoc* m_head = nullptr;
  Assoc* m_tail = nullptr;
};

// Keys of the string maps compare exactly (case matters), as the framework's do.
class CMapStringToString : public CMap<CString, const wchar_t*, CString, const wchar_t*> {
 public:
  BOOL Lookup(const wchar_t* key, CString& out) const { return CMap::Lookup(key ? key : L"", out); }
  void SetAt(const wchar_t* key, const wchar_t* value) { CMap::SetAt(key ? key : L"", value ? value : L""); }
  CString& operator[](const wchar_t* key) { return CMap::operator[](key ? key : L""); }
  BOOL RemoveKey(const wchar_t* key) { return CMap::RemoveKey(key ? key : L""); }
};
// The pointer maps free their own nodes but not the objects the stored pointers refer to.
class CMapStringToPtr : public CMap<CString, const wchar_t*, void*, void*> {};
class CMapStringToOb : public CMap<CString, const wchar_t*, CObject*, CObject*> {};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {};
class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {};
