#pragma once

#include "Dialogs.h"

#include <QStringList>

// Dialogs answered from a script; every box shown is logged.
class ScriptedDialogs : public Dialogs
{
public:
    // The next input box is answered with `text`, or cancelled when `text` is null.
    void answer(const QString& text) { m_answers << text; }

    std::optional<QString> inputQuery(
        const QString& caption, const QString& prompt, const QString& value) override
    {
        queries << caption + u'|' + prompt + u'|' + value;
        const QString answer = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        if (answer.isNull())
            return std::nullopt;
        return answer;
    }
    void information(const QString& message) override { informations << message; }
    void error(const QString& message) override { errors << message; }

    QStringList queries;
    QStringList informations;
    QStringList errors;

private:
    QStringList m_answers;
};
