// Document state.
#include "project/document.h"

namespace brenvo {

Document::Document(QObject *parent)
    : QObject(parent)
    , theBlockCollection(*this)
    , theLineCollection(*this)
{
    connect(&theBlockCollection, &Block_Collection::linkError, this, &Document::showMessage);
    connect(&theLineCollection, &Line_Collection::linkError, this, &Document::showMessage);
}

Document::~Document() = default;

void Document::setModified(bool on)
{
    if (m_modified == on)
        return;
    m_modified = on;
    emit modifiedChanged(on);
}

void Document::setSelected(int index)
{
    if (m_selected == index)
        return;
    m_selected = index;
    emit selectionChanged();
}

void Document::setPrevSelected(int index)
{
    if (m_prevSelected == index)
        return;
    m_prevSelected = index;
    emit selectionChanged();
}

void Document::setWindowCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    emit captionChanged(caption);
}

void Document::showMessage(const QString &text)
{
    emit messageRaised(text);
}

} // namespace brenvo
