// The editor object ("AcEditor") and its reactors. Events fire for nested commands run through
// acedCommandS and for transparent commands too, in order; CMDNAMES already holds the starting
// command in commandWillStart and still holds the ending one in commandEnded.
#pragma once

#include <string>

#include "db/rxobject.h"
#include "ed/resbuf.h"

class AcDbDatabase;
class AcDbIdMapping;

class TVX_PLATFORM_API AcEditorReactor {
 public:
  virtual ~AcEditorReactor();
  virtual void commandWillStart(const ACHAR* cmdStr) {}
  virtual void commandEnded(const ACHAR* cmdStr) {}
  virtual void commandCancelled(const ACHAR* cmdStr) {}
  virtual void commandFailed(const ACHAR* cmdStr) {}
  virtual void unknownCommand(const ACHAR* cmdStr, void* al) {}
  virtual void lispWillStart(const ACHAR* firstLine) {}
  virtual void lispEnded() {}
  virtual void lispCancelled() {}
  virtual void sysVarChanged(const ACHAR* varName, bool success) {}
  virtual void sysVarWillChange(const ACHAR* varName) {}
  virtual void beginSave(AcDbDatabase*, const ACHAR* intendedName) {}
  virtual void saveComplete(AcDbDatabase*, const ACHAR* actualName) {}
  virtual void beginClose(AcDbDatabase*) {}
  virtual void otherInsert(AcDbDatabase* to, AcDbIdMapping& idMap, AcDbDatabase* from) {}
};

class TVX_PLATFORM_API AcEditor : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcEditor);
  void addReactor(AcEditorReactor* r);
  void removeReactor(AcEditorReactor* r);
};
TVX_PLATFORM_API AcEditor* tvx_editor();
#define acedEditor (tvx_editor())

// ---- platform side: firing events (copies the reactor list first, so a reactor may remove itself).
TVX_PLATFORM_API void tvx_fire_command_will_start(const std::wstring& name);
TVX_PLATFORM_API void tvx_fire_command_ended(const std::wstring& name);
TVX_PLATFORM_API void tvx_fire_command_cancelled(const std::wstring& name);
TVX_PLATFORM_API void tvx_fire_command_failed(const std::wstring& name);
TVX_PLATFORM_API void tvx_fire_lisp_will_start(const std::wstring& firstLine);
TVX_PLATFORM_API void tvx_fire_lisp_ended();
TVX_PLATFORM_API void tvx_fire_lisp_cancelled();
TVX_PLATFORM_API void tvx_fire_sysvar_will_change(const std::wstring& name);
TVX_PLATFORM_API void tvx_fire_sysvar_changed(const std::wstring& name, bool success);
TVX_PLATFORM_API void tvx_fire_other_insert(AcDbDatabase* to, AcDbIdMapping& map, AcDbDatabase* from);
