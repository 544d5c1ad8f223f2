#include "screens/screens_catalog.h"

namespace sixrooms::screens {
// The title, story and review screens register their behaviours here as they arrive.
void RegisterScreenBehaviours() {}
}  // namespace sixrooms::screens
