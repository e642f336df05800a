/*
 * Runs the sign-in screen: a form for connection mode, gateway address and credentials, a second
 * page shown while a stored session is being resumed, and the way into the demo. Each sign-in path
 * (resuming a stored token, logging in with remembered credentials, the Connect button, the demo
 * and the approval poll) ends in openDashboard, which lets only the first one replace the screen.
 * Mode and address edits go into m_settings and are saved to preferences before a login uses them.
 * Coroutines keep a QPointer to the screen and return once it is gone after any co_await.
 */
#include "connection_screen.h"

#include "screens/app_theme.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/root_navigator.h"
#include "screens/widgets/connection_mode_selector.h"
#include "screens/widgets/progress_ring.h"
#include "services/demo/demo_gateway_client.h"
#include "services/gateway/error_message.h"
#include "services/gateway/gateway_errors.h"
#include "services/platform/signal_wait.h"

#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#ifndef TAMSOREL_DEMO_PASSPHRASE
// A build can define this macro to override the demo passphrase; isDemoLogin compares the typed
// password against it exactly.
#define TAMSOREL_DEMO_PASSPHRASE "QuillHarbors"
#endif

namespace tamsorel {

namespace {

constexpr int kColumnWidth = 420;
constexpr int kTouchHeight = 48;
constexpr int kLogoHeight = 40;
// Notices that ask for patience rather than report a fault.
constexpr QRgb kAmber = 0xFFFFC14D;

// The address field shows the host the user knows; a port other than the
// gateway's usual one stays visible, or Connect would quietly move the panel
// to port 3127.
QString addressFieldText(const QString &localBaseUrl)
{
    const QUrl url(localBaseUrl);
    const QString host = ConnectionScreen::hostOnly(localBaseUrl);
    if (url.host().isEmpty() || url.port() == -1 || url.port() == ConnectionScreen::kDefaultGatewayPort)
        return host;
    return (host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host) + QLatin1Char(':')
        + QString::number(url.port());
}

QString screenStyle(const AppTheme &theme)
{
    // The first arg() fills %1 to %6; arg(kTouchHeight) then replaces the lowest placeholder left,
    // %7; the last call fills %8 and %9.
    return QStringLiteral(
               "QWidget#connection-screen { background: %1; }"
               "QScrollArea, QWidget#connection-column-host { background: transparent; border: none; }"
               "QLabel { color: %2; }"
               "QLabel#connection-hint, QLabel.field-label { color: %3; font-size: 13px; }"
               "QLineEdit { min-height: 46px; padding: 0 14px; font-size: 16px; background: %4; color: %2;"
               " border: 1px solid %5; border-radius: 10px; selection-background-color: %6; }"
               "QLineEdit:focus { border: 2px solid %6; }"
               "QPushButton#connection-connect { min-height: %7px; border: none; border-radius: 24px;"
               " background: %6; color: %8; font-size: 16px; font-weight: 600; }"
               "QPushButton#connection-connect:disabled { background: %9; }"
               "QPushButton#connection-demo { min-height: %7px; border: 1px solid %5; border-radius: 24px;"
               " background: transparent; color: %6; font-size: 16px; font-weight: 600; }"
               "QPushButton#connection-demo:disabled { color: %5; }")
        .arg(theme.surface.name(), theme.onSurface.name(), theme.onSurfaceVariant.name(),
             theme.surfaceContainer.name(), theme.outline.name(), theme.primary.name())
        .arg(kTouchHeight)
        .arg(theme.onPrimary.name(), theme.primary.darker(160).name());
}

QLabel *fieldLabel(const QString &text, QLineEdit *field, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // The dynamic "class" property is what the style sheet's QLabel.field-label selector matches.
    label->setProperty("class", QStringLiteral("field-label"));
    label->setBuddy(field);
    return label;
}

QLineEdit *textField(const QString &objectName, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setMinimumHeight(kTouchHeight);
    return field;
}

} // namespace

ConnectionScreen::ConnectionScreen(std::unique_ptr<GatewayClient> client, ConnectionScreenOptions options,
                                   QWidget *parent)
    : ConnectionScreen(std::move(client), std::move(options), ConnectionScreenTiming{}, parent)
{
}

// Given initial settings win over the client's own; the client is kept mainly for its context,
// which every later login and save reuses.
ConnectionScreen::ConnectionScreen(std::unique_ptr<GatewayClient> client, ConnectionScreenOptions options,
                                   ConnectionScreenTiming timing, QWidget *parent)
    : QWidget(parent), m_client(std::move(client)), m_options(std::move(options)), m_timing(timing),
      m_settings(m_options.initialSettings.value_or(m_client->settings()))
{
    setObjectName(QStringLiteral("connection-screen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(screenStyle(AppTheme::dark()));

    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_formPage = buildFormPage();
    m_resumePage = buildResumePage();
    m_pages->addWidget(m_formPage);
    m_pages->addWidget(m_resumePage);
    m_pages->setCurrentWidget(m_formPage);

    // The selector, address text and row visibility are set from m_settings only after both pages
    // exist, since they touch widgets the pages create.
    m_modeSelector->setChoice(choiceOf(m_settings));
    m_address->setText(addressFieldText(m_settings.localBaseUrl));
    showAddressFieldForSettings();
    open();
}

ConnectionScreen::~ConnectionScreen() = default;

QString ConnectionScreen::demoPassphrase()
{
    return QStringLiteral(TAMSOREL_DEMO_PASSPHRASE);
}

bool ConnectionScreen::isDemoLogin(const QString &username, const QString &password)
{
    // Only the username is trimmed and case-folded, so " Demo " matches, while the passphrase must
    // match exactly.
    return username.trimmed().toLower() == QLatin1String("demo") && password == demoPassphrase();
}

QString ConnectionScreen::hostToLocalBaseUrl(const QString &address)
{
    const QString trimmed = address.trimmed();
    // An empty address stays empty; text that will not parse strictly or has no host is returned
    // trimmed but otherwise as typed.
    if (trimmed.isEmpty())
        return trimmed;
    // A bare host gets an http scheme so QUrl reads it as a host rather than as a path.
    const QString withScheme = trimmed.contains(QLatin1String("://")) ? trimmed : QStringLiteral("http://") + trimmed;
    const QUrl parsed(withScheme, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return trimmed;
    // Built through QUrl so an IPv6 host gets its brackets.
    QUrl base;
    base.setScheme(QStringLiteral("http"));
    base.setHost(parsed.host());
    base.setPort(parsed.port(kDefaultGatewayPort));
    return base.toString();
}

QString ConnectionScreen::hostOnly(const QString &url)
{
    const QString host = QUrl(url).host();
    // A URL with no host part, such as plain text, is returned unchanged.
    return host.isEmpty() ? url : host;
}

QWidget *ConnectionScreen::buildFormPage()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("connection-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *host = new QWidget(scroll);
    host->setObjectName(QStringLiteral("connection-column-host"));
    auto *centring = new QHBoxLayout(host);
    centring->setContentsMargins(24, 32, 24, 32);
    auto *column = new QWidget(host);
    column->setObjectName(QStringLiteral("connection-column"));
    column->setMaximumWidth(kColumnWidth);
    // The stretches share what the column, capped at its width, leaves over.
    centring->addStretch(1);
    // The weight of 100 lets the column take nearly all the width in narrow windows; the side
    // stretches only gain space once it reaches kColumnWidth.
    centring->addWidget(column, 100);
    centring->addStretch(1);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addStretch(1);

    auto *logo = new QLabel(column);
    logo->setObjectName(QStringLiteral("connection-logo"));
    const QPixmap logoImage(QStringLiteral(":/assets/images/tamsorel-logo.png"));
    // If the logo resource is missing the label falls back to the name as text, at the same fixed
    // height.
    if (logoImage.isNull())
        logo->setText(QStringLiteral("Tamsorel"));
    else
        logo->setPixmap(logoImage.scaledToHeight(kLogoHeight, Qt::SmoothTransformation));
    logo->setFixedHeight(kLogoHeight);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(12);

    m_modeSelector = new ConnectionModeSelector(column);
    layout->addWidget(m_modeSelector);
    // QObject:: is spelled out here and below because the member coroutine connect() hides
    // QObject::connect inside this class.
    QObject::connect(m_modeSelector, &ConnectionModeSelector::choiceSelected, this,
                     &ConnectionScreen::chooseSegment);

    auto *hint = new QLabel(kConnectionModeHint, column);
    hint->setObjectName(QStringLiteral("connection-hint"));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addSpacing(4);

    m_address = textField(QStringLiteral("connection-address"), column);
    m_address->setPlaceholderText(QStringLiteral("192.168.1.10"));
    m_address->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoAutoUppercase);
    m_addressRow = new QWidget(column);
    auto *addressLayout = new QVBoxLayout(m_addressRow);
    addressLayout->setContentsMargins(0, 0, 0, 0);
    addressLayout->setSpacing(4);
    addressLayout->addWidget(fieldLabel(QStringLiteral("Gateway IP address"), m_address, m_addressRow));
    // The field was created on the column; moving it into the address row means hiding the row
    // hides both the label and the field.
    m_address->setParent(m_addressRow);
    addressLayout->addWidget(m_address);
    layout->addWidget(m_addressRow);

    m_username = textField(QStringLiteral("connection-username"), column);
    m_username->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    layout->addWidget(fieldLabel(QStringLiteral("Username"), m_username, column));
    layout->addWidget(m_username);

    m_password = textField(QStringLiteral("connection-password"), column);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    layout->addWidget(fieldLabel(QStringLiteral("Password"), m_password, column));
    layout->addWidget(m_password);

    // Enter walks down the form the way a keyboard user expects.
    QObject::connect(m_address, &QLineEdit::returnPressed, m_username, [this] { m_username->setFocus(); });
    QObject::connect(m_username, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(); });
    // Enter on the password submits through submitPassword, which ignores it while a sign-in is
    // running.
    QObject::connect(m_password, &QLineEdit::returnPressed, this, &ConnectionScreen::submitPassword);

    m_messageLabel = new QLabel(column);
    m_messageLabel->setObjectName(QStringLiteral("connection-message"));
    m_messageLabel->setWordWrap(true);
    // A line is kept for the message even while there is none, so the form
    // does not jump when one appears or clears.
    QFont messageFont = m_messageLabel->font();
    messageFont.setPixelSize(14);
    m_messageLabel->setFont(messageFont);
    m_messageLabel->setMinimumHeight(QFontMetrics(messageFont).lineSpacing());
    QSizePolicy messagePolicy = m_messageLabel->sizePolicy();
    messagePolicy.setRetainSizeWhenHidden(true);
    m_messageLabel->setSizePolicy(messagePolicy);
    m_messageLabel->hide();
    layout->addWidget(m_messageLabel);
    layout->addSpacing(4);

    m_connectButton = new QPushButton(QStringLiteral("Connect"), column);
    m_connectButton->setObjectName(QStringLiteral("connection-connect"));
    m_connectButton->setMinimumHeight(kTouchHeight);
    m_connectButton->setCursor(Qt::PointingHandCursor);
    // The ring sits in a layout inside the button itself; setBusy clears the button text so only
    // the ring shows.
    auto *ringLayout = new QHBoxLayout(m_connectButton);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    m_connectRing = new ProgressRing(m_connectButton, 22);
    m_connectRing->setStrokeWidth(2.5);
    m_connectRing->setColor(AppTheme::dark().onPrimary);
    m_connectRing->hide();
    ringLayout->addWidget(m_connectRing, 0, Qt::AlignCenter);
    layout->addWidget(m_connectButton);
    // The returned task is dropped; connect() checks m_busy itself, so clicks while a sign-in runs
    // do nothing.
    QObject::connect(m_connectButton, &QPushButton::clicked, this, [this] { connect(); });

    m_demoButton = new QPushButton(QStringLiteral("Try demo"), column);
    m_demoButton->setObjectName(QStringLiteral("connection-demo"));
    m_demoButton->setMinimumHeight(kTouchHeight);
    m_demoButton->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_demoButton);
    QObject::connect(m_demoButton, &QPushButton::clicked, this, [this] { openDemo(); });

    layout->addStretch(1);
    scroll->setWidget(host);
    return scroll;
}

QWidget *ConnectionScreen::buildResumePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("connection-resuming"));
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(new ProgressRing(page), 0, Qt::AlignHCenter);
    auto *text = new QLabel(QStringLiteral("Connecting..."), page);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

