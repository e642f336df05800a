/*
 * Runs the full-screen VRF panel: a column of unit tiles on the left, and on the right either a
 * detail card or a read-only card for the selected unit, then the global card. Configured units
 * come from the services and additional units from the panel object's JSON. m_selected holds one
 * key, either a configured unit id or an additional unit's selection key. refreshView redraws
 * every widget from that key, the controller's status and the system values. Controller changes,
 * panel object changes, selection and tile rebuilds all end in refreshView. The controller is
 * switched on and off with the panel's visibility.
 */
#include "rendering/panels/facility/ac_panel.h"

#include "rendering/panels/blocks/panel_visibility.h"
#include "rendering/panels/blocks/power_panel_card.h"
#include "rendering/panels/blocks/power_panel_connection_banner.h"
#include "rendering/panels/blocks/power_panel_heading.h"
#include "rendering/panels/blocks/power_panel_page.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/facility/ac_additional_unit_card.h"
#include "rendering/panels/facility/ac_global_card.h"
#include "rendering/panels/facility/ac_unit_detail_card.h"
#include "rendering/panels/facility/ac_unit_tile.h"
#include "rendering/panels/facility/facility_widgets.h"
#include "services/facility/ac_panel_controller.h"
#include "services/live/system_values.h"
#include "services/power/field_binding.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace tamsorel {

namespace {

// A selected key starting with this prefix is checked against the additional units by the text
// after it.
const QString kAdditional = QStringLiteral("additional:");

} // namespace

AcPanel::AcPanel(const SmartObject &panel, const CanvasServices &services, StatusFeedTimings timings, QWidget *parent)
    : EquipmentPanel(panel, services, parent)
{
    // Uses this->services(), the completed copy kept by the base class, because the constructor
    // parameter of the same name would shadow it. The controller is parented to the panel.
    m_controller = new AcPanelController(this->services().client, timings, this);
    // Additional units are read here and reread in panelObjectChanged.
    m_additional = additionalAcUnits(panel.rawJson());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new PowerPanelPage(1700, int(power_style::kPageMargin), this);
    layout->addWidget(page);

    m_heading = new PowerPanelHeading(QStringLiteral("VRF air conditioning"));
    m_heading->setObjectName(QStringLiteral("ac-heading"));
    m_banner = new PowerPanelConnectionBanner;
    m_notConnected = facility_ui::text(QStringLiteral("AC adapter not connected."), 15, power_style::kAmber,
        QFont::Medium);
    m_notConnected->setObjectName(QStringLiteral("power-panel-not-connected"));
    m_commandError = facility_ui::text({}, 13, power_style::kRed, QFont::Medium);
    m_commandError->setObjectName(QStringLiteral("ac-error"));
    // Added top to bottom in this order: heading, connection banner, not-connected notice, command
    // error.
    for (QWidget *widget : QList<QWidget *>{m_heading, m_banner, m_notConnected, m_commandError})
        page->column()->addWidget(widget);

    auto *row = new QHBoxLayout;
    row->setSpacing(int(power_style::kGap));
    auto *list = new PowerPanelCard;
    // The fixed-width list card's body becomes the tile column, which rebuildTiles empties and
    // refills.
    list->setFixedWidth(260);
    list->body()->setContentsMargins(8, 10, 8, 10);
    m_tileColumn = list->body();
    m_tileColumn->setSpacing(4);
    row->addWidget(list, 0, Qt::AlignTop);

    auto *right = new QVBoxLayout;
    right->setSpacing(int(power_style::kGap));
    m_detail = new AcUnitDetailCard;
    m_detail->setObjectName(QStringLiteral("ac-detail"));
    m_additionalCard = new AcAdditionalUnitCard;
    m_additionalCard->setObjectName(QStringLiteral("ac-additional-detail"));
    m_global = new AcGlobalCard(m_controller);
    m_global->setObjectName(QStringLiteral("ac-global"));
    right->addWidget(m_detail);
    right->addWidget(m_additionalCard);
    right->addWidget(m_global);
    right->addStretch(1);
    row->addLayout(right, 1);
    page->column()->addLayout(row);
    page->column()->addStretch(1);

    // The detail card's signals carry no unit. The unit is resolved when the signal arrives, and
    // nothing is sent while no configured unit resolves.
    connect(m_detail, &AcUnitDetailCard::controlRequested, this, [this](const GatewayClient::AcControl &control) {
        if (const auto unit = selectedConfigured())
            m_controller->controlUnit(unit->id(), control);
    });
    connect(m_detail, &AcUnitDetailCard::filterResetRequested, this, [this] {
        if (const auto unit = selectedConfigured())
            m_controller->resetFilter(unit->id());
    });
    connect(m_controller, &AcPanelController::changed, this, &AcPanel::refreshView);

    // The initial selection is the first configured unit, else the first additional one. With
    // neither, m_selected stays empty.
    const QList<AcUnitConfig> &units = this->services().acUnits;
    if (!units.isEmpty())
        m_selected = units.first().id();
    else if (!m_additional.isEmpty())
        m_selected = m_additional.first().selectionKey();
    // rebuildTiles ends in refreshView, so the panel is filled before it is first shown.
    rebuildTiles();

    m_visibility = new PanelVisibility(this);
    // The controller is active only while the panel is shown.
    connect(m_visibility, &PanelVisibility::shownChanged, m_controller, &AcPanelController::setActive);
}

