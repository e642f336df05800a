/*
 * Builds an on-screen keyboard from four stacked pages, letters, symbols, more symbols and a
 * numeric keypad, each given as rows of key specs whose widths are in units. connectPage sends
 * each key's click to typing a character, shift, a page change or hideRequested. Typed keys become
 * a press and a release event sent to the target widget, or to the focused widget while there is
 * no target. setTarget clears shift and picks the page from the field's input hints and validator.
 * Shift moves between off, one-shot and caps lock, and only the letters page shows it.
 */
#include "screens/widgets/on_screen_keyboard.h"

#include "rendering/bundled_fonts.h"
#include "screens/app_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QValidator>

namespace tamsorel {

namespace {

// kGap is the space between neighbouring keys and between rows; kMargin is the space around the
// whole page.
constexpr int kGap = 8;
constexpr int kMargin = 10;
// Every page has four rows, so one fixed height fits all of them.
constexpr int kRows = 4;
// Keys stop growing on wide screens: a 1920-pixel row of letters is harder
// to type on, not easier.
constexpr qreal kLetterUnitMax = 100;
// The keypad's four-unit rows are allowed wider keys than the letter pages.
constexpr qreal kKeypadUnitMax = 140;

// A Gap is an empty space in a row: it takes up width but gets no key.
enum class KeyRole { Character, Shift, Backspace, Space, Enter, Hide, Symbols, MoreSymbols, Letters, Gap };

struct KeySpec {
    KeyRole role = KeyRole::Character;
    QString character;
    // The width is counted in units of the page's unit, so 1.5 is half a key wider than a letter.
    qreal width = 1;
};

using KeyRow = QList<KeySpec>;

KeySpec special(KeyRole role, qreal width = 1)
{
    return {role, QString(), width};
}

KeyRow characters(QStringView keys)
{
    KeyRow row;
    for (QChar character : keys)
        row.append({KeyRole::Character, QString(character), 1});
    return row;
}

KeyRow operator+(KeyRow row, const KeySpec &key)
{
    row.append(key);
    return row;
}

KeyRow operator+(const KeySpec &key, KeyRow row)
{
    row.prepend(key);
    return row;
}

QList<KeyRow> letterRows()
{
    // The top letter row is 10 units and the shift row is 1.5 + 7 + 1.5 = 10; the bottom row is
    // 1.5 + 1 + 5 + 1 + 1.5 + 1 = 11, so it is the widest and sets the unit.
    return {characters(u"qwertyuiop"), characters(u"asdfghjkl"),
            special(KeyRole::Shift, 1.5) + characters(u"zxcvbnm") + special(KeyRole::Backspace, 1.5),
            {special(KeyRole::Symbols, 1.5), {KeyRole::Character, QStringLiteral("@"), 1},
             special(KeyRole::Space, 5), {KeyRole::Character, QStringLiteral("."), 1},
             special(KeyRole::Enter, 1.5), special(KeyRole::Hide)}};
}

KeyRow symbolsBottomRow()
{
    // Both symbol pages share this bottom row, so Letters, space, Enter and Hide stay in the same
    // places.
    return {special(KeyRole::Letters, 1.5), {KeyRole::Character, QStringLiteral(","), 1}, special(KeyRole::Space, 5),
            {KeyRole::Character, QStringLiteral("."), 1}, special(KeyRole::Enter, 1.5), special(KeyRole::Hide)};
}

QList<KeyRow> symbolRows()
{
    return {characters(u"1234567890"), characters(u"@#$%&*-_+="),
            special(KeyRole::MoreSymbols, 1.5) + characters(u"!?/:;'\"") + special(KeyRole::Backspace, 1.5),
            symbolsBottomRow()};
}

// Passwords may hold any printable character, so every one of them can be
// typed on some page.
QList<KeyRow> moreSymbolRows()
{
    return {characters(u"[]{}<>|\\^~"), characters(u"()`\u20AC\u00A3\u00A5\u00B0\u00A7\u2022\u00B5"),
            special(KeyRole::Symbols, 1.5) + characters(u"\u00BF\u00A1\u00AB\u00BB\u00D7\u00F7\u00AC")
                + special(KeyRole::Backspace, 1.5),
            symbolsBottomRow()};
}

QList<KeyRow> keypadRows()
{
    // Each keypad row is 4 units wide; the last is a 1-unit gap, 0, and a 2-unit gap.
    return {characters(u"123") + special(KeyRole::Backspace), characters(u"456") + special(KeyRole::Enter),
            characters(u"789") + special(KeyRole::Hide),
            // 0 under 8, where a phone keypad has it.
            special(KeyRole::Gap) + characters(u"0") + special(KeyRole::Gap, 2)};
}

// The names become object names for lookup by key(); Gap gets an empty name, and no key is ever
// built for one.
QString keyName(const KeySpec &spec)
{
    switch (spec.role) {
    case KeyRole::Character: return spec.character;
    case KeyRole::Shift: return QStringLiteral("shift");
    case KeyRole::Backspace: return QStringLiteral("backspace");
    case KeyRole::Space: return QStringLiteral("space");
    case KeyRole::Enter: return QStringLiteral("enter");
    case KeyRole::Hide: return QStringLiteral("hide");
    case KeyRole::Symbols: return QStringLiteral("symbols");
    case KeyRole::MoreSymbols: return QStringLiteral("more-symbols");
    case KeyRole::Letters: return QStringLiteral("letters");
    case KeyRole::Gap: break;
    }
    return {};
}

// True when the validator refuses this text outright.
bool refuses(const QValidator *validator, const QString &text)
{
    // Works on a copy because validate may change the text it is given; the cursor is placed at
    // the end.
    QString probe = text;
    int position = int(probe.size());
    // Intermediate and Acceptable both count as not refused, so only an outright Invalid makes
    // this true.
    return validator->validate(probe, position) == QValidator::Invalid;
}

// One key. It paints itself so the whole keyboard follows the panel's dark
// theme, and it never accepts focus, so the field keeps its cursor.
class KeyboardKey final : public QAbstractButton {
public:
    KeyboardKey(const KeySpec &spec, QWidget *parent) : QAbstractButton(parent), m_spec(spec)
    {
        // The object name is "keyboard-key-" followed by the key's name, for example
        // "keyboard-key-shift"; key() finds keys by this name.
        setObjectName(QStringLiteral("keyboard-key-") + keyName(spec));
        setFocusPolicy(Qt::NoFocus);
        // Keys that get no label here are the ones paintIcon draws.
        setText(labelFor(spec));
        if (spec.role == KeyRole::Backspace)
            setAutoRepeat(true);
    }

