#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace ryvo {

// A piece of a text: plain when `target` is empty, else a link shown as `text` that opens
// `target` (a web address as written, an e-mail address as "mailto:" and the address).
struct TextSpan
{
    QString text;
    QString target;

    bool operator==(const TextSpan &) const = default;
};

// Splits `text` into plain pieces and the web addresses (with a scheme, or starting with "www.")
// and e-mail addresses it holds. Punctuation that ends a sentence right after an address (".",
// ",", ";", ":", "!", "?", ")") is not part of the link.
QList<TextSpan> detectLinks(const QString &text);

// The spans as rich text for a QLabel: plain pieces escaped, line breaks kept, links as anchors,
// drawn in `linkColour` when it is valid (otherwise in the application palette's link colour,
// which rich text takes when it is read).
QString linksToHtml(const QList<TextSpan> &spans, const QColor &linkColour = {});

} // namespace ryvo
