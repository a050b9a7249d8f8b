// Runs an engine shader program on VU1 the way the renderer runs its stages, over a batch, context and
// templates the test writes into data memory, with the GS drawing what the program kicks into a 640 x 448
// PSMCT32 frame buffer at block 0 (drawing context 1, no depth test, no offset: screen x, y are pixels).
#pragma once
#include <cstddef>
#include <cstdint>

namespace ts {

// Power-on platform, engine programs registered, data memory cleared and the frame buffer black.
void PrepareVuStage();
// `quadwords` quadwords from `data` into VU1 data memory at quadword `address`.
void WriteVu1(std::uint32_t address, const void* data, std::size_t quadwords);
// One quadword of four floats.
void WriteVu1Floats(std::uint32_t address, float x, float y, float z, float w);
// A matrix of four rows (16 floats).
void WriteVu1Matrix(std::uint32_t address, const float* rows);
std::uint32_t* Vu1Quadword(std::uint32_t address);
// A matrix giving screen (x / z + shiftX, y / z, 1000 / z): W is the depth z.
void WriteVu1ScreenMatrix(std::uint32_t address, float shiftX = 0.0f);
// A field register block: GIF tag (A+D, two writes) and SCANMSK = `scanmsk` twice.
void WriteVu1FieldBlock(std::uint32_t address, std::uint64_t scanmsk);
// Runs the program as a stage on the batch at `itop` with its context at `context`.
void RunVuStage(const char* program, std::uint32_t itop, std::uint32_t context);
// The frame buffer's pixel (0x00BBGGRR).
std::uint32_t VuStagePixel(int x, int y);

}  // namespace ts
