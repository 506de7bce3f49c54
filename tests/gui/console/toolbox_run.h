// One tvxcad run of a script after TVX_StartTb with the tool-box GUI (TvxGUIMode "0") or the
// tab-bar GUI (the default), its own registry, the drawing saved as DXF.
#pragma once

#include <cstdlib>
#include <string>

#include "test_support.h"

namespace tvxtest {

struct BarRun {
  int status = -1;
  std::string out;
  std::string dxf;
};

enum class Gui { kToolBox, kTabBar };

inline const char* GuiName(Gui gui) {
  return gui == Gui::kToolBox ? "ToolBox" : "TabBar";
}

inline BarRun RunGui(Gui gui, const std::string& name, const std::string& script) {
  static const char kProfile[] = "HKEY_CURRENT_USER\\Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd";
  std::string dir = SandboxDir();
  std::string reg = dir + "/" + name + ".reg";
  // The tab-bar GUI is what the start-up module installs without a TvxGUIMode.
  WriteFile(reg, gui == Gui::kToolBox ? std::string("REGEDIT4\n\n[") + kProfile + "\\cfg]\n\"TvxGUIMode\"=\"0\"\n"
                                      : std::string("REGEDIT4\n"));
  std::string scr = WriteFile(dir + "/" + name + ".scr", "TVX_StartTb\n" + script);
  BarRun r;
  r.dxf = dir + "/" + name + ".dxf";
  std::string out = dir + "/" + name + ".out";
  std::string cmd = "'" + BinDir() + "/tvxcad' --registry '" + dir + "/" + name + ".db' --reg-import '" + reg +
                    "' --script '" + scr + "' --save '" + r.dxf + "' > '" + out + "' 2>&1 < /dev/null";
  r.status = std::system(cmd.c_str());
  r.out = ReadFile(out);
  return r;
}

inline BarRun RunToolBoxGui(const std::string& name, const std::string& script) {
  return RunGui(Gui::kToolBox, name, script);
}

}  // namespace tvxtest
