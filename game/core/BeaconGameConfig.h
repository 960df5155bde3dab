// The switches and prices that come from the publisher's remote configuration.
// A new object holds the built-in defaults; the field names are the remote
// keys. Integers used as switches mean "on" when greater than 0; lists are
// comma-separated decimal integers.
#pragma once

#include <string>

#include "engine/core/Fields.h"

namespace eng {
class RemoteConfig;
}

namespace game {

struct BeaconGameConfig {
    int ads_interstitial_stagefailed_enabled = 1;
    int ads_interstitial_stagewin_enabled = 1;
    int ads_interstitial_result_enabled = 1;
    std::string ads_interstitials_stages_enable = "1,1,1,1";
    int ads_rateus_on_level = 1;
    int ads_skinoffer_enabled = 1;
    int game_blood_enabled = 1;
    int game_settings_preset_id = 0;
    int game_soft_per_world = 500;
    std::string game_soft_portions = "26, 51, 131";
    int camera_action_enabled = 0;
    int shop_enabled = 0;
    int shop_soft_for_ads_amount = 300;
    std::string shop_unlock_prices = "500, 1000, 2000, 5000, 10000";

    /// The configuration the publisher supplied (the defaults until it has).
    static const BeaconGameConfig& Current();
    static void SetCurrent(const BeaconGameConfig& config);
    /// Registers every key's default with the remote configuration, then reads
    /// the current values back (overrides of the wrong kind keep the default).
    static BeaconGameConfig FromRemote(eng::RemoteConfig& remote);

    void Reflect(eng::Fields& f) {
        f("ads_interstitial_stagefailed_enabled", ads_interstitial_stagefailed_enabled);
        f("ads_interstitial_stagewin_enabled", ads_interstitial_stagewin_enabled);
        f("ads_interstitial_result_enabled", ads_interstitial_result_enabled);
        f("ads_interstitials_stages_enable", ads_interstitials_stages_enable);
        f("ads_rateus_on_level", ads_rateus_on_level);
        f("ads_skinoffer_enabled", ads_skinoffer_enabled);
        f("game_blood_enabled", game_blood_enabled);
        f("game_settings_preset_id", game_settings_preset_id);
        f("game_soft_per_world", game_soft_per_world);
        f("game_soft_portions", game_soft_portions);
        f("camera_action_enabled", camera_action_enabled);
        f("shop_enabled", shop_enabled);
        f("shop_soft_for_ads_amount", shop_soft_for_ads_amount);
        f("shop_unlock_prices", shop_unlock_prices);
    }
};

}  // namespace game
