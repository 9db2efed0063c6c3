#include "pages/translations/uitranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <array>

Q_LOGGING_CATEGORY(lcTranslations, "ryvo.pages.translations", QtInfoMsg)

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

// The classes of Qt Gui and Qt Widgets whose texts the person reads in the window: standard
// dialogs and buttons, context menus of text fields, shortcut names, the accessible action names.
// QGuiApplication carries the layout direction.
constexpr std::array<QLatin1StringView, 34> kQtWidgetContexts{
    QLatin1StringView("QAbstractSpinBox"), QLatin1StringView("QAccessibleActionInterface"),
    QLatin1StringView("QAccessibleButton"), QLatin1StringView("QApplication"),
    QLatin1StringView("QColorDialog"), QLatin1StringView("QComboBox"),
    QLatin1StringView("QDialogButtonBox"), QLatin1StringView("QDockWidget"),
    QLatin1StringView("QErrorMessage"), QLatin1StringView("QFileDialog"),
    QLatin1StringView("QFileSystemModel"), QLatin1StringView("QFontDialog"),
    QLatin1StringView("QGnomeTheme"), QLatin1StringView("QGuiApplication"),
    QLatin1StringView("QInputDialog"), QLatin1StringView("QKeySequenceEdit"),
    QLatin1StringView("QLineEdit"), QLatin1StringView("QMenu"),
    QLatin1StringView("QMessageBox"), QLatin1StringView("QPlatformTheme"),
    QLatin1StringView("QProgressDialog"), QLatin1StringView("QScrollBar"),
    QLatin1StringView("QShortcut"), QLatin1StringView("QSidebar"),
    QLatin1StringView("QSystemTrayIcon"), QLatin1StringView("QTabBar"),
    QLatin1StringView("QTextBrowser"), QLatin1StringView("QToolButton"),
    QLatin1StringView("QUnicodeControlCharacterMenu"), QLatin1StringView("QWhatsThisAction"),
    QLatin1StringView("QWidget"), QLatin1StringView("QWidgetTextControl"),
    QLatin1StringView("QWizard"), QLatin1StringView("QKeySequence"),
};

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

QString UiTranslations::QtWidgetsTranslator::translate(const char *context, const char *sourceText,
                                                      const char *disambiguation, int n) const
{
    const QLatin1StringView name(context);
    if (std::find(kQtWidgetContexts.begin(), kQtWidgetContexts.end(), name) == kQtWidgetContexts.end())
        return {};
    return QTranslator::translate(context, sourceText, disambiguation, n);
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
