#pragma once

#include <QString>

namespace ryvo {

// A tooltip that shows `text` literally: a tooltip that looks like markup would otherwise be
// interpreted as rich text, and names come from peers.
QString plainTextToolTip(const QString &text);

} // namespace ryvo
