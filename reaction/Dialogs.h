#pragma once

#include <QString>
#include <optional>

class QWidget;

// The modal boxes of the test screen, behind one small interface so that a scripted test can
// answer them.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // Text input with OK and Cancel; no value on Cancel.
    virtual std::optional<QString> inputQuery(
        const QString& caption, const QString& prompt, const QString& value)
        = 0;
    virtual void information(const QString& message) = 0;
    virtual void error(const QString& message) = 0;
};

// The real boxes, owned by a window.
class WidgetDialogs : public Dialogs
{
public:
    explicit WidgetDialogs(QWidget* owner)
        : m_owner(owner)
    { }
    std::optional<QString> inputQuery(
        const QString& caption, const QString& prompt, const QString& value) override;
    void information(const QString& message) override;
    void error(const QString& message) override;

private:
    QWidget* m_owner;
};
