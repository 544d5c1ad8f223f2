#include "rooms/picture_only_view.h"

namespace sixrooms::rooms {

const std::vector<std::string>& PictureOnlyController::ClassNames() {
    static const std::vector<std::string> names = {
        "DetailCardCatController", "DetailCardHatController",    "DetailEaselController",
        "DetailMemoController",    "DetailHintPaperController",  "DetailPictureCardController",
        "DetailPieController",     "DetailRabbitDollController"};
    return names;
}

}  // namespace sixrooms::rooms