void ConnectionScreen::showAddressFieldForSettings()
{
    // A cloud panel has no local address to give; the field keeps its text
    // for when the user comes back to local or auto.
    m_addressRow->setVisible(m_settings.autoMode || m_settings.mode == ConnectionMode::Local);
}

void ConnectionScreen::setBusy(bool busy)
{
    // m_busy is the flag connect() and submitPassword check to refuse a second sign-in; the demo
    // button is disabled for the same span.
    m_busy = busy;
    m_connectButton->setEnabled(!busy);
    m_demoButton->setEnabled(!busy);
    m_connectButton->setText(busy ? QString() : QStringLiteral("Connect"));
    m_connectRing->setVisible(busy);
}

void ConnectionScreen::setResuming(bool resuming)
{
    // The resume page replaces the whole form, so nothing can be edited while a stored session is
    // tried.
    m_resuming = resuming;
    m_pages->setCurrentWidget(resuming ? m_resumePage : m_formPage);
}

void ConnectionScreen::showMessage(const QString &text, bool isError)
{
    m_message = text;
    m_messageIsError = isError;
    m_messageLabel->setText(text);
    // Errors use the theme's error colour; patience notices such as pending approval use amber.
    m_messageLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;")
                                      .arg((isError ? AppTheme::dark().error : QColor::fromRgba(kAmber)).name()));
    // Empty text hides the label, but its retained size keeps the form from moving.
    m_messageLabel->setVisible(!text.isEmpty());
}

