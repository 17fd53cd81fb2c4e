// One block of a chart: its action code and parameters, its key, its colours and shape, the
// captions derived from the action, and the geometry of its canvas element.
#pragma once

#include <QString>
#include <QtGlobal>

namespace brenvo {

class Block_Collection;

class cBlock
{
public:
    // Action code (one of the vocabulary of ActionTable) and its three parameters; parameters may
    // hold CR LF line breaks.
    QString zAction;
    QString zParam1;
    QString zParam2;
    QString zParam3;

    // Index of the block's canvas element (theObjectShape); 0 when the block has none.
    int elementIndex() const { return m_element; }
    bool hasElement() const { return m_element > 0; }

    // Colours in the 0x00BBGGRR layout.
    qint32 TextColor() const { return m_textColor; }
    void setTextColor(qint32 c);

    // Derives sCaption (and sCaptionUp for input and output) from the action and widens the
    // element to fit the caption; never narrows it.
    void setCaptionToAction();
    // The caption an action gives a block; *derived is false (and the result empty) for the
    // actions that leave the caption as it is (junctions and unknown codes).
    static QString captionOf(const QString &action, const QString &p1, const QString &p2, const QString &p3,
                             bool *derived = nullptr);

    QString sCaption() const { return m_caption; }
    void setSCaption(const QString &s);
    QString sCaptionUp() const { return m_captionUp; }
    void setSCaptionUp(const QString &s);
    QString TagID() const { return m_tag; }
    qint32 BorderColor() const { return m_borderColor; }
    void setBorderColor(qint32 c);
    qint32 BGColor() const { return m_bgColor; }
    void setBGColor(qint32 c);

    // Geometry of the canvas element, in canvas pixels. Meaningful only with an element.
    int shapeHeight() const { return m_height; }
    void setShapeHeight(int h);
    int shapeWidth() const { return m_width; }
    void setShapeWidth(int w);
    int Shape() const { return m_shape; }
    void setShape(int code);
    bool Visible() const { return m_visible; }
    void setVisible(bool v);
    float shapeLeft() const { return m_left; }
    void setShapeLeft(float x);
    float shapeTop() const { return m_top; }
    void setShapeTop(float y);
    // Moves the element in one change (one notification instead of two).
    void moveTo(float x, float y);

    // Counts changes of anything drawn inside the element (all but its position), so a view can
    // tell a move from a change that needs the block drawn again.
    quint64 appearanceRevision() const { return m_appearance; }

    // Everything a block holds, as a value: what an undone edit puts back exactly.
    struct State {
        QString tag;            // TagID
        QString zAction;        // action code
        QString zParam1;        // parameters
        QString zParam2;
        QString zParam3;
        QString caption;        // sCaption
        QString captionUp;      // sCaptionUp
        qint32 textColor = 0;   // caption colour
        qint32 bgColor = 0;     // fill colour
        qint32 borderColor = 0; // outline colour
        int shape = 0;          // shape code
        float left = 0;         // element left
        float top = 0;          // element top
        int width = 0;          // element width
        int height = 0;         // element height
        bool visible = false;   // element visibility
        bool operator==(const State &o) const;
        bool operator!=(const State &o) const { return !(*this == o); }
    };
    State state() const;
    // Puts every field but the tag (the collection's key) back as `s` holds it, in one change.
    void setState(const State &s);

private:
    friend class Block_Collection;
    explicit cBlock(Block_Collection *owner) : m_owner(owner) {}
    void changed(bool appearance = true);

    Block_Collection *m_owner;  // the collection that made the block
    int m_element = 0;          // canvas element index, 0 = none
    QString m_tag;              // TagID, the collection key
    QString m_caption;          // caption drawn in the block
    QString m_captionUp;        // kind label drawn above the caption
    qint32 m_textColor = 0;     // caption colour
    qint32 m_bgColor = 0;       // fill colour
    qint32 m_borderColor = 0;   // outline colour
    int m_shape = 0;            // shape code
    float m_left = 0;           // element left
    float m_top = 0;            // element top
    int m_width = 0;            // element width (16-bit range)
    int m_height = 0;           // element height (16-bit range)
    bool m_visible = false;     // element visibility
    quint64 m_appearance = 0;   // appearance change counter
};

} // namespace brenvo