    const KeySpec &spec() const { return m_spec; }

    void setShiftState(OnScreenKeyboard::ShiftState state)
    {
        // Only the shift key on the letters page is ever given this state, so the state colours in
        // fill() show only on that key.
        m_shiftState = state;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Built once on the first paint and shared by every key afterwards.
        static const AppTheme theme = AppTheme::dark();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill(theme));
        // Inset by half a pixel so the antialiased edge of the rounded key is not cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

        // Enter and a caps-locked shift key sit on the primary colour, so their ink switches to
        // onPrimary.
        const QColor ink = m_spec.role == KeyRole::Enter || m_shiftState == OnScreenKeyboard::ShiftState::CapsLock
                               ? theme.onPrimary
                               : theme.onSurface;
        // Keys drawn as icons stop here and never draw text.
        if (paintIcon(painter, ink))
            return;
        QFont font = appFont();
        // Character keys use 22 px; labels such as "?123" use 16 px in demibold.
        font.setPixelSize(m_spec.role == KeyRole::Character ? 22 : 16);
        if (m_spec.role != KeyRole::Character)
            font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        // The space key's label is drawn dimmer than the other labels.
        painter.setPen(m_spec.role == KeyRole::Space ? theme.onSurfaceVariant : ink);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    static QString labelFor(const KeySpec &spec)
    {
        switch (spec.role) {
        case KeyRole::Character: return spec.character;
        case KeyRole::Space: return QStringLiteral("space");
        case KeyRole::Symbols: return QStringLiteral("?123");
        case KeyRole::MoreSymbols: return QStringLiteral("=\\<");
        case KeyRole::Letters: return QStringLiteral("ABC");
        default: return {};
        }
    }

