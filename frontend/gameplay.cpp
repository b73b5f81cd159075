// The garage (what it holds: gameplay.h).
//
// Sections (search for the name in brackets):
//   [REGISTRY]  its registered fields and operations
//   [TABLES]    the riders' prices, hints and stat bars, the skins' prices and saved keys
//   [OPENING]   opening the garage and every frame
//   [RIDERS]    stepping through the riders, their cards, buying one, Play and Home
//   [SKINS]     choosing, asking for and paying for a skin
//   [VIDEOS]    coins for a video
#include "frontend/gameplay.h"

#include <array>

#include "frame/run_state.h"
#include "frame/saved_keys.h"
#include "frontend/mainmenu.h"
#include "platform/media/animation.h"
#include "platform/store/settings_store.h"

// [REGISTRY]

// Materials are set by the scene in code; the registry has no material values yet, so the
// skin materials are the one group of fields the driver cannot read.
PF_REGISTER(gameplay) {
  c.shared_field("count", &RunState::count)
      .shared_field("HelmetNumber", &RunState::HelmetNumber)
      .shared_field("HorseHelmatNumber", &RunState::HorseHelmatNumber)
      .field("bikes", &gameplay::bikes)
      .field("Horses", &gameplay::Horses)
      .field("environment", &gameplay::environment)
      .field("background", &gameplay::background)
      .field("carprice", &gameplay::carprice)
      .field("PlayerLevel", &gameplay::PlayerLevel)
      .field("prices", &gameplay::prices)
      .field("buy", &gameplay::buy)
      .field("Lock", &gameplay::Lock)
      .field("play", &gameplay::play)
      .field("score", &gameplay::score)
      .field("sore1", &gameplay::sore1)
      .field("maincanvas", &gameplay::maincanvas)
      .field("buycar", &gameplay::buycar)
      .field("notavail", &gameplay::notavail)
      .field("notEnoughscr", &gameplay::notEnoughscr)
      .field("HealthFiller", &gameplay::HealthFiller)
      .field("SpeedFiller", &gameplay::SpeedFiller)
      .field("AttackFiller", &gameplay::AttackFiller)
      .field("DefenceFiller", &gameplay::DefenceFiller)
      .field("B1", &gameplay::B1)
      .field("B2", &gameplay::B2)
      .field("B3", &gameplay::B3)
      .field("BRing1", &gameplay::BRing1)
      .field("BRing2", &gameplay::BRing2)
      .field("BRing3", &gameplay::BRing3)
      .field("BRing4", &gameplay::BRing4)
      .field("BRing5", &gameplay::BRing5)
      .field("BRingDefault", &gameplay::BRingDefault)
      .field("BikeBuy1", &gameplay::BikeBuy1)
      .field("BikeBuy2", &gameplay::BikeBuy2)
      .field("BikeBuy3", &gameplay::BikeBuy3)
      .field("BikeBuy4", &gameplay::BikeBuy4)
      .field("BikeBuy5", &gameplay::BikeBuy5)
      .field("BikeBuyPanel", &gameplay::BikeBuyPanel)
      .field("PurchaseSure", &gameplay::PurchaseSure)
      .field("H1", &gameplay::H1)
      .field("H2", &gameplay::H2)
      .field("H3", &gameplay::H3)
      .field("HRing1", &gameplay::HRing1)
      .field("HRing2", &gameplay::HRing2)
      .field("HRing3", &gameplay::HRing3)
      .field("HRingDefault", &gameplay::HRingDefault)
      .field("Buy1", &gameplay::Buy1)
      .field("Buy2", &gameplay::Buy2)
      .field("Buy3", &gameplay::Buy3)
      .field("HorseBuyPanel", &gameplay::HorseBuyPanel)
      .field("HorseHelmatUnlockPanel", &gameplay::HorseHelmatUnlockPanel)
      .field("playerSelectAnimName", &gameplay::playerSelectAnimName)
      .field("selectedSound", &gameplay::selectedSound)
      .field("MainPanel", &gameplay::MainPanel)
      .field("sound_touch", &gameplay::sound_touch)
      .field("CoinButton", &gameplay::CoinButton)
      .field("coinstimer", &gameplay::coinstimer)
      .field("notavailCoinButton", &gameplay::notavailCoinButton)
      .field("notavailCoinsTimer", &gameplay::notavailCoinsTimer)
      .field("notavailBalance", &gameplay::notavailBalance)
      .field("mode", &gameplay::mode)
      .field("scorecount", &gameplay::scorecount)
      .field("purchasedcar1", &gameplay::purchasedcar1)
      .field("purchasedcar2", &gameplay::purchasedcar2)
      .field("purchasedhorse1", &gameplay::purchasedhorse1)
      .field("purchasedhorse2", &gameplay::purchasedhorse2)
      .field("p", &gameplay::p)
      .field("q", &gameplay::q)
      .op("Play_ButtonClickSound", &gameplay::Play_ButtonClickSound)
      .op("nextteam", &gameplay::nextteam)
      .op("backteam", &gameplay::backteam)
      .op("bikeselect", &gameplay::bikeselect)
      .op("BUYCAR", &gameplay::BUYCAR)
      .op("DNTBUYCAR", &gameplay::DNTBUYCAR)
      .op("OK", &gameplay::OK)
      .op("PopUpOk", &gameplay::PopUpOk)
      .op("buyflycar", &gameplay::buyflycar)
      .op("playlevel", &gameplay::playlevel)
      .op("homefunction", &gameplay::homefunction)
      .op("playAnimAndSound", &gameplay::playAnimAndSound)
      .op("BikeHelmatDefault", &gameplay::BikeHelmatDefault)
      .op("BikeHalmet1", &gameplay::BikeHalmet1)
      .op("BikeHalmet2", &gameplay::BikeHalmet2)
      .op("BikeHalmet3", &gameplay::BikeHalmet3)
      .op("BikeHalmet4", &gameplay::BikeHalmet4)
      .op("BikeHalmet5", &gameplay::BikeHalmet5)
      .op("Horsedefault", &gameplay::Horsedefault)
      .op("Horse1", &gameplay::Horse1)
      .op("Horse2", &gameplay::Horse2)
      .op("Horse3", &gameplay::Horse3)
      .op("BuyBikeHelmat1", &gameplay::BuyBikeHelmat1)
      .op("BUyHelmat", &gameplay::BUyHelmat)
      .op("BuyHorseHelmat1", &gameplay::BuyHorseHelmat1)
      .op("BUyHorseHelmat", &gameplay::BUyHorseHelmat)
      .op("videowatching", &gameplay::videowatching)
      .op("WatchVideoClicked", &gameplay::WatchVideoClicked)
      .op("CoinSystem", &gameplay::CoinSystem)
      .op("StopWatchVideo", &gameplay::StopWatchVideo)
      .op("watchVideo", &gameplay::watchVideo)
      .op("watchvideofunction", &gameplay::watchvideofunction)
      .op("onRewardedVideoCompleted", &gameplay::onRewardedVideoCompleted)
      .op("ifVideoWatched", &gameplay::ifVideoWatched)
      .op("ifVideoNotWatched", &gameplay::ifVideoNotWatched);
}

