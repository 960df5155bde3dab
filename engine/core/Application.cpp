/*
 * Keeps the version and identity in function-local statics, built on first use, so either can be
 * read during static initialisation. Setters assign in place, so references handed out earlier see
 * the new value.
 */
#include "engine/core/Application.h"

#include <utility>

namespace eng {
namespace {

std::string& VersionCell() {
    static std::string version = ENG_APP_VERSION;
    return version;
}

ApplicationIdentity& IdentityCell() {
    static ApplicationIdentity identity;
    return identity;
}

}  // namespace

const std::string& Application::Version() {
    return VersionCell();
}

void Application::SetVersion(std::string version) {
    VersionCell() = std::move(version);
}

const ApplicationIdentity& Application::Identity() {
    return IdentityCell();
}

void Application::SetIdentity(ApplicationIdentity identity) {
    IdentityCell() = std::move(identity);
}

}  // namespace eng
