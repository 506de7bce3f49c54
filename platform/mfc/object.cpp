/*
 * Defines the runtime class record of CObject, with both pointers null.
 */
#include "mfc/collections.h"

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};
