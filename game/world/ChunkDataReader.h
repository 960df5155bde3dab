// Reads chunk documents (JSON text) into ChunkData with the level-object
// converter. A text that is not JSON, or that holds a value of the wrong kind
// anywhere, gives no chunk data; every problem names the member it concerns.
// Documents beyond the caps below are refused before they are read: building
// thousands of objects stalls the level start for seconds, and a text of
// millions of nested brackets would exhaust memory in the parser.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/JsonTextCaps.h"
#include "engine/assets/TextAsset.h"
#include "game/world/ChunkData.h"
#include "game/world/DocumentProblem.h"

namespace game {

class ChunkDataReader {
public:
    /// Size and nesting caps of a chunk document; shipped levels are under 5 KB and 4 levels deep.
    static constexpr eng::JsonTextCaps kTextCaps{.maxBytes = 1u << 20, .maxDepth = 16};
    /// Most entries "LevelObjects" may hold; 2,000 build in well under a second. [Limit: >= 1]
    static constexpr size_t kMaxLevelObjects = 2000;

    /// The document in text, or nullopt with the reasons in problems. Name is left empty.
    static std::optional<ChunkData> Parse(std::string_view text, std::vector<DocumentProblem>& problems);
    /// A document as the game reads it: nullopt for a missing asset; otherwise parsed, each
    /// problem logged as an error "FILE: MEMBER: message", and Name set to the asset's name.
    static std::optional<ChunkData> FromAsset(const eng::TextAsset* asset);
    /// As FromAsset for a document in a file outside the asset folder (a level being made);
    /// Name is the file's stem. nullopt, logged, when the file cannot be read.
    static std::optional<ChunkData> FromFile(const std::string& path);
    /// The whole text of a file, or nullopt when it cannot be read.
    static std::optional<std::string> ReadText(const std::string& path);
};

}  // namespace game
