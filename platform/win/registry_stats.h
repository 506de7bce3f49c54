// Counters of the registry's work, for tests of its complexity.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

// The statement steps the registry has run in this process.
TVX_PLATFORM_API std::uint64_t tvx_registry_statement_steps();
// The write transactions the registry has begun in this process (its own and the callers'; a
// savepoint inside one is not counted).
TVX_PLATFORM_API std::uint64_t tvx_registry_write_transactions();
