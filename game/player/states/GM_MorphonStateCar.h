// State 8, "Car": the robot in vehicle form. The creature's car moves it: this state feeds the car the
// player's pedals and steering, keeps the robot's body, movement data and aim on the car, turns and lifts the
// model's wheels, fires the wheel-down hooks, and drives the rear wheels' kick-up, the tread marks on soft
// ground and skid marks on hard ground, and Valcor's exhaust flames. The first frame only sets the car up
// (placed, launched forward at the robot's speed); the transform command turns the robot back. A dash is a
// rolling start at 300 km/h.
#pragma once
#include "animation/AN_AnimationProcedural.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"
#include "game/player/states/GM_MorphonState.h"

#include <array>
#include <cstdint>
#include <memory>

class anAnimationActor;
class anAnimationActorNodeData;
class anAnimationControllerProcedural;
class gmDataDrivenEffectInstance;
class gmFootstepAttachment;
class reCar;

class gmMorphonStateCar : public gmMorphonState {
 public:
  static constexpr int c_modelWheels = 6;
  static constexpr const char* c_wheelNames[c_modelWheels] = {"LFWheel_geo", "RFWheel_geo", "LRWheel_geo",
                                                               "RRWheel_geo", "LMWheel_geo", "RMWheel_geo"};
  static constexpr const char* c_carBodyNode = "CarBody_geo";
  static constexpr const char* c_vehiclePose = "TransformToVehicle";
  static constexpr int c_vehicleCamera = 21;
  static constexpr int c_stateTransformToRobot = 12;
  // The pedals, the handbrake, the steering axis and the way back to the robot.
  static constexpr int c_commandAccelerate = 48;
  static constexpr int c_commandBrake = 49;
  static constexpr int c_commandAccelerate2 = 50;
  static constexpr int c_commandBrake2 = 51;
  static constexpr int c_commandHandbrake = 52;
  static constexpr int c_commandSteer = 42;
  static constexpr int c_commandTransform = 45;
  // The dash and the enhanced dash.
  static constexpr std::uint64_t c_gizmiteDash = 1ull << 30;
  static constexpr std::uint64_t c_gizmiteEnhancedDash = 1ull << 36;
  static constexpr float c_dashSpeed = 83.333336f;
  static constexpr float c_dashChainTime = 0.4f;
  static constexpr float c_enterDownSpeed = -10.0f;

  static constexpr float s_suspensionMultiplier = 1.3f;
  static constexpr float c_maxDiff = 0.01f;
  static constexpr float c_minWheelV = 6.0f;
  static constexpr float c_ejectV_Z = 7.0f;
  static constexpr float c_maxEjectV = 10.0f;
  static constexpr float c_skidThreashold = 0.1f;
  static constexpr float c_maxOpacityThreashold = 0.8f;

  // The kick-up chunks' kinds of ground.
  enum Chunk : int { Chunk_Dirt = 0, Chunk_Grass, Chunk_EasterIsSand, Chunk_CarrierSand, Chunk_Snow, Chunk_None };
  // Surface bits.
  static constexpr unsigned c_dirt = 1u << 0, c_grass = 1u << 2, c_metal = 1u << 11, c_oceanFloor = 1u << 12,
                            c_riverBed = 1u << 13, c_road = 1u << 14, c_rock = 1u << 15, c_sand = 1u << 16,
                            c_snow = 1u << 17;

  // The effects' blocks, laid out as the slots of their actual lists (checked below the class).
  struct KickupChunkParameters {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> velocity = mlVector3DZero;
    gmFloatParameter power = 0.0f;
    gmIntParameter surfaceType = 0;
  };
  struct PositionPowerParameters {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmFloatParameter power = 0.0f;
  };
  // How a surface marks: the colour and opacity, whether it marks only while skidding; `marks` false for none.
  struct TreadLook {
    bool marks = false;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    float opacity = 0.0f;
    bool skidOnly = false;
  };

  explicit gmMorphonStateCar(gmMorphonData* data);
  ~gmMorphonStateCar() override;

