/*
 * Finds a visual in the X server's setup data and turns colours into raw pixel values for it. of()
 * copies the channel masks and the depth, and pixelOf() scales red, green and blue into those
 * masks. A depth still at 0 links the two: it means no visual matched, and pixelOf() then returns
 * nothing.
 */
#include "x11/PixelFormat.h"

#include <QColor>
#include <bit>
#include <xcb/xcb.h>

namespace {

// An 8-bit colour channel spread over the bits of `mask`.
quint32 channel(int value, quint32 mask)
{
    if (mask == 0)
        return 0;
    const int bits = std::popcount(mask);
    const quint32 top = (1u << bits) - 1;
    // Adding 127 rounds to the nearest step. For mask 0xF800 (5 bits, top 31, shift 11) the value
    // 128 gives (3968 + 127) / 255 = 16, shifted to 0x8000.
    return ((quint32(value) * top + 127) / 255) << std::countr_zero(mask);
}

} // namespace

PixelFormat PixelFormat::of(xcb_connection_t* connection, quint32 visual)
{
    PixelFormat format;
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem;
         xcb_screen_next(&screen)) {
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
             xcb_depth_next(&depth)) {
            for (auto type = xcb_depth_visuals_iterator(depth.data); type.rem;
                 xcb_visualtype_next(&type)) {
                if (type.data->visual_id != visual
                    || type.data->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
                    continue;
                format.redMask = type.data->red_mask;
                format.greenMask = type.data->green_mask;
                format.blueMask = type.data->blue_mask;
                format.depth = depth.data->depth;
            }
        }
    }
    return format;
}

std::optional<quint32> PixelFormat::pixelOf(const QColor& colour) const
{
    if (depth == 0)
        return std::nullopt;
    const QColor rgb = colour.toRgb();
    const quint32 colourBits = redMask | greenMask | blueMask;
    // With an alpha channel (depth 32) the bits beyond the colour channels are opaque.
    const quint32 depthBits = depth >= 32 ? 0xFFFFFFFFu : (1u << depth) - 1;
    // Depth 24 with three 8-bit masks leaves no bits over, while depth 32 adds 0xFF000000.
    return channel(rgb.red(), redMask) | channel(rgb.green(), greenMask)
        | channel(rgb.blue(), blueMask) | (depthBits & ~colourBits);
}
