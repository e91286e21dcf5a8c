// Creating classes by name through the registry.

#include "DynObject.h"

#include "scene/Layer.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

namespace {

class ProbeLayer : public stage::Layer, public DynObject {
    DYN_DECLARE_CLASS(ProbeLayer)
    static ProbeLayer* create() { return stage::makeAutoreleased<ProbeLayer>(); }
};
DYN_REGISTER_CLASS(ProbeLayer);

// Two classes that claim one name: the one registered first is the one made.
class FirstTwin : public stage::Layer, public DynObject {
public:
    static DynObject* createObject() { return stage::makeAutoreleased<FirstTwin>(); }
    inline static const DynClassInfo info{"Twin", &FirstTwin::createObject};
};
class SecondTwin : public stage::Layer, public DynObject {
public:
    static DynObject* createObject() { return stage::makeAutoreleased<SecondTwin>(); }
    inline static const DynClassInfo info{"Twin", &SecondTwin::createObject};
};

TEST(DynObject, CreatesRegisteredClassesByTheirOwnName)
{
    stage::testkit::HeadlessStage stage;
    DynObject* object = DynObject::createDynObject("ProbeLayer");
    auto* layer = dynamic_cast<ProbeLayer*>(object);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getClassInfo()->getClassName(), "ProbeLayer");
    EXPECT_EQ(layer->getClassInfo(), &ProbeLayer::_classInfo);
    // Handed to the autorelease pool like any create().
    EXPECT_TRUE(stage::AutoreleasePool::current().contains(layer));
}

TEST(DynObject, UnknownNamesAndClassesWithoutCreatorGiveNull)
{
    EXPECT_EQ(DynObject::createDynObject("NoSuchLayer"), nullptr);
    EXPECT_EQ(DynObject::createDynObject(""), nullptr);
    EXPECT_EQ(DynObject::createDynObject("DynObject"), nullptr);
}

TEST(DynObject, TheFirstRegistrationOfANameWins)
{
    stage::testkit::HeadlessStage stage;
    // Both entries registered themselves at load, in the order they are defined.
    DynObject::Register(SecondTwin::info);
    DynObject* object = DynObject::createDynObject("Twin");
    EXPECT_NE(dynamic_cast<FirstTwin*>(object), nullptr);
    EXPECT_EQ(dynamic_cast<SecondTwin*>(object), nullptr);
}

}  // namespace
