// libpng's error callback as the library's reader and encoder both use it.
#pragma once

#include <png.h>

namespace rasterlib {

// An error ends the pass: back to the setjmp of png_jmpbuf, with no message
// printed.
inline void FailPng(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

}  // namespace rasterlib
