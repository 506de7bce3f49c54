// Private to the platform: the reference count of its own COM objects. The count starts at one,
// the maker's reference; the last Release deletes the object.
#pragma once

#include <atomic>

#include "win/oleauto.h"

template <class Derived, class Interface>
class TvxRefCounted : public Interface {
 public:
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG n = --m_refs;
    if (!n) delete static_cast<Derived*>(this);
    return n;
  }

 protected:
  ~TvxRefCounted() = default;

 private:
  std::atomic<ULONG> m_refs{1};
};
