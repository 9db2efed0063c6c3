/*
 * Makes a plain text edit whose height follows its text. Text changes, layout changes, resizes and
 * a new base height all end in fitHeight, which after construction is the one place that sets the
 * height and emits heightChanged. Enter and pastes are caught before the base class sees them and
 * leave as signals, so the field itself neither sends nor clears anything.
 */
#include "pages/conversation/composerfield.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace ryvo {

namespace {

// All or nothing: a single URL that is not a local file empties the list, and the paste is then
// tried as an image or as text.
QStringList localFiles(const QMimeData *source)
{
    QStringList paths;
    if (!source->hasUrls())
        return paths;
    for (const QUrl &url : source->urls()) {
        if (!url.isLocalFile())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

ComposerField::ComposerField(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(4);
    connect(this, &QPlainTextEdit::textChanged, this, &ComposerField::fitHeight);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ComposerField::fitHeight);
    m_height = heightForLines(1);
    setFixedHeight(m_height);
}

int ComposerField::heightForLines(int lines) const
{
    const int margins = contentsMargins().top() + contentsMargins().bottom();
    const int documentMargins = int(2 * document()->documentMargin());
    // Two lines at a line spacing of 16, a document margin of 4 and no contents margins give 32 +
    // 8 + 2 = 42.
    return lines * fontMetrics().lineSpacing() + documentMargins + margins + 2;
}

int ComposerField::lineCount() const
{
    int lines = 0;
    // A block is one paragraph and its layout counts the wrapped lines. A block not laid out yet
    // may report 0, so it counts as one.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    return std::max(1, lines);
}

void ComposerField::setBaseHeight(int height)
{
    m_baseHeight = height;
    fitHeight();
}

void ComposerField::fitHeight()
{
    const int height = std::max(m_baseHeight, heightForLines(std::clamp(lineCount(), 1, kMaxLines)));
    // setFixedHeight can come back here through resizeEvent. This return ends that loop, which is
    // why m_height is set before the height is applied.
    if (height == m_height)
        return;
    m_height = height;
    setFixedHeight(height);
    emit heightChanged(height);
}

QSize ComposerField::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), m_height};
}

QSize ComposerField::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), m_height};
}

void ComposerField::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    fitHeight();
}

void ComposerField::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier; without the mask it would not count as a
    // plain Enter.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        event->accept();
        emit submitted();
        return;
    }
    if (enter && modifiers == Qt::ShiftModifier) {
        event->accept();
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool ComposerField::canInsertFromMimeData(const QMimeData *source) const
{
    // Has to accept whatever insertFromMimeData hands on, or the base class could turn such a
    // paste away before it gets there.
    return source->hasImage() || !localFiles(source).isEmpty() || QPlainTextEdit::canInsertFromMimeData(source);
}

void ComposerField::insertFromMimeData(const QMimeData *source)
{
    // Files come before the image, so a clipboard that holds both is handed on as files.
    if (const QStringList files = localFiles(source); !files.isEmpty()) {
        emit filesPasted(files);
        return;
    }
    if (source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        // Image data that does not convert to a QImage falls through to the text, if there is any.
        if (!image.isNull()) {
            emit imagePasted(image);
            return;
        }
    }
    if (source->hasText())
        insertPlainText(source->text());
}

} // namespace ryvo