    QColor fill(const AppTheme &theme) const
    {
        // Enter is always primary, only darker while pressed; the checks below never reach it.
        if (m_spec.role == KeyRole::Enter)
            return isDown() ? theme.primary.darker(130) : theme.primary;
        // Any other key being pressed wins over its shift state.
        if (isDown())
            return theme.primaryContainer;
        if (m_shiftState == OnScreenKeyboard::ShiftState::CapsLock)
            return theme.primary;
        if (m_shiftState == OnScreenKeyboard::ShiftState::OneShot)
            return theme.primaryContainer;
        const bool characterKey = m_spec.role == KeyRole::Character || m_spec.role == KeyRole::Space;
        // Character and space keys are lightened more than the function keys, so the two kinds can
        // be told apart.
        return theme.surfaceContainer.lighter(characterKey ? 210 : 150);
    }

    // Drawn rather than taken from a font, so no panel shows a missing glyph.
    bool paintIcon(QPainter &painter, const QColor &ink) const
    {
        const QPointF c = QRectF(rect()).center();
        QPen pen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath path;
        switch (m_spec.role) {
        case KeyRole::Shift: {
            // An outlined arrow pointing up; it is filled while shift is on in either state.
            path.moveTo(c + QPointF(0, -11));
            path.lineTo(c + QPointF(10, 0));
            path.lineTo(c + QPointF(5, 0));
            path.lineTo(c + QPointF(5, 8));
            path.lineTo(c + QPointF(-5, 8));
            path.lineTo(c + QPointF(-5, 0));
            path.lineTo(c + QPointF(-10, 0));
            path.closeSubpath();
            if (m_shiftState != OnScreenKeyboard::ShiftState::Off)
                painter.setBrush(ink);
            painter.drawPath(path);
            if (m_shiftState == OnScreenKeyboard::ShiftState::CapsLock)
                painter.drawLine(c + QPointF(-5, 12), c + QPointF(5, 12));
            return true;
        }
        case KeyRole::Backspace:
            // A tag pointing left with a cross inside it.
            path.moveTo(c + QPointF(-14, 0));
            path.lineTo(c + QPointF(-6, -9));
            path.lineTo(c + QPointF(13, -9));
            path.lineTo(c + QPointF(13, 9));
            path.lineTo(c + QPointF(-6, 9));
            path.closeSubpath();
            path.moveTo(c + QPointF(-1, -4));
            path.lineTo(c + QPointF(7, 4));
            path.moveTo(c + QPointF(7, -4));
            path.lineTo(c + QPointF(-1, 4));
            painter.drawPath(path);
            return true;
        case KeyRole::Enter:
            // A return arrow: down the right side, across to the left, and an arrowhead there.
            path.moveTo(c + QPointF(11, -9));
            path.lineTo(c + QPointF(11, 3));
            path.lineTo(c + QPointF(-11, 3));
            path.moveTo(c + QPointF(-5, -3));
            path.lineTo(c + QPointF(-11, 3));
            path.lineTo(c + QPointF(-5, 9));
            painter.drawPath(path);
            return true;
        case KeyRole::Hide:
            // A small keyboard over a chevron pointing down.
            painter.drawRoundedRect(QRectF(c + QPointF(-12, -11), QSizeF(24, 14)), 2, 2);
            for (qreal x : {-6.0, 0.0, 6.0})
                painter.drawPoint(c + QPointF(x, -6));
            painter.drawLine(c + QPointF(-5, -1), c + QPointF(5, -1));
            path.moveTo(c + QPointF(-5, 7));
            path.lineTo(c + QPointF(0, 11));
            path.lineTo(c + QPointF(5, 7));
            painter.drawPath(path);
            return true;
        default:
            // Every other role falls back to its text label.
            return false;
        }
    }

