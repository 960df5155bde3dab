/*
 * Turns the JSON text of a level into ChunkData, all or nothing. FromAsset and FromFile both
 * obtain the text, hand it to Parse, log the problems it collected and then set Name from the
 * asset or the file. Parse stops at once only when the text as a whole is unusable; after that it
 * reads member after member and gathers the problems, so one run shows a level maker several
 * mistakes. No state is kept between calls.
 */
#include "game/world/ChunkDataReader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "game/world/DocumentValues.h"
#include "game/world/LevelObjectDataConverter.h"

namespace game {
namespace {

using V = DocumentValues;

void LogProblems(const std::string& file, const std::vector<DocumentProblem>& problems) {
    for (const DocumentProblem& problem : problems)
        eng::Log::Error(problem.Describe(file));
}

}  // namespace

std::optional<ChunkData> ChunkDataReader::Parse(std::string_view text,
                                                std::vector<DocumentProblem>& problems) {
    // The caps come before the parser, since the parser would already have paid for an oversized
    // or deeply nested text.
    if (const std::optional<std::string> overCap = kTextCaps.Check(text)) {
        problems.push_back({"(document)", *overCap});
        return std::nullopt;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // The reader's own words say where the text breaks: "parse error at line 3, column 1: ...".
        std::string where = error.what();
        // The library puts its own exception tag in front of these words; cutting at "parse error"
        // keeps only the part useful to a level maker.
        const auto at = where.find("parse error");
        where = at == std::string::npos ? std::string() : ": " + where.substr(at);
        problems.push_back({"(document)", "not JSON" + where});
        return std::nullopt;
    }
    if (!document.is_object()) {
        V::WrongKind("(document)", "an object", document, problems);
        return std::nullopt;
    }
    ChunkData data;
    // The caller's list may already hold problems, so only those added from here on refuse the
    // document.
    const size_t before = problems.size();
    // Starts from the default because ReadInt also returns true for a missing member; the cast
    // below then gives Kill back.
    int32_t goalType = static_cast<int32_t>(data.GoalType);
    V::ReadVec2(document, "Size", "", data.Size, problems);
    V::ReadVec3(document, "StartPos", "", data.StartPos, problems);
    if (V::ReadInt(document, "GoalType", "", goalType, problems))
        data.GoalType = static_cast<GoalTypes>(goalType);
    V::ReadBool(document, "UseObjectNames", "", data.UseObjectNames, problems);
    V::ReadFloat(document, "StageStartDur", "", data.StageStartDur, problems);
    V::ReadStringList(document, "Tags", "", data.Tags, problems);
    V::ReadString(document, "Name", "", data.Name, problems);
    // A missing or null list is no problem and leaves the chunk without level objects.
    if (const nlohmann::json* list = V::Member(document, "LevelObjects")) {
        if (!list->is_array()) {
            V::WrongKind("LevelObjects", "an array", *list, problems);
        } else if (list->size() > kMaxLevelObjects) {
            problems.push_back({"LevelObjects", "holds " + std::to_string(list->size()) +
                                                    " entries, over the cap of " +
                                                    std::to_string(kMaxLevelObjects) + " level objects"});
        } else {
            for (size_t i = 0; i < list->size(); ++i) {
                // The path carries the index, so problems in the third entry are reported under
                // "LevelObjects[2]".
                auto entry = LevelObjectDataConverter::Read((*list)[i], V::At("LevelObjects", i), problems);
                if (entry) data.LevelObjects.push_back(std::move(entry));
            }
        }
    }
    if (problems.size() != before) return std::nullopt;
    return data;
}

std::optional<ChunkData> ChunkDataReader::FromAsset(const eng::TextAsset* asset) {
    if (!asset) return std::nullopt;
    std::vector<DocumentProblem> problems;
    std::optional<ChunkData> data = Parse(asset->Text(), problems);
    // The id names the file well enough for people who make levels: "levels/Level_3".
    LogProblems(asset->Id() + ".json", problems);
    // Replaces whatever "Name" the document itself held.
    if (data) data->Name = asset->Name();
    return data;
}

std::optional<std::string> ChunkDataReader::ReadText(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk. An empty file gives an empty string, not
    // nullopt, and is left for Parse to refuse.
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::optional<ChunkData> ChunkDataReader::FromFile(const std::string& path) {
    // Refused before reading, so a huge file given by mistake costs nothing.
    std::error_code sizeError;
    const uintmax_t bytes = std::filesystem::file_size(path, sizeError);
    // On failure file_size returns the largest uintmax_t, so without the sizeError test a missing
    // file would be reported as over the cap instead of as unreadable.
    if (!sizeError && bytes > kTextCaps.maxBytes) {
        eng::Log::Error(path + ": (document): is " + std::to_string(bytes) + " bytes, over the cap of " +
                        std::to_string(kTextCaps.maxBytes) + " bytes");
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadText(path);
    if (!text) {
        eng::Log::Error(path + ": (document): cannot be read");
        return std::nullopt;
    }
    std::vector<DocumentProblem> problems;
    std::optional<ChunkData> data = Parse(*text, problems);
    LogProblems(path, problems);
    if (data) data->Name = std::filesystem::path(path).stem().string();
    return data;
}

}  // namespace game
