#include "meta/account/LoginAccount.h"

#include "core/services/GameManager.h"
#include "engine/cloud/CloudServices.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "meta/account/AccountInfor.h"
#include "meta/lobby/LobbyManager.h"

namespace game {
namespace {

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

template <typename T>
std::string FailureOf(const Task<T>& task) {
  return task.IsCanceled() ? std::string("cancelled") : task.Error();
}

}  // namespace

void LoginAccount::Fields(FieldSet& f) {
  f("idNewAuthen", idNewAuthen);
  f("idOldAuthen", idOldAuthen);
  f("IOSApple", IOSApple);
  f("ads", ads);
  f("background", background);
  f("link", link);
  f("loading", loading);
  f("userName", userName);
  f("inputUserName", inputUserName);
  f("userAge", userAge);
  f("account", account);
  f("accountInfor", accountInfor);
  f("panelWarmingAccountExistGG", panelWarmingAccountExistGG);
  f("panelWarmingAccountExistApple", panelWarmingAccountExistApple);
}

void LoginAccount::Methods(MethodSet& m) {
  m("NewPlay", &LoginAccount::NewPlay);
  m("GetUserName", &LoginAccount::GetUserName);
  m("GetAge", &LoginAccount::GetAge);
  m("Anonymous", &LoginAccount::Anonymous);
  m("Google", &LoginAccount::Google);
  m("Apple", &LoginAccount::Apple);
  m("EnterUserName", &LoginAccount::EnterUserName);
  m("EnterAge", &LoginAccount::EnterAge);
  m("EnterAccount", &LoginAccount::EnterAccount);
  m("ActivePanelLoginAccount", &LoginAccount::ActivePanelLoginAccount);
  m("GoogleLink", &LoginAccount::GoogleLink);
  m("AppleLink", &LoginAccount::AppleLink);
  m("LinkAccountExistButtonGG", &LoginAccount::LinkAccountExistButtonGG);
  m("LinkAccountExistButtonApple", &LoginAccount::LinkAccountExistButtonApple);
  m("NoSelect", &LoginAccount::NoSelect);
  m("BackToAccount", &LoginAccount::BackToAccount);
}

void LoginAccount::OnLoaded(LoadContext& ctx) {
  const std::pair<const char*, bool> panels[] = {
      {"ads", bool(ads)},         {"background", bool(background)},   {"link", bool(link)},
      {"loading", bool(loading)}, {"userName", bool(userName)},       {"inputUserName", bool(inputUserName)},
      {"userAge", bool(userAge)}, {"account", bool(account)},         {"accountInfor", bool(accountInfor)},
      {"panelWarmingAccountExistGG", bool(panelWarmingAccountExistGG)},
      {"panelWarmingAccountExistApple", bool(panelWarmingAccountExistApple)},
  };
  for (const auto& [field, set] : panels)
    if (!set) ctx.Error(field, "names no object, so that step of the sign-in cannot show");
}

LobbyManager* LoginAccount::Lobby(const char* operation) const {
  LobbyManager* lobby = LobbyManager::Instance();
  if (!lobby) Log::Error("LoginAccount on '{}': no lobby in this scene; {} skipped", name(), operation);
  return lobby;
}

void LoginAccount::AllowActiveLoading() {
  if (GameManager* hub = GameManager::Instance()) hub->AllowActiveLoading = true;
}

// ---- start ----

void LoginAccount::Awake() {
  Show(link, false);
  Show(background, false);
  for (const Ref<GameObject>& control : IOSApple) Show(control, false);
}

void LoginAccount::Start() {
  LobbyManager* lobby = Lobby("the sign-in's start");
  if (!lobby) return;
  lobby->ActiveSelectAccount(false);
  if (lobby->CheckUserADS()) NewPlay();
  else Show(ads, true);
}

void LoginAccount::NewPlay() {
  Show(ads, false);
  LobbyManager* lobby = Lobby("NewPlay");
  if (!lobby) return;
  lobby->SaveADS();
  if (lobby->CheckUserID()) {
    Show(background, false);
    AllowActiveLoading();
    ContinueLogin();
    return;
  }
  Show(background, true);
}

void LoginAccount::ContinueLogin() {
  LobbyManager* lobby = Lobby("ContinueLogin");
  if (!lobby) return;
  if (!lobby->CheckUserName()) EnterUserName();
  else if (!lobby->CheckUserAge()) EnterAge();
  else EnterAccount();
}

// ---- the profile steps ----

void LoginAccount::EnterUserName() {
  Show(background, false);
  Show(userName, true);
}

void LoginAccount::EnterAge() {
  Show(userName, false);
  Show(userAge, true);
}

void LoginAccount::EnterAccount() {
  AllowActiveLoading();
  Show(userAge, false);
  Show(account, true);
  LobbyManager* lobby = Lobby("EnterAccount");
  if (!lobby) return;
  const PlayerDataInfor& profile = lobby->PlayerInfor();
  if (AccountInfor* panel = accountInfor.get()) panel->Init(profile.avatar, profile.Name, profile.Age);
  lobby->ActiveSelectAccount(true);
}

void LoginAccount::GetUserName() {
  const InputField* field = inputUserName.get();
  if (!field || field->text.empty()) return;
  LobbyManager* lobby = Lobby("GetUserName");
  if (!lobby) return;
  lobby->SaveUserInfor(field->text, std::nullopt, -1);
  EnterAge();
}

void LoginAccount::GetAge(std::string age) {
  LobbyManager* lobby = Lobby("GetAge");
  if (!lobby) return;
  lobby->SaveUserInfor(std::nullopt, std::move(age), -1);
  EnterAccount();
}

// ---- guest ----

void LoginAccount::Anonymous() {
  Show(loading, true);
  Show(background, false);
  StartRoutine(LoginAnonymous());
}

Routine LoginAccount::LoginAnonymous() {
  std::shared_ptr<AuthService> auth = CloudServices::DefaultAuth();
  if (!auth) {
    Log::Warning("LoginAccount: no authentication service is set up");
    BackToChoice("Fault");
    co_return;
  }
  auth->SignOut();
  Task<AuthUser> signIn = co_await auth->SignInAnonymouslyAsync();
  if (!signIn.IsCompletedSuccessfully()) {
    if (signIn.IsFaulted()) Log::Warning("LoginAccount: the guest sign-in failed: {}", signIn.Error());
    BackToChoice(signIn.IsCanceled() ? "Cancel" : "Fault");
    co_return;
  }
  LobbyManager* lobby = Lobby("the guest sign-in");
  if (!lobby) co_return;
  KeepUser(signIn.Result());
  lobby->ResetLoad();
  Show(background, false);
  Show(loading, false);
  AllowActiveLoading();
  lobby->SaveUserInfor(std::nullopt, std::nullopt, kAvatarGuest);
  EnterUserName();  // a new guest always names itself, whatever the profile holds
}

void LoginAccount::KeepUser(const AuthUser& user) {
  LobbyManager* lobby = Lobby("storing the user");
  if (!lobby) return;
  lobby->SaveUserID(user.UserId);
  lobby->SaveUserIP();
}

void LoginAccount::BackToChoice(const char* why) {
  Show(background, true);
  Show(loading, false);
  Log::Warning("{}", why);
}

void LoginAccount::OutAccount() {
  if (std::shared_ptr<AuthService> auth = CloudServices::DefaultAuth()) auth->SignOut();
}

// ---- providers ----

void LoginAccount::Google() {
  Log::Warning("LoginAccount: Google sign-in is not in this build yet");
  BackToChoice("Fault");
}

void LoginAccount::Apple() {
  Log::Warning("LoginAccount: Apple sign-in is not in this build yet");
  BackToChoice("Fault");
}

// ---- the account link ----

void LoginAccount::GoogleLink() { Log::Warning("LoginAccount: Google link is not in this build yet"); }
void LoginAccount::AppleLink() { Log::Warning("LoginAccount: Apple link is not in this build yet"); }
void LoginAccount::LinkAccountExistButtonGG() {}
void LoginAccount::LinkAccountExistButtonApple() {}

void LoginAccount::BackToAccount() {
  Show(link, false);
  ContinueLogin();
}

void LoginAccount::ActivePanelLoginAccount() {
  Show(account, false);
  Show(link, true);
}

void LoginAccount::NoSelect() {
  Show(panelWarmingAccountExistGG, false);
  Show(panelWarmingAccountExistApple, false);
  Show(link, true);
  if (GameManager* hub = GameManager::Instance()) hub->ActiveLoading(true);
}

}  // namespace game
