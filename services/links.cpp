#include "services/links.h"

#include "platform/standins/platform_intents.h"
#include "platform/ui/ui.h"

PF_REGISTER(RateUsStarManager) {
  c.shared_field("instance", &pf::Kept<RateUsStarManager>::instance)
      .field("numberOfStarsToAcceptReview", &RateUsStarManager::numberOfStarsToAcceptReview)
      .field("stars", &RateUsStarManager::stars)
      .field("buttonRateUs", &RateUsStarManager::buttonRateUs)
      .field("buttonWriteUs", &RateUsStarManager::buttonWriteUs)
      .field("mailto", &RateUsStarManager::mailto)
      .field("subject", &RateUsStarManager::subject)
      .field("body", &RateUsStarManager::body)
      .op("test", &RateUsStarManager::test)
      .op("OnClicked", &RateUsStarManager::OnClicked)
      .op("Rateus", &RateUsStarManager::Rateus)
      .op("SendEmail", &RateUsStarManager::SendEmail);
}

PF_REGISTER(sharetext) {
  c.field("subject", &sharetext::subject).field("body", &sharetext::body).op("shareText", &sharetext::shareText);
}

namespace links {

// Works byte by byte, so a multi-byte character becomes several groups: the bytes C3 A9 give
// "%C3%A9". '%' is encoded as well, so a second pass changes the text again: a space gives "%20",
// then "%2520".
std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The byte is unsigned so that ch >> 4 stays within 0 to 15; a negative char would index outside
  // kHex.
  for (unsigned char ch : text) {
    bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                 ch == '.' || ch == '_' || ch == '~';
    if (plain) {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += kHex[ch >> 4];
      out += kHex[ch & 15];
    }
  }
  return out;
}

// Expects plain text, since parts already encoded would be encoded again. For example "s?q=a: b&x"
// gives "s?q=a%3A%20b&x". Only the first '=' of a pair separates key and value; later ones become
// %3D.
std::string encode_query_values(std::string_view link) {
  size_t q = link.find('?');
  if (q == std::string_view::npos) return std::string(link);
  std::string out(link.substr(0, q + 1));
  std::string_view query = link.substr(q + 1);
  while (true) {
    size_t amp = query.find('&');
    // On the last pair amp is npos and substr takes all that is left. An empty query makes one
    // pass that adds nothing.
    std::string_view pair = query.substr(0, amp);
    size_t eq = pair.find('=');
    if (eq == std::string_view::npos) {
      out += percent_encode(pair);
    } else {
      out += percent_encode(pair.substr(0, eq));
      out += '=';
      out += percent_encode(pair.substr(eq + 1));
    }
    if (amp == std::string_view::npos) break;
    out += '&';
    query = query.substr(amp + 1);
  }
  return out;
}

std::string store_app_page(std::string_view package_id) { return "market://details?id=" + percent_encode(package_id); }

std::string store_web_page(std::string_view package_id,
                           const std::vector<std::pair<std::string, std::string>>& more) {
  std::string link = std::string(kStoreWebHost) + "/store/apps/details?id=" + percent_encode(package_id);
  for (auto& [key, value] : more) link += "&" + percent_encode(key) + "=" + percent_encode(value);
  return link;
}

// The recipient keeps its '@'; everything else that is not plain is encoded.
std::string mail_link(std::string_view to, std::string_view subject, std::string_view body) {
  std::string recipient;
  size_t at = to.rfind('@');
  if (at == std::string_view::npos) recipient = percent_encode(to);
  else recipient = percent_encode(to.substr(0, at)) + "@" + percent_encode(to.substr(at + 1));
  return "mailto:" + recipient + "?subject=" + percent_encode(subject) + "&body=" + percent_encode(body);
}

std::string more_games_link() { return encode_query_values(ids::MORE_APPS_URL); }

void open(pf::Engine& engine, std::string_view link) { engine.package<pf::PlatformIntents>().open_link(link); }

}  // namespace links

// ---- rating panel ----

void RateUsStarManager::SetColorAlpha(const pf::ObjRef& obj, float alpha) {
  if (!obj) return;
  if (auto* img = obj->get<pf::Image>()) img->set_alpha(alpha);
}

void RateUsStarManager::awake() {
  engine().kept<RateUsStarManager>() = this;
  for (size_t k = 1; k < stars.size(); ++k) SetColorAlpha(stars[k], 0);
  if (buttonWriteUs) buttonWriteUs->set_active(false);
}

// Each opening replays the animation from the first star.
void RateUsStarManager::on_enable() { test(); }

void RateUsStarManager::test() {
  // Without this, a sequence still running would go on painting stars in between the steps of the
  // new one.
  stop_all_sequences();
  start_sequence(opening());
}

// With five stars they fill 0.3 s apart, the last at about 1.2 s. At about 2.5 s the star at index
// 4 is cleared again, leaving four lit. That step paints the star alone, so the buttons stay as
// the last OnClicked set them. With four stars or fewer the second loop does nothing.
pf::Sequence RateUsStarManager::opening() {
  for (size_t k = 0; k < stars.size(); ++k) {
    OnClicked(static_cast<int>(k));
    co_await pf::wait_seconds(0.3);
  }
  co_await pf::wait_seconds(1);
  for (size_t k = 4; k < stars.size(); ++k) {
    SetColorAlpha(stars[k], 0);
    co_await pf::wait_seconds(0.7);
  }
}

void RateUsStarManager::OnClicked(int num) {
  // num counts from zero. The signed cast matters for a negative num, which then clears every star
  // instead of being compared as a huge unsigned number.
  for (size_t k = 0; k < stars.size(); ++k) SetColorAlpha(stars[k], static_cast<int64_t>(k) <= num ? 1.0f : 0.0f);
  // With the default threshold of 2.5, num 1 makes 2 stars and shows the mail button, while num 2
  // makes 3 and shows the store button.
  float count = static_cast<float>(num) + 1;
  if (buttonRateUs) buttonRateUs->set_active(numberOfStarsToAcceptReview <= count);
  if (buttonWriteUs) buttonWriteUs->set_active(count < numberOfStarsToAcceptReview);
}

void RateUsStarManager::Rateus() { links::open(engine(), links::store_app_page(ids::PACKAGE_NAME)); }

void RateUsStarManager::SendEmail() { links::open(engine(), links::mail_link(mailto, subject, body)); }

// ---- share ----

void sharetext::awake() {
  // Both texts are set here, replacing what the fields held before.
  subject = ids::GAME_FULLNAME;
  body = "PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK " + links::store_web_page(ids::PACKAGE_NAME);
}

void sharetext::shareText() { engine().package<pf::PlatformIntents>().share_text(subject, body); }
