// Any bytes as a dismemberment node name list: served as "Animation/Explosions/DISMEMBERNODES_Fuzz.bin" (then,
// alone, as ".txt") and read by the list's constructor inside that folder, the way the explosion manager reads
// it; then a dismemberment description is built from the names over a prototype of the sample grunt's joints,
// and every limb record it makes is checked to point at one of the prototype's nodes or at none.
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "files/PK_Directory.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember_Template.h"
#include "game/weapons/dismember/UT_NodeNameList.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

int g_binary = 0;
int g_text = 0;
int g_limbs = 0;

// The sample grunt's joints (data/Anim/Grunt.figure), with one armour geometry node.
constexpr const char* c_joints[] = {"Hips",      "Spine",    "Head",       "LeftUpperArm", "LeftForearm",
                                    "RightUpperArm", "RightForearm", "LeftThigh", "LeftShin", "LeftFoot",
                                    "RightThigh", "RightShin", "RightFoot",  "Armour_GEO_Chest"};

std::unique_ptr<anAnimationPrototype> fzNodeNameList_Prototype() {
  auto prototype = std::make_unique<anAnimationPrototype>();
  prototype->SetName("AnimProto_Grunt");
  for (const char* joint : c_joints) {
    auto* node = new gxSceneNode;
    node->SetName(joint);
    node->SetParent(prototype.get(), gxSceneNode::kLastChild);
  }
  prototype->RebuildNeutralData(false);
  return prototype;
}

void fzNodeNameList_Load(bool binary) {
  pkDirectory::Instance().Push("Animation\\Explosions");
  const utNodeNameList names(qorString("DISMEMBERNODES_Fuzz"));
  pkDirectory::Instance().Pop();
  if (names.size() > 0) ++(binary ? g_binary : g_text);
  anAnimationManager::Startup(64, 8, 8);
  {
    const std::unique_ptr<anAnimationPrototype> prototype = fzNodeNameList_Prototype();
    const gmAnimationSourceDismember_Template description(prototype.get(), names);
    if (description.GetCount() != names.size() / 3) std::abort();
    for (int i = 0; i < description.GetCount(); ++i) {
      const gmLimbNode_Template& limb = description.GetLimb(i);
      if (limb.node < -1 || limb.node >= prototype->GetNodeCount()) std::abort();
      if (limb.node == -1) continue;
      ++g_limbs;
      if (limb.limbType < 0 || limb.limbType >= LimbType_Count) std::abort();
    }
    if (description.GetBodyLimb() >= description.GetCount()) std::abort();
  }
  anAnimationManager::Shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> binaryName = {"Animation/Explosions/DISMEMBERNODES_Fuzz.bin"};
  static const std::vector<std::string> textName = {"Animation/Explosions/DISMEMBERNODES_Fuzz.txt"};
  fz::RunWithInput(binaryName, data, size, [] { fzNodeNameList_Load(true); });
  fz::RunWithInput(textName, data, size, [] { fzNodeNameList_Load(false); });
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("node name lists read: %d binary, %d text; limbs found: %d\n", g_binary, g_text, g_limbs);
}
