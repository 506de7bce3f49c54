/*
 * Builds, copies and releases linked lists of typed values on the C heap. One classification,
 * tvx_rb_kind, decides from a node's restype which union member is live, and the builder, the
 * copier and the release all follow it, so they agree on which nodes own memory. Only string and
 * binary nodes own a second block. Node and string allocations pass through a shared failure
 * counter, and a failure part way releases what was built and gives null.
 */
#include "ed/resbuf.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {
// Allocation failure injection for tests: the allocation after `g_failAfter` more successes fails.
int g_failAfter = -1;

// Negative means no injection. Otherwise the counter runs down to 0 and stays there: with 2, two
// allocations succeed and the third and later ones fail until the counter is set again.
bool AllocationAllowed() {
  if (g_failAfter < 0) return true;
  if (g_failAfter == 0) return false;
  --g_failAfter;
  return true;
}
}  // namespace

// The RT codes are matched first, then the DXF ranges in order. For example 62 gives kShort, 1040
// falls in 1014-1059 and gives kReal, 1070 gives kShort and 1071 kLong. Moving a code to or from
// kString or kBinary also changes what acutRelRb frees.
TvxRbKind tvx_rb_kind(int t) {
  switch (t) {
    case RTREAL:
    case RTANG:
    case RTORINT:
      return TvxRbKind::kReal;
    case RTPOINT:
    case RT3DPOINT:
      return TvxRbKind::kPoint;
    case RTSHORT:
      return TvxRbKind::kShort;
    case RTLONG:
      return TvxRbKind::kLong;
    case RTSTR:
    case RTDXF0:
      return TvxRbKind::kString;
    case RTENAME:
    case RTPICKS:
      return TvxRbKind::kName;
    case RTLONG_PTR:
      return TvxRbKind::kLongPtr;
    case RTINT64:
      return TvxRbKind::kInt64;
    case RTNONE:
    case RTVOID:
    case RTLB:
    case RTLE:
    case RTDOTE:
    case RTNIL:
    case RTT:
      return TvxRbKind::kNone;
    default:
      break;
  }
  // DXF group codes (entity lists, filters, extended data).
  if (t == -1 || t == -2 || (t >= 330 && t <= 369) || (t >= 390 && t <= 399)) return TvxRbKind::kName;
  // -3 only introduces extended data and carries no value of its own, so the builder reads no
  // argument for it.
  if (t == -3) return TvxRbKind::kNone;
  if (t == -4 || (t >= 0 && t <= 9) || t == 100 || t == 102 || t == 105 || (t >= 300 && t <= 309) ||
      (t >= 410 && t <= 419) || (t >= 430 && t <= 439) || (t >= 470 && t <= 479) || t == 999 ||
      (t >= 1000 && t <= 1003) || t == 1005)
    return TvxRbKind::kString;
  if (t == 1004 || (t >= 310 && t <= 319)) return TvxRbKind::kBinary;
  if ((t >= 10 && t <= 17) || t == 210 || (t >= 1010 && t <= 1013)) return TvxRbKind::kPoint;
  if ((t >= 18 && t <= 59) || (t >= 110 && t <= 149) || (t >= 460 && t <= 469) || (t >= 1014 && t <= 1059))
    return TvxRbKind::kReal;
  if ((t >= 60 && t <= 79) || (t >= 170 && t <= 179) || (t >= 270 && t <= 289) || (t >= 370 && t <= 389) ||
      (t >= 400 && t <= 409) || (t >= 1060 && t <= 1070))
    return TvxRbKind::kShort;
  if ((t >= 90 && t <= 99) || (t >= 420 && t <= 429) || (t >= 440 && t <= 459) || t == 1071)
    return TvxRbKind::kLong;
  if (t >= 160 && t <= 169) return TvxRbKind::kInt64;
  if (t >= 290 && t <= 299) return TvxRbKind::kShort;
  return TvxRbKind::kNone;
}

