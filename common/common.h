// The common library: one include for the plug-ins.
#pragma once
#include "host.h"
