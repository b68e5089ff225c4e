#include "actors/ZoneSphereController.h"

#include "platform/scene/GameObject.h"

namespace rl {

RL_REGISTER_COMPONENT(ZoneSphereController)

void ZoneSphereController::describe(TypeBuilder<ZoneSphereController>& t) {
    t.field("scaler", &ZoneSphereController::scaler).field("radius", &ZoneSphereController::radius);
}

float ZoneSphereController::scalerAt(const std::vector<Ref<ZoneSphereController>>& zones, const Vector3& pos) {
    for (const auto& z : zones) {
        const ZoneSphereController* zone = z.get();
        if (zone && Vector3::distance(zone->transform().position(), pos) <= zone->radius) return zone->scaler;
    }
    return 1;
}

}  // namespace rl
