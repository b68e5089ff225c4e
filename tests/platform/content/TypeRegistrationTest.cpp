#include <gtest/gtest.h>

#include "ContentTestComponents.h"
#include "platform/content/TypeInfo.h"

namespace rl::test {
namespace {

// ContentProbe has a Ref<ContentProbe> field, described while its own type is still registering; getting this far
// at all means start-up survived that.
TEST(ComponentRegistration, AFieldMayReferToItsOwnClass) {
    const FieldInfo* peer = ContentProbe::staticType().findField("peer");
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->typeName, "ContentProbe reference");
    EXPECT_EQ(TypeRegistry::instance().find("ContentProbe"), &ContentProbe::staticType());
    EXPECT_TRUE(ContentProbeChild::staticType().isA(ContentProbe::staticType()));
    EXPECT_NE(ContentProbeChild::staticType().findField("peer"), nullptr);  // inherited
}

}  // namespace
}  // namespace rl::test
