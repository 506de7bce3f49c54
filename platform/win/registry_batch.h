// Batches of registry calls that read much (the start-up, the quit): their reads share one read
// transaction, as the file locks each transaction takes were most of the cost of a look-up.
// Writes, and tvx_registry_begin, start from what the file holds; what other processes write is
// seen after a child process starts or ends (tvx_registry_batch_refresh), or after 20 ms. Batches
// nest.
#pragma once

#include "win/wintypes.h"

TVX_PLATFORM_API void tvx_registry_batch_begin();
TVX_PLATFORM_API void tvx_registry_batch_end();
// Ends the batch's read transaction now: the next read sees what other processes wrote.
TVX_PLATFORM_API void tvx_registry_batch_refresh();
// For tests: sets how long a batch's snapshot may hide other processes' writes (20 ms unless set),
// so that a test of the snapshot does not depend on how fast the machine runs; returns the
// previous figure.
TVX_PLATFORM_API int tvx_registry_batch_set_max_age(int ms);

class TvxRegistryBatch {
 public:
  TvxRegistryBatch() { tvx_registry_batch_begin(); }
  ~TvxRegistryBatch() { tvx_registry_batch_end(); }
  TvxRegistryBatch(const TvxRegistryBatch&) = delete;
  TvxRegistryBatch& operator=(const TvxRegistryBatch&) = delete;
};