// [TABLES]

namespace {

// BUYCAR charges price, while the card shows price_text, so the two must be changed together. The
// hint goes to PlayerLevel while the rider is not owned.
struct RiderRow {
  int price;
  const char* price_text;
  const char* hint;
};

// Rider 0 is always owned.
constexpr std::array<RiderRow, gameplay::kRiders> kRoster = {{
    {0, "FREE", ""},
    {2000, "2,000", "This Player Will unlock after 2nd level"},
    {3000, "3,000", "This Player Will unlock after 4rth level"},
}};

// Fill amounts for the four bars, where 1 is a full bar.
struct Stats {
  float health, speed, attack, defence;
};

// Bike Mode only; Horse Mode keeps rider 0's bars.
constexpr std::array<Stats, gameplay::kRiders> kStats = {{
    {0.6f, 0.6f, 0.5f, 0.5f},
    {0.7f, 0.8f, 0.8f, 0.7f},
    {1.0f, 1.0f, 1.0f, 1.0f},
}};

// The index is the skin number. Element 0 is the default look, hence one element more than there
// are skins for sale.
constexpr std::array<int, gameplay::kBikeSkins + 1> kBikeSkinPrices = {0, 200, 400, 600, 800, 1000};
constexpr std::array<int, gameplay::kHorseSkins + 1> kHorseSkinPrices = {0, 200, 400, 600};

// Runs parallel to kBikeSkinPrices. Element 0 has no key, because the default look is never bought
// and so has no ownership to save.
constexpr std::array<std::string_view, gameplay::kBikeSkins + 1> kBikeSkinKeys = {
    std::string_view{}, keys::BikeOneMaterial.name, keys::BikeTwoMaterial.name, keys::BikeThreeMaterial.name,
    keys::BikeFourMaterial.name, keys::BikeFiveMaterial.name};
constexpr std::array<std::string_view, gameplay::kHorseSkins + 1> kHorseSkinKeys = {
    std::string_view{}, keys::HorseOneMaterial.name, keys::HorseTwoMaterial.name, keys::HorseThreeMaterial.name};

bool bike_mode(pf::Engine& e) { return RunState::of(e).choice == 0; }
bool horse_mode(pf::Engine& e) { return RunState::of(e).choice == 1; }

// The helpers from here to set_fill skip a reference the scene left unset, so their callers need
// no checks of their own.
void set_shown(const pf::ObjRef& obj, bool on) {
  if (obj) obj->set_active(on);
}

// Switches the canvas component alone; unlike set_shown, it leaves the object itself active.
void set_drawn(const pf::Ref<pf::Canvas>& canvas, bool on) {
  if (canvas) canvas->enabled = on;
}

void set_text(const pf::Ref<pf::Text>& t, std::string value) {
  if (t) t->text = std::move(value);
}

void set_fill(const pf::Ref<pf::Image>& img, float f) {
  if (img) img->set_fill_amount(f);
}

// An element of a scene list; null past its end or for an index from outside.
template <class T>
const T* at(const std::vector<T>& list, int i) {
  // The pointer leads into the caller's list, so it holds only as long as that list is not
  // changed.
  if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(i)];
}

