// Internals of the video module shared with its tests.
#pragma once

#include <theora/codec.h>

#include <cstdint>

// Converts a decoded 4:2:0 picture (plane 0 width x height, planes 1 and 2
// half as wide and half as high) to packed RGB, 3 bytes per pixel, rows in
// the order of plane 0. Integer BT.601 studio-range conversion whose luma
// and chroma terms are shifted separately before they are added.
void convert_frame(const th_ycbcr_buffer buffer, int width, int height, uint8_t* rgb);

// Refuses a stream whose headers the ring, the conversion and the upload can
// not take: a frame wider or higher than 8192 pixels or of more than 1 M
// pixels throws "Video too large: NAME"; a picture that is not 4:2:0 or does
// not fill its whole frame throws "Unsupported Theora format: NAME".
void check_video_format(const th_info& info, const char* name);
