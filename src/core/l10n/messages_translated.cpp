/*
 * Holds the translated texts as a compile-time table and turns it into one message set per locale
 * name. The first lookup builds a hash of those sets, and findExact() hands out pointers into it,
 * while localeNames() reads the table directly and builds nothing. Adding a language takes one new
 * row in the table; both functions then pick it up.
 */
#include "l10n/messages_translated.h"

#include <QHash>

#include <array>
#include <memory>

namespace ryvo::messages_translated {

namespace {

// Rows are filled by position, so a row's texts must follow the order of these fields. Two texts
// swapped in a row would still compile and show up under the wrong key.
struct Texts
{
    const char *localeName;
    const char *about;
    const char *share;
    const char *rate;
    const char *sharereason;
};

// The product's name stays "RYVO" in every language.
constexpr std::array<Texts, 13> kTexts{{
    {"ar", "حول", "مشاركة التطبيق", "تقييم التطبيق", "يمكن للأجهزة التواصل فيما بينها، ومنها الحواسيب والهواتف"},
    {"de", "Über", "App teilen", "App bewerten", "Geräte können miteinander kommunizieren, darunter Computer und Telefone"},
    {"es", "Acerca de", "Compartir la app", "Valorar la app", "Los dispositivos pueden comunicarse entre sí, incluidos ordenadores y teléfonos"},
    {"fr", "À propos", "Partager l’app", "Noter l’app", "Les appareils peuvent communiquer entre eux, ordinateurs et téléphones compris"},
    {"it", "Informazioni", "Condividi l’app", "Valuta l’app", "I dispositivi possono comunicare tra loro, inclusi computer e telefoni"},
    {"ja", "このアプリについて", "アプリを共有", "アプリを評価", "パソコンや電話などのデバイス同士で通信できます"},
    {"ko", "정보", "앱 공유", "앱 평가", "컴퓨터와 휴대폰을 포함한 기기끼리 서로 통신할 수 있습니다"},
    {"pl", "O aplikacji", "Udostępnij aplikację", "Oceń aplikację", "Urządzenia mogą komunikować się ze sobą, w tym komputery i telefony"},
    {"pt_BR", "Sobre", "Compartilhar app", "Avaliar app", "Os dispositivos podem se comunicar entre si, incluindo computadores e celulares"},
    {"ru", "О программе", "Поделиться приложением", "Оценить приложение", "Устройства могут общаться друг с другом, включая компьютеры и телефоны"},
    {"tr", "Hakkında", "Uygulamayı paylaş", "Uygulamayı değerlendir", "Bilgisayarlar ve telefonlar dahil cihazlar birbiriyle iletişim kurabilir"},
    {"uk", "Про програму", "Поділитися застосунком", "Оцінити застосунок", "Пристрої можуть спілкуватися між собою, зокрема комп’ютери й телефони"},
    {"zh_CN", "关于", "分享应用", "为应用评分", "设备之间可以互相通信，包括电脑和手机"},
}};

// Decodes the UTF-8 text once and keeps the QString in the returned function, so each call just
// returns a copy. The arguments are ignored, as none of these texts has a placeholder.
MessageFunction constant(const char *text)
{
    return [value = QString::fromUtf8(text)](const QVariantList &) { return value; };
}

const QHash<QString, std::shared_ptr<const MessageLookup>> &sets()
{
    // A function-local static is built on the first call, once even if several threads arrive
    // together, and is not changed afterwards.
    static const QHash<QString, std::shared_ptr<const MessageLookup>> table = [] {
        QHash<QString, std::shared_ptr<const MessageLookup>> built;
        for (const Texts &texts : kTexts) {
            const QString name = QString::fromLatin1(texts.localeName);
            built.insert(name, std::make_shared<const MessageLookup>(
                                   name, MessageMap{
                                             {QStringLiteral("about"), constant(texts.about)},
                                             {QStringLiteral("appName"), constant("RYVO")},
                                             {QStringLiteral("rate"), constant(texts.rate)},
                                             {QStringLiteral("share"), constant(texts.share)},
                                             {QStringLiteral("sharereason"), constant(texts.sharereason)},
                                         }));
        }
        return built;
    }();
    return table;
}

} // namespace

MessageLookup::MessageLookup(QString localeName, MessageMap messages)
    : m_localeName(std::move(localeName))
    , m_messages(std::move(messages))
{
}

QStringList localeNames()
{
    QStringList names;
    // Walks the table instead of the hash, so the names come out in the fixed order of the rows.
    for (const Texts &texts : kTexts)
        names.append(QString::fromLatin1(texts.localeName));
    return names;
}

const MessageLookupByLibrary *findExact(const QString &localeName)
{
    const auto found = sets().constFind(localeName);
    // The table keeps its shared pointer to the set, so the raw pointer stays valid after this
    // returns and the caller must not delete it. "pt_BR" finds a set, "pt" gives nullptr.
    return found == sets().constEnd() ? nullptr : found->get();
}

} // namespace ryvo::messages_translated
