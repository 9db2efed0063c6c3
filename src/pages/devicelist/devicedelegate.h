#pragma once

#include <QStyledItemDelegate>

namespace ryvo {

// Paints one row of the device list: the icon of the peer's type, its name on the first line and
// the preview of its last message on the second, both elided to the row's width and drawn as
// plain text (nothing a peer sends is ever interpreted). A peer with unread messages gets a badge
// with their count at the right, vertically centred, and the texts give way to it. A peer away is
// greyed. The highlighted row gets the light blue tint (a dark one on a dark palette); hover and
// keyboard focus are shown the way the style shows them. The icon is drawn in the text's colour.
// What this device trusts of the peer's identity is a small mark right after the name (TrustMark):
// the name gives way to it by the mark's width alone, so a long name is cut the same whichever
// mark it has, and a short one carries its mark beside it.
class DeviceDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Phones draw larger icons.
    void setIconSize(int size) { m_iconSize = size; }
    int iconSize() const { return m_iconSize; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The texts a row shows for a name and a preview at a given width: exposed for tests.
    static QString nameLine(const QString &name, const QFontMetrics &metrics, int width);
    static QString previewLine(const QString &preview, const QFontMetrics &metrics, int width);
    // Where the mark goes after `shownName` on the name line `line` (an empty rectangle for a
    // row without a mark), and how wide the name may be on a line `width` wide.
    static QRect trustMarkRect(const QRect &line, const QString &shownName, const QFontMetrics &metrics);
    static int nameWidth(int width, bool marked);
    static QFont nameFont(const QFont &base);
    // The badge's figures for an unread count ("" for none), and where the badge goes in a row
    // whose padded content is `content` (an empty rectangle for none).
    static QString badgeText(int unread);
    // Text from a peer in `rect`, placed at the start of a row laid out in `rowDirection`.
    static void drawPeerText(QPainter *painter, const QRect &rect, Qt::LayoutDirection rowDirection, const QString &text);
    static QFont badgeFont(const QFont &base);
    static QRect badgeRect(const QRect &content, const QString &text, const QFont &base);

private:
    int m_iconSize = 42;
};

} // namespace ryvo
