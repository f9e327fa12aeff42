#pragma once

#include <QWidget>

// A bevel drawn as one line along its top edge, in the shadow colour of the palette.
class TopLineBevel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
