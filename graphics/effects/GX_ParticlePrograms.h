// The particle pipelines' VU1 programs as they sit in the program image: one block per program between its
// begin and end labels, served by the C++ program of the same name.
#pragma once
#include <cstdint>

struct gxxParticleProgramImage {
  const char* name;  // "gxxParticlePipeline_" + program
  const std::uint32_t* begin;
  const std::uint32_t* end;
};

// The program's image by its short name ("Ribbon"), or null.
const gxxParticleProgramImage* gxxFindParticleProgram(const char* program);
int gxxGetParticleProgramCount();
const gxxParticleProgramImage& gxxGetParticleProgram(int index);