    KeySpec m_spec;
    OnScreenKeyboard::ShiftState m_shiftState = OnScreenKeyboard::ShiftState::Off;
};

} // namespace

// One layout's rows of keys. Keys are sized in units of the widest row, so
// every page fills the keyboard the same way at any screen width.
class KeyboardPage final : public QWidget {
public:
    KeyboardPage(const QString &name, const QList<KeyRow> &rows, qreal unitMax, QWidget *parent)
        : QWidget(parent), m_rows(rows), m_unitMax(unitMax)
    {
        setObjectName(QStringLiteral("keyboard-page-") + name);
        setFocusPolicy(Qt::NoFocus);
        for (const KeyRow &row : m_rows) {
            QList<KeyboardKey *> rowKeys;
            for (const KeySpec &spec : row)
                rowKeys.append(spec.role == KeyRole::Gap ? nullptr : new KeyboardKey(spec, this));
            m_keys.append(rowKeys);
        }
    }

    QList<KeyboardKey *> keys() const
    {
        // Leaves out the null places of gaps, so callers only ever get real keys.
        QList<KeyboardKey *> all;
        for (const auto &row : m_keys) {
            for (KeyboardKey *key : row) {
                if (key)
                    all.append(key);
            }
        }
        return all;
    }

    // For four rows: 2 × 10 + 4 × kKeyHeight + 3 × 8.
    static int heightFor(int rows) { return 2 * kMargin + rows * OnScreenKeyboard::kKeyHeight + (rows - 1) * kGap; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Starts at 1 so that a page with no keys cannot divide by zero.
        qreal widestRow = 1;
        for (const KeyRow &row : m_rows) {
            qreal units = 0;
            for (const KeySpec &spec : row)
                units += spec.width;
            widestRow = std::max(widestRow, units);
        }
        // On the letters page the widest row is 11 units: at 800 px the unit is 780 / 11, about
        // 70.9; at 1920 px it would be about 172.7 and is capped at 100.
        const qreal unit = std::min(m_unitMax, (width() - 2.0 * kMargin) / widestRow);
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            qreal rowUnits = 0;
            for (const KeySpec &spec : m_rows[r])
                rowUnits += spec.width;
            // Each row is centred: a 10-unit row at a unit of 70.9 is 709 px wide and starts at
            // 45.5.
            qreal x = (width() - rowUnits * unit) / 2;
            const int y = kMargin + int(r) * (OnScreenKeyboard::kKeyHeight + kGap);
            for (qsizetype k = 0; k < m_rows[r].size(); ++k) {
                const qreal keyWidth = m_rows[r][k].width * unit;
                if (KeyboardKey *key = m_keys[r][k])
                    key->setGeometry(QRectF(x + kGap / 2.0, y, keyWidth - kGap, OnScreenKeyboard::kKeyHeight).toRect());
                // x moves on past gaps as well, which is how a Gap leaves its empty space.
                x += keyWidth;
            }
        }
    }

private:
    QList<KeyRow> m_rows;
    QList<QList<KeyboardKey *>> m_keys;
    qreal m_unitMax;
};

OnScreenKeyboard::OnScreenKeyboard(QWidget *parent)
    : QWidget(parent), m_doubleTapInterval(QApplication::doubleClickInterval())
{
    setObjectName(QStringLiteral("on-screen-keyboard"));
    setFocusPolicy(Qt::NoFocus);
    // Showing the keyboard does not activate its window, so the edited field keeps focus.
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_letters = new KeyboardPage(QStringLiteral("letters"), letterRows(), kLetterUnitMax, this);
    m_symbols = new KeyboardPage(QStringLiteral("symbols"), symbolRows(), kLetterUnitMax, this);
    m_moreSymbols = new KeyboardPage(QStringLiteral("more-symbols"), moreSymbolRows(), kLetterUnitMax, this);
    m_numeric = new KeyboardPage(QStringLiteral("numeric"), keypadRows(), kKeypadUnitMax, this);
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    for (KeyboardPage *page : {m_letters, m_symbols, m_moreSymbols, m_numeric}) {
        m_pages->addWidget(page);
        connectPage(page);
    }
    m_pages->setCurrentWidget(m_letters);
    // All pages have kRows rows, so this one height fits every page.
    setFixedHeight(KeyboardPage::heightFor(kRows));
    // The keyboard starts hidden until its owner shows it.
    hide();
}

