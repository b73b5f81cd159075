#include "services/cross_promo.h"

#include "platform/standins/http_client.h"
#include "services/links.h"

PF_REGISTER(CrossPromo) {
  c.shared_field("ins", &pf::Kept<CrossPromo>::instance)
      .field("url", &CrossPromo::url)
      .field("isloaded", &CrossPromo::isloaded)
      .op("OnSceneLoaded", &CrossPromo::OnSceneLoaded);
}

PF_REGISTER(CrossPromotionAd) {
  c.field("adType", &CrossPromotionAd::adType)
      .field("Icon", &CrossPromotionAd::Icon)
      .field("button", &CrossPromotionAd::button)
      .op("GameLink", &CrossPromotionAd::GameLink);
}

PF_REGISTER(crosspromomanager) {
  c.field("crosspromobtns", &crosspromomanager::crosspromobtns)
      .field("count", &crosspromomanager::count)
      .op("Changecrosspromo", &crosspromomanager::Changecrosspromo);
}

PF_REGISTER(CrossPromoLinks) {
  c.field("gamename", &CrossPromoLinks::gamename)
      .field("btn", &CrossPromoLinks::btn)
      .field("url", &CrossPromoLinks::url)
      .op("OpenGame", &CrossPromoLinks::OpenGame);
}

namespace {

constexpr const char* kReferral = "&referrer=utm_source=Brindlecourse";

// Only links to a store page or the web are followed out of the game.
bool openable(const std::string& link) {
  return link.rfind("https://", 0) == 0 || link.rfind("market://", 0) == 0;
}

}  // namespace

// ---- the list ----

void CrossPromo::awake() {
  pf::Ref<CrossPromo>& ins = engine().kept<CrossPromo>();
  if (ins && ins.get() != this) {
    engine().destroy_immediate(&object());
    return;
  }
  ins = this;
  engine().dont_destroy_on_load(&object());
}

// The engine keeps its scene-loaded listeners for good, so this one is added once and asks
// whether the downloader is still enabled.
void CrossPromo::on_enable() {
  if (subscribed_ || engine().kept<CrossPromo>().get() != this) return;
  subscribed_ = true;
  engine().on_scene_loaded([self = pf::Ref<CrossPromo>(this)](pf::Scene&) {
    if (self && self->active_and_enabled()) self->OnSceneLoaded();
  });
}

void CrossPromo::OnSceneLoaded() {
  if (engine().app().reachability() == 0) {
    engine().log("No Internet Connection");
    return;
  }
  // An empty list counts as not loaded, so a later scene load tries again. downloading_ stops a
  // quick second scene load from starting a parallel request.
  if (loadedGames.empty() && !downloading_) download();
}

void CrossPromo::download() {
  downloading_ = true;
  pf::HttpRequest req;
  req.url = url;
  req.max_bytes = pf::HttpRequest::kTextCap;
  engine().package<pf::HttpClient>().get(
      std::move(req),
      [self = pf::Ref<CrossPromo>(this)](pf::HttpResponse r) {
        if (!self) return;
        // Cleared before the result is examined, so a failed request does not block the next try.
        self->downloading_ = false;
        if (!r.ok() || r.body.empty()) {
          self->engine().log(": Error: " + r.error);
          return;
        }
        self->ProcessJson(r.body);
      },
      this);
}

void CrossPromo::ProcessJson(const std::string& text) {
  // Text that cannot be read as a list leaves loadedGames and isloaded untouched. A valid but
  // empty list sets isloaded, and buttons then get no game from LoadGame().
  auto games = JsonHelper::FromJson(text);
  if (!games) {
    engine().log(": Error: the promotion list is not a list of games");
    return;
  }
  loadedGames = std::move(*games);
  isloaded = true;
}

std::string CrossPromo::own_store_link() const { return links::store_web_page(engine().app().identifier()); }

// Only games other than this one, with a link that can be opened, are candidates; a list with
// none of them promotes nothing.
std::optional<Game> CrossPromo::LoadGame() {
  std::string own = own_store_link();
  std::vector<const Game*> candidates;
  for (const Game& g : loadedGames)
    if (g.GameLink != own && openable(g.GameLink)) candidates.push_back(&g);
  if (candidates.empty()) return std::nullopt;
  return *candidates[static_cast<size_t>(engine().random().range(0, static_cast<int>(candidates.size())))];
}

// ---- a promotion button ----

