/*
 * Checks the way from a locale to its texts: a tag is turned into a name, the name is matched to a
 * message set, exactly or by a shorter form, and the set gives the texts, with English where none
 * fits. Loading changes the default locale and the message lookup of the whole process, so the
 * test of the untouched state has to run first and later ones must hold whatever was loaded before
 * them. The composite lookup is tested on an instance of its own with a small German set. The last
 * tests go through the real tables and hold them against the list of supported locales.
 */
#include "l10n/intl.h"
#include "l10n/l10n.h"
#include "l10n/messages_all.h"
#include "l10n/messages_en.h"
#include "l10n/messages_translated.h"

#include <QSet>

#include <QTest>

using namespace ryvo;

// Lets test data columns carry the type. The macro has to stand outside any namespace, with the
// qualified name.
Q_DECLARE_METATYPE(ryvo::LocaleTag)

namespace {

// Absent and empty are different here: `{}` or a left-out argument gives no country, while
// QString() gives a country that is there but empty. Several rows below depend on that difference.
LocaleTag tag(const QString &language, std::optional<QString> script = std::nullopt,
              std::optional<QString> country = std::nullopt)
{
    return LocaleTag{language, std::move(script), std::move(country)};
}

// All these lists keep the order of texts(): name, about, share, rate, reason. load() picks the
// rate text by index 3, so a new text in the middle would shift it.
const QStringList kEnglish{
    QStringLiteral("RYVO"), QStringLiteral("About"), QStringLiteral("Share App"), QStringLiteral("Rate App"),
    QStringLiteral("Devices could communicate with each other, includes computer, phones")};

const QStringList kGerman{
    QStringLiteral("RYVO"), QStringLiteral("Über"), QStringLiteral("App teilen"), QStringLiteral("App bewerten"),
    QStringLiteral("Geräte können miteinander kommunizieren, darunter Computer und Telefone")};
// The apostrophes are the typographic ones. The comparison is exact, so a plain one typed in here
// would fail.
const QStringList kFrench{
    QStringLiteral("RYVO"), QStringLiteral("À propos"), QStringLiteral("Partager l’app"), QStringLiteral("Noter l’app"),
    QStringLiteral("Les appareils peuvent communiquer entre eux, ordinateurs et téléphones compris")};
const QStringList kBrazilian{
    QStringLiteral("RYVO"), QStringLiteral("Sobre"), QStringLiteral("Compartilhar app"), QStringLiteral("Avaliar app"),
    QStringLiteral("Os dispositivos podem se comunicar entre si, incluindo computadores e celulares")};

QStringList texts(const S &s)
{
    return {s.appName(), s.about(), s.share(), s.rate(), s.sharereason()};
}

// A second language with texts of its own, to tell a found message from the fallback.
class GermanForTest final : public MessageLookupByLibrary
{
public:
    QString localeName() const override { return QStringLiteral("de"); }
    // Just "about" has a text, so asking this set for "rate" shows what happens when the set is
    // found but the message is not.
    const MessageMap &messages() const override
    {
        // Static, because the function returns a reference: the table is built at the first call
        // and stays valid afterwards.
        static const MessageMap table{
            {QStringLiteral("about"), [](const QVariantList &) { return QStringLiteral("Info"); }},
        };
        return table;
    }
};

} // namespace

// Qt Test runs the slots in the order they are declared, so moving textsBeforeAnyLoad() further
// down would run it after a load, and its check that there is no lookup yet would fail.
class TestL10n : public QObject
{
    Q_OBJECT

private slots:
    // Runs first, while the process has loaded no locale.
    void textsBeforeAnyLoad();
    void load_data();
    void load();
    void initializeMessages_data();
    void initializeMessages();
    void findMessages_data();
    void findMessages();
    void localeForms_data();
    void localeForms();
    void isSupported_data();
    void isSupported();
    void fromQLocale_data();
    void fromQLocale();
    void compositeLookup();
    void englishTable();
    void translatedTables();
};

void TestL10n::textsBeforeAnyLoad()
{
    // No lookup exists until something is loaded, and the texts must be English even so.
    QVERIFY(!Intl::messageLookup());
    QCOMPARE(Intl::defaultLocale(), QStringLiteral("en_US"));
    QCOMPARE(texts(S()), kEnglish);
}

