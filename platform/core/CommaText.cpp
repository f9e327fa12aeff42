#include "core/CommaText.h"

namespace {

bool isControlOrBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// A zero character ends the text, as it ends the text of a file; nothing after it is read.
qsizetype textEnd(const QString& text)
{
    const qsizetype zero = text.indexOf(QChar(u'\0'));
    return zero >= 0 ? zero : text.size();
}

class Splitter
{
public:
    explicit Splitter(const QString& text)
        : m_text(text)
        , m_end(textEnd(text))
    { }

    QStringList split()
    {
        QStringList items;
        skipBlanks();
        while (!atEnd()) {
            items << (current() == u'"' ? quotedItem() : plainItem());
            skipBlanks();
            if (!atEnd() && current() == u',') {
                ++m_pos;
                skipBlanks();
            }
        }
        return items;
    }

private:
    bool atEnd() const { return m_pos >= m_end; }
    QChar current() const { return m_text[m_pos]; }

    void skipBlanks()
    {
        while (!atEnd() && isControlOrBlank(current()))
            ++m_pos;
    }

    QString plainItem()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && current().unicode() > 32 && current() != u',')
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    QString quotedItem()
    {
        QString item;
        ++m_pos; // opening quote
        while (!atEnd()) {
            if (current() == u'"') {
                if (m_pos + 1 < m_end && m_text[m_pos + 1] == u'"') {
                    item += u'"';
                    m_pos += 2;
                    continue;
                }
                ++m_pos; // closing quote
                return item;
            }
            item += current();
            ++m_pos;
        }
        item.chop(1); // no closing quote: the last character is taken for it
        return item;
    }

    const QString& m_text;
    const qsizetype m_end;
    qsizetype m_pos = 0;
};

} // namespace

QStringList splitCommaText(const QString& text)
{
    return Splitter(text).split();
}
