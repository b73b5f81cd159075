#include "race/best_times.h"

#include <cstdio>

#include "platform/store/settings_store.h"
#include "race/level_table.h"

static_assert(keys::kBestTimeCards == levels::kCardsPerMode, "one best-time key per level card");

namespace best_times {

namespace {

// The longest a win of the level can take, in hundredths; 0 outside the table.
int limit_of(int level) {
  const levels::LevelRow* r = levels::row(level);
  return r ? static_cast<int>(r->time_limit * 100) : 0;
}

bool winnable(int level, int hundredths) { return hundredths > 0 && hundredths <= limit_of(level); }

}  // namespace

const keys::IntKey* key(int level) {
  const levels::LevelRow* r = levels::row(level);
  if (!r) return nullptr;
  const auto card = static_cast<size_t>(levels::card_number(level) - 1);
  return r->mode == levels::Mode::horse ? &keys::BestTimeHorse[card] : &keys::BestTimeBike[card];
}

std::optional<int> read(const pf::SettingsStore& store, int level) {
  const keys::IntKey* k = key(level);
  if (!k) return std::nullopt;
  const int saved = k->get(store);
  if (!winnable(level, saved)) return std::nullopt;
  return saved;
}

bool keep(pf::SettingsStore& store, int level, int hundredths) {
  if (!winnable(level, hundredths)) return false;
  const std::optional<int> best = read(store, level);
  if (best && *best <= hundredths) return false;
  key(level)->set(store, hundredths);
  return true;
}

std::string clock_text(int hundredths) {
  if (hundredths < 0) hundredths = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
  return buf;
}

}  // namespace best_times

void LevelBest::start() {
  std::optional<int> best;
  if (engine().has_prefs()) best = best_times::read(engine().prefs(), level);
  if (best && Time) Time->text = best_times::clock_text(*best);
  if (Tag) Tag->set_active(best.has_value());
  if (Mark) Mark->set_active(best.has_value());
}

PF_REGISTER(LevelBest) {
  c.field("level", &LevelBest::level)
      .field("Tag", &LevelBest::Tag)
      .field("Time", &LevelBest::Time)
      .field("Mark", &LevelBest::Mark);
}
