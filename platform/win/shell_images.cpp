// The shell's system image lists: one small and one large list with an image per icon index.
#include "mfc/commctrl.h"
#include "win/shell.h"

DWORD_PTR tvx_shell_system_image_list(bool small) {
  static HIMAGELIST lists[2] = {nullptr, nullptr};
  HIMAGELIST& list = lists[small ? 1 : 0];
  if (!list) {
    const int size = small ? 16 : 32;
    list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, kTvxIconCount, 0);
    if (list) ImageList_SetImageCount(list, kTvxIconCount);
  }
  return reinterpret_cast<DWORD_PTR>(list);
}
