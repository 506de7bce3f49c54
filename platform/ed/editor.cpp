#include "ed/editor.h"

#include <algorithm>
#include <cstdint>
#include <vector>

ACRX_NO_CONS_DEFINE_MEMBERS(AcEditor, AcRxObject)

namespace {
std::vector<AcEditorReactor*>& Reactors() {
  static std::vector<AcEditorReactor*> reactors;
  return reactors;
}

// Moves on with every removal: while it stays, every reactor of a round is still there.
uint64_t g_removals = 0;

template <class F>
void Fire(F f) {
  // Every command fires several rounds: the reactors are copied to the stack when they fit.
  constexpr size_t kOnStack = 32;
  AcEditorReactor* onStack[kOnStack];
  std::vector<AcEditorReactor*> onHeap;
  const std::vector<AcEditorReactor*>& all = Reactors();
  AcEditorReactor** round = onStack;
  size_t n = all.size();
  if (n <= kOnStack) {
    std::copy(all.begin(), all.end(), onStack);
  } else {
    onHeap = all;
    round = onHeap.data();
  }
  uint64_t removals = g_removals;
  for (size_t i = 0; i < n; ++i) {
    AcEditorReactor* r = round[i];
    // A reactor removed by an earlier one in this round is not called.
    if (removals == g_removals || std::find(all.begin(), all.end(), r) != all.end()) f(r);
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
  if (std::erase(Reactors(), r)) ++g_removals;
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