void TestL10n::load_data()
{
    QTest::addColumn<LocaleTag>("locale");
    QTest::addColumn<QString>("name");
    // Whether a set serves the locale, be it by its exact name or its short form.
    QTest::addColumn<bool>("hasMessages");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("en") << tag(QStringLiteral("en")) << QStringLiteral("en") << true << kEnglish;
    QTest::newRow("en_US") << tag(QStringLiteral("en"), {}, QStringLiteral("US")) << QStringLiteral("en_US") << true << kEnglish;
    // An empty country counts as none: the name is "en", without a trailing underscore.
    QTest::newRow("en, empty country") << tag(QStringLiteral("en"), {}, QString()) << QStringLiteral("en") << true << kEnglish;
    // With an empty country the script is left out of the name as well, so this too is plain "en".
    QTest::newRow("en_Latn, empty country")
        << tag(QStringLiteral("en"), QStringLiteral("Latn"), QString()) << QStringLiteral("en") << true << kEnglish;
    QTest::newRow("en, lower-case country") << tag(QStringLiteral("en"), {}, QStringLiteral("gb"))
                                            << QStringLiteral("en_GB") << true << kEnglish;
    QTest::newRow("fr_FR, by its short form") << tag(QStringLiteral("fr"), {}, QStringLiteral("FR")) << QStringLiteral("fr_FR") << true << kFrench;
    QTest::newRow("de") << tag(QStringLiteral("de")) << QStringLiteral("de") << true << kGerman;
    QTest::newRow("de_AT") << tag(QStringLiteral("de"), {}, QStringLiteral("AT")) << QStringLiteral("de_AT") << true << kGerman;
    QTest::newRow("pt_BR") << tag(QStringLiteral("pt"), {}, QStringLiteral("BR")) << QStringLiteral("pt_BR") << true << kBrazilian;
    // No set for these: the texts stay English.
    QTest::newRow("pt_PT") << tag(QStringLiteral("pt"), {}, QStringLiteral("PT")) << QStringLiteral("pt_PT") << false << kEnglish;
    // Neither the full name nor the short form "zh" has a set. The one for zh_CN is not taken in
    // its place.
    QTest::newRow("zh_Hant_TW") << tag(QStringLiteral("zh"), QStringLiteral("Hant"), QStringLiteral("TW"))
                                << QStringLiteral("zh_Hant_TW") << false << kEnglish;
    QTest::newRow("sv_SE") << tag(QStringLiteral("sv"), {}, QStringLiteral("SE")) << QStringLiteral("sv_SE") << false << kEnglish;
}

void TestL10n::load()
{
    QFETCH(LocaleTag, locale);
    QFETCH(QString, name);
    QFETCH(bool, hasMessages);
    QFETCH(QStringList, expected);

    const AppLocalizationDelegate delegate;
    const S s = delegate.load(locale);
    // The default locale takes the full name even where no set exists, so sv_SE becomes the
    // default although the texts stay English.
    QCOMPARE(Intl::defaultLocale(), name);
    QCOMPARE(texts(s), expected);
    // Asking again after the load must give the same answer, so repeating the call for a
    // registered locale does no harm to the result.
    QCOMPARE(ryvo::initializeMessages(name), hasMessages);
    if (hasMessages) {
        QVERIFY(Intl::messageLookup());
        QCOMPARE(Intl::messageLookup()->lookupMessage(QStringLiteral("fallback"), name, QStringLiteral("rate"), {}),
                 expected.at(3));
    } else {
        // Earlier rows may have created the lookup already, so it can be missing or present; in
        // both cases it must not know this locale.
        QVERIFY(!Intl::messageLookup() || !Intl::messageLookup()->localeExists(name));
    }
    QVERIFY(!delegate.shouldReload(AppLocalizationDelegate()));
}

void TestL10n::initializeMessages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("registered");
    // The name the set is registered under, which can differ from the one asked for: "en_US" ends
    // up as "en", "zh-cn" as "zh_CN".
    QTest::addColumn<QString>("verified");
    QTest::addColumn<QString>("rate");

    const QString english = QStringLiteral("Rate App");
    QTest::newRow("en") << QStringLiteral("en") << true << QStringLiteral("en") << english;
    QTest::newRow("en_US, by its short form") << QStringLiteral("en_US") << true << QStringLiteral("en") << english;
    QTest::newRow("en-us, by its short form") << QStringLiteral("en-us") << true << QStringLiteral("en") << english;
    QTest::newRow("EN, by its short form") << QStringLiteral("EN") << true << QStringLiteral("en") << english;
    QTest::newRow("fr") << QStringLiteral("fr") << true << QStringLiteral("fr") << QStringLiteral("Noter l’app");
    QTest::newRow("ru_UA, by its short form") << QStringLiteral("ru_UA") << true << QStringLiteral("ru") << QStringLiteral("Оценить приложение");
    QTest::newRow("zh-cn, by its canonical form") << QStringLiteral("zh-cn") << true << QStringLiteral("zh_CN") << QStringLiteral("为应用评分");
    QTest::newRow("sv") << QStringLiteral("sv") << false << QString() << QString();
    QTest::newRow("one letter") << QStringLiteral("e") << false << QString() << QString();
    QTest::newRow("empty") << QString() << false << QString() << QString();
}

