#include "ed/editor.h"

#include <algorithm>
#include <vector>

ACRX_NO_CONS_DEFINE_MEMBERS(AcEditor, AcRxObject)

namespace {
std::vector<AcEditorReactor*>& Reactors() {
  static std::vector<AcEditorReactor*> reactors;
  return reactors;
}

template <class F>
void Fire(F f) {
  std::vector<AcEditorReactor*> copy = Reactors();
  for (AcEditorReactor* r : copy) {
    // A reactor removed by an earlier one in this round is not called.
    if (std::find(Reactors().begin(), Reactors().end(), r) != Reactors().end()) f(r);
  }
}
}  // namespace

AcEditorReactor::~AcEditorReactor() {
  acedEditor->removeReactor(this);
}

void AcEditor::addReactor(AcEditorReactor* r) {
  if (r && std::find(Reactors().begin(), Reactors().end(), r) == Reactors().end()) Reactors().push_back(r);
}

void AcEditor::removeReactor(AcEditorReactor* r) {
  std::erase(Reactors(), r);
}

AcEditor* tvx_editor() {
  static AcEditor editor;
  return &editor;
}

void tvx_fire_command_will_start(const std::wstring& name) {
  Fire([&](AcEditorReactor* r) { r->commandWillStart(name.c_str()); });
}
void tvx_fire_command_ended(const std::wstring& name) {
  Fire([&](AcEditorReactor* r) { r->commandEnded(name.c_str()); });
}
void tvx_fire_other_insert(AcDbDatabase* to, AcDbIdMapping& map, AcDbDatabase* from) {
  Fire([&](AcEditorReactor* r) { r->otherInsert(to, map, from); });
}
void tvx_fire_command_cancelled(const std::wstring& name) {
  Fire([&](AcEditorReactor* r) { r->commandCancelled(name.c_str()); });
}
void tvx_fire_command_failed(const std::wstring& name) {
  Fire([&](AcEditorReactor* r) { r->commandFailed(name.c_str()); });
}
void tvx_fire_lisp_will_start(const std::wstring& firstLine) {
  Fire([&](AcEditorReactor* r) { r->lispWillStart(firstLine.c_str()); });
}
void tvx_fire_lisp_ended() {
  Fire([&](AcEditorReactor* r) { r->lispEnded(); });
}
void tvx_fire_lisp_cancelled() {
  Fire([&](AcEditorReactor* r) { r->lispCancelled(); });
}
void tvx_fire_sysvar_changed(const std::wstring& name, bool success) {
  Fire([&](AcEditorReactor* r) { r->sysVarChanged(name.c_str(), success); });
}
void tvx_fire_sysvar_will_change(const std::wstring& name) {
  Fire([&](AcEditorReactor* r) { r->sysVarWillChange(name.c_str()); });
}
