#include "frontend/choice_row.h"

PF_REGISTER(ChoiceRow) {
  c.field("options", &ChoiceRow::options)
      .field("picked", &ChoiceRow::picked)
      .field("ringWidth", &ChoiceRow::ringWidth)
      .field("restAlpha", &ChoiceRow::restAlpha)
      .op("Pick", &ChoiceRow::Pick);
}

void ChoiceRow::start() {
  alphas_.clear();
  for (const auto& o : options) {
    const pf::Image* img = o ? o->object().get<pf::Image>() : nullptr;
    alphas_.push_back(img ? img->color.a : 1);
  }
  Pick(picked);
}

void ChoiceRow::Pick(int index) {
  picked = index;
  for (size_t k = 0; k < options.size(); ++k) {
    pf::Image* img = options[k] ? options[k]->object().get<pf::Image>() : nullptr;
    if (!img) continue;
    const bool on = index >= 0 && static_cast<size_t>(index) == k;
    const float own = k < alphas_.size() ? alphas_[k] : img->color.a;
    img->color.a = on ? own : own * restAlpha;
    img->shape.outline_color = ring;
    img->shape.outline_width = on ? ringWidth : 0;
  }
}
