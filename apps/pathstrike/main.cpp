#include "apps/pathstrike/AppOptions.h"
#include "apps/pathstrike/PathstrikeApp.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    if (const auto exitCode = app::ParseOptions(argc, argv, options)) return *exitCode;
    return app::PathstrikeApp(std::move(options)).Run();
}
