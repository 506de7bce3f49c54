// Result buffers, ads names and points, and the result and status codes of the host's ADS layer.
// resbuf lists are singly linked and owned by whoever built them; acutRelRb releases a whole list
// (strings and binary chunks included).
#pragma once

#include <cstdarg>
#include <cstdint>

#include "win/wintypes.h"

using ACHAR = wchar_t;

namespace Adesk {
using Int8 = std::int8_t;
using Int16 = std::int16_t;
using Int32 = std::int32_t;
using Int64 = std::int64_t;
using UInt8 = std::uint8_t;
using UInt16 = std::uint16_t;
using UInt32 = std::uint32_t;
using UInt64 = std::uint64_t;
using LongPtr = std::intptr_t;
using ULongPtr = std::uintptr_t;
using IntPtr = std::intptr_t;
}  // namespace Adesk

using ads_real = double;
using ads_point = ads_real[3];
using ads_name = LONG_PTR[2];
using ads_matrix = ads_real[4][4];
using ads_pointp = ads_real*;
using ads_namep = LONG_PTR*;

enum { X = 0, Y = 1, Z = 2 };

// Value types.
#define RTNONE 5000
#define RTREAL 5001
#define RTPOINT 5002
#define RTSHORT 5003
#define RTANG 5004
#define RTSTR 5005
#define RTENAME 5006
#define RTPICKS 5007
#define RTORINT 5008
#define RT3DPOINT 5009
#define RTLONG 5010
#define RTVOID 5014
#define RTLB 5016
#define RTLE 5017
#define RTDOTE 5018
#define RTNIL 5019
#define RTDXF0 5020
#define RTT 5021
#define RTRESBUF 5023
#define RTMODELESS 5027
#define RTLONG_PTR 5030
#define RTINT64 5031

// Status codes.
#define RTNORM 5100
#define RTERROR (-5001)
#define RTCAN (-5002)
#define RTREJ (-5003)
#define RTFAIL (-5004)
#define RTKWORD (-5005)
#define RTINPUTTRUNCATED (-5008)

// Results of a LISP function handler.
#define RSRSLT 1
#define RSERR 3

#define RTFREE 0  // unused by the platform; kept for source compatibility

struct resbuf {
  resbuf* rbnext;
  short restype;
  union ads_u_val {
    ads_real rreal;
    ads_real rpoint[3];
    short rint;
    ACHAR* rstring;
    LONG_PTR rlname[2];
    LONG_PTR mnLongPtr;
    std::int64_t mnInt64;
    // 32 bits, as on the host (its "long").
    std::int32_t rlong;
    struct ads_binary {
      short clen;
      char* buf;
    } rbinary;
    unsigned char ihandle[8];
  } resval;
};

// The value kind a restype (status type or DXF group code) carries.
enum class TvxRbKind {
  kNone,
  kReal,
  kPoint,
  kShort,
  kLong,
  kString,
  kName,
  kBinary,
  kHandle,
  kLongPtr,
  kInt64
};
TVX_PLATFORM_API TvxRbKind tvx_rb_kind(int restype);

// A new node of the given type with a zeroed value (strings null).
TVX_PLATFORM_API resbuf* acutNewRb(int type);
// Releases a whole list; always RTNORM.
TVX_PLATFORM_API int acutRelRb(resbuf* rb);
// Builds a list: pairs of type and value, ended by 0 (or RTNONE). Values: RTSTR/RTDXF0 and string
// group codes take const ACHAR*, RTREAL/RTANG/RTORINT double, RTSHORT/RTLONG int, RTPOINT/RT3DPOINT
// const ads_real*, RTENAME/RTPICKS const LONG_PTR*, RTLB/RTLE/RTDOTE/RTNIL/RTT/RTVOID nothing.
// Returns null for an unknown type (nothing leaks).
TVX_PLATFORM_API resbuf* acutBuildList(int rtype, ...);
TVX_PLATFORM_API resbuf* tvx_build_list_v(int rtype, va_list ap);
// A copy of a string allocated as the platform frees it in acutRelRb (null for null).
TVX_PLATFORM_API ACHAR* acutNewString(const ACHAR* s);
TVX_PLATFORM_API void acutDelString(ACHAR*& s);
TVX_PLATFORM_API void acutDelBuffer(char*& buf);
// Copies of one node / a whole list (deep).
TVX_PLATFORM_API resbuf* tvx_rb_copy(const resbuf* rb);
TVX_PLATFORM_API resbuf* tvx_rb_copy_list(const resbuf* rb);
// Makes the next N allocations after `after` succeeded fail (test hook); -1 turns it off.
TVX_PLATFORM_API void tvx_rb_fail_allocation_after(int after);

inline void ads_point_set(const ads_point from, ads_point to) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}
inline void ads_name_set(const ads_name from, ads_name to) {
  to[0] = from[0];
  to[1] = from[1];
}
inline void ads_name_clear(ads_name n) {
  n[0] = n[1] = 0;
}
inline bool ads_name_nil(const ads_name n) {
  return n[0] == 0 && n[1] == 0;
}
inline bool ads_name_equal(const ads_name a, const ads_name b) {
  return a[0] == b[0] && a[1] == b[1];
}
inline void acdbPointSet(const ads_point from, ads_point to) {
  ads_point_set(from, to);
}
inline void acdbNameSet(const ads_name from, ads_name to) {
  ads_name_set(from, to);
}
inline void acdbNameClear(ads_name n) {
  ads_name_clear(n);
}
inline bool acdbNameNil(const ads_name n) {
  return ads_name_nil(n);
}
inline bool acdbNameEqual(const ads_name a, const ads_name b) {
  return ads_name_equal(a, b);
}
