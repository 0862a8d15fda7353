#pragma once

#include "tessel/win32/debugOutput.h"

// Trace lines of the language code, written when the build defines VLM_LANG_TRACE.
#ifdef VLM_LANG_TRACE
#define VLM_LANG_TRACE_HERE(comment) vlm_trace(__LINE__, u"" __FILE__, comment)
#else
#define VLM_LANG_TRACE_HERE(comment) ((void)0)
#endif
