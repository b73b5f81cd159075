// The platform's ways out of the game: the share sheet (the send action with a plain text,
// the player picks the receiving app) and links to the store app, the mail composer and the
// web. The simulated implementation records a `share SUBJECT: BODY` event for the share sheet
// and hands links to the application's opener, which records `url TEXT` and opens only
// allow-listed schemes.
#pragma once

#include <memory>
#include <string_view>

#include "platform/standins/packages.h"

namespace pf {

class PlatformIntents : public StandIn {
 public:
  // The simulated intents, as the desktop and the driver run them.
  static std::unique_ptr<PlatformIntents> make(Engine& engine);

  virtual void share_text(std::string_view subject, std::string_view body) = 0;
  // A "market:", "mailto:" or web link.
  virtual void open_link(std::string_view url) = 0;
};

}  // namespace pf