void ConnectionScreen::clearMessage()
{
    showMessage(QString(), false);
}

void ConnectionScreen::open()
{
    // A screen opened with a message, as BootstrapScreen does after a failed start, shows it as an
    // error and skips the resume attempt, so the user is not sent straight back into the same
    // failure.
    if (m_options.initialMessage) {
        showMessage(*m_options.initialMessage, true);
        return;
    }
    if (m_options.suppressAutoResume)
        return;
    // From the event loop: whoever opens this screen puts it in the
    // navigator first, and only then may a resumed session replace it.
    const ConnectionModeChoice choice = choiceOf(m_settings);
    QTimer::singleShot(0, this, [this, choice] { tryResumeForChoice(choice); });
}

void ConnectionScreen::chooseSegment(ConnectionModeChoice choice)
{
    // Picking a segment at once tries a stored session for that mode, as at start-up.
    m_settings = m_settings.applyModeChoice(choice);
    showAddressFieldForSettings();
    tryResumeForChoice(choice);
}

void ConnectionScreen::submitPassword()
{
    if (!m_busy)
        connect();
}

void ConnectionScreen::openDashboard(std::unique_ptr<GatewayClient> client, std::optional<ProjectConfig> project)
{
    RootNavigator *navigator = RootNavigator::current();
    // Only the first success counts: a resume, a Connect press and the approval poll can all
    // finish, and a later one returns here with its client freed when the unique_ptr goes out of
    // scope.
    if (m_dashboardOpened || !navigator)
        return;
    m_dashboardOpened = true;
    // Clearing the flag ends any running approval poll at its next check.
    m_waitingForApproval = false;
    rememberSessionSettings(*client);
    navigator->replace(new DashboardScreen(std::move(client), std::move(project)));
}

