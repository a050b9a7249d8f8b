// The ocean's 64-point transforms on VU0: four lanes per call (x displacement, y displacement, height),
// rows as inverse transforms and columns completed by conjugate symmetry so that they give a real field.
#pragma once

class mlVector4D;

// 6-bit reversals of 0..63: the order in which the VU0 program leaves its results.
extern unsigned int g_bitReverseArray[64];

// The twiddle table into VU0 data memory and the program into micro memory.
void mlInternal_FFT_Initialise();
// Row of 64 points (consecutive quadwords), transformed in place.
void mlInternal_FFT_Row64_Parallel4(mlVector4D* real, mlVector4D* imaginary);
// Column of a plane with rows of 68 quadwords: rows 0..32 are read, rows 33..63 are their conjugates; the
// real field goes back to the real plane with the alternating sign of the centred wave numbers (first
// negative for an odd column). The imaginary plane is not written.
void mlInternal_FFT_Column64_Parallel4(mlVector4D* real, mlVector4D* imaginary, bool oddColumn);
