#pragma once
// Included first by every header here, so that a target that does not link
// this backend fails at the include: components give objects models and
// leave the drawing to the app.
#ifndef HH_GL_LINKED
#error "platform/gl belongs to the hh_gl backend; link hh_gl to include it"
#endif
