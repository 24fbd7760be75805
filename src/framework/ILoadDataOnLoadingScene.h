#pragma once
// The loading contract is owned by the platform layer, so that the remote configuration (a platform manager)
// can take part in the ordered loading without reaching up; the framework's managers include it from here.

#include "platform/ILoadDataOnLoadingScene.h"
