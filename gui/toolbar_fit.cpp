// Filling and fitting a host toolbar (see toolbar_fit.h).
#include "toolbar_fit.h"

namespace {

// Bounds of the loops: tries per step as the host's own loops have them, and passes over all.
constexpr int kDeleteTries = 99;
constexpr int kAddTries = 100;
constexpr int kPasses = 1000;

long Count(const CTvxDispatch& bar) {
  try {
    return bar.Call(L"Count").Long();
  } catch (const _com_error&) {
    return -1;
  }
}

bool AddSpacer(const CTvxDispatch& bar, long index, const CString& name) {
  try {
    CTvxVariant args[] = {CTvxVariant(static_cast<int>(index)), CTvxVariant(name.GetString()), CTvxVariant(L""),
                          CTvxVariant(L" "), CTvxVariant(false)};
    CTvxVariant item = bar.Call(L"AddToolbarButton", args, 5);
    if (item.vt == VT_DISPATCH && item.pdispVal) {
      item.pdispVal->AddRef();
      CTvxDispatch it(item.pdispVal);
      CTvxVariant bitmaps[] = {CTvxVariant(L"tb_spc.bmp"), CTvxVariant(L"tb_spc.bmp")};
      it.Call(L"SetBitmaps", bitmaps, 2);
    }
    return true;
  } catch (const _com_error&) {
    return false;
  }
}

bool AddSeparator(const CTvxDispatch& bar, long index) {
  try {
    bar.Call(L"AddSeparator", CTvxVariant(static_cast<int>(index)));
    return true;
  } catch (const _com_error&) {
    return false;
  }
}

bool DeleteItem(const CTvxDispatch& bar, long index) {
  try {
    bar.Object(L"Item", CTvxVariant(static_cast<int>(index))).Call(L"Delete");
    return true;
  } catch (const _com_error&) {
    return false;
  }
}

}  // namespace

void Tvx_AddToolbarPlaceholders(const CTvxDispatch& bar, int count, const std::vector<int>& separators) {
  for (int n = 1; n <= count; ++n) {
    CString name;
    if (n == count)
      name = L" ";
    else
      name.Format(L"dmy%d", n);
    AddSpacer(bar, n - 1, name);
  }
  for (int index : separators) AddSeparator(bar, index);
}

void Tvx_AddHostedButtons(const CTvxDispatch& bar, int barNumber, const std::function<CString(UINT)>& stringOf,
                          const CString* macros) {
  const UINT first = barNumber == 3 ? 3301 : 3313;
  for (int i = 0; i < 11; ++i) {
    CString text = stringOf(first + static_cast<UINT>(i));
    CString name, help;
    int newline = text.Find(L'\n');
    if (text.IsEmpty()) {
      name.Format(L"TB%d:ﾎﾞﾀﾝ%d", barNumber, i + 1);
      help.Format(L"TB%d:ﾎﾞﾀﾝ%dの機能説明(in ｽﾃｰﾀｽﾊﾞｰ)", barNumber, i + 1);
    } else if (newline >= 0) {
      name = text.Mid(newline + 1);
      help = text.Left(newline);
    } else {
      name = help = text;
    }
    CString bitmap;
    bitmap.Format(L"tb%d_%02d.bmp", barNumber, i + 1);
    try {
      CTvxVariant args[] = {CTvxVariant(i), CTvxVariant(name.GetString()), CTvxVariant(help.GetString()),
                            CTvxVariant((macros[i] + L"\n").GetString()), CTvxVariant(false)};
      CTvxVariant item = bar.Call(L"AddToolbarButton", args, 5);
      if (item.vt == VT_DISPATCH && item.pdispVal) {
        item.pdispVal->AddRef();
        CTvxVariant bitmaps[] = {CTvxVariant(bitmap.GetString()), CTvxVariant(bitmap.GetString())};
        CTvxDispatch(item.pdispVal).Call(L"SetBitmaps", bitmaps, 2);
      }
    } catch (const _com_error&) {
      // A button the host refuses is left out; the others still come.
    }
  }
}

void Tvx_FitHostToolbar(const CTvxDispatch& bar, int overlayWidth, int step, bool vertical,
                        const std::function<int()>& hostWidth) {
  if (vertical || Count(bar) <= 1) return;
  // Shrink: the last deletable item goes while the host is at least as wide as the overlay.
  for (int pass = 0; pass < kPasses && hostWidth() >= overlayWidth; ++pass) {
    long count = Count(bar);
    bool deleted = false;
    for (int k = 0; k < kDeleteTries && !deleted && count - 1 - k >= 0; ++k) deleted = DeleteItem(bar, count - 1 - k);
    if (!deleted) break;
  }
  // Grow: a spacer before the last item while the overlay is wider by a button or more.
  for (int pass = 0; pass < kPasses && overlayWidth - hostWidth() >= step; ++pass) {
    long count = Count(bar);
    if (count < 0) break;
    bool added = false;
    for (int k = 0; k < kAddTries && !added; ++k) {
      CString name;
      name.Format(L"dmy%ld", count + k);
      added = AddSpacer(bar, count > 0 ? count - 1 : 0, name);
    }
    if (!added) break;
  }
  // Separators close the last gap.
  for (long index = Count(bar) - 1; index >= 1 && overlayWidth - hostWidth() > 2; --index) AddSeparator(bar, index);
}
