#pragma once
// The lobby's account panel: the avatar of the kind of account, the name,
// the age and the profile's id, and four actions, each behind its own
// confirmation: link a guest to Google or Apple, open the support page, log
// out, delete the account. Logging out and deleting both end in `Empty`.
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {
using namespace engine;

class LoginAccount;

class AccountInfor : public Behaviour {
 public:
  std::vector<Ref<Sprite>> avatarsSprite;  // by the profile's avatar: 0 guest, 1 Google, 2 Apple
  Ref<UiImage> avatar;                     // on the account button
  Ref<UiImage> avatarPanel;                // on the panel
  Ref<Text> userName;
  Ref<Text> userAge;
  Ref<Text> userID;              // the profile's id, not the authentication user id
  Ref<GameObject> objectAvatar;  // the account button
  Ref<GameObject> objectPanel;
  Ref<GameObject> login;  // the link button, for guests only
  Ref<LoginAccount> loginAccount;
  Ref<GameObject> panelLogout;
  Ref<GameObject> panelLogin;
  Ref<GameObject> panelDelete;
  Ref<GameObject> panelSupport;

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;

  void Init(int index, const std::string& name, const std::string& age);
  void ActivePanel();
  void WarningLogout();
  void WarningLogin();
  void WarningDelete();
  void WarningSupport();
  void GetLink();
  void Support();
  void Logout();
  void DeleteAccount();

 private:
  // Between the panel and one confirmation.
  void Warning(const Ref<GameObject>& confirmation);
  Routine LogoutGuest();
  Routine Delete();
  // Behind the overlay: removes the cloud save and the local one, then the
  // authentication user. Sets removed_ once the save is gone; a failure
  // before that takes the overlay down.
  Routine RemoveAccount();
  bool removed_ = false;
  // Signs out and leaves for `Empty` at once.
  void SignOutAndLeave();
};

}  // namespace game
