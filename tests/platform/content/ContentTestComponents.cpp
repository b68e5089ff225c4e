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

RL_REGISTER_COMPONENT(ContentPartOwner)
void ContentPartOwner::describe(TypeBuilder<ContentPartOwner>& t) {
    using O = ContentPartOwner;
    t.field("before", &O::before)
        .field("plainLevel", &O::plain, &ProbePart::level)
        .field("marker", &O::boxed, &ProbePart::marker)
        .field("boxedLevel", &O::boxed, &ProbePart::level)
        .field("plainMarker", &O::plain, &ProbePart::marker)
        .field("after", &O::after);
}

}  // namespace rl::test
