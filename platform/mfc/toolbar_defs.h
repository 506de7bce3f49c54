// Where the host's toolbars come from and where they go between runs.
//
// Definitions: the host loads the menu groups of the installation at start. The stand-in reads
// every "*.tbdef" file of the install folder (name order), a line format of its own:
//
//   ; comment                       (also blank lines)
//   group NAME                      menu group of the toolbars that follow (default "ACAD")
//   toolbar NAME [top|bottom|left|right|float] [show|hide]   a toolbar, closed unless "show"
//   button NAME [HELP [MACRO]]      a button of the last toolbar
//   space LENGTH                    a nameless placeholder button LENGTH pixels long (1..2000)
//   separator
//
// Words are separated by blanks; "double quotes" keep blanks (\" and \\ inside). A file with
// any fault loads nothing: the error names the line. A toolbar that exists already (same group and
// name) is left as it is, so a file loaded twice changes nothing.
//
// Profile: the toolbars' items, visibility, dock side and floating place are kept below
// "Software\TvxCad\R23.0\Profiles\<<Unnamed Profile>>\Toolbars\<group>\<name>" when the host
// ends, and put back at the next start after the definitions, so a later run finds the
// toolbars as they were left.
#pragma once

#include <string>
#include <vector>

#include "mfc/host_toolbars.h"

struct TvxToolbarDef {
  std::wstring name, group;
  TvxToolbarDock dock = TvxToolbarDock::kTop;
  bool visible = false;
  std::vector<TvxToolbarItem> items;
};

// Parses definition text; false with "line N: why" in *error (nothing in *out) when it is faulty.
TVX_PLATFORM_API bool tvx_toolbar_defs_parse(const std::wstring& text, std::vector<TvxToolbarDef>* out,
                                             std::wstring* error);
// Reads a UTF-8 file and creates its toolbars; false with the reason when it cannot be read or is
// faulty (no toolbar is created then).
TVX_PLATFORM_API bool tvx_toolbars_load_definitions(const std::string& posixPath, std::wstring* error);
// Every "*.tbdef" of the install folder; faulty files are reported on stderr and skipped.
TVX_PLATFORM_API void tvx_toolbars_load_installed();

// The profile key of the toolbars.
#define TVX_TOOLBAR_PROFILE_KEY L"Software\\TvxCad\\R23.0\\Profiles\\<<Unnamed Profile>>\\Toolbars"
// Writes every toolbar to the profile (what was stored before is replaced).
TVX_PLATFORM_API void tvx_toolbars_save_profile();
// Puts the stored toolbars back: missing ones are created, visible ones shown in their old
// docking order.
TVX_PLATFORM_API void tvx_toolbars_load_profile();
