#include "engine/input/InputTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace eng {

void RegisterInputTypes() {
    TypeRegistry::Enum<Key>("Key", {{"Escape", Key::Escape},
                                    {"F1", Key::F1},
                                    {"F12", Key::F12},
                                    {"Space", Key::Space},
                                    {"Return", Key::Return},
                                    {"Left", Key::Left},
                                    {"Right", Key::Right},
                                    {"Up", Key::Up},
                                    {"Down", Key::Down},
                                    {"W", Key::W},
                                    {"A", Key::A},
                                    {"S", Key::S},
                                    {"D", Key::D}});
    TypeRegistry::Enum<TouchPhase>("TouchPhase", {{"Began", TouchPhase::Began},
                                                  {"Moved", TouchPhase::Moved},
                                                  {"Stationary", TouchPhase::Stationary},
                                                  {"Ended", TouchPhase::Ended},
                                                  {"Canceled", TouchPhase::Canceled}});
}

}  // namespace eng
