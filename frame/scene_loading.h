// The "Loading" scene's loader: builds the race scene in the background and shows its progress.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class loadingscene : public pf::Behaviour {
  PF_BEHAVIOUR(loadingscene)

 public:
  // Above this the filler shows full, so the bar does not seem to hang on the last parts.
  static constexpr float kFullFillFrom = 0.8f;

  std::string levelName = "Enter Scene Name";  // the scene sets the race scene's name
  pf::Ref<pf::Slider> bar;
  pf::Ref<pf::Image> loadingBarFiller;
  pf::ObjRef loadobj;

  void start() override;

 private:
  pf::Sequence load();
};
