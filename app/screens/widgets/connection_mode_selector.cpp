/*
 * Builds the three-segment mode switch from kChoices, with one checkable button per choice in a
 * QButtonGroup. Each button's id is the choice's enum value. That id is cast back to the enum both
 * when the user clicks and in choice(), so the button ids and the enum must stay in step. The
 * shared style sheet joins the segments into one rounded bar.
 */
#include "connection_mode_selector.h"

#include "screens/app_theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace tamsorel {

namespace {

// This order is left to right. The style sheet rounds the left end only on mode-local and the
// right end only on mode-auto, so Local must stay first and Auto last.
constexpr ConnectionModeChoice kChoices[] = {ConnectionModeChoice::Local, ConnectionModeChoice::Cloud,
                                             ConnectionModeChoice::Auto};

QString segmentStyle(const AppTheme &theme)
{
    // Segments join into one rounded bar; the checked one takes the accent.
    return QStringLiteral("QPushButton { min-height: 44px; padding: 0 16px; margin: 0; border-radius: 0;"
                          " border: 1px solid %1; color: %2;"
                          " background: transparent; font-weight: 600; }"
                          "QPushButton:checked { background: %3; color: %4; }"
                          "QPushButton#mode-local { border-top-left-radius: 22px; border-bottom-left-radius: 22px; }"
                          "QPushButton#mode-auto { border-top-right-radius: 22px; border-bottom-right-radius: 22px; }")
        .arg(theme.outline.name(), theme.onSurface.name(), theme.primaryContainer.name(),
             theme.onPrimaryContainer.name());
}

} // namespace

ConnectionModeChoice choiceOf(const ConnectionSettings &settings)
{
    if (settings.autoMode)
        return ConnectionModeChoice::Auto;
    return settings.mode == ConnectionMode::Cloud ? ConnectionModeChoice::Cloud : ConnectionModeChoice::Local;
}

ConnectionModeSelector::ConnectionModeSelector(QWidget *parent) : QWidget(parent), m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("connection-mode-selector"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const AppTheme theme = AppTheme::dark();
    for (ConnectionModeChoice choice : kChoices) {
        auto *segment = new QPushButton(choiceLabel(choice), this);
        // These object names are what the style sheet's #mode-local and #mode-auto corner rules
        // match.
        segment->setObjectName(QStringLiteral("mode-") + choiceLabel(choice).toLower());
        segment->setCheckable(true);
        segment->setCursor(Qt::PointingHandCursor);
        segment->setStyleSheet(segmentStyle(theme));
        m_group->addButton(segment, static_cast<int>(choice));
        layout->addWidget(segment, 1);
    }
    // Local is checked until setChoice says otherwise.
    m_group->button(static_cast<int>(ConnectionModeChoice::Local))->setChecked(true);
    // idClicked comes from clicks, not from setChecked, so setChoice never emits choiceSelected.
    connect(m_group, &QButtonGroup::idClicked, this,
            [this](int id) { Q_EMIT choiceSelected(static_cast<ConnectionModeChoice>(id)); });
}

ConnectionModeChoice ConnectionModeSelector::choice() const
{
    return static_cast<ConnectionModeChoice>(m_group->checkedId());
}

void ConnectionModeSelector::setChoice(ConnectionModeChoice choice)
{
    // Checking one button in the exclusive group unchecks the others.
    m_group->button(static_cast<int>(choice))->setChecked(true);
}

} // namespace tamsorel
