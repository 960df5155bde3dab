#include "SessionFixture.h"

#include <cstring>

#include "engine/core/Fields.h"

namespace game {
namespace {

// Sets one named field of an object through its Reflect list.
template <class T>
class SetField final : public eng::Fields {
public:
    SetField(const char* name, T value) : _name(name), _value(std::move(value)) {}
    void Visit(const char* name, void* field, const eng::FieldType& type) override {
        if (std::strcmp(name, _name) == 0 && type.type && *type.type == typeid(T))
            *static_cast<T*>(field) = _value;
    }

private:
    const char* _name;
    T _value;
};

}  // namespace

void SessionTest::FadeScreenWiring::Apply(FadeScreen& fade) {
    SetField<eng::Ref<eng::CanvasGroup>> set("_fadeCanvasGroup", eng::Ref<eng::CanvasGroup>(group));
    fade.Reflect(set);
}

void SessionTest::ConfigWiring::Apply(GameManager& manager) {
    SetField<eng::AssetRef<GameManagerConfig>> set("Config",
                                                   eng::AssetRef<GameManagerConfig>("test", config));
    manager.Reflect(set);
}

}  // namespace game
