#include "engine/core/Application.h"

namespace eng {
namespace {
std::string& VersionCell() {
    static std::string version = PATHSTRIKE_VERSION;
    return version;
}
}  // namespace

const std::string& Application::Version() {
    return VersionCell();
}
void Application::SetVersion(std::string version) {
    VersionCell() = std::move(version);
}

}  // namespace eng
