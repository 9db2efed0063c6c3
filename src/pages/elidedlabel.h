#pragma once

#include <QLabel>

namespace ryvo {

// A tooltip that shows `text` literally: a tooltip that looks like markup would otherwise be
// interpreted as rich text, and names come from peers.
QString plainTextToolTip(const QString &text);

// A one-line plain-text label that cuts its text with an ellipsis to the width it is given,
// again whenever that width changes. The whole text is its tooltip.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_text; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_text;
};

} // namespace ryvo
