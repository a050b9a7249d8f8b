// The registry of shader instances by standard name, and the start-up that registers the engine's VU1
// programs and shaders with the micro manager and the registry.
#pragma once
#include <cstdint>

class gxShader;

// Renderer program's micro-memory address (doublewords) and the MSCAL code of the context-load program.
extern int rendererMicrocode;
extern std::uint32_t contextLoadMicrocodeCall;

class gxxMicrocodeShaderManager {
 public:
  static constexpr int kReservedEntries = 64;

  static void Startup();
  // The first registration of a name stays: a later shader under the same name is deleted. A new one takes
  // its class name and "(%02d)" of the id as its name, the id, program address 0 and one reference.
  static void RegisterShaderInstance(const char* standardName, gxShader* shader, int programId);
  // Exact, case-sensitive; null when absent.
  static gxShader* FindShaderByStandardName(const char* standardName);
  static int GetShaderCount();
  // Releases every registered shader (deleting those left with no reference) and empties the registry.
  static void Shutdown();
};

// Makes a shader for an engine row whose class lives above the device (the scene library's instance-group
// shader); with none registered the row gets a plain shader of the row's context size.
using gxShaderMaker = gxShader* (*)();
void gxPS2Internal_SetInstanceGroupShaderMaker(gxShaderMaker maker);

// Starts the registry and the micro manager, registers the engine's programs and shaders, uploads the
// renderer and the context-load program and registers "DefaultTransformClip".
void InitMicrocodeManager();
