// Writes the generated seeds of the fuzz targets' corpora (binary serialiser files and zip archives, and
// the text form of the same serialiser content) into the folder given, one sub-folder per target.
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelMeshAxisAligned.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionStrip.h"
#include "collision/PL_xCollisionNode.h"
#include "files/PK_Directory.h"
#include "files/data/DB_DictionaryManager.h"
#include "fuzz/FZ_GraphicsChain.h"
#include "fuzz/FZ_VU1Module.h"
#include "game/ui/framework/FE_ItemActiveText.h"
#include "game/ui/framework/FE_ItemImage.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/framework/FE_System.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/flow/models/GM_MeshContainer.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_TextureNative_Playstation2_Notify.h"
#include "graphics/device/ps2/GX_GeometrySetPS2.h"
#include "graphics/device/ps2/GX_VertexSetPS2.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_Serialise.h"
#include "graphics/scene/GX_System.h"
#include "graphics/scene/GX_WireframeGrid.h"
#include "platform/ee/EE_Memory.h"
#include "platform/host/HOST_Options.h"
#include "platform/vu/VU_BootScreenProgram.h"
#include "platform/vu/VU_ZephaProgram.h"
#include "platform/vu/VU_ProgramImage.h"
#include "tests/animation/TS_AnimationScene.h"
#include "tests/animation/TS_AnimationStream.h"
#include "tests/animation/TS_RuleSources.h"
#include "tests/sound/TS_EngineSoundWriter.h"
#include "tests/sound/TS_SoundDataWriter.h"
#include "tests/sound/TS_SoundLevelWriter.h"
#include "tests/sound/TS_SoundStatusWriter.h"
#include "tests/support/TS_CellWorld.h"
#include "tests/support/TS_CollisionData.h"
#include "tests/support/TS_CollisionMeshFile.h"
#include "tests/support/TS_DataFixture.h"
#include "tests/support/TS_GBSPTree.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_GeometryContainer.h"
#include "tests/support/TS_GraphicsPackets.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_SoundWriter.h"
#include "tests/support/TS_SplineWriter.h"
#include "tests/support/TS_TextScene.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <functional>
#include "tests/support/TS_ZipWriter.h"
#include "tools/TL_SceneDescription.h"
#include "tools/TL_SceneStreamBinary.h"
#include "tools/animation/TL_AnimConfig.h"
#include "tools/animation/TL_NodeNameList.h"
#include "tools/camera/TL_CameraRegions.h"
#include "tools/collision/TL_CollisionMeshes.h"
#include "tools/world/TL_IncidentalPrototypes.h"
#include "tools/world/TL_TowerPlanet.h"
#include "tools/ui/TL_UICameras.h"
#include "tools/coverpoints/TL_CoverPoints.h"
#include "tools/pathfinder/TL_PathfinderMap.h"
#include "tools/animation/TL_StepTone.h"
#include "tools/animation/TL_WalkerScene.h"
#include "tools/collision/TL_CollisionWorld.h"
#include "tools/data/TL_DataBinaryWriter.h"
#include "tools/effects/TL_EffectFiles.h"
#include "tools/font/TL_FontImages.h"
#include "tools/input/TL_InputRecord.h"
#include "tools/input/TL_SymbolMaps.h"
#include "tools/sound/TL_CurveWriter.h"
#include "tools/sound/TL_MusicStreamWriter.h"
#include "tools/sound/TL_ToneBankWriter.h"
#include "tools/texture/TL_QtfWriter.h"
#include "tools/texture/TL_TextureImages.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