// calloc leaves rbnext and the value zeroed, so a node released before its value is stored frees
// null pointers, which does nothing.
resbuf* acutNewRb(int type) {
  if (!AllocationAllowed()) return nullptr;
  auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
  if (rb) rb->restype = static_cast<short>(type);
  return rb;
}

// Ownership is judged from restype at this moment, so a restype must not be changed between kinds
// while a string or chunk is attached. Strings and chunks must come from malloc, and a null list
// is accepted.
int acutRelRb(resbuf* rb) {
  while (rb) {
    // The link is read before the node that holds it is freed.
    resbuf* next = rb->rbnext;
    TvxRbKind kind = tvx_rb_kind(rb->restype);
    if (kind == TvxRbKind::kString) std::free(rb->resval.rstring);
    if (kind == TvxRbKind::kBinary) std::free(rb->resval.rbinary.buf);
    std::free(rb);
    rb = next;
  }
  return RTNORM;
}

// The copy is counted by the failure hook separately from its node, so an RTSTR node uses two
// counted allocations. With the counter at 1 the node succeeds and its string fails.
ACHAR* acutNewString(const ACHAR* s) {
  if (!s) return nullptr;
  if (!AllocationAllowed()) return nullptr;
  size_t n = std::wcslen(s) + 1;
  auto* copy = static_cast<ACHAR*>(std::malloc(n * sizeof(ACHAR)));
  if (copy) std::wmemcpy(copy, s, n);
  return copy;
}

void acutDelString(ACHAR*& s) {
  std::free(s);
  s = nullptr;
}

void acutDelBuffer(char*& buf) {
  std::free(buf);
  buf = nullptr;
}

void tvx_rb_fail_allocation_after(int after) {
  g_failAfter = after;
}

// The copy stands alone: rbnext stays null whatever the source was linked to.
resbuf* tvx_rb_copy(const resbuf* rb) {
  if (!rb) return nullptr;
  resbuf* c = acutNewRb(rb->restype);
  if (!c) return nullptr;
  // The whole union is copied first, which settles the plain kinds. For strings and chunks it
  // leaves the source's pointer in the copy, and the branches below must replace it or both nodes
  // would free the same block.
  c->resval = rb->resval;
  TvxRbKind kind = tvx_rb_kind(rb->restype);
  if (kind == TvxRbKind::kString && rb->resval.rstring) {
    c->resval.rstring = acutNewString(rb->resval.rstring);
    if (!c->resval.rstring) {
      // The string pointer is null here and the node is unlinked, so freeing the node alone is
      // enough.
      std::free(c);
      return nullptr;
    }
  } else if (kind == TvxRbKind::kBinary && rb->resval.rbinary.buf) {
    c->resval.rbinary.buf =
        static_cast<char*>(std::malloc(rb->resval.rbinary.clen > 0 ? rb->resval.rbinary.clen : 1));
    if (!c->resval.rbinary.buf) {
      std::free(c);
      return nullptr;
    }
    std::memcpy(c->resval.rbinary.buf, rb->resval.rbinary.buf, rb->resval.rbinary.clen);
  }
  return c;
}

resbuf* tvx_rb_copy_list(const resbuf* rb) {
  resbuf* head = nullptr;
  // tail addresses the link to fill next, first head and then the last node's rbnext, so the first
  // node needs no special case.
  resbuf** tail = &head;
  for (; rb; rb = rb->rbnext) {
    resbuf* c = tvx_rb_copy(rb);
    if (!c) {
      // A list is copied whole or not at all. Null also stands for an empty source, so a caller
      // that must tell the two apart checks its input.
      acutRelRb(head);
      return nullptr;
    }
    *tail = c;
    tail = &c->rbnext;
  }
  return head;
}

resbuf* acutBuildList(int rtype, ...) {
  va_list ap;
  va_start(ap, rtype);
  resbuf* list = tvx_build_list_v(rtype, ap);
  va_end(ap);
  return list;
}

