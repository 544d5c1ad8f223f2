#pragma once
// Start-up repair of the save: every value the game reads is brought to the nearest sound one before
// any screen reads it, each repair in one log line. The rules per key are in docs/architecture.md.
namespace sixrooms::state {

class SaveRepair {
public:
    // Runs over the store UserData uses; returns the number of repairs.
    static int Run();
};

}  // namespace sixrooms::state
