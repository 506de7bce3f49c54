#include "tvx_productname.h"

#include "tvx_bind.h"

CString Tvx_GetProductNameYear() {
  return thunk_getTvxProductName() + L"2019";
}
