// Layouts of the command families built after the first ones. Each family adds its layout
// functions to the list below (or in a file of its own, listed here).
#include "cmddlg_layout.h"

std::vector<TvxDlgTemplate> Tvx_ConstructCmdDlgLayouts();
std::vector<TvxDlgTemplate> Tvx_EditCmdDlgLayouts();
std::vector<TvxDlgTemplate> Tvx_DimCmdDlgLayouts();  // cmddlg_layouts_dim.cpp
std::vector<TvxDlgTemplate> Tvx_DrawCmdDlgLayouts();  // cmddlg_layouts_draw.cpp
std::vector<TvxDlgTemplate> Tvx_PartsCmdDlgLayouts();  // cmddlg_layouts_parts.cpp
std::vector<TvxDlgTemplate> Tvx_DimLinCmdDlgLayouts();  // cmddlg_layouts_dimlin.cpp
std::vector<TvxDlgTemplate> Tvx_ShapeCmdDlgLayouts();  // cmddlg_layouts_shapes.cpp
std::vector<TvxDlgTemplate> Tvx_DimAngCmdDlgLayouts();  // cmddlg_layouts_dimang.cpp
std::vector<TvxDlgTemplate> Tvx_WeldCmdDlgLayouts();  // cmddlg_layouts_weld.cpp
std::vector<TvxDlgTemplate> Tvx_EditDimCmdDlgLayouts();  // cmddlg_layouts_editdim.cpp
std::vector<TvxDlgTemplate> Tvx_ArrowCmdDlgLayouts();  // cmddlg_layouts_arrows.cpp
std::vector<TvxDlgTemplate> Tvx_SymbolsCmdDlgLayouts();  // cmddlg_layouts_symbols.cpp

std::vector<TvxDlgTemplate> Tvx_MoreCmdDlgLayouts() {
  std::vector<TvxDlgTemplate> all;
  for (auto family : {
           &Tvx_ConstructCmdDlgLayouts,
           &Tvx_EditCmdDlgLayouts,
           &Tvx_DimCmdDlgLayouts,
           &Tvx_DrawCmdDlgLayouts,
           &Tvx_PartsCmdDlgLayouts,
           &Tvx_DimLinCmdDlgLayouts,
           &Tvx_ShapeCmdDlgLayouts,
           &Tvx_DimAngCmdDlgLayouts,
           &Tvx_WeldCmdDlgLayouts,
           &Tvx_EditDimCmdDlgLayouts,
           &Tvx_ArrowCmdDlgLayouts,
           &Tvx_SymbolsCmdDlgLayouts,
       }) {
    std::vector<TvxDlgTemplate> layouts = family();
    all.insert(all.end(), layouts.begin(), layouts.end());
  }
  return all;
}