void ConnectionScreen::rememberSessionSettings(const GatewayClient &client)
{
    // A sign-in the gateway redirected ends on another mode and address than
    // the form's; the token and cache are kept for those, so a restart must
    // resume there. Auto mode finds its route by itself; the demo is no
    // session to resume.
    if (m_settings.autoMode || dynamic_cast<const DemoGatewayClient *>(&client))
        return;
    const ConnectionSettings used = client.settings();
    // Nothing is saved when the client ended on the form's own mode and addresses.
    if (used.mode == m_settings.mode && used.cloudBaseUrl == m_settings.cloudBaseUrl
        && used.localBaseUrl == m_settings.localBaseUrl)
        return;
    m_settings = used;
    // The preferences come from the context of the screen's own client; without them the new
    // settings last only for this screen.
    if (const auto &preferences = m_client->context().preferences)
        m_settings.save(*preferences);
}

QCoro::Task<> ConnectionScreen::tryResumeForChoice(ConnectionModeChoice choice)
{
    QPointer<ConnectionScreen> self(this);
    // The resume page covers the form for the whole attempt; every outcome, an exception included,
    // returns to the form unless the screen is gone.
    setResuming(true);
    try {
        if (choice == ConnectionModeChoice::Auto) {
            co_await resumeAuto();
        } else {
            const ConnectionMode mode =
                choice == ConnectionModeChoice::Cloud ? ConnectionMode::Cloud : ConnectionMode::Local;
            co_await resumeExplicit(mode);
        }
    } catch (const std::exception &error) {
        // The form is the answer to a resume that did not work out.
        qDebug().noquote() << QStringLiteral("Sign-in resume failed: ") + errorMessage(error);
    }
    if (!self)
        co_return;
    setResuming(false);
}

