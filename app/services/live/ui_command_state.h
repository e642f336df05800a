#pragma once

#include "models/project_color.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tamsorel {

// A command one panel sends to others through the gateway ("ui-command").
struct UiCommandEvent {
    QString id;
    QString command;
    QString scope;
    QString clientId;
    QString username;
    QJsonObject parameters;

    // None without a text "id" and "command", or for a command this system
    // does not know.
    static std::optional<UiCommandEvent> fromJson(const QJsonObject &data);
};

// What the dashboard has to do after a command was applied; unset members
// mean nothing to do.
struct UiCommandOutcome {
    bool redraw = false;
    std::optional<QString> showPopupPageId;
    std::optional<QString> closePopupPageId;
    std::optional<QString> navigateToPageId;
    std::optional<QString> startAlertSoundId;
    bool stopAlertSounds = false;
    bool muteIntercomRinging = false;

    bool operator==(const UiCommandOutcome &) const = default;
};

// "#RRGGBB" / "RRGGBB", or three numbers up to 255 split by a comma or a
// blank; anything else is no colour.
std::optional<ProjectColor> parseAlertColor(const QString &text);

// What remote commands did to one dashboard: hidden objects and pages, the
// header's warning colour, and the commands already seen.
class UiCommandState {
public:
    static constexpr int kRememberedCommands = 60;

    static bool isForMe(const UiCommandEvent &event, const QString &deviceId, const std::optional<QString> &username);
    UiCommandOutcome apply(const UiCommandEvent &event, const QString &deviceId,
                           const std::optional<QString> &username);

    const QSet<QString> &hiddenObjectIds() const { return m_hiddenObjectIds; }
    const QSet<QString> &hiddenPageIds() const { return m_hiddenPageIds; }
    std::optional<ProjectColor> headerWarningColor() const { return m_headerWarningColor; }

private:
    // Whether the id was new; it is remembered from now on.
    bool remember(const QString &id);

    QSet<QString> m_hiddenObjectIds;
    QSet<QString> m_hiddenPageIds;
    std::optional<ProjectColor> m_headerWarningColor;
    QList<QString> m_recentIds;
};

} // namespace tamsorel
