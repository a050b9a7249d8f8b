/*
 * Stores, copies and draws random numbers for behaviours, and clamps and labels the choices of
 * switches. A stored behaviour is its two times followed by the receiver's records, in the same
 * order for reading and writing. A copy is made through the type object, so the type's constructor
 * supplies the slots and formal list before the records are copied in.
 */
#include "game/effects/parameters/GM_ParameterBehavior.h"

#include "game/effects/parameters/GM_ParameterBehaviorKinds.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/UT_RandomSeed.h"
#include "graphics/device/GX_SimulationFrameCounter.h"

gmParameterBehavior::gmParameterBehavior(gmParameterSlot* slots, const gmParameterDescriptionFormal* formal,
                                         gmParameterBehaviorType* type)
    : gmParameterReceiver(slots, formal), m_type(type) {}

void gmParameterBehavior::Serialise(pkSerialiser& s, const gmParameterDescription* actual, gmDDE_MeshList* meshes) {
  s.TextLabel("StartTime").Serialise(StartTime).TextNewLine();
  s.TextLabel("LengthTime").Serialise(LengthTime).TextNewLine();
  gmParameterReceiver::Serialise(s, actual, meshes);
}

gmParameterBehavior* gmParameterBehavior::CopyParameterBehavior() const {
  // Without a type nothing can make the object, so a behaviour such as the registry's null one
  // copies to null.
  if (m_type == nullptr) return nullptr;
  gmParameterBehavior* copy = m_type->CreateBehavior();
  copy->StartTime = StartTime;
  copy->LengthTime = LengthTime;
  copy->CopyParameterReciever(this);
  return copy;
}

int gmParameterBehavior::GetSimulationFrame() {
  const gmGame* game = gmGame::GetInstance();
  return game != nullptr ? game->GetSimulationFrameCounter() : gmHack_GetSimulationFrameCounter();
}

unsigned gmParameterBehavior::DrawRandom() { return StepRandomSeed() >> 16; }

float gmParameterBehavior::PerFrameDraw(int& storedFrame, unsigned& storedDraw, int every) {
  const int frame = GetSimulationFrame();
  // Zero is tested first because it cannot be a divisor. With every = 4, the first caller on frame
  // 8 draws, later callers on frame 8 and those on frames 9 to 11 reuse that draw, and frame 12
  // renews it.
  if ((every == 0 || frame % static_cast<long long>(every) == 0) && frame != storedFrame) {
    storedFrame = frame;
    storedDraw = DrawRandom();
  }
  return static_cast<float>(storedDraw) * mlRandomGeneratorRange::s_reciprocalMax;
}

// With 4 ways, -2 gives 0 and 7 gives 3.
int gmSwitchIndex(int input, int ways) { return input < 0 ? 0 : input >= ways ? ways - 1 : input; }

const char* gmSwitchDisplayName(gmParameterReceiver& receiver, int index, const gmParameterDescription* actual,
                                int ways) {
  const char* formal = receiver.GetFormalList()[index].name;
  if (index < 1 || index > ways || actual == nullptr || receiver.GetParameterMetaType(0) != MetaType_ActualParameter)
    return formal;
  const int mapping = receiver.GetParameterMapping(0);
  if (mapping < 0 || mapping >= gmCountParameters(actual)) return formal;
  const char* const* labels = actual[mapping].labels;
  if (labels == nullptr) return formal;
  // The label list ends with a null, so each earlier entry is checked before going further. With
  // two labels, index 4 stops at the null in labels[2] instead of reading labels[3].
  for (int i = 0; i < index - 1; ++i)
    if (labels[i] == nullptr) return "Unused";
  return labels[index - 1] != nullptr ? labels[index - 1] : "Unused";
}
