/*
 * Checks that Tools::isPhone() keeps its first answer from the environment and that a testing
 * override beats it until withdrawn.
 */
#include "shell/tools.h"

#include <QTest>

using ryvo::Tools;

class TestTools : public QObject
{
    Q_OBJECT

private slots:
    void formFactorFromTheEnvironment()
    {
        // Read once, at the first question: set before anything asks.
        qputenv("RYVO_FORM_FACTOR", "phone");
        QVERIFY(Tools::isPhone());
        qputenv("RYVO_FORM_FACTOR", "desktop");
        QVERIFY(Tools::isPhone());

        Tools::setPhoneForTesting(false);
        QVERIFY(!Tools::isPhone());
        Tools::setPhoneForTesting(true);
        QVERIFY(Tools::isPhone());
        // Withdrawing the override brings back the kept answer, not the present "desktop".
        Tools::setPhoneForTesting(std::nullopt);
        QVERIFY(Tools::isPhone());
    }
};

QTEST_GUILESS_MAIN(TestTools)
#include "tst_tools.moc"
