/*
 * Animates the bounding sphere of the whole actor from a spline, rather than a node's transform.
 * The actor comes from g_currentUpdatingActor, so applying and resetting have an effect only while
 * that is set. ResetNode restores the prototype's sphere, and ApplyToNode relies on this to tell
 * whether another channel has already changed it.
 */
#include "animation/AN_AnimationBoundingSphere.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationPrototype.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

constexpr int kBoundingSphereDataVersion = 1;

bool anBoundingSphere_Same(const gxBoundingVolume& a, const gxBoundingVolume& b) {
  // Exact comparison is enough, because a reset assigns the prototype's own values.
  const mlVector3D& ca = a.GetSphereCentre();
  const mlVector3D& cb = b.GetSphereCentre();
  return a.GetSphereRadius() == b.GetSphereRadius() && ca.x == cb.x && ca.y == cb.y && ca.z == cb.z;
}

}  // namespace

const qorString& anAnimationBoundingSphere::TypeName() {
  static const qorString name = "anAnimationBoundingSphere";
  return name;
}

void anAnimationBoundingSphere::ApplyToNode(anStreamChannelInstance* instance, float time, float) {
  anAnimationActor* actor = g_currentUpdatingActor;
  if (spline == nullptr || actor == nullptr || actor->GetPrototype() == nullptr) return;
  mlVector4D value(0.0f, 0.0f, 0.0f, 0.0f);
  Evaluate(*spline, instance, value, time);
  // The spline's x, y and z are the centre and w is the radius: (0,1,0,2) is a sphere of radius 2
  // around (0,1,0).
  gxBoundingVolume volume(mlVector3D(value.x, value.y, value.z), value.w);
  // Another channel set the actor's sphere in this frame already: the new one encloses it too.
  const gxBoundingVolume& current = actor->GetBoundingVolumeTree();
  if (!anBoundingSphere_Same(current, actor->GetPrototype()->GetBoundingVolumeTree())) volume.Merge(current);
  actor->SetBoundingVolumeTree(volume);
}

void anAnimationBoundingSphere::ResetNode(anStreamChannelInstance*) {
  anAnimationActor* actor = g_currentUpdatingActor;
  if (actor == nullptr || actor->GetPrototype() == nullptr) return;
  actor->SetBoundingVolumeTree(actor->GetPrototype()->GetBoundingVolumeTree());
}

anMemoryCost anAnimationBoundingSphere::GetMemorySize() const {
  return GetSplineMemorySize(static_cast<int>(sizeof(*this)));
}

bool anAnimationBoundingSphere::TestAndBuildInstance(anStreamChannelInstance& instance,
                                                     anAnimationActorNodeData* nodeData, anAnimationActor*) {
  // Binding never fails, whatever the record, since the sphere belongs to the actor.
  instance.Initialise(nodeData, this);
  return true;
}

void anAnimationBoundingSphere::SerialiseData(pkSerialiser& s, int) {
  gxSerialiseVersion(s, kBoundingSphereDataVersion, kVersionAtMost);
  SerialiseSpline(s, spline);
}
