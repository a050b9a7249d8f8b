// The warp transition's VU1 program "Zepha" and its data block: a tunnel of rings of dots streaming toward the
// viewer with a progress bar below it, drawn each display field into the buffer the frame parameters name,
// fading to black within kZephaExitFrames fields once told to finish. The game loads the two from the disc
// ("Zepha.bin", "Zepha.dat"), which the disc builder writes from the image and block here.
#pragma once
#include <cstdint>

namespace platform::vu {

constexpr const char* kZephaProgramName = "Zepha";
// Sizes as loaded: the image copied to micro memory and the data block copied to data memory.
constexpr std::uint32_t kZephaCodeBytes = 4096;
constexpr std::uint32_t kZephaDataBytes = 8192;

// Data memory (quadword addresses).
// Frame parameters, written by the EE before each start: x = FBP to draw into, y = FBP of the other buffer,
// z = a random float, w = the control word (kZephaEnding asks the program to finish).
constexpr std::uint32_t kZephaFrameParameters = 1023;
constexpr std::uint32_t kZephaRunning = 0xFFFF;
constexpr std::uint32_t kZephaEnding = 0xBFFF;
// The progress block, written by the EE: x = progress (0 to kZephaProgressComplete; more shows a full bar),
// y = the control value: 1 starting, 120 loading, 32 finishing (which also asks the program to finish).
constexpr std::uint32_t kZephaProgress = 1022;
constexpr std::uint32_t kZephaProgressComplete = 1000;
constexpr std::uint32_t kZephaControlStarting = 1;
constexpr std::uint32_t kZephaControlLoading = 120;
constexpr std::uint32_t kZephaControlFinishing = 32;
// Fields from the finish request to black.
constexpr std::uint32_t kZephaExitFrames = 32;

// The data block. Quadword 0: signature, version, rings, dots per ring. 1: the tunnel: centre x, y (pixels
// from the screen's centre, signed), outer radius, largest dot size. 2: colours (0xAABBGGRR) of the far
// dots, the near dots, the bar's fill and the bar's frame. 3: the bar: left, top (from the centre), width,
// height. 4: x = the shift that scales heights (1: each buffer line shows twice). 5: the program's own state,
// zero when loaded: x = fields drawn, y = fields faded since the finish request. 6 onwards: the area where the
// program builds its GIF packets.
constexpr std::uint32_t kZephaSignature = 0x4850455A;  // "ZEPH"
constexpr std::uint32_t kZephaTunnel = 1;
constexpr std::uint32_t kZephaColours = 2;
constexpr std::uint32_t kZephaBar = 3;
constexpr std::uint32_t kZephaShape = 4;
constexpr std::uint32_t kZephaState = 5;
constexpr std::uint32_t kZephaPacketArea = 6;
constexpr std::uint32_t kZephaPacketAreaEnd = kZephaDataBytes / 16;

// The EE-side image (kZephaCodeBytes) and data block (kZephaDataBytes), 16-byte aligned.
const std::uint32_t* ZephaCode();
const std::uint32_t* ZephaData();

// Registers the program under its name (later calls do nothing).
void RegisterZephaProgram();

}  // namespace platform::vu