QCoro::Task<> ConnectionScreen::resumeAuto()
{
    QPointer<ConnectionScreen> self(this);
    // Auto mode is forced on a copy, so m_settings keeps the segment the user sees.
    const ConnectionSettings settings = m_settings.copyWith({.autoMode = true});
    const GatewayContext context = m_client->context();

    std::unique_ptr<GatewayClient> resumed = co_await GatewayClient::resolveAutoResume(settings, context);
    if (!self)
        co_return;
    if (resumed) {
        openDashboard(std::move(resumed));
        co_return;
    }

    // With no resumable session the remembered login is tried next; getting no result at all
    // leaves the form as it is.
    std::optional<SignIn> signIn = co_await GatewayClient::resolveAutoRememberedLogin(settings, context);
    if (!self || !signIn)
        co_return;
    if (std::holds_alternative<LoginSuccess>(signIn->result)) {
        openDashboard(std::move(signIn->client));
        co_return;
    }
    // Any result other than success or pending approval ends quietly on the form.
    if (!std::holds_alternative<LoginPendingApproval>(signIn->result))
        co_return;
    showMessage(kPendingApprovalText, false);
    // Polling needs the credentials again, so they are reloaded; without them the amber notice
    // stays and no poll starts.
    const std::optional<Credentials> credentials = co_await signIn->client->loadRememberedCredentialsAnyMode();
    if (!self || !credentials)
        co_return;
    waitForApproval(*credentials);
}

