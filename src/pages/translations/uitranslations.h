#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace ryvo {

// The translations of the pages for one locale, and Qt's own for its standard dialogs, installed
// in the application object while this object lives. Made on the GUI thread after the
// application object and before the first page, so that every text and the layout direction
// (right to left for Arabic) are right from the first frame.
//
// A locale the pages are not translated into gets the English translation, which carries the
// English plural forms; that is no error. Qt's translations come from the system's folder
// (Debian's qt6-translations-l10n) where they are installed; without them Qt's dialogs stay
// English. Only the texts of Qt's widgets and dialogs are taken from them: the error texts of
// Qt's sockets, files and database end up in console lines, which stay English.
class UiTranslations
{
public:
    explicit UiTranslations(const QLocale &locale);
    ~UiTranslations();
    UiTranslations(const UiTranslations &) = delete;
    UiTranslations &operator=(const UiTranslations &) = delete;

    // The language of the pages' installed translation as its file names it ("de", "pt_BR",
    // "en"); empty when not even the English one could be read.
    QString language() const { return m_pages.language(); }
    bool hasQtTranslation() const { return !m_qt.isEmpty(); }

    // The languages the pages are translated into, English included, as their files name them.
    static QStringList shippedLanguages();
    // Where the translations of the pages lie (embedded): ryvo_<language>.qm.
    static QString folder();

private:
    // Qt's translation, answering only for the contexts of Qt's widgets and dialogs.
    class QtWidgetsTranslator : public QTranslator
    {
    public:
        QString translate(const char *context, const char *sourceText, const char *disambiguation,
                          int n) const override;
    };

    QTranslator m_pages;
    QtWidgetsTranslator m_qt;
};

} // namespace ryvo