void set_element_shown(const std::vector<pf::ObjRef>& list, int i, bool on) {
  if (const pf::ObjRef* o = at(list, i)) set_shown(*o, on);
}

// Every renderer of the object and its children takes the material.
void dress(pf::GameObject* mesh, const std::shared_ptr<pf::Material>& material) {
  // A missing material ends the walk before anything is touched, so the mesh keeps the look it
  // has.
  if (!mesh || !material) return;
  if (auto* r = mesh->get<pf::MeshRenderer>()) r->material = material;
  for (pf::GameObject* c : mesh->children()) dress(c, material);
}

}  // namespace

// An index outside the roster also gives 0, the same as a free rider. Code that charges must rule
// out such an index first, as BUYCAR does through owned_key.
int gameplay::rider_price(int index) {
  if (index < 0 || index >= kRiders) return 0;
  return kRoster[static_cast<size_t>(index)].price;
}

int gameplay::bike_skin_price(int skin) {
  if (skin < 0 || skin > kBikeSkins) return 0;
  return kBikeSkinPrices[static_cast<size_t>(skin)];
}

int gameplay::horse_skin_price(int skin) {
  if (skin < 0 || skin > kHorseSkins) return 0;
  return kHorseSkinPrices[static_cast<size_t>(skin)];
}

// [OPENING]

void gameplay::start() {
  RunState::of(engine()).HorseHelmatNumber = 0;
  RunState::of(engine()).HelmetNumber = 0;
  auto& prefs = engine().prefs();
  mode = keys::mode.get(prefs);
  set_element_shown(environment, mode, true);
  engine().set_time_scale(1);
  RunState::of(engine()).count = 0;
  if (auto* src = object().get<pf::AudioSource>()) src->set_volume(1);
  set_drawn(buycar, false);
  set_drawn(notEnoughscr, false);
  set_drawn(notavail, false);

  scorecount = keys::TotalScore.get(prefs);
  if (bike_mode(engine())) {
    purchasedcar1 = keys::car1.get(prefs);
    purchasedcar2 = keys::car2.get(prefs);
  } else if (horse_mode(engine())) {
    purchasedhorse1 = keys::Horse1.get(prefs);
    purchasedhorse2 = keys::Horse2.get(prefs);
  }
  show_balance();

  set_element_shown(bikes, 0, false);
  set_element_shown(bikes, 1, false);

  pf::Image* backdrop = nullptr;
  if (maincanvas && !maincanvas->object().children().empty())
    backdrop = maincanvas->object().children()[0]->get<pf::Image>();
  if (bike_mode(engine())) {
    if (backdrop && !background.empty()) backdrop->sprite = background[0];
    set_element_shown(bikes, 0, true);
    set_shown(BikeBuyPanel, true);
    set_shown(HorseBuyPanel, false);
  } else if (horse_mode(engine())) {
    if (backdrop && background.size() > 1) backdrop->sprite = background[1];
    set_element_shown(Horses, 0, true);
    set_shown(BikeBuyPanel, false);
    set_shown(HorseBuyPanel, true);
  }

  set_shown(buy, false);
  set_shown(Lock, false);
  set_shown(prices, false);
  set_stats(0);
}

