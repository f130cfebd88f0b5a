#pragma once
// Included first by every header here, so that a target that does not link
// this backend fails at the include: only the web build's entry sees the page.
#ifndef HH_WEB_LINKED
#error "platform/web belongs to the hh_web backend; link hh_web to include it"
#endif
