#include "ContentTestComponents.h"

namespace rl::test {

int& ContentProbe::awakes() {
    static int n = 0;
    return n;
}

int& ContentProbe::enables() {
    static int n = 0;
    return n;
}

RL_REGISTER_COMPONENT(ContentProbe)
void ContentProbe::describe(TypeBuilder<ContentProbe>& t) {
    t.field("count", &ContentProbe::count)
        .field("speed", &ContentProbe::speed)
        .field("label", &ContentProbe::label)
        .field("flag", &ContentProbe::flag)
        .field("offset", &ContentProbe::offset)
        .field("tint", &ContentProbe::tint)
        .field("mode", &ContentProbe::mode)
        .field("target", &ContentProbe::target)
        .field("peer", &ContentProbe::peer)
        .field("targets", &ContentProbe::targets)
        .field("waypoints", &ContentProbe::waypoints);
}

RL_REGISTER_COMPONENT(ContentProbeChild)
void ContentProbeChild::describe(TypeBuilder<ContentProbeChild>& t) {
    t.field("extra", &ContentProbeChild::extra);
}

RL_REGISTER_COMPONENT(ContentOther)
void ContentOther::describe(TypeBuilder<ContentOther>& t) {
    t.field("value", &ContentOther::value).field("probe", &ContentOther::probe);
}

}  // namespace rl::test
