/*
 * Checks the translation files and the class that loads them. One test runs lupdate on a copy of
 * each file, reads the result with readTs() and judges every entry. The others create a
 * UiTranslations for a locale and look at what QCoreApplication::translate(), the layout direction
 * or Qt's own widgets then give. The translation is in force for the lifetime of that object, so
 * each test keeps it in a named local until its last comparison.
 */
#include "pages/translations/uitranslations.h"
#include "support/freeport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLibraryInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace ryvo;

namespace {

const QString kTranslationsDir = QStringLiteral(RYVO_SOURCE_DIR "/pages/translations");

// For the folder /tmp/x and the language de this gives /tmp/x/ryvo_de.ts.
QString tsPath(const QString &folder, const QString &language)
{
    return folder + QStringLiteral("/ryvo_") + language + QStringLiteral(".ts");
}

// The build passes the languages as one comma-separated text, which is split without trimming, so
// it must hold no spaces. English is not among them: the callers add "en" themselves, and listing
// it here too would make the comparison with the shipped languages fail.
QStringList translatedLanguages()
{
    return QStringLiteral(RYVO_UI_LANGUAGES).split(QLatin1Char(','));
}

// One entry of a .ts file.
struct Entry
{
    QString context;
    QString source;
    QString type; // "", "unfinished", "vanished", "obsolete"
    // One text for an ordinary entry, one for each plural form when numerus is set.
    QStringList translations;
    bool numerus = false;
};

// Reads the file in one forward pass. A context's name comes before its messages, so the last name
// seen belongs to each message that follows. A file that cannot be opened gives an empty list,
// which the caller has to check for; broken XML ends both loops through atEnd().
QList<Entry> readTs(const QString &path)
{
    QList<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            Entry entry;
            entry.context = context;
            entry.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            // Runs to the end tag of this message. readElementText() leaves the reader on the end
            // tag of the element it read, so the next readNext() goes on with its sibling.
            while (!(xml.isEndElement() && xml.name() == QLatin1String("message")) && !xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("source")) {
                    entry.source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    entry.type = xml.attributes().value(QLatin1String("type")).toString();
                    // With plural forms the translation element holds child elements, at which
                    // readElementText() would raise an error. It is left unread here, and the loop
                    // meets its numerusform children one by one.
                    if (!entry.numerus)
                        entry.translations.append(xml.readElementText());
                } else if (xml.name() == QLatin1String("numerusform")) {
                    entry.translations.append(xml.readElementText());
                }
            }
            entries.append(entry);
        }
    }
    return entries;
}

// The distinct placeholders of a text, regardless of order and repetition: "%1: %n unread
// message(s)" gives %1 and %n. Only one digit is read, so "%12" counts as %1.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("%(\\d|n)"));
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
        found.insert(match.captured());
    return found;
}

} // namespace

// The translations of the pages: complete against the sources, placeholders intact, loaded for
// the locale with English as the fallback, plural forms that read right, the layout mirrored for
// Arabic, and Qt's own texts translated only where they do not end in console lines.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void everyTextIsTranslated_data();
    void everyTextIsTranslated();
    void pluralForms_data();
    void pluralForms();
    void missingLanguageFallsBackToEnglish();
    void everyShippedLanguageLoads();
    void arabicMirrorsTheLayout();
    void qtTranslationLeavesConsoleTextsEnglish();
};

void TestTranslations::everyTextIsTranslated_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : translatedLanguages())
        QTest::newRow(qPrintable(language)) << language;
    QTest::newRow("en (plural forms)") << QStringLiteral("en");
}

