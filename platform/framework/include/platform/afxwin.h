// The whole framework for dialog code: windows, dialogs, data exchange, the
// application object, strings and resources.
#pragma once

#include "platform/afx_state.h"
#include "platform/app.h"
#include "platform/codepage.h"
#include "platform/cstring.h"
#include "platform/ddx.h"
#include "platform/dialog.h"
#include "platform/msgmap.h"
#include "platform/resources.h"
#include "platform/types.h"
#include "platform/win32.h"
#include "platform/wnd.h"
