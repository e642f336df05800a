// Datapoint types as a project's designer typed them and telegram payloads
// as the gateway sends them. The first byte of an input says how the rest
// becomes text (UTF-8, or raw UTF-16 code units, which a JSON "\ud800"
// escape can also produce); a line break parts the type from the payload,
// which is also used as a switch's mode.
#include "fuzz_check.h"

#include "models/smart_object.h"
#include "services/live/knx_datapoints.h"
#include "services/live/switch_command_plan.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace tamsorel;

namespace {

QString inputText(const std::uint8_t *data, std::size_t size, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * 2);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    const QString text = inputText(data + 1, size - 1, mode & 1);
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    const QString dpt = newline < 0 ? text : text.left(newline);
    const QString payload = newline < 0 ? QString() : text.mid(newline + 1);

    static const QRegularExpression normalForm(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    const QString normal = normalizeDpt(dpt);
    FUZZ_CHECK(normalForm.match(normal).hasMatch(), "a normalised type is not main[.sub]");
    FUZZ_CHECK(normalizeDpt(QString()) == QStringLiteral("1.001"), "a missing type is not 1.001");

    const QByteArray bytes = parseHexBytes(payload);
    FUZZ_CHECK(bytes.size() <= payload.size() / 2, "more bytes than pairs of digits");
    (void)decodeKnxTelegramValue(QJsonValue(payload), dpt);

    // A number passes through whatever the type says.
    double number = 0;
    if (size >= 1 + sizeof(number))
        std::memcpy(&number, data + size - sizeof(number), sizeof(number));
    if (std::isfinite(number)) {
        const std::optional<double> decoded = decodeKnxTelegramValue(QJsonValue(number), dpt);
        FUZZ_CHECK(decoded && *decoded == number, "a number did not pass through");
    }

    QJsonObject entry{{QStringLiteral("type"), QStringLiteral("switch")},
                      {QStringLiteral("protocol"), QStringLiteral("KNX")},
                      {QStringLiteral("knxDataType"), dpt},
                      {QStringLiteral("switchingType"), payload},
                      {QStringLiteral("usePopup"), bool(mode & 2)}};
    if ((mode & 4) != 0 && std::isfinite(number))
        entry.insert(QStringLiteral("displayValue"), number);
    const SmartObject object = SmartObject::fromJson(entry);
    const SwitchCommandPlan plan = getSwitchCommandPlan(object);
    (void)usesPressReleaseSwitch(object);
    FUZZ_CHECK(isNormalOnOffSwitch(object) == plan.isEmpty(), "only a normal on/off switch has the empty plan");
    return 0;
}