  bool AllowWarpGateAndGizmiteContext() const override { return false; }

  // The tread look of a surface word in an episode.
  static TreadLook TreadLookFor(unsigned surface, int episode);
  // The colour word 0xAARRGGBB: alpha in bits 24-31 (255 × alpha, at most 255), red, green, blue below; truncated.
  static std::uint32_t ColourWord(float r, float g, float b, float alpha);
  // The chunk kind for a surface word in an episode (Chunk_None off soft ground).
  static Chunk ChunkFor(unsigned surface, int episode);
  // One wheel's marks of a frame onto `treads` (none when null) from its last mark at `tread` (zero: none
  // yet) to the point `p`: a new trail, one or two steps of 0.75, or a new trail again after a jump.
  static void LayTreads(gmFootstepAttachment* treads, mlVector3D& tread, const mlVector3D& p,
                        const mlVector3D& rollingAxis, const mlVector3D& normal, float width, const TreadLook& look,
                        float strength);
  // The launch on entering: down at 10, nothing sideways or backwards along `forward`.
  static mlVector3D LaunchVelocity(const mlVector3D& velocity, const mlVector3D& forward, const mlVector3D& side);
  // The exhaust's power a frame on: toward `target` by 0.01 at most.
  static float ExhaustStep(float power, float target);
  // The two tread layers of the level (begun on first use); null without them.
  static gmFootstepAttachment* GetSnowTreads();
  static gmFootstepAttachment* GetSnowTreads2();

  bool IsEntering() const { return m_entering; }
  bool IsAirborne() const { return m_airborne; }
  float GetExhaustPower() const { return m_exhaustPower; }
  const KickupChunkParameters& GetChunkParameters(int i) const { return m_chunks[i]; }
  const PositionPowerParameters& GetCloudParameters(int i) const { return m_clouds[i]; }
  const PositionPowerParameters& GetExhaustParameters(int i) const { return m_exhausts[i]; }
  gmDataDrivenEffectInstance* GetEffectInstance(int i) const { return m_effects[i].get(); }
  const mlVector3D& GetTreadPosition(int i) const { return m_treads[i]; }
  anAnimationControllerProcedural* GetWheelController(int i) const { return m_wheelControllers[i]; }

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  bool DoPulseGizmite(gmMorphonData& data, std::uint64_t id, std::uint32_t flags) override;

 private:
  void EnterCar(gmMorphonData& data, reCar& car);
  void HandleWheels(gmMorphonData& data, reCar& car);
  static int Episode();

  std::array<anAnimationProcedural, c_modelWheels> m_wheelSources;
  // The model the wheel controllers and the car body's node belong to; left alone once the robot has another.
  anAnimationActor* m_model = nullptr;
  std::array<anAnimationControllerProcedural*, c_modelWheels> m_wheelControllers{};
  anAnimationActorNodeData* m_carBody = nullptr;
  mlVector3D m_lastPosition = mlVector3DZero;
  std::array<mlVector3D, c_modelWheels> m_treads{};
  std::array<bool, c_modelWheels> m_wheelDown{};
  bool m_entering = false;
  bool m_airborne = false;
  mlVector3D m_startPosition = mlVector3DZero;
  std::array<KickupChunkParameters, 2> m_chunks{};
  std::array<PositionPowerParameters, 2> m_clouds{};
  std::array<PositionPowerParameters, 2> m_exhausts{};
  float m_exhaustPower = 0.0f;
  // Chunks (rear left, rear right), clouds, exhausts (left, right; Valcor's only).
  std::array<std::unique_ptr<gmDataDrivenEffectInstance>, 6> m_effects;
};

static_assert(gmBlockMatches<gmMorphonStateCar::KickupChunkParameters>(s_KickupChunkEffectParametersDescription));
static_assert(gmBlockMatches<gmMorphonStateCar::PositionPowerParameters>(s_KickupCloudEffectParametersDescription));
static_assert(gmBlockMatches<gmMorphonStateCar::PositionPowerParameters>(s_PositionPowerEffectParametersDescription));
