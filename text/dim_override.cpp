/*
 * Builds and edits the resbuf chain that holds dimension variable overrides, then attaches it to
 * an entity as xdata. Tvx_SetDimOverride checks the code and the entity, converts the value to a
 * node of the type that code takes, and hands it with the entity's present "ACAD" data to
 * Tvx_DimOverrideList. That function works on a copy and returns a separate list, so the input
 * chains stay untouched and each owner releases its own. Reading the result back goes through
 * Tvx_EffectiveDimStyle.
 */
#include "dim_override.h"

#include <cwctype>

namespace {

// Accepts a null node, so callers can pass rbnext at the end of a list without a test of their
// own.
bool IsBrace(const resbuf* rb, const TCHAR* brace) {
  return rb && rb->restype == 1002 && rb->resval.rstring && wcscmp(rb->resval.rstring, brace) == 0;
}

bool IsDStyle(const resbuf* rb) {
  return rb && rb->restype == 1000 && rb->resval.rstring && wcscmp(rb->resval.rstring, L"DSTYLE") == 0;
}

// Returns a detached chain of two nodes, code then value, or null with nothing left allocated. The
// value is copied, so the caller still owns the one it passed.
resbuf* Pair(int groupCode, const resbuf* value) {
  resbuf* code = acutNewRb(1070);
  resbuf* copy = tvx_rb_copy(value);
  if (!code || !copy) {
    acutRelRb(code);
    acutRelRb(copy);
    return nullptr;
  }
  code->resval.rint = static_cast<short>(groupCode);
  code->rbnext = copy;
  copy->rbnext = nullptr;
  return code;
}

}  // namespace

// For example 44 gives 1040 and 271 gives 1070, while 8 and 49 fall between the ranges and give 0.
int Tvx_DimOverrideValueCode(int c) {
  if (c >= 3 && c <= 7) return 1000;
  if ((c >= 40 && c <= 48) || (c >= 140 && c <= 147)) return 1040;
  if ((c >= 71 && c <= 78) || (c >= 170 && c <= 178) || (c >= 270 && c <= 288)) return 1070;
  return 0;
}

resbuf* Tvx_DimOverrideList(const resbuf* acad, int groupCode, const resbuf* value) {
  if (!acad) {
    resbuf* head = acutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", RTNONE);
    resbuf* pair = Pair(groupCode, value);
    resbuf* close = acutBuildList(1002, L"}", RTNONE);
    if (!head || !pair || !close) {
      acutRelRb(head);
      acutRelRb(pair);
      acutRelRb(close);
      return nullptr;
    }
    // head is three nodes long, so the third is the opening brace; pair is two long, so the
    // closing brace hangs on its value node.
    head->rbnext->rbnext->rbnext = pair;
    pair->rbnext->rbnext = close;
    return head;
  }
  resbuf* list = tvx_rb_copy_list(acad);
  if (!list) return nullptr;
  resbuf* rb = list;
  while (rb && !IsDStyle(rb)) rb = rb->rbnext;
  if (!rb) return list;
  // The pairs follow the opening brace; stepping pair by pair keeps a value that happens to equal
  // the code from being taken for one.
  resbuf* prev = IsBrace(rb->rbnext, L"{") ? rb->rbnext : rb;
  // prev is the opening brace or the value of the last pair passed, so node is a code or the
  // closing brace. In { 1070 40, 1040 2.5, 1070 41, 1040 1.0 } a search for 41 skips two nodes and
  // stops at the second code.
  for (resbuf* node = prev->rbnext; node; node = prev->rbnext) {
    if (IsBrace(node, L"}")) {
      resbuf* pair = Pair(groupCode, value);
      if (!pair) break;
      prev->rbnext = pair;
      pair->rbnext->rbnext = node;
      return list;
    }
    if (node->restype == 1070 && node->resval.rint == groupCode && node->rbnext) {
      resbuf* old = node->rbnext;
      resbuf* copy = tvx_rb_copy(value);
      if (!copy) break;
      copy->rbnext = old->rbnext;
      node->rbnext = copy;
      // acutRelRb frees a whole chain, so the old value is cut off first; otherwise the rest of
      // the list would go with it.
      old->rbnext = nullptr;
      acutRelRb(old);
      return list;
    }
    if (!node->rbnext) break;
    prev = node->rbnext;
  }
  // An unclosed list: the pair goes at its end.
  if (resbuf* pair = Pair(groupCode, value)) {
    resbuf* last = list;
    while (last->rbnext) last = last->rbnext;
    last->rbnext = pair;
  }
  return list;
}

int Tvx_SetDimOverride(AcDbEntity* entity, int groupCode, const resbuf* value) {
  const int valueCode = Tvx_DimOverrideValueCode(groupCode);
  if (!valueCode || !value) {
    acutPrintf(L"\n無効なｸﾞﾙｰﾌﾟｺｰﾄﾞが指定されています");
    return 0;
  }
  if (!entity || !(AcDbDimension::cast(entity) || AcDbFcf::cast(entity) || AcDbLeader::cast(entity))) {
    acutPrintf(L"\n選択された図形は寸法ｵﾌﾞｼﾞｪｸﾄではありません");
    return 0;
  }
  resbuf* node = acutNewRb(valueCode);
  if (!node) return 0;
  if (valueCode == 1000) {
    CString text = value->restype == RTSTR && value->resval.rstring ? value->resval.rstring : L"";
    text.MakeUpper();
    node->resval.rstring = acutNewString(text);
  } else if (valueCode == 1040) {
    node->resval.rreal = value->restype == RTREAL ? value->resval.rreal : static_cast<double>(value->resval.rint);
  } else {
    // A real given for an integer variable loses its fraction: 2.9 is stored as 2.
    node->resval.rint = value->restype == RTREAL ? static_cast<short>(value->resval.rreal) : value->resval.rint;
  }
  resbuf* acad = entity->xData(L"ACAD");
  resbuf* list = Tvx_DimOverrideList(acad, groupCode, node);
  acutRelRb(acad);
  acutRelRb(node);
  if (!list) return 0;
  const bool ok = entity->setXData(list) == Acad::eOk;
  acutRelRb(list);
  return ok ? 1 : 0;
}

bool Tvx_EffectiveDimStyle(const AcDbDimension* dimension, AcDbDimStyleTableRecord*& record) {
  record = nullptr;
  if (!dimension) return false;
  // getDimstyleData applies the "DSTYLE" list, and without one gives the style record's copy.
  return dimension->getDimstyleData(record) == Acad::eOk && record;
}
