// Facts about the running application that game code asks for.
#pragma once

#include <string>

namespace eng {

class Application {
public:
    /// The version of this build ("1.0.0"); tests may substitute another.
    static const std::string& Version();
    static void SetVersion(std::string version);
};

}  // namespace eng
