/*
 * Loads a scene in slices, one step at a time. The constructor reads the root; each Update then
 * repeats SerialiseNextNode until a limit is reached or the status leaves reading. As the raised
 * flag makes a node read only its own data, `current` is the node whose block is still open: a new
 * child becomes current, and a block end moves back to the parent. The end of the root's block
 * finishes the connection, and the State object carries the position from one Update to the next.
 */
#include "graphics/scene/GX_SceneStreamConnection.h"

#include "files/PK_Serialiser.h"
#include "files/PK_Stream.h"
#include "foundation/support/QOR_Profiler.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeSerialisationState.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"

#include <limits>
#include <memory>

namespace {

constexpr int kStreamTaskCount = 4;
constexpr int kTaskConstruction = 0;
constexpr int kTaskReading = 1;
constexpr int kTaskNodeCreation = 2;
constexpr int kTaskIdle = 3;
constexpr const char* kUnsupportedSuffix = " [unsupported]";
constexpr float kLargestRate = 2147483520.0f;  // the largest float below 2^31

// Creation of the next node with the node-by-node flag raised. The flag is lowered whatever came back: a
// skipped block must not leave later reads believing a connection drives them.
gxSceneNode* CreateNodeInStream(pkSerialiser& s) {
  gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress = true;
  gxSceneNode* node = gxInternal_CreateSceneNodeFromSerialiser(s);
  gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress = false;
  return node;
}

}  // namespace

qorProfiler gxSceneStreamPerformance::s_profiler(kStreamTaskCount);

struct gxSceneStreamConnection::State {
  pkStream* stream = nullptr;
  pkSerialiser* serialiser = nullptr;
  bool ownsSerialiser = false;
  int status = kStatusReading;
  gxSceneNode* current = nullptr;
  gxSceneNode* root = nullptr;
  int nodesRead = 0;
  int totalBytes = 0;
  Limits limits = kDefaultLimits;
  float startTime = 0.0f;
};

gxSceneStreamConnection::gxSceneStreamConnection(pkSerialiser* serialiser) : m_state(new State) {
  // A fatal stop while the root is read unwinds a connection never made: its state is freed here.
  std::unique_ptr<State> state(m_state);
  gxSceneStreamPerformance::s_profiler.SwitchToTask(kTaskConstruction);
  m_state->serialiser = serialiser;
  m_state->totalBytes = serialiser->Size();
  // Taken before the root is read, so the rate counts the root's time along with its bytes.
  m_state->startTime = qorProfiler::GetCurrentTime();
  ReadRoot();
  state.release();
  gxSceneStreamPerformance::s_profiler.SwitchToTask(kTaskIdle);
}

gxSceneStreamConnection::gxSceneStreamConnection(const char* name, gxSceneFileFormat format) : m_state(new State) {
  gxSceneStreamPerformance::s_profiler.SwitchToTask(kTaskConstruction);
  m_state->stream = gxInternal_CreateGlintorFileStream(name, format, true);
  // A stream that is missing or not good leaves serialiser and root null; the failed status keeps
  // Update from touching them.
  if (m_state->stream != nullptr && m_state->stream->Good()) {
    m_state->totalBytes = m_state->stream->Size();
    m_state->serialiser = new pkSerialiser(*m_state->stream);
    m_state->ownsSerialiser = true;
    m_state->startTime = qorProfiler::GetCurrentTime();
    ReadRoot();
  } else {
    m_state->status = kStatusFailed;
  }
  gxSceneStreamPerformance::s_profiler.SwitchToTask(kTaskIdle);
}

gxSceneStreamConnection::~gxSceneStreamConnection() {
  // The serialiser goes before the stream it was built on, and one passed in by the caller is left
  // alone. The scene is not deleted either: the nodes read so far outlive the connection.
  if (m_state->ownsSerialiser) delete m_state->serialiser;
  delete m_state->stream;
  delete m_state;
}

void gxSceneStreamConnection::ReadRoot() {
  m_state->root = CreateNodeInStream(*m_state->serialiser);
  if (m_state->root) ++m_state->nodesRead;
  m_state->current = m_state->root;
  // A root block of a class that is not registered was skipped: there is nothing to read below it.
  m_state->status = m_state->root ? kStatusReading : kStatusFinished;
}

