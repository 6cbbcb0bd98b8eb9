/*
 * Routes every message box through one show function. While a ScriptedMessageBoxes exists, it
 * records the box and answers it. Otherwise the Screen given to setScreen shows the box. Nothing
 * is shown, and the result is false, after dismissAll has run, while the application is closing
 * down, or when no screen is installed. ScriptedMessageBoxes puts itself in a file-level pointer
 * when constructed and clears that pointer when destroyed.
 */
#include "MessageBoxes.h"

#include <QCoreApplication>
#include <utility>

namespace {

ScriptedMessageBoxes* scripted = nullptr;
bool dismissed = false;

MessageBoxes::Screen screen = {};

bool show(MessageBoxes::Kind kind, const QString& text)
{
    // The recorder is checked before the dismissed flag, so a test sees and answers every box,
    // even after dismissAll.
    if (scripted)
        return scripted->record(kind, text);
    if (dismissed || QCoreApplication::closingDown() || !screen.show)
        return false;
    return screen.show(kind, text);
}

} // namespace

namespace MessageBoxes {

QString captionOf(Kind kind)
{
    // No default: a new kind without its caption is a compiler warning, which the build makes an error.
    switch (kind) {
    case Kind::Plain:
    case Kind::ApplicationError:
        return QStringLiteral("CorvelLane");
    case Kind::Error:
        return QStringLiteral("Error");
    case Kind::Confirmation:
        return QStringLiteral("Confirm");
    case Kind::Information:
        return QStringLiteral("Information");
    }
    Q_UNREACHABLE();
}

void dismissAll()
{
    // Nothing ever clears this flag, so every box requested later returns false for the rest of
    // the run.
    dismissed = true;
    if (screen.dismissAll)
        screen.dismissAll();
}

void setScreen(const Screen& boxes)
{
    screen = boxes;
}

void plain(const QString& text)
{
    show(Kind::Plain, text);
}

void error(const QString& text)
{
    show(Kind::Error, text);
}

bool confirm(const QString& text)
{
    return show(Kind::Confirmation, text);
}

void information(const QString& text)
{
    show(Kind::Information, text);
}

void applicationError(const QString& text)
{
    // "Disk full" is shown as "Disk full."; a text that already ends in a full stop goes as it is.
    show(Kind::ApplicationError, text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.'));
}

} // namespace MessageBoxes

ScriptedMessageBoxes::ScriptedMessageBoxes()
{
    Q_ASSERT(!scripted);
    scripted = this;
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    scripted = nullptr;
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList result;
    for (const Shown& box : m_shown)
        result.append(box.text);
    return result;
}

bool ScriptedMessageBoxes::record(MessageBoxes::Kind kind, const QString& text)
{
    m_shown.append({kind, MessageBoxes::captionOf(kind), text});
    // The callback runs once: exchange clears it before calling it, so a box that the callback
    // opens does not run it again.
    if (m_meanwhile)
        std::exchange(m_meanwhile, nullptr)();
    if (kind != MessageBoxes::Kind::Confirmation)
        return true;
    // Other kinds returned true above without using an answer. Confirmations take the queued
    // answers in order, then the default.
    if (m_answers.empty())
        return m_defaultAnswer;
    const bool answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