void fzMakeSeeds_Write(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The sample disc's symbol maps in both forms, the binary one written by the input manager itself.
void fzMakeSeeds_SymbolMaps(const std::filesystem::path& root) {
  std::ifstream in(ROBOTS_SAMPLE_SYMBOL_MAPS, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fzMakeSeeds_Write(root / "FZ_PeripheralConfig", "ps2.tsm", text);
  fzMakeSeeds_Write(root / "FZ_PeripheralConfig", "ps2.bsm", tl::ConvertSymbolMaps(text, true));
}

// The sample episode's recorded input as the disc tool writes it, and the same cut inside its last record.
void fzMakeSeeds_InputRecording(const std::filesystem::path& root) {
  std::ifstream in(std::string(ROBOTS_SAMPLE_DATA) + "/Levels/Sample/inputrecord_0.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string bytes;
  std::string error;
  if (!tl::ConvertInputRecord(text, bytes, error)) std::abort();
  fzMakeSeeds_Write(root / "FZ_InputRecording", "sample.bcd", bytes);
  fzMakeSeeds_Write(root / "FZ_InputRecording", "cut.bcd", bytes.substr(0, bytes.size() - 2));
}

// The meta game's static data: the sample disc's database and a small one for FZ_MetaGameData (over the
// sample dictionary), and the binary forms of the sample's dictionary and database, as the disc's converter
// writes them, for the binary data-object targets.
void fzMakeSeeds_MetaGame(const std::filesystem::path& root) {
  platform::host::SetDataRoot(ROBOTS_SAMPLE_DATA);
  pkDirectory::Instance().Reset();
  dbDictionaryManager::Startup(true);
  fzMakeSeeds_Write(root / "FZ_MetaGameData", "sample.tdb", ts::SampleDataFileAt(ROBOTS_SAMPLE_DATA, "MetaGame.tdb"));
  fzMakeSeeds_Write(root / "FZ_MetaGameData", "small.tdb",
                    ts::MetaGameDatabase({{"Heliant", 1, {{"Heliant", "2"}, {"ZoomLevels", "2 1 3"}}},
                                          {"Gizmite", 2, {{"Gizmite", "48"}, {"Team", "3"}, {"RangeBonus", "10"}}},
                                          {"Episode", 3, {{"Episode", "8"}, {"WarpGateMusicTrack", "2 4 5"}}},
                                          {"GlobalData", 4, {{"CrosshairColor", "0.5 0.25 1 1"}}}}));
  std::string bytes;
  if (tlDataBinary::WriteDictionary("MetaGame.tmd", bytes))
    fzMakeSeeds_Write(root / "FZ_DictionaryBinary", "metagame.bmd", bytes);
  if (tlDataBinary::WriteDatabase("MetaGame.tdb", bytes))
    fzMakeSeeds_Write(root / "FZ_DatabaseBinary", "metagame.bdb", bytes);
  dbDictionaryManager::Shutdown();
  pkDirectory::Instance().Reset();
  platform::host::SetDataRoot(nullptr);
}

// Small weapon attribute databases over the sample dictionary for FZ_WeaponAttributes: the charged machine gun
// with its charge-up damage, the rocket launcher and the explosion with their area damage, and the EMP blast with
// its timing, radii and hit list, each record linking its logic and damage objects by id.
void fzMakeSeeds_WeaponAttributes(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "FZ_WeaponAttributes";
  const std::vector<std::string> dictionary = {"WeaponAttribute.tmd"};
  fzMakeSeeds_Write(
      folder, "chargeup.tdb",
      ts::MetaGameDatabase(
          {{"WeaponAttributeBase",
            1,
            {{"Name", "\"MachineGun3\""},
             {"BroadcastRangeImpact", "25"},
             {"WeaponType", "2"},
             {"Logic", "2"},
             {"Damage", "3"}}},
           {"Logic_Projectile", 2, {{"StartingSpeed", "60"}, {"MaxTravelDistance", "80"}}},
           {"Damage_DirectChargeUp",
            3,
            {{"DamageMin", "4"}, {"DamageRange", "20"}, {"ExplosionStartTime", "0.5"}, {"ExplosionRange", "6"}}}},
          dictionary));
  fzMakeSeeds_Write(
      folder, "area.tdb",
      ts::MetaGameDatabase(
          {{"WeaponAttributeBase", 1, {{"Name", "\"ExplosionBlast\""}, {"Damage", "2"}}},
           {"Damage_Area",
            2,
            {{"DamageValueMin", "5"}, {"DamageValueMax", "25"}, {"DamageRange", "6"}, {"DamageSelfRange", "2"}}},
           {"WeaponAttributeBase",
            3,
            {{"Name", "\"RocketLauncher1\""},
             {"BroadcastRangeImpact", "30"},
             {"WeaponType", "3"},
             {"Logic", "4"},
             {"Damage", "2"}}},
           {"Logic_TwistRocket", 4, {{"StartingSpeed", "20"}, {"ReboundAcceleration", "0.5"}}}},
          dictionary));
  fzMakeSeeds_Write(
      folder, "emp.tdb",
      ts::MetaGameDatabase(
          {{"WeaponAttributeBase", 1, {{"Name", "\"EMPBlast\""}, {"BroadcastRangeImpact", "20"}, {"Damage", "2"}}},
           {"Damage_EMP",
            2,
            {{"TimeDuration", "0.3"},
             {"StartRadius", "10"},
             {"EndRadius", "40"},
             {"MaxHitCreature", "2"},
             {"MinDamage", "1"},
             {"MaxDamage", "4"},
             {"FreezeChargingTime", "2"}}}},
          dictionary));
}

// The sample level's animation data in both forms, the binary one written by the animation data itself, and
// files of the old versions 0 to 2.
void fzMakeSeeds_AnimConfig(const std::filesystem::path& root) {
  std::ifstream in(ROBOTS_SAMPLE_ANIM_CONFIG, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::filesystem::path folder = root / "FZ_AnimConfig";
  fzMakeSeeds_Write(folder, "sample.gtxt", tl::ConvertAnimConfig(text, false));
  fzMakeSeeds_Write(folder, "sample.gbin", tl::ConvertAnimConfig(text, true));
  const std::string common = "~Common\n{\n\tWalker.zip\n\tBirds.zip\n}\n";
  fzMakeSeeds_Write(folder, "version0.gtxt", common + "~ActorPool\n{\n\tgmActorSarge 2\n\tgmActorJetSniper 1\n}\n");
  fzMakeSeeds_Write(folder, "version1.gtxt",
                    "~AnimConfig\n{\n\t1\n" + common + "~ActorPool\n{\n\tgmActorSarge\n}\n}\n");
  const std::string version2 = "~AnimConfig\n{\n\t2\n" + common +
                               "~ActorPool\n{\n\tgmActorSarge\n}\n~LevelDonePrototypeList\n{\n\ta\n}\n"
                               "~LevelDoneActorList\n{\n}\n~NarrativePrototypeList\n{\n\tb\n}\n"
                               "~NarrativeActorList\n{\n\tc\n}\n}\n";
  fzMakeSeeds_Write(folder, "version2.gtxt", version2);
  fzMakeSeeds_Write(folder, "version2.gbin", tl::ConvertAnimConfig(version2, true));
}

// The world's creatures for FZ_WorldCreatures, each seed a creature database, the pickup manager's configuration and
// a trigger database parted by lines "~~~~": the village's three in the text forms (the configuration in the binary
// form the disc holds) and in the binary forms the disc's converter writes; and a small level of every pickup kind
// (types out of range among them, twelve disks of one kind for a pool of ten, a rider linked to no drop ship), gates
// at both ends of their numbers, a configuration missing keys and the volumes of every shape; a gate numbered past
// the ends; and the creature barriers of every kind.
void fzMakeSeeds_WorldCreatures(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "FZ_WorldCreatures";
  const std::string separator = "\n~~~~\n";
  platform::host::SetDataRoot(ROBOTS_SAMPLE_DATA);
  pkDirectory::Instance().Reset();
  dbDictionaryManager::Startup(true);
  dbDictionaryManager::LoadDictionary("creature.tmd");
  const std::string creatures = "Levels/Village/creature.tdb";
  const std::string zones = "Levels/Village/AimPredictionExclusionZones.tdb";
  std::string config, creaturesBinary, zonesBinary, error;
  if (!tlDataBinary::WriteDictionary("PickupManagerConfig.tmd", config, &error) ||
      !tlDataBinary::WriteDatabase(creatures.c_str(), creaturesBinary, &error) ||
      !tlDataBinary::WriteDatabase(zones.c_str(), zonesBinary, &error)) {
    std::fprintf(stderr, "FZ_WorldCreatures seed: %s\n", error.c_str());
  }
  fzMakeSeeds_Write(folder, "village.txt",
                    ts::SampleDataFileAt(ROBOTS_SAMPLE_DATA, creatures) + separator + config + separator +
                        ts::SampleDataFileAt(ROBOTS_SAMPLE_DATA, zones));
  fzMakeSeeds_Write(folder, "village-binary.bin", creaturesBinary + separator + config + separator + zonesBinary);
  dbDictionaryManager::Shutdown();
  pkDirectory::Instance().Reset();
  platform::host::SetDataRoot(nullptr);

  std::string records;
  int id = 1;
  const auto place = [&](int type, float x, const char* extra) {
    char record[240];
    std::snprintf(record, sizeof record,
                  "\t~PickupPlaced\n\t{\n\t\tObjectId: %d\n\t\tNotDefault %g 0 0\n\t\tNotDefault 1 0 0 0\n"
                  "\t\tNotDefault true\n\t\tNotDefault %d\n%s\t}\n",
                  id++, static_cast<double>(x), type, extra);
    records += record;
  };
  float x = -99.0f;
  for (const int type : {0, 1, 2, 3, 4, 28, 51, 52, -1, 99}) place(type, x += 2.0f, "\t\tDefault\n\t\tDefault\n");
  for (int i = 0; i < 12; ++i) place(9, -80.0f + 0.5f * static_cast<float>(i), "\t\tDefault\n\t\tDefault\n");
  place(5, -77.0f, "\t\tNotDefault \"Shown\"\n\t\tNotDefault 1\n");
  place(6, -76.0f, "\t\tDefault\n\t\tNotDefault 999\n");
  // Gates by their number under both the older key and the gate's own, with its alternative and destructible
  // kinds; a key the dictionary does not give the gate is passed over.
  const auto gates = [&](std::initializer_list<int> numbers) {
    std::string made;
    for (const int gate : numbers) {
      char record[240];
      std::snprintf(record, sizeof record,
                    "\t~CreatureWarpGate\n\t{\n\t\tObjectId: %d\n\t\tNotDefault %d 20 0\n\t\tNotDefault 1 0 0 0\n"
                    "\t\tNotDefault true\n\t\tNotDefault %d\n\t\tNotDefault %d\n\t\tNotDefault %s\n"
                    "\t\tNotDefault %s\n\t}\n",
                    id++, -100 + 10 * gate, gate, gate, gate % 2 != 0 ? "true" : "false", gate > 0 ? "true" : "false");
      made += record;
    }
    return made;
  };
  const std::string head = "3507\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n";
  const std::string pickupFields =
      "\t~PickupPlaced\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n\t\t\"PickupToSpawn\"\n"
      "\t\t\"SpawnEvent\"\n\t\t\"LinkedDropship\"\n\t}\n";
  const std::string gateFields =
      "\t~CreatureWarpGate\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n\t\t\"GateNumber\"\n"
      "\t\t\"WarpGateNumber\"\n\t\t\"AlternativeGate\"\n\t\t\"DestructableGate\"\n\t}\n";
  records += gates({0, 15});
  const std::string level = head + pickupFields + gateFields + "}\n~Instances\n{\n" + records + "}\n";
  const std::string partialConfig =
      "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~PickupManagerConfig\n\t{\n"
      "\t\tInteger \"False\" \"HealthPoints_Small\" 5 \"\"\n\t\tFloat \"False\" \"HealthTimeout\" 0 \"\"\n\t}\n}\n";
  const std::string volumes =
      "3507\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n"
      "\t~TriggerObject\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Radii\"\n\t\t\"ProximityType\"\n\t}\n"
      "}\n~Instances\n{\n"
      "\t~TriggerObject\n\t{\n\t\tObjectId: 1\n\t\tNotDefault -96 0 0\n\t\tDefault\n\t\tNotDefault 4 0 0\n"
      "\t\tNotDefault 0\n\t}\n"
      "\t~TriggerObject\n\t{\n\t\tObjectId: 2\n\t\tNotDefault -80 0 2.5\n\t\tDefault\n\t\tNotDefault 3 0 2.5\n"
      "\t\tDefault\n\t}\n"
      "\t~TriggerObject\n\t{\n\t\tObjectId: 3\n\t\tNotDefault 0 0 5\n\t\tNotDefault 0.7071068 0 0 0.7071068\n"
      "\t\tNotDefault 16 8 5\n\t\tNotDefault 2\n\t}\n"
      "\t~TriggerObject\n\t{\n\t\tObjectId: 4\n\t\tNotDefault 40 0 0\n\t\tDefault\n\t\tDefault\n"
      "\t\tNotDefault 1\n\t}\n"
      "}\n";
  // The configuration in the binary form the manager reads, written from its text in a folder of its own.
  const std::filesystem::path configRoot = root / "FZ_WorldCreatures.config";
  fzMakeSeeds_Write(configRoot, "PickupManagerConfig.tmd", partialConfig);
  platform::host::SetDataRoot(configRoot.c_str());
  pkDirectory::Instance().Reset();
  dbDictionaryManager::Startup(true);
  std::string partialBinary;
  if (!tlDataBinary::WriteDictionary("PickupManagerConfig.tmd", partialBinary, &error))
    std::fprintf(stderr, "FZ_WorldCreatures seed: %s\n", error.c_str());
  dbDictionaryManager::Shutdown();
  pkDirectory::Instance().Reset();
  platform::host::SetDataRoot(nullptr);
  std::filesystem::remove_all(configRoot);
  fzMakeSeeds_Write(folder, "every-kind.txt", level + separator + partialBinary + separator + volumes);
  // A gate numbered past the last (-1, no number, and 16), and the creature barriers of every kind (no "Type",
  // kinds 0 to 3, a destructible one the smallest and largest) beside the road.
  fzMakeSeeds_Write(folder, "gates.txt", head + gateFields + "}\n~Instances\n{\n" + gates({-1, 16}) + "}\n");
  std::string barriers;
  const struct {
    const char* size;
    const char* health;
    const char* type;
  } kBarriers[] = {{"2", "10", "Default"},       {"1", "10", "NotDefault 0"}, {"3", "5", "NotDefault 1"},
                   {"0.1", "10", "NotDefault 2"}, {"50", "0", "NotDefault 2"}, {"2", "10", "NotDefault 3"}};
  float along = -98.0f;
  for (const auto& b : kBarriers) {
    char record[240];
    std::snprintf(record, sizeof record,
                  "\t~TempCreatureBarrier\n\t{\n\t\tObjectId: %d\n\t\tNotDefault %g 1 0\n\t\tNotDefault 1 0 0 0\n"
                  "\t\tNotDefault true\n\t\tNotDefault %s\n\t\tNotDefault %s\n\t\t%s\n\t}\n",
                  id++, static_cast<double>(along += 6.0f), b.size, b.health, b.type);
    barriers += record;
  }
  fzMakeSeeds_Write(folder, "barriers.txt",
                    head + "\t~TempCreatureBarrier\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n"
                           "\t\t\"BarrierSize\"\n\t\t\"Health\"\n\t\t\"Type\"\n\t}\n}\n~Instances\n{\n" +
                        barriers + "}\n");
}

// The sample level's and the yard's creatures for FZ_LevelCreatures: each database as data/ keeps it and in the
// binary form the disc's converter writes, and small levels of their own over the sample dictionary: a balanced spawner
// let out through a bunker door, and a spawner that waits and repeats for ever behind a trigger linked to another.
void fzMakeSeeds_LevelCreatures(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "FZ_LevelCreatures";
  platform::host::SetDataRoot(ROBOTS_SAMPLE_DATA);
  pkDirectory::Instance().Reset();
  dbDictionaryManager::Startup(true);
  dbDictionaryManager::LoadDictionary("creature.tmd");
  // The sample level's and the yard's own creatures, each in both forms.
  for (const char* level : {"Sample", "Yard"}) {
    const std::string source = std::string("Levels/") + level + "/creature.tdb";
    const std::string seed = level == std::string("Sample") ? "sample" : "yard";
    fzMakeSeeds_Write(folder, seed + ".tdb", ts::SampleDataFileAt(ROBOTS_SAMPLE_DATA, source));
    std::string bytes;
    std::string error;
    if (tlDataBinary::WriteDatabase(source.c_str(), bytes, &error))
      fzMakeSeeds_Write(folder, seed + ".bdb", bytes);
    else
      std::fprintf(stderr, "FZ_LevelCreatures seed: %s\n", error.c_str());
  }
  dbDictionaryManager::Shutdown();
  pkDirectory::Instance().Reset();
  platform::host::SetDataRoot(nullptr);
  const std::string head = "3507\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n";
  const std::string grunts =
      "\t~CreatureLightGrunt\n\t{\n\t\tObjectId: 2\n\t\tNotDefault 0 0 0\n\t\tNotDefault false\n\t}\n"
      "\t~CreatureLightGrunt\n\t{\n\t\tObjectId: 3\n\t\tNotDefault 0 0 0\n\t\tNotDefault false\n\t}\n"
      "\t~CreatureLightGrunt\n\t{\n\t\tObjectId: 4\n\t\tNotDefault 0 0 0\n\t\tNotDefault false\n\t}\n"
      "\t~SpawnPoint\n\t{\n\t\tObjectId: 5\n\t\tNotDefault 4 4 0\n\t}\n"
      "\t~SpawnPoint\n\t{\n\t\tObjectId: 6\n\t\tNotDefault 6 2 0\n\t}\n";
  const std::string gruntTypes =
      "\t~CreatureLightGrunt\n\t{\n\t\t\"Position\"\n\t\t\"Generate\"\n\t}\n"
      "\t~SpawnPoint\n\t{\n\t\t\"Position\"\n\t}\n";
  fzMakeSeeds_Write(folder, "bunker.tdb",
                    head + gruntTypes +
                        "\t~CreatureSpawnerBalanced\n\t{\n\t\t\"CreaturesToSpawn\"\n\t\t\"SpawnPoints\"\n"
                        "\t\t\"SpawnEvent\"\n\t\t\"NumberOfCreaturesActive\"\n\t\t\"NumberOfCreaturesTotal\"\n"
                        "\t\t\"BunkerSpawner\"\n\t}\n}\n~Instances\n{\n"
                        "\t~CreatureSpawnerBalanced\n\t{\n\t\tObjectId: 1\n\t\tNotDefault 3 2 3 4\n"
                        "\t\tNotDefault 2 5 6\n\t\tNotDefault \"Door\"\n\t\tNotDefault 2\n\t\tNotDefault 6\n"
                        "\t\tNotDefault true\n\t}\n" +
                        grunts + "}\n");
  fzMakeSeeds_Write(folder, "cycles.tdb",
                    head + gruntTypes +
                        "\t~CreatureTrigger\n\t{\n\t\t\"Position\"\n\t\t\"Radius\"\n\t\t\"TriggerEvent\"\n"
                        "\t\t\"TriggerLink\"\n\t\t\"Type\"\n\t}\n"
                        "\t~CreatureSpawner\n\t{\n\t\t\"SpawnList\"\n\t\t\"CreaturesToSpawn\"\n"
                        "\t\t\"SpawnPoints\"\n\t\t\"SpawnPointScheme\"\n\t\t\"ActivationEvent\"\n"
                        "\t\t\"NumberOfCycles\"\n\t}\n}\n~Instances\n{\n"
                        "\t~CreatureTrigger\n\t{\n\t\tObjectId: 7\n\t\tNotDefault 3 4.5 0.3\n\t\tNotDefault 1.5\n"
                        "\t\tNotDefault \"Go\"\n\t\tNotDefault 8\n\t\tDefault\n\t}\n"
                        "\t~CreatureTrigger\n\t{\n\t\tObjectId: 8\n\t\tNotDefault 5 5 0\n\t\tNotDefault 2\n"
                        "\t\tDefault\n\t\tNotDefault 7\n\t\tDefault\n\t}\n"
                        "\t~CreatureSpawner\n\t{\n\t\tObjectId: 1\n\t\tNotDefault \"awbpcw\"\n"
                        "\t\tNotDefault 3 2 3 4\n\t\tNotDefault 2 5 6\n\t\tNotDefault 1\n\t\tNotDefault \"Go\"\n"
                        "\t\tNotDefault -1\n\t}\n" +
                        grunts + "}\n");
  // Light soldiers placed at heights from below the ground to far above it, one off the navigation map, each with
  // an initial state a soldier can start in (read once the creature dictionary gives the light soldier the key;
  // until then the line is skipped as a field the type does not have).
  std::string soldiers;
  const struct {
    float x, y, z;
    int state;
  } kSoldiers[] = {{2, 2, -3, 4},   {4, 2, 0, 4},    {6, 2, 0.5f, 6}, {8, 2, 5, 4}, {10, 2, 40, 6},
                   {12, 2, 200, 4}, {14, 2, 20, 0},  {16, 2, 3, 1},   {18, 2, 9, 5}, {20, 2, 1, 7},
                   {100, 100, 30, 4}};
  int id = 2;
  for (const auto& soldier : kSoldiers) {
    char record[200];
    std::snprintf(record, sizeof record,
                  "\t~CreatureLightGrunt\n\t{\n\t\tObjectId: %d\n\t\tNotDefault %g %g %g\n\t\tNotDefault true\n"
                  "\t\tNotDefault %d\n\t}\n",
                  id++, static_cast<double>(soldier.x), static_cast<double>(soldier.y), static_cast<double>(soldier.z),
                  soldier.state);
    soldiers += record;
  }
  fzMakeSeeds_Write(folder, "drops.tdb",
                    head + "\t~CreatureLightGrunt\n\t{\n\t\t\"Position\"\n\t\t\"Generate\"\n\t\t\"InitialState\"\n\t}\n}\n"
                           "~Instances\n{\n" + soldiers + "}\n");
}

// Scene stream files of meshes: a grid and boxes, each mesh with its vertex set and face set.
void fzMakeSeeds_MeshScenes(const std::filesystem::path& root) {
  const std::string meshes =
      "Scene Meshes - 0 0 0 0 1\n"
      "Mesh Grid Meshes 0 0 0 0 1 grid 2 3 1.5\n"
      "Mesh Box Meshes 2 0 0 30 1 box 0.5\n"
      "Mesh Small Box 0 1 0 0 0.5 box 0.25\n";
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(meshes, error);
  fzMakeSeeds_Write(root / "FZ_SceneText", "meshes.gtxt", tl::SceneWriter(nodes, false).Write());
  fzMakeSeeds_Write(root / "FZ_SceneBinary", "meshes.gbin", tl::SceneWriter(nodes, true).Write());
}

std::string fzMakeSeeds_Scene(bool binary) {
  const std::string instance = "lamp";
  const unsigned char raw[40] = {1, 2, 3, 0xFE, 0x80, 0x7F};
  ts::SerialiserWriter w(binary);
  w.Comment("a scene");
  w.BeginBlock("Scene", &instance);
  w.Label("Version").Int(3).NewLine();
  w.Label("Count").UInt(7).NewLine();
  w.Label("Scale").Float(0.5f).NewLine();
  w.Label("Visible").Bool(true).NewLine();
  w.Label("Name").String("a \"quoted\"\tname").NewLine();
  w.Label("Kind").Word("Mesh").NewLine();
  w.Label("Big").Long(-9).Short(12).NewLine();
  w.BeginBlock("Child").Label("Raw").BinaryData(raw, 40).Label("After").Int(1).NewLine().EndBlock();
  w.BeginBlock("Unknown", &instance).BeginBlock("Deeper").Label("X").Double(2.25).NewLine().EndBlock().EndBlock();
  w.EndBlock();
  w.BeginBlock("Second").EndBlock();
  return w.Bytes();
}

// The sound driver's targets: tone libraries, streams, a sound archive holding both, and frame packets.
void fzMakeSeeds_Sound(const std::filesystem::path& root) {
  std::vector<std::int16_t> sine(28 * 30);
  for (std::size_t i = 0; i < sine.size(); ++i) sine[i] = static_cast<std::int16_t>((i % 40) * 800 - 16000);
  tools::sound::ToneBankWriter bank;
  const int beep = bank.AddTone("Beep", sine, 22050);
  bank.AddTone("Anim/Step.wav", sine, 48000, tools::sound::AdpcmLoop{true, 28 * 10}, 64);
  bank.AddNoiseTone("Wind", 1);
  bank.AddSequence("Jingle", {{0.0, 0.01, beep, 72, 100}, {0.005, 0.02, beep, 60, 20}}, 0.03);
  const std::vector<std::uint8_t> library = bank.Build();
  tools::sound::ToneBankWriter empty;
  const std::vector<std::uint8_t> emptyLibrary = empty.Build();
  fzMakeSeeds_Write(root / "FZ_SoundBank", "library.tlb", std::string(library.begin(), library.end()));
  fzMakeSeeds_Write(root / "FZ_SoundBank", "empty.tlb", std::string(emptyLibrary.begin(), emptyLibrary.end()));

  tools::sound::MusicStreamWriter music(2, 32000);
  music.AddPart({sine, sine}, 1);
  music.AddPart({sine}, -1);
  music.AddPart({sine, sine}, 2);
  music.AddTune("Theme", 0);
  music.AddTune("Loop", 2);
  const std::vector<std::uint8_t> stream = music.Build();
  fzMakeSeeds_Write(root / "FZ_SoundStream", "title.ms", std::string(stream.begin(), stream.end()) + '\x1B');
  tools::sound::MusicStreamWriter mono(1, 8000);
  mono.AddPart({sine}, -1);
  const std::vector<std::uint8_t> monoStream = mono.Build();
  fzMakeSeeds_Write(root / "FZ_SoundStream", "mono.ms", std::string(monoStream.begin(), monoStream.end()));

  ts::ZipWriter archive;
  archive.Add("Sounds/Effects.tlb", std::string(library.begin(), library.end()));
  archive.Add("Music/Title.ms", std::string(stream.begin(), stream.end()));
  archive.Add("Music/", "");
  fzMakeSeeds_Write(root / "FZ_SoundArchive", "sounde.zip", archive.Build());

  using namespace platform::iop::sound;
  ts::SoundPacket voices;
  voices.SetTone(100, "Beep").Update(100, 16383, 0x4001, 1.5f, 20105, 0.5f, 1.0f).Play(100);
  voices.SetTone(101, "Jingle").Update(101, 8000, 8000, 1.0f, 9).Play(101).Tag(kTagRewindVoice).Int(101);
  voices.SetTone(102, "Wind").Play(102).Stop(103).Finish(12, 63);
  ts::SoundPacket effects;
  effects.Tag(kTagSelectEffect).String("Hall").Tag(kTagEffectsReturnLevel).Float(0.8f);
  effects.Tag(kTagSelectEffect).String("Echo").Tag(kTagEffectsDelay).Float(0.3f).Tag(kTagEffectsFeedback).Float(0.5f);
  effects.Update(100, 100, 100, 0.0f, 5).Stop(100).Finish();
  ts::SoundPacket streams;
  streams.Tag(kTagOpenStream).Int(0x2000).String("Bank.tlb").Tag(kTagStreamLoudness).Int(0x2000).Int(8191);
  streams.Tag(kTagPlayStream).Int(0x2001).Tag(kTagStreamDataArrived).Int(0x2001).Tag(kTagStreamDataEnd).Int(0x2001);
  streams.Tag(kTagStreamChannelLoudness).Int(0x2001).Int(1).Int(16383).Int(0).Tag(kTagStopStream).Int(0x2000).Finish();
  const std::string split = "\xFE\xFE\xFE\xFE";
  auto text = [](const ts::SoundPacket& p) { return std::string(p.Bytes().begin(), p.Bytes().end()); };
  fzMakeSeeds_Write(root / "FZ_SoundPacket", "voices.bin", text(voices) + split + text(voices));
  fzMakeSeeds_Write(root / "FZ_SoundPacket", "effects.bin", text(effects));
  fzMakeSeeds_Write(root / "FZ_SoundPacket", "streams.bin", text(streams) + split + text(effects));
}

// Graphics chains in the scratchpad (FZ_GraphicsChain): the display list's 7-quadword terminator, a
// microprogram upload with UNPACK and MSCAL, an IMAGE upload over PATH2 and CALL/RET two deep.
std::string fzMakeSeeds_Chain(const ts::Packets& p) {
  return std::string(reinterpret_cast<const char*>(p.Words().data()), p.Words().size() * 4);
}

void fzMakeSeeds_Sprite(ts::Packets& p) {
  p.Quad64(ts::GifTag(4, true, 0, 1), 0xE);
  p.Quad64(6, 0x00).Quad64(0x80FF00FF, 0x01).Quad64(0, 0x05).Quad64((16 << 4) | (16ull << 4) << 16, 0x05);
}

std::string fzMakeSeeds_Terminator() {
  ts::Packets p(kFzChainStart);
  p.Tag(1, 1, 0, 0x01000101, ts::Unpack(3, 0, 1, 10)).Quad(1, 2, 3, 4);
  p.Terminator();
  return fzMakeSeeds_Chain(p);
}

std::string fzMakeSeeds_Microprogram() {
  ts::Packets sprite;
  fzMakeSeeds_Sprite(sprite);
  std::uint32_t image[kFzKickerSize * 4];
  platform::vu::MakeProgramImage(image, kFzKickerProgram, kFzKickerSize);
  ts::Packets p(kFzChainStart);
  p.Tag(1, kFzKickerSize, 0, 0x10000000, ts::VifCode(0x4A, kFzKickerSize * 2, 0)).Append(image, kFzKickerSize * 4);
  p.Tag(1, sprite.Quadwords(), 0, 0x01000101, ts::Unpack(3, 0, sprite.Quadwords(), 100));
  p.Append(sprite.Words().data(), sprite.Words().size());
  p.Tag(7, 0, 0, ts::VifCode(0x04, 0, 100), 0x14000000 | 0x80000000);
  return fzMakeSeeds_Chain(p);
}

std::string fzMakeSeeds_Image() {
  ts::Packets p(kFzChainStart);
  p.Tag(7, 7, 0, 0x13000000, 0x50000007);
  p.Quad64(ts::GifTag(4, false, 0, 1), 0xE);
  p.Quad64(std::uint64_t{10} << 48, 0x50);     // BITBLTBUF: PSMCT32 at 0, 640 wide
  p.Quad64(0, 0x51);                           // TRXPOS
  p.Quad64(4 | std::uint64_t{2} << 32, 0x52);  // TRXREG: 4 x 2
  p.Quad64(0, 0x53);                           // TRXDIR: host to local
  p.Quad64(ts::GifTag(2, true, 2, 0), 0);      // IMAGE, 2 quadwords
  p.Quad(0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF).Quad(1, 2, 3, 4);
  return fzMakeSeeds_Chain(p);
}

std::string fzMakeSeeds_CallRet() {
  ts::Packets p(kFzChainStart);
  p.Tag(5, 0, p.Address(2));                                         // q0: CALL q2, returns to q1
  p.Tag(7, 0, 0, ts::VifCode(0x07, 0, 3));                           // q1: END with MARK 3
  p.Tag(5, 1, p.Address(5), 0, ts::VifCode(0x20)).Quad(0x10101010);  // q2-3: CALL q5 with STMASK
  p.Tag(6, 0, 0, ts::VifCode(0x07, 0, 2));                           // q4: RET to q1
  p.Tag(6, 0, 0, ts::VifCode(0x07, 0, 1));                           // q5: RET to q4
  return fzMakeSeeds_Chain(p);
}

// The game's sound definitions: the sample disc's "soundlst.txt" and front-end sound level (data/ lies two
// folders above the sample scene), and levels of three batches in both forms (first byte: '1' binary).
void fzMakeSeeds_SoundDefinitions(const std::filesystem::path& root) {
  const std::filesystem::path data = std::filesystem::path(ROBOTS_SAMPLE_SCENE).parent_path().parent_path();
  auto read = [&](const char* name) {
    std::ifstream in(data / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  fzMakeSeeds_Write(root / "FZ_SoundList", "sample.txt", read("soundlst.txt"));
  fzMakeSeeds_Write(root / "FZ_SoundList", "twice.txt",
                    tsSoundListFile({{"Boom_Near", 4.0f, 0.8f, 0.9f, 1.1f, 66, {"A", "B", "C"}},
                                     {"Unknown", 1.0f, 1.0f, 1.0f, 1.0f, 2, {"X"}},
                                     {"Fusebond", 1.0f, 1.0f, 1.0f, 1.0f, 2, {"F"}, -1, {"extra"}},
                                     {"Boom_Near", 1.0f, 1.0f, 1.0f, 1.0f, 2, {"Second"}}}));
  fzMakeSeeds_Write(root / "FZ_SoundLevel", "frontend.txt", "0" + read("userinterface/soundlvl.txt"));
  const std::vector<tsSoundBatch> level = {
      {0, -1, "start", {"a", "b.VB", "c"}}, {1, -1, "cave", {"d", "e"}}, {2, -1, "out", {"f"}}};
  fzMakeSeeds_Write(root / "FZ_SoundLevel", "batches.txt", "0" + tsSoundLevelFile(level, false));
  fzMakeSeeds_Write(root / "FZ_SoundLevel", "batches.bt", "1" + tsSoundLevelFile(level, true));
}

// The level sound database and music style of the sample level (first byte '1': the binary form), and
// small ones the writers make: nested, merged and banded zones, every kind of place, a style of both tracks.
void fzMakeSeeds_LevelSound(const std::filesystem::path& root) {
  const std::filesystem::path data = std::filesystem::path(ROBOTS_SAMPLE_SCENE).parent_path().parent_path();
  auto read = [&](const char* name) {
    std::ifstream in(data / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  fzMakeSeeds_Write(root / "FZ_SoundLevelInfo", "sample.tdb", "0" + read("Levels/Sample/soundinf.tdb"));
  // The sample level's scene materials (the text form: first byte '0').
  fzMakeSeeds_Write(root / "FZ_SceneMaterials", "sample.tdb", "0" + read("collision/SceneMaterialDescription.tdb"));
  tsSoundZoneData hall;
  hall.radii = {20, 20, 10};
  hall.type = 1;
  hall.preset = 5;
  hall.returnLevel = 0.6f;
  tsSoundZoneData bunker;
  bunker.position = {3, 0, 0};
  bunker.radii = {4, 4, 4};
  bunker.orientation = {0.7071068f, 0, 0, 0.7071068f};
  bunker.thickness = 1.0f;
  bunker.type = 2;
  bunker.occlusion = 0.3f;
  tsSoundZoneData second = bunker;
  second.position = {6, 0, 0};
  tsSoundPlaceData point;
  point.sound = "Lava";
  point.delay = 0.5f;
  tsSoundPlaceData box = point;
  box.type = "SoundBox";
  box.sound = "Waterfall";
  box.pan = false;
  tsSoundPlaceData spline = point;
  spline.type = "SoundSpline";
  spline.ambience = 6;
  spline.spline = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  const std::vector<tsSoundZoneData> zones = {hall, bunker, second};
  const std::vector<tsSoundPlaceData> places = {point, box, spline};
  fzMakeSeeds_Write(root / "FZ_SoundLevelInfo", "zones.tdb", "0" + tsSoundLevelDatabase(zones, places, false));
  fzMakeSeeds_Write(root / "FZ_SoundLevelInfo", "zones.bdb", "1" + tsSoundLevelDatabase(zones, places, true));

  fzMakeSeeds_Write(root / "FZ_MusicStyle", "sample.txt", "0" + read("Levels/Sample/musicstyle.txt"));
  const std::vector<tsMusicTrackData> tracks = {{"Layers", 2.0f, true, 0.9f}, {"Plain", 0.0f, false, 0.7f}};
  fzMakeSeeds_Write(root / "FZ_MusicStyle", "auto.txt", "0" + tsMusicStyleFile(1, 3, 1, tracks, false));
  fzMakeSeeds_Write(root / "FZ_MusicStyle", "auto.bt", "1" + tsMusicStyleFile(1, 3, 1, tracks, true));
}

// The texture converter's files: every sample texture (each code, mip-map levels, several palettes, the
// byte-reversed form) and a console-font style image.
void fzMakeSeeds_Textures(const std::filesystem::path& root) {
  const std::vector<tlNamedImage> images = tlSampleImages();
  for (const tlSampleTexture& t : tlSampleTextures()) {
    const std::vector<std::uint8_t> file =
        tlWriteQtf(tlEncodeQtf(images[t.image].image, t.options), t.options.byteReversed);
    fzMakeSeeds_Write(root / "FZ_TextureFile", t.name + ".qtf", std::string(file.begin(), file.end()));
  }
  tlQtfTexture font = tlEncodeQtf(tlDrawChecker(128, 128, 8), {0x8A, 1, 1, false});
  font.flags = 2;
  font.mipMapsField = 0;
  for (bool reversed : {false, true}) {
    const std::vector<std::uint8_t> file = tlWriteQtf(font, reversed);
    fzMakeSeeds_Write(root / "FZ_TextureFile", reversed ? "font_reversed.qtf" : "font.qtf",
                      std::string(file.begin(), file.end()));
  }
}

// Every model type's data, and the odd height grids of collision scene files: cylinders and capsules
// (another data version, a flat radius), meshes written by the model itself (tilted, a strip too short
// for a triangle, another version, the retired version 1, strips claimed but missing); ground of the
// fewest points, one long row, cliffs, huge and tiny patches, a patch size of 0, one row of points and a
// height that is not a number.
// The enemies' collision meshes as their loaders read them (the drop ship's hull and door leaves, an
// iceberg's deck, and the disc's own six from data/'s descriptions), written by the mesh itself: each seed is
// the form, the model type and the file's bytes.
void fzMakeSeeds_EnemyCollisionMeshes(const std::filesystem::path& root) {
  const std::vector<std::pair<std::string, std::vector<std::vector<mlVector3D>>>> shapes = {
      {"dropShipHull",
       {{mlVector3D(-40, -12, -6), mlVector3D(30, -12, -6), mlVector3D(-40, 12, -6), mlVector3D(30, 12, -6)},
        {mlVector3D(-40, -12, 6), mlVector3D(30, -12, 6), mlVector3D(-40, 12, 6), mlVector3D(30, 12, 6)},
        {mlVector3D(-40, 12, -6), mlVector3D(30, 12, -6), mlVector3D(-40, 12, 6), mlVector3D(30, 12, 6)}}},
      {"dropShipDoorLeaf", {{mlVector3D(-2, 0, 0), mlVector3D(2, 0, 0), mlVector3D(-2, 0, 3), mlVector3D(2, 0, 3)}}},
      {"icebergDeck",
       {{mlVector3D(-12, -12, 1), mlVector3D(12, -12, 1), mlVector3D(-12, 12, 1), mlVector3D(12, 12, 1)},
        {mlVector3D(-14, -14, -3), mlVector3D(-12, -12, 1), mlVector3D(14, -14, -3), mlVector3D(12, -12, 1)}}}};
  std::vector<std::pair<std::string, std::vector<std::vector<mlVector3D>>>> all = shapes;
  // The disc's own meshes, as the collision mesh tool writes them from data/'s descriptions.
  for (const char* description : {"Anim/Dropship.collision", "Anim/Iceberg/Iceberg.collision"}) {
    std::string error;
    for (const tl::CollisionMeshDescription& mesh :
         tl::ParseCollisionMeshes(ts::SampleDataFileAt(ROBOTS_SAMPLE_DATA, description), error)) {
      const std::string base = mesh.path.substr(mesh.path.rfind('/') + 1);
      all.push_back({"disc_" + base.substr(0, base.rfind('.')), mesh.strips});
    }
    if (!error.empty()) std::fprintf(stderr, "FZ_CollModel seed %s: %s\n", description, error.c_str());
  }
  for (const bool binary : {false, true}) {
    for (const auto& [name, strips] : all) {
      tsCollisionMeshFile::StripMesh mesh(strips);
      tsWritingSerialiser w(binary);
      int type = plCollisionModel::kTypeMesh;
      gxSerialise(w, type, "modelType");
      mesh.Serialise(w);
      fzMakeSeeds_Write(root / "FZ_CollModel", name + (binary ? ".bin" : ".txt"), (binary ? "1" : "0") + w.Bytes());
    }
  }
}

void fzMakeSeeds_CollisionModelsAndGround(const std::filesystem::path& root) {
  for (const bool binary : {false, true}) {
    const std::string form = binary ? "1" : "0";
    const std::string suffix = binary ? ".bin" : ".txt";
    const auto model = [&](const std::string& name, int type, const ts::CollModelData& data) {
      fzMakeSeeds_Write(root / "FZ_CollModel", name + suffix, form + ts::CollModelFile(binary, type, data));
    };
    ts::CollModelData cylinder = ts::CylinderData(0.5f, 2.0f);
    cylinder.axis[0] = 0.6f;
    cylinder.axis[2] = 0.8f;
    model("cylinder", plCollisionModel::kTypeCylinder, cylinder);
    model("capsule", plCollisionModel::kTypeCapsule, ts::CylinderData(1.0f, 0.25f));
    ts::CollModelData later = cylinder;
    later.cylinderVersion = 2;
    model("cylinderLater", plCollisionModel::kTypeCylinder, later);
    model("capsuleFlat", plCollisionModel::kTypeCapsule, ts::CylinderData(0.0f, 1.0f));
    ts::CollModelData mesh;
    mesh.hasRadii = false;
    mesh.hasMesh = true;
    for (const int version : {1, 3}) {
      mesh.meshVersion = version;
      model("meshVersion" + std::to_string(version), plCollisionModel::kTypeMesh, mesh);
    }
    mesh.meshVersion = 2;
    mesh.stripCount = 3;
    model("meshStripsMissing", plCollisionModel::kTypeMeshAxisAligned, mesh);

    int lengths[3] = {5, 2, 4};
    const mlVector3D points[11] = {{-2, -1, 0}, {-2, 1, 0.5f}, {0, -1, 0}, {0, 1, 1}, {2, -1, 0}, {9, 9, 9},
                                   {9, 9, 8},   {1, 1, 3},     {1, 2, 3},  {2, 1, 4}, {2, 2, 4}};
    plCollisionModelMeshAxisAligned built(3, lengths, points);
    for (const int type : {plCollisionModel::kTypeMesh, plCollisionModel::kTypeMeshAxisAligned}) {
      tsWritingSerialiser w(binary);
      int written = type;
      gxSerialise(w, written, "modelType");
      built.Serialise(w);
      fzMakeSeeds_Write(root / "FZ_CollModel", "mesh" + std::to_string(type) + suffix, form + w.Bytes());
    }
  }

  struct OddGround {
    const char* name;
    int countX, countY;
    float patchX, patchY;
  };
  const OddGround grounds[] = {
      {"groundFewest", 2, 2, 1.0f, 1.0f},   {"groundRow", 300, 2, 0.5f, 3.0f},   {"groundHuge", 3, 3, 1e30f, 1e30f},
      {"groundTiny", 4, 4, 1e-20f, 1e-20f}, {"groundNoPatch", 3, 3, 0.0f, 1.0f}, {"groundOneRow", 1, 5, 1.0f, 1.0f},
      {"groundCliffs", 8, 6, 2.0f, 0.25f},  {"groundNaN", 3, 3, 1.0f, 1.0f},
  };
  for (const OddGround& g : grounds) {
    const std::string name = g.name;
    tl::CollisionWorld world;
    world.materials = {"Ground"};
    world.strips.push_back({"Ground", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}});
    world.ground.pointCountX = g.countX;
    world.ground.pointCountY = g.countY;
    world.ground.minCorner[0] = -1.0f;
    world.ground.minCorner[1] = -2.0f;
    world.ground.patchSize[0] = g.patchX;
    world.ground.patchSize[1] = g.patchY;
    for (int i = 0; i < g.countX * g.countY; ++i) {
      // Cliffs alternate between deep and high; the others rise gently.
      world.ground.heights.push_back(name == "groundCliffs" ? static_cast<float>((i * 7) % 3 - 1) * 1e4f
                                                            : 0.1f * static_cast<float>(i));
    }
    if (name == "groundNaN") world.ground.heights[4] = std::nanf("");
    for (const bool binary : {false, true}) {
      tsWritingSerialiser file(binary);
      tl::WriteCollisionWorld(world, file);
      fzMakeSeeds_Write(root / "FZ_CollisionScene", name + (binary ? ".bin" : ".txt"),
                        (binary ? "1" : "0") + file.Bytes());
    }
  }
}

}  // namespace

// Scene files with cameras, a level-of-detail switcher and instances (last: with no prototype archive in
// the harness, an instance ends the run). Each root is a scene, which the harness takes down after a fatal
// error.
std::vector<std::pair<std::string, std::string>> fzMakeSeeds_SceneViews() {
  return {
      {"views",
       "Scene Views - 0 0 0 0 1\n"
       "Camera Eye Views -10 0 2 0 1 camera 1 500 75\n"
       "gxLODSwitcher Lod Views 0 0 0 0 1 lod 1 6 56\n"
       "SceneNode Near Lod 0 0 0 0 1 box 0.5\n"
       "SceneNode Mid Lod 0 0 0 0 1 box 1\n"
       "SceneNode Far Lod 0 0 0 0 1 box 2\n"
       "Camera Wide Lod 0 0 5 90 1 camera 0.5 50 180\n"
       "Instance Placed Views 3 0 0 0 1 Props/Crate\n"},
      {"instance", "Scene Alone - 0 0 0 0 1\nInstance Placed Alone 0 0 0 0 1 Crate\n"},
      {"lod", "Scene Levels - 0 0 0 0 1\ngxLODSwitcher Root Levels 0 0 0 0 1 lod 63\nSceneNode Only Root 0 0 0 0 1\n"},
  };
}

// Render-state groups of both versions in both forms, each after the byte that chooses the form.
void fzMakeSeeds_RenderStateGroups(const std::filesystem::path& root) {
  for (const bool binary : {false, true}) {
    for (const int version : {1, 2}) {
      ts::SerialiserWriter group(binary);
      group.BeginBlock("RenderStateGroup");
      group.Text("Version\t").Int(version).NewLine();
      for (const char* label : {"PixelBlend", "TextureBlend", "TextureClamp", "TextureFlip"})
        group.Label(label).Int(3).NewLine();
      if (version >= 2) group.Label("TextureFilter").Int(1).NewLine();
      group.Label("CullMode").Int(2).NewLine();
      group.EndBlock();
      fzMakeSeeds_Write(root / "FZ_RenderStateGroup", "v" + std::to_string(version) + (binary ? ".bin" : ".txt"),
                        std::string(1, binary ? '\x01' : '\x00') + group.Bytes());
    }
  }
}

// Scene files with the nodes that carry data beside the geometry and with the animated meshes: lights of
// both kinds (an authoring-tool light of another version skips its block, child included), information nodes
// of both versions, tween meshes of versions 3 and 2 and a blend mesh.
std::vector<std::pair<std::string, std::string>> fzMakeSeeds_SceneData() {
  return {
      {"lights",
       "Scene Lit - 0 0 0 0 1\n"
       "Light Sun Lit 0 0 20 0 1 light 0.8 1 0.9 0.8\n"
       "LightSoftImage Spot Lit 1 2 3 45 1 softlight 0.5 0 1 0\n"
       "LightSoftImage Old Lit 0 0 0 0 1 softlight 1 1 1 1 2\n"
       "SceneNode Hidden Old 0 0 0 0 1\n"},
      {"information",
       "Scene Facts - 0 0 0 0 1\n"
       "InformationNode ExporterInfo Facts 0 0 0 0 1 exporter\n"
       "InformationNode Older Facts 0 0 0 0 1 exporter 1\n"},
      {"tween",
       "Scene Moving - 0 0 0 0 1\n"
       "MeshVertexTween Pulse Moving 0 0 0 0 1 box 0.5\n"
       "MeshVertexTween Wave Moving 0 0 0 0 1 grid 2 2 1 2\n"
       "MeshVertexBlend Face Moving 0 0 1 0 1 box 0.25\n"},
  };
}

// A coloured cube's geometry set (compressed positions, with its vertex descriptor) in both forms, each after
// the byte that chooses the form: six faces of four vertices, one strip each.
class fzMakeSeeds_LowMemory : public gxTextureNative_Playstation2_Notify {
 public:
  std::uint32_t* AllocDMAMemWords(int words, gxPS2_DMAMemAlignType) override {
    return static_cast<std::uint32_t*>(platform::ee::AllocateLow(static_cast<std::size_t>(words) * 4 + 16));
  }
  void FreeDMAMem(std::uint32_t*, gxPS2_DMAMemAlignType) override {}
  void TextureDeleted(gxTexturePS2*) override {}
  gxTextureNative_Playstation2_Stats* CreateTextureStats() override { return nullptr; }
};

void fzMakeSeeds_GeometrySets(const std::filesystem::path& root) {
  fzMakeSeeds_LowMemory memory;
  gxMicrocodeClient::ms_DMAMemAllocator = &memory;
  gxRenderDeviceBase device;
  gxVertexSetPS2 vertices(24, gxVertexSet::kPosition | gxVertexSet::kColor, device);
  gxVertexIterator<mlVector3D> p;
  gxVertexIterator<gxColor> c;
  vertices.LockPosition(gxVertexSet::kAccessWrite, 0, 23, p);
  vertices.LockColor(gxVertexSet::kAccessWrite, 0, 23, c);
  std::vector<unsigned short> strips;
  for (int face = 0; face < 6; ++face) {
    const int axis = face % 3;
    const float side = face < 3 ? 1.0f : -1.0f;
    strips.push_back(4);
    for (int corner = 0; corner < 4; ++corner) {
      const int i = 4 * face + corner;
      float xyz[3];
      xyz[axis] = side;
      xyz[(axis + 1) % 3] = (corner & 1) ? 1.0f : -1.0f;
      xyz[(axis + 2) % 3] = (corner & 2) ? 1.0f : -1.0f;
      p[i] = mlVector3D(xyz[0], xyz[1], xyz[2] + 5.0f);
      c[i] = gxColor(axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f, 1.0f);
      strips.push_back(static_cast<unsigned short>(i));
    }
  }
  vertices.Unlock();
  gxFaceSet faces(gxFaceSet::kTriangleStrips, strips.data(), static_cast<int>(strips.size()));
  gxGeometrySetPS2 cube(vertices, faces, {gxGeometrySetInfo_vertexDescriptor | gxGeometrySetInfo_compressPositions, 0});
  for (const bool binary : {false, true}) {
    tsWritingSerialiser writer(binary);
    cube.Serialise(writer);
    fzMakeSeeds_Write(root / "FZ_GeometrySet", std::string("cube") + (binary ? ".bin" : ".txt"),
                      std::string(1, binary ? '\x01' : '\x00') + writer.Bytes());
  }
  gxMicrocodeClient::ms_DMAMemAllocator = nullptr;
}

// Font files as the font tool writes them, versions 1.0 and 2.0 in both forms: the sample font drawn from a
// small glyph table (an ink square for every character).
void fzMakeSeeds_FontSets(const std::filesystem::path& root) {
  tlGlyphTable table;
  for (auto& glyph : table.glyphs) glyph.fill("..###..");
  const tlSampleFont font = tlDrawSampleFont(table, "fonts/Seed");
  tlFontSet small = font.set;
  small.glyphs.resize(3);
  for (const bool binary : {false, true}) {
    for (const float version : {1.0f, 2.0f}) {
      const std::string prefix(1, binary ? '\x01' : '\x00');
      const std::string suffix = (version == 1.0f ? "v1" : "v2") + std::string(binary ? ".vbn" : ".vtx");
      fzMakeSeeds_Write(root / "FZ_FontSet", "sample-" + suffix, prefix + tlWriteFontSet(font.set, binary, version));
      fzMakeSeeds_Write(root / "FZ_FontSet", "small-" + suffix, prefix + tlWriteFontSet(small, binary, version));
    }
  }
}

// Code and data for the VU1 module (FZ_VU1Module): the boot program linked and as input code, with its data,
// fading, on a PAL display, an image that names no registered program, and the warp transition's program.
void fzMakeSeeds_VU1Module(const std::filesystem::path& root) {
  const auto input = [](std::uint8_t mode, const std::string& code, const std::string& data) {
    const std::size_t size = code.size();
    return std::string{static_cast<char>(mode), static_cast<char>(size & 0xFF), static_cast<char>(size >> 8)} + code +
           data;
  };
  const auto bytes = [](const std::uint32_t* words, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(words), size);
  };
  const std::string code = bytes(platform::vu::BootScreenCode(), platform::vu::kBootScreenCodeBytes);
  const std::string data = bytes(platform::vu::BootScreenData(), platform::vu::kBootScreenDataBytes);
  const std::filesystem::path folder = root / "FZ_VU1Module";
  fzMakeSeeds_Write(folder, "linked.bin", input(kFzVu1LinkedCode, "", data));
  fzMakeSeeds_Write(folder, "code.bin", input(0, code, data));
  fzMakeSeeds_Write(folder, "ending_pal.bin", input(kFzVu1LinkedCode | kFzVu1Ending | kFzVu1Pal, "", data));
  std::vector<std::uint32_t> other(8);
  platform::vu::MakeProgramImage(other.data(), "fzNoSuchProgram", 2);
  fzMakeSeeds_Write(folder, "unknown.bin", input(0, bytes(other.data(), other.size() * 4), data.substr(0, 64)));
  // The warp transition's program and data, as the disc holds them, running and finishing.
  const std::string zephaCode = bytes(platform::vu::ZephaCode(), platform::vu::kZephaCodeBytes);
  const std::string zephaData = bytes(platform::vu::ZephaData(), platform::vu::kZephaDataBytes);
  fzMakeSeeds_Write(folder, "zepha.bin", input(0, zephaCode, zephaData));
  fzMakeSeeds_Write(folder, "zepha_ending.bin", input(kFzVu1Ending, zephaCode, zephaData));
}

// The effect group and the spline node of the sample disc's effects scene (data/Scenes/Effects.gtxt), each
// as a block of its own in both forms (first byte: 1 binary), written again by the engine's node classes.
// Effect files of versions 1 to 5 in binary and one in text, as the effect writer lays them out: one
// configuration of fuzz components whose records hold constants of every kind, a mapped position and
// behaviours, and a component of an unknown type.
std::string fzMakeSeeds_EffectFile(int version, bool binary) {
  tsWritingSerialiser s(binary);
  s.SetLabelWidth(18);
  auto block = [&s] { s.BeginBlock(static_cast<const char*>(nullptr), nullptr); };
  auto end = [&s] { s.EndBlock(static_cast<const char*>(nullptr)); };
  auto text = [&s](const char* label, const char* value) {
    qorString v = value;
    s.TextLabel(label).StringData(v).TextNewLine();
  };
  auto integer = [&s](const char* label, int value) { s.TextLabel(label).Serialise(value).TextNewLine(); };
  auto real = [&s](const char* label, float value) { s.TextLabel(label).Serialise(value).TextNewLine(); };
  auto floats = [&s, binary](const char* label, std::vector<float> values) {
    s.TextLabel(label);
    if (binary) {
      s.BinaryData(values.data(), static_cast<int>(values.size() * sizeof(float)));
      return;
    }
    s.TextFormatting("( ");
    for (float& v : values) s.Serialise(v);
    s.TextFormatting(")");
    s.TextNewLine();
  };
  // Records: (name, kind, type, writer of the value).
  struct Record {
    const char* name;
    int kind;
    int type;
    std::function<void()> value;
  };
  std::function<void(int, const std::vector<Record>&)> records = [&](int recordVersion,
                                                                      const std::vector<Record>& list) {
    integer("Version", recordVersion);
    if (!binary || recordVersion >= 4) integer("ParameterCount", static_cast<int>(list.size()));
    if (binary && recordVersion >= 4)
      for (const Record& r : list) {
        qorString name = r.name;
        s.StringData(name);
      }
    if (binary) {
      s.TextLabel("ResolveEnd");
      for (int e : {2, 9, 9, 7}) s.Serialise(e);
      s.TextNewLine();
    }
    for (const Record& r : list) {
      block();
      if (!binary) text("ParameterName", r.name);
      integer("MetaType", r.kind);
      if (!binary || recordVersion >= 4) integer("Type", r.type);
      if (r.value) r.value();
      end();
    }
  };
  auto offset = [&](float start, float value) {
    block();
    text("TypeName", "Offset");
    real("StartTime", start);
    real("LengthTime", 1.0f);
    records(5, {{"Offset", 2, 2, [&] { real("FloatConstant", value); }}});
    end();
  };
  const int recordVersion = binary && version < 4 ? 4 : 5;
  const std::vector<Record> fuzzRecords = {
      {"Size", 3, 2, [&] { block(); integer("BehaviorCount", 2); offset(0.0f, 0.25f); offset(0.5f, 1.0f); end(); }},
      {"Position", 1, 5, [&] { text("ActualParameterName", "Position"); }},
      {"Color", 2, 1, [&] { integer("IntConstant", -1); }},
      {"Scale", 2, 4, [&] { floats("Vector2DConstant", {1.0f, 2.0f}); }},
      {"Graph", 4, 9, [&] { floats("PPPSimpleGraphConstant", {0.0f, 0.5f, 1.0f, 0.25f}); }},
      {"Turn", 2, 6, [&] { floats("QuaternionConstant", {1.0f, 0.0f, 0.0f, 0.0f}); }},
      {"Count", 3, 1, [&] { block(); integer("BehaviorCount", 1); offset(0.0f, 3.0f); end(); }},
      {"Life", 1, 3, [&] { text("ActualParameterName", "Power"); }},
      {"Mesh", 2, 10, [&] { text("MeshConstant", "Hull"); }},
  };
  integer("Version", version);
  if (version >= 5) {
    integer("ParameterCount", 1);
    block();
    text("Name", "Tint");
    integer("Type", 5);
    floats("Default", {1.0f, 2.0f, 3.0f});
    end();
  }
  integer("ConfigCount", 1);
  block();
  if (version >= 5) real("DefaultBoundingRadius", 40.0f);
  text("Name", "Default");
  for (const char* label : {"CreatedDateTime", "ModifiedDateTime"}) {
    s.TextLabel(label);
    for (unsigned char b : {26, 12, 18, 1, 2, 3}) s.Serialise(b);
    s.TextNewLine();
  }
  real("LifeTime", 2.0f);
  integer("ComponentCount", 3);
  for (const char* type : {"Fuzz", "Unknown Type", "Fuzz"}) {
    block();
    text("TypeName", type);
    text("Name", type);
    real("StartTime", 0.0f);
    real("EndTime", 1.5f);
    bool yes = true, looping = type[0] == 'F' && version >= 3;
    if (version >= 2) s.TextLabel("Enabled").Serialise(yes).TextNewLine();
    if (version >= 3) s.TextLabel("Looping").Serialise(looping).TextNewLine();
    if (version >= 4) {
      real("LODNearClip", 0.0f);
      real("LODFarClip", 500.0f);
    }
    records(recordVersion, fuzzRecords);
    end();
  }
  end();
  return s.Bytes();
}

void fzMakeSeeds_EffectFiles(const std::filesystem::path& root) {
  for (int version = 1; version <= 5; ++version)
    fzMakeSeeds_Write(root / "FZ_EffectFile", "version" + std::to_string(version) + ".fxb",
                      fzMakeSeeds_EffectFile(version, true));
  fzMakeSeeds_Write(root / "FZ_EffectFile", "version5.txt", fzMakeSeeds_EffectFile(5, false));
  fzMakeSeeds_Write(root / "FZ_EffectFile", "version3.txt", fzMakeSeeds_EffectFile(3, false));
}

// The sample disc's effects (data/effects/NAME.fxt) in the binary form the disc holds, written by the disc's
// own converter with the game's component and behaviour types: "disc-NAME.fxb".
void fzMakeSeeds_DiscEffects(const std::filesystem::path& root) {
  const std::filesystem::path folder = std::filesystem::path(ROBOTS_SAMPLE_DATA) / "effects";
  if (!std::filesystem::is_directory(folder)) return;
  tlEffectFiles::ParticlePipelines pipelines;
  gmDataDrivenEffectSystem system;
  system.StartupPhase1();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".fxt") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string binary, error;
    if (!tlEffectFiles::ConvertTextToBinary(text, binary, error)) {
      std::fprintf(stderr, "%s: %s\n", entry.path().c_str(), error.c_str());
      std::exit(1);
    }
    fzMakeSeeds_Write(root / "FZ_EffectFile", "disc-" + entry.path().stem().string() + ".fxb", binary);
  }
  system.Shutdown();
}

// ---- Particle pipeline effects -----------------------------------------------------------------------------
// One effect per "PP-" component type, a component of the type with its own defaults (read from its
// pipeline's contexts), converted to the binary form by the disc's converter: "pipeline-TYPE.fxb".
void fzMakeSeeds_PipelineEffects(const std::filesystem::path& root) {
  tlEffectFiles::ParticlePipelines pipelines;
  gmDataDrivenEffectSystem system;
  system.StartupPhase1();
  for (gmDataDrivenEffectComponentType* type : system.GetComponentTypes()) {
    const std::string name = type->GetName();
    if (name.rfind("PP-", 0) != 0) continue;
    const std::string text = tlEffectFiles::SingleComponentEffectText(name);
    std::string binary, error;
    if (!tlEffectFiles::ConvertTextToBinary(text, binary, error)) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
      std::exit(1);
    }
    fzMakeSeeds_Write(root / "FZ_EffectFile", "pipeline-" + name.substr(3) + ".fxb", binary);
  }
  system.Shutdown();
}
// ---- end of particle pipeline effects ----------------------------------------------------------------------

// ---- The bands' effect files ----
// One effect per band type ("band-TYPE.fxb"), written by the disc's converter with the game's types: its keys
// and ends follow the fuzz target's "Position" through an "Offset" behaviour so that they move from frame to
// frame, with the counts, widths and lengths each band reads.
void fzMakeSeeds_BandEffects(const std::filesystem::path& root) {
  auto record = [](const std::string& name, int meta, int type, const std::string& value) {
    return "{\n ParameterName \"" + name + "\"\n MetaType " + std::to_string(meta) + "\n Type " + std::to_string(type) +
           "\n " + value + "\n}\n";
  };
  auto integer = [&](const std::string& name, int v) { return record(name, 2, 1, "IntConstant " + std::to_string(v)); };
  auto real = [&](const std::string& name, float v) {
    return record(name, 2, 2, "FloatConstant " + std::to_string(v));
  };
  auto vector = [&](const std::string& name, const char* v) {
    return record(name, 2, 5, std::string("Vector3DConstant ( ") + v + " )");
  };
  auto actual = [&](const std::string& name, int type, const char* a) {
    return record(name, 1, type, std::string("ActualParameterName \"") + a + "\"");
  };
  // "Position" moved along a direction over the component's span.
  auto moving = [&](const std::string& name, const char* direction) {
    return record(name, 3, 5,
                  "{\n BehaviorCount 1\n {\n TypeName \"Offset\"\n StartTime 0\n LengthTime 1.5\n Version 5\n"
                  " ParameterCount 4\n" +
                      actual("Position", 5, "Position") + vector("Direction", direction) + real("Start Offset", 0.0f) +
                      real("End Offset", 6.0f) + " }\n}");
  };
  struct Band {
    const char* type;
    std::vector<std::string> records;
  };
  const Band bands[] = {
      {"Motion Trail",
       {moving("Position", "1 0 0"), actual("PreviousPosition", 5, "Position"), actual("Orientation", 6, "Orientation"),
        real("Size", 0.5f), integer("Color", -1)}},
      {"Ribbon",
       {moving("New Curve Point Position", "0 1 0"), vector("New Curve Point Direction", "0 1 0.5"),
        real("Radius", 0.2f), real("Speed", 1.0f), real("TextureRepeats", 2.0f), integer("RepeatPerUnitLength", 1),
        integer("Step Count", 4), integer("ValidUpdate", 1), real("MinPositionDelta", 0.01f),
        real("MinDirectionDelta", 0.01f), integer("MaxPointCount", 12)}},
      {"Zap",
       {actual("Position", 5, "Position"), moving("End Position", "1 1 0"), real("Variation", 0.5f),
        real("Dampening", 0.6f), real("Radius", 0.1f)}},
      {"Zap Sphere Eject",
       {moving("Position", "0 0 1"), vector("End Position", "0 0 20"), real("Variation", 0.5f), real("Dampening", 1.0f),
        real("Radius", 0.1f), actual("Sphere Centre", 5, "Position"), real("Sphere Radius", 2.0f)}},
      {"Motion Strip",
       {moving("New Position 1", "1 0 0"), actual("New Position 2", 5, "Position"), integer("NumberOfPoints", 6),
        real("Texture Tile U", 1.0f), real("Texture Tile V", 2.0f)}},
      {"Motion Strip Interpolated",
       {moving("New Position 1", "1 0 1"), moving("New Position 2", "1 0 0"), integer("NumberOfPoints", 10),
        real("New Position Delta", 0.05f), real("New Direction Delta", 0.05f), integer("Step Count", 3),
        real("Alpha Start Factor", 0.25f), real("Width", 0.3f), real("Length", 2.0f),
        real("Normalised Fadeout Time", 0.5f)}},
  };
  gmDataDrivenEffectSystem system;
  system.StartupPhase1();
  for (const Band& band : bands) {
    std::string text =
        "Version 5\nParameterCount 2\n{\n Name \"Position\"\n Type 5\n Default ( 0 0 0 )\n Name \"Orientation\"\n"
        " Type 6\n Default ( 1 0 0 0 )\n}\nConfigCount 1\n{\n DefaultBoundingRadius 20\n Name \"Default\"\n"
        " CreatedDateTime 26 12 18 1 2 3\n ModifiedDateTime 26 12 18 1 2 3\n LifeTime 2\n ComponentCount 1\n {\n"
        " TypeName \"" +
        std::string(band.type) + "\"\n Name \"Band\"\n StartTime 0\n EndTime 1.5\n Enabled true\n Looping false\n" +
        " LODNearClip 0\n LODFarClip 1000\n Version 5\n ParameterCount " + std::to_string(band.records.size()) + "\n";
    for (const std::string& r : band.records) text += r;
    text += " }\n}\n";
    std::string binary, error;
    if (!tlEffectFiles::ConvertTextToBinary(text, binary, error)) {
      std::fprintf(stderr, "band seed %s: %s\n", band.type, error.c_str());
      std::exit(1);
    }
    std::string name = band.type;
    for (char& c : name) c = c == ' ' ? '-' : c;
    fzMakeSeeds_Write(root / "FZ_EffectFile", "band-" + name + ".fxb", binary);
  }
  system.Shutdown();
}
// ---- end of the bands' effect files ----

void fzMakeSeeds_EffectNodes(const std::filesystem::path& root) {
  const std::filesystem::path data = std::filesystem::path(ROBOTS_SAMPLE_SCENE).parent_path().parent_path();
  std::ifstream in(data / "Scenes/Effects.gtxt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  gxSystem::StartupInternal();
  gxSceneManager::SetDefaultOptimisations(0);
  gxxEffectManager::Startup();
  {
    tl::NamedTextureArchive textures;
    ts::SerialiserReader reader(text, false);
    const std::unique_ptr<gxSceneNode> sample(gxInternal_CreateSceneNodeFromSerialiser(*reader));
    for (gxSceneNode* node = sample ? sample->GetFirstChild() : nullptr; node; node = sample->GetNextChild(node)) {
      for (const bool binary : {false, true}) {
        tsWritingSerialiser writer(binary);
        node->Serialise(writer);
        fzMakeSeeds_Write(root / "FZ_EffectGroup", node->GetName() + std::string(binary ? ".bin" : ".txt"),
                          std::string(1, binary ? '\x01' : '\x00') + writer.Bytes());
      }
    }
  }
  gxxEffectManager::Shutdown();
  gxSystem::Shutdown();
}

// The vehicle files of the sample disc (data/physics/), each behind the byte that picks its loader: '0' a
// handling file, '1' the workshop file, '2' the track file, '3' a physics-name file.
void fzMakeSeeds_VehicleFiles(const std::filesystem::path& root) {
  const std::filesystem::path data = std::filesystem::path(ROBOTS_SAMPLE_SCENE).parent_path().parent_path();
  auto read = [&](const char* name) {
    std::ifstream in(data / "physics" / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::filesystem::path folder = root / "FZ_VehicleFiles";
  for (const char* name : {"valcor.txt", "brisko.txt", "medrix.txt"}) fzMakeSeeds_Write(folder, name, "0" + read(name));
  fzMakeSeeds_Write(folder, "workshopData.txt", "1" + read("workshopData.txt"));
  fzMakeSeeds_Write(folder, "trackPhysicsData.txt", "2" + read("trackPhysicsData.txt"));
  fzMakeSeeds_Write(folder, "physicsName.txt", "3physicsName \"valcor\"\n");
}

// Mesh containers of the level fixture, written by the container's own writer: one that fits, one a set
// short and one a set over.
void fzMakeSeeds_MeshContainer(const std::filesystem::path& root) {
  ts::GeometryContainerDevice device;
  std::unique_ptr<gxSceneNode> scene(ts::MakeLevelFixture(device));
  std::vector<gxMeshSurface*> meshes;
  for (gxSceneNode* node = scene.get(); node != nullptr;) {
    if (auto* mesh = dynamic_cast<gxMeshSurface*>(node))
      for (int i = 0; i < mesh->GetElementCount(); ++i)
        mesh->GetElement(i).SetGeometrySet(
            device.CreateGeometrySet(*mesh->GetVertexSet(), *mesh->GetElement(i).GetFaceSet(), {0, 0}));
    if (node->GetFirstChild() != nullptr) {
      node = node->GetFirstChild();
      continue;
    }
    while (node != nullptr && node->GetParent() != nullptr && node->GetParent()->GetNextChild(node) == nullptr)
      node = node->GetParent();
    node = node != nullptr && node->GetParent() != nullptr ? node->GetParent()->GetNextChild(node) : nullptr;
  }
  tsWritingSerialiser fits(true);
  gmMeshContainer::WriteContainer(scene.get(), fits);
  fzMakeSeeds_Write(root / "FZ_MeshContainer", "fits.mesh.gbin", fits.Bytes());
  tsWritingSerialiser over(true);
  gmMeshContainer::WriteContainer(scene.get(), over);
  ts::NumberedGeometrySet(99).Serialise(over);
  fzMakeSeeds_Write(root / "FZ_MeshContainer", "over.mesh.gbin", over.Bytes());
  tsWritingSerialiser shortOne(true);
  for (int i = 1; i < ts::kLevelFixtureElements; ++i) ts::NumberedGeometrySet(i).Serialise(shortOne);
  fzMakeSeeds_Write(root / "FZ_MeshContainer", "short.mesh.gbin", shortOne.Bytes());
}

// Level streams: a small tree of plain nodes in both forms, and in a zip under the name the stream looks for.
void fzMakeSeeds_LevelStream(const std::filesystem::path& root) {
  gxSystem::StartupInternal();
  {
    gxSceneNode level;
    level.SetName("Level");
    ts::AddNode(&level, "A");
    ts::AddNode(ts::AddNode(&level, "B"), "C");
    const std::string binary = ts::WriteNode(level, true);
    fzMakeSeeds_Write(root / "FZ_LevelStream", "level.gbin", binary);
    fzMakeSeeds_Write(root / "FZ_LevelStream", "level.gtxt", ts::WriteNode(level, false));
    fzMakeSeeds_Write(root / "FZ_LevelStream", "level.zip", ts::ZipWriter().Add("level.gbin", binary).Build());
  }
  gxSystem::Shutdown();
}

// The UI data's binary seed: the checked-in text seed read by the UI framework and written again.
void fzMakeSeeds_UIData(const std::filesystem::path& root) {
  feFactory<feItem> items;
  items.Register<feItemImage>();
  items.Register<feItemText>();
  items.Register<feItemActiveText>();
  feFactory<feScreen> screens;
  screens.Register<feScreen>();
  feSystem system(&items, &screens);
  ts::SerialiserReader in(ts::SampleDataFileAt("", ROBOTS_UI_SEED), false);
  system.LoadFromSerialiser(*in);
  tsWritingSerialiser out(true);
  system.Serialise(out);
  fzMakeSeeds_Write(root / "FZ_UIData", "menu.bui", out.Bytes());
}

// The sample level's navigation map in both forms, as the disc tool makes it, and its text fixtures of the
// versions 2 and 3 and with a last sector ID of 1700.
void fzMakeSeeds_PathfinderMap(const std::filesystem::path& root) {
  std::string error;
  std::unique_ptr<gmPathfinderMap> map = tl::BuildSamplePathfinderMap(ROBOTS_SAMPLE_DATA, error);
  if (map == nullptr) {
    std::fprintf(stderr, "fz_make_seeds: the sample navigation map: %s\n", error.c_str());
    return;
  }
  const std::filesystem::path folder = root / "FZ_PathfinderMap";
  const std::string text = tl::WritePathfinderMap(*map, false);
  fzMakeSeeds_Write(folder, "sample.gtxt", text);
  fzMakeSeeds_Write(folder, "sample.gbin", tl::WritePathfinderMap(*map, true));
  fzMakeSeeds_Write(folder, "version2.gtxt", tl::PathfinderTextAsVersion(text, 2));
  fzMakeSeeds_Write(folder, "version3.gtxt", tl::PathfinderTextAsVersion(text, 3));
  fzMakeSeeds_Write(folder, "id1700.gtxt", tl::PathfinderTextWithLastID(text, 1700));
}

// The sample level's cover points as the disc tool writes them, and the same groups with a point more, with
// no groups, and as version 2.
void fzMakeSeeds_CoverPoints(const std::filesystem::path& root) {
  std::ifstream in(std::string(ROBOTS_SAMPLE_DATA) + "/Levels/Sample/coverpoints.txt", std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<tl::CoverPointGroup> groups;
  std::string error;
  if (!tl::ParseCoverPoints(source, groups, error)) {
    std::fprintf(stderr, "fz_make_seeds: the sample cover points: %s\n", error.c_str());
    return;
  }
  const std::filesystem::path folder = root / "FZ_CoverPoints";
  fzMakeSeeds_Write(folder, "sample.gbin", tl::WriteCoverPoints(groups, true));
  fzMakeSeeds_Write(folder, "version2.gbin", tl::WriteCoverPoints(groups, true, 2));
  fzMakeSeeds_Write(folder, "none.gbin", tl::WriteCoverPoints({}, true));
  if (!groups.empty()) groups.back().points.push_back({100.0f, -100.0f, 3.0f});
  fzMakeSeeds_Write(folder, "off-the-map.gbin", tl::WriteCoverPoints(groups, true));
}

// The village's incidental prototypes in both forms (the first byte chooses: 0 text, 1 binary), as the disc's
// tool writes them from data/, and an empty set.
void fzMakeSeeds_IncidentalPrototypes(const std::filesystem::path& root) {
  const std::string folder = std::string(ROBOTS_SAMPLE_DATA) + "/Levels/Village/Incidentals/";
  const auto read = [&folder](const std::string& name, std::string& text) {
    std::ifstream in(folder + name, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  };
  std::string description;
  read("prototypes.txt", description);
  std::string error;
  const std::vector<tl::IncidentalPrototypeSource> prototypes = tl::ParseIncidentalPrototypes(description, read, error);
  const bool started = gxSystem::IsRunning();
  if (!started) gxSystem::StartupInternal();
  const std::filesystem::path out = root / "FZ_IncidentalPrototypes";
  fzMakeSeeds_Write(out, "village.txt", std::string(1, '\0') + tl::WriteIncidentalPrototypes(prototypes, false, error));
  fzMakeSeeds_Write(out, "village.bin", std::string(1, '\1') + tl::WriteIncidentalPrototypes(prototypes, true, error));
  fzMakeSeeds_Write(out, "none.bin", std::string(1, '\1') + tl::WriteIncidentalPrototypes({}, true, error));
  if (!started) gxSystem::Shutdown();
}

// The home world's tower manager block in both forms (the first byte chooses: 0 text, 1 binary): a generated
// planet of towers of two models with pieces, one of a single tower without pieces, and an empty manager.
void fzMakeSeeds_TowerManager(const std::filesystem::path& root) {
  const bool started = gxSystem::IsRunning();
  if (!started) gxSystem::StartupInternal();
  const std::filesystem::path out = root / "FZ_TowerManager";
  fzMakeSeeds_Write(out, "planet.txt", std::string(1, '\0') + tl::WriteTowerPlanet(60, 2, 3, false));
  fzMakeSeeds_Write(out, "planet.bin", std::string(1, '\1') + tl::WriteTowerPlanet(60, 2, 3, true));
  fzMakeSeeds_Write(out, "single.bin", std::string(1, '\1') + tl::WriteTowerPlanet(1, 1, 0, true));
  fzMakeSeeds_Write(out, "empty.txt", std::string(1, '\0') + tl::WriteTowerPlanet(0, 0, 0, false));
  if (!started) gxSystem::Shutdown();
}

// The sample level's camera regions in both forms, as the disc tool writes them from data/.
void fzMakeSeeds_CameraRegions(const std::filesystem::path& root) {
  std::ifstream in(std::string(ROBOTS_SAMPLE_DATA) + "/Levels/Sample/cameraregions.txt", std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::filesystem::path folder = root / "FZ_CameraRegions";
  fzMakeSeeds_Write(folder, "sample.txt", tl::ConvertCameraRegions(source, false));
  fzMakeSeeds_Write(folder, "sample.bin", tl::ConvertCameraRegions(source, true));
  fzMakeSeeds_Write(folder, "none.bin", tl::ConvertCameraRegions("", true));
}

// The light grunt's node name list in both forms, as the disc tool writes them from data/; a list whose last
// triple is cut short, one naming nodes the grunt lacks, and an empty one.
void fzMakeSeeds_NodeNameList(const std::filesystem::path& root) {
  std::ifstream in(std::string(ROBOTS_SAMPLE_DATA) + "/Animation/Explosions/dismembernodes_LightGrunt.txt",
                   std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::filesystem::path folder = root / "FZ_NodeNameList";
  fzMakeSeeds_Write(folder, "lightgrunt.txt", tl::ConvertNodeNameList(source, false));
  fzMakeSeeds_Write(folder, "lightgrunt.bin", tl::ConvertNodeNameList(source, true));
  const std::vector<std::string> odd = {"Head", "heavy_head", "nothing", "armour_geo", "NoSuchType", "Spine", "Hips"};
  fzMakeSeeds_Write(folder, "odd.bin", tl::WriteNodeNameList(odd, true));
  fzMakeSeeds_Write(folder, "odd.txt", tl::WriteNodeNameList(odd, false));
  fzMakeSeeds_Write(folder, "none.bin", tl::WriteNodeNameList({}, true));
}

// The front-end room's camera placements as the disc tool writes them from data/, one way point alone and none.
void fzMakeSeeds_UICameraPlacements(const std::filesystem::path& root) {
  std::ifstream in(std::string(ROBOTS_SAMPLE_DATA) + "/userinterface/UIData/PreGame/Cameras.txt", std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::filesystem::path folder = root / "FZ_UICameraPlacements";
  std::string binary;
  std::string error;
  const std::pair<const char*, std::string> seeds[] = {
      {"sample.bin", source}, {"one.bin", "UIMainMenuCam 1 2 3 0 10 20 55\n"}, {"none.bin", ""}};
  for (const auto& [name, text] : seeds) {
    if (tlUICameras::PlacementsFromText(text, binary, error)) fzMakeSeeds_Write(folder, name, binary);
  }
}

// The sample levels' world-placed effect files (data/Levels/NAME/WPENodes/NODE.wpt) in the binary form the
// disc holds, by the disc's converter: "disc-NODE.wpb"; and one with parameter records of each meta type, as a
// tool writes them: "parameters.wpb".
void fzMakeSeeds_WorldPlacedFiles(const std::filesystem::path& root) {
  const std::filesystem::path levels = std::filesystem::path(ROBOTS_SAMPLE_DATA) / "Levels";
  if (std::filesystem::is_directory(levels)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(levels)) {
      if (entry.path().extension() != ".wpt") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::string binary, error;
      if (!tlEffectFiles::ConvertWorldPlacedTextToBinary(text, binary, error)) {
        std::fprintf(stderr, "%s: %s\n", entry.path().c_str(), error.c_str());
        std::exit(1);
      }
      fzMakeSeeds_Write(root / "FZ_WorldPlacedFile", "disc-" + entry.path().stem().string() + ".wpb", binary);
    }
  }
  tsWritingSerialiser s(true);
  s.SetLabelWidth(18);
  int version = 1, nodes = 2, parameters = 4;
  bool sync = true;
  float volume[4] = {0.0f, 0.0f, 1.0f, 2.0f};
  s.Serialise(version).Serialise(sync).BinaryData(volume, 16);
  s.Serialise(nodes);
  for (const char* name : {"Flame", "FLAME"}) {
    s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
    qorString n = name;
    s.StringData(n);
    unsigned char flags = 3;
    float position[3] = {0.0f, 1.0f, 0.0f}, orientation[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    for (int record = 0; record < 2; ++record) {
      s.Serialise(flags).BinaryData(position, 12).BinaryData(orientation, 16);
      position[0] = 2.0f;
    }
    s.EndBlock(static_cast<const char*>(nullptr));
  }
  s.Serialise(parameters);
  const struct {
    const char* name;
    int type, meta;
  } records[] = {{"Size", 2, 0}, {"Target", 5, 1}, {"Offset", 5, 0}, {"Count", 1, 2}};
  for (const auto& r : records) {
    qorString name = r.name;
    int type = r.type, meta = r.meta;
    s.StringData(name).Serialise(type).Serialise(meta);
    if (meta == 1) {
      qorString node = "flame";
      s.StringData(node);
    } else if (meta == 0 && type == 2) {
      float f = 0.5f;
      s.Serialise(f);
    } else if (meta == 0) {
      float v[3] = {1.0f, 2.0f, 3.0f};
      s.BinaryData(v, 12);
    }
  }
  fzMakeSeeds_Write(root / "FZ_WorldPlacedFile", "parameters.wpb", s.Bytes());
}

// The GS drawing harness's steps, as bytes: register writes (step 0, the register's place in its list, eight bytes),
// PRIM (step 1, two bytes), a draw (step 2; 0x82 for the baseline paths) and vertices (step 3: colour, texel,
// position as the harness maps it).
struct FzGsSteps {
  // Places in the harness's list of registers.
  enum : int { kTex0 = 6, kTex1 = 7, kTest = 9, kAlpha = 10, kFrame = 11, kZbuf = 12 };
  std::string bytes;

  void Put(std::uint64_t value, int count) {
    for (int k = 0; k < count; ++k) bytes += static_cast<char>((value >> (8 * k)) & 0xFF);
  }
  void Write(int place, std::uint64_t value) {
    Put(0, 1);
    Put(static_cast<std::uint64_t>(place), 1);
    Put(value, 8);
  }
  // Draws what waits and goes on with the widest pixel paths (0x02) or the baseline ones (0x82), then PRIM `prim`.
  void Draw(int draw, std::uint64_t prim) {
    Put(static_cast<std::uint64_t>(draw), 1);
    Put(1, 1);
    Put(prim, 2);
  }
  // An upload of `data` (w x h pixels at (x, y), psm at the harness's place `psm` in its list) into the buffer at
  // block `bp`, `bw` x 64 pixels wide; with `data` empty, a read-back of them.
  void Transfer(int psm, std::uint32_t bp, std::uint32_t bw, int x, int y, int w, int h, const std::string& data) {
    Put(data.empty() ? 4 | 1 << 3 : 4, 1);
    Put(static_cast<std::uint64_t>(psm) | std::uint64_t{bp} << 4 | std::uint64_t{bw - 1} << 18 |
            static_cast<std::uint64_t>(x) << 21 | static_cast<std::uint64_t>(y) << 29 |
            static_cast<std::uint64_t>(w - 1) << 37 | static_cast<std::uint64_t>(h - 1) << 41,
        8);
    bytes += data;
  }
  // A vertex of colour `colour` at UV (u, v) and at a position the harness maps to (x, y) in 1/16 pixels: y from
  // the upper bytes, x from the whole modulo 800 x 16.
  void Vertex(std::uint32_t colour, int u, int v, int x, int y) {
    Put(3, 1);
    Put(colour, 4);
    Put(static_cast<std::uint64_t>(u) | static_cast<std::uint64_t>(v) << 16, 4);
    const std::uint64_t high = static_cast<std::uint64_t>(y + 76 * 16);
    const std::uint64_t low = (static_cast<std::uint64_t>(x + 80 * 16) + 800 * 16 - (high << 16) % (800 * 16)) %
                              (800 * 16);
    Put(high << 16 | low, 6);
  }
};

// The GS drawing's pass through the other view of its frame: the harness's 16-bit frame written as a 16-bit depth
// view under a mask, from sprites 8 pixels wide every 16 columns that each read the 8 columns before them through
// the colour view, drawn with the widest pixel paths and again with the baseline ones.
void fzMakeSeeds_GsOtherView(const std::filesystem::path& root) {
  FzGsSteps steps;
  // PSMZ16 over the frame, blue and alpha kept; depth masked; depth test always.
  steps.Write(FzGsSteps::kFrame, 10ull << 16 | 0x32ull << 24 | 0x3FFFull << 32);
  steps.Write(FzGsSteps::kZbuf, 4608 / 32 | 1ull << 24 | 1ull << 32);
  steps.Write(FzGsSteps::kTest, 1ull << 16 | 1ull << 17);
  steps.Write(FzGsSteps::kTex0,
              10ull << 14 | 2ull << 20 | 10ull << 26 | 9ull << 30 | 1ull << 34 | 1ull << 35);  // PSMCT16, decal
  steps.Write(FzGsSteps::kTex1, 0);
  steps.Write(FzGsSteps::kAlpha, 0xA8 | 0x80ull << 32);  // Cs x FIX 128
  for (const int draw : {0x02, 0x82}) {
    steps.Draw(draw, 6 | 1 << 4 | 1 << 6 | 1 << 8);  // sprites, textured, blended, UV
    for (int left = 8; left < 640; left += 16) {
      steps.Vertex(0x80808080u, (left - 8) * 16, 0, left * 16, 0);
      steps.Vertex(0x80808080u, left * 16, 448 * 16, (left + 8) * 16, 448 * 16);
    }
  }
  fzMakeSeeds_Write(root / "FZ_GsDrawing", "otherview.bin", steps.bytes);
}

// The GS drawing's full-screen pass cut into columns 32 pixels wide, as one triangle strip of one colour and depth
// with texels along the axes: first under the harness's own state (the indexed texture in the depth words' top
// bytes, depth-tested, here without its alpha test), which the rectangle path does not know, so its triangles wait
// together in the triangle batch; then with the depth test off and the 32-bit texture, which it does, so they go as
// rectangles. Each with the widest pixel paths and again with the baseline ones.
void fzMakeSeeds_GsColumnPass(const std::filesystem::path& root) {
  FzGsSteps steps;
  auto pass = [&steps] {
    for (const int draw : {0x02, 0x82}) {
      steps.Draw(draw, 4 | 1 << 4 | 1 << 6 | 1 << 8);  // a triangle strip, textured, blended, UV, one colour
      for (int x = 0; x <= 640; x += 32) {
        steps.Vertex(0x80604020u, x * 16, 0, x * 16, 0);
        steps.Vertex(0x80604020u, x * 16, 448 * 16, x * 16, 448 * 16);
      }
    }
  };
  steps.Write(FzGsSteps::kTest, 1ull << 16 | 2ull << 17);  // no alpha test, depth test greater or equal
  pass();
  // The depth test always, and the 32-bit texture.
  steps.Write(FzGsSteps::kTest, 1ull << 16 | 1ull << 17);
  steps.Write(FzGsSteps::kTex0, 9216ull | 10ull << 14 | 10ull << 26 | 9ull << 30 | 1ull << 34);
  pass();
  fzMakeSeeds_Write(root / "FZ_GsDrawing", "columnpass.bin", steps.bytes);
}

// The GS drawing's transfers between waiting triangles: a strip through the harness's own state, then an upload into
// the 32-bit texture (apart from everything the strip touches), one into the frame under it, a CLUT load, a second
// strip and a read-back of the frame; with the widest pixel paths and again with the baseline ones.
void fzMakeSeeds_GsTransfers(const std::filesystem::path& root) {
  FzGsSteps steps;
  // No alpha test, depth test greater or equal.
  steps.Write(FzGsSteps::kTest, 1ull << 16 | 2ull << 17);
  for (const int draw : {0x02, 0x82}) {
    auto strip = [&steps, draw](std::uint32_t colour) {
      steps.Draw(draw, 4 | 1 << 3 | 1 << 4 | 1 << 6 | 1 << 8);  // a triangle strip, Gouraud, textured, blended, UV
      for (int x = 0; x <= 640; x += 160) {
        steps.Vertex(colour, x * 16, 0, x * 16, 0);
        steps.Vertex(colour ^ 0x00FF00FFu, x * 16, 448 * 16, x * 16, 448 * 16);
      }
    };
    strip(0x80604020u);
    steps.Transfer(0, 9216, 10, 0, 0, 16, 16, std::string(16 * 16 * 4, '\x5A'));  // PSMCT32 texture
    steps.Transfer(3, 0, 10, 100, 100, 16, 16, std::string(16 * 16 * 2, '\x33'));  // PSMCT16S frame
    // TEX0 as the harness's, its CLUT loaded (CLD 1).
    steps.Write(FzGsSteps::kTex0, 4608ull | 10ull << 14 | 0x1Bull << 20 | 10ull << 26 | 9ull << 30 | 1ull << 34 |
                                      9280ull << 37 | 1ull << 61);
    strip(0x40C08040u);
    steps.Transfer(3, 0, 10, 0, 200, 16, 8, "");
  }
  fzMakeSeeds_Write(root / "FZ_GsDrawing", "transfers.bin", steps.bytes);
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path root = argv[1];

  fzMakeSeeds_Textures(root);
  fzMakeSeeds_GsOtherView(root);
  fzMakeSeeds_GsColumnPass(root);
  fzMakeSeeds_GsTransfers(root);
  fzMakeSeeds_VU1Module(root);
  fzMakeSeeds_RenderStateGroups(root);
  fzMakeSeeds_GeometrySets(root);
  fzMakeSeeds_MeshContainer(root);
  fzMakeSeeds_LevelStream(root);
  fzMakeSeeds_FontSets(root);
  fzMakeSeeds_Write(root / "FZ_SerialiserBinary", "scene.bin", fzMakeSeeds_Scene(true));
  fzMakeSeeds_Write(root / "FZ_SerialiserText", "scene.txt", fzMakeSeeds_Scene(false));
  ts::SerialiserWriter empty(true);
  empty.BeginBlock("Empty").EndBlock();
  fzMakeSeeds_Write(root / "FZ_SerialiserBinary", "empty.bin", empty.Bytes());

  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  ts::ZipWriter mixed;
  mixed.Add("textures/Wall.tga", std::string(300, 'w'), ts::ZipWriter::kStored);
  mixed.Add("levels/one.txt", text, ts::ZipWriter::kDeflated);
  mixed.Add("levels/", "");
  mixed.Add("a", "x", ts::ZipWriter::kDeflated).Add("a/b", "", ts::ZipWriter::kStored);
  fzMakeSeeds_Write(root / "FZ_ZipArchive", "mixed.zip", mixed.Build());
  ts::ZipWriter nothing;
  fzMakeSeeds_Write(root / "FZ_ZipArchive", "empty.zip", nothing.Build());
  ts::ZipWriter damaged;
  damaged.Add(ts::ZipWriter::Member{"crc.txt", text, ts::ZipWriter::kDeflated, 1u, {}, {}});
  fzMakeSeeds_Write(root / "FZ_ZipArchive", "damaged.zip", damaged.Build());

  fzMakeSeeds_Write(root / "FZ_DatabaseBinary", "creature.bdb", ts::CreatureDatabase(true));
  fzMakeSeeds_Write(root / "FZ_DictionaryBinary", "creature.bmd", ts::CreatureDictionary(true));
  // The sample disc's game configuration, in both forms (the text one is data/configs/0_defs.tmd).
  fzMakeSeeds_Write(root / "FZ_GameConfig", "sample.tmd", ts::GameConfigDictionary(false));
  fzMakeSeeds_Write(root / "FZ_GameConfig", "sample.bmd", ts::GameConfigDictionary(true));
  fzMakeSeeds_SymbolMaps(root);
  fzMakeSeeds_InputRecording(root);
  fzMakeSeeds_MetaGame(root);
  fzMakeSeeds_WeaponAttributes(root);
  fzMakeSeeds_AnimConfig(root);
  fzMakeSeeds_PathfinderMap(root);
  fzMakeSeeds_CoverPoints(root);
  fzMakeSeeds_CameraRegions(root);
  fzMakeSeeds_IncidentalPrototypes(root);
  fzMakeSeeds_TowerManager(root);
  fzMakeSeeds_NodeNameList(root);
  fzMakeSeeds_UICameraPlacements(root);
  fzMakeSeeds_UIData(root);
  fzMakeSeeds_LevelCreatures(root);
  fzMakeSeeds_WorldCreatures(root);

  // Collision models as collision nodes store them and the bodies' data: the first byte chooses the form
  // (low bit: binary) and, for bodies, the class (next two bits).
  for (bool binary : {false, true}) {
    const std::string form = binary ? "1" : "0";
    const std::string suffix = binary ? ".bin" : ".txt";
    ts::CollModelData box;
    box.centre[0] = 1.0f;
    box.radius = 2.0f;
    box.radii[1] = 0.5f;
    fzMakeSeeds_Write(root / "FZ_CollModel", "box" + suffix, form + ts::CollModelFile(binary, 2, box));
    fzMakeSeeds_Write(root / "FZ_CollModel", "aligned" + suffix, form + ts::CollModelFile(binary, 4, box));
    ts::CollModelData sphere;
    sphere.hasRadii = false;
    sphere.radius = 0.75f;
    fzMakeSeeds_Write(root / "FZ_CollModel", "sphere" + suffix, form + ts::CollModelFile(binary, 0, sphere));
    box.version = 2;
    fzMakeSeeds_Write(root / "FZ_CollModel", "skipped" + suffix, form + ts::CollModelFile(binary, 2, box));
    ts::BodyData data;
    data.mass = 3.0f;
    data.velocity[2] = -2.0f;
    data.centreOfMassOffset[0] = 0.5f;
    data.angularMomentum[1] = 1.0f;
    for (ts::BodyKind kind : {ts::kParticle, ts::kDynamicBody, ts::kFullBody}) {
      const std::string choice(1, static_cast<char>('0' + (kind << 1) + (binary ? 1 : 0)));
      fzMakeSeeds_Write(root / "FZ_PhysicsBody", "body" + std::to_string(kind) + suffix,
                        choice + ts::BodyFile(binary, kind, data));
    }
  }
  // The sound driver's status buffer: an empty frame, all 48 hardware voices owned, stream pairs (one
  // dropped), running sequencers and priority records.
  fzMakeSeeds_Write(root / "FZ_SoundStatus", "empty.bin", tsSoundStatus().Bytes());
  tsSoundStatus owners;
  for (std::uint32_t i = 0; i < 48; ++i) owners.owners.push_back(i % 5 == 0 ? 0xFFFFFFFFu : 100 + i);
  owners.owners[1] = 0x10000;
  fzMakeSeeds_Write(root / "FZ_SoundStatus", "owners48.bin", owners.Bytes());
  tsSoundStatus pairs;
  pairs.pairs = {{7, 2}, {0xFFFFFFFFu, 0}, {9, 5}};
  pairs.sequencers = {12, 0xFFFFFFFFu};
  fzMakeSeeds_Write(root / "FZ_SoundStatus", "pairs.bin", pairs.Bytes());
  tsSoundStatus priority;
  priority.owners = {101, 102};
  priority.managed = {{101, 10001, 0}, {102, 10002, 1}};
  priority.stealable = {{103, 20000, 2}};
  fzMakeSeeds_Write(root / "FZ_SoundStatus", "priority.bin", priority.Bytes());
  // Animation splines: every key type over float, 3-D, 4-D and packed values in both forms (first byte: form
  // in bit 0, value type in bits 1-2), a Cubic of the first form with tangents, a Scalar, a packed binary Cubic.
  for (bool binary : {false, true}) {
    const std::string suffix = binary ? ".bin" : ".txt";
    auto choice = [binary](int type) {
      return std::string(1, static_cast<char>('0' + (type << 1) + (binary ? 1 : 0)));
    };
    auto write = [&](const std::string& name, int type, const ts::SerialiserWriter& w) {
      fzMakeSeeds_Write(root / "FZ_AnimationSpline", name + suffix, choice(type) + w.Bytes());
    };
    const std::vector<ts::SplineKey<float>> f = {
        {0.0f, {0.0f, 0.5f, 1.0f}}, {1.0f, {2.0f, 1.0f, 3.0f}}, {2.5f, {1.0f, 0.0f, -1.0f}}};
    for (const auto& [type, count] :
         std::vector<std::pair<std::string, int>>{{"Constant", 1}, {"Linear", 1}, {"Cubic", 3}, {"CubicC2", 2}}) {
      std::vector<ts::SplineKey<float>> keys = f;
      for (auto& key : keys) key.values.resize(static_cast<std::size_t>(count));
      ts::SerialiserWriter w(binary);
      ts::WriteKeyedSpline<float>(w, type, keys, type == "Cubic" ? 2 : 1);
      write("float" + type, 0, w);
      std::vector<ts::SplineKey<mlVector3D>> v3;
      std::vector<ts::SplineKey<mlVector4D>> v4;
      std::vector<ts::SplineKey<ts::PackedValue>> packed;
      for (const auto& key : keys) {
        v3.push_back({key.time, {}});
        v4.push_back({key.time, {}});
        packed.push_back({key.time, {}});
        for (float x : key.values) {
          v3.back().values.push_back(mlVector3D(x, 0.5f * x, 0.1f));
          v4.back().values.push_back(mlVector4D(-0.5f, x, 0.25f, 0.1f));
          packed.back().values.push_back({static_cast<std::int16_t>(30000 - 1000 * x), 21213, -5, 700});
        }
      }
      ts::SerialiserWriter w3(binary), w4(binary), wp(binary);
      ts::WriteKeyedSpline<mlVector3D>(w3, type, v3, type == "Cubic" ? 2 : 1);
      ts::WriteKeyedSpline<mlVector4D>(w4, type, v4, type == "Cubic" ? 2 : 1);
      ts::WriteKeyedSpline<ts::PackedValue>(wp, type, packed, type == "Cubic" ? 2 : 1);
      write("vector3" + type, 1, w3);
      write("vector4" + type, 2, w4);
      write("packed" + type, 3, wp);
    }
    ts::SerialiserWriter old(binary);
    ts::WriteKeyedSpline1<float>(old, "Cubic", f, {"keyDataArray:", "keyVelocityStartArray:", "keyVelocityEndArray:"});
    write("floatCubicVersion1", 0, old);
    ts::SerialiserWriter scalar(binary);
    ts::SplineHeader(scalar, "Scalar", 2);
    scalar.Text("keyFrameCount:\t").Int(3).NewLine().Text("SubVersion\t").Int(1).NewLine();
    ts::SplineValue(scalar, mlVector3D(0.0f, 1.0f, 0.0f));
    std::vector<ts::SplineKey<float>> linear = f;
    for (auto& key : linear) key.values.resize(1);
    ts::WriteKeyedSpline<float>(scalar, "Linear", linear, 1);
    scalar.EndBlock();
    write("vector3Scalar", 1, scalar);
  }
  // Animation scenes (first byte: '1' binary, '0' text): the walker scene with prototype versions 1 and 0
  // (a switch mesh), and one of names that cannot all be found, newer blocks and unknown source types.
  for (bool binary : {false, true}) {
    const std::string form = binary ? "1" : "0";
    const std::string suffix = binary ? ".bin" : ".txt";
    const std::filesystem::path folder = root / "FZ_AnimationScene";
    fzMakeSeeds_Write(folder, "walker" + suffix, form + ts::AnimationWalkerScene(binary));
    fzMakeSeeds_Write(folder, "walker0" + suffix, form + ts::AnimationWalkerScene(binary, 0));
    ts::AnimationSceneWriter w(binary);
    w.BeginNode("SceneNode", "Root").NodeData();
    w.Child().BeginNode("anAnimationActor", "Early").ActorData(1, "AnimProto_Late", "Moves", "walk", 3.0f);
    w.NodeData().EndNode();
    w.Child().BeginNode("anAnimationSourceSet", "Moves");
    w.SourceSetData(1, {{"anTestSource", "walk", 5, 0.0f, 2.0f},
                        {"anMystery", "fly", 4, 0.0f, 1.0f},
                        {"anTestSource", "Idle", 2, 0.0f, 1.0f}});
    w.NodeData().EndNode();
    w.Child().BeginNode("anAnimationActor", "Newer").ActorData(2, "AnimProto_Late", "Moves", "walk", 0.0f);
    w.NodeData().EndNode();
    w.Child().BeginNode("anAnimationActor", "Lost").ActorData(1, "AnimProto_Nowhere", "Nothing", "none", 0.0f);
    w.NodeData().EndNode();
    w.Child().BeginNode("anAnimationPrototype", "AnimProto_Late").PrototypeData(1, {0.0f, 1.0f, 2.0f});
    w.NodeData().Skeleton();
    w.Child().BeginNode("anAnimationActor", "Inside").ActorData(1, "AnimProto_Late", "Moves", "Idle", 0.5f);
    w.NodeData().EndNode();
    w.EndNode();
    w.EndNode();
    fzMakeSeeds_Write(folder, "names" + suffix, form + w.Bytes());
  }
  // Keyframe streams (first byte: bit 0 binary, bit 1 channel packing): the walker's source set, and a set of
  // streams of versions 1 and 3, rotation layouts 1 to 4 and channel blocks of versions 4 and 6, and a set of
  // the effect channels beside the mesh channels. The whole walker joins the animation scenes.
  {
    const std::filesystem::path data = std::filesystem::path(ROBOTS_SAMPLE_SCENE).parent_path().parent_path();
    std::ifstream figureIn(data / "Anim" / "Walker.figure", std::ios::binary);
    const std::string figure((std::istreambuf_iterator<char>(figureIn)), std::istreambuf_iterator<char>());
    std::string error;
    const std::vector<tl::SceneDescriptionNode> walkerNodes = tl::ParseSceneDescription(figure, error);
    const std::vector<tl::SceneDescriptionNode> setNodes =
        tl::ParseSceneDescription("anAnimationSourceSet WalkerMoves - 0 0 0 0 1\n", error);
    tl::WalkerScene walker(walkerNodes), moves(setNodes);
    const auto versions = [](ts::SerialiserWriter& w, int depth) {
      ts::AnimationStreamWriter s(w, depth);
      const std::vector<float> times = {0.0f, 0.5f, 1.0f};
      const std::vector<mlVector3D> offsets = {{0, 0, 0}, {0, 0, 0.5f}, {0, 0, 0}};
      const std::vector<ts::RotationKey> turn = {
          {0.0f, 1, 0, 0, 0}, {0.5f, 0.7071f, 0, 0.7071f, 0}, {1.0f, 1, 0, 0, 0}};
      s.BeginStream("anAnimationStream", "old", 1, 1).Translation("Hips", "Linear", times, offsets).EndStream();
      s.BeginStream("anAnimationStream", "defaults", 1, 4, 3).Scale("Spine", times, {1.0f, 2.0f, 1.0f}).EndStream();
      s.BeginStream("anAnimationStream", "layouts", 8);
      s.BeginChannel("anAnimationOrientation", "LeftThigh", 1).RotationSpline("CubicC2", turn).EndChannel();
      s.BeginChannel("anAnimationOrientation", "LeftShin", 2);
      s.Spline<mlVector3D>("Linear", times, {{0, 0, 0}, {0, -0.7071f, 0}, {0, 0, 0}}).EndChannel();
      s.BeginChannel("anAnimationOrientation", "RightThigh", 3).Flag("Has 3D spline:\t", true);
      s.Flag("Has 4D spline:\t", true).Spline<mlVector3D>("Cubic", times, {{0, 0, 0}, {0, -0.5f, 0}, {0, 0, 0}});
      s.RotationSpline("Constant", turn).EndChannel();
      s.Rotation("RightShin", "Linear", turn).PackedRotation("Head", "Cubic", turn);
      s.BeginChannel("anAnimationTranslation", "LeftFoot", 4).Spline<mlVector3D>("Constant", times, offsets);
      s.EndChannel().BeginChannel("anAnimationScale", "RightFoot", 6).TypeVersion(1);
      s.Spline<float>("Linear", times, {1.0f, 0.5f, 1.0f}).EndChannel();
      s.Event("Step", times, {0.0f, 1.0f, 0.0f}, "sound", "footstep", "LeftFoot").EndStream();
      const std::vector<mlVector3D> colours = {{1, 1, 1}, {2, 0.5f, -1}, {1, 1, 1}};
      s.BeginStream("anAnimationStream", "looks", 5);
      s.BeginChannel("anAnimationMaterial", "Head").TypeVersion(4).Flag("hasDiffuseColorSpline\t", true);
      s.Spline<mlVector3D>("Linear", times, colours).Flag("hasTransparencySpline\t", true);
      s.Spline<float>("Linear", times, {0.0f, 0.25f, 0.0f}).Flag("hasTextureOffestUSpline\t", true);
      s.Spline<float>("Linear", times, {0.0f, 2.25f, 0.0f}).Flag("hasTextureOffestVSpline\t", false);
      s.Flag("hasTextureScaleUSpline\t", false).Flag("hasTextureScaleVSpline\t", true);
      s.Spline<float>("Linear", times, {1.0f, 2.0f, 1.0f}).EndChannel();
      s.BeginChannel("anAnimationMaterial", "Spine", 1).Spline<mlVector3D>("Linear", times, colours).EndChannel();
      s.BeginChannel("anAnimationShape", "Head").LabelledInt("vertexCount\t", 24).LabelledInt("vertexSetCount\t", 0);
      s.LabelledInt("shapeCount\t", 3).LabelledInts("shapeMappingArray\t", {-1, -1, -1});
      s.Spline<float>("Linear", times, {0.0f, 1.25f, 2.0f}).EndChannel();
      s.BeginChannel("anAnimationShape", "Hips", 2).Spline<float>("Linear", times, {0.0f, 1.0f, 2.0f});
      s.LabelledInt("shapeVertexCount\t", 24).EndChannel();
      s.BeginChannel("anAnimationShape2", "Head").Spline<float>("Linear", times, {0.0f, 1.5f, 0.0f}).EndChannel();
      s.EndStream();
      s.BeginStream("anAnimationStreamAbsolute", "absolute", 3)
          .PackedRotation("Spine", "Linear", turn, "anAnimationAbsoluteOrientation");
      s.Translation("Hips", "Cubic", times, offsets, 0.5f, "anAnimationAbsoluteTranslation");
      s.BoundingSphere("Bounds", times, {mlVector4D(0, 0, 1, 1), mlVector4D(0, 0, 1, 2), mlVector4D(0, 0, 1, 1)});
      s.EndStream();
    };
    // The effect channels on the torch's group (effect 0 ballistic, 1 a plain emitter): each type with every
    // spline at block version 5, the emitter at version 4, and two that do not bind (a ballistic channel on the
    // plain emitter, an index past the group); beside them material and shape channels on the meshes.
    const auto effects = [](ts::SerialiserWriter& w, int depth) {
      ts::AnimationStreamWriter s(w, depth);
      const std::vector<float> times = {0.0f, 0.5f, 1.0f};
      const std::vector<mlVector3D> colours = {{1.5f, -0.2f, 0.5f}, {1, 0.5f, 0}, {1, 1, 1}};
      const std::vector<mlVector3D> offsets = {{0, 0, 0}, {0, 0.5f, 1}, {0, 0, 0}};
      const auto effect = [&](const std::string& type, int version, int index, bool splines) {
        s.BeginChannel(type, "Torch", version);
        if (version == 5) s.TypeVersion(1);
        s.LabelledInt("effect Index: ", index).Flag("has position spline: ", splines);
        if (splines) s.Spline<mlVector3D>("Linear", times, offsets);
        s.Flag("has radius spline: ", splines);
        if (splines) s.Spline<float>("Cubic", times, {1.0f, 3.0f, 1.0f});
        s.Flag("has color spline: ", splines);
        if (splines) s.Spline<mlVector3D>("Linear", times, colours);
        s.Flag("has visibilty spline: ", splines);
        if (splines) s.Spline<float>("Constant", times, {1.0f, 0.0f, 0.5f});
        if (type == "anAnimationEffect") return;
        if (version == 5) s.TypeVersion(1);
        s.Flag("has release velocity spline: ", splines);
        if (splines) s.Spline<mlVector3D>("CubicC2", times, offsets);
        if (type == "anAnimationEmitter") return;
        if (version == 5) s.TypeVersion(1);
        s.Flag("has release velocity spread spline: ", splines);
        if (splines) s.Spline<float>("Linear", times, {0.0f, 2.0f, 0.5f});
        s.Flag("has particle acceleration spline: ", splines);
        if (splines) s.Spline<mlVector3D>("Linear", times, offsets);
      };
      s.BeginStream("anAnimationStream", "torch", 9);
      effect("anAnimationEffect", 5, 1, true);
      s.EndChannel();
      effect("anAnimationEmitter", 4, 1, true);
      s.EndChannel();
      effect("anAnimationEmitterBallistic", 5, 0, true);
      s.EndChannel();
      effect("anAnimationEmitterBallistic", 5, 0, false);
      s.EndChannel();
      effect("anAnimationEmitterBallistic", 5, 1, true);
      s.EndChannel();
      effect("anAnimationEffect", 5, 5, false);
      s.EndChannel();
      s.BeginChannel("anAnimationMaterial", "Head").TypeVersion(3).Flag("hasDiffuseColorSpline\t", true);
      s.Spline<mlVector3D>("Linear", times, colours).Flag("hasTransparencySpline\t", false);
      s.Flag("hasTextureOffestUSpline\t", true).Spline<float>("Linear", times, {0.0f, 2.25f, -1.0f});
      s.Flag("hasTextureOffestVSpline\t", false).Flag("hasTextureScaleUSpline\t", false);
      s.Flag("hasTextureScaleVSpline\t", false).EndChannel();
      s.BeginChannel("anAnimationShape", "Head").LabelledInt("vertexCount\t", 24).LabelledInt("vertexSetCount\t", 0);
      s.LabelledInt("shapeCount\t", 4).LabelledInts("shapeMappingArray\t", {-1, -1, -1, -1});
      s.Spline<float>("Linear", times, {-1.0f, 2.5f, 7.0f}).EndChannel();
      s.BeginChannel("anAnimationShape2", "LeftForearm").Spline<float>("Linear", times, {0.0f, 1.5f, 0.0f});
      s.EndChannel().EndStream();
    };
    for (const bool binary : {false, true}) {
      const std::string suffix = binary ? ".bin" : ".txt";
      for (const bool packing : {false, true}) {
        const std::string form(1, static_cast<char>('0' + (binary ? 1 : 0) + (packing ? 2 : 0)));
        const std::string name = packing ? "packed" : "separate";
        fzMakeSeeds_Write(root / "FZ_AnimationStream", "walker_" + name + suffix, form + moves.Write(binary));
        ts::AnimationSceneWriter w(binary);
        w.BeginNode("anAnimationSourceSet", "Versions").SourceSetBlocks(5, versions).NodeData().EndNode();
        fzMakeSeeds_Write(root / "FZ_AnimationStream", "versions_" + name + suffix, form + w.Bytes());
        ts::AnimationSceneWriter e(binary);
        e.BeginNode("anAnimationSourceSet", "Effects").SourceSetBlocks(1, effects).NodeData().EndNode();
        fzMakeSeeds_Write(root / "FZ_AnimationStream", "effects_" + name + suffix, form + e.Bytes());
      }
      fzMakeSeeds_Write(root / "FZ_AnimationScene", "figure" + suffix, (binary ? "1" : "0") + walker.Write(binary));
    }
  }
  // Rule-driven sources (first byte: bit 0 binary): the walker's rules, and IK blocks of versions 1 and 2
  // (with overrides, and without an end-bone constraint) beside a script of every event type. Sound cue
  // files: the footstep tone, a "data" tag in the last 8 bytes and one off the 4-byte steps.
  {
    std::string error;
    const std::vector<tl::SceneDescriptionNode> ruleNodes =
        tl::ParseSceneDescription("anAnimationSourceSet WalkerRules - 0 0 0 0 1\n", error);
    tl::WalkerScene rules(ruleNodes);
    const auto limbs = [](ts::SerialiserWriter& w, int depth) {
      ts::RuleSourceWriter r(w, depth);
      r.IK("one", {"LeftThigh", "LeftShin", "LeftFoot", "LeftFootTarget", "LeftKneePole", "Hips", "Normal", {}}, 1);
      r.IK("two", {"RightThigh",
                   "RightShin",
                   "RightFoot",
                   "RightFootTarget",
                   "RightKneePole",
                   "Hips",
                   "Straight",
                   {"LeftFootTarget", "LeftKneePole", "Head"}});
      r.IK("ignore", {"LeftThigh", "LeftShin", "LeftFoot", "LookTarget", "Head", "", "Ignore", {"Hips", "Spine", ""}});
      r.Script("events", 2.0f,
               {{1, "one", 0.0f, 1.0f, 0.25f, 0.75f},
                {2, "two", 0.5f, 1.5f, 1.0f, 0.0f},
                {3, "one", 1.0f, 1.0f, 2.0f, 0.0f},
                {0, "none", 0.0f, 0.0f, 0.0f, 0.0f}});
      r.Procedural("Spine", 16, 128, "Head");
    };
    for (const bool binary : {false, true}) {
      const std::string suffix = binary ? ".bin" : ".txt";
      const std::string form = binary ? "1" : "0";
      fzMakeSeeds_Write(root / "FZ_AnimationSources", "walker_rules" + suffix, form + rules.Write(binary));
      ts::AnimationSceneWriter w(binary);
      w.BeginNode("anAnimationSourceSet", "Limbs").SourceSetBlocks(5, limbs).NodeData().EndNode();
      fzMakeSeeds_Write(root / "FZ_AnimationSources", "limbs" + suffix, form + w.Bytes());
    }
    fzMakeSeeds_Write(root / "FZ_SoundSample", "step.wav", tl::StepTone());
    std::string last(100, '\0');
    last.replace(96, 4, "data");
    fzMakeSeeds_Write(root / "FZ_SoundSample", "tag_at_end.wav", last);
    std::string misaligned(200, '\x01');
    misaligned.replace(38, 8, std::string("data\x20\0\0\0", 8));
    fzMakeSeeds_Write(root / "FZ_SoundSample", "misaligned.wav", misaligned);
  }
  fzMakeSeeds_Sound(root);
  fzMakeSeeds_SoundDefinitions(root);
  fzMakeSeeds_VehicleFiles(root);
  fzMakeSeeds_LevelSound(root);
  // The engine sound: the disc's three tuning files and a written one; curves files as the disc's tool
  // writes them.
  {
    const std::filesystem::path data = std::filesystem::path(ROBOTS_SAMPLE_SCENE).parent_path().parent_path();
    for (const char* character : {"Brisko", "Valcor", "Medrix"}) {
      const std::string name = std::string(character) + "Engine.txt";
      std::ifstream in(data / "sound" / name, std::ios::binary);
      fzMakeSeeds_Write(root / "FZ_EngineSound", name,
                        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    fzMakeSeeds_Write(root / "FZ_EngineSound", "written.txt", tsEngineSoundFile().Bytes());
    using tools::sound::CurveFile;
    fzMakeSeeds_Write(root / "FZ_Curve", "ramp.acv", CurveFile({{0, 0}, {255, 255}}));
    fzMakeSeeds_Write(root / "FZ_Curve", "single.acv", CurveFile({{128, 77}}));
    fzMakeSeeds_Write(root / "FZ_Curve", "shape.acv", CurveFile({{200, 10}, {0, 255}, {64, 192}, {64, 30}}, 2));
    fzMakeSeeds_Write(root / "FZ_Curve", "empty.acv", CurveFile({}));
  }
  const std::filesystem::path chains = root / "FZ_GraphicsChain";
  fzMakeSeeds_Write(chains, "terminator.bin", fzMakeSeeds_Terminator());
  fzMakeSeeds_Write(chains, "microprogram.bin", fzMakeSeeds_Microprogram());
  fzMakeSeeds_Write(chains, "image.bin", fzMakeSeeds_Image());
  fzMakeSeeds_Write(chains, "callret.bin", fzMakeSeeds_CallRet());

  // Scene stream files: the sample disc's scene and a deep chain of plain nodes.
  std::ifstream sampleIn(ROBOTS_SAMPLE_SCENE, std::ios::binary);
  const std::string sample((std::istreambuf_iterator<char>(sampleIn)), std::istreambuf_iterator<char>());
  std::string chain = "Scene Chain - 0 0 0 0 1\n";
  for (int i = 0; i < 12; ++i) {
    chain += "SceneNode N" + std::to_string(i) + " " + (i ? "N" + std::to_string(i - 1) : std::string("Chain")) +
             " 1 0 0 15 1.5 box 0.5\n";
  }
  std::vector<std::pair<std::string, std::string>> scenes = {{"sample", sample}, {"chain", chain}};
  for (const auto& seed : fzMakeSeeds_SceneViews()) scenes.push_back(seed);
  for (const auto& seed : fzMakeSeeds_SceneData()) scenes.push_back(seed);
  for (const auto& [name, description] : scenes) {
    std::string error;
    const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(description, error);
    fzMakeSeeds_Write(root / "FZ_SceneText", name + ".gtxt", tl::SceneWriter(nodes, false).Write());
    fzMakeSeeds_Write(root / "FZ_SceneBinary", name + ".gbin", tl::SceneWriter(nodes, true).Write());
  }
  fzMakeSeeds_MeshScenes(root);
  fzMakeSeeds_EffectNodes(root);
  fzMakeSeeds_EffectFiles(root);
  fzMakeSeeds_DiscEffects(root);
  fzMakeSeeds_WorldPlacedFiles(root);
  fzMakeSeeds_PipelineEffects(root);
  fzMakeSeeds_BandEffects(root);

  // The sample level's collision world in both forms; scene files whose root is a collision node holding a
  // sphere at its origin or a box.
  std::string error;
  const tl::CollisionWorld world = tl::CollisionWorldFromSceneFile(ROBOTS_SAMPLE_SCENE, error);
  if (!error.empty()) {
    std::fprintf(stderr, "fz_make_seeds: %s\n", error.c_str());
    std::abort();
  }
  gxSceneNodeFactory::Startup();
  for (const bool binary : {false, true}) {
    const std::string suffix = binary ? ".bin" : ".txt";
    tsWritingSerialiser file(binary);
    tl::WriteCollisionWorld(world, file);
    fzMakeSeeds_Write(root / "FZ_CollisionScene", "sample" + suffix, (binary ? "1" : "0") + file.Bytes());
    for (const int type : {plCollisionModel::kTypeSphere, plCollisionModel::kTypeBox}) {
      plxCollisionNode node;
      node.typeName = "Seed";
      if (type == plCollisionModel::kTypeSphere) {
        node.collider.SetCollisionModel(plCollisionModelSphere(mlVector3DZero, 0.5f));
      } else {
        node.collider.SetCollisionModel(plCollisionModelBox());
      }
      tsWritingSerialiser w(binary);
      node.Serialise(w);
      const std::string name = type == plCollisionModel::kTypeSphere ? "collisionSphere" : "collisionBox";
      fzMakeSeeds_Write(root / (binary ? "FZ_SceneBinary" : "FZ_SceneText"), name + (binary ? ".gbin" : ".gtxt"),
                        w.Bytes());
    }
  }
  gxSceneNodeFactory::Shutdown();

  // Scene files whose root is a GBSP tree with every kind of record, or a cell manager with its portals and
  // cells (one excluding another), in both forms.
  gxSceneNodeFactory::Startup();
  RegisterSceneNodeTypes();
  for (const bool binary : {false, true}) {
    const std::filesystem::path folder = root / (binary ? "FZ_SceneBinary" : "FZ_SceneText");
    const std::string suffix = binary ? ".gbin" : ".gtxt";
    tsWritingSerialiser tree(binary);
    ts::SampleTree()->Serialise(tree);
    fzMakeSeeds_Write(folder, "gbspTree" + suffix, tree.Bytes());
    ts::CellWorld level;
    level.Corridor();
    level.manager.GetCell(1)->AddExcludedCell(2);
    tsWritingSerialiser cells(binary);
    level.manager.Serialise(cells);
    fzMakeSeeds_Write(folder, "cells" + suffix, cells.Bytes());
  }
  gxSceneNodeFactory::Shutdown();

  // Scene files whose root is a wireframe grid: an ordinary one, one with a step of 0 and one with more lines
  // than a grid draws, in both forms.
  gxSceneNodeFactory::Startup();
  RegisterSceneNodeTypes();
  for (const bool binary : {false, true}) {
    struct GridSeed {
      const char* name;
      float minX, minY, maxX, maxY, stepX, stepY;
    };
    for (const GridSeed& g : {GridSeed{"grid", -2, 0, 2, 1, 1, 0.5f}, GridSeed{"gridZeroStep", 0, 0, 4, 4, 0, 1},
                              GridSeed{"gridTooMany", -1e6f, 0, 1e6f, 1, 0.001f, 1}}) {
      gxxWireframeGrid grid;
      grid.SetName(g.name);
      grid.minX = g.minX;
      grid.minY = g.minY;
      grid.maxX = g.maxX;
      grid.maxY = g.maxY;
      grid.stepX = g.stepX;
      grid.stepY = g.stepY;
      grid.color = gxColor(0.25f, 0.5f, 0.75f, 1.0f);
      tsWritingSerialiser file(binary);
      grid.Serialise(file);
      fzMakeSeeds_Write(root / (binary ? "FZ_SceneBinary" : "FZ_SceneText"),
                        std::string(g.name) + (binary ? ".gbin" : ".gtxt"), file.Bytes());
    }
  }
  gxSceneNodeFactory::Shutdown();

  // Strip worlds at the edges of what the strip block holds: the longest strip a scene takes (202 positions)
  // and one longer, repeated and collinear corners, a strip too short for a triangle, positions far beyond
  // the fixed-point range; and the same world with another fixed-point radius.
  tl::CollisionWorld edges;
  edges.materials = {"Ground", "Wall"};
  tl::CollisionWorld tooLong;
  for (const int count : {202, 203}) {
    tl::CollisionWorldStrip zigzag{"Ground", {}};
    for (int i = 0; i < count; ++i) {
      zigzag.positions.push_back(mlVector3D(0.05f * static_cast<float>(i / 2), (i & 1) ? 1.0f : 0.0f, 0.0f));
    }
    (count == 202 ? edges : tooLong).strips.push_back(zigzag);
  }
  edges.strips.push_back({"Wall", {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {2, 2, 0}}});
  edges.strips.push_back({"", {{3, 3, 0}, {4, 3, 0}}});
  edges.strips.push_back({"Wall", {{-1000, 0, 0}, {1000, 0, 0}, {0, 5000, -300}, {0, -5000, 300}}});
  for (const float radius : {256.0f, 64.0f}) {
    plCollisionStrip::s_fixedPointRadius = radius;
    for (const bool binary : {false, true}) {
      tsWritingSerialiser file(binary);
      tl::WriteCollisionWorld(edges, file);
      fzMakeSeeds_Write(root / "FZ_CollisionScene",
                        "stripEdges" + std::to_string(static_cast<int>(radius)) + (binary ? ".bin" : ".txt"),
                        (binary ? "1" : "0") + file.Bytes());
    }
  }
  plCollisionStrip::s_fixedPointRadius = 256.0f;
  fzMakeSeeds_CollisionModelsAndGround(root);
  fzMakeSeeds_EnemyCollisionMeshes(root);
  for (const bool binary : {false, true}) {
    tsWritingSerialiser file(binary);
    tl::WriteCollisionWorld(tooLong, file);
    fzMakeSeeds_Write(root / "FZ_CollisionScene", std::string("stripTooLong") + (binary ? ".bin" : ".txt"),
                      (binary ? "1" : "0") + file.Bytes());
  }
  return 0;
}
