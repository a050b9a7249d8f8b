// Switching the display mode of the current render scheme and making a render scheme current, with the
// screen position applied to its frame buffers: for the shell between executors, movies and the video
// options.
#pragma once

class gxRenderScheme;

// Blank frames each side of a mode switch that shows them.
constexpr int kShDisplayModeBlankFrames = 20;

// The current scheme's display mode, then the device's; with `showBlankFrames`, 20 empty device frames before
// and 20 after.
void shSetDisplayMode(int mode, bool showBlankFrames);
// Makes `scheme` the device's (null: the device's own current one) and puts the picture's offset on its front
// buffers: the broadcast standard's offset plus the options' screen position, the vertical part made even.
// Nothing without a render device.
void shSetCurrentRenderScheme(gxRenderScheme* scheme);
