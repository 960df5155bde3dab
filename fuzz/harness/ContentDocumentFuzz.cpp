/*
 * Parses the input once and sends the result down one of three paths: a parse failure, a
 * configuration, or an object tree. Each path requires a refusal to come with a logged error and
 * checks how the error lines begin.
 */
#include <memory>

#include "engine/assets/ObjectBuilder.h"
#include "engine/core/Log.h"
#include "fuzz/harness/FuzzTargets.h"
#include "fuzz/harness/LoggedLines.h"
#include "fuzz/harness/ShippedContent.h"

namespace fuzz {

Verdict ContentDocument(std::string_view input) {
    eng::AssetDatabase& assets = ShippedContent::Get().Assets();
    eng::LogCapture log;
    const LoggedLines lines(log);
    const std::optional<nlohmann::json> document =
        eng::AssetDatabase::ParseDocument(input, "templates/Fuzz.json");
    if (!document) {
        // Exactly one error is expected: silence and repeated reports both fail.
        if (lines.Errors() != 1)
            return "a document that does not parse gave " + std::to_string(lines.Errors()) + " errors";
        return lines.ErrorNotStartingWith("templates/Fuzz.json: ");
    }
    // The mere presence of the key decides, whatever its value; arrays and plain values go to the
    // builder.
    if (document->is_object() && document->contains("type")) {
        const eng::TypeInfo* info = nullptr;
        const std::shared_ptr<void> config = assets.ReadConfig(*document, "configs/Fuzz.json", info);
        if (!config && lines.Errors() == 0) return "a configuration refused without an error";
        return lines.ErrorWithoutMember("configs/Fuzz.json");
    }
    eng::ObjectBuilder builder(assets, "templates/Fuzz.json", *document, "", "Fuzz");
    const std::unique_ptr<eng::GameObject> prototype = builder.CreateDetached();
    if (prototype) builder.ApplyFields();
    if (!prototype && lines.Errors() == 0) return "a template refused without an error";
    // The log may hold more errors than the builder counted, but not fewer.
    if (builder.Errors() > lines.Errors()) return "the builder counted errors it did not log";
    return lines.ErrorNotStartingWith("templates/Fuzz.json: ");
}

}  // namespace fuzz
