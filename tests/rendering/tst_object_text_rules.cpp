/*
 * Checks the pure text and colour rules used when drawing objects: reading font and alignment
 * values, spotting right-to-left text, formatting analog and system values, writing numbers,
 * building panel themes and resolving text colours against them. Most cases are data-driven. Each
 * _data method adds named rows, and the matching test method fetches one row at a time, so a new
 * case needs a row with every column filled. Objects are built from JSON through objectFromJson.
 * The last test checks how a theme set on a widget is found from its descendants.
 */
#include "rendering/object_fonts.h"
#include "rendering/panel_theme.h"
#include "rendering/value_text.h"
#include "test_objects.h"

#include <QTest>
#include <QWidget>

using namespace tamsorel;

class TestObjectTextRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsFontValues_data();
    void readsFontValues();
    void readsAlignments_data();
    void readsAlignments();
    void detectsRightToLeftText();
    void formatsAnalogValues_data();
    void formatsAnalogValues();
    void writesNumbers_data();
    void writesNumbers();
    void composesSystemTexts_data();
    void composesSystemTexts();
    void buildsThemes();
    void resolvesTextColors_data();
    void resolvesTextColors();
    void findsTheNearestThemeScope();
};

void TestObjectTextRules::readsFontValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("family"); // empty: none
    QTest::addColumn<int>("weight");
    QTest::newRow("family and Bold") << "Arial Bold" << "Arial" << 700;
    // After trimming, only a trailing word of exactly Bold or Regular is split off, so "  Roboto
    // Regular " gives family Roboto and weight 400.
    QTest::newRow("family and Regular") << "  Roboto Regular " << "Roboto" << 400;
    // A value that is only the weight word leaves no family, so the optional stays empty rather
    // than holding an empty string.
    QTest::newRow("Bold alone") << "Bold" << "" << 700;
    // The match is case sensitive, so "Arial bold" keeps the whole string as family and the
    // default weight 400.
    QTest::newRow("bold in lower case is not bold") << "Arial bold" << "Arial bold" << 400;
    QTest::newRow("plain family") << "Space Grotesk" << "Space Grotesk" << 400;
    QTest::newRow("blank") << "   " << "" << 400;
}

void TestObjectTextRules::readsFontValues()
{
    QFETCH(QString, value);
    QFETCH(QString, family);
    const auto result = fontFamilyFromValue(value);
    // Both checks are needed because value_or alone cannot tell an empty family from none;
    // has_value is compared against the row's convention that empty means none.
    QCOMPARE(result.value_or(QString()), family);
    QCOMPARE(result.has_value(), !family.isEmpty());
    QTEST(fontWeightFromValue(value), "weight");
    // A missing value never yields a family, whatever the row.
    QVERIFY(!fontFamilyFromValue(std::nullopt));
}

void TestObjectTextRules::readsAlignments_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("alignment");
    // Matching ignores case and surrounding spaces. Left and right keep vertical centring, and
    // anything unrecognised, including justify or a missing value, falls back to full centring.
    QTest::newRow("left") << " Left " << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("RIGHT") << "RIGHT" << int(Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("center") << "Center" << int(Qt::AlignCenter);
    QTest::newRow("unknown") << "justify" << int(Qt::AlignCenter);
}

void TestObjectTextRules::readsAlignments()
{
    QFETCH(QString, value);
    QTEST(int(alignmentFromValue(value)), "alignment");
    QCOMPARE(alignmentFromValue(std::nullopt), Qt::AlignCenter);
}

void TestObjectTextRules::detectsRightToLeftText()
{
    // One right-to-left character is enough, so a mostly Latin label with a trailing right-to-left
    // word is detected.
    QVERIFY(containsRtl(QStringLiteral("Temp \u0627\u0644\u062D\u0631\u0627\u0631\u0629")));
    QVERIFY(containsRtl(QStringLiteral("\u05E9\u05DC\u05D5\u05DD")));
    QVERIFY(containsRtl(QString(QChar(0xFB1D))));
    QVERIFY(containsRtl(QString(QChar(0xFEFF))));
    // Digits, Latin letters and the degree sign do not make a string right to left.
    QVERIFY(!containsRtl(QStringLiteral("Kitchen 21.5 \u00B0C")));
    QVERIFY(!containsRtl(QString(QChar(0x0900))));
    // ltrIsolate wraps text in the Unicode left-to-right isolate and pop directional isolate
    // marks, so digits and colons keep their order inside right-to-left text; an empty string gets
    // no marks.
    QCOMPARE(ltrIsolate(QStringLiteral("12:30")), QStringLiteral("\u206612:30\u2069"));
    QCOMPARE(ltrIsolate(QString()), QString());
}

