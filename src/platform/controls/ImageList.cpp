/*
 * Keeps images in a vector in the order added, addressed from 1 so position p is element p - 1;
 * reads outside 1 .. Count raise a classic error.
 */
#include "platform/controls/ImageList.h"

#include "platform/vb/VbError.h"

namespace controls {

int ImageList::Add(const QIcon& picture, const QString& tag)
{
    m_images.push_back({picture, tag});
    return Count();
}

const QIcon& ImageList::Picture(int index) const
{
    check(index);
    return m_images[static_cast<size_t>(index - 1)].picture;
}

const QString& ImageList::Tag(int index) const
{
    check(index);
    return m_images[static_cast<size_t>(index - 1)].tag;
}

void ImageList::check(int index) const
{
    if (index < 1 || index > Count())
        throw vb::VbError(vb::errnum::IndexOutOfBounds);
}

} // namespace controls