QCoro::Task<> ConnectionScreen::resumeExplicit(ConnectionMode mode)
{
    QPointer<ConnectionScreen> self(this);
    // The chosen mode goes into a copy with auto mode off, so a failed attempt leaves m_settings
    // untouched.
    const ConnectionSettings chosen = m_settings.copyWith({.mode = mode, .autoMode = false});
    const GatewayContext context = m_client->context();

    const ConnectionSettings settings = co_await GatewayClient::resolveExplicitCloudSettings(chosen, context);
    if (!self)
        co_return;
    auto client = std::make_unique<GatewayClient>(settings, context);
    const std::optional<QString> token = co_await client->loadStoredToken();
    if (!self)
        co_return;
    if (token && !token->isEmpty()) {
        bool valid = false;
        bool refused = false;
        // An empty optional leaves the timeout to validateSession's own default.
        const std::optional<GatewayClient::ms> defaultTimeout;
        try {
            co_await client->validateSession(defaultTimeout);
            valid = true;
        } catch (const GatewayAuthException &) {
            refused = true;
        } catch (const std::exception &) {
            // Timed out or unreachable: the session may be fine, it stays.
        }
        if (!self)
            co_return;
        if (valid) {
            openDashboard(std::move(client));
            co_return;
        }
        // Only the gateway's own word ends a stored session.
        if (refused) {
            co_await client->clearToken();
            if (!self)
                co_return;
        }
    }

    // Reached with no token, a refused one, or one that could not be checked; remembered
    // credentials are the next thing tried.
    const std::optional<Credentials> credentials = co_await client->loadRememberedCredentialsAnyMode();
    if (!self || !credentials)
        co_return;
    const bool borrowed = co_await client->usedBorrowedCredentials();
    if (!self)
        co_return;
    const QString username = credentials->username;
    const QString password = credentials->password;
    const std::optional<GatewayClient::ms> defaultTimeout;
    SignIn signIn =
        co_await GatewayClient::loginFollowingRedirect(settings, context, username, password, defaultTimeout);
    if (!self)
        co_return;
    if (std::holds_alternative<LoginSuccess>(signIn.result)) {
        openDashboard(std::move(signIn.client));
    } else if (std::holds_alternative<LoginPendingApproval>(signIn.result)) {
        showMessage(kPendingApprovalText, false);
        waitForApproval(*credentials);
    } else if (borrowed) {
        // A failed login with borrowed credentials fills in the username and explains why; any
        // other failure returns to the form silently.
        m_username->setText(credentials->username);
        showMessage(kBorrowedCredentialsText, false);
    }
}

QCoro::Task<> ConnectionScreen::connect()
{
    if (m_busy)
        co_return;
    QPointer<ConnectionScreen> self(this);
    // The typed address is written to m_settings and preferences before the login, so it is kept
    // even when the login fails.
    applySettingsEdit();
    setBusy(true);
    clearMessage();
    // Only the username is trimmed; the password is sent exactly as typed.
    const QString username = m_username->text().trimmed();
    const QString password = m_password->text();
    if (isDemoLogin(username, password)) {
        // The demo check comes before any network call; the busy state set above carries on into
        // openDemo.
        co_await openDemo();
        co_return;
    }

    const ConnectionSettings settings = m_settings;
    const GatewayContext context = m_client->context();
    SignIn signIn = co_await attemptLogin(settings, context, username, password);
    if (!self)
        co_return;
    setBusy(false);
    if (std::holds_alternative<LoginSuccess>(signIn.result)) {
        openDashboard(std::move(signIn.client));
    } else if (std::holds_alternative<LoginPendingApproval>(signIn.result)) {
        showMessage(kPendingApprovalText, false);
        waitForApproval(Credentials{username, password});
    } else if (const auto *failure = std::get_if<LoginFailure>(&signIn.result)) {
        showMessage(failure->message, true);
    } else {
        // A redirect after the one that is followed: the relays disagree.
        showMessage(kRegionUnresolvedText, true);
    }
}

void ConnectionScreen::applySettingsEdit()
{
    m_settings = m_settings.copyWith({.localBaseUrl = hostToLocalBaseUrl(m_address->text())});
    if (const auto &preferences = m_client->context().preferences)
        m_settings.save(*preferences);
}