void TestObjectTextRules::formatsAnalogValues_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QString>("expected");
    // The sign flag decides whether a negative value keeps its minus: -3.456 with one decimal
    // rounds to 3.5 and shows as -3.5 kW only when sign is true.
    QTest::newRow("signed with unit")
        << QByteArray(R"({"type":"analog-value","displayValue":-3.456,"decimalDigits":1,"unitOfMeasure":"kW","sign":true})")
        << "-3.5 kW";
    QTest::newRow("without sign the minus is missing")
        << QByteArray(R"({"type":"analog-value","displayValue":-3.456,"decimalDigits":1,"unitOfMeasure":"kW"})")
        << "3.5 kW";
    // hideWhenZero yields an empty string both for a zero value and for a missing value.
    QTest::newRow("hidden at zero")
        << QByteArray(R"({"type":"analog-value","displayValue":0,"hideWhenZero":true,"unitOfMeasure":"kW"})") << "";
    QTest::newRow("hidden without value") << QByteArray(R"({"type":"analog-value","hideWhenZero":true,"valueAddress":"1/1/1"})")
                                          << "";
    // With no display value and no address to wait on, the text falls back to 50 with the
    // requested digits, giving 50.00. A value address or system source that has not reported yet
    // shows -- instead.
    QTest::newRow("no value and no live address")
        << QByteArray(R"({"type":"analog-value","decimalDigits":2})") << "50.00";
    QTest::newRow("waiting for a live value")
        << QByteArray(R"({"type":"analog-value","valueAddress":"1/2/3","decimalDigits":2})") << "--";
    QTest::newRow("waiting for a system value")
        << QByteArray(R"({"type":"analog-value","systemObjectSourceId":"system:solar-sunset"})") << "--";
    // Without decimalDigits a whole value is written with no fraction, and an empty unit adds
    // neither text nor a trailing space.
    QTest::newRow("whole value with no decimals") << QByteArray(R"({"type":"analog-value","displayValue":4,"unitOfMeasure":"kW"})")
                                     << "4 kW";
    QTest::newRow("empty unit adds nothing") << QByteArray(R"({"type":"analog-value","displayValue":21.24,"decimalDigits":1,"unitOfMeasure":""})")
                                              << "21.2";
}

void TestObjectTextRules::formatsAnalogValues()
{
    QFETCH(QByteArray, object);
    QTEST(analogValueText(objectFromJson(object.constData())), "expected");
}

void TestObjectTextRules::writesNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // Whole values drop the fraction and fractions are written in short form, so 21.55 stays
    // 21.55.
    QTest::newRow("whole") << 42.0 << "42";
    QTest::newRow("negative whole") << -7.0 << "-7";
    QTest::newRow("fraction") << 0.1 << "0.1";
    QTest::newRow("shortest form") << 21.55 << "21.55";
    // The switch to exponent form sits exactly at 1e15: 999999999999999 is still written in full,
    // while 1e15 becomes 1e+15.
    QTest::newRow("large whole") << 1e15 << "1e+15";
    QTest::newRow("below the limit") << 999999999999999.0 << "999999999999999";
}

void TestObjectTextRules::writesNumbers()
{
    QFETCH(double, value);
    QTEST(numberAsText(value), "expected");
}

