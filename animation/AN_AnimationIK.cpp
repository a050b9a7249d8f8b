/*
 * Solves a two-bone limb in closed form: DoIK turns the positions of effector and pole into
 * rotations for the root and middle joints, then optionally turns the end bone, blending each with
 * the current pose by the weight. The formulas take both bones to lie along their joint's local x
 * axis and the middle joint to bend about y. The rest names the nodes, makes the controllers and
 * serialises the source in two data layouts.
 */
#include "animation/AN_AnimationIK.h"

#include "animation/AN_ActorNodeUtil.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationIKController.h"
#include "animation/AN_AnimationSourceFactory.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/scene/GX_Serialise.h"

#include <cmath>
#include <new>

namespace {

// The bend's cosine stays this far inside ±1, so a straight or folded limb still has a bend plane.
constexpr float kBendLimit = 0.99995f;
constexpr int kVersionUnlabelled = 1;
const char* const kSubchildModeNames[] = {"Normal", "Straight", "Ignore"};

anAnimationSourceFactoryTemplate<anAnimationIK> anAnimationIKFactoryInstance;

// (cos θ/2, sin θ/2) from (cos θ, sin θ) without losing precision near θ = π.
mlVector2D anIK_Half(float c, float s) {
  // The first form is the wanted pair times 2 cos θ/2, the second times 2 sin θ/2. At θ = 180° the
  // first would be (0, 0), while the second gives (0, 2), which normalises to (0, 1).
  mlVector2D h = c > 0.0f ? mlVector2D(1.0f + c, s) : mlVector2D(s, 1.0f - c);
  h.Normalise();
  return h;
}

mlQuaternion anIK_Blend(float weight, const mlQuaternion& from, const mlQuaternion& to) {
  return weight == 1.0f ? to : mlQuaternionInterpolate(weight, from, to, 0);
}

mlVector3D anIK_Direction(const mlVector3D& from, const mlVector3D& to) {
  mlVector3D d = to - from;
  d.NormaliseSafe();
  return d;
}

}  // namespace

const qorString& anAnimationIK::TypeName() {
  static const qorString anAnimationSource_IKName = "anAnimationIK";
  return anAnimationSource_IKName;
}

void anAnimationIK::Startup() {}

qorString anAnimationIK::GetAnimatedNodeName(int index) const {
  const qorString* names[] = {&root, &child, &subchild, &effector, &upVectorConstraint, &subchildConstraint};
  return index >= 0 && index < 6 ? *names[index] : qorString();
}

anAnimationController* anAnimationIK::GetController(anAnimationActor* actor) {
  return new anAnimationIKController(actor, this);
}

anAnimationController* anAnimationIK::GetController(anAnimationActor* actor, char* state, const char* data) {
  return new (state) anAnimationIKController(actor, this, data);
}

void anAnimationIK::SerialiseData(pkSerialiser& s) {
  const int version = g_animationSourceBaseDataVersion < kVersionWithLevelOfDetail
                          ? g_animationSourceBaseDataVersion
                          : gxSerialiseVersion(s, kVersion, kVersionAtMost);
  if (version == kVersionUnlabelled) {
    for (qorString* name : {&root, &child, &subchild, &effector, &upVectorConstraint, &subchildConstraint}) {
      gxSerialise(s, *name, nullptr);
    }
    if (s.Input()) {
      subchildMode = kSubchildNormal;
      hasOverride = false;
    }
  } else if (version == kVersion) {
    SerialiseDataVersionTwo(s);
  }
}

void anAnimationIK::SerialiseDataVersionTwo(pkSerialiser& s) {
  qorString mode = subchildMode >= 0 && subchildMode <= kSubchildIgnore ? kSubchildModeNames[subchildMode] : "";
  // The mode comes first because it decides whether the subchild constraint names are present
  // below. On input an unknown name leaves `subchildMode` as it was.
  gxSerialise(s, mode, "SubchildMode");
  if (s.Input()) {
    for (int i = 0; i <= kSubchildIgnore; ++i) {
      if (mode == kSubchildModeNames[i]) {
        subchildMode = i;
        break;
      }
    }
  }
  gxSerialise(s, hasOverride, "HasOverride");
  gxSerialise(s, root, "Root");
  gxSerialise(s, child, "Child");
  gxSerialise(s, subchild, "Subchild");
  gxSerialise(s, effector, "Effector");
  gxSerialise(s, upVectorConstraint, "UpVectorConstraint");
  if (subchildMode != kSubchildIgnore) gxSerialise(s, subchildConstraint, "SubchildConstraint");
  if (hasOverride) {
    gxSerialise(s, overrideEffector, "OverrideEffector");
    gxSerialise(s, overrideUpVectorConstraint, "OverrideUpVectorConstraint");
    if (subchildMode != kSubchildIgnore) gxSerialise(s, overrideSubchildConstraint, "OverrideSubchildConstraint");
  }
}

