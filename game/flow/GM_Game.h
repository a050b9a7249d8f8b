// The game executor: a level's start-up in named phases, its fixed per-frame update and render, the hub and
// the shut-down.
// Stand-in: no level, phases, pause or hub yet; it shows the sample scene from its camera "View" with the
// sample walker and birds, the console text and a line of the sample font, one sound frame per update.
#pragma once
#include "game/flow/GM_Executor.h"

#include <memory>

template <typename Char>
class gxxText2D_template;
using gxxText2D = gxxText2D_template<char>;

namespace gmGameImpl {
class SampleView;
}

class gmGame : public gmExecutor {
 public:
  gmGame();
  ~gmGame() override;

  // The executor's start-up, the effect and animation managers, the sample view and the sample font.
  void Startup() override;
  void Shutdown() override;
  // The shared update, then one sound frame.
  bool Update() override;
  // One device frame: the sample view, the console text and the font line.
  void Render() override;

 private:
  std::unique_ptr<gmGameImpl::SampleView> m_view;
  std::unique_ptr<gxxText2D> m_text;
};
