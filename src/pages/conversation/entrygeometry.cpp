/*
 * Picks bubble width and icon size: fixed on desktops, following the list on phones.
 */
#include "pages/conversation/entrygeometry.h"

#include "pages/style/pagestyle.h"

#include <algorithm>

namespace ryvo {

EntryGeometry entryGeometry(bool phone, int listWidth)
{
    // Narrow lists still get the minimum width.
    if (phone)
        return {std::max(style::kBubbleMinWidth, listWidth - style::kEntryPhoneMargin), style::kDeviceIconPhone};
    return {style::kEntryLabelWidth, style::kDeviceIconDesktop};
}

} // namespace ryvo
