// One tvxcad run of a script with the tool-box GUI (TvxGUIMode "0") after TVX_StartTb, its own
// registry, the drawing saved as DXF.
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

inline BarRun RunToolBoxGui(const std::string& name, const std::string& script) {
  static const char kProfile[] = "HKEY_CURRENT_USER\\Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd";
  std::string dir = SandboxDir();
  WriteFile(dir + "/" + name + ".reg", std::string("REGEDIT4\n\n[") + kProfile + "\\cfg]\n\"TvxGUIMode\"=\"0\"\n");
  std::string scr = WriteFile(dir + "/" + name + ".scr", "TVX_StartTb\n" + script);
  BarRun r;
  r.dxf = dir + "/" + name + ".dxf";
  std::string out = dir + "/" + name + ".out";
  std::string cmd = "'" + BinDir() + "/tvxcad' --registry '" + dir + "/" + name + ".db' --reg-import '" + dir + "/" +
                    name + ".reg' --script '" + scr + "' --save '" + r.dxf + "' > '" + out + "' 2>&1 < /dev/null";
  r.status = std::system(cmd.c_str());
  r.out = ReadFile(out);
  return r;
}

}  // namespace tvxtest