// Each type decides how the next argument is read, so a value of the wrong C type shifts
// everything after it. Because 0 ends the list, a DXF group 0 is passed as RTDXF0. An immediate
// end gives null, the same result as a failure.
resbuf* tvx_build_list_v(int rtype, va_list ap) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  bool failed = false;
  for (int type = rtype; type != 0 && type != RTNONE; type = va_arg(ap, int)) {
    resbuf* rb = acutNewRb(type);
    if (!rb) {
      failed = true;
      break;
    }
    *tail = rb;
    // The node is linked before its value is read, so the release at the end also covers a node
    // whose string or chunk failed.
    tail = &rb->rbnext;
    switch (tvx_rb_kind(type)) {
      case TvxRbKind::kReal:
        rb->resval.rreal = va_arg(ap, double);
        break;
      case TvxRbKind::kPoint: {
        const ads_real* p = va_arg(ap, const ads_real*);
        if (p) {
          rb->resval.rpoint[0] = p[0];
          rb->resval.rpoint[1] = p[1];
          // RTPOINT reads two coordinates only, so a two-element array will do; RT3DPOINT and the
          // point group codes read three.
          rb->resval.rpoint[2] = (type == RTPOINT) ? 0.0 : p[2];
        }
        break;
      }
      case TvxRbKind::kShort:
        // Variadic arguments promote short to int, so int is what must be fetched.
        rb->resval.rint = static_cast<short>(va_arg(ap, int));
        break;
      case TvxRbKind::kLong:
        // A 32-bit value; callers pass int or the host's long.
        rb->resval.rlong = static_cast<std::int32_t>(va_arg(ap, int));
        break;
      case TvxRbKind::kString: {
        const ACHAR* s = va_arg(ap, const ACHAR*);
        // A null string is stored as an empty one, so a built string node always has a buffer.
        rb->resval.rstring = acutNewString(s ? s : L"");
        if (!rb->resval.rstring) failed = true;
        break;
      }
      case TvxRbKind::kName: {
        const LONG_PTR* n = va_arg(ap, const LONG_PTR*);
        if (n) {
          rb->resval.rlname[0] = n[0];
          rb->resval.rlname[1] = n[1];
        }
        break;
      }
      case TvxRbKind::kLongPtr:
        rb->resval.mnLongPtr = va_arg(ap, LONG_PTR);
        break;
      case TvxRbKind::kInt64:
        rb->resval.mnInt64 = va_arg(ap, std::int64_t);
        break;
      case TvxRbKind::kBinary: {
        // Binary chunks are passed as a resbuf::ads_binary-like (length, pointer) pair.
        int len = va_arg(ap, int);
        const char* data = va_arg(ap, const char*);
        rb->resval.rbinary.clen = static_cast<short>(len);
        // At least one byte is requested, because malloc(0) may return null and would look like a
        // failure.
        rb->resval.rbinary.buf = static_cast<char*>(std::malloc(len > 0 ? len : 1));
        if (!rb->resval.rbinary.buf) {
          failed = true;
        } else if (data && len > 0) {
          std::memcpy(rb->resval.rbinary.buf, data, len);
        }
        break;
      }
      case TvxRbKind::kHandle: {
        const unsigned char* h = va_arg(ap, const unsigned char*);
        if (h)
          for (int k = 0; k < 8; ++k) rb->resval.ihandle[k] = h[k];
        break;
      }
      case TvxRbKind::kNone:
        if (type != RTLB && type != RTLE && type != RTDOTE && type != RTNIL && type != RTT &&
            type != RTVOID && type != -3) {
          // With an unknown type the size of its value is unknown too, so the remaining arguments
          // cannot be read and the build stops.
          failed = true;  // not a type the builder knows
        }
        break;
    }
    if (failed) break;
  }
  if (failed) {
    acutRelRb(head);
    return nullptr;
  }
  return head;
}
