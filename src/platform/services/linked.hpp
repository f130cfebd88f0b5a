#pragma once
// Included first by every header here, so that a target that does not link this
// backend fails at the include.
#ifndef HH_SERVICES_LINKED
#error "platform/services belongs to the hh_services backend; link hh_services to include it"
#endif
