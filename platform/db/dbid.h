// Object ids and handles. An id stays valid for the life of its database, also while its object is
// erased or taken back by undo; a handle is the object's persistent 64-bit name, written as
// upper-case hexadecimal text ("0" for none) and parsed without regard to case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "db/acadstrc.h"
#include "ge/acarray.h"

class AcDbDatabase;
class AcDbObject;
struct AcDbStub;

class TVX_PLATFORM_API AcDbHandle {
 public:
  AcDbHandle() = default;
  AcDbHandle(std::uint64_t v) : m_value(v) {}  // NOLINT(google-explicit-constructor)
  AcDbHandle(Adesk::UInt32 low, Adesk::UInt32 high) : m_value((std::uint64_t(high) << 32) | low) {}
  // Parses hexadecimal text, upper or lower case; anything else gives the null handle.
  explicit AcDbHandle(const ACHAR* hex);
  explicit AcDbHandle(const char* hex);

  bool isNull() const { return m_value == 0; }
  void setNull() { m_value = 0; }
  std::uint64_t value() const { return m_value; }
  Adesk::UInt32 low() const { return static_cast<Adesk::UInt32>(m_value); }
  Adesk::UInt32 high() const { return static_cast<Adesk::UInt32>(m_value >> 32); }
  // Writes the handle as hexadecimal text; a buffer of 17 characters always fits.
  bool getIntoAsciiBuffer(ACHAR* buf, std::size_t count = 17) const;
  void copyToOldType(Adesk::UInt8 bytes[8]) const;
  void copyFromOldType(const Adesk::UInt8 bytes[8]);
  AcDbHandle& operator++() {
    ++m_value;
    return *this;
  }
  AcDbHandle operator+(const AcDbHandle& o) const { return AcDbHandle(m_value + o.m_value); }
  bool operator==(const AcDbHandle& o) const { return m_value == o.m_value; }
  bool operator!=(const AcDbHandle& o) const { return m_value != o.m_value; }
  bool operator<(const AcDbHandle& o) const { return m_value < o.m_value; }
  bool operator>(const AcDbHandle& o) const { return m_value > o.m_value; }
  operator std::uint64_t() const { return m_value; }  // NOLINT(google-explicit-constructor)

 private:
  std::uint64_t m_value = 0;
};

class TVX_PLATFORM_API AcDbObjectId {
 public:
  AcDbObjectId() = default;
  explicit AcDbObjectId(AcDbStub* stub) : m_stub(stub) {}

  static const AcDbObjectId kNull;

  bool isNull() const { return m_stub == nullptr; }
  void setNull() { m_stub = nullptr; }
  bool isValid() const { return m_stub != nullptr; }
  // Erased, or taken back by undo (an append undone).
  bool isErased() const;
  // The object is in memory (always, once the id is bound to an object).
  bool isResident() const;
  bool objectLeftOnDisk() const { return false; }
  AcDbHandle handle() const;
  AcDbDatabase* database() const;
  AcDbDatabase* originalDatabase() const { return database(); }
  // The id as an integer (the ads-name value), and back.
  Adesk::IntPtr asOldId() const { return reinterpret_cast<Adesk::IntPtr>(m_stub); }
  AcDbObjectId& setFromOldId(Adesk::IntPtr oldId);
  AcDbStub* stub() const { return m_stub; }

  bool operator==(const AcDbObjectId& o) const { return m_stub == o.m_stub; }
  bool operator!=(const AcDbObjectId& o) const { return m_stub != o.m_stub; }
  bool operator<(const AcDbObjectId& o) const;
  explicit operator bool() const { return m_stub != nullptr; }

 private:
  AcDbStub* m_stub = nullptr;
};

// Hard and soft pointer and ownership ids: the same id, named as the host names the kinds.
using AcDbHardPointerId = AcDbObjectId;
using AcDbSoftPointerId = AcDbObjectId;
using AcDbHardOwnershipId = AcDbObjectId;
using AcDbSoftOwnershipId = AcDbObjectId;

using AcDbObjectIdArray = AcArray<AcDbObjectId>;

template <>
struct std::hash<AcDbObjectId> {
  std::size_t operator()(const AcDbObjectId& id) const noexcept { return std::hash<AcDbStub*>()(id.stub()); }
};
