#include "services/ad_controller.h"

namespace sixrooms::services {
bool AdController::watchMovie = false;
}
