/*
 * Sets the fade screen's canvas group and the manager's config by handing Reflect a setter that
 * carries a field name and a value, so the name must match the reflected field.
 */
#include "SessionFixture.h"

#include "tests/support/SetField.h"

namespace game {
using eng::test::FieldSetter;
using eng::test::SetField;

void SessionTest::FadeScreenWiring::Apply(FadeScreen& fade) {
    FieldSetter<eng::Ref<eng::CanvasGroup>> set("_fadeCanvasGroup", eng::Ref<eng::CanvasGroup>(group));
    fade.Reflect(set);
}

void SessionTest::ConfigWiring::Apply(GameManager& manager) {
    FieldSetter<eng::AssetRef<GameManagerConfig>> set("Config",
                                                      eng::AssetRef<GameManagerConfig>("test", config));
    manager.Reflect(set);
}

}  // namespace game
