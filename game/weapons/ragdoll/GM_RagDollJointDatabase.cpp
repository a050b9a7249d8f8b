/*
 * Answers questions about the ragdoll skeleton from constant tables: which actor node stands for a
 * joint or bone, which joints a bone joins, how large the joints and body are, and where a joint
 * stands by default. The lookups force the indices they use into range first, so a bad type, joint
 * or bone reads entry 0 instead of running off a table. The end of a bone is the exception: a
 * wrong one stops the program. The object's only effect is to register itself as the current
 * instance.
 */
#include "game/weapons/ragdoll/GM_RagDollJointDatabase.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"

#include <cstdio>

namespace {
// Short names for the class's own sizes, so the table bounds and the range checks below cannot
// drift apart.
constexpr int T = gmRagDollJointDatabase::c_numTypes;
constexpr int J = gmRagDollJointDatabase::c_numJoints;
constexpr int B = gmRagDollJointDatabase::c_numBones;

struct JointDesc {
  const char* name;
};
struct BoneDesc {
  int start;
  int end;
  const char* name;
};

// clang-format off
// Node names of the joints, by type, joints 0 to 14 (right hip, knee and ankle, left hip, knee and ankle, the
// waist's two sides, the head, the left shoulder, elbow and wrist, the right shoulder, elbow and wrist).
const JointDesc g_jointDesc[T][J] = {
    {{"RThigh"}, {"RShin"}, {"RFoot"}, {"LThigh"}, {"LShin"}, {"LFoot"}, {"Stomach"}, {"Stomach"}, {"Head"},
     {"LUpperArm"}, {"LForeArm_geo"}, {"LHand"}, {"RUpperArm"}, {"RForeArm_geo"}, {"RHand"}},
    {{"RThigh"}, {"RShin"}, {"RFoot_geo"}, {"LThigh"}, {"LShin"}, {"LFoot_geo"}, {"Chest"}, {"Chest"}, {"Head"},
     {"LUpperArm"}, {"LForeArm"}, {"LHand_geo"}, {"RUpperArm"}, {"RForeArm"}, {"LFIRE"}},
    {{"RThigh"}, {"RShin"}, {"RFoot"}, {"LThigh"}, {"LShin"}, {"LFoot"}, {"Chest"}, {"Chest"}, {"Head"},
     {"LUpperArm"}, {"LForeArm"}, {"LHand"}, {"RUpperArm"}, {"RForeArm"}, {"RHand"}},
    {{"RThigh"}, {"RShin"}, {"RFoot_geo"}, {"LThigh"}, {"LShin"}, {"LFoot_geo"}, {"Chest"}, {"Chest"}, {"Head_geo"},
     {"LBicep"}, {"LForeArm"}, {"LHand"}, {"RBicep"}, {"RForeArm"}, {"RHand"}},
    {{"RThigh"}, {"RShin"}, {"RFoot_Geo"}, {"LThigh"}, {"LShin"}, {"LFoot_Geo"}, {"Chest"}, {"Chest"}, {"Head_Geo"},
     {"LBicep"}, {"LForearm"}, {"LHand_Geo"}, {"RBicep"}, {"RForearm"}, {"RGunBarrel_Geo"}},
    {{"RThigh"}, {"RShin"}, {"RFoot"}, {"LThigh"}, {"LShin"}, {"LFoot"}, {"Chest"}, {"Chest"}, {"Head"},
     {"LUpperArm"}, {"LForeArm"}, {"LHand"}, {"RUpperArm"}, {"RForeArm"}, {"RHand"}},
    {{"RThigh"}, {"RShin"}, {"RFoot_geo"}, {"LThigh"}, {"LShin"}, {"LFoot_geo"}, {"Chest"}, {"Chest"}, {"Head_geo"},
     {"LUpperArm"}, {"LForeArm"}, {"LShield_geo"}, {"RUpperArm"}, {"RForeArm"}, {"RShield_geo"}},
    {{"RThigh"}, {"RShin"}, {"RFoot_geo"}, {"LThigh"}, {"LShin"}, {"LFoot_geo"}, {"Chest"}, {"Chest"}, {"Head_geo"},
     {"LUpperArm"}, {"LForeArm"}, {"LHand_geo"}, {"RUpperArm"}, {"RForeArm"}, {"RHand_geo"}},
    {{"RThigh"}, {"RShin"}, {"RHeel_geo"}, {"LThigh"}, {"LShin"}, {"LHeel_geo"}, {"Chest"}, {"Chest"}, {"Head"},
     {"LUpperArm"}, {"LForeArm"}, {"LHand"}, {"RUpperArm"}, {"RForeArm"}, {"RHand"}},
    {{"RThigh"}, {"RShin"}, {"RFoot"}, {"LThigh"}, {"LShin"}, {"LFoot"}, {"Chest"}, {"Chest"}, {"Head"},
     {"LUpperArm"}, {"LForeArm"}, {"LHand"}, {"RUpperArm"}, {"RForeArm"}, {"RHand"}},
};

// The bones, by type: start and end joint (the same for every type) and the node each drives.
#define RAGDOLL_BONES(pelvis, chest, rUpper, rFore, lUpper, lFore)                                             \
  {{0, 1, "RThigh"}, {1, 2, "RShin"}, {3, 4, "LThigh"}, {4, 5, "LShin"}, {3, 6, pelvis}, {6, 9, chest},         \
   {12, 13, rUpper}, {13, 14, rFore}, {9, 10, lUpper}, {10, 11, lFore}}
// The macro keeps the joint pairs in one place, so the rows can differ only in node names. The
// limb bones run along the limb, while the two body bones climb the left side: 3 to 6 is left hip
// to left waist, and 6 to 9 is left waist to left shoulder.
const BoneDesc g_boneDesc[T][B] = {
    RAGDOLL_BONES("Pelvis", "Stomach", "RUpperArm", "RForeArm", "LUpperArm", "LForeArm"),
    RAGDOLL_BONES("Fulcrum", "Chest", "RUpperArm", "RForeArm", "LUpperArm", "LForeArm"),
    RAGDOLL_BONES("Fulcrum", "Chest", "RUpperArm", "RForeArm", "LUpperArm", "LForeArm"),
    RAGDOLL_BONES("Fulcrum", "Chest", "RBicep", "RForeArm", "LBicep", "LForeArm"),
    RAGDOLL_BONES("Fulcrum", "Chest", "RBicep", "RForearm", "LBicep", "LForearm"),
    RAGDOLL_BONES("Fulcrum", "Chest", "RUpperArm", "RForeArm", "LUpperArm", "LForeArm"),
    RAGDOLL_BONES("Fulcrum", "Chest", "RUpperArm", "RForeArm", "LUpperArm", "LForeArm"),
    RAGDOLL_BONES("Fulcrum", "Chest", "RUpperArm", "RForeArm", "LUpperArm", "LForeArm"),
    RAGDOLL_BONES("Fulcrum", "Chest", "RUpperArm", "RForeArm", "LUpperArm", "LForeArm"),
    RAGDOLL_BONES("Fulcrum", "Chest", "RUpperArm", "RForeArm", "LUpperArm", "LForeArm"),
};
#undef RAGDOLL_BONES

// Both tables are indexed by type, so a new type needs an entry in each. Type 2 is the smallest,
// with joints of 0.2 and a body of 2.5; type 0 has the largest body, 5.0.
const float g_jointRadius[T] = {0.5f, 0.4f, 0.2f, 0.5f, 0.4f, 0.4f, 0.5f, 0.5f, 0.5f, 0.4f};
const float g_ragdollVolumeRadius[T] = {5.0f, 3.3f, 2.5f, 4.5f, 4.0f, 4.0f, 4.5f, 4.5f, 4.5f, 4.0f};

// Joints 6 and 7 share one node name in each row of g_jointDesc but stand apart here, at y 0.4 and
// -0.4. The node alone cannot give the waist its width.
const mlVector3D g_defaultJointPosition[J] = {
    mlVector3D(0.1f, -0.3f, 2.8f),  mlVector3D(0.4f, -0.8f, 2.5f),  mlVector3D(0.4f, -0.8f, 1.7f),
    mlVector3D(0.1f, 0.3f, 2.8f),   mlVector3D(0.4f, 0.8f, 2.5f),   mlVector3D(0.4f, 0.8f, 1.7f),
    mlVector3D(0.1f, 0.4f, 3.4f),   mlVector3D(0.1f, -0.4f, 3.4f),  mlVector3D(0.0f, 0.0f, 4.2f),
    mlVector3D(0.0f, 0.4f, 4.2f),   mlVector3D(-0.3f, 1.1f, 3.5f),  mlVector3D(-0.4f, 1.6f, 2.8f),
    mlVector3D(0.0f, -0.4f, 4.2f),  mlVector3D(-0.3f, -1.1f, 3.5f), mlVector3D(-0.2f, -1.6f, 2.8f),
};

// clang-format on

int Type(int type) {
  // A type outside 0 to 9 becomes 0: Type(10) and Type(-1) both select the first row, and the
  // caller gets no sign of it.
  return type >= 0 && type < T ? type : 0;
}
int Joint(int joint) {
  return joint >= 0 && joint < J ? joint : 0;
}
int Bone(int bone) {
  // Bones have a shorter range than joints: 12 is a valid joint, but Bone(12) gives 0.
  return bone >= 0 && bone < B ? bone : 0;
}
}  // namespace