// A rewarded video handed over through "WatchYes" is paid here, once; then the wait's display,
// then the balance, which follows the store every frame.
void gameplay::update() {
  // The screen description is rebuilt on each call from the current fields, so it can be dropped
  // afterwards.
  rewards::CoinScreen screen = coin_screen();
  rewards::coin_video_frame(engine(), screen);
}

// The garage's side of the coin videos: 50 coins a video, the payment shown in sore1.
rewards::CoinScreen gameplay::coin_screen() {
  rewards::CoinScreen s;
  s.coins_per_video = kCoinsPerVideo;
  s.coinstimer = coinstimer;
  s.CoinButton = CoinButton;
  s.more_offers = {{notavailCoinButton, notavailCoinsTimer}};
  s.payment_texts = {sore1};
  s.balance_texts = {score, sore1, notavailBalance};
  s.nexttade = &RunState::of(engine()).garageNexttade;
  return s;
}

void gameplay::Play_ButtonClickSound() { play_sound(sound_touch, 0.7f); }

void gameplay::play_sound(const std::string& clip, float volume) {
  if (auto* src = object().get<pf::AudioSource>()) src->play_one_shot(clip, volume);
}

void gameplay::celebrate_purchase() {
  play_sound("Purchase", 1);
  if (flourish) flourish->burst();
}

// Writes the copy in scorecount, so callers reload it from the saved balance first.
void gameplay::show_balance() {
  set_text(score, std::to_string(scorecount));
  set_text(sore1, std::to_string(scorecount));
}

// [RIDERS]

void gameplay::nextteam() {
  Play_ButtonClickSound();
  // The list does not wrap round: on the last rider the click sounds but nothing moves. backteam
  // stops at 0 in the same way.
  if (p == kRiders - 1) return;
  step(1);
}

void gameplay::backteam() {
  Play_ButtonClickSound();
  if (p == 0) return;
  step(-1);
}

void gameplay::step(int by) {
  q = p;
  p = pf::add_saturated(p, by);  // p and count may hold anything the driver set
  RunState::of(engine()).count = pf::add_saturated(RunState::of(engine()).count, by);
  if (bike_mode(engine())) set_stats(RunState::of(engine()).count);
  show_card(RunState::of(engine()).count, by > 0);
  if (bike_mode(engine())) {
    set_element_shown(bikes, q, false);
    set_element_shown(bikes, p, true);
  } else if (horse_mode(engine())) {
    set_element_shown(Horses, p, true);
    set_element_shown(Horses, q, false);
  }
}

// An index outside the roster leaves the bars as they are.
void gameplay::set_stats(int index) {
  if (index < 0 || index >= kRiders) return;
  const Stats& s = kStats[static_cast<size_t>(index)];
  set_fill(HealthFiller, s.health);
  set_fill(SpeedFiller, s.speed);
  set_fill(AttackFiller, s.attack);
  set_fill(DefenceFiller, s.defence);
}

std::string_view gameplay::owned_key(int index) const {
  if (bike_mode(engine())) return index == 1 ? keys::car1.name : index == 2 ? keys::car2.name : std::string_view{};
  if (horse_mode(engine())) return index == 1 ? keys::Horse1.name : index == 2 ? keys::Horse2.name : std::string_view{};
  return {};
}

int gameplay::owned_flag(int index) const {
  if (index == 0) return 1;
  if (bike_mode(engine())) return index == 1 ? purchasedcar1 : index == 2 ? purchasedcar2 : -1;
  if (horse_mode(engine())) return index == 1 ? purchasedhorse1 : index == 2 ? purchasedhorse2 : -1;
  return -1;
}

void gameplay::set_owned_flag(int index, int value) {
  if (bike_mode(engine())) (index == 1 ? purchasedcar1 : purchasedcar2) = value;
  if (horse_mode(engine())) (index == 1 ? purchasedhorse1 : purchasedhorse2) = value;
}

