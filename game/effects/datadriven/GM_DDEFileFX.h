// The effect file (.fxb): its name from the effect name, its start (version, effect-level parameters,
// configuration count), the configuration start, and the constant and vector encodings shared with the
// parameter records.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/effects/parameters/GM_ParameterTypes.h"

#include <vector>

class pkSerialiser;

// The most entries any count of an effect file may state; more is damage.
constexpr int c_maxDDECount = 65536;

// The name of the effect file being read, for error reports; "<no file>" between reads.
extern const char* g_currentDDEFileName;

// "effects/" + the name without spaces + ".fxb".
qorString gmDDE_EffectBinaryPathname(const char* name);

// Stops on damaged effect data, naming the effect file and the check.
[[noreturn]] void gmDDE_FatalBadData(pkSerialiser& s, const char* check);

// Closes the block being read, passing over whatever of it is left unread.
void gmDDE_LeaveBlock(pkSerialiser& s);

// Binary: the floats as raw bytes; text: "( ", the floats, ")" and a line break.
void gmSerialiseFloats(pkSerialiser& s, float* values, int count);
// The value of a constant of the type (nothing for texture, model, mesh and unknown types).
void gmSerialiseConstant(pkSerialiser& s, gmParameterType type, gmActualParameterData* data);

struct gmDDEFileFX_Parameter {
  qorString name;
  int type = 0;
  gmActualParameterData value{};
};

struct gmDDEFileFX_FileStart {
  gmDDEFileFX_FileStart() = default;
  ~gmDDEFileFX_FileStart();
  gmDDEFileFX_FileStart(const gmDDEFileFX_FileStart&) = delete;
  gmDDEFileFX_FileStart& operator=(const gmDDEFileFX_FileStart&) = delete;

  std::vector<gmDDEFileFX_Parameter*>* parameters = nullptr;
  int configCount = 0;
};

struct gmDDEFileFX_ConfigData {
  float defaultBoundingRadius = 100.0f;
};

class gmDDEFileFX {
 public:
  // Reads or writes "Version" (5 when writing).
  explicit gmDDEFileFX(pkSerialiser& s);

  void SerialiseFileStart(gmDDEFileFX_FileStart* start);
  void SerialiseConfigStart(gmDDEFileFX_ConfigData* data);

  pkSerialiser& GetSerialiser() const { return *m_serialiser; }
  int GetVersion() const { return m_version; }

 private:
  pkSerialiser* m_serialiser;
  int m_version = 5;
};
