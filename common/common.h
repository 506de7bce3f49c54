// The common library: one include for the plug-ins.
#pragma once
#include "host.h"
#include "tvx_exports.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_settings.h"
#include "tvx_undo.h"
#include "tvx_numeric.h"
#include "tvx_regkey.h"
#include "tvx_layers.h"
#include "tvx_dimprops.h"
#include "tvx_objscale.h"