void OnScreenKeyboard::connectPage(KeyboardPage *page)
{
    for (KeyboardKey *key : page->keys()) {
        // The lambda reads the key's spec when clicked, so the page and role decide what happens.
        connect(key, &QAbstractButton::clicked, this, [this, key] {
            const KeySpec &spec = key->spec();
            switch (spec.role) {
            case KeyRole::Character: typeCharacter(spec.character); break;
            case KeyRole::Shift: tapShift(); break;
            case KeyRole::Backspace: sendKey(Qt::Key_Backspace, QString()); break;
            case KeyRole::Space: sendKey(Qt::Key_Space, QStringLiteral(" ")); break;
            // Enter is sent as Key_Return carrying a carriage return as its text.
            case KeyRole::Enter: sendKey(Qt::Key_Return, QStringLiteral("\r")); break;
            case KeyRole::Hide: Q_EMIT hideRequested(); break;
            case KeyRole::Symbols: setKeyLayout(KeyLayout::Symbols); break;
            case KeyRole::MoreSymbols: setKeyLayout(KeyLayout::MoreSymbols); break;
            case KeyRole::Letters: setKeyLayout(KeyLayout::Letters); break;
            case KeyRole::Gap: break;
            }
        });
    }
}

void OnScreenKeyboard::setTarget(QWidget *target)
{
    m_target = target;
    // A new field always starts without shift, even if caps lock was on for the previous one.
    setShift(ShiftState::Off);
    setKeyLayout(layoutFor(target));
}

OnScreenKeyboard::KeyLayout OnScreenKeyboard::layoutFor(const QWidget *field)
{
    if (!field)
        return KeyLayout::Letters;
    const auto hints = field->inputMethodHints()
                       | Qt::InputMethodHints(field->inputMethodQuery(Qt::ImHints).toInt());
    // A digits-only hint wins over any validator.
    if (hints & Qt::ImhDigitsOnly)
        return KeyLayout::Numeric;
    const auto *edit = qobject_cast<const QLineEdit *>(field);
    if (const QValidator *validator = edit ? edit->validator() : nullptr) {
        // A validator that refuses a letter but takes a digit counts as numeric. It gets the
        // keypad only if it also refuses '.' and '-'; otherwise it gets the symbols page, which
        // has digits, '.' and '-'.
        if (refuses(validator, QStringLiteral("a")) && !refuses(validator, QStringLiteral("1"))) {
            const bool digitsOnly = refuses(validator, QStringLiteral(".")) && refuses(validator, QStringLiteral("-"));
            return digitsOnly ? KeyLayout::Numeric : KeyLayout::Symbols;
        }
    }
    // The other number-like hints get the symbols page rather than the bare keypad.
    if (hints & (Qt::ImhFormattedNumbersOnly | Qt::ImhDialableCharactersOnly | Qt::ImhPreferNumbers))
        return KeyLayout::Symbols;
    return KeyLayout::Letters;
}

void OnScreenKeyboard::setKeyLayout(KeyLayout layout)
{
    // typeCharacter reads m_layout, so shift only capitalises while the letters page is showing.
    m_layout = layout;
    switch (layout) {
    case KeyLayout::Letters: m_pages->setCurrentWidget(m_letters); break;
    case KeyLayout::Symbols: m_pages->setCurrentWidget(m_symbols); break;
    case KeyLayout::MoreSymbols: m_pages->setCurrentWidget(m_moreSymbols); break;
    case KeyLayout::Numeric: m_pages->setCurrentWidget(m_numeric); break;
    }
}

KeyboardPage *OnScreenKeyboard::currentPage() const
{
    // Only KeyboardPage widgets are ever added to m_pages, so the cast holds.
    return static_cast<KeyboardPage *>(m_pages->currentWidget());
}

