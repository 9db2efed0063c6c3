#include "pages/translations/uitranslations.h"

#include <QCoreApplication>

#include <memory>

// Every page test sees the texts as the program shows them on an English desktop: with the
// English translation, which gives the plural forms. Linked into each test as an object, so that
// the start-up hook is never dropped.
static void installEnglishTexts()
{
    static std::unique_ptr<ryvo::UiTranslations> translations;
    translations = std::make_unique<ryvo::UiTranslations>(QLocale(QLocale::English, QLocale::UnitedStates));
}
Q_COREAPP_STARTUP_FUNCTION(installEnglishTexts)