void AcPanel::panelObjectChanged()
{
    const QList<AdditionalAcUnit> additional = additionalAcUnits(panelObject().rawJson());
    // A different count of additional units rebuilds the tiles, which also refreshes. At the same
    // count the existing tiles are refreshed in order, since refreshView reads names and values
    // afresh each time.
    if (additional.size() != m_additional.size()) {
        m_additional = additional;
        rebuildTiles();
        return;
    }
    m_additional = additional;
    refreshView();
}

void AcPanel::select(const QString &key)
{
    // The key is not checked. selectedConfigured falls back to the first configured unit when
    // nothing matches.
    m_selected = key;
    refreshView();
}

void AcPanel::rebuildTiles()
{
    // m_tiles is emptied along with the column, so refreshView never reaches a tile from the old
    // list.
    m_tiles.clear();
    facility_ui::clearLayout(m_tileColumn);
    const QList<AcUnitConfig> &units = services().acUnits;
    // The placeholder appears only when there are neither configured nor additional units.
    if (units.isEmpty() && m_additional.isEmpty()) {
        auto *none = facility_ui::text(QStringLiteral("No indoor units configured."), 14, power_style::kFaint);
        none->setObjectName(QStringLiteral("ac-no-units"));
        m_tileColumn->addWidget(none);
    }
    const auto addTile = [this](const QString &key) {
        auto *tile = new AcUnitTile;
        tile->setObjectName(QStringLiteral("ac-tile-") + key);
        tile->setProperty("unitKey", key);
        // Each tile captures its own key by value, so a click selects that unit.
        connect(tile, &QAbstractButton::clicked, this, [this, key] { select(key); });
        m_tileColumn->addWidget(tile);
        m_tiles.append(tile);
    };
    // Configured tiles come first, then additional ones. refreshView walks m_tiles with one index
    // in this same order, so the two orders must match.
    for (const AcUnitConfig &unit : units)
        addTile(unit.id());
    if (!m_additional.isEmpty()) {
        // The divider appears only when both groups are present.
        if (!units.isEmpty())
            m_tileColumn->addWidget(facility_ui::divider());
        m_tileColumn->addWidget(facility_ui::caption(QStringLiteral("ADDITIONAL UNITS")));
        for (const AdditionalAcUnit &unit : std::as_const(m_additional))
            addTile(unit.selectionKey());
    }
    refreshView();
}

// Returns no unit when none are configured or when the key names a known additional unit.
// Otherwise it returns the matching configured unit, or else the first one. For example, with
// units A and B, the key "additional:x" with no unit x resolves to A.
std::optional<AcUnitConfig> AcPanel::selectedConfigured() const
{
    const QList<AcUnitConfig> &units = services().acUnits;
    if (units.isEmpty())
        return std::nullopt;
    if (m_selected && m_selected->startsWith(kAdditional)) {
        const QString id = m_selected->mid(kAdditional.size());
        const bool known = std::any_of(m_additional.cbegin(), m_additional.cend(),
            [&](const AdditionalAcUnit &unit) { return unit.id == id; });
        if (known)
            return std::nullopt;
    }
    for (const AcUnitConfig &unit : units)
        if (m_selected && unit.id() == *m_selected)
            return unit;
    return units.first();
}

