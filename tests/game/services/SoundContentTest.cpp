// The authored content names only sounds that exist: every clip name in the scenes and templates
// (sound components, the result jingles, the click) is in the sound configuration, and every clip
// there is a sound file, so a typo is caught here rather than heard as silence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

const std::filesystem::path kAssets = PATHSTRIKE_ASSETS_DIR;

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

void CollectClipNames(const nlohmann::json& node, const std::string& file,
                      std::set<std::pair<std::string, std::string>>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            if ((key == "_clipName" || key == "_winSound" || key == "_loseSound" || key == "ButtonClick") &&
                it->is_string())
                out.emplace(it->get<std::string>(), file);
            CollectClipNames(*it, file, out);
        }
    } else if (node.is_array()) {
        for (const auto& item : node)
            CollectClipNames(item, file, out);
    }
}

TEST(SoundContent, EveryAuthoredClipNameIsAConfiguredSoundFile) {
    const nlohmann::json config = ReadJson(kAssets / "configs" / "SoundConfig.json");
    ASSERT_TRUE(config.is_object());
    std::set<std::string> configured;
    for (const auto& ref : config.at("AudioClips")) {
        const std::string id = ref.get<std::string>().substr(std::string("asset:").size());
        EXPECT_TRUE(std::filesystem::exists(kAssets / (id + ".json"))) << id;
        configured.insert(std::filesystem::path(id).filename().string());
    }
    std::set<std::pair<std::string, std::string>> used;
    CollectClipNames(config, "configs/SoundConfig.json", used);
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets / folder)) {
            if (entry.path().extension() != ".json") continue;
            CollectClipNames(ReadJson(entry.path()), entry.path().string(), used);
        }
    }
    EXPECT_GE(used.size(), 5u) << "click, jingles and both pieces of music are authored";
    for (const auto& [name, file] : used)
        EXPECT_TRUE(configured.contains(name))
            << file << " names '" << name << "', which no configured clip is";
}

}  // namespace
