// Building the register's requests and checking their inputs.

#include "platform/ui/ScriptedUi.h"
#include "tariff/register/ptSiteFun.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace ptSiteFun;

TEST(ReestrRequest, Encode64WrapsEvery76CharactersOfUtf8Base64) {
    EXPECT_EQ(ptEncode64(QString()), QString());
    // Four Cyrillic letters are 8 bytes and give 12 characters, well short of a line, so the plain
    // Base64 text is expected.
    EXPECT_EQ(ptEncode64(QStringLiteral("Шина")),
              QString::fromLatin1(QStringLiteral("Шина").toUtf8().toBase64()));
    // 57 bytes give exactly one line of 76 characters, one more byte starts a second line.
    const QString b57(57, u'a');
    // Base64 turns 3 bytes into 4 characters: 57 / 3 * 4 = 76. A line that is exactly full gets no
    // break after it.
    EXPECT_EQ(ptEncode64(b57).size(), 76);
    EXPECT_FALSE(ptEncode64(b57).contains(u'\r'));
    // The 58th byte takes a group of four characters with padding, so the text has 80 characters:
    // a break after 76 and a second line of 4.
    const QString b58(58, u'a');
    EXPECT_EQ(ptEncode64(b58),
              QString::fromLatin1(QByteArray(58, 'a').toBase64()).insert(76, QStringLiteral("\r\n")));
    // Cyrillic letters are two bytes each: 29 letters are 58 bytes.
    const QString cyr(29, u'ж');
    // The break falls inside a letter: 28 letters are 56 bytes, so the 57th byte is the first half
    // of the 29th. The lines must be joined before decoding. The string is not const because
    // remove() changes it in place.
    QString encoded = ptEncode64(cyr);
    EXPECT_EQ(encoded.indexOf(QStringLiteral("\r\n")), 76);
    EXPECT_EQ(QByteArray::fromBase64(encoded.remove(QStringLiteral("\r\n")).toLatin1()), cyr.toUtf8());
}