void AcPanel::refreshView()
{
    // The status is held by value, so the whole redraw uses one snapshot.
    const AcSystemStatus status = m_controller->status();
    const QList<AcUnitConfig> &units = services().acUnits;
    const SystemValueMap &values = services().systemValues->map();
    m_heading->setSubtitle(QString::number(units.size()) + QStringLiteral(" indoor units"));
    // Example: three units running gives "3 RUNNING".
    m_heading->setBadge(QString::number(runningAcUnits(status)) + QStringLiteral(" RUNNING"));
    const std::optional<QString> error = m_controller->error();
    m_banner->setVisible(error.has_value());
    m_commandError->setVisible(error.has_value());
    m_commandError->setText(error.value_or(QString()));
    // Shown only after a status has arrived that reports the adapter disconnected, so there is no
    // notice before the first reply.
    m_notConnected->setVisible(m_controller->hasStatus() && !status.adapterConnected());

    const std::optional<AcUnitConfig> configured = selectedConfigured();
    // When the selection falls back, the resolved unit's id is used, so the highlighted tile
    // matches the detail card.
    const QString selectedKey = configured ? configured->id() : m_selected.value_or(QString());
    int index = 0;
    for (const AcUnitConfig &unit : units) {
        // value() gives null past the end, so fewer tiles than units stops the loop instead of
        // reading out of range.
        AcUnitTile *tile = m_tiles.value(index++);
        if (!tile)
            break;
        const std::optional<AcUnitStatus> unitStatus = status.statusFor(unit.id());
        AcUnitTile::Content content;
        content.name = unit.name();
        content.subtitle =
            unit.location().isEmpty() ? unit.address() : unit.location() + QStringLiteral(" · ") + unit.address();
        content.temperature = acTemperatureBadge(unitStatus ? unitStatus->roomTemperature() : std::nullopt);
        // A missing status or an unknown onOff counts as off.
        const bool on = unitStatus && unitStatus->onOff().value_or(false);
        if (on) {
            const std::optional<int> mode = unitStatus->mode();
            // A running unit's badge is its mode label in upper case, or "--" when the mode or its
            // label is missing.
            content.badge = (mode ? modeLabelFor(*mode).value_or(QStringLiteral("--")) : QStringLiteral("--")).toUpper();
            content.badgeColor = power_style::kGreen;
        } else {
            content.badge = QStringLiteral("OFF");
            content.badgeColor = power_style::kFaint;
        }
        tile->setContent(content);
        tile->setSelected(configured && unit.id() == selectedKey);
    }
    for (const AdditionalAcUnit &unit : std::as_const(m_additional)) {
        AcUnitTile *tile = m_tiles.value(index++);
        if (!tile)
            break;
        AcUnitTile::Content content;
        content.name = unit.name.isEmpty() ? QStringLiteral("Additional unit") : unit.name;
        content.subtitle = unit.location.isEmpty() ? QStringLiteral("Additional unit") : unit.location;
        const std::optional<QJsonValue> room = additionalUnitField(unit, values, QStringLiteral("roomTemperature"));
        // A missing room temperature shows "--°".
        content.temperature = (room ? textFromValue(*room) : QStringLiteral("--")) + QStringLiteral("°");
        const std::optional<bool> on = asAcBool(additionalUnitField(unit, values, QStringLiteral("onOff")));
        content.badge = on ? (*on ? QStringLiteral("ON") : QStringLiteral("OFF")) : QStringLiteral("--");
        content.badgeColor = on && *on ? power_style::kGreen : power_style::kFaint;
        tile->setContent(content);
        // Additional tiles are highlighted only when no configured unit resolved.
        tile->setSelected(!configured && m_selected == unit.selectionKey());
    }

    const AdditionalAcUnit *additional = nullptr;
    // The additional unit is found by its exact key. With duplicate keys the last match is used.
    if (!configured && m_selected && m_selected->startsWith(kAdditional)) {
        for (const AdditionalAcUnit &unit : std::as_const(m_additional))
            if (unit.selectionKey() == *m_selected)
                additional = &unit;
    }
    // Exactly one of the detail card and the additional card is visible.
    m_detail->setVisible(!additional);
    m_additionalCard->setVisible(additional != nullptr);
    if (additional)
        m_additionalCard->showUnit(*additional, values);
    else
        m_detail->showUnit(configured, configured ? status.statusFor(configured->id()) : std::nullopt);
    // The global card appears only when configured units exist, and the count it shows is of
    // configured units alone.
    m_global->setVisible(!units.isEmpty());
    if (!units.isEmpty())
        m_global->refresh(int(units.size()));
}

} // namespace tamsorel
