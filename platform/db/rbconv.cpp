// resbuf lists <-> DXF groups.
#include <cstring>

#include "db/internal.h"

// Makes a separate copy for the resbuf to own, which acutRelRb frees along with the list.
static ACHAR* newStr(const std::wstring& s) {
  return acutNewString(s.c_str());
}

// The item's kind picks the resval member to fill. Null when no resbuf can be allocated.
resbuf* tvxItemToRb(const TvxDxfItem& it) {
  resbuf* rb = acutNewRb(it.code == 0 ? RTDXF0 : it.code);
  if (!rb) return nullptr;
  // Code 0 is allocated as RTDXF0 but stored as 0; tvxRbToItem reads both as 0.
  rb->restype = it.code == 0 ? static_cast<short>(0) : it.code;
  switch (it.kind) {
    case TvxDxfItem::kString:
      rb->resval.rstring = newStr(it.str);
      break;
    case TvxDxfItem::kBinary: {
      // Binary data is held as hex text, two digits a byte: "0AFF" gives n = 2 and the bytes 0x0A
      // and 0xFF.
      size_t n = it.str.size() / 2;
      rb->resval.rbinary.clen = static_cast<short>(n);
      // At least one byte is requested, because malloc(0) may return null.
      rb->resval.rbinary.buf = static_cast<char*>(std::malloc(n ? n : 1));
      for (size_t i = 0; i < n; ++i)
        rb->resval.rbinary.buf[i] =
            static_cast<char>(std::wcstol(it.str.substr(2 * i, 2).c_str(), nullptr, 16));
      break;
    }
    case TvxDxfItem::kReal:
      rb->resval.rreal = it.v[0];
      break;
    case TvxDxfItem::kPoint2:
    case TvxDxfItem::kPoint3:
      rb->resval.rpoint[0] = it.v[0];
      rb->resval.rpoint[1] = it.v[1];
      rb->resval.rpoint[2] = it.kind == TvxDxfItem::kPoint3 ? it.v[2] : 0.0;
      break;
    case TvxDxfItem::kInt: {
      // resval is a union, so the integer must go into the member that readers of this group code
      // will use.
      TvxGroupType t = tvxGroupType(it.code);
      if (t == TvxGroupType::kInt32)
        rb->resval.rlong = static_cast<std::int32_t>(it.i);
      else if (t == TvxGroupType::kInt64)
        rb->resval.mnInt64 = it.i;
      else
        rb->resval.rint = static_cast<short>(it.i);
      break;
    }
    case TvxDxfItem::kHandle: {
      wchar_t buf[24];
      AcDbHandle(static_cast<std::uint64_t>(it.i)).getIntoAsciiBuffer(buf, 24);
      rb->resval.rstring = newStr(buf);
      break;
    }
    case TvxDxfItem::kId:
      // The reverse conversion needs only this first value; the second carries the database
      // pointer.
      rb->resval.rlname[0] = it.id.asOldId();
      rb->resval.rlname[1] = reinterpret_cast<LONG_PTR>(it.id.database());
      break;
  }
  return rb;
}

// An empty list gives null too, so a caller that must tell it from a failed allocation checks
// items first.
resbuf* tvxItemsToRb(const TvxDxfItems& items) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (const auto& it : items) {
    resbuf* rb = tvxItemToRb(it);
    if (!rb) {
      // Frees the part already linked, so a failure leaves nothing for the caller to release.
      acutRelRb(head);
      return nullptr;
    }
    if (tail)
      tail->rbnext = rb;
    else
      head = rb;
    tail = rb;
  }
  return head;
}

// Here the group code, not a stored kind, decides which resval member is read. A point therefore
// comes back as kPoint3 even if it began as kPoint2, with z as 0.
bool tvxRbToItem(const resbuf* rb, TvxDxfItem& it, std::wstring* error) {
  int code = rb->restype == RTDXF0 ? 0 : rb->restype;
  it = TvxDxfItem();
  it.code = static_cast<short>(code);
  auto fail = [&]() {
    if (error) *error = L"bad value for group " + std::to_wstring(code);
    return false;
  };
  switch (tvxGroupType(code)) {
    case TvxGroupType::kString:
      if (!rb->resval.rstring) return fail();
      it.kind = TvxDxfItem::kString;
      it.str = rb->resval.rstring;
      return true;
    case TvxGroupType::kReal:
      it.kind = TvxDxfItem::kReal;
      it.v[0] = rb->resval.rreal;
      return true;
    case TvxGroupType::kPoint:
      it.kind = TvxDxfItem::kPoint3;
      it.v[0] = rb->resval.rpoint[0], it.v[1] = rb->resval.rpoint[1], it.v[2] = rb->resval.rpoint[2];
      return true;
    case TvxGroupType::kInt16:
    case TvxGroupType::kBool:
      it.kind = TvxDxfItem::kInt;
      it.i = rb->resval.rint;
      return true;
    case TvxGroupType::kInt32:
      it.kind = TvxDxfItem::kInt;
      it.i = rb->resval.rlong;
      return true;
    case TvxGroupType::kInt64:
      it.kind = TvxDxfItem::kInt;
      it.i = rb->resval.mnInt64;
      return true;
    case TvxGroupType::kBinary: {
      it.kind = TvxDxfItem::kBinary;
      static const wchar_t* hex = L"0123456789ABCDEF";
      for (int i = 0; i < rb->resval.rbinary.clen; ++i) {
        // Made unsigned first: a negative char would shift to a negative index into hex.
        unsigned char c = static_cast<unsigned char>(rb->resval.rbinary.buf[i]);
        it.str += hex[c >> 4];
        it.str += hex[c & 15];
      }
      return true;
    }
    case TvxGroupType::kHandle:
      // These three codes carry the handle as text; the other codes of this type carry an object
      // id in rlname.
      if (code == 1005 || code == 5 || code == 105) {
        if (!rb->resval.rstring) return fail();
        it.kind = TvxDxfItem::kHandle;
        it.i = static_cast<std::int64_t>(AcDbHandle(rb->resval.rstring).value());
        return true;
      }
      it.kind = TvxDxfItem::kId;
      it.id.setFromOldId(rb->resval.rlname[0]);
      return true;
    case TvxGroupType::kUnknown:
      return fail();
  }
  return fail();
}

// Stops at the first bad value, leaving the items converted before it in the list. A null rb gives
// an empty list and true.
bool tvxRbToItems(const resbuf* rb, TvxDxfItems& items, std::wstring* error) {
  items.clear();
  for (; rb; rb = rb->rbnext) {
    TvxDxfItem it;
    if (!tvxRbToItem(rb, it, error)) return false;
    items.push_back(std::move(it));
  }
  return true;
}
