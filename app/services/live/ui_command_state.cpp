/*
 * Reads remote UI commands and applies them to one dashboard's state. An event parsed by fromJson
 * goes through apply, which first checks its scope against this panel's device id and user, then
 * drops an id it has already seen, and only then acts: it flips hidden objects or pages, sets the
 * header warning colour, or fills an outcome for the dashboard to carry out.
 */
#include "ui_command_state.h"

#include "models/json_reading.h"
#include "models/object_command.h"

#include <QRegularExpression>

namespace tamsorel {

namespace {

QString textOf(const QJsonObject &object, const QString &key)
{
    // A missing or null parameter reads as empty text, which the commands below treat as no
    // target.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    return json::toText(value);
}

} // namespace

std::optional<UiCommandEvent> UiCommandEvent::fromJson(const QJsonObject &data)
{
    const QJsonValue id = data.value(QStringLiteral("id"));
    const QJsonValue command = data.value(QStringLiteral("command"));
    if (!id.isString() || !command.isString())
        return std::nullopt;
    // A command with no known default scope is rejected; a text "scope" in the data then overrides
    // that default.
    const std::optional<QString> defaultScope = uiCommandScope(command.toString());
    if (!defaultScope)
        return std::nullopt;
    UiCommandEvent event;
    event.id = id.toString();
    event.command = command.toString();
    const QJsonValue scope = data.value(QStringLiteral("scope"));
    event.scope = scope.isString() ? scope.toString() : *defaultScope;
    // A missing client id, user name or parameter object becomes empty, which isForMe and the
    // commands treat as not given.
    event.clientId = data.value(QStringLiteral("clientId")).toString();
    event.username = data.value(QStringLiteral("username")).toString();
    event.parameters = data.value(QStringLiteral("parameters")).toObject();
    return event;
}

std::optional<ProjectColor> parseAlertColor(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^#?([0-9a-fA-F]{6})$"));
    static const QRegularExpression triple(QStringLiteral("^(\\d{1,3})\\s*[, ]\\s*(\\d{1,3})\\s*[, ]\\s*(\\d{1,3})$"));
    const QString trimmed = text.trimmed();
    // Alpha is always set to opaque: "#FF8000" gives 0xFFFF8000.
    if (const auto match = hex.match(trimmed); match.hasMatch())
        return 0xFF000000u | match.captured(1).toUInt(nullptr, 16);
    if (const auto match = triple.match(trimmed); match.hasMatch()) {
        ProjectColor color = 0xFF000000u;
        for (int part = 1; part <= 3; ++part) {
            // The pattern allows three digits, so "300,0,0" matches but is refused here; "255,
            // 128, 0" puts 255 at bit 16, 128 at bit 8 and 0 at bit 0, again 0xFFFF8000.
            const uint channel = match.captured(part).toUInt();
            if (channel > 255)
                return std::nullopt;
            color |= channel << (8 * (3 - part));
        }
        return color;
    }
    return std::nullopt;
}

bool UiCommandState::isForMe(const UiCommandEvent &event, const QString &deviceId,
                             const std::optional<QString> &username)
{
    if (event.scope == QLatin1String("all"))
        return true;
    if (event.scope == QLatin1String("client"))
        return !event.clientId.isEmpty() && event.clientId == deviceId;
    if (event.scope == QLatin1String("user"))
        return !event.username.isEmpty() && username
               && event.username.compare(*username, Qt::CaseInsensitive) == 0;
    return false;
}

bool UiCommandState::remember(const QString &id)
{
    if (m_recentIds.contains(id))
        return false;
    // Only the newest 60 ids are kept, oldest dropped first, so an id repeated after 60 newer
    // commands counts as new again.
    m_recentIds.append(id);
    while (m_recentIds.size() > kRememberedCommands)
        m_recentIds.removeFirst();
    return true;
}

UiCommandOutcome UiCommandState::apply(const UiCommandEvent &event, const QString &deviceId,
                                       const std::optional<QString> &username)
{
    UiCommandOutcome outcome;
    // A command meant for another panel is never remembered; a repeated id returns the empty
    // outcome.
    if (!isForMe(event, deviceId, username) || !remember(event.id))
        return outcome;

    const QString &command = event.command;
    const auto parameter = [&event](const char *key) { return textOf(event.parameters, QLatin1String(key)); };
    const auto toggle = [&outcome](QSet<QString> &set, const QString &id) {
        if (id.isEmpty())
            return;
        // remove() returns false when the id was absent, so a hidden id is shown again and a shown
        // one hidden.
        if (!set.remove(id))
            set.insert(id);
        outcome.redraw = true;
    };

    // Only the page change matches the full name; the other commands match by prefix, so any
    // suffix after "show-popup-" and the like is accepted.
    if (command == QLatin1String("change-ui-page-client")) {
        if (const QString page = parameter("pageId"); !page.isEmpty())
            outcome.navigateToPageId = page;
    } else if (command.startsWith(QLatin1String("show-popup-"))) {
        if (const QString popup = parameter("popupId"); !popup.isEmpty())
            outcome.showPopupPageId = popup;
    } else if (command.startsWith(QLatin1String("close-popup-"))) {
        if (const QString popup = parameter("popupId"); !popup.isEmpty())
            outcome.closePopupPageId = popup;
    } else if (command.startsWith(QLatin1String("toggle-object-visibility-"))) {
        toggle(m_hiddenObjectIds, parameter("objectId"));
    } else if (command.startsWith(QLatin1String("toggle-page-visibility-"))) {
        toggle(m_hiddenPageIds, parameter("pageId"));
    } else if (command.startsWith(QLatin1String("set-header-warning-color-"))) {
        // Text that is not a colour clears the warning colour, still with a redraw.
        m_headerWarningColor = parseAlertColor(parameter("color"));
        outcome.redraw = true;
    } else if (command.startsWith(QLatin1String("start-audio-notification-"))) {
        if (const QString sound = parameter("soundId"); !sound.isEmpty())
            outcome.startAlertSoundId = sound;
    } else if (command.startsWith(QLatin1String("stop-audio-notification-"))) {
        outcome.stopAlertSounds = true;
    } else if (command.startsWith(QLatin1String("disable-sip-ring-"))) {
        outcome.muteIntercomRinging = true;
    }
    // An unknown command leaves the outcome empty, but its id stays remembered.
    return outcome;
}

} // namespace tamsorel
