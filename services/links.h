// The ways out of the game: its store page (to rate it), the maker's games in the store, a
// feedback mail, the share sheet, and the store's web pages that cross-promotion compares and
// opens. Every link is built here, with the texts that go into it percent-encoded, and opened
// through the platform's intents (allow-listed schemes, recorded as `url TEXT`).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

// The game's identity texts.
struct ids {
  static constexpr const char* PACKAGE_NAME = "com.quarnel.brindlecourse";
  static constexpr const char* GAME_FULLNAME = "Brindlecourse";
  // The store's search for the maker's games; the query is encoded when the link is opened.
  static constexpr const char* MORE_APPS_URL = "market://search?q=pub: Quarnel";
};

namespace links {

// The store's web host for details pages (the "market:" links open the store app instead).
inline constexpr std::string_view kStoreWebHost = "https://play.google.com";

// Every byte but the unreserved A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex).
std::string percent_encode(std::string_view text);
// The link with each query value (after '=', up to the next '&') percent-encoded; a link
// without a query comes back as it is. For links whose parts were written as plain text.
std::string encode_query_values(std::string_view link);

// "market://details?id=ID": the store app's page of a game.
std::string store_app_page(std::string_view package_id);
// The store's web details page, path "/store/apps/details", with "id" and any further pairs.
std::string store_web_page(std::string_view package_id,
                           const std::vector<std::pair<std::string, std::string>>& more = {});
// "mailto:TO?subject=S&body=B", every part encoded.
std::string mail_link(std::string_view to, std::string_view subject, std::string_view body);
// The maker's games in the store app.
std::string more_games_link();

void open(pf::Engine& engine, std::string_view link);

}  // namespace links

// The star-rating panel: the stars fill one by one when it opens; few stars offer a mail to
// the maker, enough stars the store page.
class RateUsStarManager : public pf::Behaviour {
  PF_BEHAVIOUR(RateUsStarManager)

 public:
  float numberOfStarsToAcceptReview = 2.5f;
  std::vector<pf::ObjRef> stars;  // first star first; each carries an Image
  pf::ObjRef buttonRateUs;
  pf::ObjRef buttonWriteUs;
  std::string mailto;
  std::string subject;
  std::string body;

  void awake() override;
  void on_enable() override;
  void test();
  void OnClicked(int num);
  void Rateus();
  void SendEmail();
  static void SetColorAlpha(const pf::ObjRef& obj, float alpha);

 private:
  pf::Sequence opening();
};

// The share button: the platform's share sheet with a short recommendation.
class sharetext : public pf::Behaviour {
  PF_BEHAVIOUR(sharetext)

 public:
  std::string subject;
  std::string body;

  void awake() override;
  void shareText();
};
