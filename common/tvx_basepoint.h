// The nine base-point names of texts and cells and their codes (1 top left .. 9 bottom right).
#pragma once

#include "host.h"

// "左上" 1, "上中心" 2, "右上" 3, "左中央" 4, "中央" 5, "右中央" 6, "左下" 7, "下中心" 8, "右下" 9,
// compared exactly; 1 for any other text.
int Tvx_BasePointIndex(const TCHAR* name);
