#pragma once

#include <QStringList>

// Reader of the stimulus data file. The whole text becomes one flat list of label entries
// ("<LABEL>_#_") and data items in file order; items are then handed out one by one from a
// chosen label on, stepping over any label entries met on the way.
class TBasicRead
{
public:
    explicit TBasicRead(const QString& text);

    // Positions the reader at the first label entry equal to `name` (any letter case).
    // Raises "Nie odnaleziono etykiety: <name>" when there is none.
    void SeekLabel(const QString& name);

    // The next data item; raises "Nie ma więcej danych" when the list has run out.
    QString NextItem();

    // The next data item as a signed 32-bit integer; raises the integer conversion error.
    qint32 NextInt();

    const QStringList& items() const { return Items; }
    int cursor() const { return Cursor; }

private:
    void Parse(const QString& text);
    void parseLine(QString line);

    QStringList Items;
    int Cursor = 0;
};
