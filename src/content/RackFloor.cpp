#include "content/RackFloor.h"

#include "content/ModelKit.h"
#include "host/GameObject.h"

namespace mm::content {

void RackFloor::Build(GameObject* plot) {
    ModelKit::Group(SpawnPointName, plot, SpawnPoint);
    ModelKit::Group(FruitPlaceName, plot, FruitPlace);
    ModelKit::Group(DryPlaceName, plot, DryPlace);
}

}  // namespace mm::content
