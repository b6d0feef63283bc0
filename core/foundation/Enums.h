#pragma once
// The game's vocabulary enumerations, all in one include.

#include "core/foundation/TypeResourcesKey.h"
#include "core/foundation/TypeResourcesScenes.h"
#include "core/foundation/TypeResourcesTag.h"
#include "core/foundation/TypeResourcesItem.h"
#include "core/foundation/TypeResourcesItemData.h"
#include "core/foundation/TypeResourcesUIItem.h"
#include "core/foundation/TypeResourcesAudio.h"
#include "core/foundation/TyResourcesEffect.h"
#include "core/foundation/TypeResourcesDescription.h"
#include "core/foundation/TypeResourcesDuty.h"
#include "core/foundation/TypeResourcesSceneDuty.h"
#include "core/foundation/TypeResourcesInputKey.h"
#include "core/foundation/TypeResourcesGift.h"