void TestL10n::initializeMessages()
{
    QFETCH(QString, name);
    QFETCH(bool, registered);
    QFETCH(QString, verified);
    QFETCH(QString, rate);
    QCOMPARE(ryvo::initializeMessages(name), registered);
    if (registered) {
        // Registered under the verified name, whatever form was asked for.
        QVERIFY(Intl::messageLookup()->localeExists(verified));
        // The lookup is asked with the original spelling, not the verified one, so it has to find
        // its way to the registered name by itself.
        QCOMPARE(Intl::messageLookup()->lookupMessage(QStringLiteral("fallback"), name, QStringLiteral("rate"), {}), rate);
    }
}

void TestL10n::findMessages_data()
{
    QTest::addColumn<QString>("name");
    // True where the spelling itself names a set. Where it is false, `found` still gives the set
    // reached by another form, or stays empty if there is none.
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("found");

    QTest::newRow("en") << QStringLiteral("en") << true << QStringLiteral("en");
    QTest::newRow("en_US") << QStringLiteral("en_US") << false << QStringLiteral("en");
    QTest::newRow("EN") << QStringLiteral("EN") << false << QStringLiteral("en");
    // The short form is the first two letters in lower case, so even a word such as "English"
    // leads to "en".
    QTest::newRow("English") << QStringLiteral("English") << false << QStringLiteral("en");
    QTest::newRow("fr_FR") << QStringLiteral("fr_FR") << false << QStringLiteral("fr");
    QTest::newRow("pt_BR") << QStringLiteral("pt_BR") << true << QStringLiteral("pt_BR");
    QTest::newRow("pt-br") << QStringLiteral("pt-br") << false << QStringLiteral("pt_BR");
    // The short form "pt" has no set of its own, and the Brazilian one is not used for another
    // country.
    QTest::newRow("pt_PT") << QStringLiteral("pt_PT") << false << QString();
    QTest::newRow("sv_SE") << QStringLiteral("sv_SE") << false << QString();
    QTest::newRow("empty") << QString() << false << QString();
}

void TestL10n::findMessages()
{
    QFETCH(QString, name);
    QFETCH(bool, exact);
    QFETCH(QString, found);
    const MessageLookupByLibrary *set = found.isEmpty() ? nullptr : ryvo::findExact(found);
    // Without this check a mistyped name in `found` would give a null set, and the comparisons
    // below could pass by comparing null with null.
    QVERIFY(found.isEmpty() || set);
    // Pointers are compared, so the same set object has to come back each time and not an equal
    // copy.
    QCOMPARE(ryvo::findExact(name), exact ? set : nullptr);
    QCOMPARE(ryvo::messagesExistFor(name), exact);
    QCOMPARE(ryvo::findGeneratedMessagesFor(name), set);
    if (set)
        QCOMPARE(set->localeName(), found);
}

void TestL10n::localeForms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("canonical");
    QTest::addColumn<QString>("shortForm");

    QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("en") << QStringLiteral("en");
    QTest::newRow("en_US") << QStringLiteral("en_US") << QStringLiteral("en_US") << QStringLiteral("en");
    QTest::newRow("en-us") << QStringLiteral("en-us") << QStringLiteral("en_US") << QStringLiteral("en");
    // A region of digits is kept as it is; just the dash becomes an underscore.
    QTest::newRow("es-419") << QStringLiteral("es-419") << QStringLiteral("es_419") << QStringLiteral("es");
    QTest::newRow("zh-Hant-tw") << QStringLiteral("zh-Hant-tw") << QStringLiteral("zh_Hant_TW") << QStringLiteral("zh");
    // Four characters are too few for a language, a separator and a two-letter country, so the
    // name is left alone, dash included.
    QTest::newRow("four characters") << QStringLiteral("en-u") << QStringLiteral("en-u") << QStringLiteral("en");
    // The canonical form raises the country but leaves the language as typed, "EN_GB". The short
    // form lowers it, which is why both are needed to find "en".
    QTest::newRow("upper-case language") << QStringLiteral("EN_gb") << QStringLiteral("EN_GB") << QStringLiteral("en");
}

void TestL10n::localeForms()
{
    QFETCH(QString, name);
    QFETCH(QString, canonical);
    QFETCH(QString, shortForm);
    QCOMPARE(Intl::canonicalizedLocale(name), canonical);
    QCOMPARE(Intl::shortLocale(name), shortForm);
}

