#include "frame/scene_loading.h"

PF_REGISTER(loadingscene) {
  c.field("levelName", &loadingscene::levelName)
      .field("bar", &loadingscene::bar)
      .field("loadingBarFiller", &loadingscene::loadingBarFiller)
      .field("loadobj", &loadingscene::loadobj)
      .property("progress", &loadingscene::progress);
}

void loadingscene::start() { start_sequence(load()); }

pf::Sequence loadingscene::load() {
  operation_ = engine().load_scene_async(levelName);
  auto op = operation_;
  // No such scene: the engine has logged its name; the loading layer stays up.
  if (op->failed) co_return;
  while (!op->done) {
    if (bar) bar->set_value(op->progress);
    if (loadingBarFiller) {
      loadingBarFiller->set_fill_amount(op->progress);
      if (loadingBarFiller->fill_amount() > kFullFillFrom) loadingBarFiller->set_fill_amount(1);
    }
    co_await pf::next_frame();
  }
  // Usually the layer has already gone with this scene; this matters when it is kept.
  if (loadobj) loadobj->set_active(false);
}