bool anAnimationIK::AutoDetectInverseUVC(anIKData* d) {
  mlVector3D root, child, effector, up;
  anActorNodeUtil::BuildTranslation(root, d->root, d->base);
  anActorNodeUtil::BuildTranslation(child, d->child, d->base);
  anActorNodeUtil::BuildTranslation(effector, d->effector, d->base);
  anActorNodeUtil::BuildTranslation(up, d->upVectorConstraint, d->base);
  const mlVector3D bend = mlVectorCross(anIK_Direction(root, child), anIK_Direction(child, effector));
  const mlVector3D pole = mlVectorCross(anIK_Direction(root, up), anIK_Direction(up, effector));
  // The two normals agree when the middle joint and the pole lie on the same side of the line from
  // root to effector. With these at (0, 0) and (2, 0), a joint at (1, 1) and a pole at (1, 5) give
  // true.
  return bend * pole > 0.0f;
}

void anAnimationIK::DoIK(anIKData* d) {
  const float l1 = d->upperLength;
  const float l2 = d->lowerLength;
  if (!(l1 > 0.0f && l2 > 0.0f)) return;
  // With the root's rotation cleared, the positions below come out in the frame in which its new
  // rotation acts. The old one is kept for the blend and the early return.
  const mlQuaternion saved = d->root->transform.GetRotation();
  d->root->transform.SetRotation(mlQuaternionIdentity);
  mlVector3D e, u;
  anActorNodeUtil::BuildTranslation(e, d->effector, d->root);
  anActorNodeUtil::BuildTranslation(u, d->upVectorConstraint, d->root);

  // Heading, elevation and twist, each as a unit pair; a pair of zeros has no direction to solve for.
  mlVector2D a(e.x, e.y);
  const bool headingOkay = a.NormaliseSafe();
  // Takes the heading out, which brings the effector into the xz plane: e = (3, 4, 0) gives ep =
  // (5, 0, 0). The pole gets the same turn.
  const mlVector3D ep(a.x * e.x + a.y * e.y, a.x * e.y - a.y * e.x, e.z);
  const mlVector3D up(a.x * u.x + a.y * u.y, a.x * u.y - a.y * u.x, u.z);
  mlVector2D b(ep.z, ep.x);
  const bool elevationOkay = b.NormaliseSafe();
  // The pole's offset at right angles to the line from root to effector, which gives the twist.
  mlVector2D c(up.y, up.z * b.y - up.x * b.x);
  if (!headingOkay || !elevationOkay || !c.NormaliseSafe()) {
    d->root->transform.SetRotation(saved);
    return;
  }

  // Law of cosines, with 0° for a straight limb: bones of 3 and 4 and an effector 5 away give 0, a
  // right angle. At distance 10 the value is 3.125, and the clamp leaves the limb almost straight,
  // pointing at the effector.
  float cosB = (ep.x * ep.x + ep.z * ep.z - l1 * l1 - l2 * l2) / (2.0f * l1 * l2);
  cosB = cosB < -kBendLimit ? -kBendLimit : (cosB > kBendLimit ? kBendLimit : cosB);
  float sinB = std::sqrt(1.0f - cosB * cosB);
  // A negative sine puts the middle joint on the pole's side of the line, a positive one opposite.
  if (d->inverseUpVector) sinB = -sinB;
  const float along = l1 + l2 * cosB;
  // Sine and cosine of the effector's elevation less that of the bent limb's end, which lies at
  // (along, 0, l2 * sinB) before the root turns. The clamp keeps that point off the origin, so the
  // pair can be normalised.
  mlVector2D dv(ep.z * along - ep.x * l2 * sinB, ep.x * along + ep.z * l2 * sinB);
  dv.Normalise();

  const mlVector2D h1 = anIK_Half(dv.y, -dv.x);
  const mlQuaternion q1(h1.x, 0.0f, h1.y, 0.0f);
  mlVector3D axis = ep;
  axis.Normalise();
  const mlVector2D h2 = anIK_Half(c.y, -c.x);
  const mlQuaternion q2(h2.x, axis.x * h2.y, axis.y * h2.y, axis.z * h2.y);
  const mlVector2D h3 = anIK_Half(a.x, a.y);
  const mlQuaternion q3(h3.x, 0.0f, 0.0f, h3.y);
  mlVector2D h4(1.0f + cosB, -sinB);
  h4.Normalise();
  const mlQuaternion q4(h4.x, 0.0f, h4.y, 0.0f);

  // Acts from right to left: q1 points the limb's end at the effector, q2 twists the bend plane
  // about that line, q3 puts the heading back. The axis of q2 is given without the heading, so q2
  // must act before q3.
  d->root->transform.SetRotation(anIK_Blend(d->weight, saved, q3 * (q2 * q1)));
  d->child->transform.SetRotation(anIK_Blend(d->weight, d->child->transform.GetRotation(), q4));

  if (d->subchildConstraint == nullptr) return;
  const mlQuaternion current = d->subchild->transform.GetRotation();
  if (d->subchildMode == kSubchildNormal) {
    mlQuaternion k;
    anActorNodeUtil::BuildQuaternion(k, d->subchildConstraint, d->base);
    d->subchild->transform.SetRotation(mlQuaternionIdentity);
    mlQuaternion p;
    // With the subchild's own rotation cleared, `p` undoes the chain from base to subchild, so `p
    // * k` is the constraint's orientation in local terms. Root and child must already hold their
    // new rotations.
    anActorNodeUtil::BuildQuaternion(p, d->base, d->subchild);
    d->subchild->transform.SetRotation(anIK_Blend(d->weight, current, p * k));
  } else if (d->subchildMode == kSubchildStraight) {
    d->subchild->transform.SetRotation(anIK_Blend(d->weight, current, mlQuaternionIdentity));
  }
}
