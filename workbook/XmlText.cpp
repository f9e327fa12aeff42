#include "XmlText.h"

QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped().replace(u'\r', QStringLiteral("&#13;"));
}