void TestObjectTextRules::composesSystemTexts_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QString>("textValue"); // empty: none
    QTest::addColumn<QString>("expected");
    // The expected value inside isolate marks, shared by the right-to-left rows.
    const QString isolated = QStringLiteral("\u206605:12\u2069");
    // Without a display mode only the value is shown, here the numeric displayValue 12 because no
    // text value is given.
    QTest::newRow("value only") << QByteArray(R"({"type":"system-text","label":"Fajr","displayValue":12})") << ""
                                << "12";
    QTest::newRow("label value") << QByteArray(R"({"type":"system-text","label":"Fajr","systemObjectDisplayMode":"label-value"})")
                                 << "05:12" << "Fajr 05:12";
    QTest::newRow("value label") << QByteArray(R"({"type":"system-text","label":"kW","displayValue":2.5,"systemObjectDisplayMode":"value-label"})")
                                 << "" << "2.5 kW";
    // When the value is missing, label-value drops the separating space instead of leaving it
    // trailing.
    QTest::newRow("label value without value is trimmed")
        << QByteArray(R"({"type":"system-text","label":"Fajr","systemObjectDisplayMode":"label-value"})") << ""
        << "Fajr";
    QTest::newRow("label only") << QByteArray(R"({"type":"system-text","label":"Fajr","systemObjectDisplayMode":"label-only"})")
                                << "05:12" << "Fajr";
    // In custom mode extraText is a template where {value} and {label} are replaced; an empty
    // template falls back to the label-value layout.
    QTest::newRow("custom template")
        << QByteArray(R"({"type":"system-text","label":"Fajr","extraText":"{value}/{label}","systemObjectDisplayMode":"custom"})")
        << "05:12" << "05:12/Fajr";
    QTest::newRow("custom without template")
        << QByteArray(R"({"type":"system-text","label":"Fajr","extraText":"","systemObjectDisplayMode":"custom"})")
        << "05:12" << "Fajr 05:12";
    // Substitution runs once, so a label that itself holds {value} is inserted literally. With no
    // extraText the fallback layout gives the label, a space and 05:12.
    QTest::newRow("custom label holding a placeholder is not substituted again")
        << QByteArray(R"({"type":"system-text","label":"{value}","systemObjectDisplayMode":"custom"})") << "05:12"
        << "{value} 05:12";
    // When the label or template holds right-to-left text, the value is wrapped with the isolate
    // marks so 05:12 is not reordered; the label text stays as written.
    QTest::newRow("arabic label isolates the value")
        << QByteArray("{\"type\":\"system-text\",\"label\":\"\xD8\xA7\xD9\x84\xD9\x81\xD8\xAC\xD8\xB1\",\"systemObjectDisplayMode\":\"label-value\"}")
        << "05:12" << QStringLiteral("\u0627\u0644\u0641\u062C\u0631 ") + isolated;
    QTest::newRow("arabic custom text isolates the value")
        << QByteArray("{\"type\":\"system-text\",\"label\":\"Fajr\",\"extraText\":\"\xD8\xA7 {value}\",\"systemObjectDisplayMode\":\"custom\"}")
        << "05:12" << QStringLiteral("\u0627 ") + isolated;
    // value-only shows the bare value even beside a right-to-left label, and an unrecognised mode
    // behaves the same way.
    QTest::newRow("value only is never isolated")
        << QByteArray("{\"type\":\"system-text\",\"label\":\"\xD8\xA7\",\"systemObjectDisplayMode\":\"value-only\"}")
        << "05:12" << "05:12";
    QTest::newRow("unknown mode shows the value")
        << QByteArray(R"({"type":"system-text","label":"Fajr","systemObjectDisplayMode":"fancy"})") << "05:12"
        << "05:12";
}

void TestObjectTextRules::composesSystemTexts()
{
    QFETCH(QByteArray, object);
    QFETCH(QString, textValue);
    SmartObject parsed = objectFromJson(object.constData());
    // An empty textValue cell means no live text. Otherwise the object keeps its numeric
    // displayValue and only gains the text.
    if (!textValue.isEmpty())
        parsed = parsed.withLiveValue(parsed.displayValue(), textValue);
    QTEST(systemValueText(parsed), "expected");
}

