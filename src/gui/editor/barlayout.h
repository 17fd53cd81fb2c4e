// The top bar's layout: its controls left to right in rows as wide as the bar, a new row
// where the next control would not fit, so that a narrow window shows every control whole and
// none over another. The first row keeps room free at its right end (the help button's).
#pragma once

#include <QLayout>
#include <QList>

namespace brenvo {

class BarLayout : public QLayout
{
    Q_OBJECT
public:
    explicit BarLayout(QWidget *parent = nullptr);
    ~BarLayout() override;

    // Puts `widget` at `index` among the controls (at the end when out of range).
    void insertWidget(int index, QWidget *widget);
    // Room kept free at the first row's right end.
    void setFirstRowReserve(int pixels);
    // The width that shows every control on one row, the reserve included.
    int singleRowWidth() const;
    // The controls, in order.
    QList<QWidget *> widgets() const;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the controls within `rect` (only measures when `apply` is false); returns the
    // height used.
    int flow(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items; // the controls, in order
    int m_reserve = 0;            // room left free at the first row's right end
};

} // namespace brenvo