TEST(ReestrRequest, CheckZaprosParamsStopsAtTheFirstFailure) {
    const QString noName = QString();
    // The four inputs come in the order in which CheckZaprosParams takes them: code, description,
    // country of departure and country of origin.
    struct Case {
        QString G33, G31Name, G15a, G34;
        QString message; // empty: the check passes
    };
    const QString shortName = QStringLiteral(
        "Если в запросе указано наименование товара то оно должно содержать не менее 3 символов!");
    const QString codeWithName =
        QStringLiteral("Если вы указываете код товара вместе с именем товара, то код "
                       "товара обязательно должен содержать 10 цифровых символов!");
    const QString noCode = QStringLiteral("Код товара должен быть обязательно указан!");
    const QString badCode = QStringLiteral("Код товара должен содержать 10 цифровых символов!");
    const QString badG15a = QStringLiteral(
        "Если вы указываете код страны отправления, то он должен содержать 3 цифровых символа!");
    const QString badG34 = QStringLiteral(
        "Если вы указываете код страны происхождения, то он должен содержать 3 цифровых символа!");
    // The order of the checks is description length, code, country of departure, country of
    // origin. Where two inputs are wrong, as with "64" and "2", only the first one is named. The
    // code has two messages for a wrong length, depending on whether a description is given.
    const Case cases[] = {
        {QStringLiteral("8703231981"), noName, QString(), QString(), QString()},
        {QStringLiteral("8703231981"), noName, QStringLiteral("643"), QStringLiteral("276"), QString()},
        {QString(), noName, QString(), QString(), noCode},
        {QStringLiteral("870323198"), noName, QString(), QString(), badCode},
        // Two characters stop the check whatever the code holds; three Cyrillic letters are
        // three characters (six bytes) and pass, and the code is optional then.
        {QStringLiteral("870323198"), QStringLiteral("ши"), QString(), QString(), shortName},
        {QString(), QStringLiteral("шин"), QString(), QString(), QString()},
        {QStringLiteral("87032"), QStringLiteral("шины"), QString(), QString(), codeWithName},
        {QStringLiteral("8703231981"), QStringLiteral("шины"), QStringLiteral("64"), QStringLiteral("2"),
         badG15a},
        {QStringLiteral("8703231981"), noName, QString(), QStringLiteral("2760"), badG34},
        // The code's check comes before the countries'.
        {QString(), noName, QStringLiteral("1"), QString(), noCode},
    };
    for (const Case& c : cases) {
        // A fresh object for each case keeps messages of earlier cases out of the comparison.
        platform::ui::ScriptedUi ui;
        const bool ok = CheckZaprosParams(c.G33, c.G31Name, c.G15a, c.G34);
        const std::string what = (c.G33 + u'|' + c.G31Name + u'|' + c.G15a + u'|' + c.G34).toStdString();
        // The result and the message must agree: true goes with no message, false with exactly
        // one.
        EXPECT_EQ(ok, c.message.isEmpty()) << what;
        EXPECT_EQ(ui.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << what;
    }
}

TEST(ReestrRequest, RegisterQuerySendsEveryKeyInOrderPercentEncoded) {
    // Only a code: the other keys travel empty.
    EXPECT_EQ(ReestrTCQuery(QStringLiteral("Kordo"), QStringLiteral("1.0"), QStringLiteral("0/01.01.2026"),
                            QStringLiteral("Linux"), QStringLiteral("8703231981"), QString(), QString(),
                            QString()),
              QStringLiteral(
                  "?&In1=Kordo&In2=1.0&In3=0%2F01.01.2026&In4=Linux&G33=8703231981&G31Name=&G15a=&G34="));

    // A description whose Base64 holds "+" and "/" and, being longer than 57 bytes, a line break:
    // every character that is not unreserved arrives percent-encoded.
    const QString name = QStringLiteral("Шины пневматические резиновые новые для легковых автомобилей ~>?");
    const QString query =
        ReestrTCQuery(QStringLiteral("a b"), QStringLiteral("ф"), QString(), QString(),
                      QStringLiteral("4011100000"), name, QStringLiteral("860"), QStringLiteral("156"));
    // The expected value takes both steps in order: first Base64 with line breaks, then
    // percent-encoding of that text.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(ptEncode64(name)));
    // Makes sure that the description is long enough to give a line break; without one the
    // comparison below would not cover that case.
    EXPECT_TRUE(encoded.contains(QStringLiteral("%0D%0A")));
    EXPECT_EQ(query, QStringLiteral("?&In1=a%20b&In2=%D1%84&In3=&In4=&G33=4011100000&G31Name=") + encoded +
                         QStringLiteral("&G15a=860&G34=156"));
    // Beyond letters and digits only the separators, the percent sign and the four unreserved
    // marks may occur. A raw "+" or "/" from the Base64 text would fail here.
    for (const QChar c : query)
        EXPECT_TRUE(c.isLetterOrNumber() || QStringLiteral("?&=%-._~").contains(c)) << query.toStdString();
}

TEST(ReestrRequest, MinimumValueQueryLeavesOutEmptyKeys) {
    // Only the goods keys are left out when empty. The four In keys stay even without a value, as
    // the second call shows.
    EXPECT_EQ(MinCenaQuery(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("8703231981"), QString(), QString(), QStringLiteral("276")),
              QStringLiteral("?&In1=1&In2=2&In3=3&In4=4&G33=8703231981&G34=276"));
    // A description travels as Base64, as in the register request.
    EXPECT_EQ(MinCenaQuery(QString(), QString(), QString(), QString(), QString(), QStringLiteral("шины"),
                           QStringLiteral("643"), QString()),
              QStringLiteral("?&In1=&In2=&In3=&In4=&G31Name=") +
                  QueryValue(ptEncode64(QStringLiteral("шины"))) + QStringLiteral("&G15a=643"));
}

TEST(ReestrRequest, ServiceAddressIsTheContactHostUnlessAnHttpsOverrideIsSet) {
    // The variable belongs to the whole process, so its value is put back at the end for the tests
    // that follow.
    const QByteArray saved = qgetenv("KORDO_REESTR_URL");
    struct Case {
        const char* env;
        QString base; // empty: refused
    };
    // An empty variable counts as not set and gives the built-in host. A closing slash is cut off,
    // so that a path can be appended. Plain HTTP is refused even for the local machine, and so are
    // an address without a host, one with a query and one without a scheme.
    const Case cases[] = {
        {"", QStringLiteral("https://reestr.kordo.invalid")},
        {"https://127.0.0.1:8443", QStringLiteral("https://127.0.0.1:8443")},
        {"https://localhost:8443/test/", QStringLiteral("https://localhost:8443/test")},
        {"http://127.0.0.1:8443", QString()},
        {"ftp://127.0.0.1", QString()},
        {"https://", QString()},
        {"https://127.0.0.1/?x=1", QString()},
        {"127.0.0.1:8443", QString()},
    };
    for (const Case& c : cases) {
        qputenv("KORDO_REESTR_URL", c.env);
        QString error;
        EXPECT_EQ(ReestrServiceBase(&error), c.base) << c.env;
        // The error text is filled exactly when the base is empty, so a caller may test either
        // one.
        EXPECT_EQ(error.isEmpty(), !c.base.isEmpty()) << c.env;
    }
    qputenv("KORDO_REESTR_URL", saved);
}

TEST(ReestrRequest, RefusedOverrideShowsOneMessageAndSendsNothing) {
    const QByteArray saved = qgetenv("KORDO_REESTR_URL");
    qputenv("KORDO_REESTR_URL", "http://127.0.0.1:1");
    platform::ui::ScriptedUi ui;
    // The inputs are valid, so the refusal can come only from the address.
    EXPECT_FALSE(SelectDataFromReestrTC({}, {}, {}, {}, QStringLiteral("8703231981"), {}, {}, {}));
    EXPECT_FALSE(ShowMinCenaFromReestrTCInEdit({}, {}, {}, {}, QStringLiteral("8703231981"), {}, {}, {}));
    // Two calls, one message each. The count is asserted because the first message is read next.
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("KORDO_REESTR_URL")));
    qputenv("KORDO_REESTR_URL", saved);
}

TEST(ReestrRequest, InstallationValuesNameTheProgramDataAndPlatformOnly) {
    // The program name and the platform are fixed, while the second value only has to be filled.
    const TInstallation in = InstallationValues();
    EXPECT_EQ(in.In1, QStringLiteral("Kordo"));
    EXPECT_FALSE(in.In2.isEmpty());
    EXPECT_EQ(in.In4, QStringLiteral("Linux"));
}
