// libjpeg's message output, which the library's readers turn off: its default
// prints to stderr, and the readers note warnings through their error managers.
#pragma once

// libjpeg's header wants the C runtime's FILE declared before it.
#include <cstdio>

#include <jpeglib.h>

namespace rasterlib {

// For jpeg_error_mgr::output_message: a message is not printed.
inline void PrintNothing(j_common_ptr) {}

}  // namespace rasterlib
