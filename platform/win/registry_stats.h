// Counters of the registry's work, for tests of its complexity.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

// The statement steps the registry has run in this process.
TVX_PLATFORM_API std::uint64_t tvx_registry_statement_steps();
// The write transactions the registry has begun in this process (its own and the callers'; a
// savepoint inside one is not counted).
TVX_PLATFORM_API std::uint64_t tvx_registry_write_transactions();
// Sets how long a batch's snapshot may hide other processes' writes (20 ms unless set), so that a
// test of the snapshot does not depend on how fast the machine runs; returns the previous figure.
TVX_PLATFORM_API int tvx_registry_batch_set_max_age(int ms);
