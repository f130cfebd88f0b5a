#pragma once
// Included first by every header here, so that a target that does not link this
// backend fails at the include: components write to the log, never to its file.
#ifndef HH_LOGFILE_LINKED
#error "platform/logfile belongs to the hh_logfile backend; link hh_logfile to include it"
#endif
