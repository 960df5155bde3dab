/*
 * Fills the TypeRegistry with text names for the tween enums, for the TweenAnimation component and
 * for five of its methods. Everything happens in one function that keeps no state of its own and
 * must be called before anything looks these names up. The strings are written by hand next to the
 * C++ symbols, so the two can drift apart without a build error.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAnimation.h"

namespace eng {

void RegisterTweenTypes() {
    // Unset and Linear come first, then ten curve families with an In, Out and InOut form each, 32
    // pairs in all. A new enumerator has no name in the registry until a pair is added here.
    TypeRegistry::Enum<Ease>("Ease", {{"Unset", Ease::Unset},           {"Linear", Ease::Linear},
                                      {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
                                      {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},
                                      {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
                                      {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
                                      {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},
                                      {"OutQuart", Ease::OutQuart},     {"InOutQuart", Ease::InOutQuart},
                                      {"InQuint", Ease::InQuint},       {"OutQuint", Ease::OutQuint},
                                      {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},
                                      {"OutExpo", Ease::OutExpo},       {"InOutExpo", Ease::InOutExpo},
                                      {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},
                                      {"InOutCirc", Ease::InOutCirc},   {"InElastic", Ease::InElastic},
                                      {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
                                      {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
                                      {"InOutBack", Ease::InOutBack},   {"InBounce", Ease::InBounce},
                                      {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce}});
    // LoopType is declared in TweenCore.h, which is not included by name here, so this line
    // depends on one of the headers above bringing it in.
    TypeRegistry::Enum<LoopType>("LoopType", {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}});
    TypeRegistry::Enum<TweenAnimationType>("TweenAnimationType",
                                           {{"LocalMove", TweenAnimationType::LocalMove},
                                            {"Move", TweenAnimationType::Move},
                                            {"LocalRotate", TweenAnimationType::LocalRotate},
                                            {"Scale", TweenAnimationType::Scale},
                                            {"PunchPosition", TweenAnimationType::PunchPosition},
                                            {"PunchRotation", TweenAnimationType::PunchRotation},
                                            {"PunchScale", TweenAnimationType::PunchScale}});
    TypeRegistry::Component<TweenAnimation>("TweenAnimation");
    // The member pointer is checked by the compiler but the string is not: renaming a method
    // breaks the build here, while its registered name stays the same until edited.
    TypeRegistry::Method<TweenAnimation>("Play", &TweenAnimation::Play);
    TypeRegistry::Method<TweenAnimation>("Pause", &TweenAnimation::Pause);
    TypeRegistry::Method<TweenAnimation>("Restart", &TweenAnimation::Restart);
    TypeRegistry::Method<TweenAnimation>("Rewind", &TweenAnimation::Rewind);
    TypeRegistry::Method<TweenAnimation>("Complete", &TweenAnimation::Complete);
}

}  // namespace eng
