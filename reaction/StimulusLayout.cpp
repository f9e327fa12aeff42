#include "StimulusLayout.h"

std::optional<StimulusPlace> complexStimulusPlace(int code, QSize screen)
{
    if (code < 1 || code > 9)
        return std::nullopt;
    const int w = screen.width();
    const int h = screen.height();

    StimulusPlace place;
    switch ((code - 1) % 3) {
    case 0:
        place.x = w / 8;
        place.keySet = KeyGroup::Left;
        break;
    case 1:
        place.x = w / 2;
        place.keySet = KeyGroup::Space;
        break;
    default:
        place.x = (w / 8) * 7;
        place.keySet = KeyGroup::Right;
        break;
    }
    if (code <= 3)
        place.y = (h / 7) * 6;
    else if (code <= 6)
        place.y = h / 2;
    else
        place.y = h / 7;
    return place;
}