// True only when a node was made. For a root with one child, the first step reads the child and
// returns true, the second closes the child's block and goes back to the root, and the third
// closes the root's block and finishes.
bool gxSceneStreamConnection::SerialiseNextNode() {
  if (m_state->status != kStatusReading) return false;
  pkSerialiser& s = *m_state->serialiser;
  if (s.BlockEnded()) {
    s.EndBlock(pkSerialiser::c_defaultComment);
    // Runs when the whole subtree below `current` has been read, so children get this call before
    // their parent.
    if (s.Input()) m_state->current->PostSerialiseTree();
    // Compared with the root rather than looking for a null parent, so a root already hung under
    // another node still ends the walk here.
    if (m_state->current == m_state->root) {
      m_state->status = kStatusFinished;
    } else {
      m_state->current = m_state->current->GetParent();
    }
    return false;
  }
  if (!s.Good()) gxInternal_SceneDataFault(s, "the stream went bad among a node's children");
  s.TextNewLine();
  gxSceneStreamPerformance::s_profiler.SwitchToTask(kTaskNodeCreation);
  gxSceneNode* node = CreateNodeInStream(s);
  if (node) ++m_state->nodesRead;
  gxSceneStreamPerformance::s_profiler.SwitchToTask(kTaskReading);
  if (node) {
    // Attached before its own children are read, because the step at its block end finds the way
    // back through GetParent.
    node->SetParent(m_state->current, gxSceneNode::kLastChild);
    m_state->current = node;
    return true;
  }
  // An unregistered class "Foo" leaves a plain node named "Foo [unsupported]" among its siblings.
  // Its block, children included, was skipped whole, so `current` stays where it is and nodesRead
  // does not count it.
  auto* placeholder = new gxSceneNode;
  qorString name = gxSceneNodeSerialisationState::classNameForLastUnsupportedNode;
  name += kUnsupportedSuffix;
  placeholder->SetName(name.c_str());
  placeholder->SetParent(m_state->current, gxSceneNode::kLastChild);
  return false;
}

void gxSceneStreamConnection::Update() {
  if (m_state->status != kStatusReading) return;
  gxSceneStreamPerformance::s_profiler.SwitchToTask(kTaskReading);
  const float deadline = qorProfiler::GetCurrentTime() + m_state->limits.maxTime;
  // Added as long long, since the position plus a large maxBytes could pass what an int holds.
  const long long byteLimit = static_cast<long long>(GetCounter(kCounterBytesRead)) + m_state->limits.maxBytes;
  int count = 0;
  for (;;) {
    // Block ends and placeholders return false and do not use up maxNodes, though their bytes and
    // time still count.
    if (SerialiseNextNode()) ++count;
    if (m_state->status != kStatusReading) break;
    // Tested after a step, so even limits of zero let each Update do one step and the load moves
    // on. For the same reason the last node may overrun the byte or time limit.
    if (count >= m_state->limits.maxNodes || GetCounter(kCounterBytesRead) >= byteLimit ||
        !(qorProfiler::GetCurrentTime() < deadline)) {
      break;
    }
  }
  gxSceneStreamPerformance::s_profiler.SwitchToTask(kTaskIdle);
  gxSceneStreamPerformance::s_profiler.StartSamplingPeriod();
}

bool gxSceneStreamConnection::IsFinished() const {
  // A failed connection is not finished, so a caller that waits for the end must look at GetStatus
  // as well.
  return m_state->status == kStatusFinished;
}

int gxSceneStreamConnection::GetStatus() const {
  return m_state->status;
}

gxSceneNode* gxSceneStreamConnection::GetSceneNode() const {
  return m_state->root;
}

int gxSceneStreamConnection::GetCounter(Counter counter) const {
  switch (counter) {
    case kCounterNodesRead:
      return m_state->nodesRead;
    case kCounterBytesRead:
      // Zero when the file could not be opened, as no serialiser was made.
      return m_state->serialiser ? m_state->serialiser->Tell() : 0;
    case kCounterBytesPerSecond: {
      const float elapsed = qorProfiler::GetCurrentTime() - m_state->startTime;
      // No time gone by yet gives no rate rather than a division by zero.
      if (!(elapsed > 0.0f)) return 0;
      // 500000 bytes in 2 seconds give 250000. The bound is checked before the cast because
      // converting a float beyond the range of int is undefined.
      const float rate = static_cast<float>(GetCounter(kCounterBytesRead)) / elapsed;
      // A rate past what an int holds (bytes over a few cycles) is held at the largest one.
      return rate < kLargestRate ? static_cast<int>(rate) : std::numeric_limits<int>::max();
    }
    case kCounterTotalBytes:
      return m_state->totalBytes;
    default:
      return 0;
  }
}

void gxSceneStreamConnection::SetLimits(const Limits& limits) {
  m_state->limits = limits;
}