// lupdate runs over the sources into a copy of the language's file: a text new in the sources
// comes out unfinished, a text gone from them vanished.
void TestTranslations::everyTextIsTranslated()
{
    QFETCH(QString, language);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString copy = tsPath(work.path(), language);
    // lupdate writes its findings into the file it is given, so it works on a copy and the source
    // tree stays as it was.
    QVERIFY(QFile::copy(tsPath(kTranslationsDir, language), copy));
    QStringList arguments{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                          QStringLiteral("-I"), QStringLiteral(RYVO_SOURCE_DIR), QStringLiteral(RYVO_SOURCE_DIR "/pages")};
    // The English texts are the source texts themselves; the English file is needed only where a
    // count picks between forms. Without this option lupdate would add the other texts as
    // unfinished.
    if (language == QLatin1String("en"))
        arguments.append(QStringLiteral("-pluralonly"));
    arguments << QStringLiteral("-ts") << copy;
    QProcess lupdate;
    lupdate.start(QStringLiteral(RYVO_LUPDATE), arguments);
    QVERIFY2(lupdate.waitForFinished(60'000), qPrintable(lupdate.errorString()));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());

    const QList<Entry> entries = readTs(copy);
    // Without this, a file that could not be read would pass, since the loop below would have
    // nothing to judge.
    QVERIFY(entries.size() > 0);
    // Problems are collected rather than failed on at once, so one run lists everything a
    // translator has to mend.
    QStringList problems;
    for (const Entry &entry : entries) {
        const QString where = entry.context + QStringLiteral(" \"") + entry.source + QLatin1Char('"');
        if (entry.type == QLatin1String("unfinished")) {
            problems.append(QStringLiteral("not translated: ") + where);
            continue;
        }
        if (entry.type == QLatin1String("vanished") || entry.type == QLatin1String("obsolete")) {
            problems.append(QStringLiteral("no longer in the sources: ") + where);
            continue;
        }
        const QSet<QString> wanted = placeholders(entry.source);
        for (const QString &translation : entry.translations) {
            const QSet<QString> found = placeholders(translation);
            // A plural form for exactly one or two may say the number in words.
            const bool pluralInWords = entry.numerus && !found.contains(QStringLiteral("%n"))
                && (found + QSet<QString>{QStringLiteral("%n")}) == wanted;
            // For a source with %1 and %n, a plural form with only %1 passes as a number said in
            // words, while one with only %n is reported. An empty text is reported even where the
            // source has no placeholder.
            if (translation.isEmpty() || (found != wanted && !pluralInWords))
                problems.append(QStringLiteral("placeholders differ: ") + where + QStringLiteral(" -> \"") + translation + QLatin1Char('"'));
        }
        // Qt takes the direction of the layout from the translation of this special text, so a
        // wrong value here would mirror the window or fail to.
        if (entry.source == QLatin1String("QT_LAYOUT_DIRECTION")) {
            const QString wantedDirection = language == QLatin1String("ar") ? QStringLiteral("RTL") : QStringLiteral("LTR");
            if (entry.translations != QStringList{wantedDirection})
                problems.append(QStringLiteral("layout direction is not ") + wantedDirection);
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))
                                            + QStringLiteral("\n(build the update_translations target and translate)")));
}

void TestTranslations::pluralForms_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    // The numbers are chosen to separate the rules: 21 takes the same form as 1 in Russian, but
    // the form of 5 in Polish and the plural in English. The three lists below follow this order,
    // because the rows are built by index.
    const QList<int> counts{0, 1, 2, 5, 21};
    const QStringList russian{
        QStringLiteral("RYVO: 0 непрочитанных сообщений"), QStringLiteral("RYVO: 1 непрочитанное сообщение"),
        QStringLiteral("RYVO: 2 непрочитанных сообщения"), QStringLiteral("RYVO: 5 непрочитанных сообщений"),
        QStringLiteral("RYVO: 21 непрочитанное сообщение")};
    const QStringList polish{
        QStringLiteral("RYVO: 0 nieprzeczytanych wiadomości"), QStringLiteral("RYVO: 1 nieprzeczytana wiadomość"),
        QStringLiteral("RYVO: 2 nieprzeczytane wiadomości"), QStringLiteral("RYVO: 5 nieprzeczytanych wiadomości"),
        QStringLiteral("RYVO: 21 nieprzeczytanych wiadomości")};
    const QStringList english{
        QStringLiteral("RYVO: 0 unread messages"), QStringLiteral("RYVO: 1 unread message"),
        QStringLiteral("RYVO: 2 unread messages"), QStringLiteral("RYVO: 5 unread messages"),
        QStringLiteral("RYVO: 21 unread messages")};
    for (qsizetype i = 0; i < counts.size(); ++i) {
        QTest::addRow("ru %d", counts.at(i)) << QStringLiteral("ru_RU") << counts.at(i) << russian.at(i);
        QTest::addRow("pl %d", counts.at(i)) << QStringLiteral("pl_PL") << counts.at(i) << polish.at(i);
        QTest::addRow("en %d", counts.at(i)) << QStringLiteral("en_GB") << counts.at(i) << english.at(i);
    }
}

