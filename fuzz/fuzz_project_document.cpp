// The project document as the gateway, the cache or a file hands it over:
// any bytes. A document is either refused with a ProjectFormatError or read
// into a project whose derived values can all be computed.
#include "fuzz_check.h"

#include "models/project_color.h"
#include "models/project_config.h"
#include "models/project_format_error.h"
#include "models/utf8_validation.h"

#include <QByteArray>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

using namespace tamsorel;

namespace {

// What the screens and services ask of a project right after reading it.
void useProject(const ProjectConfig &project)
{
    (void)project.wateringManager().totalDurationMinutes();
    for (const WateringSchedule &schedule : project.wateringManager().schedules())
        (void)schedule.formattedDays();
    for (const AcUnitConfig &unit : project.acUnits())
        (void)unit.address();
    for (const NavigationPage &page : project.navigationPages()) {
        (void)page.navigationFontSize();
        (void)page.navigationFontStyle();
    }
    for (const SmartObject &object : project.smartObjects()) {
        (void)object.busValueAddressCandidates();
        (void)object.systemObjectValueKey();
        (void)object.genericSystemValueKey();
        (void)object.uiCommand();
        (void)object.canAction();
        (void)object.networkAction();
        (void)object.modbusAction();
        (void)object.integrationAction();
        (void)object.knxSystemCommandValue();
        (void)object.isTappable();
        (void)object.activeFeedbackState();
        (void)parseProjectColor(object.textColor(), 0);
        (void)parseProjectColor(object.shapeFillColor(), 0);
        for (const GraphSeriesConfig &series : object.graphSeries())
            (void)series.colorValue();
    }
    const ProjectConfig visible = project.visibleTo(QStringLiteral(" Someone "));
    FUZZ_CHECK(visible.navigationPages().size() == project.navigationPages().size(), "visibility removed a page");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // The project's validator and Qt's decoder agree on what UTF-8 is.
    const bool valid = firstInvalidUtf8Offset(bytes) < 0;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: only the conversion to a string runs the decoder.
    const QString text = utf8.decode(bytes);
    FUZZ_CHECK(valid == !utf8.hasError(), "the UTF-8 validator and Qt's decoder disagree");

    try {
        const ProjectConfig project = ProjectConfig::fromJsonBytes(bytes);
        FUZZ_CHECK(valid, "a document that is not UTF-8 was accepted");
        useProject(project);
    } catch (const ProjectFormatError &) {
        // Refused with a message for the installer: the expected outcome.
    }
    return 0;
}