void gameplay::show_card(int index, bool forward) {
  int owned = owned_flag(index);
  if (owned == 1) {
    set_shown(prices, false);
    // Stepping forward onto rider 1 writes "Free"; every other owned case writes "FREE".
    set_text(carprice, forward && index == 1 ? "Free" : "FREE");
    set_shown(buy, false);
    set_shown(Lock, false);
    set_shown(play, true);
  } else if (owned == 0) {
    // No range check is needed: owned_flag gives 0 only for index 1 or 2, since rider 0 always
    // counts as owned and unknown ones give -1.
    const RiderRow& row = kRoster[static_cast<size_t>(index)];
    set_shown(prices, true);
    set_text(carprice, row.price_text);
    set_text(PlayerLevel, row.hint);
    set_shown(buy, true);
    set_shown(Lock, true);
    set_shown(play, false);
  }
  // Any other saved value leaves the card as it was.
}

void gameplay::bikeselect() {
  Play_ButtonClickSound();
  scorecount = keys::TotalScore.get(engine().prefs());
  if (RunState::of(engine()).count == 0) {
    set_shown(buy, false);
    set_shown(play, true);
  } else if (RunState::of(engine()).count == 1 || RunState::of(engine()).count == 2) {
    set_drawn(scorecount >= rider_price(RunState::of(engine()).count) ? buycar : notavail, true);
  }
}

// Checks the balance again: a confirmation reached any other way than through bikeselect
// (or a balance that changed since) must not take the balance below 0.
void gameplay::BUYCAR() {
  Play_ButtonClickSound();
  auto& prefs = engine().prefs();
  scorecount = keys::TotalScore.get(prefs);
  set_drawn(buycar, false);
  std::string_view key = owned_key(RunState::of(engine()).count);
  if (key.empty()) return;
  int price = rider_price(RunState::of(engine()).count);
  if (scorecount < price) {
    set_drawn(notavail, true);
    return;
  }
  // Owned and paid for in one commit: a kill in between leaves both or neither.
  prefs.batch([&] {
    prefs.set_int(key, 1);
    keys::TotalScore.set(prefs, scorecount - price);
  });
  set_owned_flag(RunState::of(engine()).count, prefs.get_int(key));
  scorecount = keys::TotalScore.get(prefs);
  show_balance();
  celebrate_purchase();
  set_shown(buy, false);
  set_shown(Lock, false);
  set_shown(prices, false);
  set_shown(play, true);
  set_drawn(maincanvas, true);
}

// Declining writes nothing, so the rider stays for sale at the same price.
void gameplay::DNTBUYCAR() {
  Play_ButtonClickSound();
  set_drawn(buycar, false);
  set_drawn(maincanvas, true);
}

void gameplay::OK() {
  Play_ButtonClickSound();
  set_drawn(buycar, false);
  set_drawn(notEnoughscr, false);
  set_drawn(maincanvas, true);
}

void gameplay::PopUpOk() {
  set_drawn(notavail, false);
  set_drawn(maincanvas, true);
}

void gameplay::buyflycar() {
  Play_ButtonClickSound();
  set_drawn(notEnoughscr, true);
}

void gameplay::playlevel() {
  Play_ButtonClickSound();
  start_sequence(play_after_delay());
}

// Runs as a sequence so the half-second wait does not block the frame: the panel goes at once and
// the scene change follows. count is static, so the shown rider's index is still there after this
// object has gone.
pf::Sequence gameplay::play_after_delay() {
  set_shown(MainPanel, false);
  co_await pf::wait_seconds(0.5);
  engine().load_scene("CrazyLevelScene");
  engine().set_time_scale(1);
}

void gameplay::homefunction() {
  Play_ButtonClickSound();
  engine().load_scene("MainMenu");
}

void gameplay::playAnimAndSound() {
  const pf::ObjRef* bike = at(bikes, RunState::of(engine()).count);
  const std::string* anim = at(playerSelectAnimName, RunState::of(engine()).count);
  if (bike && *bike && anim) {
    if (auto* a = (*bike)->get<pf::Animation>()) a->play(*anim);
  }
  const std::string* clip = at(selectedSound, RunState::of(engine()).count);
  if (clip && !clip->empty()) play_sound(*clip, 1);
}

// [SKINS]

