// Layouts of the command families built after the first ones. Each family adds its layout
// functions to the list below (or in a file of its own, listed here).
#include "cmddlg_layout.h"

TvxDlgTemplate Tvx_DimDiaLayout();  // cmddlg_layouts_dim.cpp

std::vector<TvxDlgTemplate> Tvx_MoreCmdDlgLayouts() {
  return {
      Tvx_DimDiaLayout(),
  };
}
