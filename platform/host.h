// Everything the platform offers the product: one include for plug-ins and programs.
#pragma once
#include "win/win.h"
#include "mfc/mfc.h"
#include "ge/ge.h"
#include "db/db.h"
#include "ed/ed.h"