void CrossPromotionAd::InitializeComponent() {
  // The plain image gives way to a RawImage, which can show a downloaded texture, and hands over
  // its size. Without a plain image a new RawImage is 160 by 160; one already present keeps its
  // own size.
  pf::Vec2 size{160, 160};
  if (auto* plain = object().get<pf::Image>()) {
    size = plain->size;
    plain->enabled = false;
    engine().destroy(plain);
  }
  pf::RawImage* icon = object().get<pf::RawImage>();
  if (!icon) {
    icon = &object().add<pf::RawImage>();
    icon->size = size;
  }
  Icon = icon;
  button = object().get<pf::Button>();
  // Invisible and deaf to taps until a picture arrives.
  Icon->color.a = 0;
  if (button) button->interactable = false;
}

void CrossPromotionAd::on_enable() {
  if (button) button->bind(*this, "GameLink");
}

void CrossPromotionAd::on_disable() {
  if (!button) return;
  // Takes off just this component's binding and leaves other listeners alone. Without it, each
  // enabling would add one more GameLink and a single tap would open the page several times.
  std::erase_if(button->on_click,
                [this](const pf::Binding& b) { return b.target.get() == this && b.op == "GameLink"; });
}

std::string CrossPromotionAd::CurrentGameAdType() const {
  if (adType == 0) return currentGame.Banner;
  if (adType == 1) return currentGame.Interstitial;
  return currentGame.Native;
}

void CrossPromotionAd::start() {
  pf::Ref<CrossPromo>& ins = engine().kept<CrossPromo>();
  if (!ins || !ins->isloaded) return;
  std::optional<Game> game = ins->LoadGame();
  if (!game) return;
  currentGame = std::move(*game);
  pf::HttpRequest req;
  req.url = CurrentGameAdType();
  req.as_picture = true;
  req.max_bytes = pf::HttpRequest::kPictureCap;
  engine().package<pf::HttpClient>().get(
      std::move(req),
      [self = pf::Ref<CrossPromotionAd>(this)](pf::HttpResponse r) {
        if (!self) return;
        if (!r.ok() || !r.picture) {
          self->engine().log(r.error);
          return;
        }
        self->show_picture(r.picture);
      },
      this);
}

void CrossPromotionAd::show_picture(const std::shared_ptr<pf::Texture>& picture) {
  std::string name = engine().textures().add_numbered("crosspromo/", picture);
  if (!Icon) return;
  Icon->texture = name;
  Icon->size = {static_cast<float>(picture->width), static_cast<float>(picture->height)};
  Icon->color.a = 1;
  if (button) button->interactable = true;
}

void CrossPromotionAd::GameLink() {
  // currentGame is empty until start() has picked one, and its empty link fails this test, so
  // calling the op early does nothing.
  if (!openable(currentGame.GameLink)) return;
  links::open(engine(), currentGame.GameLink + kReferral);
}

// ---- rotation ----

void crosspromomanager::start() { start_sequence(rotate()); }

// The first change happens at once, and later ones follow every 3 seconds for as long as the
// sequence runs.
pf::Sequence crosspromomanager::rotate() {
  while (true) {
    Changecrosspromo();
    co_await pf::wait_seconds(3);
  }
}

void crosspromomanager::Changecrosspromo() {
  int n = static_cast<int>(crosspromobtns.size());
  // Turns on the button whose index equals count and turns off the rest, skipping empty slots.
  // With three buttons and count 1, the second is shown and count becomes 2.
  for (int k = 0; k < n; ++k)
    if (crosspromobtns[k]) crosspromobtns[k]->set_active(k == count);
  if (count >= n) {
    if (n > 0 && crosspromobtns[0]) crosspromobtns[0]->set_active(true);
    count = 0;
  } else {
    ++count;
  }
}

// ---- a fixed store link ----

void CrossPromoLinks::on_enable() {
  btn = object().get<pf::Button>();
  // With gamename 0 the address is built here and replaces whatever url held; other values keep
  // the url they were given.
  if (gamename == 0) url = links::store_web_page("com.quarnel.wreckfield", {{"pli", "1"}});
  if (!btn) return;
  // There is no on_disable() to unbind, so an earlier binding is removed before the new one is
  // added, and repeated enabling leaves exactly one.
  std::erase_if(btn->on_click, [this](const pf::Binding& b) { return b.target.get() == this && b.op == "OpenGame"; });
  btn->bind(*this, "OpenGame");
}

void CrossPromoLinks::OpenGame() { links::open(engine(), url); }
