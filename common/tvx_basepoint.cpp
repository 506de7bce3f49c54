#include "tvx_basepoint.h"

int Tvx_BasePointIndex(const TCHAR* name) {
  static const TCHAR* const kNames[] = {L"左上", L"上中心", L"右上", L"左中央", L"中央",
                                        L"右中央", L"左下", L"下中心", L"右下"};
  if (!name) return 1;
  for (int i = 0; i < 9; ++i)
    if (wcscmp(name, kNames[i]) == 0) return i + 1;
  return 1;
}