void TestL10n::isSupported_data()
{
    QTest::addColumn<LocaleTag>("locale");
    QTest::addColumn<bool>("supported");

    QTest::newRow("en") << tag(QStringLiteral("en")) << true;
    QTest::newRow("en_US") << tag(QStringLiteral("en"), {}, QStringLiteral("US")) << true;
    QTest::newRow("en_Latn_GB") << tag(QStringLiteral("en"), QStringLiteral("Latn"), QStringLiteral("GB")) << true;
    QTest::newRow("en, empty country") << tag(QStringLiteral("en"), {}, QString()) << true;
    QTest::newRow("EN") << tag(QStringLiteral("EN")) << true;
    QTest::newRow("eng (three-letter code)") << tag(QStringLiteral("eng")) << true;
    QTest::newRow("fr") << tag(QStringLiteral("fr")) << true;
    QTest::newRow("de_US") << tag(QStringLiteral("de"), {}, QStringLiteral("US")) << true;
    // Being supported is wider than having texts: this locale counts because of its language,
    // while load() gives it English texts.
    QTest::newRow("zh_Hant_TW (the language counts)") << tag(QStringLiteral("zh"), QStringLiteral("Hant"), QStringLiteral("TW")) << true;
    QTest::newRow("ar") << tag(QStringLiteral("ar")) << true;
    QTest::newRow("sv") << tag(QStringLiteral("sv")) << false;
    QTest::newRow("unknown code") << tag(QStringLiteral("xx")) << false;
    QTest::newRow("empty") << tag(QString()) << false;
}

void TestL10n::isSupported()
{
    QFETCH(LocaleTag, locale);
    QFETCH(bool, supported);
    QCOMPARE(AppLocalizationDelegate().isSupported(locale), supported);
}

void TestL10n::fromQLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<LocaleTag>("expected");

    QTest::newRow("en_US") << QLocale(QStringLiteral("en_US")) << tag(QStringLiteral("en"), {}, QStringLiteral("US"));
    QTest::newRow("de_AT") << QLocale(QStringLiteral("de_AT")) << tag(QStringLiteral("de"), {}, QStringLiteral("AT"));
    // Traditional script is what Taiwan implies, so it is not spelled out; Latin Serbian is not.
    QTest::newRow("zh_TW") << QLocale(QStringLiteral("zh_TW")) << tag(QStringLiteral("zh"), {}, QStringLiteral("TW"));
    QTest::newRow("sr_Latn_RS") << QLocale(QStringLiteral("sr_Latn_RS"))
                                << tag(QStringLiteral("sr"), QStringLiteral("Latn"), QStringLiteral("RS"));
}

void TestL10n::fromQLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(LocaleTag, expected);
    const LocaleTag actual = LocaleTag::fromQLocale(locale);
    // The strings are compared first because a mismatch then prints both names. The second check
    // compares the tags themselves.
    QCOMPARE(actual.toString(), expected.toString());
    QVERIFY(actual == expected);
}

void TestL10n::compositeLookup()
{
    // Static, so the set outlives the lookup that is handed a pointer to it.
    static const GermanForTest german;
    // An instance apart from the process-wide one, so nothing registered here reaches the other
    // tests.
    CompositeMessageLookup lookup;
    int finderCalls = 0;
    QString askedFor;
    const auto finder = [&](const QString &name) -> const MessageLookupByLibrary * {
        ++finderCalls;
        askedFor = name;
        return name.startsWith(QLatin1String("de")) ? &german : nullptr;
    };

    lookup.addLocale(QStringLiteral("de-de"), finder);
    // The finder is asked for the canonical name, not for the spelling given to addLocale().
    QCOMPARE(askedFor, QStringLiteral("de_DE"));
    QVERIFY(lookup.localeExists(QStringLiteral("de-de")));
    QVERIFY(lookup.localeExists(QStringLiteral("de_DE")));
    lookup.addLocale(QStringLiteral("de-de"), finder);
    // The locale is already known, so the second addLocale() does not ask the finder again and the
    // count stays at 1.
    QCOMPARE(finderCalls, 1);
    lookup.addLocale(QStringLiteral("fr"), finder);
    // A finder that returns null registers nothing, so a later lookup for this locale gives the
    // fallback.
    QVERIFY(!lookup.localeExists(QStringLiteral("fr")));

    const QString fallback = QStringLiteral("About");
    QCOMPARE(lookup.lookupMessage(fallback, QStringLiteral("de_DE"), QStringLiteral("about"), {}), QStringLiteral("Info"));
    QCOMPARE(lookup.lookupMessage(fallback, QStringLiteral("de-DE"), QStringLiteral("about"), {}), QStringLiteral("Info"));
    // Only the forms of the asked name are tried: "de" alone is not registered.
    QCOMPARE(lookup.lookupMessage(fallback, QStringLiteral("de"), QStringLiteral("about"), {}), fallback);
    QCOMPARE(lookup.lookupMessage(fallback, QStringLiteral("fr_FR"), QStringLiteral("about"), {}), fallback);
    // Here the locale is registered but its set lacks the key, and the fallback is used just as
    // for an unknown locale.
    QCOMPARE(lookup.lookupMessage(QStringLiteral("Rate App"), QStringLiteral("de_DE"), QStringLiteral("rate"), {}),
             QStringLiteral("Rate App"));
}

