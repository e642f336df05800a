#pragma once

#include "models/navigation_page.h"
#include "rendering/panel_theme.h"

#include <QAbstractButton>
#include <QPixmap>

#include <memory>

namespace tamsorel {

class ClipartPicture;

// The font a page's name is written in on tabs and in the panel list.
QFont navigationFont(const NavigationPage &page);

// The header's left part: the current panel's icon, its name and a
// down-arrow; tapping it opens the panel list.
class PanelSelector final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kMaximumWidth = 240;
    explicit PanelSelector(QWidget *parent = nullptr);
    void setPanel(const NavigationPage &page, std::shared_ptr<const ClipartPicture> icon, const PanelTheme &theme);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NavigationPage m_page;
    std::shared_ptr<const ClipartPicture> m_icon;
    PanelTheme m_theme;
};

// One sub-page tab; the selected one carries the accent bar at its foot.
class PageTab final : public QAbstractButton {
    Q_OBJECT
public:
    PageTab(const NavigationPage &page, const PanelTheme &theme, QWidget *parent = nullptr);
    QString pageId() const { return m_pageId; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_pageId;
    QFont m_font;
    PanelTheme m_theme;
    QSize m_sizeHint;
};

// One row of the panel list: icon and name, the current panel highlighted.
class PanelRow final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;
    PanelRow(const NavigationPage &page, std::shared_ptr<const ClipartPicture> icon, const PanelTheme &theme,
             QWidget *parent = nullptr);
    QString pageId() const { return m_page.id(); }
    QSize sizeHint() const override { return {280, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NavigationPage m_page;
    std::shared_ptr<const ClipartPicture> m_icon;
    PanelTheme m_theme;
};

// The header's gear that opens the settings screen.
class SettingsButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kIconSize = 22;
    explicit SettingsButton(QWidget *parent = nullptr);
    void setForeground(const QColor &foreground);
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_foreground = Qt::white;
};

// The product logo at the head of the header's actions; nothing while the
// picture is missing from the build.
class HeaderLogo final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{100, 30};
    static inline const QString kResource = QStringLiteral(":/assets/images/tamsorel-logo.png");
    explicit HeaderLogo(QWidget *parent = nullptr);
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace tamsorel
