#include "ed/commands.h"

#include <atomic>
#include <cstdint>

#include <memory>
#include <string>
#include <unordered_map>

#include "ed/app.h"
#include "ed/internal.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcEdCommandStack, AcRxObject)

namespace {
std::vector<std::unique_ptr<AcEdCommand>>& Commands() {
  static std::vector<std::unique_ptr<AcEdCommand>> commands;
  return commands;
}

// Every typed command is looked up: by the upper-case name, not by a scan of all commands.
struct NameIndex {
  std::unordered_map<std::wstring, AcEdCommand*> global, local;
};
NameIndex& Index() {
  static NameIndex index;
  return index;
}
// Commands added or removed so far (tvx_find_command keeps its last answer while it stays).
std::atomic<std::uint64_t> g_commandChanges{0};
void AddToIndex(AcEdCommand* c) {
  ++g_commandChanges;
  Index().global.emplace(tvx_upper(c->global_), c);
  Index().local.emplace(tvx_upper(c->local_), c);
}
// Erases the commands pred selects, their names with them; the count erased. (Indexing every
// command again after each removal made the quit's removals, a group or two per module, cost more
// than all the rest of the quit.)
template <class Pred>
size_t EraseCommands(Pred pred) {
  auto drop = [](std::unordered_map<std::wstring, AcEdCommand*>& names, const std::wstring& name,
                 const AcEdCommand* c) {
    auto it = names.find(tvx_upper(name));
    if (it != names.end() && it->second == c) names.erase(it);
  };
  ++g_commandChanges;
  for (const auto& c : Commands()) {
    if (!pred(c)) continue;
    drop(Index().global, c->global_, c.get());
    drop(Index().local, c->local_, c.get());
  }
  return std::erase_if(Commands(), pred);
}
}  // namespace

Acad::ErrorStatus AcEdCommandStack::addCommand(const ACHAR* group, const ACHAR* globalName,
                                               const ACHAR* localName, Adesk::Int32 flags,
                                               AcRxFunctionPtr function, AcEdUIContext*, int fcode,
                                               HINSTANCE resourceHandle, AcEdCommand** cmdOut) {
  if (cmdOut) *cmdOut = nullptr;
  if (!group || !globalName || !*globalName || !function) return Acad::eInvalidInput;
  std::wstring local = (localName && *localName) ? localName : globalName;
  if (lookupGlobalCmd(globalName) || lookupLocalCmd(local.c_str())) return Acad::eDuplicateKey;
  auto cmd = std::make_unique<AcEdCommand>();
  cmd->group_ = group;
  cmd->global_ = globalName;
  cmd->local_ = local;
  cmd->flags_ = flags;
  cmd->fn_ = function;
  cmd->fcode_ = fcode;
  cmd->resource_ = resourceHandle;
  cmd->module_ = tvx_current_module();
  if (cmdOut) *cmdOut = cmd.get();
  AddToIndex(cmd.get());
  Commands().push_back(std::move(cmd));
  return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const ACHAR* group) {
  if (!group) return Acad::eInvalidInput;
  size_t erased =
      EraseCommands([&](const std::unique_ptr<AcEdCommand>& c) { return tvx_iequal(c->group_, group); });
  return erased == 0 ? Acad::eKeyNotFound : Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeCmd(const ACHAR* group, const ACHAR* globalName) {
  if (!group || !globalName) return Acad::eInvalidInput;
  size_t erased = EraseCommands([&](const std::unique_ptr<AcEdCommand>& c) {
    return tvx_iequal(c->group_, group) && tvx_iequal(c->global_, globalName);
  });
  return erased == 0 ? Acad::eKeyNotFound : Acad::eOk;
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const ACHAR* name) {
  return lookupCmd(name, true);
}
AcEdCommand* AcEdCommandStack::lookupLocalCmd(const ACHAR* name) {
  return lookupCmd(name, false);
}

AcEdCommand* AcEdCommandStack::lookupCmd(const ACHAR* name, bool globalFlag, bool, bool) {
  if (!name) return nullptr;
  const auto& names = globalFlag ? Index().global : Index().local;
  auto it = names.find(tvx_upper(name));
  return it == names.end() ? nullptr : it->second;
}

std::vector<AcEdCommand*> AcEdCommandStack::commands() {
  std::vector<AcEdCommand*> out;
  for (auto& c : Commands()) out.push_back(c.get());
  return out;
}

void AcEdCommandStack::removeModuleCommands(void* module) {
  EraseCommands([&](const std::unique_ptr<AcEdCommand>& c) { return c->module_ == module; });
}

AcEdCommandStack* tvx_command_stack() {
  static AcEdCommandStack stack;
  return &stack;
}

std::wstring tvx_strip_command_prefix(const std::wstring& typed) {
  size_t i = 0;
  while (i < typed.size() && (typed[i] == L'_' || typed[i] == L'.')) ++i;
  return typed.substr(i);
}

namespace {
AcEdCommand* FindCommand(const std::wstring& typed) {
  std::wstring name = tvx_strip_command_prefix(typed);
  if (name.empty()) return nullptr;
  AcEdCommandStack* stack = tvx_command_stack();
  // A command registered with a leading dash is found as typed; otherwise the dash selects the
  // command-line form of the same command.
  for (int pass = 0; pass < 2; ++pass) {
    if (AcEdCommand* c = stack->lookupLocalCmd(name.c_str())) return c;
    if (AcEdCommand* c = stack->lookupGlobalCmd(name.c_str())) return c;
    if (name[0] != L'-') break;
    name = tvx_strip_command_prefix(name.substr(1));
    if (name.empty()) break;
  }
  return nullptr;
}
}  // namespace

AcEdCommand* tvx_find_command(const std::wstring& typed) {
  // A script types the same command again and again, mostly one of the host's that no module
  // defines: the last answer holds while no command is added or removed (the modules define
  // thousands, and a miss looks four times).
  thread_local std::uint64_t lastChanges = ~std::uint64_t{0};
  thread_local std::wstring lastTyped;
  thread_local AcEdCommand* lastFound = nullptr;
  const std::uint64_t changes = g_commandChanges.load(std::memory_order_relaxed);
  if (changes == lastChanges && typed == lastTyped) return lastFound;
  AcEdCommand* found = FindCommand(typed);
  lastChanges = changes;
  lastTyped = typed;
  lastFound = found;
  return found;
}