void TestL10n::englishTable()
{
    const messages_en::MessageLookup &english = messages_en::messages();
    QCOMPARE(english.localeName(), QStringLiteral("en"));
    QStringList keys = english.messages().keys();
    // Sorted, so the comparison does not depend on the order of the map. Comparing the whole list
    // finds an extra key as well as a missing one.
    keys.sort();
    QCOMPARE(keys, (QStringList{QStringLiteral("about"), QStringLiteral("appName"), QStringLiteral("rate"),
                                QStringLiteral("share"), QStringLiteral("sharereason")}));
    // The fallback passed is empty, so a missing text would show up as an empty string and not
    // pass for English.
    const QStringList fromTable{english.lookupMessage({}, QStringLiteral("appName"), {}),
                                english.lookupMessage({}, QStringLiteral("about"), {}),
                                english.lookupMessage({}, QStringLiteral("share"), {}),
                                english.lookupMessage({}, QStringLiteral("rate"), {}),
                                english.lookupMessage({}, QStringLiteral("sharereason"), {})};
    QCOMPARE(fromTable, kEnglish);
    // The home page's menu tells its entries apart by text.
    const QSet<QString> menu{fromTable.at(1), fromTable.at(2), fromTable.at(3)};
    // A set drops duplicates, so two equal labels would bring the size down to 2.
    QCOMPARE(menu.size(), 3);
}

void TestL10n::translatedTables()
{
    const QStringList names = messages_translated::localeNames();
    // Compared as sets because the order of the names does not matter. A new translation has to be
    // added here too.
    QCOMPARE(QSet<QString>(names.begin(), names.end()),
             (QSet<QString>{QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("fr"),
                            QStringLiteral("it"), QStringLiteral("ja"), QStringLiteral("ko"), QStringLiteral("pl"),
                            QStringLiteral("pt_BR"), QStringLiteral("ru"), QStringLiteral("tr"), QStringLiteral("uk"),
                            QStringLiteral("zh_CN")}));
    // One supported locale per set, besides English: the language, and the country the set names.
    const QList<LocaleTag> supported = AppLocalizationDelegate::supportedLocales();
    // Thirteen sets and English make fourteen locales. A table added without its locale, or the
    // other way round, fails here.
    QCOMPARE(supported.size(), names.size() + 1);
    QVERIFY(supported.contains(tag(QStringLiteral("pt"), {}, QStringLiteral("BR"))));
    QVERIFY(supported.contains(tag(QStringLiteral("de"))));
    const QStringList keys{QStringLiteral("appName"), QStringLiteral("about"), QStringLiteral("share"),
                           QStringLiteral("rate"), QStringLiteral("sharereason")};
    for (const QString &name : names) {
        const MessageLookupByLibrary *set = ryvo::findExact(name);
        QVERIFY2(set, qPrintable(name));
        QCOMPARE(set->localeName(), name);
        QStringList shown;
        for (const QString &key : keys) {
            // The key is looked for in the table itself, and the name and key are printed so that
            // a failure tells which translation lacks what.
            QVERIFY2(set->messages().contains(key), qPrintable(name + QLatin1Char(' ') + key));
            shown.append(set->lookupMessage({}, key, {}));
            QVERIFY2(!shown.last().isEmpty(), qPrintable(name + QLatin1Char(' ') + key));
        }
        // The name of the app is the same in every language.
        QCOMPARE(shown.first(), QStringLiteral("RYVO"));
        // The home page's menu tells its entries apart by text, in every language.
        QCOMPARE(QSet<QString>({shown.at(1), shown.at(2), shown.at(3)}).size(), 3);
        // A table copied from the English one would pass the checks above, so the long sentence
        // has to differ from the English text.
        QVERIFY2(shown.at(4) != kEnglish.at(4), qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(TestL10n)
#include "tst_l10n.moc"