QCoro::Task<SignIn> ConnectionScreen::attemptLogin(ConnectionSettings settings, GatewayContext context,
                                                   QString username, QString password)
{
    // Static, on copies: nothing here belongs to a screen that may close.
    try {
        // Auto mode picks its route in one call; explicit modes resolve their settings first and
        // then log in.
        if (settings.autoMode)
            co_return co_await GatewayClient::resolveAutoLogin(settings, context, username, password);
        const ConnectionSettings resolved = co_await GatewayClient::resolveExplicitCloudSettings(settings, context);
        const std::optional<GatewayClient::ms> defaultTimeout;
        co_return co_await GatewayClient::loginFollowingRedirect(resolved, context, username, password,
                                                                 defaultTimeout);
    } catch (const std::exception &error) {
        // Any exception becomes a LoginFailure carrying its message, so callers deal with errors
        // only through the result variant.
        SignIn failed;
        failed.result = LoginFailure{errorMessage(error)};
        co_return failed;
    }
}

QCoro::Task<> ConnectionScreen::waitForApproval(Credentials credentials)
{
    // A second call while a poll runs returns at once, so at most one poll loop runs per screen.
    if (m_waitingForApproval)
        co_return;
    QPointer<ConnectionScreen> self(this);
    const GatewayContext context = m_client->context();
    const auto clock = context.clock;
    m_waitingForApproval = true;
    // The deadline is measured on the context's clock, not read from the system time directly.
    const QDateTime deadline = clock->now().addMSecs(m_timing.approvalDeadline.count());
    const std::chrono::milliseconds interval = m_timing.approvalPollInterval;

    // Each pass sleeps first, then retries the login with the current m_settings; e.g. a 60 s
    // deadline and a 5 s interval allow about 12 tries. A pending or unresolved result loops
    // again, success opens the dashboard, and a failure ends the wait with its message.
    while (clock->now() < deadline) {
        co_await sleepFor(interval);
        if (!self || !m_waitingForApproval)
            co_return;
        const ConnectionSettings settings = m_settings;
        const QString username = credentials.username;
        const QString password = credentials.password;
        SignIn signIn = co_await attemptLogin(settings, context, username, password);
        if (!self || !m_waitingForApproval)
            co_return;
        if (std::holds_alternative<LoginSuccess>(signIn.result)) {
            openDashboard(std::move(signIn.client));
            co_return;
        }
        if (const auto *failure = std::get_if<LoginFailure>(&signIn.result)) {
            m_waitingForApproval = false;
            showMessage(failure->message, true);
            co_return;
        }
    }
    // The deadline passed with approval still pending; clearing the flag lets a later sign-in
    // start a new poll.
    m_waitingForApproval = false;
    showMessage(kStillWaitingText, false);
}

QCoro::Task<> ConnectionScreen::openDemo()
{
    QPointer<ConnectionScreen> self(this);
    // Busy disables both buttons while the demo loads; this path always uses the packaged asset.
    setBusy(true);
    clearMessage();
    const GatewayContext context = m_client->context();
    const DemoGatewayTiming timing;
    const QString assetPath = DemoGatewayClient::kAssetPath;
    std::unique_ptr<DemoGatewayClient> demo;
    QString failure;
    try {
        demo = co_await DemoGatewayClient::open(context, timing, assetPath);
    } catch (const std::exception &error) {
        failure = errorMessage(error);
    }
    if (!self)
        co_return;
    // The failure text is empty when open returned nothing without throwing, leaving only the
    // prefix.
    if (!demo) {
        setBusy(false);
        showMessage(kDemoFailedPrefix + failure, true);
        co_return;
    }
    // The project is copied out before the client moves into openDashboard.
    ProjectConfig project = demo->project();
    openDashboard(std::move(demo), std::move(project));
}

} // namespace tamsorel
