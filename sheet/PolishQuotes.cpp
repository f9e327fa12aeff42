#include "PolishQuotes.h"

QString withPolishQuotes(const QString& message)
{
    if (message.count(u'"') % 2 != 0)
        return message;
    QString text = message;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'"')
            continue;
        const bool opens = i == 0 || text[i - 1].isSpace() || text[i - 1] == u'(';
        text[i] = opens ? QChar(0x201E) : QChar(0x201D);
    }
    return text;
}
