// The "Loading" scene's loader: builds the race scene in the background and shows its progress.
#pragma once

#include <memory>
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
  // The background load's progress, 0..1 (0 until it starts).
  float progress() const { return operation_ ? operation_->progress : 0; }

 private:
  pf::Sequence load();
  std::shared_ptr<const pf::SceneLoad> operation_;
};
