#include "actors/ShowHealthAndDamage.h"

namespace rl {

RL_REGISTER_COMPONENT(ShowHealthAndDamage)

void ShowHealthAndDamage::describe(TypeBuilder<ShowHealthAndDamage>& t) {
    t.field("showDamageAnim", &ShowHealthAndDamage::showDamageAnim)
        .field("damageScaler", &ShowHealthAndDamage::damageScaler);
}

}  // namespace rl