QAbstractButton *OnScreenKeyboard::key(const QString &name) const
{
    // Searches only the page showing now, and only its direct children; the name is the keyName
    // part, for example "a" or "enter".
    return currentPage()->findChild<QAbstractButton *>(QStringLiteral("keyboard-key-") + name,
                                                        Qt::FindDirectChildrenOnly);
}

void OnScreenKeyboard::setDoubleTapInterval(std::chrono::milliseconds interval)
{
    m_doubleTapInterval = interval;
}

void OnScreenKeyboard::setRepeatTiming(std::chrono::milliseconds delay, std::chrono::milliseconds interval)
{
    for (KeyboardPage *page : {m_letters, m_symbols, m_moreSymbols, m_numeric}) {
        for (KeyboardKey *key : page->keys()) {
            // Only keys with auto-repeat turned on, which is backspace on each page, take the new
            // timing.
            if (key->autoRepeat()) {
                key->setAutoRepeatDelay(int(delay.count()));
                key->setAutoRepeatInterval(int(interval.count()));
            }
        }
    }
}

QSize OnScreenKeyboard::sizeHint() const
{
    return {800, KeyboardPage::heightFor(kRows)};
}

void OnScreenKeyboard::paintEvent(QPaintEvent *)
{
    static const AppTheme theme = AppTheme::dark();
    QPainter painter(this);
    painter.fillRect(rect(), theme.surfaceContainer);
    // A 1-pixel line in a darkened outline colour marks the keyboard's top edge.
    painter.fillRect(QRect(0, 0, width(), 1), theme.outline.darker(160));
}

void OnScreenKeyboard::typeCharacter(const QString &base)
{
    // With one-shot shift on the letters page, 'q' is sent as text "Q" with the Shift modifier; a
    // digit or a symbol is sent unchanged.
    const bool upper = m_layout == KeyLayout::Letters && m_shift != ShiftState::Off && base.at(0).isLetter();
    const QString text = upper ? base.toUpper() : base;
    // Qt's key codes for printable ASCII are the upper-case characters.
    const int code = base.toUpper().at(0).unicode();
    sendKey(code, text, upper ? Qt::ShiftModifier : Qt::NoModifier);
    // One-shot is cleared after any character, even one typed on a page where shift did not apply;
    // caps lock stays on.
    if (m_shift == ShiftState::OneShot)
        setShift(ShiftState::Off);
}

void OnScreenKeyboard::sendKey(int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    // The QPointer notices if the receiver is deleted while the press is being handled.
    QPointer<QWidget> receiver = m_target ? m_target.data() : QApplication::focusWidget();
    if (!receiver)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(receiver, &press);
    // Enter may close the field's dialog; the release then has nowhere to go.
    if (!receiver)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(receiver, &release);
}

void OnScreenKeyboard::tapShift()
{
    // A second tap within the interval while in one-shot gives caps lock; a slower second tap
    // turns shift off. The timer is restarted on every tap, so the measure is always from the
    // previous tap.
    const bool doubleTap = m_lastShiftTap.isValid() && m_lastShiftTap.elapsed() < m_doubleTapInterval.count();
    m_lastShiftTap.restart();
    switch (m_shift) {
    case ShiftState::Off: setShift(ShiftState::OneShot); break;
    case ShiftState::OneShot: setShift(doubleTap ? ShiftState::CapsLock : ShiftState::Off); break;
    case ShiftState::CapsLock: setShift(ShiftState::Off); break;
    }
}

void OnScreenKeyboard::setShift(ShiftState state)
{
    m_shift = state;
    // Only the letters page follows shift: its shift key takes the state, and its character keys
    // switch their labels to upper or lower case.
    for (KeyboardKey *key : m_letters->keys()) {
        const KeySpec &spec = key->spec();
        if (spec.role == KeyRole::Shift)
            key->setShiftState(state);
        else if (spec.role == KeyRole::Character)
            key->setText(state == ShiftState::Off ? spec.character : spec.character.toUpper());
    }
}

} // namespace tamsorel
