/*
 * Scales the offset, turns it about Z, adds it to the centre and then replaces the height, so the
 * offset's z never reaches the result.
 */
#include "game/ai/goals/GM_RandomPositionOnArc.h"

#include "foundation/maths/ML_Quaternion.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "sound/game/GM_SoundRandom.h"

namespace gmRandomPositionOnArcImpl {
float Uniform(float a, float b) {
  return a + (b - a) * static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}
}  // namespace gmRandomPositionOnArcImpl

mlVector3D gmRandomPositionOnArc(const gmCreatureAI* creature, const mlVector3D& centre, const mlVector3D& offset,
                                 mlVector2D angleRange, float lengthVariation, bool keepCentreHeight) {
  using gmRandomPositionOnArcImpl::Uniform;
  // A variation of 0.25 scales an offset of length 100 to between 75 and 125.
  const float s = Uniform(-lengthVariation, lengthVariation);
  mlVector3D v = offset * (1.0f + s);
  const float angle = Uniform(angleRange.x, angleRange.y);
  v = mlQuaternion(mlAxis::Z, angle).TransformVector(v);
  mlVector3D p = centre + v;
  // The creature is read only when the centre's height is not kept.
  p.z = keepCentreHeight ? centre.z : creature->GetPosition().z;
  return p;
}
