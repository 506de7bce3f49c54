// The command stack: commands registered by modules in groups, found by global or local name
// (without regard to case). A name already registered is refused silently (the first wins).
#pragma once

#include <string>
#include <vector>

#include "db/acadstrc.h"
#include "db/rxobject.h"
#include "ed/resbuf.h"

using AcRxFunctionPtr = void (*)();
class AcEdUIContext;

#define ACRX_CMD_MODAL 0x00000000
#define ACRX_CMD_TRANSPARENT 0x00000001
#define ACRX_CMD_USEPICKSET 0x00000002
#define ACRX_CMD_REDRAW 0x00000004
#define ACRX_CMD_NOPERSPECTIVE 0x00000008
#define ACRX_CMD_NOMULTIPLE 0x00000010
#define ACRX_CMD_NOTILEMODE 0x00000020
#define ACRX_CMD_NOPAPERSPACE 0x00000040
#define ACRX_CMD_UNDEFINED 0x00000200
#define ACRX_CMD_INPROGRESS 0x00000400
#define ACRX_CMD_DEFUN 0x00000800
#define ACRX_CMD_NOINTERNALLOCK 0x00004000
#define ACRX_CMD_DOCREADLOCK 0x00080000
#define ACRX_CMD_DOCEXCLUSIVELOCK 0x00100000
#define ACRX_CMD_SESSION 0x00200000
#define ACRX_CMD_INTERRUPTIBLE 0x00400000
#define ACRX_CMD_NOHISTORY 0x00800000

#define ACRX_COMMAND_DOCK L"ACAD_REGISTERED_COMMANDS"

class TVX_PLATFORM_API AcEdCommand {
 public:
  const ACHAR* globalName() const { return global_.c_str(); }
  const ACHAR* localName() const { return local_.c_str(); }
  const ACHAR* groupName() const { return group_.c_str(); }
  Adesk::Int32 commandFlags() const { return flags_; }
  AcRxFunctionPtr functionAddr() const { return fn_; }
  int functionCode() const { return fcode_; }
  HINSTANCE resourceHandle() const { return resource_; }
  // The module that registered the command (its handle), null for the platform.
  void* module() const { return module_; }

  std::wstring group_, global_, local_;
  Adesk::Int32 flags_ = 0;
  AcRxFunctionPtr fn_ = nullptr;
  int fcode_ = -1;
  HINSTANCE resource_ = nullptr;
  void* module_ = nullptr;
};

class TVX_PLATFORM_API AcEdCommandStack : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcEdCommandStack);
  // eOk when added; eDuplicateKey for a global or local name already registered.
  Acad::ErrorStatus addCommand(const ACHAR* group, const ACHAR* globalName, const ACHAR* localName,
                               Adesk::Int32 flags, AcRxFunctionPtr function,
                               AcEdUIContext* uiContext = nullptr, int fcode = -1,
                               HINSTANCE resourceHandle = nullptr, AcEdCommand** cmdOut = nullptr);
  // Removes every command of the group, whichever module registered it.
  Acad::ErrorStatus removeGroup(const ACHAR* group);
  Acad::ErrorStatus removeCmd(const ACHAR* group, const ACHAR* globalName);
  AcEdCommand* lookupGlobalCmd(const ACHAR* name);
  AcEdCommand* lookupLocalCmd(const ACHAR* name);
  AcEdCommand* lookupCmd(const ACHAR* name, bool globalFlag, bool allGroups = true,
                         bool skipUndefined = false);
  // Platform side.
  std::vector<AcEdCommand*> commands();
  // Removes every command registered by a module (at unload).
  void removeModuleCommands(void* module);
};

TVX_PLATFORM_API AcEdCommandStack* tvx_command_stack();
#define acedRegCmds (tvx_command_stack())

// Finds a registered command by a typed name: prefixes "_", ".", "_.", "._", "-" are ignored
// (except that "-NAME" is tried first as it is, for commands registered with the dash), local then
// global names, without case. Null when none.
TVX_PLATFORM_API AcEdCommand* tvx_find_command(const std::wstring& typed);
