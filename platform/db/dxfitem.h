// One DXF group (code and value): the common currency of the DXF reader and writer, extended data,
// xrecords and the ads-level entity lists. Points travel as one item (code 10 holds x, y and z).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/dbid.h"

struct TvxDxfItem {
  enum Kind : unsigned char { kString, kReal, kInt, kPoint2, kPoint3, kId, kHandle, kBinary };
  short code = 0;
  Kind kind = kInt;
  std::wstring str;         // kString; kBinary as hexadecimal text
  double v[3] = {0, 0, 0};  // kReal (v[0]), kPoint2, kPoint3
  std::int64_t i = 0;       // kInt; kHandle (the handle value)
  AcDbObjectId id;          // kId

  static TvxDxfItem S(short c, std::wstring s) {
    TvxDxfItem t;
    t.code = c;
    t.kind = kString;
    t.str = std::move(s);
    return t;
  }
  static TvxDxfItem R(short c, double d) {
    TvxDxfItem t;
    t.code = c;
    t.kind = kReal;
    t.v[0] = d;
    return t;
  }
  static TvxDxfItem I(short c, std::int64_t n) {
    TvxDxfItem t;
    t.code = c;
    t.kind = kInt;
    t.i = n;
    return t;
  }
  static TvxDxfItem P(short c, double x, double y, double z) {
    TvxDxfItem t;
    t.code = c;
    t.kind = kPoint3;
    t.v[0] = x;
    t.v[1] = y;
    t.v[2] = z;
    return t;
  }
  static TvxDxfItem P2(short c, double x, double y) {
    TvxDxfItem t;
    t.code = c;
    t.kind = kPoint2;
    t.v[0] = x;
    t.v[1] = y;
    return t;
  }
  static TvxDxfItem Id(short c, AcDbObjectId id) {
    TvxDxfItem t;
    t.code = c;
    t.kind = kId;
    t.id = id;
    return t;
  }
  static TvxDxfItem H(short c, std::uint64_t h) {
    TvxDxfItem t;
    t.code = c;
    t.kind = kHandle;
    t.i = static_cast<std::int64_t>(h);
    return t;
  }
  bool operator==(const TvxDxfItem& o) const;
  bool operator!=(const TvxDxfItem& o) const { return !(*this == o); }
};
using TvxDxfItems = std::vector<TvxDxfItem>;

// A list of items held as one block of bytes, for lists an object keeps for its whole life (extended
// data): codes and integers as variable-length numbers, strings by their characters' numbers, reals
// and ids as their bytes. The usual extended data (an application, a short string, an integer) takes
// some 30 bytes where the list takes over 250 and a heap string per name. Every member of every item
// comes back as it went in, also those its kind does not use.
class TVX_PLATFORM_API TvxPackedItems {
 public:
  TvxPackedItems() = default;
  TvxPackedItems(const TvxPackedItems& o);
  TvxPackedItems& operator=(const TvxPackedItems& o);
  TvxPackedItems(TvxPackedItems&&) noexcept = default;
  TvxPackedItems& operator=(TvxPackedItems&&) noexcept = default;

  bool empty() const { return !m_bytes; }
  void clear() { m_bytes.reset(); }
  void assign(const TvxDxfItems& items);
  TvxDxfItems items() const;
  // Reads the items one at a time into the same item (no list made): pos starts at 0.
  bool next(std::size_t& pos, TvxDxfItem& out) const;
  std::size_t byteSize() const;

 private:
  // The block is the objects' pool's (it is kept as long as its object): its own length gives
  // its size back.
  struct Free {
    void operator()(unsigned char* p) const noexcept;
  };
  static unsigned char* room(std::size_t size);
  // The length of what follows (a variable-length number), the item count, then the items.
  std::unique_ptr<unsigned char[], Free> m_bytes;
};

// The value kind of a group code as the DXF format types it (strings, reals, points, integers,
// handles). Extended-data codes (1000-1071) included. Points are the x codes of 10-18, 110-112,
// 210-219, 1010-1013.
enum class TvxGroupType { kString, kReal, kPoint, kInt16, kInt32, kInt64, kBool, kHandle, kBinary, kUnknown };
TVX_PLATFORM_API TvxGroupType tvxGroupType(int code);