gmRagDollJointDatabase* gmRagDollJointDatabase::s_instance = nullptr;

gmRagDollJointDatabase::gmRagDollJointDatabase() {
  // The database built last takes over the instance pointer.
  s_instance = this;
}

gmRagDollJointDatabase::~gmRagDollJointDatabase() {
  // Clears the pointer only while it is still its own, so destroying an older database does not
  // cut off a newer one.
  if (s_instance == this) s_instance = nullptr;
}

const char* gmRagDollJointDatabase::GetJointName(int type, int joint) const {
  // The name belongs to the constant table: the caller must not free it, and it stays valid after
  // the database is gone.
  return g_jointDesc[Type(type)][Joint(joint)].name;
}

mlVector3D gmRagDollJointDatabase::GetJointPosition(int, int joint) const {
  return g_defaultJointPosition[Joint(joint)];
}

float gmRagDollJointDatabase::GetJointRadius(int type, int) const {
  return g_jointRadius[Type(type)];
}

float gmRagDollJointDatabase::GetRagDollVolumeRadius(int type) const {
  return g_ragdollVolumeRadius[Type(type)];
}

const char* gmRagDollJointDatabase::GetBoneName(int type, int bone) const {
  return g_boneDesc[Type(type)][Bone(bone)].name;
}

int gmRagDollJointDatabase::GetBoneEnd(int type, int bone, int end) const {
  const BoneDesc& desc = g_boneDesc[Type(type)][Bone(bone)];
  if (end == 0) return desc.start;
  if (end == 1) return desc.end;
  char message[96];
  // Prints the bone as the caller passed it, not the index forced into range, so the bad call can
  // be recognised. Nothing is returned after the fatal call, so that call must not come back.
  std::snprintf(message, sizeof message, "gmRagDollJointDatabase: bone %d has no end %d\n", bone, end);
  qorPlatformOutputDebugString(message);
  qorFatalErrorMinimal();
}
