/*
 * Raises error should_never_happen for an empty callback, naming its section.
 */
#include "engine/base/gx_event_channel.h"

#include "engine/base/gx_error_handler.h"

void gx_refuse_empty_callback(const char* section) {
    error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {section});
}
