#pragma once
// The request log's line: one `event=request` line per request the front end answered or
// refused, with its level from the outcome (error for 5xx, warn for other refusals and for a
// request the service had a note about, else info).

#include "HttpFrontend.h"
#include "StructuredLog.h"

namespace server {

/// Writes to `log`, which must outlive the logger. With `everyRequest` false only the warn and
/// error lines are written.
RequestLogger RequestLogLines(StructuredLog& log, bool everyRequest);

}  // namespace server
