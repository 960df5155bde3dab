/*
 * Runs one input through the level reader as an in-memory asset and returns the first broken
 * promise. The reader must either give data and log no error, or give none and log at least one.
 * The level checker then reads the same text, and its findings are compared with the reader's
 * answer.
 */
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "fuzz/harness/FuzzTargets.h"
#include "fuzz/harness/LoggedLines.h"
#include "fuzz/harness/ShippedContent.h"
#include "game/world/ChunkDataReader.h"
#include "game/world/LevelChecker.h"

namespace fuzz {

Verdict ChunkDocument(std::string_view input) {
    ShippedContent& content = ShippedContent::Get();
    const eng::TextAsset asset("levels/Fuzz", "Fuzz", std::string(input));
    // Capturing starts before the read, since the checks below rely on the errors it logs.
    eng::LogCapture log;
    const std::optional<game::ChunkData> data = game::ChunkDataReader::FromAsset(&asset);
    const LoggedLines lines(log);
    if (!data && lines.Errors() == 0) return "refused without an error";
    if (data && lines.Errors() != 0) return "read, yet an error was logged: " + log.Entries().front().text;
    if (Verdict v = lines.ErrorWithoutMember("levels/Fuzz.json"); !v.empty()) return v;
    if (data && data->Name != "Fuzz") return "the document is not named after its asset: " + data->Name;

    // The level makers' check reads the same text against the catalogue and the ground.
    const auto problems = game::LevelChecker::CheckText(input, content.Catalogue(), content.Environment());
    for (const game::DocumentProblem& problem : problems) {
        if (problem.member.empty() || problem.message.empty())
            return "a level check problem without member or message: " + problem.Describe("levels/Fuzz.json");
    }
    // Checked one way only: the checker may report problems in a document that the reader accepts.
    if (!data && problems.empty()) return "the reader refused it but the level check passed it";
    return {};
}

}  // namespace fuzz
