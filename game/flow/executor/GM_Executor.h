// The base of the program's top-level modes (intro, front end, game, post-game): each gets a texture archive
// and the font manager for its lifetime, runs the fixed-rate frame loop (render, update, wait for the
// display) and carries its result, which the shell reads to choose what runs next.
#pragma once
#include <cstdint>

class gmTextureArchive;

class gmExecutor {
 public:
  // 0 while running; a state set ends the frame loop and is the executor's result.
  enum State : std::int32_t {
    State_Running = 0,
    State_Finished = 1,  // go on to the next mode
    State_2 = 2,
    State_3 = 3,
    State_Quit = 4,  // quit the program
  };

  // What the frame loop reaches of the shell, registered by the shell when it starts: the systems object's
  // update (input) and its quit question, and the shell's game context (3: post-game UI).
  struct Shell {
    void (*updateSystems)() = nullptr;
    bool (*didWindowManagerRequestQuit)() = nullptr;
    int (*getGameContext)() = nullptr;
  };
  static void SetShell(const Shell& shell);
  // The shell's game context, -1 while no shell is registered.
  static int GetGameContext();

  // A wait for a refresh that sees none for this long, or that still runs this long after the quit was seen,
  // is fatal.
  static constexpr std::uint64_t c_hangNanoseconds = 3000000000ull;
  // Input commands that player 0 holds together to quit.
  static constexpr int c_quitCommandA = 14;
  static constexpr int c_quitCommandB = 15;
  static constexpr int c_postGameContext = 3;

  gmExecutor();
  virtual ~gmExecutor();
  gmExecutor(const gmExecutor&) = delete;
  gmExecutor& operator=(const gmExecutor&) = delete;

  // The texture archive (the single instance) and the font manager on "/fonts", binary fonts.
  virtual void Startup();
  // Unloads the prototype archive's prototypes, stops the font manager, deletes the texture archive.
  virtual void Shutdown();
  // The frame loop: runs until the state is no longer 0.
  virtual void Execute();
  // The part every mode shares, called first by each subclass's Update: the systems' update, then the quit
  // (player 0 holding commands 14 and 15 outside the post-game, or the host asking). False: the state is 4
  // and the subclass stops this frame's update at once.
  virtual bool Update() = 0;
  virtual void Render() = 0;

  // 1 to 4; any other value is fatal.
  void SetExecutionState(State state);
  State GetExecutionState() const { return m_state; }
  gmTextureArchive* GetTextureArchive() const { return m_textureArchive; }

  // Marks of a subclass's start-up and shutdown phases, kept in the call record when one is kept.
  static void StartConstructionPhase(const char* name);
  static void StartDestructionPhase(const char* name);

 private:
  // Until the refresh count reaches `deadline`, at poll points.
  void WaitForRefresh(int deadline);
  bool QuitAsked();

  State m_state;
  gmTextureArchive* m_textureArchive;
};
