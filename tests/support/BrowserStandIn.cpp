#include "tests/support/BrowserStandIn.h"

#include <httplib.h>

namespace engine::test {

std::optional<std::string> FollowSignInPage(const std::string& url, std::string* why) {
  auto fail = [&](std::string text) -> std::optional<std::string> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  const std::string prefix = "http://127.0.0.1:";
  if (!url.starts_with(prefix)) return fail("not a loopback page");
  const auto pathAt = url.find('/', prefix.size());
  httplib::Client client(url.substr(0, pathAt));
  client.set_follow_location(false);
  auto answer = client.Get(pathAt == std::string::npos ? "/" : url.substr(pathAt));
  if (!answer) return fail("the page did not answer");
  if (answer->status / 100 != 3 || !answer->has_header("Location"))
    return fail("the page answered " + std::to_string(answer->status) + " without a redirect");
  return answer->get_header_value("Location");
}

}  // namespace engine::test
