// The size classes of the effect system's lent particle buffers (10, 25, 50, 100 and 200 particles).
#pragma once

// A 32-bit type number, 0 to 4; data may give any other value, which lends nothing.
using gmParticleManagerBufferType = int;

constexpr int c_particleBufferTypeCount = 5;

// The particles a buffer of the type holds; 0 for any other type.
int gmParticleManagerBufferTypeToCount(gmParticleManagerBufferType type);