void TestTranslations::pluralForms()
{
    QFETCH(QString, language);
    QFETCH(int, count);
    QFETCH(QString, expected);
    const UiTranslations translations{QLocale(language)};
    // translate() replaces %n with the count and picks the plural form by it; arg() then fills %1.
    // The first argument has to be the context under which the text stands in the file, or no
    // translation is found.
    QCOMPARE(QCoreApplication::translate("ryvo::TrayIcon", "%1: %n unread message(s)", nullptr, count)
                 .arg(QStringLiteral("RYVO")),
             expected);
}

void TestTranslations::missingLanguageFallsBackToEnglish()
{
    // Set before the object is made, so that a warning printed while falling back fails the test
    // too.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    const UiTranslations translations{QLocale(QLocale::Swedish, QLocale::Sweden)};
    QCOMPARE(translations.language(), QStringLiteral("en"));
    QCOMPARE(QCoreApplication::translate("ryvo::DeviceWidget", "Settings"), QStringLiteral("Settings"));
    // The singular shows that the English file itself is loaded: the bare source text would keep
    // its "message(s)". %1 stays because nothing fills it here.
    QCOMPARE(QCoreApplication::translate("ryvo::TrayIcon", "%1: %n unread message(s)", nullptr, 1), QStringLiteral("%1: 1 unread message"));
}

void TestTranslations::everyShippedLanguageLoads()
{
    QStringList wanted = translatedLanguages();
    wanted.append(QStringLiteral("en"));
    wanted.sort();
    QStringList shipped = UiTranslations::shippedLanguages();
    shipped.sort();
    QCOMPARE(shipped, wanted);
    for (const QString &language : std::as_const(wanted)) {
        const UiTranslations translations{QLocale(language)};
        QCOMPARE(translations.language(), language);
        // Proves that texts are really replaced, not just that the language is named. It relies on
        // each language having a word for "Settings" that differs from the English one.
        if (language != QLatin1String("en"))
            QVERIFY2(QCoreApplication::translate("ryvo::DeviceWidget", "Settings") != QLatin1String("Settings"), qPrintable(language));
    }
    // A country the file does not name finds the language's file.
    const UiTranslations austrian{QLocale(QLocale::German, QLocale::Austria)};
    QCOMPARE(austrian.language(), QStringLiteral("de"));
    QCOMPARE(QCoreApplication::translate("ryvo::DeviceWidget", "Settings"), QStringLiteral("Einstellungen"));
}

void TestTranslations::arabicMirrorsTheLayout()
{
    // Also shows that the tests before this one, which loaded Arabic too, left no mirrored layout
    // behind.
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    {
        const UiTranslations translations{QLocale(QLocale::Arabic, QLocale::Egypt)};
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QWidget page;
        QCOMPARE(page.layoutDirection(), Qt::RightToLeft);
    }
    // The braces ended the life of the Arabic object, and its destructor has put the direction
    // back.
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

void TestTranslations::qtTranslationLeavesConsoleTextsEnglish()
{
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(qtFolder + QStringLiteral("/qtbase_de.qm")))
        QSKIP("Qt's translations (qt6-translations-l10n) are not installed");
    const UiTranslations translations{QLocale(QLocale::German, QLocale::Germany)};
    QVERIFY(translations.hasQtTranslation());
    // A standard button reads German...
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    // The ampersand only marks the keyboard shortcut, and its place may differ between platforms'
    // texts.
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Abbrechen"));
    // ...while a socket's error, which console lines carry, stays English.
    QTcpSocket socket;
    // Nothing listens on a port that was just found free, so the connection is refused at once,
    // which gives an error text with known wording.
    socket.connectToHost(QHostAddress::LocalHost, test::freeTcpPort());
    QVERIFY(!socket.waitForConnected(5000));
    QCOMPARE(socket.errorString(), QStringLiteral("Connection refused"));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