// Skin n of the mode as a row of this garage's fields; n 0 is the default look.
std::vector<gameplay::Skin> gameplay::bike_skins() const {
  // Each row is key, price, material, ring and buy button. The pointers lead to this object's own
  // fields, so the rows must not be kept beyond it. The default look has no buy button, hence the
  // null that select_skin tests for.
  return {{{}, 0, &DefaultMaterialBike, &BRingDefault, nullptr},
          {kBikeSkinKeys[1], kBikeSkinPrices[1], &BikeM1, &BRing1, &BikeBuy1},
          {kBikeSkinKeys[2], kBikeSkinPrices[2], &BikeM2, &BRing2, &BikeBuy2},
          {kBikeSkinKeys[3], kBikeSkinPrices[3], &BikeM3, &BRing3, &BikeBuy3},
          {kBikeSkinKeys[4], kBikeSkinPrices[4], &BikeM4, &BRing4, &BikeBuy4},
          {kBikeSkinKeys[5], kBikeSkinPrices[5], &BikeM5, &BRing5, &BikeBuy5}};
}

// Built like bike_skins, with four rows instead of six; the row number must stay the skin number,
// since the buttons select by it.
std::vector<gameplay::Skin> gameplay::horse_skins() const {
  return {{{}, 0, &DefaultMaterialHorse, &HRingDefault, nullptr},
          {kHorseSkinKeys[1], kHorseSkinPrices[1], &M1, &HRing1, &Buy1},
          {kHorseSkinKeys[2], kHorseSkinPrices[2], &M2, &HRing2, &Buy2},
          {kHorseSkinKeys[3], kHorseSkinPrices[3], &M3, &HRing3, &Buy3}};
}

// Previews skin n on the mode's three meshes; ownership is not needed to look.
void gameplay::select_skin(const std::vector<Skin>& skins, int n, std::initializer_list<const pf::ObjRef*> meshes) {
  if (n < 0 || static_cast<size_t>(n) >= skins.size()) return;
  const Skin& skin = skins[static_cast<size_t>(n)];
  for (const pf::ObjRef* m : meshes) dress(m->get(), *skin.material);
  auto& prefs = engine().prefs();
  // Goes over all skins, not just the new one, so the previous ring and buy button are switched
  // off. Picking unowned skin 2 leaves only ring 2 and its buy button on; if it is owned, the ring
  // alone.
  for (size_t i = 0; i < skins.size(); ++i) {
    set_shown(*skins[i].ring, i == static_cast<size_t>(n));
    if (skins[i].buy) set_shown(*skins[i].buy, i == static_cast<size_t>(n) && prefs.get_int(skins[i].key) == 0);
  }
}

void gameplay::select_bike_skin(int n) {
  RunState::of(engine()).HelmetNumber = n;
  select_skin(bike_skins(), n, {&B1, &B2, &B3});
}

void gameplay::select_horse_skin(int n) {
  RunState::of(engine()).HorseHelmatNumber = n;
  select_skin(horse_skins(), n, {&H1, &H2, &H3});
}

void gameplay::BikeHelmatDefault() { select_bike_skin(0); }
void gameplay::BikeHalmet1() { select_bike_skin(1); }
void gameplay::BikeHalmet2() { select_bike_skin(2); }
void gameplay::BikeHalmet3() { select_bike_skin(3); }
void gameplay::BikeHalmet4() { select_bike_skin(4); }
void gameplay::BikeHalmet5() { select_bike_skin(5); }
void gameplay::Horsedefault() { select_horse_skin(0); }
void gameplay::Horse1() { select_horse_skin(1); }
void gameplay::Horse2() { select_horse_skin(2); }
void gameplay::Horse3() { select_horse_skin(3); }

// The price check behind a skin's buy button: the confirmation when the balance covers it,
// the not-enough-coins canvas otherwise (and for the default look, which has no price).
void gameplay::ask_skin(const std::vector<Skin>& skins, int n, const pf::ObjRef& confirm) {
  Play_ButtonClickSound();
  bool known = n >= 1 && static_cast<size_t>(n) < skins.size();
  // Reads the saved balance and not scorecount, which may be older.
  if (known && keys::TotalScore.get(engine().prefs()) >= skins[static_cast<size_t>(n)].price)
    set_shown(confirm, true);
  else
    set_drawn(notEnoughscr, true);
}

