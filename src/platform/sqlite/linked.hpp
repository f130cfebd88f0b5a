#pragma once
// Included first by every header here, so that a target that does not link this
// backend fails at the include: components reach the preferences through
// platform/store.hpp.
#ifndef HH_SQLITE_LINKED
#error "platform/sqlite belongs to the hh_sqlite backend; link hh_sqlite to include it"
#endif
