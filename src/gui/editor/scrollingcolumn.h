// A column of controls that scrolls up and down when the window is lower than the column: as
// wide as its controls (and its scroll bar while that shows), never a reason for the window to
// stay high.
#pragma once

#include <QScrollArea>

namespace brenvo {

class ScrollingColumn : public QScrollArea
{
    Q_OBJECT
public:
    // Takes `column` as its contents.
    explicit ScrollingColumn(QWidget *column, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The column's width and that of the scroll bar while it shows.
    int columnWidth() const;
};

} // namespace brenvo