void TestObjectTextRules::buildsThemes()
{
    // forTheme takes a theme name, then optional background, header and font colours. The white
    // theme sets a default text colour, while the dark default leaves defaultText empty.
    const PanelTheme white = PanelTheme::forTheme(QStringLiteral("white"), {}, {}, {});
    QCOMPARE(white.background, QColor(Qt::white));
    QCOMPARE(white.header.rgba(), 0xFFE9E9EEu);
    QCOMPARE(white.defaultText->rgba(), 0xFF1E1E22u);

    // A missing theme name gives the dark theme.
    const PanelTheme dark = PanelTheme::forTheme(std::nullopt, {}, {}, {});
    QCOMPARE(dark.background.rgba(), 0xFF444444u);
    QCOMPARE(dark.divider.rgba(), 0xFF242424u);
    QVERIFY(!dark.defaultText);
    // fg54 is the foreground at alpha 0.54, and fg70 keeps the same RGB, here white.
    QCOMPARE(dark.fg54().alphaF(), 0.54f);
    QCOMPARE(dark.fg70().rgb(), QColor(Qt::white).rgb());

    // Transparent or unreadable custom colours fall back; a light canvas
    // without a font colour gets dark text.
    const PanelTheme fallback = PanelTheme::forTheme(QStringLiteral("custom"), QStringLiteral("#00ffffff"),
        QStringLiteral("nonsense"), {});
    // The transparent background #00ffffff and the unreadable header both revert to the dark
    // values 0xFF444444 and 0xFF303030.
    QCOMPARE(fallback.background.rgba(), 0xFF444444u);
    QCOMPARE(fallback.header.rgba(), 0xFF303030u);
    QVERIFY(!fallback.defaultText);

    const PanelTheme light = PanelTheme::forTheme(QStringLiteral("custom"), QStringLiteral("#f0f0f0"),
        QStringLiteral("#ffffff"), {});
    // The white header is light, so the default text and the foreground both take the dark
    // contrast colour 0xFF1E1E22.
    QCOMPARE(light.defaultText->rgba(), 0xFF1E1E22u);
    QCOMPARE(light.foreground.rgba(), 0xFF1E1E22u);
    // A light header gets a darker divider (lightness 1.0 - 0.08).
    QCOMPARE(light.divider.toHsl().lightnessF(), 0.92f);

    const PanelTheme darkHeader = PanelTheme::forTheme(QStringLiteral("custom"), QStringLiteral("#101010"),
        QStringLiteral("#000000"), QStringLiteral("255,0,0"));
    // With a black header the foreground turns white, and the font colour in comma form 255,0,0
    // becomes the default text.
    QCOMPARE(darkHeader.foreground, QColor(Qt::white));
    QCOMPARE(darkHeader.defaultText->rgba(), 0xFFFF0000u);
    // A header darker than 0.2 lightness gets a lighter divider.
    QVERIFY(qAbs(darkHeader.divider.toHsl().lightnessF() - 0.08) < 0.01);

    // contrastOn picks dark text on light colours such as yellow and white text on dark ones such
    // as blue.
    QCOMPARE(PanelTheme::contrastOn(QColor(Qt::yellow)).rgba(), 0xFF1E1E22u);
    QCOMPARE(PanelTheme::contrastOn(QColor(Qt::blue)), QColor(Qt::white));
}

void TestObjectTextRules::resolvesTextColors_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("textColor"); // "<none>" for none
    QTest::addColumn<uint>("expected");
    // On the white theme an unset colour, or white in any spelling (comma list, short or long hex,
    // padded with spaces), is replaced by the theme's default text so text stays visible. Other
    // explicit colours are kept.
    QTest::newRow("white theme, unset") << "white" << "<none>" << 0xFF1E1E22u;
    QTest::newRow("white theme, white in commas") << "white" << "255, 255, 255" << 0xFF1E1E22u;
    QTest::newRow("white theme, #FFF") << "white" << " #FFF " << 0xFF1E1E22u;
    QTest::newRow("white theme, #ffffff") << "white" << "#ffffff" << 0xFF1E1E22u;
    QTest::newRow("white theme, explicit red") << "white" << "#ff0000" << 0xFFFF0000u;
    // The dark theme has no defaultText, so unset or unreadable colours resolve to white.
    QTest::newRow("dark theme, unset") << "dark" << "<none>" << 0xFFFFFFFFu;
    QTest::newRow("dark theme, unreadable") << "dark" << "blue-ish" << 0xFFFFFFFFu;
    QTest::newRow("dark theme, green") << "dark" << "0,128,0" << 0xFF008000u;
}

void TestObjectTextRules::resolvesTextColors()
{
    QFETCH(QString, theme);
    QFETCH(QString, textColor);
    QFETCH(uint, expected);
    const PanelTheme panelTheme = PanelTheme::forTheme(theme, {}, {}, {});
    const auto color = textColor == QStringLiteral("<none>") ? std::nullopt : std::optional<QString>(textColor);
    QCOMPARE(resolveTextColor(panelTheme, color).rgba(), expected);
}

void TestObjectTextRules::findsTheNearestThemeScope()
{
    QWidget outer;
    auto *inner = new QWidget(&outer);
    auto *leaf = new QWidget(inner);
    // No ancestor carries a theme yet, so nearest finds nothing.
    QVERIFY(!PanelThemeScope::nearest(leaf));
    PanelThemeScope::set(&outer, PanelTheme::forTheme(QStringLiteral("white"), {}, {}, {}));
    // Given a widget, resolveTextColor uses the theme of the nearest ancestor that has one, here
    // the white theme on outer.
    QCOMPARE(resolveTextColor(leaf, std::nullopt).rgba(), 0xFF1E1E22u);
    // A theme set on inner is closer to leaf than the one on outer, so it wins, and the dark theme
    // yields white.
    PanelThemeScope::set(inner, PanelTheme::forTheme(std::nullopt, {}, {}, {}));
    QCOMPARE(resolveTextColor(leaf, std::nullopt), QColor(Qt::white));
}

QTEST_MAIN(TestObjectTextRules)
#include "tst_object_text_rules.moc"
