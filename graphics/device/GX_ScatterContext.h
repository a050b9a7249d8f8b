// What the grass and drift shaders share: the quasi-random scatter table their programs place sprites
// with, and the head of their contexts (screen-to-clip scales, sprite size, both fields' matrices, register
// blocks and GIF tags).
#pragma once
#include "foundation/maths/ML_Vector2D.h"

inline constexpr int gxScatterTable_size = 64;

// Fills `table` from the Sobol sequence: points with u + v <= 1, the n-th accepted (w = 1 - u - v at least
// i / 384 with i the points drawn so far) at (n mod 8) x 8 + n div 8; then each odd entry's u holds the
// difference from the entry before it.
void gxPS2Internal_BuildScatterTable(mlVector2D* table);

// The screen-to-clip scales (1 / C00, 1 / C11, 1 / C22, 1) and offsets (-C30 / C00, -C31 / C11, -C32 / C22,
// 0) of the clip-to-screen matrix C: two quadwords.
void gxPS2Internal_WriteScreenToClip(float* destination);
// Quadwords 0 to 22 of a scatter context with sprite size (scaleX, scaleY).
void gxPS2Internal_WriteScatterContextHead(float* context, float scaleX, float scaleY);
// The 64 points two per quadword at `destination`.
void gxPS2Internal_WriteScatterPoints(float* destination, const mlVector2D* table);
