// The device's side of the visibility tests: the sample memory that its frame start fills from the
// occlusion buffer, and the count of samples that lie beyond a reference depth.
#pragma once
#include <cstdint>

// Samples counted per test: the first words of the sample memory.
inline constexpr int gxPS2_visibilityTestSampleCount = 16;

// The memory that receives the occlusion buffer's pixels (4 bytes each); the visibility manager hands in
// its own, null when it stops. The device reads at least gxPS2_visibilityTestSampleCount words of it.
void gxPS2Internal_SetVisibilityTestMemory(std::uint32_t* memory);
std::uint32_t* gxPS2Internal_GetVisibilityTestMemory();

// How many of the first 16 words have their low 24 bits at most `reference`; 0 when there is no memory.
int gxPS2Internal_GetVisibilityTestResult(int reference);
