#pragma once
// Included first by every header here, so that a target that does not link this
// backend fails at the include.
#ifndef HH_MIXER_LINKED
#error "platform/mixer belongs to the hh_mixer backend; link hh_mixer to include it"
#endif
