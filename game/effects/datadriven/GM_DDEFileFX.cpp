/*
 * Reads and writes the start of an effect file, and the typed values inside it, with the same
 * calls for both directions. A gmDDEFileFX is built first because its constructor handles the
 * version, which the later steps test to decide what the stream holds. SerialiseFileStart comes
 * next, then SerialiseConfigStart for a configuration. The free functions carry the value
 * encodings, the block ending and the report that stops on bad data.
 */
#include "game/effects/datadriven/GM_DDEFileFX.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_FatalError.h"

#include <cstring>
#include <string>

const char* g_currentDDEFileName = "<no file>";

qorString gmDDE_EffectBinaryPathname(const char* name) {
  qorString path = "effects/";
  // Only spaces are dropped, so "Big Fire" gives "effects/BigFire.fxb"; two names that differ only
  // in spaces share one file.
  for (const char* p = name; *p != 0; ++p)
    if (*p != ' ') path += *p;
  path += ".fxb";
  return path;
}

void gmDDE_FatalBadData(pkSerialiser& s, const char* check) {
  // The effect being read names its file; the stream itself is only a copy in memory.
  const bool reading = std::strcmp(g_currentDDEFileName, "<no file>") != 0;
  const qorString file = reading ? gmDDE_EffectBinaryPathname(g_currentDDEFileName) : s.FileName();
  qorFatalBadData(file.c_str(), s.Tell(), check);
}

// EndBlock is used only for text whose block has been read to its end; binary data and text with
// entries left go through ExitBlock.
void gmDDE_LeaveBlock(pkSerialiser& s) {
  if (!s.Binary() && s.BlockEnded()) {
    s.EndBlock(static_cast<const char*>(nullptr));
  } else {
    s.ExitBlock();
  }
}

void gmSerialiseFloats(pkSerialiser& s, float* values, int count) {
  if (s.Binary()) {
    // A three-float vector is one run of 3 * 4 = 12 bytes, with no brackets or count stored.
    s.BinaryData(values, count * static_cast<int>(sizeof(float)));
    return;
  }
  s.TextFormatting("( ");
  for (int i = 0; i < count; ++i) s.Serialise(values[i]);
  s.TextFormatting(")");
  s.TextNewLine();
}

// The type decides how much is consumed, so it must be known before the value is read. Vectors end
// their own text line in gmSerialiseFloats, while the single numbers leave that to the caller.
void gmSerialiseConstant(pkSerialiser& s, gmParameterType type, gmActualParameterData* data) {
  switch (type) {
    case ParameterType_Int: s.Serialise(data->i); break;
    case ParameterType_Float:
    case ParameterType_Time: s.Serialise(data->f); break;
    case ParameterType_Vector2D: gmSerialiseFloats(s, data->v, 2); break;
    case ParameterType_Vector3D: gmSerialiseFloats(s, data->v, 3); break;
    case ParameterType_Quaternion:
    case ParameterType_Vector4D: gmSerialiseFloats(s, data->v, 4); break;
    default: break;
  }
}

gmDDEFileFX_FileStart::~gmDDEFileFX_FileStart() {
  if (parameters == nullptr) return;
  for (gmDDEFileFX_Parameter* parameter : *parameters) delete parameter;
  delete parameters;
}

gmDDEFileFX::gmDDEFileFX(pkSerialiser& s) : m_serialiser(&s) {
  s.SetLabelWidth(18);
  m_version = 5;
  // When reading, the 5 set above is replaced by the file's own version.
  s.TextLabel("Version").Serialise(m_version).TextNewLine();
}

void gmDDEFileFX::SerialiseFileStart(gmDDEFileFX_FileStart* start) {
  pkSerialiser& s = *m_serialiser;
  if (m_version < 5) {
    if (s.Input() && start->parameters != nullptr) {
      for (gmDDEFileFX_Parameter* parameter : *start->parameters) delete parameter;
      delete start->parameters;
    }
    start->parameters = nullptr;
  } else {
    int count = start->parameters != nullptr ? static_cast<int>(start->parameters->size()) : 0;
    s.TextLabel("ParameterCount").Serialise(count).TextNewLine();
    // Checked before anything is allocated from the count: 65536 passes, 65537 or -1 stops the
    // read.
    if (s.Input() && (count < 0 || count > c_maxDDECount))
      gmDDE_FatalBadData(s, ("effect ParameterCount " + std::to_string(count) + " is outside 0 to 65536").c_str());
    if (count > 0) {
      if (s.Input()) {
        if (start->parameters != nullptr) {
          for (gmDDEFileFX_Parameter* parameter : *start->parameters) delete parameter;
          delete start->parameters;
        }
        start->parameters = new std::vector<gmDDEFileFX_Parameter*>;
        // Empty records are made up front so that the loop below can fill them when reading and
        // write them out otherwise.
        for (int i = 0; i < count; ++i) start->parameters->push_back(new gmDDEFileFX_Parameter);
      }
      s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
      for (gmDDEFileFX_Parameter* parameter : *start->parameters) {
        s.TextLabel("Name").StringData(parameter->name).TextNewLine();
        s.TextLabel("Type").Serialise(parameter->type).TextNewLine();
        s.TextLabel("Default");
        // The type has just been read or written, and it selects the encoding here, so Name, Type
        // and Default must keep this order.
        gmSerialiseConstant(s, static_cast<gmParameterType>(parameter->type), &parameter->value);
        if (parameter->type == ParameterType_Int || parameter->type == ParameterType_Float ||
            parameter->type == ParameterType_Time)
          s.TextNewLine();
      }
      if (s.Input())
        gmDDE_LeaveBlock(s);
      else
        s.EndBlock(static_cast<const char*>(nullptr));
    }
  }
  s.TextLabel("ConfigCount").Serialise(start->configCount).TextNewLine();
  if (s.Input() && (start->configCount < 0 || start->configCount > c_maxDDECount))
    gmDDE_FatalBadData(s, ("ConfigCount " + std::to_string(start->configCount) + " is outside 0 to 65536").c_str());
}

void gmDDEFileFX::SerialiseConfigStart(gmDDEFileFX_ConfigData* data) {
  // Older files hold no radius, so the caller's value stays, which is 100 unless it was changed.
  if (m_version < 5) return;
  m_serialiser->TextLabel("DefaultBoundingRadius").Serialise(data->defaultBoundingRadius).TextNewLine();
}
