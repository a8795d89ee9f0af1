// The PNG / JPEG decoder compiled into the fuzz targets, so the fuzzer's coverage and the address
// checks reach inside it; its definitions take the place of the system library's in those binaries.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
