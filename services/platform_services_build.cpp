// Compiles the platform's outside-service sources (platform/services/*.cpp) into the game library until
// the platform library's source list takes that folder; then this file goes.
#include "platform/services/analytics.cpp"     // NOLINT(bugprone-suspicious-include)
#include "platform/services/device.cpp"        // NOLINT(bugprone-suspicious-include)
#include "platform/services/file_picture.cpp"  // NOLINT(bugprone-suspicious-include)
