#include "meta/RegisterMetaTypes.h"

#include "engine/data/TypeRegistry.h"
#include "meta/account/AccountInfor.h"
#include "meta/account/CheckDeviceLogin.h"
#include "meta/account/LoginAccount.h"
#include "meta/lobby/LobbyManager.h"
#include "meta/lobby/UIClearData.h"
#include "meta/panels/ButtonImageControl.h"
#include "meta/panels/ButtonScaleEffect.h"
#include "meta/panels/ImageController.h"

namespace game {

void RegisterMetaTypes() {
  auto& types = engine::TypeRegistry::Instance();
  types.Register<LobbyManager>("LobbyManager");
  types.Register<UIClearData>("UIClearData");
  types.Register<LoginAccount>("LoginAccount");
  types.Register<AccountInfor>("AccountInfor");
  types.Register<CheckDeviceLogin>("CheckDeviceLogin");
  types.Register<ButtonScaleEffect>("ButtonScaleEffect");
  types.Register<ButtonImageControl>("ButtonImageControl");
  types.Register<ImageController>("ImageController");
}

}  // namespace game
