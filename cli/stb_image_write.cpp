// The PNG writer of the stb header library, compiled once for the echogram. It writes to memory
// only (the echogram goes through OutputFile), so its own file functions are left out.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
