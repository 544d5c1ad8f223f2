#pragma once
// The one kind of failure the baker reports: a readable line naming the file at fault.
#include <stdexcept>
#include <string>

namespace sprite_baker {

// Thrown for anything that must stop the bake; what() is the whole message for the user.
class BakeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace sprite_baker
