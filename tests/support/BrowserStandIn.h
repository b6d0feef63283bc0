#pragma once
// A browser stand-in: opens a sign-in page as a player's browser would and
// takes the page's redirect back to the game, without following it.
#include <optional>
#include <string>

namespace engine::test {

// The redirect of the page at `url` (its Location), or none when the page
// did not redirect. Loopback http addresses only.
std::optional<std::string> FollowSignInPage(const std::string& url, std::string* why = nullptr);

}  // namespace engine::test
