// A crowd of 100 figures of 30 joints, each joint turned by a rotation channel and moved by a translation
// channel of one looping stream, advanced by anAnimationManager::Update once per frame. The summary prints
// the median time per frame beside the 33.4 ms frame budget, and the ratios of packed rotation keys against
// 4-D ones and of channels packed into one block against separate channels.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "animation/AN_AnimationSourceFactory.h"
#include "animation/AN_AnimationStream.h"
#include "bench/BN_AnimationLibrary.h"
#include "bench/BN_MedianRecorder.h"
#include "tests/animation/TS_AnimationStream.h"
#include "tests/support/TS_SerialiserReader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFigures = 100;
constexpr int kJoints = 30;
constexpr int kKeys = 31;
constexpr float kFrame = 1.0f / 30.0f;

std::string JointName(int i) {
  return "Joint" + std::to_string(i);
}

// Joint i hangs below joint (i - 1) / 2: a tree five levels deep.
anAnimationPrototype* MakeFigure() {
  auto* prototype = new anAnimationPrototype;
  prototype->SetName("AnimProto_Crowd");
  std::vector<gxSceneNode*> joints;
  for (int i = 0; i < kJoints; ++i) {
    auto* node = new gxSceneNode;
    node->SetName(JointName(i).c_str());
    node->SetPosition(mlVector3D(0.0f, 0.0f, 0.3f));
    node->SetParent(i == 0 ? prototype : joints[static_cast<std::size_t>((i - 1) / 2)], gxSceneNode::kLastChild);
    joints.push_back(node);
  }
  prototype->RebuildNeutralData(false);
  return prototype;
}

// One second of motion for every joint: a Cubic 4-D rotation (or the same keys packed) and a Linear
// translation.
std::string StreamText(bool packedRotations) {
  ts::SerialiserWriter w(false);
  ts::AnimationStreamWriter s(w);
  s.BeginStream("anAnimationStream", "crowd", 2 * kJoints, 4, 4, anAnimationPlaybackType_Loop, 1.0f);
  for (int j = 0; j < kJoints; ++j) {
    std::vector<ts::RotationKey> turn;
    std::vector<float> times;
    std::vector<mlVector3D> offsets;
    for (int k = 0; k < kKeys; ++k) {
      const float t = static_cast<float>(k) / (kKeys - 1);
      const float half = 0.4f * std::sin(6.2831853f * t + 0.1f * j);
      turn.push_back({t, std::cos(half), 0.0f, std::sin(half), 0.0f});
      times.push_back(t);
      offsets.push_back(mlVector3D(0.0f, 0.05f * std::sin(6.2831853f * t), 0.0f));
    }
    if (packedRotations) {
      s.PackedRotation(JointName(j), "Cubic", turn);
    } else {
      s.Rotation(JointName(j), "Cubic", turn);
    }
    s.Translation(JointName(j), "Linear", times, offsets);
  }
  s.EndStream();
  return w.Bytes();
}

// The crowd of one variant, with its stream and prototype; every figure plays the stream, each a little
// further on.
struct Crowd {
  Crowd(bool packedRotations, bool packChannels) {
    g_anAnimationStreamPackChannels = packChannels;
    ts::SerialiserReader s(StreamText(packedRotations), false);
    stream.reset(static_cast<anAnimationStream*>(anAnimationSourceFactory::Find(s->PeekBlockType())->GetInstance()));
    stream->Serialise(*s);
    prototype.reset(MakeFigure());
    for (int i = 0; i < kFigures; ++i) {
      figures.push_back(std::make_unique<anAnimationActor>(prototype.get(), false));
      anAnimationController* controller = figures.back()->RegisterAnimation(stream.get());
      controller->SetPlaying(true);
      controller->SetTime(0.01f * i);
    }
  }
  ~Crowd() {
    figures.clear();
    g_anAnimationStreamPackChannels = false;
  }
  std::unique_ptr<anAnimationStream> stream;
  std::unique_ptr<anAnimationPrototype> prototype;
  std::vector<std::unique_ptr<anAnimationActor>> figures;
};

// Argument: bit 0 packed rotation keys, bit 1 channels packed into one block.
void BM_Update(benchmark::State& state) {
  const int variant = static_cast<int>(state.range(0));
  Crowd crowd((variant & 1) != 0, (variant & 2) != 0);
  for (auto _ : state) anAnimationManager::Update(kFrame);
  state.SetItemsProcessed(state.iterations() * kFigures * kJoints * 2);
}
BENCHMARK(BM_Update)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnAnimationLibrary library;
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  const char* const names[] = {"4-D rotations, separate channels", "packed rotations, separate channels",
                               "4-D rotations, packed channels", "packed rotations, packed channels"};
  double ms[4];
  std::printf("\n%d figures x %d joints (a rotation and a translation channel each), per frame (median):\n", kFigures,
              kJoints);
  for (int v = 0; v < 4; ++v) {
    // The recorder keeps seconds for millisecond benchmarks too: adjusted real time is in the unit.
    ms[v] = recorder.Median("BM_Update/" + std::to_string(v));
    bnPrintFrameTime(names[v], 38, ms[v]);
  }
  std::printf("packed against 4-D rotations:   %.2fx (separate channels), %.2fx (packed channels)\n", ms[1] / ms[0],
              ms[3] / ms[2]);
  std::printf("packed against separate channels: %.2fx (4-D rotations), %.2fx (packed rotations)\n", ms[2] / ms[0],
              ms[3] / ms[1]);
  benchmark::Shutdown();
  return 0;
}
