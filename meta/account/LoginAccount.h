#pragma once
// The lobby's sign-in: the first-run notice, the choice of account (guest,
// Google, Apple), the two profile steps (name, then age) and the hand-over
// to the account panel; and the link of a guest account to Google or Apple.
// It signs in with the authentication service, stores the user id, names
// this device in the account's cloud node, restores a provider account's
// cloud save and records the kind of account in the profile's avatar.
//
// Every failed or cancelled sign-in returns to the choice (or, for a link,
// to the link panel) with "Cancel" or "Fault" in the log and nothing stored.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/cloud/AppleSignInManager.h"
#include "engine/cloud/AuthService.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/InputField.h"

namespace game {
using namespace engine;

class AccountInfor;
class LobbyManager;

class LoginAccount : public Behaviour {
 public:
  static constexpr int kAvatarGuest = 0, kAvatarGoogle = 1, kAvatarApple = 2;

  std::string idNewAuthen;  // the provider account's user id while a link warning is shown
  std::string idOldAuthen;  // the guest's user id while a link warning is shown
  std::vector<Ref<GameObject>> IOSApple;  // the Apple sign-in and link controls
  Ref<GameObject> ads;                    // the first-run notice
  Ref<GameObject> background;             // the choice of account
  Ref<GameObject> link;                   // the link panel
  Ref<GameObject> loading;                // shown while signing in
  Ref<GameObject> userName;               // the name panel
  Ref<InputField> inputUserName;
  Ref<GameObject> userAge;  // the age panel
  Ref<GameObject> account;  // the account panel's container
  Ref<AccountInfor> accountInfor;
  Ref<GameObject> panelWarmingAccountExistGG;     // the Google account already has a save
  Ref<GameObject> panelWarmingAccountExistApple;  // the Apple account already has a save

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;

  void Awake() override;
  void Start() override;
  // Hands the Apple answers that have arrived to their attempts.
  void Update() override;

  // ---- sign-in, bound to the lobby's controls ----
  void NewPlay();
  void GetUserName();
  void GetAge(std::string age);  // stored as given
  void Anonymous();
  void Google();
  void Apple();
  void EnterUserName();
  void EnterAge();
  void EnterAccount();

  // ---- the account link ----
  void ActivePanelLoginAccount();
  void GoogleLink();
  void AppleLink();
  void LinkAccountExistButtonGG();
  void LinkAccountExistButtonApple();
  void LinkAccountExistGG(bool checkA, std::string oldID, std::string newID);
  void LinkAccountExistApple(bool checkA, std::string oldID, std::string newID);
  void NoSelect();
  // The link panel's back: the account panel again, nothing changed.
  void BackToAccount();

 private:
  void ContinueLogin();
  void OutAccount();
  Routine LoginAnonymous();
  Routine CreateGG();
  // Waits for the Google bridge's outcome; `success` only for Success.
  Routine WaitGoogle(bool& success);
  void LoginApple();
  // A provider's credential: sign out, sign in with it, and the continuation.
  Routine SignInWithProvider(AuthCredential credential, int avatar);
  Routine FinishProviderSignIn(Task<AuthUser> signIn, int avatar);
  // The platform's Apple sign-in, made on first need; none on the desktop.
  AppleSignInManager* AppleManager();
  void ShowAppleControls();

  // ---- the link: the guest's session is kept aside until the provider
  // account has taken the save over, and put back on the roads that keep
  // the guest ----
  Routine LinkGoogle();
  Routine LinkAppleNextFrame();
  void LinkApple();
  Routine LinkWith(AuthCredential credential, int avatar);
  Routine FinishLink(bool checkA, std::string oldID, std::string newID, int avatar);
  // Back to the link panel with the guest as it was.
  void BackToLink(const char* why);
  void KeepGuestAside();
  void RestoreGuest();
  Ref<GameObject>& WarningFor(int avatar);
  // Back to the choice after a failed or cancelled sign-in.
  void BackToChoice(const char* why);
  // The step after any successful sign-in: the user id and this device.
  void KeepUser(const AuthUser& user);
  LobbyManager* Lobby(const char* operation) const;
  void AllowActiveLoading();

  std::unique_ptr<AppleSignInManager> appleManager_;
  bool appleChecked_ = false;  // whether the platform was asked for Apple sign-in
  int linkAvatar_ = kAvatarGoogle;  // the provider of the warning shown
  std::shared_ptr<const AuthService::SavedSession> guestSession_;
};

}  // namespace game