// Pays for skin n. The balance is checked again, so a confirmation reached with too few
// coins never takes it below 0.
bool gameplay::pay_skin(const std::vector<Skin>& skins, int n, const pf::ObjRef& confirm) {
  set_shown(confirm, false);
  if (n < 1 || static_cast<size_t>(n) >= skins.size()) return false;
  const Skin& skin = skins[static_cast<size_t>(n)];
  auto& prefs = engine().prefs();
  int balance = keys::TotalScore.get(prefs);
  if (balance < skin.price) {
    set_drawn(notEnoughscr, true);
    return false;
  }
  prefs.batch([&] {
    keys::TotalScore.set(prefs, balance - skin.price);
    prefs.set_int(skin.key, 1);
  });
  celebrate_purchase();
  return true;
}

void gameplay::BuyBikeHelmat1() { ask_skin(bike_skins(), RunState::of(engine()).HelmetNumber, PurchaseSure); }
void gameplay::BuyHorseHelmat1() { ask_skin(horse_skins(), RunState::of(engine()).HorseHelmatNumber, HorseHelmatUnlockPanel); }

void gameplay::BUyHelmat() {
  if (pay_skin(bike_skins(), RunState::of(engine()).HelmetNumber, PurchaseSure)) select_bike_skin(RunState::of(engine()).HelmetNumber);
}

void gameplay::BUyHorseHelmat() {
  if (pay_skin(horse_skins(), RunState::of(engine()).HorseHelmatNumber, HorseHelmatUnlockPanel)) select_horse_skin(RunState::of(engine()).HorseHelmatNumber);
}

// [VIDEOS]

// Nothing happens when no rewarded video can be shown.
void gameplay::videowatching() {
  // The callback holds a reference that it tests before use instead of a bare this, because the
  // video may end after the garage has gone.
  rewards::request_coin_video(engine(), [self = pf::Ref<gameplay>(this)] {
    if (self) self->WatchVideoClicked();
  });
}

// Only leaves the mark that update() acts on; no coins are added at this point.
void gameplay::WatchVideoClicked() { keys::WatchYes.set(engine().prefs(), 1); }

void gameplay::CoinSystem() {
  rewards::CoinScreen screen = coin_screen();
  // The rewards:: prefix is needed, since the plain name would find this method instead. The same
  // goes for StopWatchVideo below.
  rewards::CoinSystem(engine(), screen);
}

void gameplay::StopWatchVideo() {
  rewards::CoinScreen screen = coin_screen();
  rewards::StopWatchVideo(engine(), screen);
}

// Starts no video itself; it only swaps the main canvas for the notavail one.
void gameplay::watchVideo() {
  Play_ButtonClickSound();
  set_drawn(notavail, true);
  set_drawn(maincanvas, false);
  set_drawn(notEnoughscr, false);
}

void gameplay::watchvideofunction() {
  Play_ButtonClickSound();
  set_drawn(notavail, false);
}

void gameplay::onRewardedVideoCompleted() { ifVideoWatched(); }

// The shown rider, unlocked by a video.
void gameplay::ifVideoWatched() {
  set_drawn(buycar, false);
  if (rewards::unlock_by_video(engine().prefs(), RunState::of(engine()).choice, RunState::of(engine()).count)) show_unlocked_card();
  set_drawn(notEnoughscr, false);
  set_drawn(maincanvas, true);
}

// Takes the shown rider's video unlock back (the ownership key to 0), yet leaves the card as
// an unlocked one.
void gameplay::ifVideoNotWatched() {
  auto& prefs = engine().prefs();
  if (RunState::of(engine()).count >= 1 && RunState::of(engine()).count <= 3) {
    if (bike_mode(engine())) {
      static constexpr keys::IntKey bike[] = {keys::car1, keys::car2, keys::car3};
      bike[RunState::of(engine()).count - 1].set(prefs, 0);
    } else if (horse_mode(engine())) {
      static constexpr keys::IntKey horse[] = {keys::Horse1, keys::Horse2, keys::Horse3};
      horse[RunState::of(engine()).count - 1].set(prefs, 0);
    }
  } else if (RunState::of(engine()).count == 4) {
    keys::car4.set(prefs, 0);
  }
  show_unlocked_card();
  set_drawn(notEnoughscr, false);
  set_drawn(maincanvas, true);
}

// Only draws: it saves no ownership, and it takes the balance straight from the settings because
// scorecount may not have been reloaded.
void gameplay::show_unlocked_card() {
  std::string balance = std::to_string(keys::TotalScore.get(engine().prefs()));
  set_text(score, balance);
  set_text(sore1, balance);
  set_shown(buy, false);
  set_shown(Lock, false);
  set_shown(play, true);
}
