/*
 * Runs a burst of fragments as one unit below a single root node. InitSpherical attaches the root
 * and launches, Update steps the same leading fragments, and End detaches the root. The
 * constructor only reserves room and the fragments are added from outside, so both loops cap their
 * count at what the vector holds.
 */
#include "game/weapons/dismember/GM_DamageGibPoolInfo.h"

#include "foundation/util/UT_Localisation.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/weapons/dismember/GM_DamageGib.h"
#include "game/weapons/dismember/GM_DismemberRandom.h"
#include "graphics/scene/GX_SceneNode.h"

#include <algorithm>

gmDamageGibPoolInfo::gmDamageGibPoolInfo() : root(new gxSceneNode) {
  root->SetName(c_rootName);
  fragments.reserve(c_fragments);
}

gmDamageGibPoolInfo::~gmDamageGibPoolInfo() {
  for (gmDamageGib* gib : fragments) delete gib;
  // The fragments' nodes hang below the root and go with it.
  delete root;
}

void gmDamageGibPoolInfo::InitSpherical(const mlVector3D& centre) {
  // Without a scene manager the root stays unattached, but the fragments are still launched.
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance()) tree->AttachNode(root, gmManagedNodeType_Creature);
  Launch(centre, c_sphericalFragments, utLocalisation::GetTimeStep());
}

void gmDamageGibPoolInfo::Update(float dt) {
  // Has to match the count InitSpherical launches: fragments past it were not placed by this burst
  // and would fall from wherever they were left.
  UpdateFragments(c_sphericalFragments, dt);
}

void gmDamageGibPoolInfo::End() {
  if (root->GetParent() != nullptr) root->SetParent(nullptr, 0);
}

void gmDamageGibPoolInfo::Launch(const mlVector3D& centre, int count, float dt) {
  const int n = std::min(count, static_cast<int>(fragments.size()));
  for (int i = 0; i < n; ++i) {
    mlVector3D d(gmDismemberRandom::Uniform(-0.5f, 0.5f), gmDismemberRandom::Uniform(-0.5f, 0.5f),
                 gmDismemberRandom::Uniform(0.3f, 1.0f));
    // Straight up stands in for a direction that can't be normalised.
    if (!d.NormaliseSafe()) d = mlVector3D(0.0f, 0.0f, 1.0f);
    // The push lies between 25000 and 75000, which Initialise turns into speeds of 10 to 30 when
    // dt is 0.02.
    const mlVector3D push = d * (c_push * (1.0f + gmDismemberRandom::Uniform(-c_pushVariation, c_pushVariation)));
    const float s1 = gmDismemberRandom::Sign();
    const float s2 = gmDismemberRandom::Sign();
    const float s3 = gmDismemberRandom::Sign();
    const float m1 = gmDismemberRandom::Uniform(c_spinLow, c_spinHigh);
    const float m2 = gmDismemberRandom::Uniform(c_spinLow, c_spinHigh);
    const float m3 = gmDismemberRandom::Uniform(c_spinLow, c_spinHigh);
    // The spin grows with the push: at 50000 each axis gets 1000 to 1250, with its own sign.
    const mlVector3D spin = mlVector3D(s1 * m1, s2 * m2, s3 * m3) * push.Magnitude();
    gmDamageGib* gib = fragments[static_cast<std::size_t>(i)];
    gib->Initialise(centre + mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternionIdentity, push, spin, dt);
    // Stepped at once, so the fragments have already left their common launch point when the burst
    // is first seen.
    gib->Update(dt);
  }
}

void gmDamageGibPoolInfo::UpdateFragments(int count, float dt) {
  const int n = std::min(count, static_cast<int>(fragments.size()));
  for (int i = 0; i < n; ++i) fragments[static_cast<std::size_t>(i)]->Update(dt);
}
