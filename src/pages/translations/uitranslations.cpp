#include "pages/translations/uitranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTranslations, "ryvo.pages.translations")

// The translations live in a static library: registering them from code that is surely linked
// keeps the linker from dropping them.
static void initTranslationResources()
{
    Q_INIT_RESOURCE(translations);
}

namespace ryvo {

namespace {

// Qt lays the application out right to left when the installed translations translate this text
// in this context as "RTL". Qt's own translations say it too, but they may not be installed.
struct TextWithComment
{
    const char *source;
    const char *comment;
};
[[maybe_unused]] constexpr TextWithComment kLayoutDirection
    = QT_TRANSLATE_NOOP3("QGuiApplication", "QT_LAYOUT_DIRECTION",
                         "Translate as RTL for a language written right to left, LTR otherwise");

const QString kPrefix = QStringLiteral("ryvo");
const QString kSeparator = QStringLiteral("_");

} // namespace

UiTranslations::UiTranslations(const QLocale &locale)
{
    initTranslationResources();
    if (!m_pages.load(locale, kPrefix, kSeparator, folder())
        && !m_pages.load(kPrefix + kSeparator + QStringLiteral("en"), folder())) {
        qCWarning(lcTranslations) << "no translation of the pages can be read in" << folder();
    }
    if (!m_pages.isEmpty())
        QCoreApplication::installTranslator(&m_pages);

    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (m_qt.load(locale, QStringLiteral("qtbase"), kSeparator, qtFolder))
        QCoreApplication::installTranslator(&m_qt);
    qCDebug(lcTranslations) << "locale" << locale.name() << "pages in" << language()
                            << (hasQtTranslation() ? "with" : "without") << "Qt's translation from" << qtFolder;
}

UiTranslations::~UiTranslations()
{
    // Past the application object's end there is nothing to remove them from.
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::removeTranslator(&m_qt);
    QCoreApplication::removeTranslator(&m_pages);
}

QStringList UiTranslations::shippedLanguages()
{
    initTranslationResources();
    QStringList languages;
    const QStringList files = QDir(folder()).entryList({kPrefix + kSeparator + QStringLiteral("*.qm")}, QDir::Files);
    for (const QString &file : files)
        languages.append(file.mid(kPrefix.size() + kSeparator.size()).chopped(3));
    return languages;
}

QString UiTranslations::folder()
{
    return QStringLiteral(":/i18n");
}

} // namespace ryvo
